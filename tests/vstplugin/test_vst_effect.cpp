// The VST effect over a test DSP object, created in process and driven
// through its AEffect record by the test host.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ThreadTestSupport.h"
#include "VSTTestSupport.h"
#include "Zarvo/Audio/Plugin/MIDIController.h"

using namespace ZarvoTest;
using TestHost::Effect;
using TestHost::Host;
using ZarvoExt::VSTPlugin::CVSTPlug;

namespace
{

std::string ChunkText(Effect& effect, bool program)
{
    std::vector<char> chunk;
    if (!effect.GetChunk(program, chunk))
        return "";
    return std::string(chunk.data(), strnlen(chunk.data(), chunk.size()));
}

std::vector<char> AsChunk(const std::string& text)
{
    std::vector<char> chunk(text.begin(), text.end());
    chunk.push_back('\0');
    return chunk;
}

// Renders `blocks` blocks of `frames` samples of a constant signal.
void RenderBlocks(Effect& effect, int blocks, int frames, float level = 0.5f)
{
    const int channels = effect.Record()->numInputs > effect.Record()->numOutputs ? effect.Record()->numInputs
                                                                                 : effect.Record()->numOutputs;
    std::vector<std::vector<float>> in(channels, std::vector<float>(frames, level));
    std::vector<std::vector<float>> out(channels, std::vector<float>(frames, 0.0f));
    std::vector<float*> inPointers;
    std::vector<float*> outPointers;
    for (int c = 0; c < channels; ++c)
    {
        inPointers.push_back(in[c].data());
        outPointers.push_back(out[c].data());
    }
    for (int b = 0; b < blocks; ++b)
        effect.ProcessReplacing(inPointers.data(), outPointers.data(), frames);
}

// The host answers "real time" for a thread that sets this.
thread_local bool t_realTime = false;

} // namespace

TEST(VSTEffect, CountsFollowTheDSPObject)
{
    struct SCase
    {
        int inputs, outputs, inChannels, outChannels, programs;
        int params, numPrograms, numInputs, numOutputs;
    };
    const SCase cases[] = {
        {6, 0, 1, 1, 11, 7, 16, 1, 1},  // 11 usable programs still give 16
        {2, 0, 2, 2, 20, 3, 21, 2, 2},  // 20 give 21
        {1, 3, 2, 0, 0, 5, 16, 2, 2},   // no output channel: as many as inputs
        {0, 0, 0, 0, 0, 1, 16, 2, 2},   // no channel at all: 2 and 2
        {0, 0, 0, 1, 0, 1, 16, 1, 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.inputs << " inputs " << c.programs << " programs");
        Host host;
        std::unique_ptr<Effect> effect =
            CreateTestEffect(host, {c.inputs, c.outputs, c.inChannels, c.outChannels, c.programs, {}});
        ASSERT_TRUE(effect);
        const TestHost::EffectInfo info = effect->Info();
        EXPECT_EQ(info.numParams, c.params);
        EXPECT_EQ(info.numPrograms, c.numPrograms);
        EXPECT_EQ(info.numInputs, c.numInputs);
        EXPECT_EQ(info.numOutputs, c.numOutputs);
        EXPECT_EQ(info.flags & effFlagsHasEditor, 0) << "no editor object, no editor";
        EXPECT_EQ(effect->ParameterName(0), "Bypass");
    }
}

