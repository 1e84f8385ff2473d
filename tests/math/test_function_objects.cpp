// Constants and the one- and two-variable library function classes.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "FunctionTestSupport.h"
#include "Zarvo/Math/BinaryFunctions.h"
#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/MathRegistrations.h"
#include "Zarvo/Math/UnaryFunctions.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/ObjectsFactory.h"

using namespace Zarvo;
using namespace Zarvo::Math;
using namespace ZarvoTest;
namespace FL = Zarvo::Math::FunctionsLibrary;

namespace
{

template <class T, class = void> struct THasInstance : std::false_type
{
};
template <class T> struct THasInstance<T, std::void_t<decltype(T::Instance())>> : std::true_type
{
};

// One library class: a new object of it, its plain function sampled on the
// grid, its class identifier and whether it has a shared instance.
struct SLibraryClass
{
    const char* name;
    std::function<IFunction*()> create;
    std::function<std::vector<float>()> expected;
    const char* classId;
    const IFunction* shared;
};

struct SBinaryLibraryClass
{
    const char* name;
    std::function<IBinaryFunction*()> create;
    std::function<std::vector<float>()> expected;
    const char* classId;
    const IBinaryFunction* shared;
};

template <float (*F)(float)> const IFunction* SharedOf()
{
    if constexpr (THasInstance<TFunction<F>>::value)
        return &TFunction<F>::Instance();
    else
        return nullptr;
}

template <float (*F)(float, float)> const IBinaryFunction* BinarySharedOf()
{
    if constexpr (THasInstance<TBinaryFunction<F>>::value)
        return &TBinaryFunction<F>::Instance();
    else
        return nullptr;
}

template <float (*F)(float)> SLibraryClass Unary(const char* name, const char* classId)
{
    return {name, [] { return new TFunction<F>(); },
            []
            {
                std::vector<float> values;
                for (float x : SampleArguments())
                    values.push_back(F(x));
                return values;
            },
            classId, SharedOf<F>()};
}

template <float (*F)(float, float)> SBinaryLibraryClass Binary(const char* name, const char* classId)
{
    return {name, [] { return new TBinaryFunction<F>(); },
            []
            {
                std::vector<float> values;
                for (float x : SampleArguments())
                {
                    for (float y : SampleArguments())
                        values.push_back(F(x, y));
                }
                return values;
            },
            classId, BinarySharedOf<F>()};
}

#define UNARY(f) Unary<&FL::f>(#f, Runtime::CLSID_TFunction_##f)
#define BINARY(f) Binary<&FL::f>(#f, Runtime::CLSID_TBinaryFunction_##f)

const std::vector<SLibraryClass>& UnaryClasses()
{
    static const std::vector<SLibraryClass> classes = {
        UNARY(Identity), UNARY(Negate),   UNARY(Square),   UNARY(SquareRoot), UNARY(Exp),
        UNARY(Log),      UNARY(NormExp),  UNARY(NormLog),  UNARY(NormExp1),   UNARY(NormLog1),
        UNARY(NormExp2), UNARY(NormLog2), UNARY(NormExp3), UNARY(NormLog3),   UNARY(TodB),
        UNARY(FromdB),   UNARY(Not),      UNARY(Cos),      UNARY(Sin),        UNARY(Tan),
        UNARY(Cosh),     UNARY(Sinh),     UNARY(Tanh),     UNARY(Floor),      UNARY(Ceil),
        UNARY(Round),    UNARY(Abs),
    };
    return classes;
}

const std::vector<SBinaryLibraryClass>& BinaryClasses()
{
    static const std::vector<SBinaryLibraryClass> classes = {
        BINARY(Average),     BINARY(Max),
        BINARY(Min),         BINARY(Sum),
        BINARY(Difference),  BINARY(Product),
        BINARY(Power),       BINARY(Division),
        BINARY(Module),      BINARY(Distance),
        BINARY(Equality),    BINARY(NotEqual),
        BINARY(LowerThan),   BINARY(LowerThanEqual),
        BINARY(GreaterThan), BINARY(GreaterThanEqual),
        BINARY(And),         BINARY(Or),
        BINARY(X),           BINARY(Y),
    };
    return classes;
}

#undef UNARY
#undef BINARY

class MathFunctionObjects : public ::testing::Test
{
protected:
    void SetUp() override { RegisterMathClasses(); }
};

} // namespace

// Constants.

