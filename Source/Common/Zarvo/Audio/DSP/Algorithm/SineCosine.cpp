#include "Zarvo/Audio/DSP/Algorithm/SineCosine.h"

#include <cstdint>
#include <cstring>

namespace Zarvo
{
namespace Audio
{
namespace DSP
{
namespace Algorithm
{

namespace
{

// One angle: the lane is a double; bit operations go through its 64 bits.
struct CScalarLane
{
    using V = double;

    static double Set(double value) { return value; }
    static double Add(double a, double b) { return a + b; }
    static double Sub(double a, double b) { return a - b; }
    static double Mul(double a, double b) { return a * b; }

    static std::uint64_t Bits(double value)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    static double FromBits(std::uint64_t bits)
    {
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    static void Quadrant(double shifted, double& swap, double& sineSign, double& cosineSign)
    {
        const std::uint64_t n = Bits(shifted);
        const std::uint64_t sine = (n << 62) & (std::uint64_t(1) << 63);
        swap = FromBits(0 - (n & 1));
        sineSign = FromBits(sine);
        cosineSign = FromBits(sine ^ (n << 63));
    }
    static double Select(double mask, double a, double b)
    {
        const std::uint64_t m = Bits(mask);
        return FromBits((Bits(a) & m) | (Bits(b) & ~m));
    }
    static double Xor(double a, double b) { return FromBits(Bits(a) ^ Bits(b)); }
};

} // namespace

void SineCosine(double x, double& sine, double& cosine)
{
    Detail::SineCosineLanes<CScalarLane>(x, sine, cosine);
}

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
