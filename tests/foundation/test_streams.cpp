#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "SerializeLambdas.h"
#include "Zarvo/Core/DynamicVector.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/ObjectsFactory.h"
#include "Zarvo/Runtime/Registrations.h"
#include "Zarvo/Serialization/ContainerSerializers.h"
#include "Zarvo/Serialization/MemDataObject.h"
#include "Zarvo/Serialization/NamedValues.h"
#include "Zarvo/Serialization/TypeSerializer.h"

using namespace Zarvo;
using namespace Zarvo::Serialization;

// A small polymorphic member type, registered by the tests.
namespace TestValues
{

const char IID_ITestValue[] = "{5D1E7A3C-9B2f-4c8E-a1D3-6F0B2C4E8A7D}";
const char CLSID_CTestValue[] = "{C3A9E1F7-2D4b-4f6A-8c0E-B1D3F5A7C9E2}";
const char CLSID_CUnregistered[] = "{A0B1C2D3-E4F5-4a6B-8c7D-9E0F1A2B3C4D}";

class ITestValue : public ITypeSerializable
{
public:
    ~ITestValue() override = default;
    virtual int GetValue() const = 0;
};

class CTestValue : public ITestValue
{
public:
    static int alive;
    static bool failRead;

    explicit CTestValue(int value = 0) : m_nValue(value) { ++alive; }
    ~CTestValue() override { --alive; }

    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("value", m_nValue); }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        return !failRead && stream.ReadInt("value", m_nValue);
    }
    const char* GetTypeId() const override { return CLSID_CTestValue; }
    int GetValue() const override { return m_nValue; }

private:
    int m_nValue;
};
int CTestValue::alive = 0;
bool CTestValue::failRead = false;

// A value that cannot be re-created: it reports no class identifier.
class CAnonymousValue : public CTestValue
{
public:
    const char* GetTypeId() const override { return nullptr; }
};

} // namespace TestValues

ZARVO_DECLARE_IDENTIFIER(TestValues::IID_ITestValue, TestValues::ITestValue)
ZARVO_DECLARE_IDENTIFIER(TestValues::CLSID_CTestValue, TestValues::CTestValue)

namespace
{

using namespace TestValues;

using CFloatVector = Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;
using CMemberVector =
    Core::TDynamicVector<CTypeSerializer, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;
using CReaderVector = Core::TDynamicVector<TRuntimeDeSerializer<ITestValue>, Core::CStepGrowthStrategy,
                                           Core::TEqualOperatorCopier>;

// Writes or reads whatever a test gives it.
using CWriter = ZarvoTest::CLambdaWriter;
using CReader = ZarvoTest::CLambdaReader;

// Writes a polymorphic member by hand: "isNull" false, "type", and a
// "content" holding "value".
void WriteMember(CMemDataObject& stream, const char* name, const char* type, int value)
{
    stream.WriteObject(name, CWriter(
                                 [&](IWriteDataStream& member)
                                 {
                                     member.WriteBool("isNull", false);
                                     member.WriteString("type", type);
                                     return member.WriteObject(
                                         "content", CWriter([&](IWriteDataStream& content)
                                                            { return content.WriteInt("value", value); }));
                                 }));
}

std::vector<float> Values(const CFloatVector& vector)
{
    return std::vector<float>(vector.GetBuffer(), vector.GetBuffer() + vector.GetCount());
}

CFloatVector MakeFloats(std::vector<float> values)
{
    CFloatVector vector;
    vector.SetSize(static_cast<int>(values.size()), true);
    for (int i = 0; i < vector.GetCount(); ++i)
        vector[i] = values[i];
    return vector;
}

class Streams : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static std::once_flag once;
        std::call_once(once,
                       []
                       {
                           Runtime::RegisterFoundationClasses();
                           Runtime::RegisterClassFactory<CTestValue>();
                           Runtime::RegisterClassFactory<CTestValue, ITestValue>();
                       });
    }
    void SetUp() override
    {
        CTestValue::alive = 0;
        CTestValue::failRead = false;
    }
    void TearDown() override
    {
        CTestValue::failRead = false;
        EXPECT_EQ(CTestValue::alive, 0) << "objects leaked or deleted twice";
    }
};

} // namespace

