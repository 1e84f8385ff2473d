#include "Zarvo/Math/FunctionsLibrary.h"

#include <cmath>
#include <cstdint>

// Built without fast-math and without floating-point contraction: NaN
// pass-through, signed zeros and the exact results of Round, Module and
// Denormalize depend on plain IEEE single-precision arithmetic.

namespace Zarvo
{
namespace Math
{
namespace FunctionsLibrary
{

namespace
{

float TruthValue(bool value)
{
    return value ? 1.0f : 0.0f;
}

// ln(K x + 1) / ln(K + 1): K x is rounded to float before 1 is added.
float NormLogK(float x, float k, float kPlusOne)
{
    return std::log(k * x + 1.0f) / std::log(kPlusOne);
}

// (e^(x ln(K + 1)) - 1) times the float nearest to 1/K.
float NormExpK(float x, float kPlusOne, float inverseK)
{
    return (std::exp(x * std::log(kPlusOne)) - 1.0f) * inverseK;
}

} // namespace

float Identity(float x)
{
    return x;
}

float Negate(float x)
{
    return -x;
}

float Not(float x)
{
    return TruthValue(x == 0.0f);
}

float Abs(float x)
{
    return std::fabs(x);
}

float Square(float x)
{
    return x * x;
}

float SquareRoot(float x)
{
    if (x <= 0.0f)
        return std::sqrt(0.0f);
    return std::sqrt(x);
}

float Exp(float x)
{
    return std::exp(x);
}

float Log(float x)
{
    return std::log(x);
}

float Round(float x)
{
    // Halves go away from zero; the addition is done in double so that the
    // float just below 0.5 does not round up to 1.
    double shifted = static_cast<double>(x);
    if (shifted > 0.0)
        shifted += 0.5;
    else
        shifted -= 0.5;

    // Truncation into int32 is undefined outside its range: NaN stays NaN and
    // larger magnitudes saturate to the range's ends.
    if (std::isnan(shifted))
        return x;
    if (shifted >= 2147483648.0)
        return static_cast<float>(INT32_MAX);
    if (shifted <= -2147483649.0)
        return static_cast<float>(INT32_MIN);
    return static_cast<float>(static_cast<std::int32_t>(shifted));
}

float Floor(float x)
{
    return std::floor(x);
}

float Ceil(float x)
{
    return std::ceil(x);
}

float Cos(float x)
{
    return std::cos(x);
}

float Sin(float x)
{
    return std::sin(x);
}

float Tan(float x)
{
    return std::tan(x);
}

float Cosh(float x)
{
    return std::cosh(x);
}

float Sinh(float x)
{
    return std::sinh(x);
}

float Tanh(float x)
{
    return std::tanh(x);
}

float TodB(float x)
{
    return static_cast<float>(std::log10(static_cast<double>(x)) * 20.0);
}

float FromdB(float x)
{
    return std::pow(10.0f, x * 0.05f);
}

float NormLog(float x)
{
    return NormLogK(x, 1.0f, 2.0f);
}

float NormLog1(float x)
{
    return NormLogK(x, 10.0f, 11.0f);
}

float NormLog2(float x)
{
    return NormLogK(x, 100.0f, 101.0f);
}

float NormLog3(float x)
{
    return NormLogK(x, 1000.0f, 1001.0f);
}

float NormExp(float x)
{
    return std::exp(x * std::log(2.0f)) - 1.0f;
}

float NormExp1(float x)
{
    return NormExpK(x, 11.0f, 0.1f);
}

float NormExp2(float x)
{
    return NormExpK(x, 101.0f, 0.01f);
}

float NormExp3(float x)
{
    return NormExpK(x, 1001.0f, 0.001f);
}

float Sum(float x, float y)
{
    return x + y;
}

float Difference(float x, float y)
{
    return x - y;
}

float Product(float x, float y)
{
    return x * y;
}

float Division(float x, float y)
{
    return x / y;
}

float Average(float x, float y)
{
    return (x + y) * 0.5f;
}

float Distance(float x, float y)
{
    return std::fabs(x - y);
}

float Module(float x, float y)
{
    return std::sqrt(y * y + x * x);
}

float Power(float x, float y)
{
    return std::pow(x, y);
}

float Min(float x, float y)
{
    return y < x ? y : x;
}

float Max(float x, float y)
{
    return x >= y ? x : y;
}

float Equality(float x, float y)
{
    return TruthValue(x == y);
}

float NotEqual(float x, float y)
{
    return TruthValue(x != y);
}

float LowerThan(float x, float y)
{
    return TruthValue(x < y);
}

float LowerThanEqual(float x, float y)
{
    return TruthValue(x <= y);
}

float GreaterThan(float x, float y)
{
    return TruthValue(x > y);
}

float GreaterThanEqual(float x, float y)
{
    return TruthValue(x >= y);
}

float And(float x, float y)
{
    return TruthValue(x != 0.0f && y != 0.0f);
}

float Or(float x, float y)
{
    return TruthValue(x != 0.0f || y != 0.0f);
}

float X(float x, float /*y*/)
{
    return x;
}

float Y(float /*x*/, float y)
{
    return y;
}

float Normalize(float x, float min, float max)
{
    float offset = x - min;
    if (max == min)
        return offset;
    return offset / (max - min);
}

float Denormalize(float x, float min, float max)
{
    return (max - min) * x + min;
}

} // namespace FunctionsLibrary
} // namespace Math
} // namespace Zarvo
