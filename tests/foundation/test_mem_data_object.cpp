#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "SerializeLambdas.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Serialization/DataBuffer.h"
#include "Zarvo/Serialization/IncrementalDataObject.h"
#include "Zarvo/Serialization/MemDataObject.h"
#include "Zarvo/Serialization/XmlDataObject.h"

using namespace Zarvo;
using namespace Zarvo::Serialization;

namespace
{

using CWriter = ZarvoTest::CLambdaWriter;
using CReader = ZarvoTest::CLambdaReader;

// An in-memory stream that records the names written into it, in order.
class CRecordingStream : public CMemDataObject
{
public:
    bool WriteBool(const char* name, const bool& value) override
    {
        return Log(name, CMemDataObject::WriteBool(name, value));
    }
    bool WriteInt(const char* name, const int& value) override
    {
        return Log(name, CMemDataObject::WriteInt(name, value));
    }
    bool WriteFloat(const char* name, const float& value) override
    {
        return Log(name, CMemDataObject::WriteFloat(name, value));
    }
    bool WriteDouble(const char* name, const double& value) override
    {
        return Log(name, CMemDataObject::WriteDouble(name, value));
    }
    bool WriteString(const char* name, const char* value) override
    {
        return Log(name, CMemDataObject::WriteString(name, value));
    }
    bool WriteData(const char* name, const void* data, int size) override
    {
        return Log(name, CMemDataObject::WriteData(name, data, size));
    }
    bool WriteObject(const char* name, const ISerialize& object) override
    {
        return Log(name, CMemDataObject::WriteObject(name, object));
    }

    std::vector<std::string> names;

private:
    bool Log(const char* name, bool result)
    {
        names.push_back(name);
        return result;
    }
};

enum EKind
{
    kBool,
    kInt,
    kFloat,
    kDouble,
    kString,
    kData,
    kObject,
    kKindCount
};

const char* const kKindNames[] = {"bool", "int", "float", "double", "string", "data", "object"};

void WriteKind(CMemDataObject& stream, const char* name, int kind)
{
    static const unsigned char block[] = {1, 2, 3};
    switch (kind)
    {
    case kBool:
        stream.WriteBool(name, true);
        break;
    case kInt:
        stream.WriteInt(name, 7);
        break;
    case kFloat:
        stream.WriteFloat(name, 7.5f);
        break;
    case kDouble:
        stream.WriteDouble(name, 7.25);
        break;
    case kString:
        stream.WriteString(name, "seven");
        break;
    case kData:
        stream.WriteData(name, block, 3);
        break;
    default:
        stream.WriteObject(name, CWriter([](IWriteDataStream& s) { return s.WriteInt("inner", 7); }));
        break;
    }
}

// Reads with the operation of `kind`; `intact` tells whether the target kept
// its former value on failure (and took the written one on success).
bool ReadKind(const CMemDataObject& stream, const char* name, int kind, bool& intact)
{
    bool read = false;
    switch (kind)
    {
    case kBool:
    {
        bool value = false;
        read = stream.ReadBool(name, value);
        intact = value == read;
        break;
    }
    case kInt:
    {
        int value = -1;
        read = stream.ReadInt(name, value);
        intact = value == (read ? 7 : -1);
        break;
    }
    case kFloat:
    {
        float value = -1;
        read = stream.ReadFloat(name, value);
        intact = value == (read ? 7.5f : -1.0f);
        break;
    }
    case kDouble:
    {
        double value = -1;
        read = stream.ReadDouble(name, value);
        intact = value == (read ? 7.25 : -1.0);
        break;
    }
    case kString:
    {
        char sentinel = 0;
        char* value = &sentinel;
        read = stream.ReadString(name, value);
        intact = read ? std::strcmp(value, "seven") == 0 : value == &sentinel;
        if (read)
            delete[] value;
        break;
    }
    case kData:
    {
        char sentinel = 0;
        void* data = &sentinel;
        int size = -1;
        read = stream.ReadData(name, data, size);
        intact = read ? size == 3 && std::memcmp(data, "\1\2\3", 3) == 0 : data == &sentinel && size == -1;
        if (read)
            delete[] static_cast<char*>(data);
        break;
    }
    default:
    {
        int inner = -1;
        bool called = false;
        CReader reader(
            [&](const IReadDataStream& s)
            {
                called = true;
                return s.ReadInt("inner", inner);
            });
        read = stream.ReadObject(name, reader);
        intact = read ? inner == 7 : !called;
        break;
    }
    }
    return read;
}

// A holder read from the form another stream stores: "type" and a "value"
// block of `size` bytes.
std::unique_ptr<CDataBuffer> BufferFromForm(int type, const void* bytes, int size)
{
    CMemDataObject form;
    form.WriteInt("type", type);
    form.WriteData("value", bytes, size);
    std::unique_ptr<CDataBuffer> buffer(new CDataBuffer());
    EXPECT_TRUE(buffer->DeSerialize(form));
    return buffer;
}

std::string Serialized(const CMemDataObject& object, CMemDataObject& form)
{
    return object.Serialize(form) ? "ok" : "failed";
}

} // namespace

