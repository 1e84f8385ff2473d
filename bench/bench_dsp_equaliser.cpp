// Cost of the equaliser's audio path: the mono equaliser and the stereo
// wrapper processing blocks of 512 samples of noise at 44100 Hz with
// non-flat settings, steady and with all six parameters ramping in every
// block (two-entry records, as the plug-in core makes them), in ns per
// sample per channel. A reference loop (gain plus three biquads fused per
// sample, in float, on the same coefficients) runs in the same program, and
// after the runs each case's ratio to it is printed.
//
// Run it from a release build:
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target bench_dsp_equaliser
//   build-release/bench/bench_dsp_equaliser

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BrannelEQ/BrannelEQ.h"
#include "Zarvo/Audio/DSP/AudioStream.h"
#include "Zarvo/Audio/DSP/ParamsValues.h"
#include "Zarvo/Audio/DSP/ParamsVariations.h"
#include "Zarvo/Audio/DSP/StereoFromMonoFilter.h"

namespace
{

using namespace Zarvo::Audio::DSP;
using PluginsFilters::CBrannelEQ;

constexpr double kRate = 44100.0;
constexpr int kBlock = 512;
constexpr char kCounter[] = "per_sample_per_channel";

const float kSettingsA[CBrannelEQ::kParamCount] = {-3.0f, 1000.0f, 1.5f, 6.0f, -4.0f, 3.0f};
const float kSettingsB[CBrannelEQ::kParamCount] = {-2.0f, 1300.0f, 2.0f, 5.0f, -2.0f, 4.5f};

std::vector<float> Noise(int n, std::uint32_t seed)
{
    std::vector<float> result(static_cast<size_t>(n));
    std::uint32_t state = seed * 2654435761u + 12345u;
    for (float& sample : result)
    {
        state = state * 1664525u + 1013904223u;
        sample = 0.5f * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
    }
    return result;
}

// Buffers and views of a host, and the plug-in core's record of changes.
struct SHost
{
    explicit SHost(int channels)
        : channels(channels), towardsB(2, CBrannelEQ::kParamCount), towardsA(2, CBrannelEQ::kParamCount)
    {
        SetRamp(towardsB, kSettingsA, kSettingsB);
        SetRamp(towardsA, kSettingsB, kSettingsA);
        for (int c = 0; c < channels; ++c)
        {
            inputs.push_back(Noise(kBlock, 1 + c));
            outputs.emplace_back(kBlock, 0.0f);
        }
        for (int c = 0; c < channels; ++c)
        {
            inViews.emplace_back(inputs[c].data(), kBlock);
            outViews.emplace_back(outputs[c].data(), kBlock);
        }
    }

    // The record of a block that moves every parameter from one setting to
    // the other, as the plug-in core fills it.
    static void SetRamp(CParamsVariations& variations, const float* fromValues, const float* toValues)
    {
        const CParamsValues from(CBrannelEQ::kParamCount, fromValues);
        CParamsValues step(CBrannelEQ::kParamCount, toValues);
        step.ToRampStep(from, kBlock);
        variations.SetCount(2);
        variations.SetValues(0, from);
        variations.SetValues(1, step);
    }