TEST_F(MathFunctionObjects, ConstantsReturnTheirValueForEveryArgument)
{
    const CConstantFunction function(3.0f);
    const CConstantBinaryFunction binary(3.0f);
    for (float x : {0.0f, -1e30f, kNaN, kInf, -kInf})
    {
        EXPECT_EQ(function.GetValue(x), 3.0f) << x;
        for (float y : {0.0f, -1e30f, kNaN, kInf})
            EXPECT_EQ(binary.GetValue(x, y), 3.0f) << x << ", " << y;
    }
    for (float value : {kNaN, kInf, -kInf, -0.0f, 1e-40f})
    {
        EXPECT_TRUE(SameFloat(CConstant(value).GetValue(), value));
        EXPECT_TRUE(SameFloat(CConstantFunction(value).GetValue(1.0f), value));
        EXPECT_TRUE(SameFloat(CConstantBinaryFunction(value).GetValue(1.0f, 2.0f), value));
    }
    CConstantFunction changed(1.0f);
    changed.SetValue(-2.5f);
    EXPECT_EQ(changed.GetValue(0.0f), -2.5f);
    EXPECT_EQ(changed.GetStoredValue(), -2.5f);
}

TEST_F(MathFunctionObjects, ConstantsStoreOnlyTheirValueAndReadItBack)
{
    for (float value : {0.25f, kNaN, kInf, -kInf, -0.0f})
    {
        CConstant constant(value);
        CMemDataObject stream;
        ASSERT_TRUE(constant.Serialize(stream));
        EXPECT_EQ(stream.GetCount(), 1);
        float stored = 0.0f;
        ASSERT_TRUE(stream.ReadFloat("value", stored));
        EXPECT_TRUE(SameFloat(stored, value));

        CConstant constantCopy(9.0f);
        CConstantFunction functionCopy(9.0f);
        CConstantBinaryFunction binaryCopy(9.0f);
        EXPECT_TRUE(constantCopy.DeSerialize(stream));
        EXPECT_TRUE(functionCopy.DeSerialize(stream));
        EXPECT_TRUE(binaryCopy.DeSerialize(stream));
        EXPECT_TRUE(SameFloat(constantCopy.GetValue(), value));
        EXPECT_TRUE(SameFloat(functionCopy.GetValue(5.0f), value));
        EXPECT_TRUE(SameFloat(binaryCopy.GetValue(5.0f, 6.0f), value));
    }
}

TEST_F(MathFunctionObjects, AConstantReadFromAStreamWithoutValueFailsAndKeepsItsValue)
{
    CMemDataObject stream;
    stream.WriteInt("other", 1);
    CConstant constant(0.5f);
    CConstantFunction function(0.5f);
    CConstantBinaryFunction binary(0.5f);
    EXPECT_FALSE(constant.DeSerialize(stream));
    EXPECT_FALSE(function.DeSerialize(stream));
    EXPECT_FALSE(binary.DeSerialize(stream));
    EXPECT_EQ(constant.GetValue(), 0.5f);
    EXPECT_EQ(function.GetValue(0.0f), 0.5f);
    EXPECT_EQ(binary.GetValue(0.0f, 0.0f), 0.5f);

    // A value of another kind is no float.
    stream.WriteInt("value", 4);
    EXPECT_FALSE(constant.DeSerialize(stream));
    EXPECT_EQ(constant.GetValue(), 0.5f);
}