TEST_F(Streams, CreateObjectMakesOnlyRegisteredPairs)
{
    void* object = CreateObject(CLSID_CTestValue, IID_ITestValue);
    ASSERT_NE(object, nullptr);
    delete static_cast<ITestValue*>(object);
    EXPECT_EQ(CreateObject(CLSID_CTestValue, Runtime::IID_IFunction), nullptr);
    EXPECT_EQ(CreateObject(CLSID_CUnregistered, IID_ITestValue), nullptr);
    EXPECT_EQ(CreateObject(nullptr, IID_ITestValue), nullptr);
}

TEST_F(Streams, APolymorphicMemberIsReCreatedThroughTheRegistry)
{
    CTestValue original(42);
    CMemDataObject stream;
    EXPECT_TRUE(stream.WriteObject("member", CTypeSerializer(&original)));

    char* type = nullptr;
    bool isNull = true;
    CReader probe([&](const IReadDataStream& member)
                  { return member.ReadBool("isNull", isNull) && member.ReadString("type", type); });
    ASSERT_TRUE(stream.ReadObject("member", probe));
    EXPECT_FALSE(isNull);
    EXPECT_STREQ(type, CLSID_CTestValue);
    delete[] type;

    TRuntimeDeSerializer<ITestValue> reader;
    ASSERT_TRUE(stream.ReadObject("member", reader));
    ITestValue* copy = reader.GetObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, static_cast<ITestValue*>(&original));
    EXPECT_EQ(copy->GetValue(), 42);
    delete copy;
}

TEST_F(Streams, ANullMemberWritesOnlyIsNullAndReadsBackWithoutReadingType)
{
    CMemDataObject member;
    EXPECT_TRUE(CTypeSerializer(nullptr).Serialize(member));
    EXPECT_EQ(member.GetCount(), 1);
    bool isNull = false;
    EXPECT_TRUE(member.ReadBool("isNull", isNull));
    EXPECT_TRUE(isNull);

    // A "type" that could not be created is not looked at.
    member.WriteString("type", CLSID_CUnregistered);
    TRuntimeDeSerializer<ITestValue> reader;
    EXPECT_TRUE(reader.DeSerialize(member));
    EXPECT_EQ(reader.GetObject(), nullptr);
}

TEST_F(Streams, AMemberWithoutClassIdentifierWritesIsNullFalseAndFailsToReadBack)
{
    CAnonymousValue anonymous;
    CMemDataObject member;
    EXPECT_TRUE(CTypeSerializer(&anonymous).Serialize(member));
    EXPECT_EQ(member.GetCount(), 1);
    bool isNull = true;
    EXPECT_TRUE(member.ReadBool("isNull", isNull));
    EXPECT_FALSE(isNull);

    TRuntimeDeSerializer<ITestValue> reader;
    EXPECT_FALSE(reader.DeSerialize(member));
    EXPECT_EQ(reader.GetObject(), nullptr);
}

TEST_F(Streams, AMemberThatCannotBeReCreatedLeavesNoObject)
{
    struct SCase
    {
        const char* what;
        const char* type;
        bool hasContent;
        bool failRead;
    } cases[] = {
        {"unregistered class", CLSID_CUnregistered, true, false},
        {"class identifier in other letter case", "{C3A9E1F7-2D4B-4F6A-8C0E-B1D3F5A7C9E2}", true, false},
        {"missing content", CLSID_CTestValue, false, false},
        {"content that fails to read", CLSID_CTestValue, true, true},
    };
    for (const SCase& c : cases)
    {
        CMemDataObject member;
        member.WriteBool("isNull", false);
        member.WriteString("type", c.type);
        if (c.hasContent)
            member.WriteObject("content", CTestValue(5));
        CTestValue::failRead = c.failRead;
        TRuntimeDeSerializer<ITestValue> reader;
        EXPECT_FALSE(reader.DeSerialize(member)) << c.what;
        EXPECT_EQ(reader.GetObject(), nullptr) << c.what;
        EXPECT_EQ(CTestValue::alive, 0) << c.what;
    }
}

TEST_F(Streams, TheDeSerializerForgetsButNeverDeletesTheObjectItHandedOut)
{
    CMemDataObject stream;
    WriteMember(stream, "first", CLSID_CTestValue, 1);
    stream.WriteObject("second", CTypeSerializer(nullptr));

    TRuntimeDeSerializer<ITestValue> reader;
    ASSERT_TRUE(stream.ReadObject("first", reader));
    ITestValue* taken = reader.GetObject();
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(stream.ReadObject("second", reader));
    EXPECT_EQ(reader.GetObject(), nullptr);
    EXPECT_EQ(CTestValue::alive, 1);
    delete taken;
}

