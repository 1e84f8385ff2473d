#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/VST2/AudioEffectX.h"

namespace
{

// What the host and the effect saw, in order: host calls as "host <opcode>
// <index> <value> <opt>", effect calls as the effect logs them.
struct HostCall
{
    AEffect* effect;
    int32_t opcode;
    int32_t index;
    intptr_t value;
    void* ptr;
    float opt;
};

struct Recorder
{
    std::vector<std::string> log;
    std::vector<HostCall> hostCalls;
    intptr_t answer = 1;
};

Recorder* recorder = nullptr;

std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

intptr_t recordingHost(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    if (opcode == audioMasterVersion)
        return kVstVersion;
    recorder->hostCalls.push_back({effect, opcode, index, value, ptr, opt});
    recorder->log.push_back("host " + std::to_string(opcode) + " " + std::to_string(index) + " " +
                            std::to_string(value) + " " + number(opt));
    return recorder->answer;
}

void note(const std::string& entry)
{
    if (recorder)
        recorder->log.push_back(entry);
}

class ProbeEditor : public AEffEditor
{
public:
    ProbeEditor(AudioEffect* effect, bool* deleted) : AEffEditor(effect), deleted(deleted)
    {
        rect = {0, 0, 400, 600};
    }
    ~ProbeEditor() override { *deleted = true; }
    bool getRect(ERect** r) override
    {
        note("getRect");
        *r = &rect;
        return true;
    }
    bool open(void* ptr) override
    {
        note("open " + std::to_string(reinterpret_cast<uintptr_t>(ptr)));
        systemWindow = ptr;
        return true;
    }
    void close() override { note("close editor"); }
    void idle() override { note("idle"); }
    void* window() const { return systemWindow; }

private:
    bool* deleted;
    ERect rect;
};

// An effect that logs every virtual the dispatcher reaches and answers
// recognisable values.
class ProbeEffect : public AudioEffectX
{
public:
    explicit ProbeEffect(audioMasterCallback master, bool* destroyed = nullptr, bool midi = true)
        : AudioEffectX(master, 4, 3), destroyed(destroyed), midi(midi)
    {
    }
    ~ProbeEffect() override
    {
        note("destroyed");
        if (destroyed)
            *destroyed = true;
    }