TEST(VSTEffect, ParameterTextsAndTheirLimits)
{
    Host host;
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXY"; // 25 characters
    std::unique_ptr<Effect> effect = CreateTestEffect(host, {2, 3, 1, 1, 0, {"Level", longName, "\xC3\xA9tage\xC3\xA9tage\xC3\xA9tage\xC3\xA9"}});
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->ParameterName(1), "In0");
    EXPECT_EQ(effect->ParameterLabel(1), "u");
    EXPECT_EQ(effect->ParameterDisplay(1), "1.00");
    EXPECT_EQ(effect->ParameterName(3), "OUT:Level");
    EXPECT_EQ(effect->ParameterName(4), "OUT:" + longName.substr(0, 19));
    // 19 bytes would cut the last two-byte character: it is left out whole.
    EXPECT_EQ(effect->ParameterName(5), "OUT:\xC3\xA9tage\xC3\xA9tage\xC3\xA9tage");
    EXPECT_EQ(effect->ParameterLabel(3), "v");
    EXPECT_EQ(effect->ParameterLabel(0), "");
    EXPECT_EQ(effect->ParameterDisplay(0), "Off");
    EXPECT_EQ(effect->Dispatch(effCanBeAutomated, 4), 1);

    Host other;
    std::unique_ptr<Effect> plain = CreateTestEffect(other, {6, 0, 1, 1, 0, {}});
    ASSERT_TRUE(plain);
    // Number 7 is beyond the parameters: the dispatcher answers empty texts.
    EXPECT_EQ(plain->ParameterName(7), "");
    CVSTPlug& vst = EffectOf(*plain);
    char text[kVstParameterTextSize] = "x";
    vst.getParameterName(7, text);
    EXPECT_STREQ(text, "Unknown");
    vst.getParameterLabel(7, text);
    EXPECT_STREQ(text, "");
}

TEST(VSTEffect, BypassParameterHasAThresholdAndTakesTheHostsBypass)
{
    Host host;
    std::unique_ptr<Effect> effect = CreateTestEffect(host, {});
    ASSERT_TRUE(effect);
    effect->SetParameter(0, 0.5f);
    EXPECT_EQ(effect->GetParameter(0), 0.0f);
    EXPECT_EQ(effect->ParameterDisplay(0), "Off");
    effect->SetParameter(0, 0.51f);
    EXPECT_EQ(effect->GetParameter(0), 1.0f);
    EXPECT_EQ(effect->ParameterDisplay(0), "On");
    effect->SetParameter(0, NAN);
    EXPECT_EQ(effect->GetParameter(0), 1.0f) << "a value that is not finite is ignored";
    EXPECT_EQ(effect->Dispatch(effSetBypass, 0, 0), 1);
    EXPECT_EQ(effect->GetParameter(0), 0.0f);
    EXPECT_EQ(effect->Dispatch(effSetBypass, 0, 1), 1);
    EXPECT_EQ(effect->GetParameter(0), 1.0f);

    // The editor's side: the bypass adapter set to 1 turns bypass off and on.
    CVSTPlug& vst = EffectOf(*effect);
    vst.GetInputAdapters().GetAdapter(0).SetValue(0.0f);
    EXPECT_EQ(effect->GetParameter(0), 0.0f);
    vst.GetInputAdapters().GetAdapter(0).SetValue(1.0f);
    EXPECT_EQ(effect->GetParameter(0), 1.0f);
    EXPECT_EQ(host.CountCalls(audioMasterAutomate), 0u) << "no gesture, no automation";
}

// While no block runs, a change is applied at once to the effect's idle
// copy of the DSP object (whose outputs and curves are shown); while blocks
// run, the next block takes it. No call but a block's ever applies values
// to the DSP object that the blocks use, so that a stream's first block
// never meets another thread inside it.
TEST(VSTEffect, InputChangesReachTheIdleCopyAtOnceOnlyWhileNoBlockRunsAndTheBlocksDSPOnlyThroughBlocks)
{
    Host host;
    std::unique_ptr<Effect> effect = CreateTestEffect(host, {});
    ASSERT_TRUE(effect);
    CTestDSP* dsp = LastTestDSP();
    const int& copyCalls = *dsp->copySetParamsCalls;
    const int own = dsp->setParamsCalls;
    const int before = copyCalls;
    effect->SetParameter(1, 0.3f);
    EXPECT_EQ(copyCalls, before + 1);
    effect->SetParameter(1, 0.3f);
    EXPECT_EQ(copyCalls, before + 1) << "an unchanged value touches nothing";
    EXPECT_FLOAT_EQ(EffectOf(*effect).GetInputAdapters().GetAt(1).GetValue(), 3.0f);
    EXPECT_EQ(dsp->setParamsCalls, own) << "a parameter change applied to the DSP object of the blocks";

    effect->SetSampleRate(44100.0f);
    effect->Resume();
    const int resumed = dsp->setParamsCalls;
    EXPECT_GT(resumed, own) << "resume applies the values";
    RenderBlocks(*effect, 1, 64);
    EXPECT_TRUE(EffectOf(*effect).IsProcessing());
    EXPECT_GT(dsp->setParamsCalls, resumed) << "the first block applies the values";
    const int streaming = dsp->setParamsCalls;
    const int copyStreaming = copyCalls;
    effect->SetParameter(1, 0.6f);
    EXPECT_EQ(dsp->setParamsCalls, streaming) << "the next block takes it";
    EXPECT_EQ(copyCalls, copyStreaming) << "the next block takes it";
    effect->Suspend();
    EXPECT_FALSE(EffectOf(*effect).IsProcessing());
    EXPECT_EQ(dsp->setParamsCalls, streaming);
    EXPECT_GT(copyCalls, copyStreaming) << "suspend applies the values";
}

