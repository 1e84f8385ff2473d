#include "Zarvo/Math/Formula/FormulaBuilders.h"
#include "Zarvo/Math/Formula/ParametrizedFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FunctionTestSupport.h"
#include "Zarvo/Math/BinaryFunctions.h"
#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/FunctionsLibrary.h"
#include "Zarvo/Math/UnaryFunctions.h"

namespace Lib = Zarvo::Math::FunctionsLibrary;
using Zarvo::Containers::TIConstValueIterator;
using Zarvo::Math::CConstant;
using Zarvo::Math::CFunctionProxy;
using Zarvo::Math::FormulaToParametrizedBinaryFunction;
using Zarvo::Math::FormulaToParametrizedConstant;
using Zarvo::Math::FormulaToParametrizedFunction;
using Zarvo::Math::IBinaryFunction;
using Zarvo::Math::IConstant;
using Zarvo::Math::IFunction;
using Zarvo::Math::TBinaryFunction;
using Zarvo::Math::TFunction;
using Zarvo::Math::TIParametrizedFunction;
using Zarvo::Math::TParametrizedFunction;
using ZarvoTest::CCountedFunction;
using ZarvoTest::CQuietStderr;
using ZarvoTest::SameFloat;
using ZarvoTest::SampleArguments;

namespace
{

template <class I> using TParametrized = std::unique_ptr<TIParametrizedFunction<I>>;

TParametrized<IConstant> ParametrizedConstant(const char* formula)
{
    CQuietStderr quiet;
    return TParametrized<IConstant>(FormulaToParametrizedConstant(formula));
}

TParametrized<IFunction> ParametrizedFunction(const char* formula, const char* variable = "x")
{
    CQuietStderr quiet;
    return TParametrized<IFunction>(FormulaToParametrizedFunction(formula, variable));
}

TParametrized<IBinaryFunction> ParametrizedBinary(const char* formula, const char* first = "x",
                                                  const char* second = "y")
{
    CQuietStderr quiet;
    return TParametrized<IBinaryFunction>(FormulaToParametrizedBinaryFunction(formula, first, second));
}

// The names of an iterator, which it deletes; a name listed twice shows
// twice.
std::multiset<std::string> Names(TIConstValueIterator<const char*>* iterator)
{
    std::unique_ptr<TIConstValueIterator<const char*>> owned(iterator);
    std::multiset<std::string> names;
    for (iterator->First(); !iterator->IsEnd(); iterator->Next())
        names.insert(iterator->Get());
    return names;
}

template <class I> std::multiset<std::string> ConstantNames(const TIParametrizedFunction<I>& f)
{
    return Names(f.CreateConstantNamesIterator());
}
template <class I> std::multiset<std::string> FunctionNames(const TIParametrizedFunction<I>& f)
{
    return Names(f.CreateFunctionNamesIterator());
}
template <class I> std::multiset<std::string> BinaryFunctionNames(const TIParametrizedFunction<I>& f)
{
    return Names(f.CreateBinaryFunctionNamesIterator());
}

using NameSet = std::multiset<std::string>;

// A function of x and y (x * y) that counts its live objects.
class CCountedBinaryFunction : public IBinaryFunction
{
public:
    CCountedBinaryFunction() { ++alive; }
    CCountedBinaryFunction(const CCountedBinaryFunction& other) : IBinaryFunction(other) { ++alive; }
    ~CCountedBinaryFunction() override { --alive; }