    int channels;
    std::vector<std::vector<float>> inputs;
    std::vector<std::vector<float>> outputs;
    std::vector<CAudioStream> inViews;
    std::vector<CAudioStream> outViews;
    // Blocks alternate between the two settings.
    CParamsVariations towardsB;
    CParamsVariations towardsA;
};

void SetPerSampleCounter(benchmark::State& state, int channels)
{
    state.counters[kCounter] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock * channels,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class F> void ProcessSteady(benchmark::State& state, int channels)
{
    F filter;
    filter.Init(nullptr, true, kRate);
    filter.SetParams(CParamsValues(CBrannelEQ::kParamCount, kSettingsA));
    SHost host(channels);
    CAudioStreams inSet(channels, host.inViews.data());
    CAudioStreams outSet(channels, host.outViews.data());
    for (auto _ : state)
    {
        filter.Process(inSet, outSet, kBlock, nullptr);
        benchmark::ClobberMemory();
    }
    SetPerSampleCounter(state, channels);
}

template <class F> void ProcessRamping(benchmark::State& state, int channels)
{
    F filter;
    filter.Init(nullptr, true, kRate);
    filter.SetParams(CParamsValues(CBrannelEQ::kParamCount, kSettingsA));
    SHost host(channels);
    CAudioStreams inSet(channels, host.inViews.data());
    CAudioStreams outSet(channels, host.outViews.data());
    bool towardsB = true;
    for (auto _ : state)
    {
        filter.Process(inSet, outSet, kBlock, towardsB ? &host.towardsB : &host.towardsA);
        towardsB = !towardsB;
        benchmark::ClobberMemory();
    }
    SetPerSampleCounter(state, channels);
}

void MonoSteady(benchmark::State& state)
{
    ProcessSteady<CBrannelEQ>(state, 1);
}
void MonoRamping(benchmark::State& state)
{
    ProcessRamping<CBrannelEQ>(state, 1);
}
void StereoSteady(benchmark::State& state)
{
    ProcessSteady<TStereoFromMonoFilter<CBrannelEQ>>(state, 2);
}
void StereoRamping(benchmark::State& state)
{
    ProcessRamping<TStereoFromMonoFilter<CBrannelEQ>>(state, 2);
}

// The reference: the same chain written as one plain loop in float, gain
// and three direct-form sections per sample.
struct SReferenceSection
{
    float c0, c1, c2, f1, f2;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
};

SReferenceSection ReferenceOf(const Zarvo::Audio::DSP::Filters::CBiquadSection& s)
{
    SReferenceSection r;
    r.c0 = static_cast<float>(s.inputCoeff0);
    r.c1 = static_cast<float>(s.inputCoeff1);
    r.c2 = static_cast<float>(s.inputCoeff2);
    r.f1 = static_cast<float>(s.outputCoeff1);
    r.f2 = static_cast<float>(s.outputCoeff2);
    return r;
}

inline float Step(SReferenceSection& s, float x)
{
    const float y = s.c0 * x + s.c1 * s.x1 + s.c2 * s.x2 + s.f1 * s.y1 + s.f2 * s.y2;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

void Reference(benchmark::State& state)
{
    CBrannelEQ eq;
    eq.Init(nullptr, true, kRate);
    eq.SetParams(CParamsValues(CBrannelEQ::kParamCount, kSettingsA));
    const float gain = eq.GetGainStage().GetGain();
    SReferenceSection peak = ReferenceOf(eq.GetPeak().GetSection());
    SReferenceSection low = ReferenceOf(eq.GetLowShelf().GetSection());
    SReferenceSection high = ReferenceOf(eq.GetHighShelf().GetSection());
    const std::vector<float> input = Noise(kBlock, 1);
    std::vector<float> output(kBlock);
    for (auto _ : state)
    {
        for (int i = 0; i < kBlock; ++i)
            output[i] = Step(high, Step(low, Step(peak, input[i] * gain)));
        benchmark::ClobberMemory();
    }
    SetPerSampleCounter(state, 1);
}

BENCHMARK(Reference);
BENCHMARK(MonoSteady);
BENCHMARK(MonoRamping);
BENCHMARK(StereoSteady);
BENCHMARK(StereoRamping);

// Shows the runs as usual and keeps each one's time per sample per channel.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto counter = run.counters.find(kCounter);
            if (counter != run.counters.end())
                seconds[run.benchmark_name()] = counter->second.value;
        }
    }

    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto reference = reporter.seconds.find("Reference");
    if (reference == reporter.seconds.end() || !(reference->second > 0.0))
        return 0;
    std::printf("\nns per sample per channel, and ratio to the reference loop (%.3f ns):\n",
                reference->second * 1e9);
    for (const char* name : {"MonoSteady", "MonoRamping", "StereoSteady", "StereoRamping"})
    {
        const auto found = reporter.seconds.find(name);
        if (found != reporter.seconds.end())
            std::printf("  %-14s %8.3f ns  %6.2fx\n", name, found->second * 1e9,
                        found->second / reference->second);
    }
    return 0;
}