TEST_F(Streams, AVectorWritesItsCountAndNumberedItemsWithTheOperationOfTheirType)
{
    CFloatVector times = MakeFloats({0.25f, 1.5f});
    CMemDataObject stream;
    EXPECT_TRUE(TVectorSerializer<CFloatVector>(times, "time").Serialize(stream));
    EXPECT_EQ(stream.GetCount(), 3);
    int count = 0;
    float value = 0;
    EXPECT_TRUE(stream.ReadInt("timeCount", count));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(stream.ReadFloat("time1", value));
    EXPECT_EQ(value, 1.5f);
    CReader nothing([](const IReadDataStream&) { return true; });
    EXPECT_FALSE(stream.ReadObject("time0", nothing));

    CFloatVector empty;
    CMemDataObject emptyStream;
    EXPECT_TRUE(TVectorSerializer<CFloatVector>(empty, "time").Serialize(emptyStream));
    EXPECT_EQ(emptyStream.GetCount(), 1);
    EXPECT_TRUE(emptyStream.ReadInt("timeCount", count));
    EXPECT_EQ(count, 0);
}

TEST_F(Streams, AVectorDeSerializerReadsTheItemsTheVectorHasWithoutTheCount)
{
    CFloatVector empty;
    CMemDataObject nothing;
    EXPECT_TRUE(TVectorDeSerializer<CFloatVector>(empty, "time").DeSerialize(nothing));
    EXPECT_EQ(empty.GetCount(), 0);

    CMemDataObject stream;
    stream.WriteFloat("time0", 1.0f);
    stream.WriteFloat("time2", 3.0f);
    stream.WriteFloat("time3", 4.0f);
    CFloatVector three = MakeFloats({-1, -1, -1});
    EXPECT_FALSE(TVectorDeSerializer<CFloatVector>(three, "time").DeSerialize(stream));
    EXPECT_EQ(Values(three), (std::vector<float>{1.0f, -1, 3.0f}));
}

TEST_F(Streams, ADynamicVectorTakesTheStoredCountAndRefusesCorruptCounts)
{
    struct SCase
    {
        const char* what;
        bool hasCount;
        int count;
        int itemsStored;
        std::vector<float> initial;
        bool result;
        std::vector<float> expected;
    } cases[] = {
        {"fewer than the vector holds", true, 3, 5, {-1, -1, -1, -1, -1}, true, {10, 11, 12}},
        {"more than the vector holds", true, 5, 5, {-1, -1}, true, {10, 11, 12, 13, 14}},
        {"zero", true, 0, 5, {-1, -1}, true, {}},
        {"missing count", false, 0, 5, {-1, -1}, false, {-1, -1}},
        {"negative count", true, -1, 5, {-1, -1}, false, {-1, -1}},
        {"count beyond the items present", true, 4, 2, {-1}, false, {10, 11}},
        {"largest count with two items", true, 2147483647, 2, {}, false, {10, 11}},
        {"missing item inside the vector", true, 3, 1, {-1, -1, -1, -1}, false, {10, -1, -1}},
    };
    for (const SCase& c : cases)
    {
        CMemDataObject stream;
        if (c.hasCount)
            stream.WriteInt("timeCount", c.count);
        for (int i = 0; i < c.itemsStored; ++i)
            stream.WriteFloat(("time" + std::to_string(i)).c_str(), 10.0f + static_cast<float>(i));
        CFloatVector vector = MakeFloats(c.initial);
        EXPECT_EQ(TDynamicVectorDeSerializer<CFloatVector>(vector, "time").DeSerialize(stream), c.result)
            << c.what;
        EXPECT_EQ(Values(vector), c.expected) << c.what;
    }
}

TEST_F(Streams, AVectorOfMembersReadsBackWithItsNullEntries)
{
    CTestValue first(1);
    CTestValue third(3);
    CMemberVector members;
    members.SetSize(3, true);
    members[0].SetObject(&first);
    members[2].SetObject(&third);
    CMemDataObject stream;
    ASSERT_TRUE(stream.WriteObject("functions", TVectorSerializer<CMemberVector>(members, "item")));

    CReaderVector readers;
    TDynamicVectorDeSerializer<CReaderVector> reader(readers, "item");
    ASSERT_TRUE(stream.ReadObject("functions", reader));
    ASSERT_EQ(readers.GetCount(), 3);
    ASSERT_NE(readers[0].GetObject(), nullptr);
    EXPECT_EQ(readers[0].GetObject()->GetValue(), 1);
    EXPECT_EQ(readers[1].GetObject(), nullptr);
    ASSERT_NE(readers[2].GetObject(), nullptr);
    EXPECT_EQ(readers[2].GetObject()->GetValue(), 3);
    for (int i = 0; i < readers.GetCount(); ++i)
        delete readers[i].GetObject();
}