TEST_F(MathFunctionObjects, ConstantClonesAreIndependentAndShareTheClassIdentifier)
{
    CConstant constant(1.0f);
    std::unique_ptr<IConstant> clone(constant.Clone());
    ASSERT_NE(clone, nullptr);
    dynamic_cast<CConstant&>(*clone).SetValue(2.0f);
    EXPECT_EQ(constant.GetValue(), 1.0f);
    EXPECT_EQ(clone->GetValue(), 2.0f);
    EXPECT_EQ(clone->GetTypeId(), constant.GetTypeId());
    EXPECT_EQ(constant.GetTypeId(), Runtime::CLSID_CConstant);

    CConstantFunction function(1.0f);
    std::unique_ptr<IFunction> functionClone(function.Clone());
    dynamic_cast<CConstantFunction&>(*functionClone).SetValue(2.0f);
    EXPECT_EQ(function.GetValue(0.0f), 1.0f);
    EXPECT_EQ(functionClone->GetValue(0.0f), 2.0f);
    EXPECT_EQ(function.GetTypeId(), Runtime::CLSID_CConstantFunction);

    CConstantBinaryFunction binary(1.0f);
    std::unique_ptr<IBinaryFunction> binaryClone(binary.Clone());
    dynamic_cast<CConstantBinaryFunction&>(*binaryClone).SetValue(2.0f);
    EXPECT_EQ(binary.GetValue(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(binaryClone->GetValue(0.0f, 0.0f), 2.0f);
    EXPECT_EQ(binary.GetTypeId(), Runtime::CLSID_CConstantBinaryFunction);
}

TEST_F(MathFunctionObjects, TheRegistryMakesConstantsOfZeroOnlyForTheirOwnPairs)
{
    auto& registry = Runtime::CObjectsFactory::Instance();
    auto* asInterface =
        static_cast<IConstant*>(registry.Create(Runtime::CLSID_CConstant, Runtime::IID_IConstant));
    ASSERT_NE(asInterface, nullptr);
    EXPECT_EQ(asInterface->GetValue(), 0.0f);
    delete asInterface;

    EXPECT_EQ(registry.Create(Runtime::CLSID_CConstant, Runtime::IID_IFunction), nullptr);

    auto* asClass =
        static_cast<CConstant*>(registry.Create(Runtime::CLSID_CConstant, Runtime::CLSID_CConstant));
    ASSERT_NE(asClass, nullptr);
    EXPECT_EQ(asClass->GetValue(), 0.0f);
    delete asClass;
}

// The library classes.

TEST_F(MathFunctionObjects, UnaryLibraryClassesEvaluateTheirLibraryFunctionExactly)
{
    for (const SLibraryClass& c : UnaryClasses())
    {
        std::unique_ptr<IFunction> object(c.create());
        EXPECT_TRUE(SameSamples(Sample(*object), c.expected())) << c.name;
        EXPECT_EQ(object->GetTypeId(), c.classId) << c.name;
        std::unique_ptr<IFunction> clone(object->Clone());
        EXPECT_NE(clone.get(), object.get()) << c.name;
        EXPECT_EQ(clone->GetTypeId(), c.classId) << c.name;
        EXPECT_TRUE(SameSamples(Sample(*clone), c.expected())) << c.name;

        CMemDataObject stream;
        EXPECT_TRUE(object->Serialize(stream)) << c.name;
        EXPECT_EQ(stream.GetCount(), 0) << c.name;
        EXPECT_TRUE(object->DeSerialize(stream)) << c.name;
    }
    // Infinities and NaN pass through unchanged.
    EXPECT_TRUE(SameFloat(TFunction<&FL::Identity>().GetValue(kNaN), kNaN));
    EXPECT_TRUE(SameFloat(TFunction<&FL::Log>().GetValue(0.0f), -kInf));
    EXPECT_TRUE(SameFloat(TFunction<&FL::TodB>().GetValue(kInf), kInf));
}

TEST_F(MathFunctionObjects, BinaryLibraryClassesEvaluateTheirLibraryFunctionExactly)
{
    for (const SBinaryLibraryClass& c : BinaryClasses())
    {
        std::unique_ptr<IBinaryFunction> object(c.create());
        EXPECT_TRUE(SameSamples(Sample(*object), c.expected())) << c.name;
        EXPECT_EQ(object->GetTypeId(), c.classId) << c.name;
        std::unique_ptr<IBinaryFunction> clone(object->Clone());
        EXPECT_NE(clone.get(), object.get()) << c.name;
        EXPECT_EQ(clone->GetTypeId(), c.classId) << c.name;

        CMemDataObject stream;
        EXPECT_TRUE(object->Serialize(stream)) << c.name;
        EXPECT_EQ(stream.GetCount(), 0) << c.name;
        EXPECT_TRUE(object->DeSerialize(stream)) << c.name;
    }
    EXPECT_EQ(TBinaryFunction<&FL::X>().GetValue(2.0f, 5.0f), 2.0f);
    EXPECT_EQ(TBinaryFunction<&FL::Y>().GetValue(2.0f, 5.0f), 5.0f);
    EXPECT_EQ(TBinaryFunction<&FL::Average>().GetValue(1.0f, 2.0f), 1.5f);
}

TEST_F(MathFunctionObjects, SharedInstancesAreOnePerClassAndExistExceptForFromdBModuleAndDistance)
{
    static_assert(!THasInstance<TFunction<&FL::FromdB>>::value, "FromdB has no shared instance");
    static_assert(!THasInstance<TBinaryFunction<&FL::Module>>::value, "Module has no shared instance");
    static_assert(!THasInstance<TBinaryFunction<&FL::Distance>>::value, "Distance has no shared instance");
    static_assert(THasInstance<TFunction<&FL::Identity>>::value, "Identity has a shared instance");
    static_assert(THasInstance<TBinaryFunction<&FL::Average>>::value, "Average has a shared instance");

    std::set<const void*> seen;
    int unary = 0;
    for (const SLibraryClass& c : UnaryClasses())
    {
        if (c.shared == nullptr)
            continue;
        ++unary;
        EXPECT_TRUE(seen.insert(c.shared).second) << c.name;
        EXPECT_EQ(c.shared->GetTypeId(), c.classId) << c.name;
        EXPECT_TRUE(SameSamples(Sample(*c.shared), c.expected())) << c.name;
    }
    int binary = 0;
    for (const SBinaryLibraryClass& c : BinaryClasses())
    {
        if (c.shared == nullptr)
            continue;
        ++binary;
        EXPECT_TRUE(seen.insert(c.shared).second) << c.name;
        EXPECT_EQ(c.shared->GetTypeId(), c.classId) << c.name;
    }
    EXPECT_EQ(unary, 26);
    EXPECT_EQ(binary, 18);

    EXPECT_EQ(&TFunction<&FL::Round>::Instance(), &TFunction<&FL::Round>::Instance());
    EXPECT_EQ(&TBinaryFunction<&FL::Sum>::Instance(), &TBinaryFunction<&FL::Sum>::Instance());
}

TEST_F(MathFunctionObjects, DeletingACloneOfASharedInstanceLeavesTheInstanceUsable)
{
    const auto& average = TBinaryFunction<&FL::Average>::Instance();
    IBinaryFunction* clone = average.Clone();
    EXPECT_NE(clone, &average);
    EXPECT_EQ(clone->GetTypeId(), average.GetTypeId());
    delete clone;
    EXPECT_EQ(average.GetValue(1.0f, 3.0f), 2.0f);

    const auto& identity = TFunction<&FL::Identity>::Instance();
    IFunction* identityClone = identity.Clone();
    delete identityClone;
    EXPECT_EQ(identity.GetValue(4.0f), 4.0f);
}

TEST_F(MathFunctionObjects, ALibraryClassIsStoredAsItsTypeWithAnEmptyContent)
{
    TFunction<&FL::Round> round;
    CMemDataObject stream;
    ASSERT_TRUE(WriteMember(stream, &round));

    bool isNull = true;
    char* type = nullptr;
    int contentCount = -1;
    CNestedProbe probe(
        [&](const IReadDataStream& member)
        {
            EXPECT_TRUE(member.ReadBool("isNull", isNull));
            EXPECT_TRUE(member.ReadString("type", type));
            contentCount = NestedCount(member, "content");
            return true;
        });
    ASSERT_TRUE(stream.ReadObject("member", probe));
    std::unique_ptr<char[]> typeText(type);
    EXPECT_FALSE(isNull);
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type, "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}");
    EXPECT_EQ(contentCount, 0);

    std::unique_ptr<IFunction> copy = ReadMember<IFunction>(stream);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTypeId(), Runtime::CLSID_TFunction_Round);
    EXPECT_EQ(copy->GetValue(2.5f), 3.0f);
}

TEST_F(MathFunctionObjects, TheRegistryMakesLibraryClassesOnlyThroughTheirOwnInterface)
{
    auto& registry = Runtime::CObjectsFactory::Instance();
    auto* normLog3 = static_cast<IFunction*>(
        registry.Create("{7F4CF089-3DF2-40e4-83F3-736603B40160}", Runtime::IID_IFunction));
    ASSERT_NE(normLog3, nullptr);
    EXPECT_EQ(normLog3->GetValue(0.1f), FL::NormLog3(0.1f));
    delete normLog3;

    EXPECT_EQ(registry.Create(Runtime::CLSID_TFunction_Exp, Runtime::IID_IBinaryFunction), nullptr);
    EXPECT_EQ(registry.Create(Runtime::CLSID_TBinaryFunction_Sum, Runtime::IID_IFunction), nullptr);
    // One digit's case changed is another identifier.
    EXPECT_EQ(registry.Create("{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDb3}", Runtime::IID_IBinaryFunction),
              nullptr);
}
