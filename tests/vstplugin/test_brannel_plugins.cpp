// The two plug-in libraries as a host sees them: each copied beside its
// data folder, loaded with dlopen and driven through its AEffect only.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BrannelEQ/BrannelEQ.h"
#include "FifoSupport.h"
#include "TestHost/Audio.h"
#include "VSTTestSupport.h"
#include "Zarvo/Audio/Plugin/MIDIController.h"

using namespace ZarvoTest;
using TestHost::AudioData;
using TestHost::Effect;
using TestHost::Host;

namespace
{

struct SProduct
{
    const char* library;
    const char* name;
    int32_t uniqueID;
    const char* effectName;
    int channels;
};

const SProduct kProducts[] = {
    {ZARVO_STEREO_PLUGIN, "BrannelEQStereo", 0x34377a32, "Ostrel's Brannel EQ (Stereo)", 2},
    {ZARVO_MONO_PLUGIN, "BrannelEQMono", 0x38313136, "Ostrel's Brannel EQ (Mono)", 1},
};

const SProduct& Mono()
{
    return kProducts[1];
}

std::unique_ptr<Effect> Load(Host& host, const CInstalledPlugin& plugin)
{
    std::string error;
    std::unique_ptr<Effect> effect = host.Load(plugin.Library(), error);
    EXPECT_TRUE(effect) << error;
    return effect;
}

// Processes `input` block by block through direct calls; `before` runs
// before each block with its index.
AudioData Process(Effect& effect, const AudioData& input, int blockSize, TestHost::ProcessCall call,
                  const std::function<void(int block)>& before = nullptr)
{
    TestHost::RenderOptions options;
    options.blockSize = blockSize;
    options.call = call;
    if (before)
        options.beforeBlock = [&](Effect&, int64_t frame) { before(static_cast<int>(frame / blockSize)); };
    AudioData output;
    std::string error;
    EXPECT_TRUE(effect.Render(input, options, output, error)) << error;
    return output;
}

AudioData Sine(int channels, double rate, int64_t frames, double amplitude = 0.5, double frequency = 100.0)
{
    TestHost::SignalSpec signal;
    signal.kind = TestHost::SignalKind::Sine;
    signal.channels = channels;
    signal.sampleRate = rate;
    signal.frames = frames;
    signal.amplitude = amplitude;
    signal.frequency = frequency;
    return TestHost::GenerateSignal(signal);
}

// Output over input wherever the input is loud enough to tell.
std::vector<std::pair<int64_t, double>> Ratios(const AudioData& input, const AudioData& output, int64_t from,
                                               int64_t to)
{
    std::vector<std::pair<int64_t, double>> ratios;
    for (int64_t k = from; k < to; ++k)
    {
        const double in = input.channels[0][k];
        if (std::fabs(in) > 0.1)
            ratios.emplace_back(k, output.channels[0][k] / in);
    }
    return ratios;
}

} // namespace

