#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "IdentifierTable.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/ObjectsFactory.h"
#include "Zarvo/Runtime/Registrations.h"
#include "Zarvo/Serialization/DataBuffer.h"

using namespace Zarvo;
using Runtime::CObjectsFactory;
using Runtime::TObjectFactory;
using ZarvoTest::EIdentifierKind;
using ZarvoTest::ERegistrar;
using ZarvoTest::kIdentifierRows;
using ZarvoTest::SIdentifierRow;

// Small classes for the registry's own cases: a shape seen through two
// interfaces (the second one not at the start of the object, so that a
// pointer not converted to exactly the interface shows), and a circle that
// is registered only through an interface.
namespace TestShapes
{

const char IID_IArea[] = "{0F6C1A2E-3B4d-4e5F-8a9B-0C1D2E3F4A5B}";
const char IID_INamed[] = "{1A2B3C4D-5E6f-4a8B-9C0D-1E2F3A4B5C6D}";
const char CLSID_CSquare[] = "{7E8F9A0B-1C2d-4e4F-a5B6-C7D8E9F0A1B2}";
const char CLSID_CCircle[] = "{2B3C4D5E-6F7a-4b9C-8D1E-2F3A4B5C6D7E}";

int g_alive = 0;

class IArea
{
public:
    virtual int GetArea() const = 0;
    virtual ~IArea() = default;
};

class INamed
{
public:
    virtual const char* GetName() const = 0;
    virtual ~INamed() = default;
};

class CSquare : public IArea, public INamed
{
public:
    CSquare() { ++g_alive; }
    ~CSquare() override { --g_alive; }
    int GetArea() const override { return 4; }
    const char* GetName() const override { return "square"; }
};

class CCircle : public IArea
{
public:
    int GetArea() const override { return 3; }
};

} // namespace TestShapes

ZARVO_DECLARE_IDENTIFIER(TestShapes::IID_IArea, TestShapes::IArea)
ZARVO_DECLARE_IDENTIFIER(TestShapes::IID_INamed, TestShapes::INamed)
ZARVO_DECLARE_IDENTIFIER(TestShapes::CLSID_CSquare, TestShapes::CSquare)
ZARVO_DECLARE_IDENTIFIER(TestShapes::CLSID_CCircle, TestShapes::CCircle)

namespace
{

using namespace TestShapes;

// A factory that counts its calls and makes nothing.
class CCountingFactory : public Runtime::IObjectFactory
{
public:
    void* Create(const char*, const char*) override
    {
        ++calls;
        return nullptr;
    }
    void* Create(const char* classId) override { return Create(classId, classId); }
    int calls = 0;
};

class ObjectRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_alive = 0;
        ASSERT_TRUE(registry.Register(CLSID_CSquare, CLSID_CSquare, &squareAsSquare));
        ASSERT_TRUE(registry.Register(CLSID_CSquare, IID_IArea, &squareAsArea));
        ASSERT_TRUE(registry.Register(CLSID_CSquare, IID_INamed, &squareAsNamed));
        ASSERT_TRUE(registry.Register(CLSID_CCircle, IID_IArea, &circleAsArea));
    }
    void TearDown() override { EXPECT_EQ(g_alive, 0); }

    TObjectFactory<CSquare, CSquare> squareAsSquare;
    TObjectFactory<CSquare, IArea> squareAsArea;
    TObjectFactory<CSquare, INamed> squareAsNamed;
    TObjectFactory<CCircle, IArea> circleAsArea;
    CObjectsFactory registry;
};

std::string SwapCase(const char* text)
{
    std::string swapped(text);
    for (char& c : swapped)
        c = std::islower(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c))
                                                        : static_cast<char>(std::tolower(c));
    return swapped;
}

} // namespace

TEST_F(ObjectRegistry, CreatesARegisteredPairConvertedToTheRequestedInterface)
{
    IArea* area = static_cast<IArea*>(registry.Create(CLSID_CSquare, IID_IArea));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetArea(), 4);

    INamed* named = static_cast<INamed*>(registry.Create(CLSID_CSquare, IID_INamed));
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->GetName(), "square");
    EXPECT_EQ(g_alive, 2);

    delete area;
    delete named;
}