    void open() override { note("open"); }
    void close() override { note("close"); }
    void setProgram(int32_t program) override
    {
        note("setProgram " + std::to_string(program));
        AudioEffectX::setProgram(program);
    }
    void setProgramName(char* name) override { note(std::string("setProgramName ") + name); }
    void getProgramName(char* name) override { std::strcpy(name, "Current"); }
    void setParameter(int32_t index, float value) override
    {
        note("setParameter " + std::to_string(index) + " " + number(value));
    }
    float getParameter(int32_t index) override
    {
        note("getParameter " + std::to_string(index));
        return 0.5f;
    }
    void getParameterLabel(int32_t index, char* text) override
    {
        note("label " + std::to_string(index));
        std::strcpy(text, "dB");
    }
    void getParameterDisplay(int32_t index, char* text) override
    {
        note("display " + std::to_string(index));
        std::strcpy(text, "-6.0");
    }
    void getParameterName(int32_t index, char* text) override
    {
        note("name " + std::to_string(index));
        std::strcpy(text, "Gain");
    }
    void setSampleRate(float rate) override
    {
        note("setSampleRate " + number(rate));
        AudioEffectX::setSampleRate(rate);
    }
    void setBlockSize(int32_t size) override
    {
        note("setBlockSize " + std::to_string(size));
        AudioEffectX::setBlockSize(size);
    }
    void suspend() override { note("suspend"); }
    void resume() override
    {
        note("resume");
        AudioEffectX::resume();
    }
    void process(float**, float** outputs, int32_t frames) override
    {
        note("process " + std::to_string(frames));
        for (int32_t i = 0; i < frames; ++i)
            outputs[0][i] += 1.0f;
    }
    void processReplacing(float** inputs, float** outputs, int32_t frames) override
    {
        note("processReplacing " + std::to_string(frames));
        for (int32_t i = 0; i < frames; ++i)
            outputs[0][i] = inputs[0][i] * 2.0f;
    }
    int32_t getChunk(void** data, bool isPreset) override
    {
        note(std::string("getChunk ") + (isPreset ? "program" : "bank"));
        *data = chunk;
        return sizeof chunk;
    }
    int32_t setChunk(void*, int32_t size, bool isPreset) override
    {
        note("setChunk " + std::to_string(size) + (isPreset ? " program" : " bank"));
        return 1;
    }
    int32_t processEvents(VstEvents* events) override
    {
        note("processEvents " + std::to_string(events->numEvents));
        return 1;
    }
    bool canParameterBeAutomated(int32_t index) override { return index != 2; }
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override
    {
        note("programNameIndexed " + std::to_string(category) + " " + std::to_string(index));
        std::strcpy(text, "Indexed");
        return true;
    }
    int32_t getPlugCategory() override { return 1; }
    bool setBypass(bool onOff) override
    {
        note(std::string("setBypass ") + (onOff ? "on" : "off"));
        return true;
    }
    bool getEffectName(char* text) override
    {
        std::strcpy(text, "Probe");
        return true;
    }
    bool getVendorString(char* text) override
    {
        std::strcpy(text, "Vendor");
        return true;
    }
    bool getProductString(char* text) override
    {
        std::strcpy(text, "Product");
        return true;
    }
    int32_t getVendorVersion() override { return 1234; }
    int32_t canDo(const char* text) override
    {
        if (std::strcmp(text, "receiveVstMidiEvent") == 0)
            return midi ? 1 : -1;
        return std::strcmp(text, "bypass") == 0 ? 1 : 0;
    }
    int32_t getGetTailSize() override { return 99; }
    int32_t getNumMidiInputChannels() override { return 16; }
    int32_t getNumMidiOutputChannels() override { return 8; }

private:
    bool* destroyed;
    bool midi;
    char chunk[5] = {'a', 'b', 'c', 'd', '\0'};
};

// An effect that overrides nothing but the one pure virtual.
class MinimalEffect : public AudioEffectX
{
public:
    explicit MinimalEffect(audioMasterCallback master, int32_t programs = 2, int32_t params = 2)
        : AudioEffectX(master, programs, params)
    {
    }
    void processReplacing(float**, float**, int32_t) override {}
};

// An effect whose every virtual throws.
class ThrowingEffect : public AudioEffectX
{
public:
    explicit ThrowingEffect(audioMasterCallback master, bool* destroyed)
        : AudioEffectX(master, 2, 2), destroyed(destroyed)
    {
    }
    ~ThrowingEffect() override { *destroyed = true; }
    [[noreturn]] static void fail() { throw std::runtime_error("failure"); }
    void open() override { fail(); }
    void close() override { fail(); }
    void setProgram(int32_t) override { fail(); }
    int32_t getProgram() override { fail(); }
    void getParameterName(int32_t, char*) override { fail(); }
    void setParameter(int32_t, float) override { fail(); }
    float getParameter(int32_t) override { fail(); }
    void setSampleRate(float) override { fail(); }
    void suspend() override { fail(); }
    void resume() override { fail(); }
    void process(float**, float**, int32_t) override { fail(); }
    void processReplacing(float**, float**, int32_t) override { fail(); }
    void processDoubleReplacing(double**, double**, int32_t) override { fail(); }
    int32_t getChunk(void**, bool) override { fail(); }
    int32_t canDo(const char*) override { fail(); }
    int32_t getVendorVersion() override { fail(); }

private:
    bool* destroyed;
};

class VST2Interface : public ::testing::Test
{
protected:
    void SetUp() override { recorder = &record; }
    void TearDown() override { recorder = nullptr; }

    static intptr_t dispatch(AEffect* e, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                             void* ptr = nullptr, float opt = 0.0f)
    {
        return e->dispatcher(e, opcode, index, value, ptr, opt);
    }

    // The text a dispatcher call leaves in a buffer filled with 'x'.
    static std::string text(AEffect* e, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                            intptr_t* answer = nullptr)
    {
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        buffer[sizeof buffer - 1] = '\0';
        const intptr_t a = dispatch(e, opcode, index, value, buffer);
        if (answer)
            *answer = a;
        return buffer;
    }

    Recorder record;
};

} // namespace