    bool Serialize(Zarvo::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Zarvo::Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeId() const override { return nullptr; }
    float GetValue(float x, float y) const override { return x * y; }
    IBinaryFunction* Clone() const override { return new CCountedBinaryFunction(*this); }

    static inline int alive = 0;
};

} // namespace

TEST(ParametrizedConstants, StartAtZeroAndTakeTheValuesBoundToTheirNames)
{
    const TParametrized<IConstant> f = ParametrizedConstant("a * a + b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ConstantNames(*f), (NameSet{"a", "b"}));
    EXPECT_EQ(f->GetObject()->GetValue(), 0.0f);

    EXPECT_TRUE(f->SetConstantParameter("a", 3.0f));
    EXPECT_TRUE(f->SetConstantParameter("b", 1.0f));
    EXPECT_EQ(f->GetObject()->GetValue(), 10.0f);

    // Binding again replaces the value.
    EXPECT_TRUE(f->SetConstantParameter("a", -2.0f));
    EXPECT_EQ(f->GetObject()->GetValue(), 5.0f);
}

TEST(ParametrizedConstants, RefuseNamesWithoutConstantsAndChangeNothing)
{
    const TParametrized<IConstant> f = ParametrizedConstant("a * 2 + g(1, 2)");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->SetConstantParameter("a", 1.0f));
    const float before = f->GetObject()->GetValue();

    EXPECT_FALSE(f->SetConstantParameter("c", 5.0f));
    EXPECT_FALSE(f->SetConstantParameter("A", 5.0f));
    EXPECT_FALSE(f->SetConstantParameter("g", 5.0f));
    EXPECT_FALSE(f->SetConstantParameter("", 5.0f));
    EXPECT_FALSE(f->SetConstantParameter(nullptr, 5.0f));
    EXPECT_FALSE(f->SetFunctionParameter("a", TFunction<&Lib::Square>::Instance()));
    EXPECT_FALSE(f->SetFunctionParameter(nullptr, TFunction<&Lib::Square>::Instance()));
    EXPECT_FALSE(f->SetBinaryFunctionParameter("a", TBinaryFunction<&Lib::Sum>::Instance()));
    EXPECT_FALSE(f->SetBinaryFunctionParameter(nullptr, TBinaryFunction<&Lib::Sum>::Instance()));
    EXPECT_EQ(f->GetObject()->GetValue(), before);
}

TEST(ParametrizedFunctions, ShareOneCloneOfTheBoundFunctionAmongAllCallsOfAName)
{
    const TParametrized<IFunction> f = ParametrizedFunction("f(x) + f(2)");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(FunctionNames(*f), (NameSet{"f"}));
    EXPECT_TRUE(ConstantNames(*f).empty());
    // Unbound, a call is the identity of its argument.
    for (float x : SampleArguments())
        EXPECT_TRUE(SameFloat(f->GetObject()->GetValue(x), x + 2.0f));

    EXPECT_TRUE(f->SetFunctionParameter("f", TFunction<&Lib::Square>::Instance()));
    for (float x : SampleArguments())
        EXPECT_TRUE(SameFloat(f->GetObject()->GetValue(x), x * x + 4.0f));

    const int aliveBefore = CCountedFunction::alive;
    {
        const CCountedFunction triple(3.0f);
        EXPECT_TRUE(f->SetFunctionParameter("f", triple));
        // One clone for both calls; the caller keeps its own function.
        EXPECT_EQ(CCountedFunction::alive, aliveBefore + 2);
    }
    EXPECT_EQ(CCountedFunction::alive, aliveBefore + 1);
    EXPECT_EQ(f->GetObject()->GetValue(1.0f), 3.0f + 6.0f);

    // Binding again deletes the clone of the former binding.
    EXPECT_TRUE(f->SetFunctionParameter("f", CCountedFunction(-1.0f)));
    EXPECT_EQ(CCountedFunction::alive, aliveBefore + 1);
    EXPECT_EQ(f->GetObject()->GetValue(1.0f), -1.0f - 2.0f);

    EXPECT_TRUE(f->SetFunctionParameter("f", TFunction<&Lib::Negate>::Instance()));
    EXPECT_EQ(CCountedFunction::alive, aliveBefore);
    EXPECT_EQ(f->GetObject()->GetValue(1.0f), -3.0f);
}

TEST(ParametrizedFunctions, DeleteTheBoundCloneWithTheParametrizedFunction)
{
    const int aliveBefore = CCountedFunction::alive;
    TParametrized<IFunction> f = ParametrizedFunction("f(x) * f(x) - f(1)");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->SetFunctionParameter("f", CCountedFunction(2.0f)));
    EXPECT_EQ(CCountedFunction::alive, aliveBefore + 1);

    // A clone of the built object holds clones of its own and outlives the
    // parametrised function.
    std::unique_ptr<IFunction> copy(f->GetObject()->Clone());
    f.reset();
    EXPECT_EQ(copy->GetValue(3.0f), 36.0f - 2.0f);
    copy.reset();
    EXPECT_EQ(CCountedFunction::alive, aliveBefore);
}