TEST_F(ObjectRegistry, EachCreateMakesANewObject)
{
    CSquare* first = static_cast<CSquare*>(registry.Create(CLSID_CSquare));
    CSquare* second = static_cast<CSquare*>(registry.Create(CLSID_CSquare, CLSID_CSquare));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(g_alive, 2);
    delete first;
    delete second;
}

TEST_F(ObjectRegistry, GivesNullForEveryPairThatIsNotRegistered)
{
    const char* unknown = "{00000000-0000-0000-0000-000000000000}";
    std::string squareSwapped = SwapCase(CLSID_CSquare);
    std::string keyText = std::string(CLSID_CSquare) + "-" + IID_IArea;
    struct SCase
    {
        const char* what;
        const char* classId;
        const char* interfaceId;
    } cases[] = {
        {"registered class through another interface", CLSID_CSquare, CLSID_CCircle},
        {"class registered only through an interface, as itself", CLSID_CCircle, CLSID_CCircle},
        {"class registered only through an interface, another one", CLSID_CCircle, IID_INamed},
        {"class identifier with its letters' case changed", squareSwapped.c_str(), IID_IArea},
        {"unknown class", unknown, IID_IArea},
        {"null class identifier", nullptr, IID_IArea},
        {"null interface identifier", CLSID_CSquare, nullptr},
        {"both null", nullptr, nullptr},
        {"the key text as class identifier", keyText.c_str(), ""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(registry.Create(c.classId, c.interfaceId), nullptr) << c.what;
    EXPECT_EQ(registry.Create(CLSID_CCircle), nullptr);
    EXPECT_EQ(registry.Create(nullptr), nullptr);
    EXPECT_EQ(registry.Create(squareSwapped.c_str()), nullptr);
}

TEST_F(ObjectRegistry, ASecondRegistrationOfAPairIsRefusedAndTheFirstFactoryStays)
{
    CCountingFactory first;
    CCountingFactory second;
    const char* classId = "{11111111-2222-3333-4444-555555555555}";
    EXPECT_TRUE(registry.Register(classId, IID_IArea, &first));
    EXPECT_FALSE(registry.Register(classId, IID_IArea, &second));
    EXPECT_FALSE(registry.Register(CLSID_CSquare, IID_IArea, &second));
    EXPECT_EQ(registry.GetCount(), 5);

    EXPECT_EQ(registry.Create(classId, IID_IArea), nullptr);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);

    IArea* area = static_cast<IArea*>(registry.Create(CLSID_CSquare, IID_IArea));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(second.calls, 0);
    delete area;

    EXPECT_FALSE(registry.Register("{22222222-2222-3333-4444-555555555555}", IID_IArea, nullptr));
    EXPECT_EQ(registry.GetCount(), 5);
}

TEST_F(ObjectRegistry, AFactoryIsAskedWithTheCallersIdentifiersNotTheKey)
{
    // A factory registered under a pair it does not make is found, and its
    // refusal is passed on.
    ASSERT_TRUE(registry.Register(CLSID_CCircle, IID_INamed, &squareAsNamed));
    EXPECT_EQ(registry.Create(CLSID_CCircle, IID_INamed), nullptr);
}

TEST(ObjectFactory, MakesOnlyItsOwnPair)
{
    TObjectFactory<CSquare, INamed> factory;
    EXPECT_EQ(factory.Create(CLSID_CSquare, IID_IArea), nullptr);
    EXPECT_EQ(factory.Create(CLSID_CSquare), nullptr);
    EXPECT_EQ(factory.Create(nullptr, IID_INamed), nullptr);
    EXPECT_EQ(factory.Create(CLSID_CSquare, nullptr), nullptr);
    EXPECT_EQ(factory.Create(SwapCase(CLSID_CSquare).c_str(), IID_INamed), nullptr);
    INamed* named = static_cast<INamed*>(factory.Create(CLSID_CSquare, IID_INamed));
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->GetName(), "square");
    delete named;

    TObjectFactory<CSquare, CSquare> self;
    CSquare* square = static_cast<CSquare*>(self.Create(CLSID_CSquare));
    ASSERT_NE(square, nullptr);
    delete square;
}

