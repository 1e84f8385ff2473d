// Whether the audio thread ever waits for the parameters' listeners: one
// product's plug-in made in process through its entry point (built once per
// product, as the editor benchmark is: BRANNELEQ_PRODUCT names it,
// bench_param_events for the stereo plug-in, bench_param_events_mono for
// the mono one), with the editor closed (argument 0) or open on the factory
// skin on the headless display back end (argument 1).
//
// An audio thread (the host answers "real time" for it) makes 1,000,000
// calls: setParameter on the six DSP parameters with a new value each time
// and, every eighth call, effSetProgram to the next factory program, with a
// 64-frame block before every fourth call. Meanwhile the benchmark's own
// thread (the host answers "user" for it) changes the same programs and
// parameters without a pause, and idles the editor about every millisecond
// while it is open. Its program changes store every parameter and so raise
// every parameter's value-changed event, with the editor's listeners when
// it is open.
//
// A call waited when the audio thread made a voluntary context switch
// during it (getrusage(RUSAGE_THREAD) before and after each call; the host
// callback takes no lock). It reports, as counters, the calls, the calls
// that waited, the worst call time, the calls that were preempted (an
// involuntary switch: a busy machine, not the plug-in) and the worst time
// of a call that was neither, and the same for the blocks.
//
// Run it from a release build:
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVO_BUILD_TESTS=OFF
//   cmake --build build-release --target bench_param_events bench_param_events_mono
//   build-release/bench/bench_param_events; build-release/bench/bench_param_events_mono

#include "Platform/Display/Headless/Headless.h"
#include "Platform/VST2/AEffect.h"
#include "Zarvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zarvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zarvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "ZarvoExt/VSTPlugin/VSTPlug.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern "C" AEffect* VSTPluginMain(audioMasterCallback audioMaster);

#ifndef BRANNELEQ_PRODUCT
#define BRANNELEQ_PRODUCT "Stereo"
#endif

namespace
{

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr int kCalls = 1000000;
constexpr int kCallsPerBlock = 4;
constexpr int kCallsPerProgramChange = 8;
// The six DSP parameters (VST parameter 0 is bypass).
constexpr int kFirstParameter = 1;
constexpr int kParameters = 6;
constexpr int kPrograms = 10;

thread_local bool t_audioThread = false;

// Takes no lock, so that no wait is the host's.
intptr_t Host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    switch (opcode)
    {
    case audioMasterVersion:
        return 2400;
    case audioMasterGetCurrentProcessLevel:
        return t_audioThread ? kVstProcessLevelRealtime : kVstProcessLevelUser;
    case audioMasterSizeWindow:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
        return 1;
    default:
        return 0;
    }
}

double NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// The calling thread's voluntary and involuntary context switches.
std::pair<long, long> Switches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

// Calls that made a voluntary context switch (waited), calls that were
// preempted, the worst call time and the worst of a call that was neither.
struct SWaits
{
    template <class Call> void Measure(Call call)
    {
        const std::pair<long, long> before = Switches();
        const double start = NowNs();
        call();
        const double spent = NowNs() - start;
        const std::pair<long, long> after = Switches();
        if (after.first != before.first)
            ++waits;
        else if (after.second != before.second)
            ++preempted;
        else
            worstUnswitchedNs = std::max(worstUnswitchedNs, spent);
        worstNs = std::max(worstNs, spent);
        ++calls;
    }
    long calls = 0;
    long waits = 0;
    long preempted = 0;
    double worstNs = 0.0;
    double worstUnswitchedNs = 0.0;
};

// The factory skin of the program's data folder.
std::string FactorySkinPath()
{
    char* path = nullptr;
    Zarvo::Audio::Plugin::GetPluginDataPath(path);
    std::string folder = path != nullptr ? path : "";
    delete[] path;
    return folder.empty() ? "" : folder + "/Skins/default.xml";
}