TEST(BrannelPlugins, ShowTheirFactsParametersAndProgramsToTheHost)
{
    for (const SProduct& product : kProducts)
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        Host host;
        std::unique_ptr<Effect> effect = Load(host, plugin);
        ASSERT_TRUE(effect);
        const TestHost::EffectInfo info = effect->Info();
        EXPECT_EQ(info.magic, 0x56737450);
        EXPECT_EQ(info.uniqueID, product.uniqueID);
        EXPECT_EQ(info.numParams, 7);
        EXPECT_EQ(info.numPrograms, 16);
        EXPECT_EQ(info.numInputs, product.channels);
        EXPECT_EQ(info.numOutputs, product.channels);
        EXPECT_EQ(info.flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks);
        EXPECT_EQ(info.effectName, product.effectName);
        EXPECT_EQ(info.product, product.effectName);
        EXPECT_EQ(info.vendor, "Ostrel Audio");
        EXPECT_EQ(info.vendorVersion, 1000);
        EXPECT_EQ(info.vstVersion, 2400);
        EXPECT_EQ(info.midiInputChannels, 16);
        EXPECT_EQ(info.midiOutputChannels, 16);
        for (const char* yes : {"sizeWindow", "conformsToWindowRules", "sendVstEvents", "sendVstMidiEvent",
                                "receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo", "bypass"})
            EXPECT_EQ(effect->CanDo(yes), 1) << yes;
        for (const char* no : {"offline", "midiProgramNames", "", "Bypass"})
            EXPECT_EQ(effect->CanDo(no), 0) << no;

        EXPECT_EQ(effect->ParameterName(0), "Bypass");
        EXPECT_EQ(effect->ParameterDisplay(0), "Off");
        EXPECT_EQ(effect->ParameterName(1), "Gain");
        EXPECT_EQ(effect->ParameterLabel(1), "dB");
        EXPECT_EQ(effect->ParameterDisplay(1), "+0");
        EXPECT_EQ(effect->ParameterName(2), "Frequency");
        EXPECT_EQ(effect->ParameterLabel(2), "Hz");
        EXPECT_EQ(effect->ParameterDisplay(2), "650");

        const char* const builtIn[] = {"Guitar Speaker", "High Pass",   "Low Pass",         "Metal",
                                       "Mid Cut",        "Mid Cut 2",   "Mid Guitar",       "Old Speaker",
                                       "Resonator Filter", "Snare Mid", "Ultra Bass"};
        EXPECT_EQ(effect->ProgramNameIndexed(0), "Default");
        EXPECT_EQ(effect->ProgramName(), "Default");
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(effect->ProgramNameIndexed(i + 1), builtIn[i]);
        for (int i = 12; i < 16; ++i)
            EXPECT_EQ(effect->ProgramNameIndexed(i), "User");
    }
}

TEST(BrannelPlugins, GainScalesTheSignalAndRampsAcrossTheNextBlock)
{
    CInstalledPlugin plugin(Mono().library, Mono().name);
    Host host;
    std::unique_ptr<Effect> effect = Load(host, plugin);
    ASSERT_TRUE(effect);
    const int block = 256;
    const AudioData input = Sine(1, 44100.0, 40 * block);
    const AudioData output = Process(*effect, input, block, TestHost::ProcessCall::Replacing,
                                     [&](int b)
                                     {
                                         if (b == 10)
                                             effect->SetParameter(1, 0.25f); // -20 dB
                                     });
    // Unity before the change, 0.1 from the block after the ramp on.
    for (const auto& [frame, ratio] : Ratios(input, output, 0, 10 * block))
        ASSERT_NEAR(ratio, 1.0, 1e-3) << frame;
    for (const auto& [frame, ratio] : Ratios(input, output, 11 * block, 40 * block))
        ASSERT_NEAR(ratio, 0.1, 1e-3) << frame;
    const std::vector<TestHost::Level> levels = TestHost::MeasureLevels(output, 20 * block, 20 * block);
    EXPECT_NEAR(levels[0].peak, 0.05, 1e-3);

    // The block of the change moves smoothly from 1 to 0.1.
    const std::vector<std::pair<int64_t, double>> ramp = Ratios(input, output, 10 * block, 11 * block);
    ASSERT_GT(ramp.size(), 100u);
    for (size_t i = 1; i < ramp.size(); ++i)
    {
        EXPECT_LE(ramp[i].second, ramp[i - 1].second + 1e-4);
        const double perSample = (ramp[i - 1].second - ramp[i].second) / (ramp[i].first - ramp[i - 1].first);
        EXPECT_LT(perSample, 0.02) << "a step at frame " << ramp[i].first;
    }
}