TEST(ParametrizedFunctions, RegisterNestedCallsAndBindEachNameOnItsOwn)
{
    const TParametrized<IFunction> f = ParametrizedFunction("f(g(x)) + h(x, 1)");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(FunctionNames(*f), (NameSet{"f", "g"}));
    EXPECT_EQ(BinaryFunctionNames(*f), (NameSet{"h"}));
    // Unbound: identity of identity, plus the average of x and 1.
    EXPECT_EQ(f->GetObject()->GetValue(3.0f), 3.0f + 2.0f);

    EXPECT_TRUE(f->SetFunctionParameter("f", TFunction<&Lib::Negate>::Instance()));
    EXPECT_TRUE(f->SetFunctionParameter("g", TFunction<&Lib::Square>::Instance()));
    EXPECT_TRUE(f->SetBinaryFunctionParameter("h", TBinaryFunction<&Lib::Difference>::Instance()));
    EXPECT_EQ(f->GetObject()->GetValue(3.0f), -9.0f + 2.0f);

    EXPECT_FALSE(f->SetFunctionParameter("h", TFunction<&Lib::Negate>::Instance()));
    EXPECT_FALSE(f->SetBinaryFunctionParameter("f", TBinaryFunction<&Lib::Sum>::Instance()));
}

TEST(ParametrizedFunctions, TurnUnknownCallsIntoParametersAndKnownOnesIntoTheirFunctions)
{
    // g(x, 1): a binary-function parameter, the average until bound.
    const TParametrized<IFunction> g = ParametrizedFunction("g(x, 1)");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(BinaryFunctionNames(*g), (NameSet{"g"}));
    EXPECT_TRUE(FunctionNames(*g).empty());
    EXPECT_TRUE(ConstantNames(*g).empty());
    for (float x : SampleArguments())
        EXPECT_TRUE(SameFloat(g->GetObject()->GetValue(x), Lib::Average(x, 1.0f)));
    EXPECT_TRUE(g->SetBinaryFunctionParameter("g", TBinaryFunction<&Lib::Difference>::Instance()));
    EXPECT_EQ(g->GetObject()->GetValue(5.0f), 4.0f);

    // min with one argument is no library function: a function parameter.
    const TParametrized<IConstant> min = ParametrizedConstant("min(1)");
    ASSERT_NE(min, nullptr);
    EXPECT_EQ(FunctionNames(*min), (NameSet{"min"}));
    EXPECT_EQ(min->GetObject()->GetValue(), 1.0f);
    EXPECT_TRUE(min->SetFunctionParameter("min", TFunction<&Lib::Negate>::Instance()));
    EXPECT_EQ(min->GetObject()->GetValue(), -1.0f);

    // The library functions stay themselves.
    const TParametrized<IFunction> known = ParametrizedFunction("sqrt(x) + max(x, 0) + pi");
    ASSERT_NE(known, nullptr);
    EXPECT_TRUE(FunctionNames(*known).empty());
    EXPECT_TRUE(BinaryFunctionNames(*known).empty());
    EXPECT_TRUE(ConstantNames(*known).empty());
    EXPECT_TRUE(SameFloat(known->GetObject()->GetValue(4.0f), 2.0f + 4.0f + 3.14159274f));
}

TEST(ParametrizedFunctions, LetOneNameBeAConstantAndAFunctionAtOnce)
{
    const TParametrized<IConstant> f = ParametrizedConstant("a + a(2) + a(1, 3)");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ConstantNames(*f), (NameSet{"a"}));
    EXPECT_EQ(FunctionNames(*f), (NameSet{"a"}));
    EXPECT_EQ(BinaryFunctionNames(*f), (NameSet{"a"}));
    EXPECT_EQ(f->GetObject()->GetValue(), 0.0f + 2.0f + 2.0f);

    EXPECT_TRUE(f->SetConstantParameter("a", 10.0f));
    EXPECT_TRUE(f->SetFunctionParameter("a", TFunction<&Lib::Square>::Instance()));
    EXPECT_TRUE(f->SetBinaryFunctionParameter("a", TBinaryFunction<&Lib::Product>::Instance()));
    EXPECT_EQ(f->GetObject()->GetValue(), 10.0f + 4.0f + 3.0f);
}

