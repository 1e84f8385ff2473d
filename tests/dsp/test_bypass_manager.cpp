#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "DSPTestSupport.h"
#include "RecordingFilter.h"
#include "Zarvo/Audio/DSP/Filters/FilterBypassManager.h"

using namespace ZarvoTest;

namespace
{

constexpr float kDry = 0.25f;
constexpr float kWet = 1.0f;

// A manager around a recording filter whose output is always kWet; blocks of
// input at kDry (or any samples) on `channels` channels.
struct SBypassFixture
{
    explicit SBypassFixture(int channels = 1) : filter(channels), channels(channels)
    {
        filter.gain = 0.0f;
        filter.offset = kWet;
        filter.Init(nullptr, true, kRate);
        manager.SetSampleRate(kRate);
        manager.SetFadeTime(10.0f);
    }

    // Runs one block of `input` on every channel; answers channel 0's output.
    std::vector<float> Run(const std::vector<float>& input, const IParamsVariations* variations = nullptr)
    {
        const int n = static_cast<int>(input.size());
        std::vector<std::vector<float>> ins(static_cast<size_t>(channels), input);
        outs.assign(static_cast<size_t>(channels), std::vector<float>(input.size(), -9.0f));
        std::vector<CAudioStream> inViews;
        std::vector<CAudioStream> outViews;
        for (int c = 0; c < channels; ++c)
        {
            inViews.emplace_back(ins[c].data(), n);
            outViews.emplace_back(outs[c].data(), n);
        }
        CAudioStreams inSet(channels, inViews.data());
        CAudioStreams outSet(channels, outViews.data());
        manager.Process(filter, inSet, outSet, n, variations);
        return outs[0];
    }

    std::vector<float> Run(int n, float value = kDry)
    {
        return Run(std::vector<float>(static_cast<size_t>(n), value));
    }

    CRecordingFilter filter;
    CFilterBypassManager manager;
    int channels;
    std::vector<std::vector<float>> outs;
};

std::vector<float> Noise(int n)
{
    std::vector<float> samples;
    for (int k = 0; k < n; ++k)
        samples.push_back(std::sin(0.37f * static_cast<float>(k)) * 0.8f);
    return samples;
}

// The position of the mix behind an output sample.
float PositionOf(float output)
{
    return (output - kDry) / (kWet - kDry);
}

} // namespace

TEST(BypassManager, StartsActiveAtRestWithoutAStep)
{
    CFilterBypassManager manager;
    EXPECT_TRUE(manager.IsActive());
    EXPECT_FALSE(manager.IsFading());
    EXPECT_EQ(manager.GetPosition(), 0.0f);
    EXPECT_EQ(manager.GetStep(), 0.0f);
    EXPECT_EQ(manager.GetSampleRate(), 0.0);

    manager.SetSampleRate(kRate);
    EXPECT_EQ(manager.GetPosition(), 1.0f);
    manager.SetFadeTime(10.0f);
    EXPECT_EQ(manager.GetStep(), static_cast<float>(999.999952502551 / (10.0 * kRate)));
}

TEST(BypassManager, ActiveAtRestRunsTheFilterStraightIntoTheOutputs)
{
    SBypassFixture fixture;
    fixture.filter.calls.clear();
    std::vector<float> out = fixture.Run(64);
    EXPECT_EQ(out, std::vector<float>(64, kWet));
    EXPECT_EQ(fixture.filter.calls, (std::vector<std::string>{"ResetTail", "Process"}));
}

