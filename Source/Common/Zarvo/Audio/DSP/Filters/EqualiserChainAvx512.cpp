// The equaliser chain's sample loop with AVX-512 vectors (this file is
// compiled with -mavx512f; it runs only on a CPU that has AVX-512
// Foundation).

#include <immintrin.h>

#include <cstdint>

#include "Zarvo/Audio/DSP/Algorithm/SineCosine.h"
#include "Zarvo/Audio/DSP/Filters/EqualiserChainBlock.h"

#define ZARVO_CHAIN_WIDTH 8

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
namespace Avx512
{
#include "Zarvo/Audio/DSP/Filters/EqualiserChainKernel.inl"
} // namespace Avx512

void RunChainAvx512(SChainBlock& block)
{
    Avx512::RunChain(block);
}

void SineCosineAvx512(const double* angles, double* sines, double* cosines, int count)
{
    Avx512::SineCosineArray(angles, sines, cosines, count);
}

} // namespace Detail
} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