TEST(MemDataObject, ReadsAValueOnlyWithTheOperationOfItsKind)
{
    for (int written = 0; written < kKindCount; ++written)
    {
        CMemDataObject stream;
        WriteKind(stream, "v", written);
        for (int asked = 0; asked < kKindCount; ++asked)
        {
            bool intact = false;
            EXPECT_EQ(ReadKind(stream, "v", asked, intact), written == asked)
                << kKindNames[written] << " read as " << kKindNames[asked];
            EXPECT_TRUE(intact) << kKindNames[written] << " read as " << kKindNames[asked];
            EXPECT_FALSE(ReadKind(stream, "absent", asked, intact));
            EXPECT_TRUE(intact) << "absent name read as " << kKindNames[asked];
        }
    }
}

TEST(MemDataObject, AScalarReadsOnlyWithTheExactByteCountOfItsKind)
{
    const unsigned char bytes[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    struct SCase
    {
        int type;
        int size;
        bool readable;
    } cases[] = {
        {kDataKindBool, 1, true},    {kDataKindBool, 4, false},  {kDataKindBool, 0, false},
        {kDataKindInt, 4, true},     {kDataKindInt, 3, false},   {kDataKindInt, 8, false},
        {kDataKindFloat, 4, true},   {kDataKindFloat, 8, false}, {kDataKindDouble, 8, true},
        {kDataKindDouble, 4, false},
    };
    for (const SCase& c : cases)
    {
        std::unique_ptr<CDataBuffer> buffer = BufferFromForm(c.type, bytes, c.size);
        bool b = false;
        int i = 0;
        float f = 0;
        double d = 0;
        bool read = false;
        switch (c.type)
        {
        case kDataKindBool:
            read = buffer->GetBool(b);
            break;
        case kDataKindInt:
            read = buffer->GetInt(i);
            break;
        case kDataKindFloat:
            read = buffer->GetFloat(f);
            break;
        default:
            read = buffer->GetDouble(d);
            break;
        }
        EXPECT_EQ(read, c.readable) << "type " << c.type << ", " << c.size << " bytes";
    }
}

TEST(MemDataObject, StoresScalarsAsTheirLittleEndianBytes)
{
    CDataBuffer buffer;
    buffer.SetInt(0x01020304);
    CMemDataObject form;
    ASSERT_TRUE(buffer.Serialize(form));
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(form.ReadData("value", data, size));
    ASSERT_EQ(size, 4);
    EXPECT_EQ(std::memcmp(data, "\4\3\2\1", 4), 0);
    delete[] static_cast<char*>(data);

    buffer.SetBool(true);
    EXPECT_EQ(buffer.GetLength(), 1u);
    buffer.SetDouble(1.0);
    EXPECT_EQ(buffer.GetLength(), 8u);
}

TEST(MemDataObject, TellsTheNullStringFromTheEmptyString)
{
    CDataBuffer null;
    EXPECT_TRUE(null.SetString(nullptr));
    EXPECT_EQ(null.GetKind(), kDataKindString);
    EXPECT_EQ(null.GetLength(), 0u);
    char sentinel = 0;
    char* text = &sentinel;
    EXPECT_TRUE(null.GetString(text));
    EXPECT_EQ(text, nullptr);
    EXPECT_TRUE(null.IsEqual(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(null.IsEqual(""));

    CDataBuffer empty;
    EXPECT_TRUE(empty.SetString(""));
    EXPECT_EQ(empty.GetLength(), 1u);
    EXPECT_TRUE(empty.GetString(text));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    delete[] text;
    EXPECT_TRUE(empty.IsEqual(""));
    EXPECT_FALSE(empty.IsEqual(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(empty.IsEqual("x"));

    // The null string survives the in-memory stream.
    CMemDataObject stream;
    stream.WriteString("title", nullptr);
    text = &sentinel;
    EXPECT_TRUE(stream.ReadString("title", text));
    EXPECT_EQ(text, nullptr);
}

TEST(MemDataObject, ComparesValuesOfTheirOwnKindOnly)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double nanD = std::numeric_limits<double>::quiet_NaN();
    CDataBuffer number;
    number.SetFloat(1.5f);
    EXPECT_TRUE(number.IsEqual(1.5f));
    EXPECT_FALSE(number.IsEqual(2.5f));
    EXPECT_TRUE(number.IsEqual(nan));
    EXPECT_FALSE(number.IsEqual(1.5));
    EXPECT_FALSE(number.IsEqual(1));
    number.SetFloat(nan);
    EXPECT_TRUE(number.IsEqual(-3.0f));

    CDataBuffer precise;
    precise.SetDouble(nanD);
    EXPECT_TRUE(precise.IsEqual(2.0));
    EXPECT_FALSE(precise.IsEqual(2.0f));

    CDataBuffer flag;
    flag.SetBool(true);
    EXPECT_TRUE(flag.IsEqual(true));
    EXPECT_FALSE(flag.IsEqual(false));
    EXPECT_FALSE(flag.IsEqual(1));

    CDataBuffer integer;
    integer.SetInt(-5);
    EXPECT_TRUE(integer.IsEqual(-5));
    EXPECT_FALSE(integer.IsEqual(5));

    CDataBuffer text;
    text.SetString("abc");
    EXPECT_TRUE(text.IsEqual("abc"));
    EXPECT_FALSE(text.IsEqual("abcd"));
    EXPECT_FALSE(text.IsEqual("ab"));

    CDataBuffer block;
    block.SetData("\1\2\3", 3);
    EXPECT_TRUE(block.IsEqual("\1\2\3", 3));
    EXPECT_FALSE(block.IsEqual("\1\2\4", 3));
    EXPECT_FALSE(block.IsEqual("\1\2", 2));
    EXPECT_FALSE(block.IsEqual(nullptr, 0));
    block.SetData(nullptr, 0);
    EXPECT_TRUE(block.IsEqual(nullptr, 0));
    EXPECT_FALSE(block.IsEqual("\1", 1));
    // An empty block given with a pointer (an empty vector's, a zero-length
    // array's) is empty too.
    EXPECT_TRUE(block.IsEqual("\1", 0));
}

TEST(MemDataObject, ABlockWithAnEmptyValueEqualsItself)
{
    // A block whose value is an empty base-64 text (an empty CDATA section;
    // an empty element has no text at all) holds a zero-length array and
    // writes it with its pointer and the size 0. It must still equal its own
    // copy, or a snapshot of an unchanged state would always count as
    // changed (and take an undo step).
    for (int mode : {kXmlElements, kXmlTypedElements})
    {
        SCOPED_TRACE(mode);
        const char text[] = "<Root><ItemsCount>1</ItemsCount><ItemName0>a</ItemName0>"
                            "<Item0><type>6</type><value><![CDATA[]]></value></Item0></Root>";
        CXmlDataObject document("Root", mode);
        ASSERT_TRUE(document.LoadFromBuffer(text, sizeof text - 1));
        CMemDataObject state;
        if (!state.DeSerialize(document))
            continue; // the typed layout names its values otherwise
        CIncrementalMemDataObject first;
        ASSERT_TRUE(state.Serialize(first));
        CIncrementalMemDataObject second(&first);
        ASSERT_TRUE(state.Serialize(second));
        EXPECT_TRUE(second.IsIdentical());
    }
    CDataBuffer empty;
    void* data = nullptr;
    int size = 0;
    CXmlDataObject document("Root");
    ASSERT_TRUE(document.LoadFromBuffer("<Root><b><![CDATA[]]></b></Root>", 32));
    ASSERT_TRUE(document.ReadData("b", data, size));
    EXPECT_EQ(size, 0);
    empty.SetData(data, size);
    EXPECT_TRUE(empty.IsEqual(data, size));
    delete[] static_cast<unsigned char*>(data);
}

TEST(MemDataObject, AWriteReplacesTheValueOfItsName)
{
    CMemDataObject stream;
    stream.WriteInt("gain", 1);
    stream.WriteInt("gain", 2);
    EXPECT_EQ(stream.GetCount(), 1);
    int value = 0;
    EXPECT_TRUE(stream.ReadInt("gain", value));
    EXPECT_EQ(value, 2);

    stream.WriteFloat("gain", 0.5f);
    EXPECT_EQ(stream.GetCount(), 1);
    value = -1;
    EXPECT_FALSE(stream.ReadInt("gain", value));
    EXPECT_EQ(value, -1);

    EXPECT_TRUE(stream.HasValue("gain"));
    EXPECT_TRUE(stream.RemoveValue("gain"));
    EXPECT_TRUE(stream.RemoveValue("gain"));
    EXPECT_FALSE(stream.HasValue("gain"));
}

TEST(MemDataObject, AnEmptyBlockReadsAsNullWithSizeZero)
{
    const char bytes[] = "x";
    for (const void* pointer : {static_cast<const void*>(nullptr), static_cast<const void*>(bytes)})
    {
        CMemDataObject stream;
        EXPECT_TRUE(stream.WriteData("block", pointer, 0));
        void* data = reinterpret_cast<void*>(1);
        int size = -1;
        EXPECT_TRUE(stream.ReadData("block", data, size));
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0);
    }
}

TEST(MemDataObject, RefusesABlockItCannotCopy)
{
    CMemDataObject stream;
    stream.WriteInt("block", 3);
    EXPECT_FALSE(stream.WriteData("block", nullptr, 4));
    EXPECT_FALSE(stream.WriteData("block", "abc", -1));
    int value = 0;
    EXPECT_TRUE(stream.ReadInt("block", value));
    EXPECT_EQ(value, 3);
}

TEST(MemDataObject, ANestedObjectIsSeenExactlyAsItWasWritten)
{
    CMemDataObject stream;
    CWriter writer(
        [](IWriteDataStream& s)
        {
            bool ok = s.WriteInt("band", 2);
            ok = s.WriteString("label", "Peak") && ok;
            ok = s.WriteObject("inner", CWriter(
                                            [](IWriteDataStream& inner) {
                                                return inner.WriteDouble("frequency", 1000.0) &&
                                                       inner.WriteBool("enabled", true);
                                            })) &&
                 ok;
            return ok;
        });
    EXPECT_TRUE(stream.WriteObject("state", writer));

    int count = -1;
    int innerCount = -1;
    int band = 0;
    char* label = nullptr;
    double frequency = 0;
    bool enabled = false;
    CReader reader(
        [&](const IReadDataStream& s)
        {
            count = dynamic_cast<const CMemDataObject&>(s).GetCount();
            bool ok = s.ReadInt("band", band) && s.ReadString("label", label);
            CReader inner(
                [&](const IReadDataStream& i)
                {
                    innerCount = dynamic_cast<const CMemDataObject&>(i).GetCount();
                    return i.ReadDouble("frequency", frequency) && i.ReadBool("enabled", enabled);
                });
            return s.ReadObject("inner", inner) && ok;
        });
    EXPECT_TRUE(stream.ReadObject("state", reader));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(innerCount, 2);
    EXPECT_EQ(band, 2);
    EXPECT_STREQ(label, "Peak");
    EXPECT_EQ(frequency, 1000.0);
    EXPECT_TRUE(enabled);
    delete[] label;
}

TEST(MemDataObject, WriteObjectKeepsWhatAFailingObjectWroteAndReportsItsFailure)
{
    CMemDataObject stream;
    CWriter failing(
        [](IWriteDataStream& s)
        {
            s.WriteInt("written", 1);
            return false;
        });
    EXPECT_FALSE(stream.WriteObject("partial", failing));
    int written = 0;
    CReader reader([&](const IReadDataStream& s) { return s.ReadInt("written", written); });
    EXPECT_TRUE(stream.ReadObject("partial", reader));
    EXPECT_EQ(written, 1);

    // The holder's own setter records it and succeeds.
    CDataBuffer buffer;
    EXPECT_TRUE(buffer.SetObject(failing));
    EXPECT_EQ(buffer.GetKind(), kDataKindObject);
    EXPECT_NE(buffer.GetLength(), 0u);
}

TEST(MemDataObject, WritesItsOwnFormAsNamesAndHolders)
{
    CRecordingStream form;
    CMemDataObject empty;
    EXPECT_TRUE(empty.Serialize(form));
    EXPECT_EQ(form.names, std::vector<std::string>{"ItemsCount"});
    int count = -1;
    EXPECT_TRUE(form.ReadInt("ItemsCount", count));
    EXPECT_EQ(count, 0);

    CMemDataObject emptyAgain;
    emptyAgain.WriteInt("stale", 1);
    EXPECT_TRUE(emptyAgain.DeSerialize(form));
    EXPECT_EQ(emptyAgain.GetCount(), 0);

    CMemDataObject two;
    two.WriteInt("a", 1);
    two.WriteString("b", "x");
    CRecordingStream twoForm;
    EXPECT_TRUE(two.Serialize(twoForm));
    EXPECT_EQ(twoForm.names,
              (std::vector<std::string>{"ItemsCount", "ItemName0", "Item0", "ItemName1", "Item1"}));

    // Each holder is written as "type" and "value".
    int type = -2;
    CReader holder(
        [&](const IReadDataStream& s)
        {
            void* data = nullptr;
            int size = 0;
            bool ok = s.ReadInt("type", type) && s.ReadData("value", data, size);
            delete[] static_cast<char*>(data);
            return ok;
        });
    EXPECT_TRUE(twoForm.ReadObject("Item0", holder));
    EXPECT_TRUE(type == kDataKindInt || type == kDataKindString);
}

TEST(MemDataObject, ReadsBackEveryKindFromItsOwnForm)
{
    CMemDataObject original;
    for (int kind = 0; kind < kKindCount; ++kind)
        WriteKind(original, kKindNames[kind], kind);
    original.WriteString("null text", nullptr);
    original.WriteObject("deep", CWriter(
                                     [](IWriteDataStream& s)
                                     {
                                         return s.WriteObject(
                                             "deeper", CWriter([](IWriteDataStream& d)
                                                               { return d.WriteFloat("leaf", -0.0f); }));
                                     }));

    CMemDataObject form;
    ASSERT_EQ(Serialized(original, form), "ok");
    CMemDataObject copy;
    copy.WriteInt("stale", 1);
    ASSERT_TRUE(copy.DeSerialize(form));
    EXPECT_EQ(copy.GetCount(), kKindCount + 2);
    EXPECT_FALSE(copy.HasValue("stale"));

    for (int kind = 0; kind < kKindCount; ++kind)
    {
        for (int asked = 0; asked < kKindCount; ++asked)
        {
            bool intact = false;
            EXPECT_EQ(ReadKind(copy, kKindNames[kind], asked, intact), kind == asked) << kKindNames[kind];
            EXPECT_TRUE(intact) << kKindNames[kind];
        }
    }
    char sentinel = 0;
    char* text = &sentinel;
    EXPECT_TRUE(copy.ReadString("null text", text));
    EXPECT_EQ(text, nullptr);

    float leaf = 1;
    CReader deeper([&](const IReadDataStream& d) { return d.ReadFloat("leaf", leaf); });
    CReader deep([&](const IReadDataStream& s) { return s.ReadObject("deeper", deeper); });
    EXPECT_TRUE(copy.ReadObject("deep", deep));
    EXPECT_EQ(leaf, 0.0f);
    EXPECT_TRUE(std::signbit(leaf));
}

TEST(MemDataObject, ReadsThePresentItemsOfAFormWhoseCountIsTooLarge)
{
    for (int count : {3, 2147483647})
    {
        CMemDataObject original;
        original.WriteInt("a", 1);
        original.WriteInt("b", 2);
        CMemDataObject form;
        ASSERT_TRUE(original.Serialize(form));
        form.WriteInt("ItemsCount", count);

        CMemDataObject copy;
        EXPECT_FALSE(copy.DeSerialize(form)) << count;
        EXPECT_EQ(copy.GetCount(), 2) << count;
        int value = 0;
        EXPECT_TRUE(copy.ReadInt("b", value));
        EXPECT_EQ(value, 2);
    }
}

TEST(MemDataObject, KeepsTheItemsThatReadCompletelyAndTheFirstOfTwoNames)
{
    CMemDataObject original;
    original.WriteInt("a", 1);
    original.WriteInt("b", 2);
    original.WriteInt("c", 3);
    CMemDataObject form;
    ASSERT_TRUE(original.Serialize(form));
    int count = 0;
    form.ReadInt("ItemsCount", count);
    ASSERT_EQ(count, 3);

    CMemDataObject broken;
    ASSERT_TRUE(original.Serialize(broken));
    broken.RemoveValue("ItemName0");             // a holder without its name
    broken.WriteString("Item1", "not a holder"); // a name without its holder
    CMemDataObject copy;
    EXPECT_FALSE(copy.DeSerialize(broken));
    EXPECT_EQ(copy.GetCount(), 1);

    // Two items under one name: the first stays.
    CMemDataObject twice;
    ASSERT_TRUE(original.Serialize(twice));
    char* firstName = nullptr;
    ASSERT_TRUE(twice.ReadString("ItemName0", firstName));
    twice.WriteString("ItemName1", firstName);
    int firstValue = 0;
    original.ReadInt(firstName, firstValue);
    CMemDataObject merged;
    EXPECT_TRUE(merged.DeSerialize(twice));
    EXPECT_EQ(merged.GetCount(), 2);
    int value = 0;
    EXPECT_TRUE(merged.ReadInt(firstName, value));
    EXPECT_EQ(value, firstValue);
    delete[] firstName;
}

TEST(MemDataObject, RefusesANegativeCountAndAFormWithoutCount)
{
    CMemDataObject form;
    form.WriteInt("ItemsCount", -1);
    CMemDataObject target;
    target.WriteInt("kept", 5);
    EXPECT_FALSE(target.DeSerialize(form));
    EXPECT_EQ(target.GetCount(), 1);
    EXPECT_TRUE(target.HasValue("kept"));

    CMemDataObject noCount;
    EXPECT_FALSE(target.DeSerialize(noCount));
    EXPECT_EQ(target.GetCount(), 0);
}

TEST(DataBuffer, WritesTypeMinusOneAndAnEmptyBlockWhenItHoldsNoValue)
{
    CDataBuffer buffer;
    EXPECT_EQ(buffer.GetKind(), kDataKindNone);
    CMemDataObject form;
    EXPECT_TRUE(buffer.Serialize(form));
    int type = 0;
    EXPECT_TRUE(form.ReadInt("type", type));
    EXPECT_EQ(type, -1);
    void* data = reinterpret_cast<void*>(1);
    int size = -1;
    EXPECT_TRUE(form.ReadData("value", data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);

    bool b = false;
    EXPECT_FALSE(buffer.GetBool(b));
    char* text = nullptr;
    EXPECT_FALSE(buffer.GetString(text));
    CReader reader([](const IReadDataStream&) { return true; });
    EXPECT_FALSE(buffer.GetObject(reader));
    EXPECT_EQ(buffer.GetTypeId(), Runtime::CLSID_CDataBuffer);
}

TEST(DataBuffer, HandsOutATerminatedTextWhateverAStreamDelivered)
{
    std::unique_ptr<CDataBuffer> buffer = BufferFromForm(kDataKindString, "abc", 3);
    char* text = nullptr;
    ASSERT_TRUE(buffer->GetString(text));
    EXPECT_STREQ(text, "abc");
    delete[] text;
    EXPECT_TRUE(buffer->IsEqual("abc"));
    EXPECT_FALSE(buffer->IsEqual("abcd"));
}

TEST(DataBuffer, AFailedObjectReadLeavesNothingToWrite)
{
    CMemDataObject form;
    form.WriteInt("type", kDataKindObject);
    form.WriteData("value", "x", 1);
    CDataBuffer buffer;
    EXPECT_FALSE(buffer.DeSerialize(form));
    CReader reader([](const IReadDataStream&) { return true; });
    EXPECT_FALSE(buffer.GetObject(reader));
    CMemDataObject out;
    EXPECT_FALSE(buffer.Serialize(out));
}

TEST(DataBuffer, AReservedSizeIsAZeroFilledBlockWithoutAKind)
{
    CDataBuffer buffer(3);
    EXPECT_EQ(buffer.GetKind(), kDataKindNone);
    EXPECT_EQ(buffer.GetLength(), 3u);
    CMemDataObject form;
    EXPECT_TRUE(buffer.Serialize(form));
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(form.ReadData("value", data, size));
    ASSERT_EQ(size, 3);
    EXPECT_EQ(std::memcmp(data, "\0\0\0", 3), 0);
    delete[] static_cast<char*>(data);
}