TEST(VST2Records, KeepTheLayoutThatHostsRead)
{
    EXPECT_EQ(sizeof(AEffect), 192u);
    EXPECT_EQ(offsetof(AEffect, dispatcher), 8u);
    EXPECT_EQ(offsetof(AEffect, numPrograms), 40u);
    EXPECT_EQ(offsetof(AEffect, flags), 56u);
    EXPECT_EQ(offsetof(AEffect, initialDelay), 80u);
    EXPECT_EQ(offsetof(AEffect, object), 96u);
    EXPECT_EQ(offsetof(AEffect, uniqueID), 112u);
    EXPECT_EQ(offsetof(AEffect, processReplacing), 120u);
    EXPECT_EQ(offsetof(AEffect, processDoubleReplacing), 128u);
    EXPECT_EQ(sizeof(VstMidiEvent), 32u);
    EXPECT_EQ(offsetof(VstMidiEvent, midiData), 24u);
    EXPECT_EQ(offsetof(VstEvents, events), 16u);
    EXPECT_EQ(sizeof(ERect), 8u);
    const char magic[] = {'P', 't', 's', 'V'}; // 'VstP' as an int in memory
    EXPECT_EQ(std::memcmp(&kEffectMagic, magic, 4), 0);
}

TEST(VST2Records, NumberOpcodesAndFlagsAsHostsDo)
{
    struct Case
    {
        int32_t actual;
        int32_t expected;
    };
    const Case cases[] = {
        {effOpen, 0},
        {effClose, 1},
        {effSetProgram, 2},
        {effGetProgram, 3},
        {effSetProgramName, 4},
        {effGetProgramName, 5},
        {effGetParamLabel, 6},
        {effGetParamDisplay, 7},
        {effGetParamName, 8},
        {effSetSampleRate, 10},
        {effSetBlockSize, 11},
        {effMainsChanged, 12},
        {effEditGetRect, 13},
        {effEditOpen, 14},
        {effEditClose, 15},
        {effEditIdle, 19},
        {effGetChunk, 23},
        {effSetChunk, 24},
        {effProcessEvents, 25},
        {effCanBeAutomated, 26},
        {effGetProgramNameIndexed, 29},
        {effGetPlugCategory, 35},
        {effSetBypass, 44},
        {effGetEffectName, 45},
        {effGetVendorString, 47},
        {effGetProductString, 48},
        {effGetVendorVersion, 49},
        {effCanDo, 51},
        {effGetTailSize, 52},
        {effGetVstVersion, 58},
        {effGetNumMidiInputChannels, 78},
        {effGetNumMidiOutputChannels, 79},
        {audioMasterAutomate, 0},
        {audioMasterVersion, 1},
        {audioMasterWantMidi, 6},
        {audioMasterProcessEvents, 8},
        {audioMasterSizeWindow, 15},
        {audioMasterUpdateDisplay, 42},
        {audioMasterBeginEdit, 43},
        {audioMasterEndEdit, 44},
        {effFlagsHasEditor, 1},
        {effFlagsCanReplacing, 16},
        {effFlagsProgramChunks, 32},
        {kVstMidiType, 1},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

TEST_F(VST2Interface, TheEffectFillsItsRecordForTheHost)
{
    ProbeEffect effect(&recordingHost);
    AEffect* e = effect.getAeffect();
    EXPECT_EQ(e->magic, kEffectMagic);
    EXPECT_EQ(e->object, static_cast<AudioEffect*>(&effect));
    EXPECT_EQ(e->numPrograms, 4);
    EXPECT_EQ(e->numParams, 3);
    EXPECT_EQ(e->numInputs, 1);
    EXPECT_EQ(e->numOutputs, 1);
    EXPECT_EQ(e->flags, 0);
    EXPECT_EQ(e->version, 1);
    EXPECT_EQ(e->ioRatio, 1.0f);
    EXPECT_EQ(e->resvd1, 0);
    EXPECT_EQ(e->resvd2, 0);
    EXPECT_EQ(e->user, nullptr);
    for (char c : e->future)
        EXPECT_EQ(c, 0);
    EXPECT_TRUE(e->dispatcher && e->process && e->processReplacing && e->processDoubleReplacing &&
                e->setParameter && e->getParameter);

    effect.setNumInputs(2);
    effect.setNumOutputs(6);
    effect.setUniqueID(0x34377a32);
    effect.setInitialDelay(64);
    effect.canProcessReplacing();
    effect.programsAreChunks();
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 6);
    EXPECT_EQ(e->uniqueID, 0x34377a32);
    EXPECT_EQ(e->initialDelay, 64);
    EXPECT_EQ(e->flags, effFlagsCanReplacing | effFlagsProgramChunks);
    effect.canProcessReplacing(false);
    EXPECT_EQ(e->flags, effFlagsProgramChunks);

    MinimalEffect negative(&recordingHost, -3, -1);
    EXPECT_EQ(negative.getAeffect()->numPrograms, 0);
    EXPECT_EQ(negative.getAeffect()->numParams, 0);
}

TEST_F(VST2Interface, SetParameterAutomatedSetsTheParameterThenTellsTheHost)
{
    ProbeEffect effect(&recordingHost);
    effect.setParameterAutomated(2, 0.25f);
    EXPECT_EQ(record.log, (std::vector<std::string>{"setParameter 2 0.25", "host 0 2 0 0.25"}));
    ASSERT_EQ(record.hostCalls.size(), 1u);
    EXPECT_EQ(record.hostCalls[0].opcode, audioMasterAutomate);
    EXPECT_EQ(record.hostCalls[0].effect, effect.getAeffect());
}

TEST_F(VST2Interface, ResumeAsksForMidiOnlyWhenTheEffectReceivesMidi)
{
    ProbeEffect listener(&recordingHost);
    dispatch(listener.getAeffect(), effMainsChanged, 0, 1);
    EXPECT_EQ(record.log, (std::vector<std::string>{"resume", "host 6 0 1 0"}));
    EXPECT_EQ(record.hostCalls.at(0).effect, listener.getAeffect());

    record.log.clear();
    ProbeEffect deaf(&recordingHost, nullptr, false);
    dispatch(deaf.getAeffect(), effMainsChanged, 0, 1);
    EXPECT_EQ(record.log, (std::vector<std::string>{"resume"}));

    record.log.clear();
    MinimalEffect minimal(&recordingHost);
    dispatch(minimal.getAeffect(), effMainsChanged, 0, 1);
    EXPECT_TRUE(record.log.empty());
}

TEST_F(VST2Interface, MainsChangedReachesSuspendAndResume)
{
    ProbeEffect effect(&recordingHost, nullptr, false);
    AEffect* e = effect.getAeffect();
    EXPECT_EQ(dispatch(e, effMainsChanged, 0, 0), 0);
    EXPECT_EQ(dispatch(e, effMainsChanged, 0, 1), 0);
    dispatch(e, effMainsChanged, 0, 2);
    dispatch(e, effMainsChanged, 0, 0);
    EXPECT_EQ(record.log, (std::vector<std::string>{"suspend", "resume", "resume", "suspend"}));
}

TEST_F(VST2Interface, SampleRateAndBlockSizeAreTheHostsAndUnusableOnesAreIgnored)
{
    ProbeEffect effect(&recordingHost);
    AEffect* e = effect.getAeffect();
    EXPECT_EQ(effect.getSampleRate(), 44100.0f);
    EXPECT_EQ(effect.getBlockSize(), 1024);

    dispatch(e, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch(e, effSetBlockSize, 0, 256);
    EXPECT_EQ(effect.getSampleRate(), 48000.0f);
    EXPECT_EQ(effect.getBlockSize(), 256);
    EXPECT_EQ(record.log, (std::vector<std::string>{"setSampleRate 48000", "setBlockSize 256"}));

    record.log.clear();
    const float badRates[] = {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min(),
                              0.999f};
    for (float rate : badRates)
        dispatch(e, effSetSampleRate, 0, 0, nullptr, rate);
    for (const intptr_t size : {intptr_t(0), intptr_t(-512), intptr_t(INT_MIN), INTPTR_MIN,
                                -(intptr_t(1) << 32) + 512})
        dispatch(e, effSetBlockSize, 0, size);
    EXPECT_TRUE(record.log.empty());
    EXPECT_EQ(effect.getSampleRate(), 48000.0f);
    EXPECT_EQ(effect.getBlockSize(), 256);

    // A size past 32 bits is the largest 32-bit one, not its low bits.
    for (const intptr_t size : {(intptr_t(1) << 32) + 256, INTPTR_MAX})
    {
        dispatch(e, effSetBlockSize, 0, 256);
        dispatch(e, effSetBlockSize, 0, size);
        EXPECT_EQ(effect.getBlockSize(), INT_MAX) << size;
    }

    // The base setters keep the same rule when called directly.
    MinimalEffect minimal(&recordingHost);
    minimal.setSampleRate(0.0f);
    minimal.setBlockSize(0);
    EXPECT_EQ(minimal.getSampleRate(), 44100.0f);
    EXPECT_EQ(minimal.getBlockSize(), 1024);
}

TEST_F(VST2Interface, SetEditorRaisesTheEditorFlagAndRoutesTheEditorCalls)
{
    bool editorDeleted = false;
    {
        ProbeEffect effect(&recordingHost);
        AEffect* e = effect.getAeffect();
        ERect* rect = nullptr;
        EXPECT_EQ(dispatch(e, effEditGetRect, 0, 0, &rect), 0);
        EXPECT_EQ(dispatch(e, effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(0x2a00003))), 0);
        EXPECT_EQ(dispatch(e, effEditIdle), 0);
        EXPECT_EQ(dispatch(e, effEditClose), 0);

        ProbeEditor* editor = new ProbeEditor(&effect, &editorDeleted);
        effect.setEditor(editor);
        EXPECT_EQ(e->flags & effFlagsHasEditor, effFlagsHasEditor);
        EXPECT_EQ(effect.getEditor(), editor);
        EXPECT_EQ(editor->getEffect(), &effect);

        EXPECT_EQ(dispatch(e, effEditGetRect, 0, 0, &rect), 1);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->bottom, 400);
        EXPECT_EQ(rect->right, 600);
        EXPECT_EQ(dispatch(e, effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(0x2a00003))), 1);
        EXPECT_EQ(editor->window(), reinterpret_cast<void*>(uintptr_t(0x2a00003)));
        EXPECT_EQ(dispatch(e, effEditIdle), 1);
        EXPECT_EQ(dispatch(e, effEditClose), 1);
        EXPECT_EQ(record.log, (std::vector<std::string>{"getRect", "open " + std::to_string(0x2a00003),
                                                        "idle", "close editor"}));

        effect.setEditor(nullptr);
        EXPECT_EQ(e->flags & effFlagsHasEditor, 0);
        effect.setEditor(editor);
    }
    // The editor still attached went with the effect.
    EXPECT_TRUE(editorDeleted);
}

