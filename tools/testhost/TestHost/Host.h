#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/VST2/AEffect.h"
#include "TestHost/Audio.h"

// A VST 2 host for tests and for listening: it loads a plug-in (or takes an
// entry function built into the process), records every call the plug-in
// makes to it, and drives the plug-in only through its AEffect record.
namespace TestHost
{

// A plug-in's entry function: VSTPluginMain, or an in-process stand-in.
using EntryPoint = AEffect* (*)(audioMasterCallback);

// One call of the plug-in to the host.
struct HostCall
{
    std::thread::id thread;          // the calling thread
    const AEffect* effect = nullptr; // as passed: null when the plug-in gave none
    int32_t opcode = 0;
    int32_t index = 0;
    intptr_t value = 0;
    bool hasPtr = false;
    float opt = 0.0f;
    intptr_t answer = 0; // what the host answered
    // audioMasterProcessEvents: a copy of the first 32 bytes of every event.
    std::vector<VstEvent> events;
};

// The name of a host opcode ("audioMasterAutomate"), or its number.
std::string HostOpcodeName(int32_t opcode);
// One line describing a call: thread, opcode, index, value, option and events.
std::string DescribeCall(const HostCall& call);

// The MIDI event of one message, as a host would send it.
VstMidiEvent MakeMidiEvent(uint8_t status, uint8_t data1, uint8_t data2, int32_t deltaFrames = 0);
// The event `event` as a MIDI event (its first 32 bytes).
VstMidiEvent AsMidiEvent(const VstEvent& event);

// The number of threads of this process (from /proc/self/task), or -1.
int CountProcessThreads();

class Effect;

// The host side: the callback handed to plug-ins, its answers, and the record
// of every call. One host may hold several effects. A host must outlive the
// effects it made. The record is safe to read while plug-ins call from other
// threads.
class Host
{
public:
    Host();
    ~Host();

    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // What the host answers to an opcode. Defaults: audioMasterVersion 2400;
    // audioMasterWantMidi, audioMasterProcessEvents, audioMasterSizeWindow,
    // audioMasterBeginEdit and audioMasterEndEdit 1; anything else 0.
    void SetAnswer(int32_t opcode, intptr_t answer);
    // An answer that depends on the call (the calling thread, say), in
    // place of a fixed one; called outside the host's lock.
    void SetAnswer(int32_t opcode, std::function<intptr_t()> answer);

    // Opens the library at `path`, finds "VSTPluginMain" and calls it with
    // the host callback. Null with `error` set when any step fails (the
    // library is then closed again).
    std::unique_ptr<Effect> Load(const std::string& path, std::string& error);
    // The same with an entry function of this process.
    std::unique_ptr<Effect> Create(EntryPoint entry, std::string& error);

    std::vector<HostCall> Calls() const;
    std::vector<HostCall> CallsOf(int32_t opcode) const;
    size_t CountCalls(int32_t opcode) const;
    void ClearCalls();

    // The callback handed to plug-ins. Calls are routed to the host that made
    // the effect, or, during the entry function, to the host calling it;
    // calls that belong to no host are answered 0 and not recorded.
    static intptr_t Callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                             float opt);

private:
    friend class Effect;

