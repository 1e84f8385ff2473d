#include "Zarvo/Audio/DSP/Filters/EqualiserChain.h"

#include <cstdint>
#include <cstring>

#include "Zarvo/Audio/DSP/Filters/EqualiserChainBlock.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{
namespace Filters
{

namespace
{

// Read once while the library loads, before any block runs.
const bool g_bAvx2 = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
// 512-bit vectors only on processors that run them at full clock (those
// with VBMI2: Ice Lake and Zen 4 onwards). On the first AVX-512 server parts
// the multiplications of the ramp loop lower the clock of the whole core for
// milliseconds, which would slow the host and every other plug-in on it.
const bool g_bAvx512 = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512vbmi2") != 0;
}();

bool Disjoint(const float* a, const float* b, int n)
{
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(a);
    const std::uintptr_t second = reinterpret_cast<std::uintptr_t>(b);
    const std::uintptr_t bytes = static_cast<std::uintptr_t>(n) * sizeof(float);
    return first + bytes <= second || second + bytes <= first;
}

template <class R> bool SameRecords(const R* a, const R* b, int order)
{
    return std::memcmp(a, b, sizeof(R) * static_cast<size_t>(order)) == 0;
}

} // namespace

bool CEqualiserChain::HasAvx2()
{
    return g_bAvx2;
}

bool CEqualiserChain::HasAvx512()
{
    return g_bAvx512;
}

bool CEqualiserChain::TakeStreams(const IAudioStream& input, IAudioStream& output, int n, SChannel& channel)
{
    const float* source = input.GetData();
    float* destination = output.GetData();
    if (n < 1 || source == nullptr || destination == nullptr || input.GetStep() != 1 || output.GetStep() != 1)
        return false;
    if (source != destination && !Disjoint(source, destination, n))
        return false;
    channel.input = source;
    channel.output = destination;
    return true;
}

bool CEqualiserChain::Apart(const SChannel& left, const SChannel& right, int n)
{
    return Disjoint(left.output, right.output, n) && Disjoint(left.output, right.input, n) &&
           Disjoint(right.output, left.input, n);
}

void CEqualiserChain::Process(SChannel* channels, int count, int n, int k, EVectors vectors)
{
    if (count == 2)
    {
        for (int s = 1; s < 4; ++s)
        {
            if ((channels[0].orders[s] >= 2) != (channels[1].orders[s] >= 2))
            {
                Process(channels, 1, n, k, vectors);
                Process(channels + 1, 1, n, k, vectors);
                return;
            }
        }
    }

    Detail::SChainBlock block;
    block.laneCount = count;
    block.n = n;
    block.k = k;
    for (int l = 0; l < count; ++l)
    {
        SChannel& channel = channels[l];
        Detail::SChainLane& lane = block.lanes[l];
        lane.input = channel.input;
        lane.output = channel.output;
        lane.gains = channel.gain->m_gains;
        lane.gainOrder = channel.orders[0];
        lane.sections[0] = &channel.peak->m_section;
        lane.sections[1] = &channel.lowShelf->m_section;
        lane.sections[2] = &channel.highShelf->m_section;
        lane.peakRamps = channel.peak->m_ramps;
        lane.shelfRamps[0] = channel.lowShelf->m_ramps;
        lane.shelfRamps[1] = channel.highShelf->m_ramps;
        for (int s = 0; s < 3; ++s)
            lane.orders[s] = channel.orders[s + 1];
    }
    for (int s = 0; s < 3; ++s)
    {
        const Detail::SChainLane& a = block.lanes[0];
        const Detail::SChainLane& b = block.lanes[1];
        bool shared = count == 2 && a.orders[s] == b.orders[s];
        if (shared && a.orders[s] >= 2)
        {
            shared = s == 0 ? SameRecords(a.peakRamps, b.peakRamps, a.orders[s])
                            : SameRecords(a.shelfRamps[s - 1], b.shelfRamps[s - 1], a.orders[s]);
        }
        block.shared[s] = shared;
    }

    // Without a section ramp the block is the recursion alone, which runs
    // one value per channel whatever the vector width: the 128-bit instance
    // runs it at least as fast (in one channel measurably faster).
    bool ramping = false;
    for (int l = 0; l < count; ++l)
        for (int s = 0; s < 3; ++s)
            ramping = ramping || block.lanes[l].orders[s] >= 2;

    if (!ramping)
        Detail::RunChainSse2(block);
    else if (vectors == kWidestVectors && g_bAvx512)
        Detail::RunChainAvx512(block);
    else if (vectors != kSse2Vectors && g_bAvx2)
        Detail::RunChainAvx2(block);
    else
        Detail::RunChainSse2(block);

    // After a ramp each section holds the coefficients of the values the
    // loop last recomputed them from (its own computation, as after its own
    // loop), and its current values are those of the block's end.
    for (int l = 0; l < count; ++l)
    {
        SChannel& channel = channels[l];
        const Detail::SChainLane& lane = block.lanes[l];
        if (channel.orders[1] >= 2)
        {
            CPeakFilter& peak = *channel.peak;
            const CPeakRamp end = peak.m_ramps[0];
            peak.m_ramps[0] = lane.peakHeld;
            peak.UpdateCoefficients();
            peak.m_ramps[0] = end;
        }
        if (channel.orders[2] >= 2)
        {
            CLowShelfFilter& shelf = *channel.lowShelf;
            const CShelfRamp end = shelf.m_ramps[0];
            shelf.m_ramps[0] = lane.shelfHeld[0];
            shelf.UpdateCoefficients();
            shelf.m_ramps[0] = end;
        }
        if (channel.orders[3] >= 2)
        {
            CHighShelfFilter& shelf = *channel.highShelf;
            const CShelfRamp end = shelf.m_ramps[0];
            shelf.m_ramps[0] = lane.shelfHeld[1];
            shelf.UpdateCoefficients();
            shelf.m_ramps[0] = end;
        }
    }
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