TEST(ParametrizedBinaryFunctions, BindNamesInAFunctionOfTwoVariables)
{
    const TParametrized<IBinaryFunction> f = ParametrizedBinary("k * x + shape(y) + mix(x, y)");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ConstantNames(*f), (NameSet{"k"}));
    EXPECT_EQ(FunctionNames(*f), (NameSet{"shape"}));
    EXPECT_EQ(BinaryFunctionNames(*f), (NameSet{"mix"}));
    EXPECT_EQ(f->GetObject()->GetValue(2.0f, 4.0f), 0.0f + 4.0f + 3.0f);

    const int aliveBefore = CCountedBinaryFunction::alive;
    EXPECT_TRUE(f->SetConstantParameter("k", 0.5f));
    EXPECT_TRUE(f->SetFunctionParameter("shape", TFunction<&Lib::Negate>::Instance()));
    EXPECT_TRUE(f->SetBinaryFunctionParameter("mix", CCountedBinaryFunction()));
    EXPECT_EQ(CCountedBinaryFunction::alive, aliveBefore + 1);
    EXPECT_EQ(f->GetObject()->GetValue(2.0f, 4.0f), 1.0f - 4.0f + 8.0f);
}

TEST(ParametrizedBinaryFunctions, ShareOneCloneAmongAllCallsOfABinaryName)
{
    const int aliveBefore = CCountedBinaryFunction::alive;
    {
        const TParametrized<IBinaryFunction> f = ParametrizedBinary("m(x, 1) + m(y, 2) + m(x, y)");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(BinaryFunctionNames(*f), (NameSet{"m"}));
        EXPECT_TRUE(f->SetBinaryFunctionParameter("m", CCountedBinaryFunction()));
        EXPECT_EQ(CCountedBinaryFunction::alive, aliveBefore + 1);
        EXPECT_EQ(f->GetObject()->GetValue(3.0f, 5.0f), 3.0f + 10.0f + 15.0f);

        EXPECT_TRUE(f->SetBinaryFunctionParameter("m", CCountedBinaryFunction()));
        EXPECT_EQ(CCountedBinaryFunction::alive, aliveBefore + 1);
        EXPECT_TRUE(f->SetBinaryFunctionParameter("m", TBinaryFunction<&Lib::Sum>::Instance()));
        EXPECT_EQ(CCountedBinaryFunction::alive, aliveBefore);
        EXPECT_TRUE(f->SetBinaryFunctionParameter("m", CCountedBinaryFunction()));
    }
    EXPECT_EQ(CCountedBinaryFunction::alive, aliveBefore);
}

TEST(NameIterators, ListEachNameOnceAndStandAtTheEndUntilFirst)
{
    const TParametrized<IFunction> f = ParametrizedFunction("a + f(b) + a * f(a) + b");
    ASSERT_NE(f, nullptr);

    const std::unique_ptr<TIConstValueIterator<const char*>> constants(f->CreateConstantNamesIterator());
    EXPECT_TRUE(constants->IsEnd());
    EXPECT_EQ(constants->Get(), nullptr);
    constants->First();
    ASSERT_FALSE(constants->IsEnd());
    std::multiset<std::string> seen;
    for (; !constants->IsEnd(); constants->Next())
        seen.insert(constants->Get());
    EXPECT_EQ(seen, (NameSet{"a", "b"}));
    // At the end Next stays there; First starts over; SetEnd ends.
    constants->Next();
    EXPECT_TRUE(constants->IsEnd());
    constants->First();
    EXPECT_FALSE(constants->IsEnd());
    constants->SetEnd();
    EXPECT_TRUE(constants->IsEnd());

    EXPECT_EQ(FunctionNames(*f), (NameSet{"f"}));

    const std::unique_ptr<TIConstValueIterator<const char*>> binary(f->CreateBinaryFunctionNamesIterator());
    EXPECT_TRUE(binary->IsEnd());
    binary->First();
    EXPECT_TRUE(binary->IsEnd());
}