TEST_F(Streams, AMemberOfAnUnknownClassFailsTheVectorRead)
{
    CMemDataObject stream;
    stream.WriteInt("itemCount", 3);
    WriteMember(stream, "item0", CLSID_CTestValue, 1);
    WriteMember(stream, "item1", CLSID_CUnregistered, 2);
    WriteMember(stream, "item2", CLSID_CTestValue, 3);

    // Within the vector's former size every item is read and the failed one
    // stays null; beyond it the read stops at the first failure.
    CReaderVector sized;
    sized.SetSize(3, true);
    EXPECT_FALSE(TDynamicVectorDeSerializer<CReaderVector>(sized, "item").DeSerialize(stream));
    ASSERT_EQ(sized.GetCount(), 3);
    EXPECT_NE(sized[0].GetObject(), nullptr);
    EXPECT_EQ(sized[1].GetObject(), nullptr);
    EXPECT_NE(sized[2].GetObject(), nullptr);

    CReaderVector empty;
    EXPECT_FALSE(TDynamicVectorDeSerializer<CReaderVector>(empty, "item").DeSerialize(stream));
    ASSERT_EQ(empty.GetCount(), 1);
    EXPECT_NE(empty[0].GetObject(), nullptr);

    for (CReaderVector* vector : {&sized, &empty})
    {
        for (int i = 0; i < vector->GetCount(); ++i)
            delete (*vector)[i].GetObject();
    }
}

TEST_F(Streams, AListWritesNumberedItemNamesAndReadsThemBack)
{
    using CSetting = TSerializableNamedValue<int>;
    std::list<CSetting> settings{CSetting("Cutoff", 74), CSetting("Gain", 7)};
    CMemDataObject stream;
    EXPECT_TRUE(TStdContainerSerializer<std::list<CSetting>>(settings, "setting").Serialize(stream));
    EXPECT_EQ(stream.GetCount(), 3);
    for (const char* name : {"settingCount", "setting0", "setting1"})
        EXPECT_TRUE(stream.HasValue(name)) << name;

    std::list<CSetting> read;
    EXPECT_TRUE(TStdContainerDeSerializer<std::list<CSetting>>(read, "setting").DeSerialize(stream));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_STREQ(read.front().GetName().GetString(), "Cutoff");
    EXPECT_EQ(read.front().GetValue(), 74);
    EXPECT_STREQ(read.back().GetName().GetString(), "Gain");
    EXPECT_EQ(read.back().GetValue(), 7);
}

TEST_F(Streams, AListAppendsTheItemsBeforeTheFirstFailureAndRefusesCorruptCounts)
{
    using CSetting = TSerializableNamedValue<float>;
    using CList = std::list<CSetting>;
    struct SCase
    {
        const char* what;
        int count;
        int brokenItem; // -1: none
        bool result;
        std::vector<std::string> expected;
    } cases[] = {
        {"second of three fails", 3, 1, false, {"kept", "s0"}},
        {"all read", 3, -1, true, {"kept", "s0", "s1", "s2"}},
        {"negative count", -2, -1, false, {"kept"}},
        {"largest count with three items", 2147483647, -1, false, {"kept", "s0", "s1", "s2"}},
    };
    for (const SCase& c : cases)
    {
        CMemDataObject stream;
        stream.WriteInt("settingCount", c.count);
        for (int i = 0; i < 3; ++i)
        {
            std::string name = "s" + std::to_string(i);
            CSetting item(name.c_str(), 0.5f);
            if (i == c.brokenItem)
                stream.WriteObject(
                    ("setting" + std::to_string(i)).c_str(),
                    CWriter([](IWriteDataStream& s) { return s.WriteString("name", "broken"); }));
            else
                stream.WriteObject(("setting" + std::to_string(i)).c_str(), item);
        }
        CList list{CSetting("kept", 1.0f)};
        EXPECT_EQ(TStdContainerDeSerializer<CList>(list, "setting").DeSerialize(stream), c.result) << c.what;
        std::vector<std::string> names;
        for (const CSetting& item : list)
            names.push_back(item.GetName().GetString());
        EXPECT_EQ(names, c.expected) << c.what;
    }
}

