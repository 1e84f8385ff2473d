// Cost of the equaliser's audio path: the mono equaliser and the stereo
// wrapper processing blocks of 512 samples of noise at 44100 Hz with
// non-flat settings, in ns per sample per channel, through the one-pass
// chain (Kernel with the widest vectors the CPU has, KernelAvx2 with AVX2 at
// most, KernelSse2 with SSE2 only) and through the
// sections one after another (Sections, the reference path), each steady
// and ramping in every block (two-entry records, as the plug-in core makes
// them): Frequency moving (all three biquads ramp) or Mid only (the peak
// ramps). A fused loop (gain plus three biquads per sample, in float, on
// the same coefficients) runs in the same program on the same noise; after
// the runs each case's ratio to it is printed, and the ratios of kernel to
// sections and of ramping to steady.
//
// Run it from a release build:
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVO_BUILD_TESTS=OFF
//   cmake --build build-release --target bench_dsp_equaliser
//   build-release/bench/bench_dsp_equaliser --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchSignals.h"
#include "RatioReporter.h"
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
using ZarvoBench::kPerSampleCounter;

const float kSettingsA[CBrannelEQ::kParamCount] = {-3.0f, 1000.0f, 1.5f, 6.0f, -4.0f, 3.0f};
// The settings a ramping block moves to and from: Frequency alone, or Mid
// alone.
const float kFrequencyMoved[CBrannelEQ::kParamCount] = {-3.0f, 1300.0f, 1.5f, 6.0f, -4.0f, 3.0f};
const float kMidMoved[CBrannelEQ::kParamCount] = {-3.0f, 1000.0f, 1.5f, 6.0f, 2.0f, 3.0f};

using ZarvoBench::Noise;

// Buffers and views of a host, and the plug-in core's record of changes.
struct SHost
{
    SHost(int channels, const float* moved)
        : channels(channels), towardsB(2, CBrannelEQ::kParamCount), towardsA(2, CBrannelEQ::kParamCount)
    {
        SetRamp(towardsB, kSettingsA, moved);
        SetRamp(towardsA, moved, kSettingsA);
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
    ZarvoBench::SetPerSampleCounter(state, kBlock, channels);
}

void SetProcessing(CBrannelEQ& eq, CBrannelEQ::EProcessing processing)
{
    eq.SetProcessing(processing);
}

void SetProcessing(TStereoFromMonoFilter<CBrannelEQ>& eq, CBrannelEQ::EProcessing processing)
{
    eq.GetLeft().SetProcessing(processing);
    eq.GetRight().SetProcessing(processing);
}

// Blocks of one filter class, processed one way; `moved` null for steady
// blocks, else the setting every block ramps to or from.
template <class F>
void Process(benchmark::State& state, int channels, CBrannelEQ::EProcessing processing, const float* moved)
{
    F filter;
    filter.Init(nullptr, true, kRate);
    filter.SetParams(CParamsValues(CBrannelEQ::kParamCount, kSettingsA));
    SetProcessing(filter, processing);
    SHost host(channels, moved != nullptr ? moved : kSettingsA);
    CAudioStreams inSet(channels, host.inViews.data());
    CAudioStreams outSet(channels, host.outViews.data());
    bool towardsB = true;
    for (auto _ : state)
    {
        const IParamsVariations* variations = nullptr;
        if (moved != nullptr)
        {
            variations = towardsB ? &host.towardsB : &host.towardsA;
            towardsB = !towardsB;
        }
        filter.Process(inSet, outSet, kBlock, variations);
        benchmark::ClobberMemory();
    }
    SetPerSampleCounter(state, channels);
}

const struct SWay
{
    const char* name;
    CBrannelEQ::EProcessing processing;
} kWays[] = {
    {"Kernel", CBrannelEQ::kFused},
    {"KernelSse2", CBrannelEQ::kFusedSse2},
    {"KernelAvx2", CBrannelEQ::kFusedAvx2},
    {"Sections", CBrannelEQ::kSectionBySection},
};

const struct SMotion
{
    const char* name;
    const float* moved;
} kMotions[] = {
    {"Steady", nullptr},
    {"RampFrequency", kFrequencyMoved},
    {"RampMid", kMidMoved},
};

// Registers every case: <way>/<Mono|Stereo>/<motion>.
void RegisterCases()
{
    for (const SWay& way : kWays)
    {
        for (int channels : {1, 2})
        {
            for (const SMotion& motion : kMotions)
            {
                const std::string name =
                    std::string(way.name) + (channels == 1 ? "/Mono/" : "/Stereo/") + motion.name;
                const CBrannelEQ::EProcessing processing = way.processing;
                const float* moved = motion.moved;
                if (channels == 1)
                    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state)
                                                 { Process<CBrannelEQ>(state, 1, processing, moved); });
                else
                    benchmark::RegisterBenchmark(
                        name.c_str(), [=](benchmark::State& state)
                        { Process<TStereoFromMonoFilter<CBrannelEQ>>(state, 2, processing, moved); });
            }
        }
    }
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

} // namespace

int main(int argc, char** argv)
{
    RegisterCases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ZarvoBench::CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const std::map<std::string, double>& seconds = reporter.seconds;
    auto find = [&](const std::string& name)
    {
        const auto found = seconds.find(name);
        return found != seconds.end() ? found->second : 0.0;
    };
    const double reference = find("Reference");
    std::printf("\nns per sample per channel; x reference loop (%.3f ns); kernel / sections; ramping / steady\n",
                reference * 1e9);
    for (const SWay& way : kWays)
    {
        for (const char* layout : {"/Mono/", "/Stereo/"})
        {
            for (const SMotion& motion : kMotions)
            {
                const std::string name = std::string(way.name) + layout + motion.name;
                const double value = find(name);
                if (!(value > 0.0))
                    continue;
                std::printf("  %-28s %8.3f ns", name.c_str(), value * 1e9);
                if (reference > 0.0)
                    std::printf("  %6.2fx ref", value / reference);
                const double sections = find(std::string("Sections") + layout + motion.name);
                if (sections > 0.0 && way.processing != CBrannelEQ::kSectionBySection)
                    std::printf("  %6.3f of sections", value / sections);
                const double steady = find(std::string(way.name) + layout + "Steady");
                if (steady > 0.0 && motion.moved != nullptr)
                    std::printf("  %6.2fx steady", value / steady);
                std::printf("\n");
            }
        }
    }
    return 0;
}
