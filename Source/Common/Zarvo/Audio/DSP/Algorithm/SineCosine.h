#pragma once

namespace Zarvo
{
namespace Audio
{
namespace DSP
{
namespace Algorithm
{

// Sine and cosine of an angle in radians, in double precision, with the
// same result on every CPU: only additions, subtractions and
// multiplications rounded one by one (the code is compiled without fused
// multiply-adds), no table and no call into the C library, whose results
// differ between its variants for different instruction sets.
//
// Within 1 ulp of the exact values for |x| up to 2^20 (every angle a filter
// section is asked for lies within a few radians of 0); beyond that the
// result stays deterministic but loses accuracy, and from 2^50 on it is
// meaningless. Infinities and NaN give NaN.
void SineCosine(double x, double& sine, double& cosine);

namespace Detail
{

// The computation behind SineCosine, written once for one angle or for a
// vector of angles. O supplies the lane type O::V and its operations:
//   V Set(double), Add, Sub, Mul (rounded as the scalar operations are),
//   void Quadrant(V shifted, V& swap, V& sineSign, V& cosineSign)
//                          from the low bits of `shifted` (an integer n held
//                          in the low mantissa bits): swap, the mask that
//                          Select reads; sineSign the sign bit where n mod 4
//                          is 2 or 3; cosineSign where it is 1 or 2,
//   V Select(V swap, V a, V b)  a where n is odd, b where it is even,
//   V Xor(V, V)            bitwise.
//
// Method: n := x·2/π rounded to the nearest integer; r := x − n·π/2 with π/2
// split into three parts, the first two short enough that their products
// with n are exact, kept as a head and a tail (about 118 bits in all); then
// polynomials for sine and cosine on |r| <= π/4 that take the tail into
// account, and the quadrant n mod 4 picks and signs them. The polynomials
// are the classic minimax ones of the freely distributable Sun mathematical
// library.
template <class O> inline void SineCosineLanes(typename O::V x, typename O::V& sine, typename O::V& cosine)
{
    using V = typename O::V;
    // 2/π, and π/2 as three parts: 33 bits, the next 33 bits, the rest.
    const V twoOverPi = O::Set(0x1.45f306dc9c883p-1);
    const V halfPi1 = O::Set(0x1.921fb54400000p+0);
    const V halfPi2 = O::Set(0x1.0b4611a600000p-34);
    const V halfPi2Tail = O::Set(0x1.3198a2e037073p-69);
    // Adding 1.5 x 2^52 leaves the nearest integer in the low mantissa bits.
    const V magic = O::Set(0x1.8p52);

    const V shifted = O::Add(O::Mul(x, twoOverPi), magic);
    const V n = O::Sub(shifted, magic);

    // r1 is exact; (head, tail) holds r1 - n·(halfPi2 + halfPi2Tail).
    const V r1 = O::Sub(x, O::Mul(n, halfPi1));
    V w = O::Mul(n, halfPi2);
    const V r = O::Sub(r1, w);
    w = O::Sub(O::Mul(n, halfPi2Tail), O::Sub(O::Sub(r1, r), w));
    const V head = O::Sub(r, w);
    const V tail = O::Sub(O::Sub(r, head), w);

    const V z = O::Mul(head, head);
    const V zz = O::Mul(z, z);

    // Sine on the reduced angle.
    const V s1 = O::Set(-0x1.5555555555549p-3);
    const V s2 = O::Set(0x1.111111110f8a6p-7);
    const V s3 = O::Set(-0x1.a01a019c161d5p-13);
    const V s4 = O::Set(0x1.71de357b1fe7dp-19);
    const V s5 = O::Set(-0x1.ae5e68a2b9cebp-26);
    const V s6 = O::Set(0x1.5d93a5acfd57cp-33);
    const V half = O::Set(0.5);
    const V sr = O::Add(O::Add(s2, O::Mul(z, O::Add(s3, O::Mul(z, s4)))),
                        O::Mul(O::Mul(z, zz), O::Add(s5, O::Mul(z, s6))));
    const V v = O::Mul(z, head);
    const V sinR = O::Sub(
        head, O::Sub(O::Sub(O::Mul(z, O::Sub(O::Mul(half, tail), O::Mul(v, sr))), tail), O::Mul(v, s1)));

    // Cosine on the reduced angle.
    const V c1 = O::Set(0x1.555555555554cp-5);
    const V c2 = O::Set(-0x1.6c16c16c15177p-10);
    const V c3 = O::Set(0x1.a01a019cb1590p-16);
    const V c4 = O::Set(-0x1.27e4f809c52adp-22);
    const V c5 = O::Set(0x1.1ee9ebdb4b1c4p-29);
    const V c6 = O::Set(-0x1.8fae9be8838d4p-37);
    const V one = O::Set(1.0);
    const V cr = O::Add(O::Mul(z, O::Add(c1, O::Mul(z, O::Add(c2, O::Mul(z, c3))))),
                        O::Mul(O::Mul(zz, zz), O::Add(c4, O::Mul(z, O::Add(c5, O::Mul(z, c6))))));
    const V hz = O::Mul(half, z);
    const V oneMinusHz = O::Sub(one, hz);
    const V cosR = O::Add(oneMinusHz, O::Add(O::Sub(O::Sub(one, oneMinusHz), hz),
                                             O::Sub(O::Mul(z, cr), O::Mul(head, tail))));

    V swap;
    V sineSign;
    V cosineSign;
    O::Quadrant(shifted, swap, sineSign, cosineSign);
    sine = O::Xor(O::Select(swap, cosR, sinR), sineSign);
    cosine = O::Xor(O::Select(swap, sinR, cosR), cosineSign);
}

} // namespace Detail

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
