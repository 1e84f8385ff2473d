// Counts the heap allocations that the processing thread makes in the
// equaliser's audio paths (mono and stereo, steady and ramping, sounding and
// silent blocks, and through the bypass manager in each of its states), once
// one block of each kind has run at the largest size.

#include "AllocationCounting.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BrannelEQ/BrannelEQ.h"
#include "DSPTestSupport.h"
#include "Zarvo/Audio/DSP/Filters/FilterBypassManager.h"
#include "Zarvo/Audio/DSP/StereoFromMonoFilter.h"

using namespace ZarvoTest;
using PluginsFilters::CBrannelEQ;

namespace
{

constexpr int kLargest = 1024;

// Host-like buffers, views and the plug-in core's record of changes.
struct SHost
{
    explicit SHost(int channels)
        : channels(channels), inputs(static_cast<size_t>(channels), Noise(kLargest, 1)),
          outputs(static_cast<size_t>(channels), Signal(kLargest, 0.0f)),
          variations(2, CBrannelEQ::kParamCount)
    {
        for (int c = 0; c < channels; ++c)
        {
            inViews.emplace_back(inputs[c].data(), kLargest);
            outViews.emplace_back(outputs[c].data(), kLargest);
        }
    }

    // Fills the record as the plug-in core does: 0 entries (steady), 1 (the
    // target once) or 2 (previous values and increment).
    void SetChange(int count, int n, float shift)
    {
        const float from[CBrannelEQ::kParamCount] = {0.0f, 1000.0f, 1.0f, 6.0f, -6.0f, 3.0f};
        for (int i = 0; i < CBrannelEQ::kParamCount; ++i)
        {
            previous.SetValue(i, from[i]);
            current.SetValue(i, from[i] + shift);
        }
        variations.SetCount(count);
        if (count == 1)
            variations.SetValues(0, current);
        if (count == 2)
        {
            variations.SetValues(0, previous);
            step.CopyFrom(current);
            step.ToRampStep(previous, n);
            variations.SetValues(1, step);
        }
    }

    int channels;
    Channels inputs;
    Channels outputs;
    std::vector<CAudioStream> inViews;
    std::vector<CAudioStream> outViews;
    CParamsVariations variations;
    CParamsValues previous{CBrannelEQ::kParamCount};
    CParamsValues current{CBrannelEQ::kParamCount};
    CParamsValues step{CBrannelEQ::kParamCount};
};

// Runs one round of every kind of block on `filter`, directly and through
// the bypass manager, with blocks of n samples.
void RunEveryPath(IFilter& filter, CFilterBypassManager& manager, SHost& host, int n)
{
    // The changes records are allocated by the caller (as the core does);
    // stream sets are built on the stack.
    for (int count : {0, 2, 1})
    {
        host.SetChange(count, n, count == 2 ? 5.0f : 0.0f);
        CAudioStreams inSet(host.channels, host.inViews.data());
        CAudioStreams outSet(host.channels, host.outViews.data());
        filter.ResetTail();
        filter.Process(inSet, outSet, n, &host.variations);
        filter.ProcessEmptyInput(outSet, n, &host.variations);
        filter.UpdateOutputData();
        filter.GetTailSize();

        for (bool bypass : {false, true, true, false, false})
        {
            manager.SetBypass(bypass);
            manager.Process(filter, inSet, outSet, n, &host.variations);
            manager.ProcessEmptyInput(filter, outSet, n, &host.variations);
        }
    }
    // Silent blocks after the tail (the skip path, with SetParams).
    CAudioStreams outSet(host.channels, host.outViews.data());
    for (int block = 0; block < 8; ++block)
    {
        host.SetChange(block % 3, n, 1.0f);
        filter.ProcessEmptyInput(outSet, n, &host.variations);
    }
}

long CountAllocations(IFilter& filter, int channels)
{
    filter.Init(nullptr, true, 44100.0);
    CFilterBypassManager manager;
    manager.SetSampleRate(44100.0);
    manager.SetFadeTime(10.0f);
    SHost host(channels);

    RunEveryPath(filter, manager, host, kLargest);

    CAllocationCounter counter;
    for (int n : {kLargest, 64, 1, kLargest, 512})
        RunEveryPath(filter, manager, host, n);
    return counter.Count();
}

} // namespace

// Where the probe goes: an allocation whose pointer escapes cannot be left out
// by the optimiser (a new/delete pair that never escapes may be).
static int* volatile g_probe = nullptr;

TEST(AudioThreadAllocations, TheCounterSeesAnAllocationOfThisThread)
{
    CAllocationCounter counter;
    g_probe = new int(3);
    EXPECT_EQ(counter.Count(), 1);
    delete g_probe;
    g_probe = nullptr;
}

TEST(AudioThreadAllocations, TheMonoEqualiserAllocatesNothingOnceWarm)
{
    CBrannelEQ eq;
    EXPECT_EQ(CountAllocations(eq, 1), 0);
}

TEST(AudioThreadAllocations, TheStereoEqualiserAllocatesNothingOnceWarm)
{
    TStereoFromMonoFilter<CBrannelEQ> stereo;
    EXPECT_EQ(CountAllocations(stereo, 2), 0);
}

TEST(AudioThreadAllocations, AClonedEqualiserAllocatesNothingOnceWarm)
{
    CBrannelEQ eq;
    eq.Init(nullptr, true, 44100.0);
    std::unique_ptr<IFilter> clone(eq.Clone());
    EXPECT_EQ(CountAllocations(*clone, 1), 0);
}