TEST(BrannelPlugins, BypassCrossFadesOverTenMillisecondsAtEitherRate)
{
    struct SCase
    {
        double rate;
        int fade;
    };
    for (const SCase c : {SCase{44100.0, 441}, SCase{48000.0, 480}})
    {
        SCOPED_TRACE(c.rate);
        CInstalledPlugin plugin(Mono().library, Mono().name);
        Host host;
        std::unique_ptr<Effect> effect = Load(host, plugin);
        ASSERT_TRUE(effect);
        effect->SetParameter(1, 0.25f); // the wet signal is a tenth of the dry one
        if (c.rate != 44100.0)
        {
            // A stream at 44100 Hz first, then the rate changes and the
            // stream resumes.
            Process(*effect, Sine(1, 44100.0, 1024), 256, TestHost::ProcessCall::Replacing);
        }
        const int block = 128;
        const AudioData input = Sine(1, c.rate, 20 * block, 0.5, 50.0);
        const AudioData output = Process(*effect, input, block, TestHost::ProcessCall::Replacing,
                                         [&](int b)
                                         {
                                             if (b == 4)
                                                 effect->SetParameter(0, 1.0f);
                                         });
        int fading = 0;
        int64_t last = 0;
        for (int64_t k = 0; k < input.FrameCount(); ++k)
        {
            const double in = input.channels[0][k];
            const double out = output.channels[0][k];
            if (std::fabs(in) < 1e-3)
                continue;
            const double ratio = out / in;
            if (k < 4 * block)
            {
                ASSERT_NEAR(ratio, 0.1, 1e-3) << k;
            }
            if (ratio > 0.1 + 1e-3 && ratio < 1.0 - 1e-3)
            {
                ++fading;
                last = k;
            }
            if (k >= 4 * block + c.fade)
            {
                ASSERT_NEAR(ratio, 1.0, 1e-4) << k;
            }
        }
        EXPECT_GE(fading, c.fade - 30) << "most samples of the fade are audible";
        EXPECT_LT(last, 4 * block + c.fade);
        EXPECT_GE(last, 4 * block + c.fade - 10);
    }
}

TEST(BrannelPlugins, SilentBlocksRingOutANarrowPeakWithoutAStep)
{
    CInstalledPlugin plugin(Mono().library, Mono().name);
    Host host;
    std::unique_ptr<Effect> effect = Load(host, plugin);
    ASSERT_TRUE(effect);
    effect->SetParameter(5, 1.0f); // Mid +40 dB
    effect->SetParameter(3, 0.0f); // Bandwidth 0.01 octave
    const intptr_t tail = effect->Dispatch(effGetTailSize);
    EXPECT_GT(tail, 44100 / 10) << "a narrow +40 dB peak rings for a long time";
    EXPECT_LE(tail, 10 * 44100);

    const int block = 512;
    AudioData input = Sine(1, 44100.0, 60 * block, 0.001, 650.0);
    for (int64_t k = 20 * block; k < input.FrameCount(); ++k)
        input.channels[0][k] = 0.0f; // silence from block 20 on
    const AudioData output = Process(*effect, input, block, TestHost::ProcessCall::Replacing);
    const double before = TestHost::MeasureLevels(output, 20 * block - 64, 64)[0].peak;
    const double after = TestHost::MeasureLevels(output, 20 * block, 64)[0].peak;
    ASSERT_GT(before, 0.01);
    EXPECT_GT(after, 0.5 * before) << "the ring goes on into the silent blocks";
    for (int64_t k = 20 * block; k < 20 * block + 4 * block; ++k)
        ASSERT_LT(std::fabs(output.channels[0][k] - output.channels[0][k - 1]), 0.1 * before + 0.01) << k;
    EXPECT_GT(TestHost::MeasureLevels(output, 40 * block, block)[0].peak, 0.0);
}