// A listener of the outputs that an idle application publishes changes
// another parameter from inside it, on the same thread: the call returns
// and the application takes that value too before it ends.
TEST(VSTEffect, AParameterChangedFromInsideAnIdleApplicationIsAppliedByIt)
{
    Host host;
    std::unique_ptr<Effect> effect = CreateTestEffect(host, {2, 2, 2, 2, 0, {}});
    ASSERT_TRUE(effect);
    CVSTPlug& vst = EffectOf(*effect);
    bool armed = true;
    ZarvoTest::CActionCommand listener(
        [&]
        {
            if (!armed)
                return;
            armed = false;
            effect->SetParameter(2, 0.7f); // input 1 = 7, which output 1 mirrors
        });
    Zarvo::Core::IEventProvider& outputChanged = vst.GetOutputAdapters().GetAdapter(0).GetValueChangedEvent();
    outputChanged.AddListener(&listener);
    effect->SetParameter(1, 0.3f); // input 0 = 3, which output 0 mirrors
    outputChanged.RemoveListener(static_cast<Zarvo::Core::ICommand*>(&listener));
    EXPECT_FALSE(armed) << "the listener was not called";
    EXPECT_FLOAT_EQ(effect->GetParameter(3), 0.3f);
    EXPECT_FLOAT_EQ(effect->GetParameter(4), 0.7f) << "the value set from inside the application is not applied";
}

