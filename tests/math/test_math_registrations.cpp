// The math library's registrations, and every class stored and re-created
// as a polymorphic member.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FunctionTestSupport.h"
#include "IdentifierTable.h"
#include "Zarvo/Math/BinaryFunctions.h"
#include "Zarvo/Math/Combinations.h"
#include "Zarvo/Math/Compositions.h"
#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/FunctionsAggregate.h"
#include "Zarvo/Math/MathRegistrations.h"
#include "Zarvo/Math/Proxies.h"
#include "Zarvo/Math/SweptCurvesFunction.h"
#include "Zarvo/Math/SweptValues.h"
#include "Zarvo/Math/UnaryFunctions.h"
#include "Zarvo/Runtime/ObjectsFactory.h"
#include "Zarvo/Serialization/DataBuffer.h"

using namespace Zarvo;
using namespace Zarvo::Math;
using namespace ZarvoTest;
namespace FL = Zarvo::Math::FunctionsLibrary;

namespace
{

// One registered class: how to delete what the registry made, and a check
// that a sample object survives a round trip as a polymorphic member.
struct SMathClass
{
    std::string name;
    const char* classId;
    const char* interfaceId;
    std::function<void(void*)> deleteAsClass;
    std::function<void(void*)> deleteAsInterface;
    std::function<void()> checkRoundTrip;
};

template <class I> void CheckRoundTrip(const std::string& name, const I& object)
{
    std::unique_ptr<I> copy = RoundTrip<I>(object);
    ASSERT_NE(copy, nullptr) << name;
    EXPECT_NE(copy.get(), &object);
    EXPECT_STREQ(copy->GetTypeId(), object.GetTypeId()) << name;
    EXPECT_TRUE(SameSamples(Sample(*copy), Sample(object))) << name;

    std::unique_ptr<I> xmlCopy = XmlRoundTrip<I>(object);
    ASSERT_NE(xmlCopy, nullptr) << name << " (XML)";
    EXPECT_STREQ(xmlCopy->GetTypeId(), object.GetTypeId()) << name << " (XML)";
    EXPECT_TRUE(SameSamples(Sample(*xmlCopy), Sample(object))) << name << " (XML)";
}

// `defaultReadsBack`: whether the object the registry makes reads back. A
// swept history made by the registry has no storage yet, which reads back
// as an inconsistent history.
template <class C, class I>
SMathClass Entry(const std::string& name, std::function<C*()> sample, bool defaultReadsBack = true)
{
    const char* classId = Runtime::TIdentifier<C>::Get();
    const char* interfaceId = Runtime::TIdentifier<I>::Get();
    return {name,
            classId,
            interfaceId,
            [](void* object) { delete static_cast<C*>(object); },
            [](void* object) { delete static_cast<I*>(object); },
            [name, sample, classId, interfaceId, defaultReadsBack]
            {
                std::unique_ptr<I> made(sample());
                CheckRoundTrip<I>(name + " (sample)", *made);
                std::unique_ptr<I> byDefault(
                    static_cast<I*>(Runtime::CObjectsFactory::Instance().Create(classId, interfaceId)));
                ASSERT_NE(byDefault, nullptr) << name;
                if (defaultReadsBack)
                {
                    CheckRoundTrip<I>(name + " (default)", *byDefault);
                    return;
                }
                CMemDataObject stream;
                EXPECT_TRUE(WriteMember(stream, byDefault.get())) << name;
                bool read = true;
                EXPECT_EQ(ReadMember<I>(stream, &read), nullptr) << name;
                EXPECT_FALSE(read) << name;
            }};
}

template <class C, class I> SMathClass Entry(const std::string& name)
{
    return Entry<C, I>(name, [] { return new C(); });
}

template <float (*Op)(float, float)> TFunctionsOperation<Op>* FilledOperation()
{
    auto* operation = new TFunctionsOperation<Op>(4, 1);
    operation->SetOperand(0, new CConstantFunction(2.0f));
    operation->SetOperand(2, new TFunction<&FL::Identity>());
    operation->SetOperand(3, new TFunction<&FL::Square>());
    return operation;
}

#define UNARY(f) Entry<TFunction<&FL::f>, IFunction>("TFunction " #f)
#define BINARY(f) Entry<TBinaryFunction<&FL::f>, IBinaryFunction>("TBinaryFunction " #f)

const std::vector<SMathClass>& MathClasses()
{
    static const std::vector<SMathClass> classes = {
        Entry<CConstant, IConstant>("CConstant", [] { return new CConstant(2.5f); }),
        Entry<CConstantFunction, IFunction>("CConstantFunction", [] { return new CConstantFunction(-1.5f); }),
        Entry<CConstantBinaryFunction, IBinaryFunction>("CConstantBinaryFunction",
                                                        [] { return new CConstantBinaryFunction(kInf); }),
        Entry<CFunctionProxy, IFunction>("CFunctionProxy",
                                         [] { return new CFunctionProxy(new TFunction<&FL::Square>(), 1); }),
        Entry<CBinaryFunctionProxy, IBinaryFunction>(
            "CBinaryFunctionProxy",
            [] { return new CBinaryFunctionProxy(new TBinaryFunction<&FL::Product>(), 1); }),
        Entry<CConstantComposition, IConstant>(
            "CConstantComposition",
            [] { return new CConstantComposition(new TFunction<&FL::Exp>(), new CConstant(0.5f), 1); }),
        Entry<CBinaryFunctionComposition, IBinaryFunction>("CBinaryFunctionComposition",
                                                           []
                                                           {
                                                               return new CBinaryFunctionComposition(
                                                                   new TFunction<&FL::Abs>(),
                                                                   new TBinaryFunction<&FL::Difference>(), 1);
                                                           }),
        Entry<CConstantsCombination, IConstant>("CConstantsCombination",
                                                []
                                                {
                                                    return new CConstantsCombination(
                                                        new CConstant(2.0f),
                                                        new CConstantComposition(new TFunction<&FL::Negate>(),
                                                                                 new CConstant(3.0f), 1),
                                                        new TBinaryFunction<&FL::Power>(), 1);
                                                }),
        Entry<CFunctionsCombination, IFunction>("CFunctionsCombination",
                                                []
                                                {
                                                    return new CFunctionsCombination(
                                                        new TFunction<&FL::Sin>(),
                                                        new CFunctionProxy(new TFunction<&FL::Square>(), 1),
                                                        new TBinaryFunction<&FL::Max>(), 1);
                                                }),
        Entry<CBinaryFunctionsCombination, IBinaryFunction>("CBinaryFunctionsCombination",
                                                            []
                                                            {
                                                                return new CBinaryFunctionsCombination(
                                                                    new TBinaryFunction<&FL::X>(),
                                                                    new CBinaryFunctionProxy(),
                                                                    new TBinaryFunction<&FL::Division>(), 1);
                                                            }),
        Entry<CFunctionsComposition, IFunction>("CFunctionsComposition",
                                                []
                                                {
                                                    auto* chain = new CFunctionsComposition(3, 1);
                                                    chain->SetOperand(0, new TFunction<&FL::Square>());
                                                    chain->SetOperand(2, new TFunction<&FL::Negate>());
                                                    return chain;
                                                }),
        Entry<TFunctionsOperation<&FL::Sum>, IFunction>("TFunctionsOperation Sum",
                                                        &FilledOperation<&FL::Sum>),
        Entry<TFunctionsOperation<&FL::Difference>, IFunction>("TFunctionsOperation Difference",
                                                               &FilledOperation<&FL::Difference>),
        Entry<TFunctionsOperation<&FL::Product>, IFunction>("TFunctionsOperation Product",
                                                            &FilledOperation<&FL::Product>),
        Entry<TFunctionsOperation<&FL::Division>, IFunction>("TFunctionsOperation Division",
                                                             &FilledOperation<&FL::Division>),
        UNARY(Identity),
        UNARY(Negate),
        UNARY(Square),
        UNARY(SquareRoot),
        UNARY(Exp),
        UNARY(Log),
        UNARY(NormExp),
        UNARY(NormLog),
        UNARY(NormExp1),
        UNARY(NormLog1),
        UNARY(NormExp2),
        UNARY(NormLog2),
        UNARY(NormExp3),
        UNARY(NormLog3),
        UNARY(TodB),
        UNARY(FromdB),
        UNARY(Not),
        UNARY(Cos),
        UNARY(Sin),
        UNARY(Tan),
        UNARY(Cosh),
        UNARY(Sinh),
        UNARY(Tanh),
        UNARY(Floor),
        UNARY(Ceil),
        UNARY(Round),
        UNARY(Abs),
        BINARY(Average),
        BINARY(Max),
        BINARY(Min),
        BINARY(Sum),
        BINARY(Difference),
        BINARY(Product),
        BINARY(Power),
        BINARY(Division),
        BINARY(Module),
        BINARY(Distance),
        BINARY(Equality),
        BINARY(NotEqual),
        BINARY(LowerThan),
        BINARY(LowerThanEqual),
        BINARY(GreaterThan),
        BINARY(GreaterThanEqual),
        BINARY(And),
        BINARY(Or),
        BINARY(X),
        BINARY(Y),
        Entry<CSweptCurvesFunction, IBinaryFunction>(
            "CSweptCurvesFunction",
            []
            {
                auto* curves = new CSweptCurvesFunction();
                curves->SetSize(4);
                curves->SetDefaultValue(CConstantFunction(-3.0f));
                curves->AddCurve(TFunction<&FL::Square>(), 0.0f);
                curves->AddCurve(CConstantFunction(2.0f), 0.5f);
                curves->AddCurve(TFunction<&FL::Cos>(), 2.0f);
                return curves;
            },
            false),
        Entry<CSweptValues, IFunction>(
            "CSweptValues",
            []
            {
                auto* values = new CSweptValues();
                values->SetSize(2);
                values->SetDefaultValue(4.0f);
                values->AddValue(0.0f, 1.0f);
                values->AddValue(1.0f, -1.0f);
                values->AddValue(1.5f, 3.0f);
                return values;
            },
            false),
    };
    return classes;
}

#undef UNARY
#undef BINARY

const SMathClass* FindClass(const char* classId)
{
    for (const SMathClass& c : MathClasses())
    {
        if (std::strcmp(c.classId, classId) == 0)
            return &c;
    }
    return nullptr;
}

} // namespace

