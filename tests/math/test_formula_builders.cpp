#include "Zarvo/Math/Formula/FormulaBuilders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "CommaLocale.h"
#include "FunctionTestSupport.h"
#include "Zarvo/Math/Formula/FormulaSyntaxTree.h"
#include "Zarvo/Math/FunctionsLibrary.h"

namespace Lib = Zarvo::Math::FunctionsLibrary;
using Zarvo::Math::FormulaToConstant;
using Zarvo::Math::FormulaToFunction;
using Zarvo::Math::FormulaToParametrizedBinaryFunction;
using Zarvo::Math::FormulaToParametrizedConstant;
using Zarvo::Math::FormulaToParametrizedFunction;
using Zarvo::Math::IBinaryFunction;
using Zarvo::Math::IConstant;
using Zarvo::Math::IFunction;
using Zarvo::Math::TIParametrizedFunction;
using ZarvoTest::Bits;
using ZarvoTest::CQuietStderr;
using ZarvoTest::SameFloat;
using ZarvoTest::SameSamples;
using ZarvoTest::Sample;
using ZarvoTest::SampleArguments;

namespace
{

std::unique_ptr<IConstant> Constant(const char* formula)
{
    CQuietStderr quiet;
    return std::unique_ptr<IConstant>(FormulaToConstant(formula));
}

std::unique_ptr<IFunction> Function(const char* formula, const char* variable)
{
    CQuietStderr quiet;
    return std::unique_ptr<IFunction>(FormulaToFunction(formula, variable));
}

// A two-variable build: the parametrised one is the only entry point with
// two variables.
std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> BinaryFunction(const char* formula,
                                                                        const char* first, const char* second)
{
    CQuietStderr quiet;
    return std::unique_ptr<TIParametrizedFunction<IBinaryFunction>>(
        FormulaToParametrizedBinaryFunction(formula, first, second));
}

// Counts the names of an iterator, which it deletes.
int CountNames(Zarvo::Containers::TIConstValueIterator<const char*>* names)
{
    std::unique_ptr<Zarvo::Containers::TIConstValueIterator<const char*>> owned(names);
    int count = 0;
    for (names->First(); !names->IsEnd(); names->Next())
        ++count;
    return count;
}

std::vector<float> SampleX(float (*f)(float))
{
    std::vector<float> values;
    for (float x : SampleArguments())
        values.push_back(f(x));
    return values;
}

struct SConstantCase
{
    const char* formula;
    float value;
};

// clang-format off
const SConstantCase kConstantCases[] = {
    // Precedence and associativity.
    {"1 + 2 * 3", 7.0f},
    {"2^3^2", 64.0f},
    {"-2^2", 4.0f},
    {"-(-2)", 2.0f},
    {"1-2-3", -4.0f},
    {"(1 + 2) * 3", 9.0f},
    {"2 * -3", -6.0f},
    {"1 - -2", 3.0f},
    {"2^-1", 0.5f},
    // Numbers as written, rounded to single precision.
    {"0.5", 0.5f},
    {".25", 0.25f},
    {"007", 7.0f},
    {"0.1", 0.1f},
    {"16777217", 16777216.0f},
    // Names the constant builder knows.
    {"pi", 3.14159274f},
    {"true", 1.0f},
    {"false", 0.0f},
    // Every operator, so that each maps to its own library function.
    {"7 - 2", Lib::Difference(7.0f, 2.0f)},
    {"6 / 4", 1.5f},
    {"1 < 2", 1.0f},
    {"2 < 2", 0.0f},
    {"2 <= 2", 1.0f},
    {"3 <= 2", 0.0f},
    {"3 > 2", 1.0f},
    {"2 > 2", 0.0f},
    {"2 >= 2", 1.0f},
    {"1 >= 2", 0.0f},
    {"1 = 1", 1.0f},
    {"1 == 2", 0.0f},
    {"1 <> 2", 1.0f},
    {"1 != 1", 0.0f},
    {"1 and 0", 0.0f},
    {"1 && 2", 1.0f},
    {"0 or 0", 0.0f},
    {"0 || 3", 1.0f},
    {"not 0", 1.0f},
    {"!2", 0.0f},
    {"not(1 > 2)", 1.0f},
    // Every named function.
    {"min(1, 2)", 1.0f},
    {"max(1, 2)", 2.0f},
    {"sqrt(16)", 4.0f},
    {"exp(0.5)", Lib::Exp(0.5f)},
    {"log(0.5)", Lib::Log(0.5f)},
    {"cosh(0.5)", Lib::Cosh(0.5f)},
    {"sinh(0.5)", Lib::Sinh(0.5f)},
    {"tanh(0.5)", Lib::Tanh(0.5f)},
    {"cos(0.5)", Lib::Cos(0.5f)},
    {"sin(0.5)", Lib::Sin(0.5f)},
    {"tan(0.5)", Lib::Tan(0.5f)},
    {"floor(-1.5)", -2.0f},
    {"ceil(-1.5)", -1.0f},
    {"round(2.5)", Lib::Round(2.5f)},
    {"abs(-3)", 3.0f},
    {"sin (pi / 2) + max(min(1, 2), sqrt(abs(-9)))", Lib::Sin(3.14159274f / 2.0f) + 3.0f},
};
// clang-format on

const char* const kConstantFailures[] = {
    "7 % 2",     "'abc'",     "#2010-01-01#", "x",     "min(1)", "max(1, 2, 3)", "f()",   "f(1)",
    "g(1, 2)",   "SQRT(4)",   "Pi",           "1 + x", "x + 1",  "-x",           "not x", "sqrt(x)",
    "min(x, 1)", "min(1, x)", "2 ^ (1 % 2)",  "",      "   ",    "1 +",          "--2",   "1 + 2 @",
    "a | b",     "1.+2",      "\"a\"",        "1 2",
};

} // namespace

