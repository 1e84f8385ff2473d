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
// The second benchmark asks the same of hosts that answer the process level
// otherwise (argument: 0 real time on the processing thread and user
// elsewhere, 1 user for every thread, 2 real time for every thread, 3 no
// answer) while another thread reads bank chunks without a pause, as a host
// saving its session or an editor's state changes keep the program lock
// busy: it reports the audio thread's program changes (median, 99th
// percentile, maximum) and how many of the other thread's chunks came back
// empty.
//
// The third asks it of a pool of workers that take turns (first argument:
// 1 the host answers user for every thread, 2 real time, 3 no answer;
// second: how many workers, 40 to 256): each worker at
// its turn changes the program (as a host delivers the instance's MIDI
// program change before its block) and then processes a block, while
// another thread reads bank chunks without a pause. The worker that changes
// the program processed its last block a pool's size of turns before. It reports the
// workers' program changes (median, 99th percentile, maximum) and how many
// took longer than 2 ms.
//
// The fourth asks it of one engine thread that runs many instances in turn
// (first argument: how many; second: 1 the host answers user for every
// thread, 3 no answer), as a host's single audio thread does: each cycle
// processes a block of every instance, and one instance in 16 changes its
// program before its block, while another thread reads bank chunks of the
// instances in turn without a pause. It reports the program changes
// (median, 99th percentile, maximum) and how many took longer than 2 ms.
//
// Run it from a release build (the plug-ins are built with it):
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVO_BUILD_TESTS=OFF
//   cmake --build build-release --target bench_program_change
//   build-release/bench/bench_program_change --benchmark_repetitions=3

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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
// How the host answers the process level (the second benchmark's argument).
std::atomic<int> g_levelAnswers{0};

// Answers the version, and the process level: by default real time on the
// thread that processes, user elsewhere.
intptr_t Host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == 23) // audioMasterGetCurrentProcessLevel
    {
        switch (g_levelAnswers.load(std::memory_order_relaxed))
        {
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 0;
        default:
            return t_audioThread ? 2 : 1;
        }
    }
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

// BrannelEQStereo opened and started, with stereo noise blocks.
struct SStartedEffect
{
    bool Start(benchmark::State& state)
    {
        const std::string path = std::string(ZARVO_PLUGIN_DIR) + "/BrannelEQStereo.so";
        library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
        {
            state.SkipWithError(("cannot load " + path).c_str());
            return false;
        }
        using Entry = AEffect* (*)(audioMasterCallback);
        auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
        effect = entry != nullptr ? entry(&Host) : nullptr;
        if (effect == nullptr)
        {
            dlclose(library);
            library = nullptr;
            state.SkipWithError("no effect");
            return false;
        }
        Dispatch(effOpen);
        Dispatch(effSetSampleRate, 0, 0, kRate);
        Dispatch(effSetBlockSize, 0, kBlock);
        Dispatch(effMainsChanged, 0, 1);
        for (int i = 0; i < effect->numInputs; ++i)
            in.push_back(ZarvoBench::Noise(kBlock, 1 + static_cast<std::uint32_t>(i)));
        for (int o = 0; o < effect->numOutputs; ++o)
            out.emplace_back(kBlock, 0.0f);
        for (auto& channel : in)
            inPointers.push_back(channel.data());
        for (auto& channel : out)
            outPointers.push_back(channel.data());
        return true;
    }
    ~SStartedEffect()
    {
        if (effect == nullptr)
            return;
        Dispatch(effMainsChanged, 0, 0);
        Dispatch(effClose);
        dlclose(library);
    }
    intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, float opt = 0.0f,
                      void* ptr = nullptr)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    void Block() { effect->processReplacing(effect, inPointers.data(), outPointers.data(), kBlock); }

    void* library = nullptr;
    AEffect* effect = nullptr;
    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
    std::vector<float*> inPointers;
    std::vector<float*> outPointers;
};

