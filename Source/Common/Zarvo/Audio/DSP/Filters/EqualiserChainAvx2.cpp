// The equaliser chain's sample loop with AVX2 vectors (this file is compiled
// with -mavx2; it runs only on a CPU that has AVX2).

#include <immintrin.h>

#include <cstdint>

#include "Zarvo/Audio/DSP/Algorithm/SineCosine.h"
#include "Zarvo/Audio/DSP/Filters/EqualiserChainBlock.h"

#define ZARVO_CHAIN_WIDTH 4

namespace Zarvo
{
namespace Audio
{
namespace DSP
{
namespace Filters
{
namespace Detail
{
namespace Avx2
{
#include "Zarvo/Audio/DSP/Filters/EqualiserChainKernel.inl"
} // namespace Avx2

void RunChainAvx2(SChainBlock& block)
{
    Avx2::RunChain(block);
}

void SineCosineAvx2(const double* angles, double* sines, double* cosines, int count)
{
    Avx2::SineCosineArray(angles, sines, cosines, count);
}

} // namespace Detail
} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