TEST(BrannelPlugins, InPlaceAndAccumulatingCallsGiveTheReplacingOutput)
{
    for (const SProduct& product : kProducts)
    {
        SCOPED_TRACE(product.name);
        TestHost::SignalSpec signal;
        signal.kind = TestHost::SignalKind::Noise;
        signal.channels = product.channels;
        signal.frames = 4096;
        const AudioData input = TestHost::GenerateSignal(signal);
        AudioData outputs[3];
        const TestHost::ProcessCall calls[] = {TestHost::ProcessCall::Replacing, TestHost::ProcessCall::InPlace,
                                               TestHost::ProcessCall::Accumulating};
        for (int i = 0; i < 3; ++i)
        {
            CInstalledPlugin plugin(product.library, product.name);
            Host host;
            std::unique_ptr<Effect> effect = Load(host, plugin);
            ASSERT_TRUE(effect);
            effect->SetProgram(4); // "Metal"
            outputs[i] = Process(*effect, input, 300, calls[i]);
        }
        EXPECT_EQ(outputs[0].channels, outputs[1].channels);
        EXPECT_EQ(outputs[0].channels, outputs[2].channels);
        EXPECT_NE(outputs[0].channels, input.channels);
    }

    // The accumulating call adds into what the host's buffers hold.
    CInstalledPlugin plugin(Mono().library, Mono().name);
    Host host;
    std::unique_ptr<Effect> effect = Load(host, plugin);
    ASSERT_TRUE(effect);
    effect->SetParameter(1, 0.25f);
    effect->Resume();
    std::vector<float> in(64, 0.5f), out(64, 0.25f);
    float* inputs[] = {in.data()};
    float* outputs[] = {out.data()};
    effect->ProcessAccumulating(inputs, outputs, 64);
    effect->ProcessAccumulating(inputs, outputs, 64); // the ramp is over
    std::vector<float> fresh(64, 0.25f);
    float* freshOutputs[] = {fresh.data()};
    effect->ProcessAccumulating(inputs, freshOutputs, 64);
    for (float sample : fresh)
        EXPECT_NEAR(sample, 0.25f + 0.05f, 1e-5f);
}

TEST(BrannelPlugins, AMappedControlChangeFromAProgramChunkAutomatesTheParameter)
{
    // The chunk comes from an effect in this process over the same DSP object,
    // with input mapping 2 set up as an editor would.
    Host maker;
    std::string error;
    std::unique_ptr<Effect> source = maker.Create(
        [](audioMasterCallback master) -> AEffect*
        {
            ZarvoExt::VSTPlugin::CVSTPlug* effect = ZarvoExt::VSTPlugin::CreatePlugin(
                master, 1, new PluginsFilters::CBrannelEQ(), nullptr, nullptr, nullptr, 20.0);
            return effect != nullptr ? effect->getAeffect() : nullptr;
        },
        error);
    ASSERT_TRUE(source) << error;
    ZarvoExt::VSTPlugin::CVSTPlug& vst = EffectOf(*source);
    vst.GetInternals().GetUseGlobalMIDIInput().SetValue(false);
    Zarvo::Audio::Plugin::IMIDICCSetting& mapping = vst.GetInternals().GetMIDIController().GetInputCCSettings().GetAt(2);
    mapping.SetChannel(0);
    mapping.SetNumber(7);
    mapping.SetMin(20.0f);
    mapping.SetMax(20000.0f);
    mapping.SetCurve(Zarvo::Audio::Plugin::kParamValueCurveLinear);
    mapping.SetEnabled(true);
    std::vector<char> chunk;
    ASSERT_TRUE(source->GetChunk(true, chunk));

    CInstalledPlugin plugin(Mono().library, Mono().name);
    Host host;
    std::unique_ptr<Effect> effect = Load(host, plugin);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->SetChunk(chunk, true), 1);
    host.ClearCalls();
    const std::vector<VstMidiEvent> events = {TestHost::MakeMidiEvent(0xB4, 7, 127),
                                              TestHost::MakeMidiEvent(0x90, 60, 100)};
    EXPECT_EQ(effect->SendEvents(events), 1);
    EXPECT_FLOAT_EQ(effect->GetParameter(2), (20000.0f - 20.0f) / 21980.0f);
    const std::vector<TestHost::HostCall> automations = host.CallsOf(audioMasterAutomate);
    ASSERT_EQ(automations.size(), 1u);
    EXPECT_EQ(automations[0].index, 2);
    EXPECT_FLOAT_EQ(automations[0].opt, (20000.0f - 20.0f) / 21980.0f);
    const std::vector<TestHost::HostCall> echoed = host.CallsOf(audioMasterProcessEvents);
    ASSERT_EQ(echoed.size(), 1u);
    EXPECT_EQ(echoed[0].events.size(), 2u);
}