TEST(BypassManager, FadeToBypassReachesTheDryInputAfter441Samples)
{
    SBypassFixture fixture;
    fixture.Run(256);
    fixture.manager.SetBypass(true);
    EXPECT_TRUE(fixture.manager.IsFading());
    EXPECT_LT(fixture.manager.GetStep(), 0.0f);

    std::vector<float> fade = fixture.Run(256);
    EXPECT_TRUE(fixture.manager.IsFading());
    std::vector<float> second = fixture.Run(256);
    EXPECT_FALSE(fixture.manager.IsFading()); // the fade ended inside this block
    EXPECT_EQ(fixture.manager.GetPosition(), 0.0f);
    fade.insert(fade.end(), second.begin(), second.end());

    EXPECT_EQ(fade[0], kWet);
    for (int k = 1; k < 441; ++k)
    {
        EXPECT_LT(fade[k], fade[k - 1]) << k;
        EXPECT_GT(fade[k], kDry) << k;
    }
    for (int k = 441; k < 512; ++k)
        EXPECT_EQ(fade[k], kDry) << k;

    // At rest the input is copied bit for bit and the filter runs on silence.
    fixture.filter.calls.clear();
    const std::vector<float> input = Noise(300);
    const std::vector<float> out = fixture.Run(input);
    EXPECT_EQ(std::memcmp(out.data(), input.data(), input.size() * sizeof(float)), 0);
    EXPECT_EQ(fixture.filter.calls, (std::vector<std::string>{"ProcessEmptyInput", "Skip"}));
}

TEST(BypassManager, FadeBackToTheFilterTakesAsLong)
{
    SBypassFixture fixture;
    fixture.manager.SetBypass(true);
    fixture.Run(512);
    EXPECT_FALSE(fixture.manager.IsFading());

    fixture.manager.SetBypass(false);
    EXPECT_GT(fixture.manager.GetStep(), 0.0f);
    std::vector<float> fade = fixture.Run(512);
    EXPECT_EQ(fade[0], kDry);
    EXPECT_LT(fade[440], kWet);
    for (int k = 441; k < 512; ++k)
        EXPECT_EQ(fade[k], kWet) << k;
    EXPECT_FALSE(fixture.manager.IsFading());
    EXPECT_EQ(fixture.manager.GetPosition(), 1.0f);
}

TEST(BypassManager, SwitchingBackMidFadeContinuesFromThePositionReached)
{
    SBypassFixture fixture;
    fixture.manager.SetBypass(true);
    std::vector<float> down = fixture.Run(100);
    const float reached = fixture.manager.GetPosition();
    EXPECT_GT(reached, 0.0f);
    EXPECT_LT(reached, 1.0f);

    fixture.manager.SetBypass(false);
    EXPECT_TRUE(fixture.manager.IsFading());
    EXPECT_EQ(fixture.manager.GetPosition(), reached);
    std::vector<float> up = fixture.Run(200);

    // No jump: the first sample continues from the position reached, and
    // the output then rises one step per sample until it holds the wet end.
    const float step = fixture.manager.GetStep();
    EXPECT_NEAR(PositionOf(up[0]), reached, 1e-6f);
    EXPECT_LT(std::fabs(up[0] - down[99]), 1.01f * step * (kWet - kDry));
    for (int k = 1; k < 200; ++k)
        EXPECT_GE(up[k], up[k - 1]) << k;
    EXPECT_EQ(up[199], kWet);
    EXPECT_FALSE(fixture.manager.IsFading());
}

TEST(BypassManager, UnchangedBypassChangesNothingAlsoDuringAFade)
{
    SBypassFixture fixture;
    auto state = [&fixture]
    {
        const CFilterBypassManager& m = fixture.manager;
        return std::vector<float>{m.IsActive() ? 1.0f : 0.0f, m.IsFading() ? 1.0f : 0.0f, m.GetPosition(),
                                  m.GetStep()};
    };

    const std::vector<float> atRest = state();
    fixture.manager.SetBypass(false);
    EXPECT_EQ(state(), atRest);

    fixture.manager.SetBypass(true);
    fixture.Run(100);
    const std::vector<float> fading = state();
    fixture.manager.SetBypass(true);
    EXPECT_EQ(state(), fading);

    // The fade goes on as if nothing had been called.
    std::vector<float> next = fixture.Run(1);
    EXPECT_NEAR(PositionOf(next[0]), fading[2], 1e-6f);
}

