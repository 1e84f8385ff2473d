#pragma once

namespace Zarvo
{
namespace Math
{

// 2 pi, for angular frequencies and phases, in double precision.
constexpr double kTwoPi = 6.283185307179586;

} // namespace Math
} // namespace Zarvo