TEST(BrannelPlugins, ChunksRestoreAFreshInstanceOfTheLibrary)
{
    CInstalledPlugin plugin(kProducts[0].library, kProducts[0].name);
    std::vector<char> program;
    std::vector<char> bank;
    {
        Host host;
        std::unique_ptr<Effect> effect = Load(host, plugin);
        ASSERT_TRUE(effect);
        effect->SetProgram(3);
        effect->SetParameter(0, 1.0f);
        effect->SetParameter(4, 0.75f);
        ASSERT_TRUE(effect->GetChunk(true, program));
        ASSERT_TRUE(effect->GetChunk(false, bank));
    }
    Host host;
    std::unique_ptr<Effect> effect = Load(host, plugin);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->SetChunk(program, true), 1);
    EXPECT_EQ(effect->ProgramName(), "Low Pass");
    EXPECT_EQ(effect->GetParameter(0), 1.0f);
    EXPECT_FLOAT_EQ(effect->GetParameter(4), 0.75f);

    Host other;
    std::unique_ptr<Effect> restored = Load(other, plugin);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->SetChunk(bank, false), 1);
    restored->SetProgram(3);
    EXPECT_EQ(restored->ProgramName(), "Low Pass");
    EXPECT_EQ(restored->GetParameter(0), 1.0f);
    EXPECT_FLOAT_EQ(restored->GetParameter(4), 0.75f);
}

TEST(BrannelPlugins, AFactoryPresetsFileBesideTheLibrarySetsThePrograms)
{
    CInstalledPlugin plugin(Mono().library, Mono().name);
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Presets>\n<PresetCount>20</PresetCount>\n"
                       "<UserSlotCount>4</UserSlotCount>\n";
    for (int i = 0; i < 20; ++i)
        text += "<Preset" + std::to_string(i) + "><progName>Factory " + std::to_string(i) +
                "</progName><bypass>0</bypass><inputParams><paramCount>6</paramCount><param0>" +
                std::to_string(i - 10) + "</param0></inputParams></Preset" + std::to_string(i) + ">\n";
    text += "</Presets>\n";
    WriteTextFile(plugin.DataFolder() + "/Presets/factory.presets", text);

    Host host;
    std::unique_ptr<Effect> effect = Load(host, plugin);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->ProgramCount(), 24);
    EXPECT_EQ(effect->ProgramName(), "Factory 0");
    EXPECT_FLOAT_EQ(effect->GetParameter(1), (-10.0f + 40.0f) / 80.0f);
    EXPECT_EQ(effect->ProgramNameIndexed(19), "Factory 19");
    for (int i = 20; i < 24; ++i)
        EXPECT_EQ(effect->ProgramNameIndexed(i), "User");
    effect->SetProgram(21);
    EXPECT_EQ(effect->ProgramName(), "User");
    EXPECT_FLOAT_EQ(effect->GetParameter(1), 0.5f) << "a user slot holds the defaults";
    effect->SetProgram(12);
    EXPECT_FLOAT_EQ(effect->GetParameter(1), (2.0f + 40.0f) / 80.0f);
}