// While the host has the effect suspended, its output parameters are those
// of the values that the next block plays: after suspend, after a program
// change on a thread the host calls real time or on the audio thread, and
// after a block that the host makes after its suspend, followed by a
// change. Output k mirrors input k.
TEST(VSTEffect, WhileSuspendedTheOutputsAreThoseOfWhatTheNextBlockPlays)
{
    constexpr int kProgram = 3; // "Program 2": every input at 2
    struct SCase
    {
        const char* name;
        std::function<void(Effect&)> stop;
    };
    const SCase cases[] = {
        {"suspend after a change while streaming",
         [](Effect& effect)
         {
             effect.SetParameter(1, 0.6f);
             RenderBlocks(effect, 1, 64);
             effect.Suspend();
         }},
        {"a program change on a thread the host calls real time",
         [](Effect& effect)
         {
             effect.Suspend();
             std::thread thread(
                 [&effect]
                 {
                     t_realTime = true;
                     effect.SetProgram(kProgram);
                 });
             thread.join();
         }},
        {"a program change on the audio thread",
         [](Effect& effect)
         {
             effect.Suspend();
             effect.SetProgram(kProgram);
         }},
        {"a block after suspend, then a value",
         [](Effect& effect)
         {
             effect.Suspend();
             RenderBlocks(effect, 1, 64);
             effect.SetParameter(2, 0.9f);
         }},
        {"blocks after suspend, then a program change on the user's thread",
         [](Effect& effect)
         {
             effect.Suspend();
             RenderBlocks(effect, 2, 64);
             std::thread thread([&effect] { effect.SetProgram(kProgram); });
             thread.join();
         }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Host host;
        host.SetAnswer(audioMasterGetCurrentProcessLevel,
                       [] { return static_cast<intptr_t>(t_realTime ? kVstProcessLevelRealtime : 0); });
        std::unique_ptr<Effect> effect = CreateTestEffect(host, {2, 2, 2, 2, 4, {}});
        ASSERT_TRUE(effect);
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(64);
        effect->SetParameter(1, 0.3f);
        effect->SetParameter(2, 0.4f);
        effect->Resume();
        RenderBlocks(*effect, 2, 64);
        c.stop(*effect);
        for (int k = 0; k < 2; ++k)
            EXPECT_FLOAT_EQ(effect->GetParameter(3 + k), effect->GetParameter(1 + k)) << "output " << k;
    }
}

// Blocks that the host makes after its suspend play as streaming blocks
// do: the first plays the values set before it, and a change between two
// of them ramps from the values the earlier one played (the test DSP
// plays the first entry of a block's changes: the previous values).
TEST(VSTEffect, BlocksAfterSuspendRampFromOneToTheNextAsStreamingBlocksDo)
{
    for (const bool suspended : {false, true})
    {
        SCOPED_TRACE(suspended ? "after suspend" : "after resume");
        Host host;
        std::unique_ptr<Effect> effect = CreateTestEffect(host, {});
        ASSERT_TRUE(effect);
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(64);
        effect->SetParameter(1, 0.2f); // gain 2
        effect->Resume();
        if (suspended)
            effect->Suspend();
        std::vector<float> in(64, 0.5f), left(64, 0.0f), right(64, 0.0f);
        float* inputs[] = {in.data(), in.data()};
        float* outputs[] = {left.data(), right.data()};
        effect->ProcessReplacing(inputs, outputs, 64);
        EXPECT_EQ(left[0], 1.0f) << "the first block plays the values set before it";
        effect->SetParameter(1, 0.4f); // gain 4
        effect->ProcessReplacing(inputs, outputs, 64);
        EXPECT_EQ(left[0], 1.0f) << "the change does not ramp from the previous block's values";
    }
}

TEST(VSTEffect, AutomatedOutputsKeepOneGesturePerOutputUntilSuspend)
{
    Host host;
    std::unique_ptr<Effect> effect = CreateTestEffect(host, {2, 2, 1, 1, 0, {}});
    ASSERT_TRUE(effect);
    CVSTPlug& vst = EffectOf(*effect);
    Zarvo::Audio::Plugin::CMIDIController& controller = vst.GetInternals().GetMIDIController();
    controller.GetAutomationSettings().GetAt(0).SetEnabled(true);
    controller.GetAutomationSettings().GetAt(1).SetEnabled(false);
    Zarvo::Audio::Plugin::IMIDICCSetting& mapping = controller.GetOutputCCSettings().GetAt(1);
    mapping.SetChannel(3);
    mapping.SetNumber(20);
    mapping.SetMin(0.0f);
    mapping.SetMax(4.0f);
    mapping.SetEnabled(true);
    effect->SetParameter(2, 0.3f); // input 1 = 3, which output 1 mirrors
    host.ClearCalls();

    effect->SetSampleRate(44100.0f);
    effect->SetBlockSize(441);
    effect->Resume(); // publishes once
    // 2205 samples per publication at 20 per second: blocks 5 and 10 publish.
    RenderBlocks(*effect, 10, 441);
    effect->Suspend();

    const std::vector<TestHost::HostCall> begins = host.CallsOf(audioMasterBeginEdit);
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0].index, 3) << "output 0 is VST parameter 3";
    const std::vector<TestHost::HostCall> automations = host.CallsOf(audioMasterAutomate);
    ASSERT_EQ(automations.size(), 3u);
    for (const TestHost::HostCall& call : automations)
    {
        EXPECT_EQ(call.index, 3);
        EXPECT_FLOAT_EQ(call.opt, 0.1f); // input 0 = 1 of 0..10
    }
    const std::vector<TestHost::HostCall> ends = host.CallsOf(audioMasterEndEdit);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].index, 3);
    EXPECT_FALSE(vst.GetOutputAdapters().GetAdapter(0).IsCapturing());
    EXPECT_FLOAT_EQ(effect->GetParameter(4), 0.3f) << "output 1 is updated without automation";

    const std::vector<TestHost::HostCall> midi = host.CallsOf(audioMasterProcessEvents);
    ASSERT_EQ(midi.size(), 3u);
    for (const TestHost::HostCall& call : midi)
    {
        ASSERT_EQ(call.events.size(), 1u);
        const VstMidiEvent event = TestHost::AsMidiEvent(call.events[0]);
        EXPECT_EQ(event.type, kVstMidiType);
        EXPECT_EQ(event.byteSize, 24);
        EXPECT_EQ(static_cast<unsigned char>(event.midiData[0]), 0xB2);
        EXPECT_EQ(event.midiData[1], 20);
        EXPECT_EQ(event.midiData[2], static_cast<int>(0.75f * 127.0f + 0.5f));
    }
}

