#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/VST2/AudioEffectX.h"
#include "Zarvo/Audio/DSP/AudioStream.h"
#include "Zarvo/Audio/DSP/Filter.h"
#include "Zarvo/Audio/DSP/ParamsValues.h"
#include "Zarvo/Audio/DSP/ParamsVariations.h"
#include "Zarvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zarvo/Audio/Plugin/MTCaptureCurveFactory.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/Serialization/Serializable.h"
#include "Zarvo/Serialization/XmlDataObject.h"
#include "Zarvo/System/CriticalSection.h"
#include "ZarvoExt/VSTPlugin/ProgramBank.h"
#include "ZarvoExt/VSTPlugin/VSTParamsAdapter.h"

namespace ZarvoExt
{
namespace VSTPlugin
{

// The VST 2 effect of a plug-in built on the framework: one plug-in core
// (which owns the DSP object and the editor object) shown to the host as
// an AEffect.
//
// VST parameter 0 is bypass, 1 .. n the DSP object's input parameters and
// n + 1 .. n + m its output parameters. Programs are chunks: the effect
// keeps a bank of programs as one XML document (root "Presets" when built
// from the DSP object's built-in programs) with one "Preset<i>" element per
// stored program, each holding a plug-in state.
//
// Threads: construction and the editor run on the host's user-interface
// thread; blocks, events, resume and suspend usually on its audio thread;
// setParameter and getParameter on any thread, and so programs and chunks
// (usually the user-interface thread's, a program change also the audio
// thread's). Parameter values are relaxed atomics written by setParameter
// and read by the next block; the processing flag decides whether a
// parameter change is applied at once (no block running) to the idle copy
// of the DSP object, whose outputs and curves are shown while stopped, or
// with the next block; only blocks, resume and suspend touch the DSP
// object that plays. The audio thread allocates nothing once it has
// seen its largest block and published each curve once, and never waits for
// the core lock: a curve publication that finds the lock taken is tried
// again at the next block. A resume or suspend that a host makes while
// another thread is inside a block waits for that block (at most
// kMainsWaitMs, then the next block boundary makes it); a block that comes
// while one is under way plays silence instead of waiting. A mains call
// made from inside the effect's own callbacks (a block's, a resume's, a
// suspend's) on the same thread is made as the outermost call ends, and
// the effect ends in the state of the last call made.
//
// The audio path (which never waits for the editor or for another thread's
// program work) is known by what the calling thread does and by what the
// host says of it (CallPath): inside a block; a thread the host answers
// audioMasterGetCurrentProcessLevel with "real time" for, before its first
// block too; a thread that has processed blocks of this effect since its
// last resume, whatever the host answers, unless it says "offline". Hosts
// answer that question per thread, per instance or not at all, so its
// "user" or no answer takes no thread that processes blocks off the path.
//
// Nor does the audio path wait for the parameters' listeners: a change it
// makes (setParameter, a program change, an output value a block stores)
// while another thread raises that parameter's value-changed event is
// stored at once (its adapter answers the new value) and the event is
// raised from the editor's next idle (CatchUpPrograms) or from the next
// block that finds the event free. Off the audio path the listeners hear
// a change before its call returns.
//
// Programs, the bank and chunks may be used from any thread; the program
// bank (CProgramBank, whose header gives the threading rules) orders them
// with the editor's changes of the plug-in state, and keeps each program's
// values ready so that a program change on the audio thread costs what
// setting the parameters costs.
class CVSTPlug : public AudioEffectX,
                 public virtual Zarvo::Serialization::ISerializable,
                 private CProgramBank::IOwner,
                 private Zarvo::Audio::Plugin::CAudioPluginInternalsBase::IStateLock,
                 private Zarvo::Audio::Plugin::CAudioPluginInternalsBase::IAppliedStateListener
{
public:
    // Takes over the DSP object (initialised already), the setup values and
    // the editor object (both may be null); the product information is
    // copied.
    CVSTPlug(audioMasterCallback audioMaster, Zarvo::Audio::DSP::IFilter* filter,
             Zarvo::Audio::DSP::IConstParamsValues* setupValues, Zarvo::Audio::Plugin::IPluginGUI* gui,
             const Zarvo::DataModel::Objects::IConstProductInfo* productInfo, double defaultRefreshRate);
    ~CVSTPlug() override;

    // Stream.
    void suspend() override;
    void resume() override;
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;
    void process(float** inputs, float** outputs, int32_t sampleFrames) override;
    // A rate set while no block runs reaches the idle copy at once (its
    // tail and curves follow); while streaming, the next block takes it.
    void setSampleRate(float rate) override;

    // Parameters. Values that are not finite are ignored; numbers outside
    // 0 .. numParams - 1 are ignored (get answers 0).
    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    void setParameterAutomated(int32_t index, float value) override;
    void getParameterLabel(int32_t index, char* label) override;
    void getParameterDisplay(int32_t index, char* text) override;
    void getParameterName(int32_t index, char* text) override;
    bool canParameterBeAutomated(int32_t index) override;

    // Programs and chunks. A chunk handed out by getChunk stays until the
    // same thread's next getChunk or the effect's end.
    int32_t getProgram() override;
    void setProgram(int32_t program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
    int32_t getChunk(void** data, bool isPreset) override;
    int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override;

    // The host's questions.
    int32_t processEvents(VstEvents* events) override;
    bool setBypass(bool onOff) override;
    int32_t getGetTailSize() override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32_t getVendorVersion() override;
    int32_t canDo(const char* text) override;
    int32_t getNumMidiInputChannels() override;
    int32_t getNumMidiOutputChannels() override;

    // The plug-in state, as the ISerializable face.
    bool Serialize(Zarvo::Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Zarvo::Serialization::IReadDataStream& stream) override;

    // Adds the effect's output into the host's outputs (the host's
    // accumulating call).
    virtual void ProcessAccumulating(float** inputs, float** outputs, int32_t sampleFrames);
    // Copies host input min(i, inputs - 1) into every host output i (an
    // input that shares memory with another channel's output is read before
    // any output is written).
    virtual void ProcessBypassed(float** inputs, float** outputs, int32_t sampleFrames);
    // The core's plug-in state.
    virtual bool WriteState(Zarvo::Serialization::IWriteDataStream& stream) const;
    // Reads the core's plug-in state with the adapters' host notification off.
    virtual bool ReadState(const Zarvo::Serialization::IReadDataStream& stream);

    // Publishes the DSP object's output values and changed curves when the
    // output data sync asks for it; with `withHost`, also as automation
    // (where enabled) and MIDI control changes (where mapped).
    void SendOutputs(bool withHost);
    // While no block is processed: applies the input values and the rate
    // to the idle copy of the DSP object and publishes its outputs, tail
    // and curves on the calling thread (or on the thread applying values
    // now, which takes these too); every curve when the store may hold
    // curves of the blocks' DSP object.
    // Without `mayWait` (a block boundary making a mains call), and on the
    // audio path (CallPath), a publication that finds the core lock taken
    // is left to the editor's next idle.
    void ApplyParamsWhenIdle(bool mayWait = true);

    // The bank: the factory bank (from the factory presets file, else the
    // DSP object's built-in programs), program 0 loaded.
    void BuildDefaultBank();
    // Makes the program change that the audio path left for later, when
    // the program lock is free now; the start of every block calls it.
    void ApplyPendingProgram();
    // Off the audio path (the editor's idle): raises the parameters'
    // value-changed events that the audio path left owed, brings the bank,
    // the core's program and name and the undo history up to date after
    // the audio path's program changes and renames, when there were any,
    // and publishes the idle copy's curves when a block boundary left them.
    void CatchUpPrograms();

    Zarvo::Audio::Plugin::CAudioPluginInternals& GetInternals() { return m_internals; }
    CVSTParamsAdapter& GetInputAdapters() { return m_inputAdapters; }
    CConstVSTParamsAdapter& GetOutputAdapters() { return m_outputAdapters; }
    Zarvo::Audio::Plugin::CConstMTCaptureCurveFactories& GetCurveStore() { return m_curveStore; }
    // The bank, for a caller that makes no program or chunk call meanwhile.
    const CProgramBank& GetBank() const { return m_programs; }
    bool IsProcessing() const { return m_processing.load(std::memory_order_acquire); }
    // Whether a resume or suspend has closed the gate to blocks now (blocks
    // that come meanwhile play silence).
    bool IsGateClosed() const { return (m_streamGate.load(std::memory_order_acquire) & kGateReconfiguring) != 0; }
    // How the calling thread may use the program lock (see the class's
    // comment).
    EPath CallPath();

    // How long a resume or suspend waits for a block that another thread is
    // inside before it leaves itself to the next block boundary (and says
    // so in the log).
    static constexpr int kMainsWaitMs = 2000;
    // The most programs a bank may declare; larger counts are cut to it.
    static constexpr int kMaxPrograms = 4096;
    // The capacity of the MIDI output list.
    static constexpr int kMaxMidiOutputEvents = 1024;
    // The most resumes and suspends that one call carries out when the host
    // calls them from inside their own callbacks on the thread carrying them
    // out (calls of other threads do not count); the last one is then made
    // at the next block boundary or mains call.
    static constexpr int kMaxMainsRounds = 64;

private:
    using IConstParamInfo = Zarvo::DataModel::Objects::IConstParamInfo;
    class CChunkCall;

    int InputCount() const { return m_nInputs + 1; }
    const IConstParamInfo& InputInfo(int vstNumber) const;
    const IConstParamInfo& OutputInfo(int output) const;
    // Copies the current DSP-unit input values into `values`.
    void TakeInputValues(Zarvo::Audio::DSP::CParamsValues& values) const;
    // Sets DSP input j in units (and its normalised value and adapter)
    // without calling the DSP object.
    void SetInputUnits(int input, float value);
    // Stores DSP output `output`: its value in units and normalised.
    void StoreOutput(int output, float value, float normalized);
    // Whether bypass is on (the normalised value stored for it above 0.5).
    bool Bypassed() const { return m_bypass.Normalized() > 0.5f; }
    // A host-side change told to `adapter`: the normalised value that `word`
    // holds now, told again until the word holds what was told last, so
    // that of threads that store at once the last one to tell leaves the
    // value of the last store (see the adapter class's comment for when its
    // listeners hear it).
    void TellAdapter(CVSTParamAdapter& adapter, const CParamWord& word);
    // Takes what `word` and its adapter hold as one call stored them: the
    // adapter's value (the value the state writes) while it stands for the
    // word's normalised value, else the word's own units.
    static void TakeStored(const CParamWord& word, const CVSTParamAdapter& adapter, float& value,
                           float& normalized);
    // Raises the value-changed events that the audio path left owed; with
    // ERaise::Defer those whose provider another thread holds stay owed.
    void RaiseOwedEvents(CVSTParamAdapter::ERaise raise);
    // Publishes the changed curves; without `mayWait` (the audio thread)
    // it only tries the core lock and notes a publication left for later.
    void PublishCurves(bool mayWait);
    // SendOutputs with the curves published as by PublishCurves; a
    // publication left for later is tried again here even between
    // publication times.
    void PublishOutputs(bool withHost, bool mayWait);
    void BuildVariations(int sampleFrames);
    // Sizes the bypass manager's and the accumulating call's buffers and the
    // input copies for blocks of up to `sampleFrames` (the host's largest),
    // at resume, so that the blocks allocate nothing.
    void ReserveBuffers(int sampleFrames);
    // Points every input stream whose samples share memory with an output
    // stream other than its own channel's in-place buffer at a copy of them:
    // a channel's output must not change what another channel still reads.
    // Separate buffers and plain in-place channels are left as they are.
    void CopySharedInputs(int sampleFrames);
    // A copy of n samples of host input `channel` in that channel's input
    // copy, which grows when n exceeds it.
    float* CopyInput(int channel, const float* samples, int n);
    // Notes the calling thread as one that processes this effect's blocks
    // (since the last resume), and asks whether it is one.
    void NoteBlockThread();
    bool IsBlockThread();
    bool FindBlockThread(uint64_t thread);
    // From now on no thread is noted as processing this effect's blocks: at
    // construction and at each resume.
    void NoteThreadsAfresh();

    // A mains call of the host (resume or suspend). Each call is noted as the
    // newest request and carried out by CarryOutMains; a call made on a
    // thread that is inside this effect's block or inside its mains call
    // (from a host callback they make) is only noted: the end of that block
    // or call carries it out, so that nothing waits for itself.
    enum EMains : uint64_t
    {
        kMainsNone = 0,
        kMainsResume = 1,
        kMainsSuspend = 2,
    };
    void RequestMains(EMains kind);
    // Carries out the newest mains request, when no other thread is
    // carrying out mains calls of this effect (that thread then takes it
    // up before it stops). With `mayWait`, waits (bounded) for the blocks
    // that other threads are inside; without, or once the bound has passed,
    // the request is left to the next block boundary that finds no block
    // inside. A block never waits, and nothing a block inside uses is
    // changed.
    void CarryOutMains(bool mayWait);
    // Closes the gate to blocks and makes one resume or suspend; false when
    // blocks stayed inside (nothing was changed).
    bool ApplyMains(EMains kind, bool mayWait);
    // `mayWait`: whether the publications may wait for the core lock (not
    // at a block boundary).
    void ResumeNow(bool mayWait);
    void SuspendNow(bool mayWait);
    // Whether the calling thread is inside a block of this effect.
    bool InsideOwnBlock() const;
    // Both block calls: the gate, the thread marks, mains calls left to
    // the block boundaries.
    void ProcessBlock(float** inputs, float** outputs, int32_t sampleFrames, bool accumulating);
    void ReplaceBlock(float** inputs, float** outputs, int32_t sampleFrames);

    // A block enters unless a resume or suspend is under way (false: the
    // block plays silence); it never waits.
    bool EnterBlock();
    void LeaveBlock();
    // Zeroes n samples of every host output.
    void OutputSilence(float** outputs, int sampleFrames);
    // A program change that the audio path left for later, made before a
    // read of programs or values where the program lock is free.
    void SeePendingProgram();

    // Program lock held: every value of the core at its default, named
    // "Default".
    void ResetToDefaults();

    // CProgramBank::IOwner
    bool WriteProgram(Zarvo::Serialization::IWriteDataStream& stream, const float* values) override;
    bool ReadProgram(const Zarvo::Serialization::IReadDataStream& stream, bool withValues) override;
    void ReadMissingProgram(bool withValues) override;
    void ReadValues(const Zarvo::Serialization::IReadDataStream& stream, float* values) override;
    void DefaultValues(float* values) override;
    void WriteValues(Zarvo::Serialization::IWriteDataStream& stream, const float* values) override;
    void Normalize(const float* values, float* normalized) override;
    void TakeValues(float* values, float* normalized) override;
    void PutValues(const float* values, const float* normalized, bool audio) override;
    void ApplyValuesWhenIdle() override;
    const char* ProgramName() override;
    void SetProgramName(const char* name) override;
    void TakeUndoSnapshot() override;
    void PrepareStateRequest() override;
    // IStateLock: the program lock, for the editor's and the script
    // model's state changes.
    void LockState() override;
    void UnlockState() override;
    // IAppliedStateListener: a state that the editor applies (a preset
    // file, a factory preset, undo, redo) is told to the host as the user's
    // own change would be: every input parameter whose value it changed as
    // audioMasterAutomate with the value getParameter answers, each inside
    // audioMasterBeginEdit and audioMasterEndEdit (a gesture already open
    // on it, a knob drag, takes the value without a second one), then one
    // audioMasterUpdateDisplay, also when only the program name changed.
    // The adapters pass nothing on to the host meanwhile, so that nothing
    // is told twice. The host hears it on the applying thread once that
    // thread's outermost hold of the program lock has ended, never on the
    // audio path. A host's own program change or chunk is not told back.
    void BeginAppliedState() override;
    void EndAppliedState() override;
    // ICommandListener: a change of the plug-in state that the editor's
    // undo history records (a snapshot, an undo, a redo) or that the editor
    // says of itself (StateChanged) is told as one audioMasterUpdateDisplay,
    // so that the host saves the state; with an applied state, the same one
    // that follows its values. While an editor's command runs on the
    // changing thread, everything it changes is told once, as the command
    // ends, after the program lock.
    void BeginCommand() override;
    void EndCommand() override;
    void StateChanged() override;
    // Whether the calling thread runs an editor's command, and holds the
    // program lock through the state lock (m_stateHoldsMutex held).
    bool RunsCommand(std::thread::id thread) const;
    bool HoldsState(std::thread::id thread) const;
    // Tells the host what an applied state changed, then, when `display`,
    // audioMasterUpdateDisplay (no program lock held).
    void ReportAppliedState(const std::vector<int32_t>& changed, bool display);

    Zarvo::Audio::Plugin::CAudioPluginInternals m_internals;
    // Counts of DSP input and output parameters.
    const int m_nInputs;
    const int m_nOutputs;
    CProgramBank m_programs;
    // The holds of the program lock that the core's state lock took, with
    // their threads, innermost last.
    std::vector<std::pair<std::thread::id, std::unique_ptr<CProgramBank::CHold>>> m_stateHolds;
    std::mutex m_stateHoldsMutex;
    // An applied state (program lock held): how deep the applying scopes
    // nest, the normalised input values and the program name before it,
    // and what it changed, kept for the applying thread to tell the host
    // once its outermost hold ends.
    int m_nAppliedDepth = 0;
    std::vector<float> m_appliedFrom;
    std::string m_appliedName;
    std::vector<int32_t> m_appliedChanges;
    bool m_bAppliedNameChanged = false;
    // Under m_stateHoldsMutex: the thread that has something to tell, the
    // plug-in state changed beyond values and name (StateChanged), and the
    // threads of the editor's commands that run, one entry per command.
    std::thread::id m_appliedThread;
    bool m_bAppliedStateChanged = false;
    std::vector<std::thread::id> m_commandThreads;
    // Current values, each host-normalised and in DSP units in one word:
    // the DSP inputs, the DSP outputs and bypass. Every store of a value is
    // one store of its word, followed by the adapter told what the word then
    // holds.
    std::unique_ptr<CParamWord[]> m_inputWords;
    std::unique_ptr<CParamWord[]> m_outputWords;
    CParamWord m_bypass;

    // Audio-thread working vectors: the block's values, the previous
    // block's values, the ramp increments; the values of an idle
    // application (under m_idleMutex) and of a resume.
    Zarvo::Audio::DSP::CParamsValues m_blockValues;
    Zarvo::Audio::DSP::CParamsValues m_previousValues;
    Zarvo::Audio::DSP::CParamsValues m_rampStep;
    Zarvo::Audio::DSP::CParamsValues m_idleValues;
    Zarvo::Audio::DSP::CParamsValues m_resumeValues;
    Zarvo::Audio::DSP::CParamsVariations m_variations;
    bool m_bRampPending;

    // One view per DSP channel, pointed at the host's buffers every block.
    int m_nStreamInputs;
    int m_nStreamOutputs;
    std::unique_ptr<Zarvo::Audio::DSP::CAudioStream[]> m_inputStreams;
    std::unique_ptr<Zarvo::Audio::DSP::CAudioStream[]> m_outputStreams;
    // The accumulating call's own output buffers.
    Zarvo::Audio::DSP::CDynamicAudioStreams m_privateBuffers;
    std::unique_ptr<float*[]> m_privatePointers;
    // One copy per host input, of the samples of an input that a block's
    // outputs would overwrite before it is read.
    Zarvo::Audio::DSP::CDynamicAudioStreams m_inputCopies;

    CVSTParamsAdapter m_inputAdapters;
    CConstVSTParamsAdapter m_outputAdapters;
    // Set when an adapter's value-changed event was left owed.
    std::atomic<bool> m_bRaisesOwed{false};
    Zarvo::Audio::Plugin::CConstMTCaptureCurveFactories m_curveStore;

    int m_nVSTInputs;
    int m_nVSTOutputs;
    // Set by a stream's first block, cleared by resume and suspend, and by
    // the end of a block that the host makes while it has the effect
    // suspended: while clear, values are applied to the idle copy of the
    // DSP object.
    std::atomic<bool> m_processing{false};
    // Set by a stream's first block, cleared by resume and suspend: the
    // next block starts a stream (blocks that a host makes after its
    // suspend ramp and fade from one to the next as any others).
    std::atomic<bool> m_bStreamStarted{false};
    // Between suspend and resume.
    std::atomic<bool> m_bSuspended{false};
    // A copy of the DSP object that the idle applications use (its outputs,
    // tail and curves are published while no block runs), so that they
    // never touch the DSP object that a stream's first block may be
    // entering; its rate, and the values applied to it. Under
    // m_idleMutex, which is only ever tried: a thread that finds it taken
    // leaves its values to the holder (m_bIdlePending).
    std::unique_ptr<Zarvo::Audio::DSP::IFilter> m_idleFilter;
    double m_idleRate = 0.0;
    std::mutex m_idleMutex;
    std::atomic<bool> m_bIdlePending{false};
    // The number of the thread applying values to the idle copy (0: none).
    std::atomic<uint64_t> m_idleThread{0};
    std::atomic<bool> m_bIdleCurvesPending{false};
    // The curve store may hold curves that the idle copy did not publish
    // (the blocks' DSP object published since): the idle copy's next
    // publication publishes every curve.
    std::atomic<bool> m_bIdleCurvesStale{true};
    std::atomic<int> m_nTailSize;
    // A curve publication that found the core lock taken.
    std::atomic<bool> m_bCurvesPending;

    // The threads that processed this effect's blocks since its last
    // resume, by their numbers (0: none), in an open-addressed table: kept
    // by the effect, not the threads, so that a thread may go through any
    // number of effects, and a pool of hundreds of workers is known
    // whatever the host answers. A thread is looked for in the
    // kBlockThreadProbes slots from the one its number hashes to; when all
    // are taken by others, it takes the first (the thread there is noted
    // again at its next block).
    static constexpr unsigned kBlockThreads = 1024;
    static constexpr unsigned kBlockThreadProbes = 16;
    std::atomic<uint64_t> m_blockThreads[kBlockThreads] = {};

    // Blocks against resume and suspend: the count of blocks inside, and a
    // flag while a resume or suspend changes what blocks use.
    static constexpr uint32_t kGateReconfiguring = 0x80000000U;
    static constexpr uint32_t kGateBlocks = 0x7FFFFFFFU;
    std::atomic<uint32_t> m_streamGate{0};
    // Mains requests: the newest (its sequence number times 8, plus 4 when
    // a call of the same kind under way on the same thread covers it, plus
    // its kind) and the last one carried out; whether a thread carries them
    // out now, and its number; whether one is left to the block boundaries;
    // the kind being made (read by that thread only).
    std::atomic<uint64_t> m_mainsRequest{0};
    std::atomic<uint64_t> m_mainsApplied{0};
    std::atomic<bool> m_bMainsBusy{false};
    std::atomic<uint64_t> m_mainsThread{0};
    std::atomic<bool> m_bMainsLeftToBlocks{false};
    EMains m_applyingKind = kMainsNone;
    // The newest request made from inside the callbacks of the thread
    // carrying mains calls out (used by that thread only).
    uint64_t m_mainsOwnRequest = 0;
    TVstEvents<kMaxMidiOutputEvents> m_midiOutput;
    std::unique_ptr<VstMidiEvent[]> m_midiEvents;
    int m_nMidiEvents;
};

// Builds an effect: null without a DSP object or when the host answers 0
// to its version (the DSP object and the editor object are then deleted).
// The DSP object is initialised at 44100 Hz with parameter reset; with an
// editor object the effect gets an editor adapter.
CVSTPlug* CreatePlugin(audioMasterCallback audioMaster, int32_t uniqueID, Zarvo::Audio::DSP::IFilter* filter,
                       Zarvo::Audio::Plugin::IPluginGUI* gui, Zarvo::Audio::DSP::IConstParamsValues* setupValues,
                       const Zarvo::DataModel::Objects::IConstProductInfo* productInfo, double refreshRate);

} // namespace VSTPlugin
} // namespace ZarvoExt
