// The equaliser against hostile audio: blocks of NaN, infinities, huge and
// subnormal samples, parameters at and beyond the ends of their ranges
// (ramped there within one block too) and sample rates from 8 kHz to
// 384 kHz. Whatever arrives, the output is finite again from the next block
// on, and subnormal input never leaves subnormal samples in the output.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BrannelEQ/BrannelEQ.h"
#include "DSPTestSupport.h"
#include "Zarvo/Audio/DSP/StereoFromMonoFilter.h"

using namespace ZarvoTest;
using PluginsFilters::CBrannelEQ;

namespace
{

constexpr int kBlock = 256;
constexpr float kQuietNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kSubnormal = 1e-40f;

const double kRates[] = {8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0};

struct SSettings
{
    const char* name;
    std::vector<float> values; // Gain, Frequency, Bandwidth, Low, Mid, High
};

// The defaults, and every range end (and beyond) in the combinations that
// push the sections hardest.
const SSettings kSettings[] = {
    {"defaults", {0.0f, 650.0f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"all boosts, narrow, top", {40.0f, 22000.0f, 0.01f, 40.0f, 40.0f, 40.0f}},
    {"all cuts, wide, bottom", {-40.0f, 20.0f, 5.0f, -40.0f, -40.0f, -40.0f}},
    {"boosts, wide, bottom", {40.0f, 20.0f, 5.0f, 40.0f, 40.0f, 40.0f}},
    {"mixed, narrow, bottom", {0.0f, 20.0f, 0.01f, -40.0f, 40.0f, -40.0f}},
    {"beyond the ranges", {60.0f, 1e6f, 20.0f, 80.0f, -80.0f, 80.0f}},
    {"zero and negative", {0.0f, 0.0f, 0.0f, 0.0f, -1e3f, 0.0f}},
};

struct SBadBlock
{
    const char* name;
    Signal samples;
};

std::vector<SBadBlock> BadBlocks()
{
    Signal one = Noise(kBlock, 7);
    one[kBlock / 2] = kQuietNaN;
    Signal mixed = Noise(kBlock, 8);
    for (int i = 0; i < kBlock; i += 3)
        mixed[static_cast<size_t>(i)] = (i % 2) != 0 ? kInfinity : -kInfinity;
    return {
        {"all NaN", Signal(kBlock, kQuietNaN)},
        {"one NaN", one},
        {"+infinity", Signal(kBlock, kInfinity)},
        {"-infinity", Signal(kBlock, -kInfinity)},
        {"infinities in noise", mixed},
        {"largest floats", Signal(kBlock, FLT_MAX)},
        {"subnormals", Signal(kBlock, kSubnormal)},
    };
}

std::unique_ptr<CDynamicParamsVariations> Steady(const std::vector<float>& values)
{
    return Variations({values});
}

bool AnySubnormal(const Signal& signal)
{
    for (float sample : signal)
    {
        if (std::fpclassify(sample) == FP_SUBNORMAL)
            return true;
    }
    return false;
}

// Runs noise, the bad block and three blocks of noise through `filter`
// (`channels` channels), and answers what went wrong after the bad block.
std::string Survives(IFilter& filter, int channels, const Signal& bad)
{
    Channels noise(static_cast<size_t>(channels), Noise(kBlock, 3));
    for (int block = 0; block < 4; ++block)
        RunBlock(filter, noise);
    RunBlock(filter, Channels(static_cast<size_t>(channels), bad));
    for (int block = 0; block < 3; ++block)
    {
        for (int c = 0; c < channels; ++c)
            noise[static_cast<size_t>(c)] = Noise(kBlock, static_cast<std::uint32_t>(10 + block * channels + c));
        const Channels out = RunBlock(filter, noise);
        for (const Signal& channel : out)
        {
            if (!AllFinite(channel))
                return "not finite in block " + std::to_string(block + 1) + " after";
        }
    }
    return "";
}

} // namespace

TEST(AudioRobustness, OutputIsFiniteAgainOneBlockAfterAnyInputAtAnyRateAndSetting)
{
    const std::vector<SBadBlock> blocks = BadBlocks();
    for (double rate : kRates)
    {
        for (const SSettings& settings : kSettings)
        {
            for (const SBadBlock& bad : blocks)
            {
                CBrannelEQ mono;
                mono.Init(nullptr, true, rate);
                mono.SetParams(CParamsValues(CBrannelEQ::kParamCount, settings.values.data()));
                EXPECT_EQ(Survives(mono, 1, bad.samples), "")
                    << "mono, " << rate << " Hz, " << settings.name << ", " << bad.name;

                TStereoFromMonoFilter<CBrannelEQ> stereo;
                stereo.Init(nullptr, true, rate);
                stereo.SetParams(CParamsValues(CBrannelEQ::kParamCount, settings.values.data()));
                EXPECT_EQ(Survives(stereo, 2, bad.samples), "")
                    << "stereo, " << rate << " Hz, " << settings.name << ", " << bad.name;
            }
        }
    }
}

TEST(AudioRobustness, RampsAcrossTheWholeRangeWithinOneBlockStayFinite)
{
    for (double rate : kRates)
    {
        for (const SSettings& from : kSettings)
        {
            for (const SSettings& to : kSettings)
            {
                CBrannelEQ eq;
                eq.Init(nullptr, true, rate);
                eq.SetParams(CParamsValues(CBrannelEQ::kParamCount, from.values.data()));
                RunMono(eq, Noise(kBlock, 1));
                std::vector<float> step(CBrannelEQ::kParamCount);
                for (size_t i = 0; i < step.size(); ++i)
                    step[i] = (to.values[i] - from.values[i]) * (1.0f / kBlock);
                auto ramp = Variations({from.values, step});
                const Signal during = RunMono(eq, Noise(kBlock, 2), ramp.get());
                auto settle = Steady(to.values);
                const Signal after = RunMono(eq, Noise(kBlock, 3), settle.get());
                EXPECT_TRUE(AllFinite(during) && AllFinite(after))
                    << rate << " Hz, " << from.name << " -> " << to.name;
                EXPECT_GE(eq.GetTailSize(), 0) << rate << " Hz, " << from.name << " -> " << to.name;
            }
        }
    }
}

TEST(AudioRobustness, NonFiniteParametersSpoilNothingOnceValidOnesArrive)
{
    const float bad[] = {kQuietNaN, kInfinity, -kInfinity};
    for (double rate : {8000.0, 44100.0, 384000.0})
    {
        for (int param = 0; param < CBrannelEQ::kParamCount; ++param)
        {
            for (float value : bad)
            {
                std::vector<float> values = {6.0f, 1000.0f, 1.0f, 6.0f, 6.0f, 6.0f};
                CBrannelEQ eq;
                eq.Init(nullptr, true, rate);
                eq.SetParams(CParamsValues(CBrannelEQ::kParamCount, values.data()));
                RunMono(eq, Noise(kBlock, 1));
                std::vector<float> broken = values;
                broken[static_cast<size_t>(param)] = value;
                eq.SetParams(CParamsValues(CBrannelEQ::kParamCount, broken.data()));
                RunMono(eq, Noise(kBlock, 2));
                (void)eq.GetTailSize();
                eq.UpdateCurves();
                eq.SetParams(CParamsValues(CBrannelEQ::kParamCount, values.data()));
                const Signal next = RunMono(eq, Noise(kBlock, 3));
                EXPECT_TRUE(AllFinite(next)) << rate << " Hz, parameter " << param << " = " << value;
                EXPECT_GE(eq.GetTailSize(), 0) << rate << " Hz, parameter " << param << " = " << value;
            }
        }
    }
}

TEST(AudioRobustness, SubnormalInputLeavesNoSubnormalOutput)
{
    for (double rate : kRates)
    {
        for (const SSettings& settings : kSettings)
        {
            CBrannelEQ eq;
            eq.Init(nullptr, true, rate);
            eq.SetParams(CParamsValues(CBrannelEQ::kParamCount, settings.values.data()));
            RunMono(eq, Noise(kBlock, 1));
            Signal tiny(kBlock);
            for (int i = 0; i < kBlock; ++i)
                tiny[static_cast<size_t>(i)] = (i % 2 != 0 ? -1.0f : 1.0f) * kSubnormal * static_cast<float>(1 + i % 7);
            Signal out;
            for (int block = 0; block < 4; ++block)
                out = RunMono(eq, tiny);
            EXPECT_FALSE(AnySubnormal(out)) << rate << " Hz, " << settings.name;
            // And silence after a sound rings down to exact zeros, not into
            // the subnormal range.
            RunMono(eq, Noise(kBlock, 2));
            for (int block = 0; block < 2000; ++block)
                out = RunMono(eq, Signal(kBlock, 0.0f));
            EXPECT_FALSE(AnySubnormal(out)) << rate << " Hz, " << settings.name;
        }
    }
}