TEST(VSTEffect, OutputControlChangesClampToTheMappingsRange)
{
    struct SCase
    {
        float input; // mirrored by output 0
        int expected;
        int channel;
        int status;
    };
    const SCase cases[] = {
        {0.1f, 0, 1, 0xB0},   // below the minimum: f(0) * 127 + 0.5
        {0.9f, 127, 16, 0xBF}, // above the maximum: capped at 127
        {0.5f, 64, 0, 0xB0},   // channel 0 is sent on channel 1
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.input);
        Host host;
        std::unique_ptr<Effect> effect = CreateTestEffect(host, {1, 1, 1, 1, 0, {}});
        ASSERT_TRUE(effect);
        Zarvo::Audio::Plugin::IMIDICCSetting& mapping =
            EffectOf(*effect).GetInternals().GetMIDIController().GetOutputCCSettings().GetAt(0);
        mapping.SetChannel(c.channel);
        mapping.SetNumber(200); // masked to 7 bits
        mapping.SetMin(2.0f);
        mapping.SetMax(8.0f);
        mapping.SetEnabled(true);
        effect->SetParameter(1, c.input);
        host.ClearCalls();
        effect->Resume();
        const std::vector<TestHost::HostCall> midi = host.CallsOf(audioMasterProcessEvents);
        ASSERT_EQ(midi.size(), 1u);
        ASSERT_EQ(midi[0].events.size(), 1u);
        const VstMidiEvent event = TestHost::AsMidiEvent(midi[0].events[0]);
        EXPECT_EQ(static_cast<unsigned char>(event.midiData[0]), c.status);
        EXPECT_EQ(event.midiData[1], 200 & 0x7F);
        EXPECT_EQ(event.midiData[2], c.expected);
    }
}

TEST(VSTEffect, IncomingControlChangesFollowTheInputMappingsAndAllEventsGoBack)
{
    Host host;
    std::unique_ptr<Effect> effect = CreateTestEffect(host, {2, 0, 1, 1, 0, {}});
    ASSERT_TRUE(effect);
    CVSTPlug& vst = EffectOf(*effect);
    Zarvo::Audio::Plugin::CMIDIController& controller = vst.GetInternals().GetMIDIController();
    Zarvo::Audio::Plugin::IMIDICCSetting& mapping = controller.GetInputCCSettings().GetAt(2);
    mapping.SetChannel(4);
    mapping.SetNumber(7);
    mapping.SetMin(2.0f);
    mapping.SetMax(6.0f);
    mapping.SetEnabled(true);
    Zarvo::Audio::Plugin::IMIDICCSetting& bypass = controller.GetInputCCSettings().GetAt(0);
    bypass.SetChannel(0);
    bypass.SetNumber(64);
    bypass.SetEnabled(true);
    host.ClearCalls();

    const std::vector<VstMidiEvent> events = {
        TestHost::MakeMidiEvent(0x94, 7, 127), // note on: passed on only
        TestHost::MakeMidiEvent(0xB4, 7, 127), // channel 5: no match, but the last message
        TestHost::MakeMidiEvent(0xB3, 64, 127), // bypass on, any channel
        TestHost::MakeMidiEvent(0xB3, 7, 127), // channel 4, cc 7: In1 := 6
    };
    EXPECT_EQ(effect->SendEvents(events), 1);
    EXPECT_FLOAT_EQ(effect->GetParameter(2), 0.6f);
    EXPECT_EQ(effect->GetParameter(0), 1.0f);
    const std::vector<TestHost::HostCall> automations = host.CallsOf(audioMasterAutomate);
    ASSERT_EQ(automations.size(), 2u);
    EXPECT_EQ(automations[0].index, 0);
    EXPECT_EQ(automations[1].index, 2);
    const std::vector<TestHost::HostCall> echoed = host.CallsOf(audioMasterProcessEvents);
    ASSERT_EQ(echoed.size(), 1u);
    ASSERT_EQ(echoed[0].events.size(), events.size());
    EXPECT_EQ(std::memcmp(&echoed[0].events[0], &events[0], sizeof(VstMidiEvent)), 0);

    int channel = 0, number = 0, value = 0;
    controller.GetLastMessage().GetMessage(channel, number, value);
    EXPECT_EQ(channel, 4);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(value, 127);
}