void ProgramChangeAgainstSixParameters(benchmark::State& state)
{
    g_levelAnswers = 0;
    SStartedEffect started;
    if (!started.Start(state))
        return;
    AEffect* effect = started.effect;
    auto dispatch = [&started](int32_t opcode, int32_t index = 0, intptr_t value = 0)
    { return started.Dispatch(opcode, index, value); };

    t_audioThread = true;
    auto block = [&started] { started.Block(); };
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
}

void ProgramChangeBesideChunkReads(benchmark::State& state)
{
    g_levelAnswers = static_cast<int>(state.range(0));
    SStartedEffect started;
    if (!started.Start(state))
        return;
    std::atomic<bool> stop{false};
    std::atomic<int> chunks{0};
    std::atomic<int> empty{0};
    std::thread reader(
        [&]
        {
            while (!stop.load(std::memory_order_relaxed))
            {
                void* data = nullptr;
                if (started.Dispatch(effGetChunk, 0, 0, 0.0f, &data) <= 0)
                    ++empty;
                ++chunks;
            }
        });
    t_audioThread = true;
    for (int i = 0; i < 64; ++i)
        started.Block();
    constexpr int kChanges = 2000;
    std::vector<double> changes;
    changes.reserve(kChanges);
    int program = 0;
    for (auto _ : state)
    {
        for (int round = 0; round < kChanges; ++round)
        {
            started.Block();
            program = program % 10 + 1;
            const double start = NowNs();
            started.Dispatch(effSetProgram, 0, program);
            changes.push_back(NowNs() - start);
        }
    }
    t_audioThread = false;
    stop = true;
    reader.join();
    const SFigures change = FiguresOf(changes);
    state.counters["change_median_us"] = change.median / 1e3;
    state.counters["change_p99_us"] = change.p99 / 1e3;
    state.counters["change_max_us"] = change.max / 1e3;
    state.counters["chunks"] = chunks.load();
    state.counters["empty_chunks"] = empty.load();
    std::printf(
        "answers %d: program change median %.3f us, p99 %.3f us, max %.3f us; %d of %d chunks empty\n",
        static_cast<int>(state.range(0)), change.median / 1e3, change.p99 / 1e3, change.max / 1e3,
        empty.load(), chunks.load());
}

void ProgramChangeOnAPoolOfWorkers(benchmark::State& state)
{
    g_levelAnswers = static_cast<int>(state.range(0));
    SStartedEffect started;
    if (!started.Start(state))
        return;
    const int kWorkers = static_cast<int>(state.range(1));
    constexpr int kTurns = 2000;
    std::atomic<bool> stop{false};
    std::atomic<int> chunks{0};
    std::thread reader(
        [&]
        {
            while (!stop.load(std::memory_order_relaxed))
            {
                void* data = nullptr;
                started.Dispatch(effGetChunk, 0, 0, 0.0f, &data);
                ++chunks;
            }
        });
    std::mutex mutex;
    std::condition_variable turnChanged;
    int turn = 0;
    std::vector<double> changes(kTurns, 0.0);
    for (auto _ : state)
    {
        std::vector<std::thread> workers;
        for (int w = 0; w < kWorkers; ++w)
            workers.emplace_back(
                [&, w]
                {
                    t_audioThread = true;
                    int program = w;
                    for (;;)
                    {
                        std::unique_lock<std::mutex> lock(mutex);
                        turnChanged.wait(lock, [&] { return turn >= kTurns || turn % kWorkers == w; });
                        if (turn >= kTurns)
                            return;
                        const int mine = turn;
                        lock.unlock();
                        // The first round only processes: every worker has
                        // processed a block before it changes a program.
                        if (mine >= kWorkers)
                        {
                            program = program % 10 + 1;
                            const double start = NowNs();
                            started.Dispatch(effSetProgram, 0, program);
                            changes[static_cast<size_t>(mine)] = NowNs() - start;
                        }
                        started.Block();
                        lock.lock();
                        ++turn;
                        turnChanged.notify_all();
                    }
                });
        for (std::thread& worker : workers)
            worker.join();
    }
    stop = true;
    reader.join();
    std::vector<double> timed(changes.begin() + kWorkers, changes.end());
    const int slow =
        static_cast<int>(std::count_if(timed.begin(), timed.end(), [](double ns) { return ns > 2e6; }));
    const SFigures change = FiguresOf(timed);
    state.counters["change_median_us"] = change.median / 1e3;
    state.counters["change_p99_us"] = change.p99 / 1e3;
    state.counters["change_max_us"] = change.max / 1e3;
    state.counters["over_2ms"] = slow;
    state.counters["chunks"] = chunks.load();
    std::printf(
        "answers %d, %d workers: program change median %.3f us, p99 %.3f us, max %.3f us; %d of %d over "
        "2 ms; %d chunks\n",
        static_cast<int>(state.range(0)), kWorkers, change.median / 1e3, change.p99 / 1e3, change.max / 1e3,
        slow, static_cast<int>(timed.size()), chunks.load());
}

