#pragma once

// Plain, stateless single-precision functions. Each one is the value behind one
// function class of the framework; the gain stage, the filters and the parameter
// links also call them directly. Every function returns a float for every
// argument: apart from the two guards of SquareRoot and Normalize, IEEE
// arithmetic decides (infinities and NaN pass through). Truth values are exactly
// 1.0f and 0.0f; as an argument, any value other than +0 or -0 counts as true.
// They allocate nothing, take no lock and may be called from any thread.

namespace Zarvo
{
namespace Math
{
namespace FunctionsLibrary
{

// One-variable functions.
float Identity(float x);
float Negate(float x); // sign flipped: 0 gives -0
float Not(float x);    // 1 when x is +0 or -0, else 0
float Abs(float x);
float Square(float x);
float SquareRoot(float x); // 0 for x at or below 0
float Exp(float x);
float Log(float x);
float Round(float x); // halves away from zero; NaN stays NaN, saturates to the int32 range
float Floor(float x);
float Ceil(float x);
float Cos(float x);
float Sin(float x);
float Tan(float x);
float Cosh(float x);
float Sinh(float x);
float Tanh(float x);
float TodB(float x);   // gain factor to decibels: 20 log10(x), computed in double
float FromdB(float x); // decibels to gain factor: 10^(x * 0.05)

// Normalised curves on 0..1 (both map 0 to 0 and 1 to 1). NormLogK is
// ln(K x + 1) / ln(K + 1) for K = 1, 10, 100, 1000 and rises steeply near 0;
// NormExpK is its inverse and rises slowly near 0.
float NormLog(float x);
float NormLog1(float x);
float NormLog2(float x);
float NormLog3(float x);
float NormExp(float x);
float NormExp1(float x);
float NormExp2(float x);
float NormExp3(float x);

// Two-variable functions.
float Sum(float x, float y);
float Difference(float x, float y);
float Product(float x, float y);
float Division(float x, float y);
float Average(float x, float y);
float Distance(float x, float y); // |x - y|
float Module(float x, float y);   // length of the vector (x, y), not a remainder
float Power(float x, float y);
float Min(float x, float y); // x on a tie
float Max(float x, float y); // x on a tie
float Equality(float x, float y);
float NotEqual(float x, float y);
float LowerThan(float x, float y);
float LowerThanEqual(float x, float y);
float GreaterThan(float x, float y);
float GreaterThanEqual(float x, float y);
float And(float x, float y);
float Or(float x, float y);
float X(float x, float y); // x, y ignored
float Y(float x, float y); // y, x ignored

// Linear maps between a range and 0..1.
float Normalize(float x, float min, float max);   // (x - min) / (max - min); x - min when max == min
float Denormalize(float x, float min, float max); // (max - min) * x + min

} // namespace FunctionsLibrary
} // namespace Math
} // namespace Zarvo