TEST(BrannelPlugins, PipesInPlaceOfFactoryPresetsAndGlobalPrefNeverHoldTheEntryPoint)
{
    // VSTPluginMain reads factory.presets beside the library and the user's
    // global.pref: either, a named pipe, would keep the host in fopen for
    // ever while it scans the plug-in.
    CInstalledPlugin plugin(Mono().library, Mono().name);
    const std::string presets = plugin.DataFolder() + "/Presets/factory.presets";
    ASSERT_TRUE(MakeFifo(presets));
    CScratchFolder config;
    const std::string userFolder = config / "Ostrel Audio";
    mkdir(userFolder.c_str(), 0700);
    mkdir((userFolder + "/" + Mono().name).c_str(), 0700);
    const std::string settings = userFolder + "/" + Mono().name + "/global.pref";
    ASSERT_TRUE(MakeFifo(settings));
    const char* former = std::getenv("XDG_CONFIG_HOME");
    const std::string formerValue = former != nullptr ? former : "";
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);

    Host host;
    std::unique_ptr<Effect> effect;
    {
        CFifoGuard presetsGuard(presets);
        CFifoGuard settingsGuard(settings);
        effect = Load(host, plugin);
        EXPECT_TRUE(presetsGuard.Finish()) << presetsGuard.ElapsedMilliseconds() << " ms";
        EXPECT_TRUE(settingsGuard.Finish()) << settingsGuard.ElapsedMilliseconds() << " ms";
    }
    if (former != nullptr)
        setenv("XDG_CONFIG_HOME", formerValue.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(effect);
    // The built-in programs, as without the file.
    EXPECT_EQ(effect->ProgramCount(), 16);
    EXPECT_EQ(effect->ProgramNameIndexed(1), "Guitar Speaker");
}

namespace
{

// One input mapping of global.pref as the settings write it, with `curve`
// and `min` as given (text that this version may not read).
std::string MappingItem(int item, int number, const char* min, const char* max, const char* curve)
{
    return "<item" + std::to_string(item) + "><version>1</version><channel>0</channel><number>" +
           std::to_string(number) + "</number><enabled>1</enabled><min>" + min + "</min><max>" + max +
           "</max><curve>" + curve + "</curve></item" + std::to_string(item) + ">";
}

} // namespace