TEST(NameIterators, GiveTextsThatLiveAsLongAsTheParametrizedFunction)
{
    const TParametrized<IConstant> f = ParametrizedConstant("gain * dsp.level");
    ASSERT_NE(f, nullptr);
    std::vector<const char*> texts;
    {
        const std::unique_ptr<TIConstValueIterator<const char*>> names(f->CreateConstantNamesIterator());
        for (names->First(); !names->IsEnd(); names->Next())
            texts.push_back(names->Get());
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(ConstantNames(*f), (NameSet{"gain", "dsp.level"}));
    // The texts outlive their iterator and bind their names.
    for (const char* name : texts)
        EXPECT_TRUE(f->SetConstantParameter(name, 2.0f));
    EXPECT_EQ(f->GetObject()->GetValue(), 4.0f);
}

TEST(ParametrizedBuilds, GiveNullAndLeaveNothingBehindWhenAnyPartFails)
{
    // Parameters registered before the failure (a, g, min, f) are released
    // with everything else; the sanitizer builds check that nothing leaks.
    const char* const failures[] = {
        "a + 'text'",
        "'text' + a",
        "f(a, 'x')",
        "g(1, 2, 3)",
        "g()",
        "min(a, 'x')",
        "max('x', a)",
        "f(#1#)",
        "sqrt('x')",
        "a % b",
        "f(g(h(a % 2)))",
        "a +",
        "",
        "   ",
        "a | b",
        "1.",
        "f(a,)",
        "a b",
        "--a",
    };
    const int alive = CCountedFunction::alive;
    for (const char* formula : failures)
    {
        SCOPED_TRACE(formula);
        EXPECT_EQ(ParametrizedConstant(formula), nullptr);
        EXPECT_EQ(ParametrizedFunction(formula), nullptr);
        EXPECT_EQ(ParametrizedBinary(formula), nullptr);
    }
    EXPECT_EQ(FormulaToParametrizedConstant(nullptr), nullptr);
    EXPECT_EQ(FormulaToParametrizedFunction(nullptr, "x"), nullptr);
    EXPECT_EQ(FormulaToParametrizedBinaryFunction(nullptr, "x", "y"), nullptr);
    EXPECT_EQ(CCountedFunction::alive, alive);
}

TEST(ParametrizedBuilds, TakeANullVariableNameAsANameThatNoIdentifierMatches)
{
    const TParametrized<IFunction> f = ParametrizedFunction("x + 1", nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ConstantNames(*f), (NameSet{"x"}));
    EXPECT_EQ(f->GetObject()->GetValue(5.0f), 1.0f);

    const TParametrized<IBinaryFunction> b = ParametrizedBinary("x - y", nullptr, "y");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ConstantNames(*b), (NameSet{"x"}));
    EXPECT_EQ(b->GetObject()->GetValue(5.0f, 2.0f), -2.0f);
}

TEST(TParametrizedFunction, RegistersOnlyNamedObjectsAndOwnsTheObjectItIsGiven)
{
    TParametrizedFunction<IConstant> f;
    EXPECT_EQ(f.GetObject(), nullptr);
    CConstant constant;
    EXPECT_FALSE(f.RegisterConstant("", &constant));
    EXPECT_FALSE(f.RegisterConstant(nullptr, &constant));
    EXPECT_FALSE(f.RegisterConstant("a", nullptr));
    EXPECT_FALSE(f.SetConstantParameter("", 1.0f));
    EXPECT_TRUE(ConstantNames<IConstant>(f).empty());

    EXPECT_TRUE(f.RegisterConstant("a", &constant));
    EXPECT_TRUE(f.RegisterConstant("a", &constant));
    EXPECT_EQ(ConstantNames<IConstant>(f), (NameSet{"a"}));
    EXPECT_TRUE(f.SetConstantParameter("a", 2.5f));
    EXPECT_EQ(constant.GetValue(), 2.5f);

    CFunctionProxy proxy;
    EXPECT_TRUE(f.RegisterFunction("p", &proxy));
    EXPECT_TRUE(f.SetFunctionParameter("p", TFunction<&Lib::Square>::Instance()));
    EXPECT_EQ(proxy.GetValue(3.0f), 9.0f);

    // SetObject deletes the object it held before; the sanitizer builds
    // check that neither leaks.
    f.SetObject(new CConstant(1.0f));
    f.SetObject(new CConstant(2.0f));
    EXPECT_EQ(f.GetObject()->GetValue(), 2.0f);
}