TEST(MathRegistrations, CreateExactlyTheFoundationAndMathRowsOfTheTable)
{
    RegisterMathClasses();
    RegisterMathClasses();

    int mathRows = 0;
    for (const SIdentifierRow& row : kIdentifierRows)
    {
        if (row.registrar != ERegistrar::kMath)
            continue;
        ++mathRows;
        const SMathClass* c = FindClass(row.text);
        ASSERT_NE(c, nullptr) << row.name;
        EXPECT_EQ(c->classId, row.constant) << row.name;
        EXPECT_EQ(c->interfaceId, row.alsoAs) << row.name;
    }
    EXPECT_EQ(mathRows, 64);
    EXPECT_EQ(MathClasses().size(), 64u);

    int created = 0;
    ExpectRegistrations({ERegistrar::kFoundation, ERegistrar::kMath},
                        [&created](const SIdentifierRow& row, const char* interfaceId, void* object)
                        {
                            ++created;
                            if (std::strcmp(row.text, Runtime::CLSID_CDataBuffer) == 0)
                            {
                                delete static_cast<Serialization::CDataBuffer*>(object);
                                return;
                            }
                            const SMathClass* c = FindClass(row.text);
                            ASSERT_NE(c, nullptr) << row.name;
                            if (std::strcmp(interfaceId, row.text) == 0)
                                c->deleteAsClass(object);
                            else
                                c->deleteAsInterface(object);
                        });
    // Each math class as itself, as its interface and through the
    // one-identifier Create; the value holder twice.
    EXPECT_EQ(created, 64 * 3 + 2);
    EXPECT_EQ(Runtime::CObjectsFactory::Instance().GetCount(), 129);
}

TEST(MathRegistrations, EveryClassRoundTripsAsAPolymorphicMemberAndEvaluatesTheSame)
{
    RegisterMathClasses();
    for (const SMathClass& c : MathClasses())
        c.checkRoundTrip();
}

TEST(MathRegistrations, AMemberOfAnotherInterfaceOrAnUnknownClassIsNotRead)
{
    RegisterMathClasses();
    CMemDataObject stream;
    const TFunction<&FL::Exp> exp;
    ASSERT_TRUE(WriteMember(stream, &exp));
    bool read = true;
    EXPECT_EQ(ReadMember<IBinaryFunction>(stream, &read), nullptr);
    EXPECT_FALSE(read);
    EXPECT_EQ(ReadMember<IConstant>(stream, &read), nullptr);
    EXPECT_FALSE(read);
    EXPECT_NE(ReadMember<IFunction>(stream, &read), nullptr);
    EXPECT_TRUE(read);
}
