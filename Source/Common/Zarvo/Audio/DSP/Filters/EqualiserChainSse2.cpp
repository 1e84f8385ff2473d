// The equaliser chain's sample loop with SSE2 vectors, which every x86-64 CPU
// has.

#include <immintrin.h>

#include <cstdint>

#include "Zarvo/Audio/DSP/Algorithm/SineCosine.h"
#include "Zarvo/Audio/DSP/Filters/EqualiserChainBlock.h"

#define ZARVO_CHAIN_WIDTH 2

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
namespace Sse2
{
#include "Zarvo/Audio/DSP/Filters/EqualiserChainKernel.inl"
} // namespace Sse2

void RunChainSse2(SChainBlock& block)
{
    Sse2::RunChain(block);
}

void SineCosineSse2(const double* angles, double* sines, double* cosines, int count)
{
    Sse2::SineCosineArray(angles, sines, cosines, count);
}

} // namespace Detail
} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