TEST_F(VST2Interface, TheBaseEditorShowsNothing)
{
    AEffEditor editor;
    ERect* rect = reinterpret_cast<ERect*>(uintptr_t(1));
    EXPECT_FALSE(editor.getRect(&rect));
    EXPECT_EQ(rect, nullptr);
    EXPECT_FALSE(editor.open(nullptr));
    editor.idle();
    editor.close();
    EXPECT_EQ(editor.getEffect(), nullptr);
}

TEST_F(VST2Interface, CloseRunsCloseAndDeletesTheEffect)
{
    bool destroyed = false;
    ProbeEffect* effect = new ProbeEffect(&recordingHost, &destroyed);
    AEffect* e = effect->getAeffect();
    EXPECT_EQ(dispatch(e, effOpen), 0);
    EXPECT_EQ(dispatch(e, effClose), 1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(record.log, (std::vector<std::string>{"open", "close", "destroyed"}));
}

TEST_F(VST2Interface, TextQueriesFillTheHostsBuffer)
{
    ProbeEffect effect(&recordingHost);
    AEffect* e = effect.getAeffect();
    intptr_t answer = -1;
    EXPECT_EQ(text(e, effGetParamName, 1), "Gain");
    EXPECT_EQ(text(e, effGetParamLabel, 1), "dB");
    EXPECT_EQ(text(e, effGetParamDisplay, 1), "-6.0");
    EXPECT_EQ(text(e, effGetProgramName), "Current");
    EXPECT_EQ(text(e, effGetProgramNameIndexed, 3, 7, &answer), "Indexed");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(text(e, effGetEffectName, 0, 0, &answer), "Probe");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(text(e, effGetVendorString, 0, 0, &answer), "Vendor");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(text(e, effGetProductString, 0, 0, &answer), "Product");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(record.log,
              (std::vector<std::string>{"name 1", "label 1", "display 1", "programNameIndexed 7 3"}));

    char name[] = "Lead";
    dispatch(e, effSetProgramName, 0, 0, name);
    EXPECT_EQ(record.log.back(), "setProgramName Lead");
}

TEST_F(VST2Interface, NumericQueriesAnswerTheEffectsValues)
{
    ProbeEffect effect(&recordingHost);
    AEffect* e = effect.getAeffect();
    char bypass[] = "bypass";
    char offline[] = "offline";
    EXPECT_EQ(dispatch(e, effGetVendorVersion), 1234);
    EXPECT_EQ(dispatch(e, effGetVstVersion), 2400);
    EXPECT_EQ(dispatch(e, effGetPlugCategory), 1);
    EXPECT_EQ(dispatch(e, effGetTailSize), 99);
    EXPECT_EQ(dispatch(e, effGetNumMidiInputChannels), 16);
    EXPECT_EQ(dispatch(e, effGetNumMidiOutputChannels), 8);
    EXPECT_EQ(dispatch(e, effCanDo, 0, 0, bypass), 1);
    EXPECT_EQ(dispatch(e, effCanDo, 0, 0, offline), 0);
    EXPECT_EQ(dispatch(e, effCanBeAutomated, 1), 1);
    EXPECT_EQ(dispatch(e, effCanBeAutomated, 2), 0);
    EXPECT_EQ(dispatch(e, effSetBypass, 0, 5), 1);
    EXPECT_EQ(dispatch(e, effSetBypass, 0, 0), 1);
    EXPECT_EQ(record.log, (std::vector<std::string>{"setBypass on", "setBypass off"}));
}

TEST_F(VST2Interface, ProgramChunkAndEventCallsReachTheEffect)
{
    ProbeEffect effect(&recordingHost);
    AEffect* e = effect.getAeffect();
    EXPECT_EQ(dispatch(e, effSetProgram, 0, 3), 0);
    EXPECT_EQ(dispatch(e, effGetProgram), 3);

    void* data = nullptr;
    EXPECT_EQ(dispatch(e, effGetChunk, 1, 0, &data), 5);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<char*>(data), "abcd");
    char bytes[] = "chunk";
    EXPECT_EQ(dispatch(e, effSetChunk, 0, 5, bytes), 1);

    VstMidiEvent midi{};
    midi.type = kVstMidiType;
    TVstEvents<4> list{};
    list.numEvents = 1;
    list.events[0] = reinterpret_cast<VstEvent*>(&midi);
    EXPECT_EQ(dispatch(e, effProcessEvents, 0, 0, list.AsVstEvents()), 1);

    // A program number beyond 32 bits reaches the effect saturated.
    dispatch(e, effSetProgram, 0, intptr_t(1) << 40);
    EXPECT_EQ(dispatch(e, effGetProgram), 3);

    EXPECT_EQ(record.log, (std::vector<std::string>{"setProgram 3", "getChunk program", "setChunk 5 bank",
                                                    "processEvents 1", "setProgram 2147483647"}));
}