// One instance, streaming, its editor opened on request.
class CInstance
{
public:
    CInstance()
    {
        m_effect = VSTPluginMain(&Host);
        if (m_effect == nullptr)
            return;
        auto* plug = static_cast<ZarvoExt::VSTPlugin::CVSTPlug*>(static_cast<AudioEffect*>(m_effect->object));
        auto* editor =
            dynamic_cast<Zarvo::Audio::Plugin::CAudioPluginSkinGUI*>(plug->GetInternals().GetGUI());
        if (editor != nullptr)
        {
            const std::string skin = FactorySkinPath();
            plug->GetInternals().GetConnections().GetDefaultSettings()->SetSkinFile(skin.c_str());
            editor->SetConnections(&plug->GetInternals().GetConnections());
        }
        Dispatch(effOpen);
        Dispatch(effSetSampleRate, 0, 0, nullptr, kRate);
        Dispatch(effSetBlockSize, 0, kBlock);
        Dispatch(effMainsChanged, 0, 1);
        m_inputs.assign(static_cast<size_t>(std::max(m_effect->numInputs, 1)), std::vector<float>(kBlock));
        m_outputs.assign(static_cast<size_t>(std::max(m_effect->numOutputs, 1)), std::vector<float>(kBlock));
        for (size_t c = 0; c < m_inputs.size(); ++c)
            for (int k = 0; k < kBlock; ++k)
                m_inputs[c][static_cast<size_t>(k)] =
                    0.25f * static_cast<float>((k * 37 + 11 * c) % 64) / 64.0f;
        for (auto& channel : m_inputs)
            m_inputPointers.push_back(channel.data());
        for (auto& channel : m_outputs)
            m_outputPointers.push_back(channel.data());
    }
    ~CInstance()
    {
        if (m_effect == nullptr)
            return;
        if (m_bEditorOpen)
            Dispatch(effEditClose);
        Dispatch(effMainsChanged, 0, 0);
        Dispatch(effClose);
    }
    CInstance(const CInstance&) = delete;
    CInstance& operator=(const CInstance&) = delete;

    bool IsMade() const
    {
        return m_effect != nullptr && m_effect->numParams >= kFirstParameter + kParameters;
    }
    intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f)
    {
        return m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt);
    }
    void Block()
    {
        m_effect->processReplacing(m_effect, m_inputPointers.data(), m_outputPointers.data(), kBlock);
    }
    void SetParameter(int index, float value) { m_effect->setParameter(m_effect, index, value); }

    // effEditGetRect and effEditOpen in a host window (any id: the headless
    // back end makes the window without looking at it), then a few idles.
    bool OpenEditor()
    {
        ERect* rect = nullptr;
        if (Dispatch(effEditGetRect, 0, 0, &rect) != 1 || rect == nullptr)
            return false;
        if (Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{0x5a5a})) != 1)
            return false;
        m_bEditorOpen = true;
        for (int i = 0; i < 20; ++i)
            Dispatch(effEditIdle);
        return true;
    }

private:
    AEffect* m_effect = nullptr;
    bool m_bEditorOpen = false;
    std::vector<std::vector<float>> m_inputs;
    std::vector<std::vector<float>> m_outputs;
    std::vector<float*> m_inputPointers;
    std::vector<float*> m_outputPointers;
};

// A new value for call i, different from the one before it on the same
// parameter.
float ValueOf(long i)
{
    return 0.2f + 0.6f * static_cast<float>((i * 7919) % 1000) / 1000.0f;
}