TEST(FormulaToConstant, BuildsTheValueOfEveryOperatorFunctionAndNumber)
{
    for (const SConstantCase& c : kConstantCases)
    {
        SCOPED_TRACE(c.formula);
        const std::unique_ptr<IConstant> constant = Constant(c.formula);
        ASSERT_NE(constant, nullptr);
        EXPECT_TRUE(SameFloat(constant->GetValue(), c.value));
    }
}

TEST(FormulaToConstant, GivesPiAsTheNearestFloat)
{
    const std::unique_ptr<IConstant> pi = Constant("pi");
    ASSERT_NE(pi, nullptr);
    EXPECT_EQ(Bits(pi->GetValue()), 0x40490FDBu);
}

TEST(FormulaToConstant, GivesNullForWhatBuildsNothingOrDoesNotParse)
{
    for (const char* formula : kConstantFailures)
    {
        SCOPED_TRACE(formula);
        EXPECT_EQ(Constant(formula), nullptr);
    }
    EXPECT_EQ(FormulaToConstant(nullptr), nullptr);
}

TEST(FormulaToFunction, BuildsTheDeepestAllowedChainAndRefusesADeeperOne)
{
    // The builders, the built objects' evaluation and their destruction
    // all recurse over the tree: a deeper tree fails to parse instead.
    // n operators over names make n + 2 levels.
    std::string chain = "x";
    for (int i = 2; i < Zarvo::Math::CFormulaSyntaxTree::kMaxTreeDepth; ++i)
        chain += "+x";
    std::unique_ptr<IFunction> built(FormulaToFunction(chain.c_str(), "x"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetValue(1.0f), static_cast<float>(Zarvo::Math::CFormulaSyntaxTree::kMaxTreeDepth - 1));
    ::testing::internal::CaptureStderr();
    std::unique_ptr<IFunction> refused(FormulaToFunction((chain + "+x").c_str(), "x"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(refused, nullptr);
}

TEST(FormulaToConstant, ResultsAreIndependentObjectsOwnedByTheCaller)
{
    // Each build makes its own objects: deleting one result leaves the
    // other intact, and a clone evaluates the same.
    std::unique_ptr<IConstant> first = Constant("min(2, 3) + 1");
    std::unique_ptr<IConstant> second = Constant("min(2, 3) + 1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::unique_ptr<IConstant> clone(first->Clone());
    first.reset();
    EXPECT_EQ(second->GetValue(), 3.0f);
    EXPECT_EQ(clone->GetValue(), 3.0f);
}

// Runs with a comma-decimal process locale, as a host may set it.
using FormulaUnderCommaLocale = ZarvoTest::CCommaLocaleTest;

TEST_F(FormulaUnderCommaLocale, NumbersParseWithTheirDecimalPoint)
{
    const std::unique_ptr<IConstant> half = Constant("0.5");
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetValue(), 0.5f);

    const std::unique_ptr<IConstant> sum = Constant("1.25 + .5");
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->GetValue(), 1.75f);

    const std::unique_ptr<IFunction> scaled = Function("x * 0.5", "x");
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->GetValue(3.0f), 1.5f);
}

TEST(FormulaToFunction, BuildsAFunctionOfTheNamedVariable)
{
    const std::unique_ptr<IFunction> doubled = Function("2 * x", "x");
    ASSERT_NE(doubled, nullptr);
    std::vector<float> expected;
    for (float x : SampleArguments())
        expected.push_back(2.0f * x);
    EXPECT_TRUE(SameSamples(Sample(*doubled), expected));

    const std::unique_ptr<IFunction> identity = Function("t", "t");
    ASSERT_NE(identity, nullptr);
    EXPECT_TRUE(SameSamples(Sample(*identity), SampleX(&Lib::Identity)));

    const std::unique_ptr<IFunction> constant = Function("3", "x");
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->GetValue(-7.0f), 3.0f);
}

