#pragma once

namespace Zarvo
{
namespace CoreUtilities
{

// Pseudo-random float values in a range, drawn from the C library's global
// generator (shared by the whole process and not locked). Constructing one
// seeds that generator from the processor clock and discards a few draws.
class CRandomGenerator
{
public:
    CRandomGenerator();

    // minimum + draw x ((maximum - minimum) x 2^-31) in single precision:
    // from the minimum up to the maximum. With the minimum above the
    // maximum the values run downwards from the minimum.
    float GetRandom(float minimum, float maximum) const;
};

} // namespace CoreUtilities
} // namespace Zarvo