void BM_AudioThreadBesideAnotherThreadsChanges(benchmark::State& state)
{
    const bool editorOpen = state.range(0) != 0;
    CInstance instance;
    if (!instance.IsMade())
    {
        state.SkipWithError("the plug-in was not made");
        return;
    }
    if (editorOpen && !instance.OpenEditor())
    {
        state.SkipWithError("the editor did not open");
        return;
    }
    SWaits calls;
    SWaits blocks;
    long otherChanges = 0;
    for (auto _ : state)
    {
        std::atomic<bool> done{false};
        std::thread audio(
            [&]
            {
                t_audioThread = true;
                for (int i = 0; i < 64; ++i)
                    instance.Block();
                int program = 0;
                for (long i = 0; i < kCalls; ++i)
                {
                    if (i % kCallsPerBlock == 0)
                        blocks.Measure([&] { instance.Block(); });
                    if (i % kCallsPerProgramChange == 0)
                    {
                        program = program % kPrograms + 1;
                        calls.Measure([&] { instance.Dispatch(effSetProgram, 0, program); });
                    }
                    else
                    {
                        const int index = kFirstParameter + static_cast<int>(i % kParameters);
                        const float value = ValueOf(i);
                        calls.Measure([&] { instance.SetParameter(index, value); });
                    }
                }
                done = true;
            });
        int program = kPrograms / 2;
        double lastIdle = NowNs();
        for (long i = 0; !done.load(std::memory_order_relaxed); ++i)
        {
            program = program % kPrograms + 1;
            instance.Dispatch(effSetProgram, 0, program);
            for (int p = 0; p < kParameters; ++p)
                instance.SetParameter(kFirstParameter + p, ValueOf(i * kParameters + p + 500));
            ++otherChanges;
            if (editorOpen && NowNs() - lastIdle > 1e6)
            {
                instance.Dispatch(effEditIdle);
                lastIdle = NowNs();
            }
        }
        audio.join();
    }
    state.counters["calls"] = static_cast<double>(calls.calls);
    state.counters["call_waits"] = static_cast<double>(calls.waits);
    state.counters["worst_call_us"] = calls.worstNs / 1e3;
    state.counters["calls_preempted"] = static_cast<double>(calls.preempted);
    state.counters["worst_unswitched_call_us"] = calls.worstUnswitchedNs / 1e3;
    state.counters["blocks"] = static_cast<double>(blocks.calls);
    state.counters["block_waits"] = static_cast<double>(blocks.waits);
    state.counters["worst_block_us"] = blocks.worstNs / 1e3;
    state.counters["blocks_preempted"] = static_cast<double>(blocks.preempted);
    state.counters["worst_unswitched_block_us"] = blocks.worstUnswitchedNs / 1e3;
    state.counters["other_rounds"] = static_cast<double>(otherChanges);
    std::printf("BrannelEQ" BRANNELEQ_PRODUCT ", editor %s: %ld of %ld calls waited (worst %.1f us; %ld "
                "preempted, worst of the others %.1f us), %ld of %ld blocks waited (worst %.1f us; %ld "
                "preempted, worst of the others %.1f us)\n",
                editorOpen ? "open" : "closed", calls.waits, calls.calls, calls.worstNs / 1e3,
                calls.preempted, calls.worstUnswitchedNs / 1e3, blocks.waits, blocks.calls,
                blocks.worstNs / 1e3, blocks.preempted, blocks.worstUnswitchedNs / 1e3);
}
BENCHMARK(BM_AudioThreadBesideAnotherThreadsChanges)
    ->ArgName("editor")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The editor reads and writes the global settings: a scratch
    // configuration folder keeps the user's own out of the measurement.
    char scratch[] = "/tmp/bench_param_events.XXXXXX";
    if (mkdtemp(scratch) == nullptr)
    {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", scratch, 1);

    int status = 0;
    if (!Platform::Display::Headless::Select())
    {
        std::fprintf(stderr, "the headless display back end could not be selected\n");
        status = 1;
    }
    else if (!std::ifstream(FactorySkinPath()).good())
    {
        std::fprintf(stderr, "%s is missing: the data folder link beside the program or the build's skin\n",
                     FactorySkinPath().c_str());
        status = 1;
    }
    else
    {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            status = 1;
        else
        {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return status;
}
