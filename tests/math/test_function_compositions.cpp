// Proxies, compositions and combinations.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "FunctionTestSupport.h"
#include "Zarvo/Math/BinaryFunctions.h"
#include "Zarvo/Math/Combinations.h"
#include "Zarvo/Math/Compositions.h"
#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/MathRegistrations.h"
#include "Zarvo/Math/Proxies.h"
#include "Zarvo/Math/UnaryFunctions.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/ObjectsFactory.h"

using namespace Zarvo;
using namespace Zarvo::Math;
using namespace ZarvoTest;
namespace FL = Zarvo::Math::FunctionsLibrary;

namespace
{

using Square = TFunction<&FL::Square>;
using Negate = TFunction<&FL::Negate>;
using Identity = TFunction<&FL::Identity>;
using Sum = TBinaryFunction<&FL::Sum>;
using Product = TBinaryFunction<&FL::Product>;
using Average = TBinaryFunction<&FL::Average>;

class MathCompositions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterMathClasses();
        CCountedFunction::alive = 0;
    }
    void TearDown() override { EXPECT_EQ(CCountedFunction::alive, 0) << "counted functions leaked"; }
};

template <class I> std::unique_ptr<I> Create(const char* classId)
{
    return std::unique_ptr<I>(static_cast<I*>(
        Runtime::CObjectsFactory::Instance().Create(classId, Runtime::TIdentifier<I>::Get())));
}

void WriteNamedMember(CMemDataObject& stream, const char* name,
                      const Serialization::ITypeSerializable* object)
{
    const Serialization::CTypeSerializer writer(object);
    stream.WriteObject(name, writer);
}

// The "type" stored for member `name` of an object's body.
std::string StoredType(const Serialization::ISerialize& object, const char* name)
{
    CMemDataObject stream;
    object.Serialize(stream);
    std::string type;
    CNestedProbe probe(
        [&type](const IReadDataStream& member)
        {
            char* text = nullptr;
            if (member.ReadString("type", text) && text != nullptr)
                type = text;
            delete[] text;
            return true;
        });
    stream.ReadObject(name, probe);
    return type;
}

} // namespace

TEST_F(MathCompositions, ObjectsMadeByTheRegistryEvaluateToTheirDefaults)
{
    const auto proxy = Create<IFunction>(Runtime::CLSID_CFunctionProxy);
    const auto binaryProxy = Create<IBinaryFunction>(Runtime::CLSID_CBinaryFunctionProxy);
    const auto constantComposition = Create<IConstant>(Runtime::CLSID_CConstantComposition);
    const auto binaryComposition = Create<IBinaryFunction>(Runtime::CLSID_CBinaryFunctionComposition);
    const auto constantsCombination = Create<IConstant>(Runtime::CLSID_CConstantsCombination);
    const auto functionsCombination = Create<IFunction>(Runtime::CLSID_CFunctionsCombination);
    const auto binaryCombination = Create<IBinaryFunction>(Runtime::CLSID_CBinaryFunctionsCombination);
    ASSERT_TRUE(proxy && binaryProxy && constantComposition && binaryComposition && constantsCombination &&
                functionsCombination && binaryCombination);

    EXPECT_EQ(constantComposition->GetValue(), 0.0f);
    EXPECT_EQ(constantsCombination->GetValue(), 0.0f);
    for (float x : SampleArguments())
    {
        EXPECT_EQ(proxy->GetValue(x), x);
        EXPECT_EQ(functionsCombination->GetValue(x), x);
        for (float y : SampleArguments())
        {
            const float average = (x + y) * 0.5f;
            EXPECT_EQ(binaryProxy->GetValue(x, y), average);
            EXPECT_EQ(binaryComposition->GetValue(x, y), average);
            EXPECT_EQ(binaryCombination->GetValue(x, y), average);
        }
    }
    // The defaults are written with the types of the shared functions.
    EXPECT_EQ(StoredType(*proxy, "value"), Runtime::CLSID_TFunction_Identity);
    EXPECT_EQ(StoredType(*binaryProxy, "value"), Runtime::CLSID_TBinaryFunction_Average);
    EXPECT_EQ(StoredType(*binaryComposition, "function"), Runtime::CLSID_TFunction_Identity);
    EXPECT_EQ(StoredType(*binaryComposition, "binaryFunction"), Runtime::CLSID_TBinaryFunction_Average);
    EXPECT_EQ(StoredType(*constantComposition, "constFunction"), Runtime::CLSID_CConstant);
    EXPECT_EQ(StoredType(*constantsCombination, "combineFunction"), Runtime::CLSID_TBinaryFunction_Average);
}