TEST(VSTEffect, ProgramsAndChunksHandleTheirEdgeCases)
{
    Host host;
    std::unique_ptr<Effect> effect = CreateTestEffect(host, {2, 0, 1, 1, 3, {}});
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->ProgramCount(), 16);
    EXPECT_EQ(effect->ProgramNameIndexed(0), "Default");
    EXPECT_EQ(effect->ProgramNameIndexed(2), "Program 1");
    EXPECT_EQ(effect->ProgramNameIndexed(4), "User");
    EXPECT_EQ(effect->ProgramNameIndexed(15), "User");

    effect->SetProgram(2);
    EXPECT_EQ(effect->Program(), 2);
    EXPECT_FLOAT_EQ(effect->GetParameter(1), 0.1f);
    effect->SetProgram(-3);
    EXPECT_EQ(effect->Program(), 0) << "a negative program selects 0";
    effect->SetProgram(16);
    EXPECT_EQ(effect->Program(), 0);
    EXPECT_FLOAT_EQ(effect->GetParameter(1), 0.1f) << "program 0's default";

    // A long name is kept whole and shown cut.
    std::string name(40, 'n');
    effect->Dispatch(effSetProgramName, 0, 0, name.data());
    EXPECT_EQ(std::string(EffectOf(*effect).GetInternals().GetProgramName()), name);
    EXPECT_EQ(effect->ProgramName(), name.substr(0, 23));

    // Program chunk: root "Preset", size counts the NUL.
    void* data = nullptr;
    const intptr_t size = effect->Dispatch(effGetChunk, 1, 0, &data);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, static_cast<intptr_t>(std::strlen(static_cast<char*>(data)) + 1));
    EXPECT_NE(std::string(static_cast<char*>(data)).find("<Preset>"), std::string::npos);

    char empty[] = "";
    EXPECT_EQ(effect->Dispatch(effSetChunk, 1, 0, empty), 0);
    EXPECT_EQ(effect->SetChunk(AsChunk("<Preset><bro"), true), 0);
    EXPECT_EQ(std::string(EffectOf(*effect).GetInternals().GetProgramName()), name) << "a bad chunk changes nothing";

    // A bank that does not parse changes nothing: the program in use with
    // its edits, and the stored programs, stay.
    effect->SetProgram(3);
    effect->SetParameter(1, 0.7f);
    char mine[] = "Mine";
    effect->Dispatch(effSetProgramName, 0, 0, mine);
    const std::string bank = ChunkText(*effect, false);
    EXPECT_EQ(effect->SetChunk(AsChunk("not a bank"), false), 0);
    EXPECT_EQ(effect->SetChunk(AsChunk(bank.substr(0, bank.size() / 2)), false), 0);
    EXPECT_EQ(effect->Program(), 3);
    EXPECT_EQ(effect->ProgramName(), "Mine");
    EXPECT_FLOAT_EQ(effect->GetParameter(1), 0.7f);
    EXPECT_EQ(effect->ProgramNameIndexed(0), name.substr(0, 23));
    EXPECT_EQ(effect->ProgramNameIndexed(2), "Program 1");
    EXPECT_EQ(ChunkText(*effect, false), bank);
}