TEST(FormulaToFunction, AppliesOperationsToTheirArgumentsInOrder)
{
    struct SCase
    {
        const char* formula;
        float (*expected)(float);
    };
    // clang-format off
    const SCase cases[] = {
        {"-x^2", [](float x) { return Lib::Power(-x, 2.0f); }},
        {"exp(x + 1)", [](float x) { return Lib::Exp(x + 1.0f); }},
        {"exp(x) + 1", [](float x) { return Lib::Exp(x) + 1.0f; }},
        {"sqrt(abs(x)) / 2", [](float x) { return Lib::SquareRoot(Lib::Abs(x)) / 2.0f; }},
        {"not (x > 0.5)", [](float x) { return x > 0.5f ? 0.0f : 1.0f; }},
        {"max(x, 1 - x) - x", [](float x) { return Lib::Max(x, 1.0f - x) - x; }},
        {"x - pi", [](float x) { return x - 3.14159274f; }},
    };
    // clang-format on
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.formula);
        const std::unique_ptr<IFunction> function = Function(c.formula, "x");
        ASSERT_NE(function, nullptr);
        EXPECT_TRUE(SameSamples(Sample(*function), SampleX(c.expected)));
    }
}

TEST(FormulaToFunction, GivesNullForAnyOtherNameOrANullVariable)
{
    EXPECT_EQ(Function("2 * x", "t"), nullptr);
    EXPECT_EQ(Function("2 * x", nullptr), nullptr);
    EXPECT_EQ(Function("2 * x", ""), nullptr);
    EXPECT_EQ(Function("2 * X", "x"), nullptr);
    EXPECT_EQ(Function("x(2)", "x"), nullptr);
    EXPECT_EQ(Function("x + 'a'", "x"), nullptr);
    EXPECT_EQ(FormulaToFunction(nullptr, "x"), nullptr);
}

TEST(FormulaToFunction, KeepsPiTheConstantWhenTheVariableIsNamedPi)
{
    const std::unique_ptr<IFunction> pi = Function("pi", "pi");
    ASSERT_NE(pi, nullptr);
    EXPECT_EQ(Bits(pi->GetValue(0.0f)), 0x40490FDBu);
    EXPECT_EQ(Bits(pi->GetValue(10.0f)), 0x40490FDBu);
}

TEST(TwoVariableBuild, TakesTheFirstNameAsXAndTheSecondAsY)
{
    const auto difference = BinaryFunction("x - y", "x", "y");
    ASSERT_NE(difference, nullptr);
    EXPECT_EQ(difference->GetObject()->GetValue(5.0f, 2.0f), 3.0f);

    const auto renamed = BinaryFunction("b / a + pi * 0", "a", "b");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->GetObject()->GetValue(4.0f, 2.0f), 0.5f);

    const auto negated = BinaryFunction("-y", "x", "y");
    ASSERT_NE(negated, nullptr);
    EXPECT_EQ(negated->GetObject()->GetValue(4.0f, 2.0f), -2.0f);

    const auto swept = BinaryFunction("sin(x) * max(x, y)", "x", "y");
    ASSERT_NE(swept, nullptr);
    for (float x : SampleArguments())
    {
        for (float y : SampleArguments())
            EXPECT_TRUE(SameFloat(swept->GetObject()->GetValue(x, y), Lib::Sin(x) * Lib::Max(x, y)));
    }
}

TEST(TwoVariableBuild, LetsTheFirstNameWinWhenBothNamesAreEqual)
{
    const auto same = BinaryFunction("v - 1", "v", "v");
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetObject()->GetValue(5.0f, 100.0f), 4.0f);
}

TEST(ParametrizedBuilds, BuildWhatThePlainBuildsBuildWhenEveryNameIsKnown)
{
    CQuietStderr quiet;
    const std::unique_ptr<TIParametrizedFunction<IConstant>> constant(
        FormulaToParametrizedConstant("min(1, 2) + sqrt(16) * pi"));
    ASSERT_NE(constant, nullptr);
    EXPECT_TRUE(SameFloat(constant->GetObject()->GetValue(), 1.0f + 4.0f * 3.14159274f));

    const std::unique_ptr<TIParametrizedFunction<IFunction>> function(
        FormulaToParametrizedFunction("2 * t + 1", "t"));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->GetObject()->GetValue(3.0f), 7.0f);

    // Every name was known: nothing became a parameter.
    EXPECT_EQ(CountNames(constant->CreateConstantNamesIterator()), 0);
    EXPECT_EQ(CountNames(constant->CreateFunctionNamesIterator()), 0);
    EXPECT_EQ(CountNames(function->CreateConstantNamesIterator()), 0);
    EXPECT_EQ(CountNames(function->CreateFunctionNamesIterator()), 0);
    EXPECT_EQ(CountNames(function->CreateBinaryFunctionNamesIterator()), 0);
}
