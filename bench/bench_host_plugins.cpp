// Cost of the built plug-ins as a host sees it: each plug-in's library is
// opened with dlopen and driven only through its VST 2 record, as the test
// host does (44100 Hz, 512-frame blocks, noise on every input, a three-band
// setting), in ns per sample per channel, at rest and with a parameter
// changing before every block (Frequency for ours). Beside BrannelEQStereo
// and BrannelEQMono it measures a peer, the "3 Band EQ" of the DPF plug-ins,
// when it is installed (Debian: dpf-plugins-vst; skipped otherwise). After
// the runs the ratios are printed: each plug-in at rest against the peer at
// rest, and each plug-in's changing case against its own rest.
//
// Run it from a release build (the plug-ins are built with it):
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVO_BUILD_TESTS=OFF
//   cmake --build build-release --target bench_host_plugins
//   build-release/bench/bench_host_plugins --benchmark_repetitions=5
// Another peer library: --peer=/path/to/library.so (its parameter 4 moves).

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BenchSignals.h"
#include "RatioReporter.h"
#include "Platform/VST2/AEffect.h"

namespace
{

constexpr float kRate = 44100.0f;
constexpr int kBlock = 512;
using ZarvoBench::kPerSampleCounter;

std::string g_peer = "/usr/lib/vst/3BandEQ-vst.so";

intptr_t QuietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

// A plug-in library opened and its effect made, as the test host does; the
// entry point is VSTPluginMain, or main in older plug-ins.
class CPlugin
{
public:
    explicit CPlugin(const std::string& path)
    {
        m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_library == nullptr)
            return;
        using Entry = AEffect* (*)(audioMasterCallback);
        void* entry = dlsym(m_library, "VSTPluginMain");
        if (entry == nullptr)
            entry = dlsym(m_library, "main");
        if (entry != nullptr)
            m_effect = reinterpret_cast<Entry>(entry)(&QuietHost);
        if (m_effect == nullptr)
            return;
        Dispatch(effOpen);
        Dispatch(effSetSampleRate, 0, 0, kRate);
        Dispatch(effSetBlockSize, 0, kBlock);
        Dispatch(effMainsChanged, 0, 1);
    }
    ~CPlugin()
    {
        if (m_effect != nullptr)
        {
            Dispatch(effMainsChanged, 0, 0);
            Dispatch(effClose);
        }
        if (m_library != nullptr)
            dlclose(m_library);
    }
    CPlugin(const CPlugin&) = delete;
    CPlugin& operator=(const CPlugin&) = delete;

    AEffect* Effect() const { return m_effect; }
    intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, float opt = 0.0f)
    {
        return m_effect->dispatcher(m_effect, opcode, index, value, nullptr, opt);
    }
    std::string ParameterName(int index)
    {
        char text[256] = {};
        m_effect->dispatcher(m_effect, effGetParamName, index, 0, text, 0.0f);
        return text;
    }
    // The index of the parameter of that name, or -1.
    int FindParameter(const char* name)
    {
        for (int i = 0; i < m_effect->numParams; ++i)
        {
            if (ParameterName(i) == name)
                return i;
        }
        return -1;
    }

private:
    void* m_library = nullptr;
    AEffect* m_effect = nullptr;
};

using ZarvoBench::Noise;

struct SCase
{
    const char* name;
    std::string path;
    // (parameter name, normalised value) of the setting.
    std::vector<std::pair<const char*, float>> setting;
    // The parameter that changes before every block, between two values.
    const char* moving;
    float from;
    float to;
};