TEST_F(MathCompositions, CompositionsApplyTheFunctionToTheInnerValue)
{
    const CConstantComposition nine(new Square(), new CConstant(3.0f), 1);
    EXPECT_EQ(nine.GetValue(), 9.0f);

    const CBinaryFunctionComposition negatedSum(new Negate(), new Sum(), 1);
    EXPECT_EQ(negatedSum.GetValue(2.0f, 5.0f), -7.0f);

    // Missing members get their defaults.
    const CConstantComposition onlyConstant(nullptr, new CConstant(4.0f), 1);
    EXPECT_EQ(onlyConstant.GetValue(), 4.0f);
    const CConstantComposition onlyFunction(new Square(), nullptr, 1);
    EXPECT_EQ(onlyFunction.GetValue(), 0.0f);
    const CBinaryFunctionComposition empty(nullptr, nullptr, 1);
    EXPECT_EQ(empty.GetValue(1.0f, 2.0f), 1.5f);
}

TEST_F(MathCompositions, CombinationsCombineTheOperandValues)
{
    const CFunctionsCombination twice(new Identity(), new Identity(), new Sum(), 1);
    for (float x : SampleArguments())
        EXPECT_EQ(twice.GetValue(x), 2.0f * x);

    const CConstantsCombination six(new CConstant(2.0f), new CConstant(3.0f), new Product(), 1);
    EXPECT_EQ(six.GetValue(), 6.0f);

    const CBinaryFunctionsCombination sumOfXAndY(new TBinaryFunction<&FL::X>(), new TBinaryFunction<&FL::Y>(),
                                                 new Sum(), 1);
    EXPECT_EQ(sumOfXAndY.GetValue(2.0f, 5.0f), 7.0f);

    // Null members get defaults: new constants of 0, clones of the shared
    // functions.
    const CConstantsCombination zero(nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(zero.GetValue(), 0.0f);
    const CFunctionsCombination identity(nullptr, new Square(), nullptr, 1);
    EXPECT_EQ(identity.GetValue(3.0f), 6.0f); // (3 + 9) / 2
}

TEST_F(MathCompositions, AProxyEvaluatesItsTargetAndDeletesOnlyOwnedTargets)
{
    CFunctionProxy proxy;
    EXPECT_EQ(proxy.GetValue(3.0f), 3.0f);

    CCountedFunction borrowed(2.0f);
    proxy.SetTarget(&borrowed, 0);
    EXPECT_EQ(proxy.GetValue(3.0f), 6.0f);

    proxy.SetTarget(new CCountedFunction(5.0f), 1);
    EXPECT_EQ(CCountedFunction::alive, 2); // borrowed is untouched
    EXPECT_EQ(proxy.GetValue(3.0f), 15.0f);

    proxy.SetTarget(new Square(), 1);
    EXPECT_EQ(CCountedFunction::alive, 1); // the owned one is gone
    EXPECT_EQ(proxy.GetValue(3.0f), 9.0f);

    proxy.SetTarget(nullptr, 1);
    EXPECT_EQ(proxy.GetValue(3.0f), 3.0f);

    CBinaryFunctionProxy binaryProxy(new Product(), 1);
    EXPECT_EQ(binaryProxy.GetValue(3.0f, 4.0f), 12.0f);
    binaryProxy.SetTarget(nullptr, 0);
    EXPECT_EQ(binaryProxy.GetValue(3.0f, 4.0f), 3.5f);
}

TEST_F(MathCompositions, AProxyReadsItsTargetOrFallsBackToTheSharedDefault)
{
    CMemDataObject squareStream;
    const Square square;
    WriteNamedMember(squareStream, "value", &square);
    CMemDataObject nullStream;
    WriteNamedMember(nullStream, "value", nullptr);
    const CMemDataObject emptyStream;

    CFunctionProxy proxy(new CCountedFunction(2.0f), 1);
    EXPECT_TRUE(proxy.DeSerialize(squareStream));
    EXPECT_EQ(CCountedFunction::alive, 0);
    EXPECT_EQ(proxy.GetValue(3.0f), 9.0f);

    EXPECT_FALSE(proxy.DeSerialize(emptyStream));
    EXPECT_EQ(proxy.GetValue(3.0f), 3.0f);
    EXPECT_EQ(StoredType(proxy, "value"), Runtime::CLSID_TFunction_Identity);

    proxy.SetTarget(new CCountedFunction(2.0f), 1);
    EXPECT_FALSE(proxy.DeSerialize(nullStream));
    EXPECT_EQ(CCountedFunction::alive, 0);
    EXPECT_EQ(proxy.GetValue(3.0f), 3.0f);

    // A borrowed target survives a read.
    CCountedFunction borrowed(2.0f);
    proxy.SetTarget(&borrowed, 0);
    EXPECT_TRUE(proxy.DeSerialize(squareStream));
    EXPECT_EQ(CCountedFunction::alive, 1);

    CBinaryFunctionProxy binaryProxy(new Product(), 1);
    EXPECT_FALSE(binaryProxy.DeSerialize(emptyStream));
    EXPECT_EQ(binaryProxy.GetValue(3.0f, 4.0f), 3.5f);
}

TEST_F(MathCompositions, ACompositionReadsEachMemberOrPutsItsDefault)
{
    CMemDataObject stream;
    const Square square;
    WriteNamedMember(stream, "function", &square);
    const CConstant three(3.0f);
    WriteNamedMember(stream, "constFunction", &three);

    CConstantComposition composition;
    EXPECT_TRUE(composition.DeSerialize(stream));
    EXPECT_EQ(composition.GetValue(), 9.0f);

    // The constant stored as null: a CConstant of 0 takes its place.
    WriteNamedMember(stream, "constFunction", nullptr);
    EXPECT_FALSE(composition.DeSerialize(stream));
    EXPECT_EQ(composition.GetValue(), 0.0f);
    EXPECT_EQ(StoredType(composition, "constFunction"), Runtime::CLSID_CConstant);

    // The function missing: the shared Identity.
    stream.RemoveValue("function");
    WriteNamedMember(stream, "constFunction", &three);
    EXPECT_FALSE(composition.DeSerialize(stream));
    EXPECT_EQ(composition.GetValue(), 3.0f);

    // A member of the wrong interface fails like a missing one.
    CMemDataObject wrongKind;
    WriteNamedMember(wrongKind, "function", &three);
    const Sum sum;
    WriteNamedMember(wrongKind, "binaryFunction", &sum);
    CBinaryFunctionComposition binaryComposition(new Negate(), new Product(), 1);
    EXPECT_FALSE(binaryComposition.DeSerialize(wrongKind));
    EXPECT_EQ(binaryComposition.GetValue(2.0f, 5.0f), 7.0f);
}

TEST_F(MathCompositions, ACombinationWithoutSecondOperandReadsTheDefaultAndOwnsEverything)
{
    CMemDataObject stream;
    const Square square;
    const Sum sum;
    WriteNamedMember(stream, "func1", &square);
    WriteNamedMember(stream, "combineFunction", &sum);

    // Built over borrowed members, which a read leaves alive.
    CCountedFunction first(2.0f);
    CCountedFunction second(3.0f);
    const Product product;
    {
        CFunctionsCombination combination(&first, &second, &product, 0);
        EXPECT_EQ(combination.GetValue(1.0f), 6.0f);
        EXPECT_FALSE(combination.DeSerialize(stream));
        EXPECT_EQ(CCountedFunction::alive, 2);
        // x² + x: the default second operand is Identity.
        EXPECT_EQ(combination.GetValue(3.0f), 12.0f);
    }
    EXPECT_EQ(CCountedFunction::alive, 2);
    EXPECT_EQ(product.GetValue(2.0f, 3.0f), 6.0f);

    // A member stored as null gets the default as well.
    CConstantsCombination constants(new CConstant(2.0f), new CConstant(3.0f), new Product(), 1);
    CMemDataObject constantsStream;
    const CConstant four(4.0f);
    WriteNamedMember(constantsStream, "func1", &four);
    WriteNamedMember(constantsStream, "func2", nullptr);
    WriteNamedMember(constantsStream, "combineFunction", &sum);
    EXPECT_FALSE(constants.DeSerialize(constantsStream));
    EXPECT_EQ(constants.GetValue(), 4.0f);

    // A missing combine function becomes an Average.
    CBinaryFunctionsCombination binary(new TBinaryFunction<&FL::X>(), new TBinaryFunction<&FL::Y>(),
                                       new Sum(), 1);
    CMemDataObject binaryStream;
    const TBinaryFunction<&FL::X> x;
    const TBinaryFunction<&FL::Y> y;
    WriteNamedMember(binaryStream, "func1", &x);
    WriteNamedMember(binaryStream, "func2", &y);
    EXPECT_FALSE(binary.DeSerialize(binaryStream));
    EXPECT_EQ(binary.GetValue(2.0f, 4.0f), 3.0f);
    WriteNamedMember(binaryStream, "combineFunction", &sum);
    EXPECT_TRUE(binary.DeSerialize(binaryStream));
    EXPECT_EQ(binary.GetValue(2.0f, 4.0f), 6.0f);
}

TEST_F(MathCompositions, ACombinationLeavesBorrowedMembersAliveAndDeletesOwnedOnes)
{
    CCountedFunction first(2.0f);
    CCountedFunction second(3.0f);
    {
        const CFunctionsCombination borrowed(&first, &second, &TBinaryFunction<&FL::Sum>::Instance(), 0);
        EXPECT_EQ(borrowed.GetValue(1.0f), 5.0f);
    }
    EXPECT_EQ(CCountedFunction::alive, 2);
    {
        const CFunctionsCombination owned(new CCountedFunction(2.0f), new CCountedFunction(3.0f), new Sum(),
                                          1);
        EXPECT_EQ(CCountedFunction::alive, 4);
    }
    EXPECT_EQ(CCountedFunction::alive, 2);
    EXPECT_EQ(TBinaryFunction<&FL::Sum>::Instance().GetValue(1.0f, 2.0f), 3.0f);
}

TEST_F(MathCompositions, ClonesEvaluateLikeTheirOriginalAfterItIsDeleted)
{
    CCountedFunction borrowed(2.0f);

    auto check = [](auto* original)
    {
        const std::vector<float> expected = Sample(*original);
        auto* clone = original->Clone();
        delete original;
        EXPECT_TRUE(SameSamples(Sample(*clone), expected));
        delete clone;
    };
    check(static_cast<IFunction*>(new CFunctionProxy(&borrowed, 0)));
    check(static_cast<IFunction*>(new CFunctionProxy(new CCountedFunction(3.0f), 1)));
    check(static_cast<IBinaryFunction*>(new CBinaryFunctionProxy(new Product(), 1)));
    check(static_cast<IConstant*>(new CConstantComposition(new Square(), new CConstant(3.0f), 1)));
    check(static_cast<IBinaryFunction*>(new CBinaryFunctionComposition(new Square(), new Sum(), 1)));
    check(static_cast<IConstant*>(
        new CConstantsCombination(new CConstant(2.0f), new CConstant(5.0f), new Sum(), 1)));
    check(static_cast<IFunction*>(
        new CFunctionsCombination(&borrowed, &Square::Instance(), &Sum::Instance(), 0)));
    check(static_cast<IBinaryFunction*>(new CBinaryFunctionsCombination(
        new TBinaryFunction<&FL::X>(), new CBinaryFunctionProxy(), new Product(), 1)));
    EXPECT_EQ(CCountedFunction::alive, 1);
}