TEST_F(VST2Interface, OpcodesWithoutMeaningAnswerZeroAndCallNothing)
{
    ProbeEffect effect(&recordingHost);
    AEffect* e = effect.getAeffect();
    char buffer[64] = {};
    const int32_t opcodes[] = {9, 16, 20, 21, 22, 27, 53, 56, 67, 77, 80, 9999, -1};
    for (int32_t opcode : opcodes)
        EXPECT_EQ(dispatch(e, opcode, 1, 1, buffer, 1.0f), 0) << opcode;
    EXPECT_TRUE(record.log.empty());
}

TEST_F(VST2Interface, OutOfRangeIndicesAndMissingPointersGetDefinedAnswers)
{
    ProbeEffect effect(&recordingHost);
    AEffect* e = effect.getAeffect();
    const int32_t badParameters[] = {-1, e->numParams, 9999};
    for (int32_t index : badParameters)
    {
        e->setParameter(e, index, 0.5f);
        EXPECT_EQ(e->getParameter(e, index), 0.0f);
        EXPECT_EQ(text(e, effGetParamName, index), "");
        EXPECT_EQ(text(e, effGetParamLabel, index), "");
        EXPECT_EQ(text(e, effGetParamDisplay, index), "");
        EXPECT_EQ(dispatch(e, effCanBeAutomated, index), 0);
    }
    const int32_t badPrograms[] = {-1, e->numPrograms, 9999};
    for (int32_t index : badPrograms)
    {
        intptr_t answer = -1;
        EXPECT_EQ(text(e, effGetProgramNameIndexed, index, 0, &answer), "");
        EXPECT_EQ(answer, 0);
    }
    // Calls that need a pointer and have none.
    const int32_t pointerOpcodes[] = {effSetProgramName, effGetProgramName,  effGetParamName,
                                      effGetParamLabel,  effGetParamDisplay, effGetChunk,
                                      effSetChunk,       effProcessEvents,   effGetProgramNameIndexed,
                                      effGetEffectName,  effGetVendorString, effGetProductString,
                                      effCanDo};
    for (int32_t opcode : pointerOpcodes)
        EXPECT_EQ(dispatch(e, opcode, 0, 4, nullptr), 0) << opcode;
    // Chunks without a size.
    char bytes[] = "data";
    EXPECT_EQ(dispatch(e, effSetChunk, 0, 0, bytes), 0);
    EXPECT_EQ(dispatch(e, effSetChunk, 0, -4, bytes), 0);
    EXPECT_EQ(dispatch(e, effSetChunk, 0, intptr_t(1) << 40, bytes), 0);
    EXPECT_TRUE(record.log.empty());

    // A record whose object is gone answers nothing.
    AEffect orphan = *e;
    orphan.object = nullptr;
    EXPECT_EQ(orphan.dispatcher(&orphan, effGetVendorVersion, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(orphan.getParameter(&orphan, 0), 0.0f);
}

TEST_F(VST2Interface, TheBaseClassesAnswerAsAnEffectThatDeclaresNothing)
{
    MinimalEffect effect(&recordingHost, 3, 2);
    AEffect* e = effect.getAeffect();
    intptr_t answer = -1;
    char query[] = "receiveVstMidiEvent";
    EXPECT_EQ(dispatch(e, effCanDo, 0, 0, query), 0);
    EXPECT_EQ(dispatch(e, effGetVstVersion), 2400);
    EXPECT_EQ(dispatch(e, effGetVendorVersion), 0);
    EXPECT_EQ(dispatch(e, effGetPlugCategory), 0);
    EXPECT_EQ(dispatch(e, effGetTailSize), 0);
    EXPECT_EQ(dispatch(e, effGetNumMidiInputChannels), 0);
    EXPECT_EQ(dispatch(e, effGetNumMidiOutputChannels), 0);
    EXPECT_EQ(dispatch(e, effSetBypass, 0, 1), 0);
    EXPECT_EQ(dispatch(e, effCanBeAutomated, 1), 1);
    EXPECT_EQ(text(e, effGetEffectName, 0, 0, &answer), "");
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(text(e, effGetParamName, 0), "");
    EXPECT_EQ(text(e, effGetProgramName), "");
    EXPECT_EQ(text(e, effGetProgramNameIndexed, 1, 0, &answer), "");
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(e->getParameter(e, 1), 0.0f);

    void* data = reinterpret_cast<void*>(uintptr_t(1));
    EXPECT_EQ(dispatch(e, effGetChunk, 0, 0, &data), 0);
    EXPECT_EQ(data, nullptr);
    VstEvents events{};
    EXPECT_EQ(dispatch(e, effProcessEvents, 0, 0, &events), 0);

    // The base selects programs in range only.
    dispatch(e, effSetProgram, 0, 2);
    EXPECT_EQ(dispatch(e, effGetProgram), 2);
    dispatch(e, effSetProgram, 0, 3);
    dispatch(e, effSetProgram, 0, -1);
    EXPECT_EQ(dispatch(e, effGetProgram), 2);

    // Double-precision audio is silence.
    double left[4] = {1, 1, 1, 1};
    double* outs[] = {left};
    double* ins[] = {left};
    e->processDoubleReplacing(e, ins, outs, 4);
    for (double v : left)
        EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(record.hostCalls.empty());
}

TEST_F(VST2Interface, AudioCallsReachTheEffectWithTheHostsBuffers)
{
    ProbeEffect effect(&recordingHost);
    AEffect* e = effect.getAeffect();
    float in[4] = {1, 2, 3, 4};
    float out[4] = {10, 10, 10, 10};
    float* ins[] = {in};
    float* outs[] = {out};

    e->processReplacing(e, ins, outs, 4);
    EXPECT_EQ(out[3], 8.0f);
    e->process(e, ins, outs, 4);
    EXPECT_EQ(out[3], 9.0f);
    e->processReplacing(e, ins, outs, 0);
    EXPECT_EQ(record.log,
              (std::vector<std::string>{"processReplacing 4", "process 4", "processReplacing 0"}));

    // Missing buffers or a negative length: nothing is processed and the
    // replacing outputs that exist are silent.
    record.log.clear();
    float* missing[] = {nullptr};
    e->processReplacing(e, missing, outs, 4);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[3], 0.0f);
    out[0] = 5.0f;
    e->processReplacing(e, nullptr, outs, 4);
    EXPECT_EQ(out[0], 0.0f);
    out[0] = 5.0f;
    e->process(e, ins, missing, 4);
    e->processReplacing(e, ins, outs, -1);
    EXPECT_EQ(out[0], 5.0f);
    e->processReplacing(e, ins, nullptr, 4);
    EXPECT_TRUE(record.log.empty());
}

TEST_F(VST2Interface, ExceptionsNeverReachTheHost)
{
    bool destroyed = false;
    ThrowingEffect* effect = new ThrowingEffect(&recordingHost, &destroyed);
    AEffect* e = effect->getAeffect();
    char query[] = "bypass";
    void* data = nullptr;
    char buffer[32] = {};
    EXPECT_EQ(dispatch(e, effOpen), 0);
    EXPECT_EQ(dispatch(e, effSetProgram, 0, 1), 0);
    EXPECT_EQ(dispatch(e, effGetProgram), 0);
    EXPECT_EQ(dispatch(e, effGetParamName, 0, 0, buffer), 0);
    EXPECT_EQ(dispatch(e, effSetSampleRate, 0, 0, nullptr, 48000.0f), 0);
    EXPECT_EQ(dispatch(e, effMainsChanged, 0, 1), 0);
    EXPECT_EQ(dispatch(e, effMainsChanged, 0, 0), 0);
    EXPECT_EQ(dispatch(e, effGetChunk, 0, 0, &data), 0);
    EXPECT_EQ(dispatch(e, effCanDo, 0, 0, query), 0);
    EXPECT_EQ(dispatch(e, effGetVendorVersion), 0);
    EXPECT_EQ(e->getParameter(e, 0), 0.0f);
    e->setParameter(e, 0, 1.0f);

    float in[3] = {1, 1, 1};
    float out[3] = {7, 7, 7};
    float* ins[] = {in};
    float* outs[] = {out};
    e->processReplacing(e, ins, outs, 3);
    for (float v : out)
        EXPECT_EQ(v, 0.0f);
    e->process(e, ins, outs, 3);
    double din[3] = {1, 1, 1};
    double dout[3] = {7, 7, 7};
    double* dins[] = {din};
    double* douts[] = {dout};
    e->processDoubleReplacing(e, dins, douts, 3);
    for (double v : dout)
        EXPECT_EQ(v, 0.0);

    // A close that throws still ends the effect.
    EXPECT_EQ(dispatch(e, effClose), 1);
    EXPECT_TRUE(destroyed);
}

TEST_F(VST2Interface, HostCallsCarryTheEffectsRecordAndTheirArguments)
{
    ProbeEffect effect(&recordingHost);
    AEffect* e = effect.getAeffect();
    TVstEvents<2> list{};
    EXPECT_TRUE(effect.beginEdit(4));
    EXPECT_TRUE(effect.endEdit(4));
    EXPECT_TRUE(effect.sizeWindow(600, 400));
    EXPECT_TRUE(effect.sendVstEventsToHost(list.AsVstEvents()));
    EXPECT_FALSE(effect.sendVstEventsToHost(nullptr));
    EXPECT_TRUE(effect.wantEvents());
    EXPECT_TRUE(effect.updateDisplay());
    ASSERT_EQ(record.hostCalls.size(), 6u);
    const struct
    {
        int32_t opcode;
        int32_t index;
        intptr_t value;
    } expected[] = {{audioMasterBeginEdit, 4, 0},      {audioMasterEndEdit, 4, 0},
                    {audioMasterSizeWindow, 600, 400}, {audioMasterProcessEvents, 0, 0},
                    {audioMasterWantMidi, 0, 1},       {audioMasterUpdateDisplay, 0, 0}};
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(record.hostCalls[i].effect, e);
        EXPECT_EQ(record.hostCalls[i].opcode, expected[i].opcode);
        EXPECT_EQ(record.hostCalls[i].index, expected[i].index);
        EXPECT_EQ(record.hostCalls[i].value, expected[i].value);
    }
    EXPECT_EQ(record.hostCalls[3].ptr, list.AsVstEvents());

    // The helpers answer what the host answered.
    record.answer = 0;
    EXPECT_FALSE(effect.beginEdit(1));
    EXPECT_FALSE(effect.sizeWindow(10, 10));

    // Without a host nothing is called and nothing fails.
    MinimalEffect alone(nullptr);
    EXPECT_FALSE(alone.beginEdit(0));
    alone.setParameterAutomated(0, 1.0f);
    EXPECT_FALSE(alone.wantEvents());
    EXPECT_EQ(alone.getAudioMaster(), nullptr);
}
