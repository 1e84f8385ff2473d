#pragma once

// Curve and surface functions made from lambdas, for tests that feed curves
// and surfaces to views; they serialise nothing and have no type name.

#include "Zarvo/Math/Function.h"

#include <functional>
#include <memory>
#include <utility>

namespace ZarvoTest
{

class CLambdaFunction : public Zarvo::Math::IFunction
{
public:
    explicit CLambdaFunction(std::function<float(float)> f) : m_f(std::move(f)) {}
    bool Serialize(Zarvo::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Zarvo::Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeId() const override { return ""; }
    float GetValue(float x) const override { return m_f(x); }
    IFunction* Clone() const override { return new CLambdaFunction(m_f); }

private:
    std::function<float(float)> m_f;
};

// With a counter, every evaluation (of the function or of its clones) is
// counted in it.
class CLambdaSurface : public Zarvo::Math::IBinaryFunction
{
public:
    explicit CLambdaSurface(std::function<float(float, float)> f, std::shared_ptr<int> calls = nullptr)
        : m_f(std::move(f)), m_calls(std::move(calls))
    {
    }
    bool Serialize(Zarvo::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Zarvo::Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeId() const override { return ""; }
    float GetValue(float x, float y) const override
    {
        if (m_calls)
            ++*m_calls;
        return m_f(x, y);
    }
    IBinaryFunction* Clone() const override { return new CLambdaSurface(m_f, m_calls); }

private:
    std::function<float(float, float)> m_f;
    std::shared_ptr<int> m_calls;
};

} // namespace ZarvoTest