TEST(ClassIdentifiers, EveryConstantHoldsTheTextOfTheTableByteForByte)
{
    ASSERT_EQ(ZarvoTest::kIdentifierRowCount, 87);
    int kinds[3] = {0, 0, 0};
    std::set<std::string> texts;
    for (const SIdentifierRow& row : kIdentifierRows)
    {
        ++kinds[static_cast<int>(row.kind)];
        texts.insert(row.text);
        ASSERT_NE(row.constant, nullptr) << row.name;
        EXPECT_STREQ(row.constant, row.text) << row.name;

        // Braces, 8-4-4-4-12 hexadecimal digits.
        ASSERT_EQ(std::strlen(row.text), 38u) << row.name;
        for (int i = 0; i < 38; ++i)
        {
            const char c = row.text[i];
            if (i == 0)
                EXPECT_EQ(c, '{') << row.name;
            else if (i == 37)
                EXPECT_EQ(c, '}') << row.name;
            else if (i == 9 || i == 14 || i == 19 || i == 24)
                EXPECT_EQ(c, '-') << row.name;
            else
                EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << row.name << " at " << i;
        }
    }
    EXPECT_EQ(kinds[static_cast<int>(EIdentifierKind::kInterface)], 17);
    EXPECT_EQ(kinds[static_cast<int>(EIdentifierKind::kReportedClass)], 2);
    EXPECT_EQ(kinds[static_cast<int>(EIdentifierKind::kRegisteredClass)], 68);
    EXPECT_EQ(texts.size(), 87u);
}

TEST(ClassIdentifiers, TheRegisteredClassesMakeTheTableOfRegistrations)
{
    int twice = 0;
    int once = 0;
    int byInterface[3] = {0, 0, 0};
    for (const SIdentifierRow& row : kIdentifierRows)
    {
        if (row.kind != EIdentifierKind::kRegisteredClass)
        {
            EXPECT_EQ(row.alsoAs, nullptr) << row.name;
            EXPECT_EQ(row.registrar, ERegistrar::kNone) << row.name;
            continue;
        }
        EXPECT_NE(row.registrar, ERegistrar::kNone) << row.name;
        if (row.alsoAs == nullptr)
        {
            ++once;
            continue;
        }
        ++twice;
        if (row.alsoAs == Runtime::IID_IFunction)
            ++byInterface[0];
        else if (row.alsoAs == Runtime::IID_IBinaryFunction)
            ++byInterface[1];
        else if (row.alsoAs == Runtime::IID_IConstant)
            ++byInterface[2];
        else
            ADD_FAILURE() << row.name << " is registered through an unexpected interface";
    }
    EXPECT_EQ(twice, 66);
    EXPECT_EQ(once, 2);
    EXPECT_EQ(2 * twice + once, 134);
    EXPECT_EQ(byInterface[0], 38);
    EXPECT_EQ(byInterface[1], 25);
    EXPECT_EQ(byInterface[2], 3);
}

TEST(FoundationRegistrations, CreateExactlyTheFoundationRowsOfTheTable)
{
    Runtime::RegisterFoundationClasses();
    Runtime::RegisterFoundationClasses();

    int created = 0;
    ZarvoTest::ExpectRegistrations(
        {ERegistrar::kFoundation},
        [&created](const SIdentifierRow& row, const char* interfaceId, void* object)
        {
            ASSERT_STREQ(row.text, Runtime::CLSID_CDataBuffer);
            ASSERT_STREQ(interfaceId, Runtime::CLSID_CDataBuffer);
            delete static_cast<Serialization::CDataBuffer*>(object);
            ++created;
        });
    // Through (class, class) and through the one-identifier Create.
    EXPECT_EQ(created, 2);
    EXPECT_EQ(CObjectsFactory::Instance().GetCount(), 1);
}

TEST(FoundationRegistrations, TheValueHolderReportsTheIdentifierDefinition)
{
    Runtime::RegisterFoundationClasses();
    auto* buffer = static_cast<Serialization::CDataBuffer*>(
        CObjectsFactory::Instance().Create(Runtime::CLSID_CDataBuffer, Runtime::CLSID_CDataBuffer));
    ASSERT_NE(buffer, nullptr);
    // The very definition, not a copy of its text.
    EXPECT_EQ(buffer->GetTypeId(), Runtime::CLSID_CDataBuffer);
    EXPECT_EQ(buffer->GetKind(), Serialization::kDataKindNone);
    EXPECT_EQ(buffer->GetLength(), 0u);
    delete buffer;
}