// Ours: Gain -3 dB, 1000 Hz, 1.5 octaves, Low +6, Mid -4, High +3 dB; the
// frequency moves between 1000 and 1300 Hz. The peer: low +6, mid -4,
// high +3 dB (of +-24 dB); its low-mid frequency moves between 220 and
// 300 Hz.
std::vector<SCase> Cases()
{
    const std::string dir = ZARVO_PLUGIN_DIR;
    const std::vector<std::pair<const char*, float>> ours = {
        {"Gain", 0.4625f}, {"Frequency", 0.0445f}, {"Bandwidth", 0.2986f},
        {"Low", 0.575f},   {"Mid", 0.45f},         {"High", 0.5375f}};
    return {
        {"BrannelEQStereo", dir + "/BrannelEQStereo.so", ours, "Frequency", 0.0445f, 0.0582f},
        {"BrannelEQMono", dir + "/BrannelEQMono.so", ours, "Frequency", 0.0445f, 0.0582f},
        {"Peer3BandEQ", g_peer, {{"Low", 0.625f}, {"Mid", 0.4167f}, {"High", 0.5625f}}, "Low-Mid Freq", 0.22f,
         0.3f},
    };
}

void Run(benchmark::State& state, const SCase& c, bool changing)
{
    CPlugin plugin(c.path);
    AEffect* effect = plugin.Effect();
    if (effect == nullptr)
    {
        state.SkipWithError(("cannot load " + c.path).c_str());
        return;
    }
    for (const auto& setting : c.setting)
    {
        const int index = plugin.FindParameter(setting.first);
        if (index >= 0)
            effect->setParameter(effect, index, setting.second);
    }
    int moving = plugin.FindParameter(c.moving);
    if (moving < 0)
        moving = effect->numParams > 4 ? 4 : 0;
    const int inputs = effect->numInputs;
    const int outputs = effect->numOutputs;
    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
    std::vector<float*> inPointers;
    std::vector<float*> outPointers;
    for (int i = 0; i < inputs; ++i)
        in.push_back(Noise(kBlock, 1 + static_cast<std::uint32_t>(i)));
    for (int o = 0; o < outputs; ++o)
        out.emplace_back(kBlock, 0.0f);
    for (auto& channel : in)
        inPointers.push_back(channel.data());
    for (auto& channel : out)
        outPointers.push_back(channel.data());
    // Warm up: the setting settles.
    for (int block = 0; block < 64; ++block)
        effect->processReplacing(effect, inPointers.data(), outPointers.data(), kBlock);

    bool flip = false;
    for (auto _ : state)
    {
        if (changing)
        {
            effect->setParameter(effect, moving, flip ? c.from : c.to);
            flip = !flip;
        }
        effect->processReplacing(effect, inPointers.data(), outPointers.data(), kBlock);
        benchmark::ClobberMemory();
    }
    const int channels = outputs > 0 ? outputs : 1;
    ZarvoBench::SetPerSampleCounter(state, kBlock, channels);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "--peer=", 7) == 0)
        {
            g_peer = argv[i] + 7;
            for (int j = i; j < argc - 1; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    }
    static const std::vector<SCase> cases = Cases();
    for (const SCase& c : cases)
    {
        void* probe = dlopen(c.path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (probe == nullptr)
        {
            std::printf("%s skipped: %s not found\n", c.name, c.path.c_str());
            continue;
        }
        dlclose(probe);
        for (bool changing : {false, true})
        {
            const std::string name = std::string(c.name) + (changing ? "/ChangingEveryBlock" : "/AtRest");
            benchmark::RegisterBenchmark(name.c_str(), [&c, changing](benchmark::State& state)
                                         { Run(state, c, changing); });
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ZarvoBench::CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto find = [&](const std::string& name)
    {
        const auto found = reporter.seconds.find(name);
        return found != reporter.seconds.end() ? found->second : 0.0;
    };
    const double peer = find("Peer3BandEQ/AtRest");
    std::printf("\nns per sample per channel; x peer at rest (%.3f ns); changing / own rest\n", peer * 1e9);
    for (const SCase& c : cases)
    {
        const double rest = find(std::string(c.name) + "/AtRest");
        const double changing = find(std::string(c.name) + "/ChangingEveryBlock");
        if (!(rest > 0.0))
            continue;
        std::printf("  %-16s at rest %7.3f ns", c.name, rest * 1e9);
        if (peer > 0.0)
            std::printf(" (%5.2fx peer)", rest / peer);
        if (changing > 0.0)
            std::printf("   changing %7.3f ns (%5.2fx own rest)", changing * 1e9, changing / rest);
        std::printf("\n");
    }
    return 0;
}