TEST_F(Streams, ANamedTextTakesItsValueOnlyWithItsName)
{
    using CText = TSerializableNamedValue<char*>;
    CText original("Title", "Low shelf");
    CMemDataObject stream;
    EXPECT_TRUE(original.Serialize(stream));
    CText read;
    EXPECT_TRUE(read.DeSerialize(stream));
    EXPECT_STREQ(read.GetName().GetString(), "Title");
    EXPECT_STREQ(read.GetValue().GetString(), "Low shelf");

    CMemDataObject valueOnly;
    valueOnly.WriteString("value", "other");
    EXPECT_FALSE(read.DeSerialize(valueOnly));
    EXPECT_STREQ(read.GetName().GetString(), "Title");
    EXPECT_STREQ(read.GetValue().GetString(), "Low shelf");

    // A number keeps its value when "value" is missing, and takes the name.
    TSerializableNamedValue<int> number("Band", 2);
    CMemDataObject nameOnly;
    nameOnly.WriteString("name", "Other");
    EXPECT_FALSE(number.DeSerialize(nameOnly));
    EXPECT_STREQ(number.GetName().GetString(), "Other");
    EXPECT_EQ(number.GetValue(), 2);
}

TEST_F(Streams, ANamedPointerReadsIntoTheObjectItPointsTo)
{
    CTestValue source(9);
    CTestValue target(0);
    CMemDataObject stream;
    EXPECT_TRUE(TSerializableNamedPointer<CTestValue>("attributes", &source).Serialize(stream));
    TSerializableNamedPointer<CTestValue> reader(nullptr, &target);
    EXPECT_TRUE(reader.DeSerialize(stream));
    EXPECT_STREQ(reader.GetName().GetString(), "attributes");
    EXPECT_EQ(target.GetValue(), 9);

    TSerializableNamedPointer<CTestValue> empty;
    EXPECT_FALSE(empty.DeSerialize(stream));
    EXPECT_STREQ(empty.GetName().GetString(), "attributes");
    CMemDataObject out;
    EXPECT_FALSE(empty.Serialize(out));
}

TEST_F(Streams, ANamedTypedPointerReCreatesItsObjectAndHoldsNoneAfterAFailure)
{
    using CNamedValue = TSerializableNamedTypedPointer<ITestValue>;
    CTestValue original(7);
    CMemDataObject stream;
    EXPECT_TRUE(CNamedValue("curve", &original).Serialize(stream));

    CNamedValue read("old", new CTestValue(1));
    EXPECT_TRUE(read.DeSerialize(stream));
    EXPECT_EQ(CTestValue::alive, 2); // the held object was deleted, a new one made
    ASSERT_NE(read.GetObject(), nullptr);
    EXPECT_EQ(read.GetObject()->GetValue(), 7);
    EXPECT_STREQ(read.GetName().GetString(), "curve");
    delete read.GetObject();

    // "value" reads, "name" does not: the object made is not kept.
    CMemDataObject withoutName;
    withoutName.WriteObject("value", CTypeSerializer(&original));
    CNamedValue failed;
    EXPECT_FALSE(failed.DeSerialize(withoutName));
    EXPECT_EQ(failed.GetObject(), nullptr);
    EXPECT_EQ(CTestValue::alive, 1);

    // A null member reads, but without an object the read fails.
    CMemDataObject nullMember;
    EXPECT_TRUE(CNamedValue("none", nullptr).Serialize(nullMember));
    EXPECT_FALSE(failed.DeSerialize(nullMember));
    EXPECT_EQ(failed.GetObject(), nullptr);
}

TEST_F(Streams, AListOfTypedPointersLeaksNothingWhenAnItemFails)
{
    using CNamedValue = TSerializableNamedTypedPointer<ITestValue>;
    CMemDataObject stream;
    stream.WriteInt("curveCount", 3);
    CTestValue value(4);
    stream.WriteObject("curve0", CNamedValue("a", &value));
    stream.WriteObject("curve1", CWriter([&](IWriteDataStream& s)
                                         { return s.WriteObject("value", CTypeSerializer(&value)); }));
    stream.WriteObject("curve2", CNamedValue("c", &value));

    std::list<CNamedValue> list;
    EXPECT_FALSE(TStdContainerDeSerializer<std::list<CNamedValue>>(list, "curve").DeSerialize(stream));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(CTestValue::alive, 2);
    for (CNamedValue& item : list)
        delete item.GetObject();
}
