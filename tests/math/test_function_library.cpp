#include "FunctionTestSupport.h"
#include "Zarvo/Math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

namespace FL = Zarvo::Math::FunctionsLibrary;

namespace
{

using ZarvoTest::Bits;
using ZarvoTest::kInf;
using ZarvoTest::kNaN;

// Exact equality that tells +0 from -0 and accepts any NaN for a NaN.
::testing::AssertionResult SameFloatShowingBits(float actual, float expected)
{
    if (std::isnan(expected) ? std::isnan(actual) : Bits(actual) == Bits(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual << " (0x" << std::hex << Bits(actual)
                                         << "), expected " << expected << " (0x" << Bits(expected) << ")";
}

using UnaryPtr = float (*)(float);
using BinaryPtr = float (*)(float, float);
using TernaryPtr = float (*)(float, float, float);

struct UnaryCase
{
    const char* name;
    UnaryPtr function;
    float x;
    float expected;
};

struct BinaryCase
{
    const char* name;
    BinaryPtr function;
    float x;
    float y;
    float expected;
};

struct TernaryCase
{
    const char* name;
    TernaryPtr function;
    float x;
    float min;
    float max;
    float expected;
};

// Arguments printed with enough digits to tell neighbouring floats apart.
std::string Describe(const char* name, float x)
{
    std::ostringstream text;
    text << std::setprecision(9) << name << "(" << x << ")";
    return text.str();
}

std::string Describe(const char* name, float x, float y)
{
    std::ostringstream text;
    text << std::setprecision(9) << name << "(" << x << ", " << y << ")";
    return text.str();
}

} // namespace

TEST(FunctionLibrary, RoundGoesHalfAwayFromZeroAndSaturatesOutsideTheInt32Range)
{
    const UnaryCase cases[] = {
        {"Round", FL::Round, 2.5f, 3.0f},
        {"Round", FL::Round, -2.5f, -3.0f},
        {"Round", FL::Round, -0.5f, -1.0f},
        {"Round", FL::Round, 0.5f, 1.0f},
        {"Round", FL::Round, 1.4f, 1.0f},
        {"Round", FL::Round, -1.6f, -2.0f},
        // The float just below 0.5: adding 0.5 in float would round up to 1.
        {"Round", FL::Round, 0.49999997f, 0.0f},
        {"Round", FL::Round, -0.49999997f, 0.0f},
        // Both zeros give +0.
        {"Round", FL::Round, 0.0f, 0.0f},
        {"Round", FL::Round, -0.0f, 0.0f},
        // Largest floats still inside the range are kept.
        {"Round", FL::Round, 2147483520.0f, 2147483520.0f},
        {"Round", FL::Round, -2147483648.0f, -2147483648.0f},
        // Beyond the range: saturation instead of an undefined conversion.
        {"Round", FL::Round, 2147483648.0f, 2147483648.0f},
        {"Round", FL::Round, 3e9f, 2147483648.0f},
        {"Round", FL::Round, -3e9f, -2147483648.0f},
        {"Round", FL::Round, kInf, 2147483648.0f},
        {"Round", FL::Round, -kInf, -2147483648.0f},
        {"Round", FL::Round, kNaN, kNaN},
    };
    for (const UnaryCase& c : cases)
        EXPECT_TRUE(SameFloatShowingBits(c.function(c.x), c.expected)) << Describe(c.name, c.x);
}

TEST(FunctionLibrary, OneVariableFunctionsGiveTheirExactValues)
{
    const UnaryCase cases[] = {
        {"Identity", FL::Identity, -0.0f, -0.0f},
        {"Identity", FL::Identity, 7.25f, 7.25f},
        {"Negate", FL::Negate, 0.0f, -0.0f},
        {"Negate", FL::Negate, -3.0f, 3.0f},
        {"Abs", FL::Abs, -0.0f, 0.0f},
        {"Abs", FL::Abs, -2.5f, 2.5f},
        {"Square", FL::Square, -3.0f, 9.0f},
        {"SquareRoot", FL::SquareRoot, -4.0f, 0.0f},
        {"SquareRoot", FL::SquareRoot, -0.0f, 0.0f},
        {"SquareRoot", FL::SquareRoot, 0.0f, 0.0f},
        {"SquareRoot", FL::SquareRoot, 4.0f, 2.0f},
        {"SquareRoot", FL::SquareRoot, -kInf, 0.0f},
        {"SquareRoot", FL::SquareRoot, kNaN, kNaN},
        {"Not", FL::Not, 0.0f, 1.0f},
        {"Not", FL::Not, -0.0f, 1.0f},
        {"Not", FL::Not, 0.5f, 0.0f},
        {"Not", FL::Not, -3.0f, 0.0f},
        {"Not", FL::Not, kNaN, 0.0f},
        {"Floor", FL::Floor, -1.5f, -2.0f},
        {"Ceil", FL::Ceil, -1.5f, -1.0f},
        {"Floor", FL::Floor, 1.5f, 1.0f},
        {"Ceil", FL::Ceil, 1.5f, 2.0f},
        {"FromdB", FL::FromdB, 0.0f, 1.0f},
        {"FromdB", FL::FromdB, 20.0f, 10.0f},
        {"FromdB", FL::FromdB, -40.0f, 0.01f},
        {"TodB", FL::TodB, 1.0f, 0.0f},
        {"TodB", FL::TodB, 10.0f, 20.0f},
        {"TodB", FL::TodB, 0.0f, -kInf},
        {"TodB", FL::TodB, -1.0f, kNaN},
        {"Log", FL::Log, 0.0f, -kInf},
        {"Log", FL::Log, -1.0f, kNaN},
        {"Exp", FL::Exp, 0.0f, 1.0f},
        {"NormLog3", FL::NormLog3, -0.01f, kNaN},
    };
    for (const UnaryCase& c : cases)
        EXPECT_TRUE(SameFloatShowingBits(c.function(c.x), c.expected)) << Describe(c.name, c.x);
}

TEST(FunctionLibrary, TranscendentalFunctionsFollowTheirMathematicalDefinitions)
{
    const float pi = 3.14159265358979f;
    const UnaryCase cases[] = {
        {"Exp", FL::Exp, 1.0f, 2.7182818f},
        {"Log", FL::Log, 2.7182818f, 1.0f},
        {"Cos", FL::Cos, pi, -1.0f},
        {"Sin", FL::Sin, pi / 2, 1.0f},
        {"Tan", FL::Tan, pi / 4, 1.0f},
        {"Cosh", FL::Cosh, 1.0f, 1.5430806f},
        {"Sinh", FL::Sinh, 1.0f, 1.1752012f},
        {"Tanh", FL::Tanh, 1.0f, 0.7615942f},
        {"FromdB", FL::FromdB, -6.0f, 0.5011872f},
        {"TodB", FL::TodB, 0.5f, -6.0205999f},
    };
    for (const UnaryCase& c : cases)
        EXPECT_NEAR(c.function(c.x), c.expected, 1e-6f) << Describe(c.name, c.x);
    EXPECT_TRUE(SameFloatShowingBits(FL::Power(2.0f, 10.0f), 1024.0f));
    EXPECT_TRUE(SameFloatShowingBits(FL::Power(9.0f, 0.5f), 3.0f));
    EXPECT_TRUE(SameFloatShowingBits(FL::Power(-8.0f, 0.5f), kNaN));
}

TEST(FunctionLibrary, TwoVariableFunctionsGiveTheirExactValues)
{
    const BinaryCase cases[] = {
        {"Sum", FL::Sum, 1.5f, 2.25f, 3.75f},
        {"Difference", FL::Difference, 1.5f, 2.25f, -0.75f},
        {"Product", FL::Product, 1.5f, -2.0f, -3.0f},
        {"Division", FL::Division, 3.0f, 4.0f, 0.75f},
        {"Division", FL::Division, 1.0f, 0.0f, kInf},
        {"Division", FL::Division, 1.0f, -0.0f, -kInf},
        {"Division", FL::Division, 0.0f, 0.0f, kNaN},
        {"Average", FL::Average, 1.0f, 2.0f, 1.5f},
        {"Distance", FL::Distance, 2.0f, 5.0f, 3.0f},
        {"Distance", FL::Distance, 5.0f, 2.0f, 3.0f},
        {"Module", FL::Module, 3.0f, 4.0f, 5.0f},
        {"Module", FL::Module, -3.0f, -4.0f, 5.0f},
        {"Min", FL::Min, 2.0f, 1.0f, 1.0f},
        {"Min", FL::Min, 1.0f, 2.0f, 1.0f},
        {"Max", FL::Max, 2.0f, 1.0f, 2.0f},
        {"Max", FL::Max, 1.0f, 2.0f, 2.0f},
        // On a tie both return the first argument.
        {"Min", FL::Min, 0.0f, -0.0f, 0.0f},
        {"Min", FL::Min, -0.0f, 0.0f, -0.0f},
        {"Max", FL::Max, 0.0f, -0.0f, 0.0f},
        {"Max", FL::Max, -0.0f, 0.0f, -0.0f},
        {"Equality", FL::Equality, -0.0f, 0.0f, 1.0f},
        {"Equality", FL::Equality, 1.0f, 2.0f, 0.0f},
        {"NotEqual", FL::NotEqual, -0.0f, 0.0f, 0.0f},
        {"NotEqual", FL::NotEqual, 1.0f, 2.0f, 1.0f},
        {"LowerThan", FL::LowerThan, 1.0f, 2.0f, 1.0f},
        {"LowerThan", FL::LowerThan, 2.0f, 2.0f, 0.0f},
        {"LowerThanEqual", FL::LowerThanEqual, 2.0f, 2.0f, 1.0f},
        {"LowerThanEqual", FL::LowerThanEqual, 3.0f, 2.0f, 0.0f},
        {"GreaterThan", FL::GreaterThan, 3.0f, 2.0f, 1.0f},
        {"GreaterThan", FL::GreaterThan, 2.0f, 2.0f, 0.0f},
        {"GreaterThanEqual", FL::GreaterThanEqual, 2.0f, 2.0f, 1.0f},
        {"GreaterThanEqual", FL::GreaterThanEqual, 1.0f, 2.0f, 0.0f},
        {"And", FL::And, 2.0f, -1.0f, 1.0f},
        {"And", FL::And, 2.0f, 0.0f, 0.0f},
        {"And", FL::And, -0.0f, 2.0f, 0.0f},
        {"Or", FL::Or, 0.0f, 0.0f, 0.0f},
        {"Or", FL::Or, -0.0f, 0.0f, 0.0f},
        {"Or", FL::Or, 0.0f, -0.1f, 1.0f},
        {"X", FL::X, 7.0f, 9.0f, 7.0f},
        {"Y", FL::Y, 7.0f, 9.0f, 9.0f},
        {"X", FL::X, 7.0f, kNaN, 7.0f},
        {"Y", FL::Y, kNaN, 9.0f, 9.0f},
    };
    for (const BinaryCase& c : cases)
        EXPECT_TRUE(SameFloatShowingBits(c.function(c.x, c.y), c.expected)) << Describe(c.name, c.x, c.y);
}

TEST(FunctionLibrary, NormalizeAndDenormalizeMapBetweenARangeAndTheUnitInterval)
{
    const TernaryCase cases[] = {
        {"Normalize", FL::Normalize, 5.0f, 2.0f, 4.0f, 1.5f},
        {"Normalize", FL::Normalize, 3.0f, 2.0f, 4.0f, 0.5f},
        // An empty range gives the offset instead of dividing by zero.
        {"Normalize", FL::Normalize, 5.0f, 2.0f, 2.0f, 3.0f},
        {"Normalize", FL::Normalize, 2.0f, 2.0f, 2.0f, 0.0f},
        // A reversed range is still divided.
        {"Normalize", FL::Normalize, 3.0f, 4.0f, 2.0f, 0.5f},
        {"Denormalize", FL::Denormalize, 0.5f, 2.0f, 4.0f, 3.0f},
        {"Denormalize", FL::Denormalize, 0.0f, 2.0f, 4.0f, 2.0f},
        {"Denormalize", FL::Denormalize, 1.0f, 2.0f, 4.0f, 4.0f},
        {"Denormalize", FL::Denormalize, 0.7f, 2.0f, 2.0f, 2.0f},
    };
    for (const TernaryCase& c : cases)
        EXPECT_TRUE(SameFloatShowingBits(c.function(c.x, c.min, c.max), c.expected))
            << c.name << "(" << c.x << ", " << c.min << ", " << c.max << ")";

    for (int i = 0; i <= 100; ++i)
    {
        const float x = static_cast<float>(i) / 100.0f;
        EXPECT_NEAR(FL::Normalize(FL::Denormalize(x, -24.0f, 12.0f), -24.0f, 12.0f), x, 1e-6f) << x;
    }
}

namespace
{

struct CurvePair
{
    const char* name;
    UnaryPtr log;
    UnaryPtr exp;
};

const CurvePair kCurvePairs[] = {
    {"NormLog/NormExp", FL::NormLog, FL::NormExp},
    {"NormLog1/NormExp1", FL::NormLog1, FL::NormExp1},
    {"NormLog2/NormExp2", FL::NormLog2, FL::NormExp2},
    {"NormLog3/NormExp3", FL::NormLog3, FL::NormExp3},
};

} // namespace

TEST(FunctionLibrary, NormalisedCurvesMapTheEndsOfTheUnitIntervalToThemselves)
{
    for (const CurvePair& pair : kCurvePairs)
    {
        SCOPED_TRACE(pair.name);
        EXPECT_TRUE(SameFloatShowingBits(pair.log(0.0f), 0.0f));
        EXPECT_TRUE(SameFloatShowingBits(pair.exp(0.0f), 0.0f));
        EXPECT_NEAR(pair.log(1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(pair.exp(1.0f), 1.0f, 1e-6f);
    }
    EXPECT_NEAR(FL::NormLog3(0.1f), 0.668f, 5e-4f);
    EXPECT_NEAR(FL::NormExp3(FL::NormLog3(0.1f)), 0.1f, 1e-6f);
    EXPECT_NEAR(FL::NormLog(0.5f), 0.585f, 5e-4f);
    EXPECT_NEAR(FL::NormExp(0.5f), 0.414f, 5e-4f);
}

TEST(FunctionLibrary, NormalisedLogAndExpCurvesAreMutuallyInverseAndRising)
{
    for (const CurvePair& pair : kCurvePairs)
    {
        SCOPED_TRACE(pair.name);
        float previousLog = -1.0f;
        float previousExp = -1.0f;
        for (int i = 0; i <= 1000; ++i)
        {
            const float x = static_cast<float>(i) / 1000.0f;
            EXPECT_NEAR(pair.exp(pair.log(x)), x, 1e-6f) << x;
            EXPECT_NEAR(pair.log(pair.exp(x)), x, 1e-6f) << x;
            // The log curve lies above the diagonal, the exp curve below.
            EXPECT_GE(pair.log(x), x - 1e-7f) << x;
            EXPECT_LE(pair.exp(x), x + 1e-7f) << x;
            EXPECT_GT(pair.log(x), previousLog) << x;
            EXPECT_GT(pair.exp(x), previousExp) << x;
            previousLog = pair.log(x);
            previousExp = pair.exp(x);
        }
    }
}
