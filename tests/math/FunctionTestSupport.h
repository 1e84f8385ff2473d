#pragma once

// Helpers shared by the function-object suites: exact float comparison,
// sampling a function object on a grid, storing and re-reading an object as
// a polymorphic member, a function of x that counts its live objects, and
// keeping the formula parser's complaints out of the test log.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "Zarvo/Math/Function.h"
#include "Zarvo/Serialization/MemDataObject.h"
#include "Zarvo/Serialization/XmlDataObject.h"
#include "Zarvo/Serialization/TypeSerializer.h"

namespace ZarvoTest
{

using Zarvo::Math::IBinaryFunction;
using Zarvo::Math::IConstant;
using Zarvo::Math::IFunction;
using Zarvo::Serialization::CMemDataObject;
using Zarvo::Serialization::IDeSerialize;
using Zarvo::Serialization::IReadDataStream;
using Zarvo::Serialization::IWriteDataStream;

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

inline std::uint32_t Bits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Exact equality that tells +0 from -0 and takes any NaN for a NaN.
inline ::testing::AssertionResult SameFloat(float actual, float expected)
{
    if (std::isnan(expected) ? std::isnan(actual) : Bits(actual) == Bits(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected;
}

// Arguments at which function objects are compared.
inline const std::vector<float>& SampleArguments()
{
    static const std::vector<float> arguments = {-3.0f, -1.0f, -0.25f, 0.0f, 0.1f, 0.5f, 1.0f, 2.0f, 7.5f};
    return arguments;
}

inline std::vector<float> Sample(const IConstant& constant)
{
    return {constant.GetValue()};
}

inline std::vector<float> Sample(const IFunction& function)
{
    std::vector<float> values;
    for (float x : SampleArguments())
        values.push_back(function.GetValue(x));
    return values;
}

inline std::vector<float> Sample(const IBinaryFunction& function)
{
    std::vector<float> values;
    for (float x : SampleArguments())
    {
        for (float y : SampleArguments())
            values.push_back(function.GetValue(x, y));
    }
    return values;
}

inline ::testing::AssertionResult SameSamples(const std::vector<float>& actual,
                                              const std::vector<float>& expected)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "sample counts differ";
    for (size_t i = 0; i < actual.size(); ++i)
    {
        ::testing::AssertionResult same = SameFloat(actual[i], expected[i]);
        if (!same)
            return ::testing::AssertionFailure() << "sample " << i << ": " << same.message();
    }
    return ::testing::AssertionSuccess();
}

// Writes `object` (which may be null) as the polymorphic member "member".
inline bool WriteMember(IWriteDataStream& stream, const Zarvo::Serialization::ITypeSerializable* object)
{
    const Zarvo::Serialization::CTypeSerializer writer(object);
    return stream.WriteObject("member", writer);
}

// Reads the member "member" back as an I; null when the read fails or the
// member is null. `read` receives the read's result.
template <class I> std::unique_ptr<I> ReadMember(const IReadDataStream& stream, bool* read = nullptr)
{
    Zarvo::Serialization::TRuntimeDeSerializer<I> reader;
    const bool result = stream.ReadObject("member", reader);
    if (read != nullptr)
        *read = result;
    return std::unique_ptr<I>(reader.GetObject());
}

// Stores `object` as a polymorphic member and reads it back.
template <class I> std::unique_ptr<I> RoundTrip(const I& object)
{
    CMemDataObject stream;
    EXPECT_TRUE(WriteMember(stream, &object));
    bool read = false;
    std::unique_ptr<I> copy = ReadMember<I>(stream, &read);
    EXPECT_TRUE(read);
    return copy;
}

// Stores `object` as a polymorphic member of an XML document, prints the
// document as text, parses that text into a new document and reads the
// member back from it.
template <class I> std::unique_ptr<I> XmlRoundTrip(const I& object)
{
    Zarvo::Serialization::CXmlDataObject written("Preset");
    EXPECT_TRUE(WriteMember(written, &object));
    char* text = nullptr;
    EXPECT_TRUE(written.SaveToBuffer(text));
    if (text == nullptr)
        return nullptr;
    Zarvo::Serialization::CXmlDataObject parsed("Preset");
    const bool loaded = parsed.LoadFromBuffer(text, static_cast<unsigned>(std::strlen(text) + 1));
    delete[] text;
    EXPECT_TRUE(loaded);
    bool read = false;
    std::unique_ptr<I> copy = ReadMember<I>(parsed, &read);
    EXPECT_TRUE(read);
    return copy;
}

// Lets a callback look at a nested object of a stream.
class CNestedProbe : public IDeSerialize
{
public:
    explicit CNestedProbe(std::function<bool(const IReadDataStream&)> inspect) : m_inspect(std::move(inspect))
    {
    }
    bool DeSerialize(const IReadDataStream& stream) override { return m_inspect(stream); }

private:
    std::function<bool(const IReadDataStream&)> m_inspect;
};

// The number of values of a nested in-memory object.
inline int NestedCount(const IReadDataStream& stream, const char* name)
{
    int count = -1;
    CNestedProbe probe(
        [&count](const IReadDataStream& nested)
        {
            const auto* memory = dynamic_cast<const CMemDataObject*>(&nested);
            if (memory != nullptr)
                count = memory->GetCount();
            return true;
        });
    stream.ReadObject(name, probe);
    return count;
}

// Writes what a callback writes.
class CWriter : public Zarvo::Serialization::ISerialize
{
public:
    explicit CWriter(std::function<bool(IWriteDataStream&)> write) : m_write(std::move(write)) {}
    bool Serialize(IWriteDataStream& stream) const override { return m_write(stream); }

private:
    std::function<bool(IWriteDataStream&)> m_write;
};

// A function of x (factor times x) that counts its live objects, for tests
// of ownership. Not registered: it cannot be re-created from a stream.
class CCountedFunction : public virtual IFunction
{
public:
    explicit CCountedFunction(float factor = 1.0f) : m_fFactor(factor) { ++alive; }
    CCountedFunction(const CCountedFunction& other) : IFunction(other), m_fFactor(other.m_fFactor)
    {
        ++alive;
    }
    ~CCountedFunction() override { --alive; }

    bool Serialize(IWriteDataStream&) const override { return true; }
    bool DeSerialize(const IReadDataStream&) override { return true; }
    const char* GetTypeId() const override { return nullptr; }
    float GetValue(float x) const override { return m_fFactor * x; }
    IFunction* Clone() const override { return new CCountedFunction(*this); }

    static inline int alive = 0;

private:
    float m_fFactor;
};

// Failing formulas make the parser print to standard error; while one of
// these lives, that output is captured so that it stays out of the test log.
class CQuietStderr
{
public:
    CQuietStderr() { testing::internal::CaptureStderr(); }
    ~CQuietStderr() { testing::internal::GetCapturedStderr(); }
};

} // namespace ZarvoTest
