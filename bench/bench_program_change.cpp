// Cost of a program change on the audio thread, as a host makes it on a
// MIDI program change: BrannelEQStereo's library is opened with dlopen and
// driven only through its VST 2 record, as the test host does (44100 Hz,
// 64-frame blocks, noise on both inputs). The same thread processes the
// blocks and makes the calls, and the host answers that it processes in
// real time there. Each round processes a block, then times one of two
// things, in turns, so that both share one run: effSetProgram to the next
// factory program (1 .. 10, then 1 again), or six setParameter calls that
// give the same six DSP parameters new values (Gain, Frequency, Bandwidth,
// Low, Mid, High). Only the calls are timed, not the blocks.
//
// It reports the median, the 99th percentile and the maximum of each in
// microseconds, the first program change of the run on its own, and the
// ratio of the medians (program change / six parameters).
//
// Run it from a release build (the plug-ins are built with it):
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVO_BUILD_TESTS=OFF
//   cmake --build build-release --target bench_program_change
//   build-release/bench/bench_program_change --benchmark_repetitions=3

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchSignals.h"
#include "Platform/VST2/AEffect.h"

namespace
{

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
// Rounds of one run: half of them time a program change.
constexpr int kRounds = 20000;

thread_local bool t_audioThread = false;

// Answers the version, and the process level: real time on the thread that
// processes, user elsewhere.
intptr_t Host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == 23) // audioMasterGetCurrentProcessLevel
        return t_audioThread ? 2 : 1;
    return 0;
}

double NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

struct SFigures
{
    double median = 0.0;
    double p99 = 0.0;
    double max = 0.0;
};

SFigures FiguresOf(std::vector<double> samples)
{
    SFigures figures;
    if (samples.empty())
        return figures;
    std::sort(samples.begin(), samples.end());
    figures.median = samples[samples.size() / 2];
    figures.p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    figures.max = samples.back();
    return figures;
}

void ProgramChangeAgainstSixParameters(benchmark::State& state)
{
    const std::string path = std::string(ZARVO_PLUGIN_DIR) + "/BrannelEQStereo.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        state.SkipWithError(("cannot load " + path).c_str());
        return;
    }
    using Entry = AEffect* (*)(audioMasterCallback);
    auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
    AEffect* effect = entry != nullptr ? entry(&Host) : nullptr;
    if (effect == nullptr)
    {
        dlclose(library);
        state.SkipWithError("no effect");
        return;
    }
    auto dispatch = [effect](int32_t opcode, int32_t index = 0, intptr_t value = 0, float opt = 0.0f)
    { return effect->dispatcher(effect, opcode, index, value, nullptr, opt); };
    dispatch(effOpen);
    dispatch(effSetSampleRate, 0, 0, kRate);
    dispatch(effSetBlockSize, 0, kBlock);
    dispatch(effMainsChanged, 0, 1);

    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
    std::vector<float*> inPointers;
    std::vector<float*> outPointers;
    for (int i = 0; i < effect->numInputs; ++i)
        in.push_back(ZarvoBench::Noise(kBlock, 1 + static_cast<std::uint32_t>(i)));
    for (int o = 0; o < effect->numOutputs; ++o)
        out.emplace_back(kBlock, 0.0f);
    for (auto& channel : in)
        inPointers.push_back(channel.data());
    for (auto& channel : out)
        outPointers.push_back(channel.data());

    t_audioThread = true;
    auto block = [&] { effect->processReplacing(effect, inPointers.data(), outPointers.data(), kBlock); };
    for (int i = 0; i < 64; ++i)
        block();

    std::vector<double> programChanges;
    std::vector<double> parameterSets;
    programChanges.reserve(kRounds);
    parameterSets.reserve(kRounds);
    double first = 0.0;
    bool firstTaken = false;
    int program = 0;
    int flip = 0;
    for (auto _ : state)
    {
        for (int round = 0; round < kRounds; ++round)
        {
            block();
            if ((round & 1) == 0)
            {
                program = program % 10 + 1;
                const double start = NowNs();
                dispatch(effSetProgram, 0, program);
                const double spent = NowNs() - start;
                programChanges.push_back(spent);
                if (!firstTaken)
                {
                    first = spent;
                    firstTaken = true;
                }
            }
            else
            {
                flip ^= 1;
                const float base = flip != 0 ? 0.3f : 0.6f;
                const double start = NowNs();
                for (int p = 1; p <= 6; ++p)
                    effect->setParameter(effect, p, base + 0.01f * static_cast<float>(p));
                parameterSets.push_back(NowNs() - start);
            }
        }
    }
    t_audioThread = false;

    const SFigures change = FiguresOf(programChanges);
    const SFigures params = FiguresOf(parameterSets);
    state.counters["change_median_us"] = change.median / 1e3;
    state.counters["change_p99_us"] = change.p99 / 1e3;
    state.counters["change_max_us"] = change.max / 1e3;
    state.counters["change_first_us"] = first / 1e3;
    state.counters["six_params_median_us"] = params.median / 1e3;
    state.counters["six_params_p99_us"] = params.p99 / 1e3;
    state.counters["six_params_max_us"] = params.max / 1e3;
    state.counters["median_ratio"] = params.median > 0.0 ? change.median / params.median : 0.0;
    std::printf("program change: median %.3f us, p99 %.3f us, max %.3f us, first %.3f us\n",
                change.median / 1e3, change.p99 / 1e3, change.max / 1e3, first / 1e3);
    std::printf("six setParameter calls: median %.3f us, p99 %.3f us, max %.3f us\n", params.median / 1e3,
                params.p99 / 1e3, params.max / 1e3);
    std::printf("medians: program change / six parameters = %.2f\n",
                params.median > 0.0 ? change.median / params.median : 0.0);

    dispatch(effMainsChanged, 0, 0);
    dispatch(effClose);
    dlclose(library);
}

} // namespace

BENCHMARK(ProgramChangeAgainstSixParameters)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