TEST(BrannelPlugins, OneValueOfGlobalPrefThatDoesNotReadLeavesEveryOtherMappingWorkingInAProcessingInstance)
{
    // The user's mappings: Bypass at CC 64, Gain at CC 24, Mid at CC 21
    // with a curve name this version does not know, High at CC 23 with a
    // decimal comma in its minimum. Each odd value costs only itself.
    CInstalledPlugin plugin(Mono().library, Mono().name);
    CScratchFolder config;
    const std::string folder = config / "Ostrel Audio";
    mkdir(folder.c_str(), 0700);
    mkdir((folder + "/" + Mono().name).c_str(), 0700);
    std::string text = "<GlobalSettings><version>2</version><inputCCSettings><itemCount>7</itemCount>";
    text += MappingItem(0, 64, "0", "1", "Linear");
    text += MappingItem(1, 24, "-40", "40", "Linear");
    text += MappingItem(5, 21, "-40", "40", "square");
    text += MappingItem(6, 23, "-12,5", "40", "Linear");
    text += "</inputCCSettings></GlobalSettings>";
    const std::string settings = folder + "/" + Mono().name + "/global.pref";
    {
        FILE* file = std::fopen(settings.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    const char* former = std::getenv("XDG_CONFIG_HOME");
    const std::string formerValue = former != nullptr ? former : "";
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    Host host;
    std::unique_ptr<Effect> effect = Load(host, plugin);
    if (former != nullptr)
        setenv("XDG_CONFIG_HOME", formerValue.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(effect);
    effect->Open();
    effect->SetSampleRate(48000.0f);
    effect->SetBlockSize(64);
    effect->Resume();

    struct SCase
    {
        int number;
        int value;
        int parameter;
        float expected;
    };
    // Linear over -40..40 dB is the parameter's own range: CC value v gives
    // v / 127. The unknown curve reads as Linear; the High mapping keeps its
    // factory minimum, so only its top end is checked.
    const SCase cases[] = {
        {24, 0, 1, 0.0f}, {24, 127, 1, 1.0f}, {21, 127, 5, 1.0f}, {21, 0, 5, 0.0f},
        {21, 32, 5, 32.0f / 127.0f}, {23, 127, 6, 1.0f}, {64, 127, 0, 1.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE("CC " + std::to_string(c.number) + " = " + std::to_string(c.value));
        const std::vector<VstMidiEvent> events = {TestHost::MakeMidiEvent(0xB0, static_cast<uint8_t>(c.number),
                                                                          static_cast<uint8_t>(c.value))};
        EXPECT_EQ(effect->SendEvents(events), 1);
        EXPECT_NEAR(effect->GetParameter(c.parameter), c.expected, 1e-4f);
    }
}

TEST(BrannelPlugins, ScannersAndLoadersInTheOrdersHostsUseGetDefinedAnswers)
{
    CInstalledPlugin plugin(kProducts[0].library, kProducts[0].name);
    Host host;
    std::string error;
    {
        // A scanner: open, version, name, vendor, category, can-do, mains 0
        // without resume, close.
        std::unique_ptr<Effect> scanned = Load(host, plugin);
        ASSERT_TRUE(scanned);
        scanned->Open();
        EXPECT_EQ(scanned->Dispatch(effGetVstVersion), 2400);
        EXPECT_EQ(scanned->DispatchText(effGetEffectName), kProducts[0].effectName);
        EXPECT_EQ(scanned->DispatchText(effGetVendorString), "Ostrel Audio");
        EXPECT_EQ(scanned->Dispatch(effGetPlugCategory), 0);
        EXPECT_EQ(scanned->CanDo("receiveVstMidiEvent"), 1);
        scanned->Suspend();
        scanned->Close();
    }
    // A scanner that asks the category before opening and leaves its
    // instance open while another is scanned.
    std::unique_ptr<Effect> left = Load(host, plugin);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->Dispatch(effGetPlugCategory), 0);
    left->Open();
    {
        std::unique_ptr<Effect> second = Load(host, plugin);
        ASSERT_TRUE(second);
        second->Open();
        second->SetSampleRate(0.0f);
        second->SetBlockSize(0);
        EXPECT_EQ(second->Info().numParams, 7);
    }

    // An instance load, then a reload of a saved song.
    std::unique_ptr<Effect> instance = Load(host, plugin);
    ASSERT_TRUE(instance);
    instance->Open();
    instance->SetSampleRate(48000.0f);
    instance->SetBlockSize(256);
    for (int i = 0; i < instance->ParameterCount(); ++i)
    {
        instance->ParameterName(i);
        instance->ParameterDisplay(i);
        instance->ParameterLabel(i);
        instance->GetParameter(i);
    }
    instance->Resume();
    std::vector<char> chunk;
    ASSERT_TRUE(instance->GetChunk(false, chunk));
    for (int i = 0; i < instance->ParameterCount(); ++i)
        instance->SetParameter(i, 0.3f);
    instance->Resume();
    instance->SetProgram(0);
    EXPECT_EQ(instance->SetChunk(chunk, false), 1);
    instance->Resume();
    AudioData output = Process(*instance, Sine(2, 48000.0, 2048), 256, TestHost::ProcessCall::Replacing);
    EXPECT_GT(TestHost::MeasureLevels(output)[0].peak, 0.4);

    // Numbers outside the parameters and programs.
    for (const int index : {-1, 7, 9999})
    {
        SCOPED_TRACE(index);
        instance->SetParameter(index, 0.7f);
        EXPECT_EQ(instance->GetParameter(index), 0.0f);
        EXPECT_EQ(instance->ParameterName(index), "");
        EXPECT_EQ(instance->ParameterDisplay(index), "");
        EXPECT_EQ(instance->ParameterLabel(index), "");
        EXPECT_EQ(instance->Dispatch(effCanBeAutomated, index), 0);
        EXPECT_EQ(instance->ProgramNameIndexed(index < 0 ? index : index + 9), "");
    }
    instance->SetProgram(9999);
    EXPECT_EQ(instance->Program(), 0);
    instance->Suspend();
    instance->Close();
    left->Close();

    // Only the version question comes without an effect.
    for (const TestHost::HostCall& call : host.Calls())
    {
        if (call.effect == nullptr)
        {
            EXPECT_EQ(call.opcode, audioMasterVersion);
        }
    }
}

// A host that asks the editor's rectangle while it scans, with no X display
// and nothing in the data folder: the rectangle comes at once, of an empty
// editor, and the editor cannot be opened.
TEST(BrannelPlugins, WithoutDisplayOrSkinsTheEditorIsEmptyAndAnswersAtOnce)
{
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    for (const SProduct& product : kProducts)
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        Host host;
        std::unique_ptr<Effect> effect = Load(host, plugin);
        ASSERT_TRUE(effect);
        ERect* rect = nullptr;
        EXPECT_EQ(effect->Dispatch(effEditGetRect, 0, 0, &rect), 1);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->right - rect->left, 0);
        EXPECT_EQ(rect->bottom - rect->top, 0);
        // Nothing to show it in: the host's open is refused.
        EXPECT_EQ(effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<intptr_t>(0x3a00007))),
                  0);
        effect->Dispatch(effEditClose);
        effect->Close();
    }
    if (!savedDisplay.empty())
        setenv("DISPLAY", savedDisplay.c_str(), 1);
}