void ProgramChangeOnOneThreadOfManyInstances(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    g_levelAnswers = static_cast<int>(state.range(1));
    std::vector<std::unique_ptr<SStartedEffect>> effects;
    for (int i = 0; i < count; ++i)
    {
        effects.emplace_back(new SStartedEffect);
        if (!effects.back()->Start(state))
            return;
    }
    std::atomic<bool> stop{false};
    std::atomic<int> chunks{0};
    std::thread reader(
        [&]
        {
            for (int i = 0; !stop.load(std::memory_order_relaxed); i = (i + 1) % count)
            {
                void* data = nullptr;
                effects[static_cast<size_t>(i)]->Dispatch(effGetChunk, 0, 0, 0.0f, &data);
                ++chunks;
            }
        });
    constexpr int kCycles = 400;
    std::vector<double> changes;
    changes.reserve(static_cast<size_t>(kCycles * count / 16 + count));
    for (auto _ : state)
    {
        std::thread engine(
            [&]
            {
                t_audioThread = true;
                for (const std::unique_ptr<SStartedEffect>& effect : effects)
                    effect->Block();
                for (int cycle = 0; cycle < kCycles; ++cycle)
                {
                    for (int i = 0; i < count; ++i)
                    {
                        SStartedEffect& effect = *effects[static_cast<size_t>(i)];
                        if (i % 16 == cycle % 16)
                        {
                            const double start = NowNs();
                            effect.Dispatch(effSetProgram, 0, 1 + (cycle + i) % 10);
                            changes.push_back(NowNs() - start);
                        }
                        effect.Block();
                    }
                }
                t_audioThread = false;
            });
        engine.join();
    }
    stop = true;
    reader.join();
    const int slow =
        static_cast<int>(std::count_if(changes.begin(), changes.end(), [](double ns) { return ns > 2e6; }));
    const SFigures change = FiguresOf(changes);
    state.counters["change_median_us"] = change.median / 1e3;
    state.counters["change_p99_us"] = change.p99 / 1e3;
    state.counters["change_max_us"] = change.max / 1e3;
    state.counters["over_2ms"] = slow;
    state.counters["chunks"] = chunks.load();
    std::printf("%d instances, answers %d: program change median %.3f us, p99 %.3f us, max %.3f us; %d of %d "
                "over 2 ms; %d chunks\n",
                count, static_cast<int>(state.range(1)), change.median / 1e3, change.p99 / 1e3, change.max / 1e3,
                slow, static_cast<int>(changes.size()), chunks.load());
}

} // namespace

BENCHMARK(ProgramChangeAgainstSixParameters)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ProgramChangeBesideChunkReads)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ProgramChangeOnAPoolOfWorkers)
    ->Args({2, 40})
    ->Args({3, 40})
    ->Args({1, 65})
    ->Args({3, 128})
    ->Args({1, 256})
    ->Args({3, 256})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ProgramChangeOnOneThreadOfManyInstances)
    ->Args({63, 1})
    ->Args({100, 1})
    ->Args({100, 3})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