    std::unique_ptr<Effect> Start(EntryPoint entry, void* library, std::string& error);
    intptr_t Answer(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    void Forget(const AEffect* effect);

    mutable std::mutex mutex;
    std::map<int32_t, intptr_t> answers;
    std::map<int32_t, std::function<intptr_t()>> answerFunctions;
    std::vector<HostCall> calls;
};

// How a block is handed to the plug-in.
enum class ProcessCall
{
    Replacing,    // processReplacing with separate input and output buffers
    InPlace,      // processReplacing with each output on the buffer of the same input
    Accumulating, // process, adding into zeroed output buffers
};

// "replacing", "inplace", "accumulating".
bool ParseProcessCall(const std::string& name, ProcessCall& call);

struct RenderOptions
{
    int32_t blockSize = 512;
    ProcessCall call = ProcessCall::Replacing;
    // Set the rate and the block size and resume before the first block,
    // suspend after the last.
    bool startStream = true;
    // Runs before each block with the block's first frame.
    std::function<void(Effect& effect, int64_t frame)> beforeBlock;
};

// Static facts about an effect, from its record and its answers.
struct EffectInfo
{
    int32_t magic = 0;
    int32_t uniqueID = 0;
    int32_t version = 0;
    int32_t flags = 0;
    int32_t numPrograms = 0;
    int32_t numParams = 0;
    int32_t numInputs = 0;
    int32_t numOutputs = 0;
    int32_t initialDelay = 0;
    std::string effectName;
    std::string vendor;
    std::string product;
    intptr_t vendorVersion = 0;
    intptr_t vstVersion = 0;
    intptr_t category = 0;
    intptr_t midiInputChannels = 0;
    intptr_t midiOutputChannels = 0;
    intptr_t tailSize = 0;
};

// One plug-in instance, driven through its AEffect record only. Closing it
// (or destroying it) sends effClose and then closes the library it came from.
class Effect
{
public:
    ~Effect();

    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // The record, null once closed.
    AEffect* Record() const { return record; }
    Host& GetHost() const { return host; }
    bool IsOpen() const { return record != nullptr; }

    // effClose, then the library is closed. Nothing happens when closed.
    void Close();

    // A raw dispatcher call; 0 once closed.
    intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f);
    // A dispatcher call that fills a text buffer; the text up to its NUL.
    std::string DispatchText(int32_t opcode, int32_t index = 0, intptr_t value = 0);

    // Stream.
    void Open() { Dispatch(effOpen); }
    void SetSampleRate(float rate) { Dispatch(effSetSampleRate, 0, 0, nullptr, rate); }
    void SetBlockSize(int32_t size) { Dispatch(effSetBlockSize, 0, size); }
    void Resume() { Dispatch(effMainsChanged, 0, 1); }
    void Suspend() { Dispatch(effMainsChanged, 0, 0); }

    // Facts and capabilities.
    EffectInfo Info();
    intptr_t CanDo(const std::string& text);

    // Parameters.
    int32_t ParameterCount() const;
    float GetParameter(int32_t index);
    void SetParameter(int32_t index, float value);
    std::string ParameterName(int32_t index) { return DispatchText(effGetParamName, index); }
    std::string ParameterLabel(int32_t index) { return DispatchText(effGetParamLabel, index); }
    std::string ParameterDisplay(int32_t index) { return DispatchText(effGetParamDisplay, index); }

    // Programs.
    int32_t ProgramCount() const;
    int32_t Program() { return static_cast<int32_t>(Dispatch(effGetProgram)); }
    void SetProgram(int32_t program) { Dispatch(effSetProgram, 0, program); }
    std::string ProgramName() { return DispatchText(effGetProgramName); }
    std::string ProgramNameIndexed(int32_t program)
    {
        return DispatchText(effGetProgramNameIndexed, program);
    }

    // Chunks: `program` true for the current program, false for the bank.
    // GetChunk copies the chunk; false when the effect gave none.
    bool GetChunk(bool program, std::vector<char>& chunk);
    // The effect's answer (1 when it took the chunk).
    intptr_t SetChunk(const std::vector<char>& chunk, bool program);

    // Hands MIDI events to the effect (effProcessEvents); its answer.
    intptr_t SendEvents(const std::vector<VstMidiEvent>& events);

    // One block through the record's entry points.
    void ProcessReplacing(float** inputs, float** outputs, int32_t frames);
    void ProcessAccumulating(float** inputs, float** outputs, int32_t frames);

    // Processes `input` in blocks into `output` (numOutputs channels, as
    // many frames as the input, the input's rate). Effect input i reads input
    // channel min(i, channels - 1), or silence without input channels. The
    // effect is told the input's rate. False with `error` when the effect is
    // closed, lacks the entry point, the block size is below 1 or the input
    // channels differ in length.
    bool Render(const AudioData& input, const RenderOptions& options, AudioData& output, std::string& error);

private:
    friend class Host;
    Effect(Host& host, AEffect* record, void* library);

    Host& host;
    AEffect* record;
    void* library; // dlopen handle, null for an in-process effect
};

} // namespace TestHost