// The test host's --info lists the editor among the flags.
TEST(BrannelPlugins, TheTestHostsInfoNamesTheEditor)
{
    CInstalledPlugin plugin(Mono().library, Mono().name);
    const std::string command = std::string("'") + ZARVO_TESTHOST_TOOL + "' '" + plugin.Library() + "' --info 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_NE(output.find("flags          0x00000031 editor replacing chunks"), std::string::npos) << output;
}

TEST(BrannelPlugins, AHostWithoutVersionGetsNoEffect)
{
    CInstalledPlugin plugin(Mono().library, Mono().name);
    Host host;
    host.SetAnswer(audioMasterVersion, 0);
    std::string error;
    EXPECT_FALSE(host.Load(plugin.Library(), error));
}

TEST(BrannelPlugins, NoThreadOutlivesTheLastInstanceAndTheLibraryReloads)
{
    CInstalledPlugin plugin(kProducts[0].library, kProducts[0].name);
    const int threadsBefore = TestHost::CountProcessThreads();
    for (int round = 0; round < 2; ++round)
    {
        Host host;
        std::unique_ptr<Effect> first = Load(host, plugin);
        std::unique_ptr<Effect> second = Load(host, plugin);
        ASSERT_TRUE(first && second);
        first->Resume();
        Process(*second, Sine(2, 44100.0, 1024), 256, TestHost::ProcessCall::Replacing);
        first->Close();
        second->Close();
        EXPECT_EQ(TestHost::CountProcessThreads(), threadsBefore) << "round " << round;
    }
}

TEST(BrannelPlugins, AScriptModelRunsTheLoopThreadOnlyWhileInstancesLive)
{
    CInstalledPlugin plugin(kProducts[1].library, kProducts[1].name);
    mkdir((plugin.DataFolder() + "/Model").c_str(), 0755);
    WriteTextFile(plugin.DataFolder() + "/Model/model.model",
                  "<MODEL><PARAM id=\"level\" min=\"-40\" max=\"40\" default=\"0\" persistent=\"true\"/>"
                  "<PARAM_LINK from=\"dsp.input1\" to=\"level\"/></MODEL>");
    const int threadsBefore = TestHost::CountProcessThreads();
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        Host host;
        std::unique_ptr<Effect> first = Load(host, plugin);
        std::unique_ptr<Effect> second = Load(host, plugin);
        ASSERT_TRUE(first && second);
        EXPECT_GT(TestHost::CountProcessThreads(), threadsBefore) << "the script model's loop thread";
        first->SetParameter(1, 0.75f);
        Process(*first, Sine(1, 44100.0, 1024), 256, TestHost::ProcessCall::Replacing);
        first->Close();
        EXPECT_GT(TestHost::CountProcessThreads(), threadsBefore) << "the second instance still holds it";
        second->Close();
        EXPECT_EQ(TestHost::CountProcessThreads(), threadsBefore);
    }
}