TEST(BypassManager, SilentInputWhileBypassedGivesExactSilenceAndTheFilterStillTakesTheValues)
{
    SBypassFixture fixture(2);
    fixture.manager.SetBypass(true);
    fixture.Run(512);
    ASSERT_FALSE(fixture.manager.IsFading());
    fixture.filter.calls.clear();

    CParamsVariations variations(2, 2);
    const float start[] = {800.0f, 1.0f};
    variations.SetValues(0, CParamsValues(2, start));

    // Three output channels for a filter of two: the third is left alone.
    std::vector<std::vector<float>> outs(3, std::vector<float>(64, -9.0f));
    CAudioStream views[3] = {CAudioStream(outs[0].data(), 64), CAudioStream(outs[1].data(), 64),
                             CAudioStream(outs[2].data(), 64)};
    CAudioStreams outSet(3, views);
    EXPECT_FALSE(fixture.manager.ProcessEmptyInput(fixture.filter, outSet, 64, &variations));

    EXPECT_EQ(outs[0], std::vector<float>(64, 0.0f));
    EXPECT_EQ(outs[1], std::vector<float>(64, 0.0f));
    EXPECT_EQ(outs[2], std::vector<float>(64, -9.0f));
    EXPECT_EQ(fixture.filter.calls, (std::vector<std::string>{"ProcessEmptyInput", "SetParams", "Skip"}));
    EXPECT_EQ(fixture.filter.params, (std::vector<float>{800.0f, 1.0f}));
}

TEST(BypassManager, SilentInputFollowsTheBypassState)
{
    // Active at rest: the filter writes straight into the outputs and its
    // answer is passed on; no ResetTail on the silent path.
    SBypassFixture fixture;
    fixture.filter.SetTailSize(1000);
    fixture.filter.calls.clear();
    std::vector<float> out(32, -9.0f);
    CAudioStream view(out.data(), 32);
    CAudioStreams set(1, &view);
    EXPECT_TRUE(fixture.manager.ProcessEmptyInput(fixture.filter, set, 32, nullptr));
    EXPECT_EQ(out, std::vector<float>(32, kWet));
    EXPECT_EQ(fixture.filter.calls, (std::vector<std::string>{"ProcessEmptyInput", "Process"}));

    // Fading: the filter's output is faded against silence.
    fixture.manager.SetBypass(true);
    EXPECT_TRUE(fixture.manager.ProcessEmptyInput(fixture.filter, set, 32, nullptr));
    const float step = fixture.manager.GetStep();
    float p = 1.0f;
    for (int k = 0; k < 32; ++k)
    {
        EXPECT_EQ(out[k], (kWet - 0.0f) * p + 0.0f) << k;
        p = p + step;
    }
    EXPECT_TRUE(fixture.manager.IsFading());
}

TEST(BypassManager, SetSampleRateDuringAFadeReturnsToRest)
{
    SBypassFixture fixture;
    fixture.manager.SetBypass(true);
    fixture.Run(100);
    fixture.manager.SetSampleRate(48000.0);
    EXPECT_FALSE(fixture.manager.IsFading());
    EXPECT_EQ(fixture.manager.GetPosition(), 0.0f);
    const std::vector<float> input = Noise(64);
    EXPECT_EQ(fixture.Run(input), input);

    fixture.manager.SetBypass(false);
    fixture.Run(100);
    fixture.manager.SetSampleRate(48000.0);
    EXPECT_FALSE(fixture.manager.IsFading());
    EXPECT_EQ(fixture.manager.GetPosition(), 1.0f);
    EXPECT_EQ(fixture.Run(64), std::vector<float>(64, kWet));
}

// A rate changed while the stream goes on: a fade under way goes on from
// the position reached, with the step of the new rate, both ways.
TEST(BypassManager, ChangeSampleRateDuringAFadeGoesOnAtTheNewRate)
{
    for (const bool bypass : {true, false})
    {
        SCOPED_TRACE(bypass ? "towards bypass" : "back to the filter");
        SBypassFixture fixture;
        if (!bypass)
        {
            fixture.manager.SetBypass(true);
            fixture.Run(512);
        }
        fixture.manager.SetBypass(bypass);
        fixture.Run(100);
        const float position = fixture.manager.GetPosition();

        fixture.manager.ChangeSampleRate(96000.0);
        fixture.manager.SetFadeTime(10.0f);
        EXPECT_TRUE(fixture.manager.IsFading());
        EXPECT_EQ(fixture.manager.GetPosition(), position);
        const float step = static_cast<float>(999.999952502551 / (10.0 * 96000.0));
        EXPECT_EQ(fixture.manager.GetStep(), bypass ? -step : step);

        // The 341 samples left at 44.1 kHz take 743 at 96 kHz.
        fixture.Run(742);
        EXPECT_TRUE(fixture.manager.IsFading());
        fixture.Run(2);
        EXPECT_FALSE(fixture.manager.IsFading());
        EXPECT_EQ(fixture.manager.GetPosition(), bypass ? 0.0f : 1.0f);
    }
}