TEST(VSTEffect, ChunksRestoreNameBypassAndValuesInAFreshInstance)
{
    Host host;
    std::unique_ptr<Effect> effect = CreateTestEffect(host, {2, 0, 1, 1, 0, {}});
    ASSERT_TRUE(effect);
    effect->SetParameter(0, 1.0f);
    effect->SetParameter(1, 0.25f);
    effect->SetParameter(2, 0.75f);
    char name[] = "Mine";
    effect->Dispatch(effSetProgramName, 0, 0, name);
    const std::string program = ChunkText(*effect, true);
    effect->SetProgram(5);
    effect->SetParameter(1, 0.5f);
    char other[] = "Fifth";
    effect->Dispatch(effSetProgramName, 0, 0, other);
    const std::string bank = ChunkText(*effect, false);
    ASSERT_FALSE(program.empty());
    ASSERT_FALSE(bank.empty());

    Host freshHost;
    std::unique_ptr<Effect> fresh = CreateTestEffect(freshHost, {2, 0, 1, 1, 0, {}});
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->SetChunk(AsChunk(program), true), 1);
    EXPECT_EQ(fresh->ProgramName(), "Mine");
    EXPECT_EQ(fresh->GetParameter(0), 1.0f);
    EXPECT_FLOAT_EQ(fresh->GetParameter(1), 0.25f);
    EXPECT_FLOAT_EQ(fresh->GetParameter(2), 0.75f);
    EXPECT_EQ(freshHost.CountCalls(audioMasterAutomate), 0u) << "a state read for the host is not automation";

    Host bankHost;
    std::unique_ptr<Effect> restored = CreateTestEffect(bankHost, {2, 0, 1, 1, 0, {}});
    ASSERT_TRUE(restored);
    restored->SetProgram(5);
    EXPECT_EQ(restored->SetChunk(AsChunk(bank), false), 1);
    EXPECT_EQ(restored->ProgramName(), "Fifth");
    EXPECT_FLOAT_EQ(restored->GetParameter(1), 0.5f);
    EXPECT_EQ(restored->ProgramNameIndexed(0), "Mine");
    restored->SetProgram(0);
    EXPECT_EQ(restored->GetParameter(0), 1.0f);
    EXPECT_FLOAT_EQ(restored->GetParameter(2), 0.75f);
}

TEST(VSTEffect, ADSPWithoutOutputChannelsPassesTheInputThrough)
{
    Host host;
    std::unique_ptr<Effect> effect = CreateTestEffect(host, {1, 0, 2, 0, 0, {}});
    ASSERT_TRUE(effect);
    effect->SetParameter(1, 0.5f); // a gain of 5 would show if the DSP wrote
    effect->Resume();
    std::vector<float> left(8, 0.25f), right(8, -0.5f), outLeft(8, 0.0f), outRight(8, 0.0f);
    float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    effect->ProcessReplacing(inputs, outputs, 8);
    EXPECT_EQ(outLeft, left);
    EXPECT_EQ(outRight, right);

    // Each output on the other channel's input: each still gets its own
    // input.
    float* crossed[] = {right.data(), left.data()};
    effect->ProcessReplacing(inputs, crossed, 8);
    EXPECT_EQ(right, std::vector<float>(8, 0.25f));
    EXPECT_EQ(left, std::vector<float>(8, -0.5f));
}

TEST(VSTEffect, HostsThatRefuseOrGiveNothingGetNoEffect)
{
    Host host;
    host.SetAnswer(audioMasterVersion, 0);
    std::string error;
    EXPECT_FALSE(host.Create(&TestDSPEntry, error));

    EXPECT_EQ(ZarvoExt::VSTPlugin::CreatePlugin(&Host::Callback, 1, nullptr, nullptr, nullptr, nullptr, 20.0), nullptr);
}
