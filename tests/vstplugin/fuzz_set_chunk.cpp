// setChunk of both plug-in libraries on arbitrary bytes, through the test
// host as a host would call it. The first byte of an input picks the
// plug-in (bit 0: mono, else stereo) and the kind of chunk (bit 1: bank,
// else program); the rest is the chunk. Each input goes to a fresh instance,
// which afterwards still answers sanely: its program is in range, its
// parameters lie in 0..1, its own program chunk is taken back unchanged,
// and a block of a finite input gives a finite output.

#include "FuzzSupport.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestHost/Host.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define ZARVO_FUZZ_HAS_LSAN 1
#endif
#endif

namespace
{

struct SPlugin
{
    std::string library;
    std::unique_ptr<TestHost::Effect> keeper; // keeps the library loaded
    int channels = 0;
};

TestHost::Host& FuzzHost()
{
    static TestHost::Host host;
    return host;
}

// A copy of each library beside an empty data folder in the scratch folder.
std::vector<SPlugin>& Plugins()
{
    static std::vector<SPlugin> plugins = []
    {
        const std::string& folder = ZarvoFuzz::CScratchFolder::Path();
        // The plug-ins' user folder lives in the scratch folder too.
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        std::vector<SPlugin> loaded(2);
        const char* sources[] = {ZARVO_STEREO_PLUGIN, ZARVO_MONO_PLUGIN};
        const char* names[] = {"BrannelEQStereo", "BrannelEQMono"};
        for (int i = 0; i < 2; ++i)
        {
            loaded[i].library = folder + "/" + names[i] + ".so";
            {
                std::ifstream in(sources[i], std::ios::binary);
                std::ofstream out(loaded[i].library, std::ios::binary);
                out << in.rdbuf();
                ZARVO_FUZZ_CHECK(in.good() && out.good(), "the plug-in library is copied");
            }
            mkdir((folder + "/" + names[i] + " data").c_str(), 0755);
            std::string error;
            {
                // What the libraries the plug-in needs (GLib's type system
                // among them) keep from their load-time initialisers is
                // theirs, not a leak of the inputs: the leak checks between
                // inputs do not count it.
#ifdef ZARVO_FUZZ_HAS_LSAN
                __lsan::ScopedDisabler loading;
#endif
                loaded[i].keeper = FuzzHost().Load(loaded[i].library, error);
            }
            if (!loaded[i].keeper)
                std::fprintf(stderr, "%s\n", error.c_str());
            ZARVO_FUZZ_CHECK(loaded[i].keeper != nullptr, "the plug-in loads");
            loaded[i].channels = loaded[i].keeper->Info().numOutputs;
        }
        return loaded;
    }();
    return plugins;
}

} // namespace

// The libraries are loaded before the run starts, so that the fuzzer sees
// their coverage from the first input on.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Plugins();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    std::vector<SPlugin>& plugins = Plugins();
    FuzzHost().ClearCalls();
    const SPlugin& plugin = plugins[data[0] & 1];
    const bool isProgram = (data[0] & 2) == 0;
    const std::vector<char> chunk(data + 1, data + size);

    std::string error;
    std::unique_ptr<TestHost::Effect> effect = FuzzHost().Load(plugin.library, error);
    ZARVO_FUZZ_CHECK(effect != nullptr, "a fresh instance loads");
    const intptr_t answer = effect->SetChunk(chunk, isProgram);
    ZARVO_FUZZ_CHECK(answer == 0 || answer == 1, "setChunk answers 0 or 1");

    const int32_t program = effect->Program();
    ZARVO_FUZZ_CHECK(program >= 0 && program < effect->ProgramCount(), "the program is in range");
    for (int32_t i = 0; i < effect->ParameterCount(); ++i)
    {
        const float value = effect->GetParameter(i);
        ZARVO_FUZZ_CHECK(value >= 0.0f && value <= 1.0f, "a parameter lies in 0..1");
        (void)effect->ParameterDisplay(i);
    }
    for (int32_t i = 0; i < effect->ProgramCount(); ++i)
        (void)effect->ProgramNameIndexed(i);

    // The instance's own state goes back and forth unchanged.
    std::vector<char> first;
    ZARVO_FUZZ_CHECK(effect->GetChunk(true, first), "the state is written");
    ZARVO_FUZZ_CHECK(effect->SetChunk(first, true) == 1, "the written state is read back");
    std::vector<char> second;
    ZARVO_FUZZ_CHECK(effect->GetChunk(true, second), "the state is written again");
    if (first != second)
        std::fprintf(stderr, "first:\n%.*s\nsecond:\n%.*s\n", static_cast<int>(first.size()), first.data(),
                     static_cast<int>(second.size()), second.data());
    ZARVO_FUZZ_CHECK(first == second, "a state read back is written the same");
    std::vector<char> bank;
    ZARVO_FUZZ_CHECK(effect->GetChunk(false, bank), "the bank is written");

    // A block of a quiet sine gives a finite output.
    effect->SetSampleRate(44100.0f);
    effect->SetBlockSize(64);
    effect->Resume();
    std::vector<std::vector<float>> in(plugin.channels, std::vector<float>(64)), out(plugin.channels,
                                                                                     std::vector<float>(64));
    std::vector<float*> inputs, outputs;
    for (int c = 0; c < plugin.channels; ++c)
    {
        for (int k = 0; k < 64; ++k)
            in[c][k] = 0.1f * std::sin(0.3f * static_cast<float>(k));
        inputs.push_back(in[c].data());
        outputs.push_back(out[c].data());
    }
    for (int block = 0; block < 4; ++block)
        effect->ProcessReplacing(inputs.data(), outputs.data(), 64);
    for (const std::vector<float>& channel : out)
        for (float sample : channel)
            ZARVO_FUZZ_CHECK(std::isfinite(sample), "the output is finite");
    effect->Suspend();
    effect->Close();
    return 0;
}
