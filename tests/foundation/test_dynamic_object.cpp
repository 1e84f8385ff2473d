#include <gtest/gtest.h>

#include <string>

#include "Zarvo/Core/Ownership.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/DynamicObject.h"

using namespace Zarvo;
using Core::TOwnership;
using Runtime::CDynamicObject;

namespace
{

// A parameter-like object seen through two interfaces; the second is not at
// the start of the object.
class IValue
{
public:
    virtual float GetValue() const = 0;
    virtual ~IValue() = default;
};

class ILabel
{
public:
    virtual const char* GetLabel() const = 0;
    virtual ~ILabel() = default;
};

class CParameter : public IValue, public ILabel
{
public:
    explicit CParameter(int* deletions) : m_pDeletions(deletions) {}
    ~CParameter() override { ++*m_pDeletions; }
    float GetValue() const override { return 0.5f; }
    const char* GetLabel() const override { return "Gain"; }

private:
    int* m_pDeletions;
};

const char* const kValueId = Runtime::IID_TIConstCaptureObject_Param;
const char* const kLabelId = Runtime::IID_IConstParamInfo;

} // namespace

TEST(DynamicObject, HandsOutEachInterfaceByItsExactIdentifier)
{
    int deletions = 0;
    CParameter parameter(&deletions);
    CDynamicObject object;
    EXPECT_TRUE(object.AddInterface(new TOwnership<IValue>(&parameter, 0), kValueId));
    EXPECT_TRUE(object.AddInterface(new TOwnership<ILabel>(&parameter, 0), kLabelId));

    // Looked up by text, not by pointer.
    const std::string labelText(kLabelId);
    auto* label = static_cast<ILabel*>(object.GetInterface(labelText.c_str()));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label, static_cast<ILabel*>(&parameter));
    EXPECT_STREQ(label->GetLabel(), "Gain");

    const CDynamicObject& constObject = object;
    EXPECT_EQ(constObject.GetInterface(kValueId), object.GetInterface(kValueId));
    EXPECT_EQ(static_cast<const IValue*>(constObject.GetInterface(kValueId))->GetValue(), 0.5f);

    std::string otherCase(kValueId);
    otherCase[otherCase.find('f')] = 'F';
    EXPECT_EQ(object.GetInterface(otherCase.c_str()), nullptr);
    EXPECT_EQ(object.GetInterface(Runtime::IID_IFunction), nullptr);
    EXPECT_EQ(object.GetInterface(nullptr), nullptr);
    EXPECT_EQ(object.GetInterface(""), nullptr);
    EXPECT_EQ(deletions, 0);
}

TEST(DynamicObject, ANullIdentifierIsTheEmptyKey)
{
    int deletions = 0;
    CParameter parameter(&deletions);
    CDynamicObject object;
    EXPECT_TRUE(object.AddInterface(new TOwnership<IValue>(&parameter, 0), nullptr));
    EXPECT_EQ(object.GetInterface(""), static_cast<IValue*>(&parameter));
    EXPECT_EQ(object.GetInterface(nullptr), static_cast<IValue*>(&parameter));
    EXPECT_FALSE(object.AddInterface(new TOwnership<IValue>(&parameter, 0), ""));
}

TEST(DynamicObject, ASecondHolderUnderOneIdentifierIsRefusedAndDeletedWithTheObjectItOwns)
{
    int firstDeletions = 0;
    int secondDeletions = 0;
    int thirdDeletions = 0;
    CParameter* first = new CParameter(&firstDeletions);
    CParameter* second = new CParameter(&secondDeletions);
    CParameter third(&thirdDeletions);
    {
        CDynamicObject object;
        EXPECT_TRUE(object.AddInterface(new TOwnership<IValue>(first, 1), kValueId));
        EXPECT_FALSE(object.AddInterface(new TOwnership<IValue>(second, 1), kValueId));
        EXPECT_EQ(secondDeletions, 1);
        EXPECT_FALSE(object.AddInterface(new TOwnership<IValue>(&third, 0), kValueId));
        EXPECT_EQ(thirdDeletions, 0);
        EXPECT_FALSE(object.AddInterface(nullptr, kValueId));

        EXPECT_EQ(object.GetInterface(kValueId), static_cast<IValue*>(first));
        EXPECT_EQ(firstDeletions, 0);
    }
    EXPECT_EQ(firstDeletions, 1);
    EXPECT_EQ(thirdDeletions, 0);
}

TEST(DynamicObject, DeletesAnObjectHeldByAnOwningAndANonOwningHolderExactlyOnce)
{
    for (bool ownerFirst : {true, false})
    {
        int deletions = 0;
        CParameter* parameter = new CParameter(&deletions);
        {
            CDynamicObject object;
            object.AddInterface(new TOwnership<IValue>(parameter, ownerFirst ? 1 : 0), kValueId);
            object.AddInterface(new TOwnership<ILabel>(parameter, ownerFirst ? 0 : 1), kLabelId);
        }
        EXPECT_EQ(deletions, 1) << ownerFirst;
    }
}

TEST(DynamicObject, AllObjectsShareOneTypeInformation)
{
    CDynamicObject first;
    CDynamicObject second;
    const Runtime::IRTTypeInfo& info = first.GetTypeInfo();
    EXPECT_EQ(&info, &second.GetTypeInfo());
    EXPECT_STREQ(info.GetClassName(), "CDynamicObject");
    EXPECT_STREQ(info.GetClassId(), "{333790A5-1B99-4191-9302-B44A3503D4E4}");
    EXPECT_EQ(info.GetClassId(), Runtime::CLSID_CDynamicObject);
}