// The start of a stream takes the bypass state without a fade, also when a
// fade was under way.
TEST(BypassManager, SetBypassAtRestSwitchesWithoutAFade)
{
    SBypassFixture fixture;
    fixture.manager.SetBypassAtRest(true);
    EXPECT_FALSE(fixture.manager.IsFading());
    EXPECT_FALSE(fixture.manager.IsActive());
    const std::vector<float> input = Noise(64);
    EXPECT_EQ(fixture.Run(input), input);

    fixture.manager.SetBypass(false);
    fixture.Run(100);
    ASSERT_TRUE(fixture.manager.IsFading());
    fixture.manager.SetBypassAtRest(true);
    EXPECT_FALSE(fixture.manager.IsFading());
    EXPECT_EQ(fixture.Run(input), input);

    // The step keeps its sign convention: the next switch fades.
    fixture.manager.SetBypassAtRest(false);
    EXPECT_EQ(fixture.Run(64), std::vector<float>(64, kWet));
    fixture.manager.SetBypass(true);
    EXPECT_TRUE(fixture.manager.IsFading());
    EXPECT_LT(fixture.manager.GetStep(), 0.0f);
}

TEST(BypassManager, WithoutAStepTheSwitchIsImmediate)
{
    struct SCase
    {
        double rate;
        float milliseconds;
    };
    const SCase cases[] = {{kRate, 0.0f}, {0.0, 10.0f}, {kRate, -1.0f}};
    for (const SCase& c : cases)
    {
        SBypassFixture fixture;
        fixture.manager.SetSampleRate(c.rate);
        fixture.manager.SetFadeTime(c.milliseconds);
        EXPECT_EQ(fixture.manager.GetStep(), 0.0f);

        fixture.manager.SetBypass(true);
        EXPECT_FALSE(fixture.manager.IsFading());
        const std::vector<float> input = Noise(64);
        EXPECT_EQ(fixture.Run(input), input);

        fixture.manager.SetBypass(false);
        EXPECT_FALSE(fixture.manager.IsFading());
        EXPECT_EQ(fixture.Run(64), std::vector<float>(64, kWet));
    }
}

TEST(BypassManager, FadeTimeSetWhileBypassedFadesBackFromTheDrySide)
{
    // Bypassed without a fade time, then the fade time is set: the step
    // points towards dry, and switching back fades in from the dry input.
    SBypassFixture fixture;
    fixture.manager.SetFadeTime(0.0f);
    fixture.manager.SetBypass(true);
    fixture.manager.SetFadeTime(10.0f);
    EXPECT_LT(fixture.manager.GetStep(), 0.0f);

    fixture.manager.SetBypass(false);
    EXPECT_TRUE(fixture.manager.IsFading());
    std::vector<float> out = fixture.Run(8);
    EXPECT_EQ(out[0], kDry);
    EXPECT_GT(out[1], kDry);
}

TEST(BypassManager, PrivateBuffersFollowTheFilterAndKeepTheirStorage)
{
    // A filter of two channels driven through one-channel sets: the buffers
    // still hold two channels, the mix covers one.
    SBypassFixture fixture(2);
    fixture.manager.SetBypass(true);
    std::vector<float> in(128, kDry);
    std::vector<float> out(128, -9.0f);
    CAudioStream inView(in.data(), 128);
    CAudioStream outView(out.data(), 128);
    CAudioStreams inSet(1, &inView);
    CAudioStreams outSet(1, &outView);
    fixture.manager.Process(fixture.filter, inSet, outSet, 128, nullptr);
    EXPECT_EQ(out[0], kWet);
    EXPECT_LT(out[127], kWet);

    // A shorter block after a longer one still mixes correctly.
    fixture.manager.Process(fixture.filter, inSet, outSet, 16, nullptr);
    EXPECT_LT(out[15], out[0]);
}
