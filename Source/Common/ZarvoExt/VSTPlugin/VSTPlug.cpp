#include "ZarvoExt/VSTPlugin/VSTPlug.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>

#include "Platform/Log/Log.h"
#include "Zarvo/Audio/Plugin/MIDICCMessage.h"
#include "Zarvo/Math/ScaleFunctions.h"
#include "Zarvo/System/ThreadLocal.h"
#include "ZarvoExt/VSTPlugin/HostText.h"
#include "ZarvoExt/VSTPlugin/VSTPlugEditor.h"

namespace ZarvoExt
{
namespace VSTPlugin
{

using namespace Zarvo;
using Audio::DSP::CAudioStream;
using Audio::DSP::CAudioStreams;
using Audio::DSP::CParamsValues;
using Audio::DSP::IFilter;

namespace
{

constexpr size_t kParameterTextBytes = kVstParameterTextSize - 1;
constexpr size_t kOutputNameBytes = kParameterTextBytes - 4; // behind "OUT:"
constexpr double kSilenceThreshold = 1e-10;
constexpr float kInitialSampleRate = 44100.0f;
const char* const kVendor = "Ostrel Audio";
constexpr int32_t kVendorVersion = 1000;
constexpr int32_t kMidiChannels = 16;

// What the effect can do, as the host asks it.
const char* const kCanDo[] = {
    "sizeWindow",       "conformsToWindowRules", "sendVstEvents",      "sendVstMidiEvent",
    "receiveVstEvents", "receiveVstMidiEvent",   "receiveVstTimeInfo", "bypass",
};

int UsableProgramCount(const IFilter& filter)
{
    return filter.GetLegacyPresets().GetFixedCount();
}

int32_t InitialProgramCount(const IFilter& filter)
{
    const int usable = UsableProgramCount(filter) + 1;
    return usable < 16 ? 16 : usable;
}

int32_t ParameterCount(const IFilter& filter)
{
    return filter.GetInputParamInfos().GetCount() + filter.GetOutputParamInfos().GetCount() + 1;
}

std::unique_ptr<CParamWord[]> MakeWords(int count)
{
    return std::unique_ptr<CParamWord[]>(new CParamWord[count > 0 ? count : 1]);
}

// Tells `tell` the value that `word` holds, and again while another thread
// stored a new one meanwhile: whichever thread tells last has read the
// word after every store before its tell, so the listener of the tells
// (an adapter) ends with the value of the last store. The fence orders each
// tell before the look that follows it. True when any tell returned true.
template <class Tell>
bool TellStored(const CParamWord& word, Tell tell)
{
    bool result = false;
    uint64_t told = word.Load();
    for (;;)
    {
        result = tell(told) || result;
        std::atomic_thread_fence(std::memory_order_seq_cst);
        const uint64_t now = word.Load();
        if (now == told)
            return result;
        told = now;
    }
}

// A last control change as the audio thread remembers it, handed to the
// core's last-message object.
class CReceivedMessage : public Audio::Plugin::IConstMIDICCMessage
{
public:
    int GetChannel() const override { return channel; }
    int GetNumber() const override { return number; }
    int GetValue() const override { return value; }
    Core::IEventProvider& GetChangedEvent() override { return m_changed; }
    void GetMessage(int& c, int& n, int& v) const override
    {
        c = channel;
        n = number;
        v = value;
    }
    uint64_t GetChangeCount() const override { return 0; }

    int channel = 0;
    int number = 0;
    int value = 0;

private:
    Core::CEventProvider m_changed;
};

float ScaleCurve(int kind, float x)
{
    const Math::IFunction* curve = nullptr;
    const Math::IFunction* inverse = nullptr;
    Math::GetScaleFunctions(kind, curve, inverse);
    return curve != nullptr ? curve->GetValue(x) : x;
}

// Whether n samples from `a` and n samples from `b` share memory.
bool Overlap(const float* a, const float* b, int n)
{
    if (a == nullptr || b == nullptr || n <= 0)
        return false;
    const std::uintptr_t x = reinterpret_cast<std::uintptr_t>(a);
    const std::uintptr_t y = reinterpret_cast<std::uintptr_t>(b);
    const std::uintptr_t bytes = sizeof(float) * static_cast<std::uintptr_t>(n);
    return x < y + bytes && y < x + bytes;
}

// Whether n samples of input `channel` share memory with an output other
// than that channel's own in-place buffer; output(j) is output j's buffer.
template <class Output>
bool SharesOutput(const float* input, int channel, int outputCount, int n, Output output)
{
    for (int j = 0; j < outputCount; ++j)
    {
        const float* buffer = output(j);
        if (Overlap(input, buffer, n) && !(j == channel && buffer == input))
            return true;
    }
    return false;
}

float Clamp01(float x)
{
    if (!(x > 0.0f))
        return 0.0f;
    return x > 1.0f ? 1.0f : x;
}

// Blocks of an effect of this library that the calling thread is inside
// now: such a thread never waits (see CVSTPlug::CallPath).
ZARVO_THREAD_LOCAL int t_blockDepth = 0;

// The blocks the calling thread is inside, innermost first: each a link on
// the stack of its block call, naming its effect.
struct SBlockLink
{
    const void* effect;
    const SBlockLink* outer;
};
ZARVO_THREAD_LOCAL const SBlockLink* t_blockChain = nullptr;

// The calling thread's number, given at its first call that asks for it:
// from one process-wide counter, never 0 and never given twice, so that a
// new thread that gets the id of one that ended is not taken for it. The
// effects keep the numbers of the threads that process their blocks
// (CVSTPlug::m_blockThreads) and use them to tell the thread that carries
// out their mains calls; a thread keeps nothing else of them, so that it
// may go through any number of effects.
ZARVO_THREAD_LOCAL uint64_t t_threadNumber = 0;
std::atomic<uint64_t> g_nextThreadNumber{1};

uint64_t ThreadNumber()
{
    uint64_t number = t_threadNumber;
    if (number == 0)
    {
        number = g_nextThreadNumber.fetch_add(1, std::memory_order_relaxed);
        t_threadNumber = number;
    }
    return number;
}

// Marks the calling thread as inside a block of `effect` for its scope.
class CBlockScope
{
public:
    explicit CBlockScope(const void* effect) : m_link{effect, t_blockChain}
    {
        t_blockChain = &m_link;
        ++t_blockDepth;
    }
    ~CBlockScope()
    {
        --t_blockDepth;
        t_blockChain = m_link.outer;
    }
    CBlockScope(const CBlockScope&) = delete;
    CBlockScope& operator=(const CBlockScope&) = delete;

private:
    const SBlockLink m_link;
};

// The slot of the block threads' table that a thread number hashes to.
unsigned HomeSlot(uint64_t thread, unsigned slots)
{
    return static_cast<unsigned>((thread * 0x9E3779B97F4A7C15ULL) >> 32) & (slots - 1);
}

uint64_t MainsKind(uint64_t request)
{
    return request & 3U;
}

bool MainsCovered(uint64_t request)
{
    return (request & 4U) != 0;
}

// Restores the adapters' host notification however a state read ends.
class CHostNotificationOff
{
public:
    CHostNotificationOff(CVSTParamsAdapter& inputs, CConstVSTParamsAdapter& outputs)
        : m_inputs(inputs), m_outputs(outputs)
    {
        m_inputs.SetHostNotification(false);
        m_outputs.SetHostNotification(false);
    }
    ~CHostNotificationOff()
    {
        m_inputs.SetHostNotification(true);
        m_outputs.SetHostNotification(true);
    }
    CHostNotificationOff(const CHostNotificationOff&) = delete;
    CHostNotificationOff& operator=(const CHostNotificationOff&) = delete;

private:
    CVSTParamsAdapter& m_inputs;
    CConstVSTParamsAdapter& m_outputs;
};

} // namespace

// One chunk call of the host: the program lock (only tried inside a
// block), the editor's record asked of its thread before it (never from a
// thread that processes blocks), the program change that was left for
// later made and the documents brought up to date first.
class CVSTPlug::CChunkCall
{
public:
    CChunkCall(CVSTPlug& effect, EPath path) : m_hold(effect.m_programs, path, CProgramBank::EUse::State) {}
    CChunkCall(const CChunkCall&) = delete;
    CChunkCall& operator=(const CChunkCall&) = delete;

    // False: a block's call found the lock taken, and does nothing.
    bool Owns() const { return m_hold.Owns(); }

private:
    CProgramBank::CHold m_hold;
};

CVSTPlug::CVSTPlug(audioMasterCallback audioMaster, IFilter* filter,
                   Audio::DSP::IConstParamsValues* setupValues, Audio::Plugin::IPluginGUI* gui,
                   const DataModel::Objects::IConstProductInfo* productInfo, double defaultRefreshRate)
    : AudioEffectX(audioMaster, InitialProgramCount(*filter), ParameterCount(*filter)),
      m_internals(filter, setupValues, gui, productInfo, defaultRefreshRate),
      m_nInputs(filter->GetInputParamInfos().GetCount()), m_nOutputs(filter->GetOutputParamInfos().GetCount()),
      m_programs(*this, curProgram, m_nInputs + 1),
      m_inputWords(MakeWords(m_nInputs)), m_outputWords(MakeWords(m_nOutputs)),
      m_blockValues(m_nInputs), m_previousValues(m_nInputs), m_rampStep(m_nInputs), m_idleValues(m_nInputs),
      m_resumeValues(m_nInputs),
      m_variations(2, m_nInputs), m_bRampPending(false), m_nStreamInputs(0), m_nStreamOutputs(0),
      m_inputAdapters(this, m_internals.GetInputParamInfos(), 0),
      m_outputAdapters(this, m_internals.GetOutputParamInfos(), m_nInputs + 1),
      m_curveStore(filter->GetCurveInfos(), filter->GetCurveFunctions(), m_internals.GetLock()), m_nVSTInputs(2),
      m_nVSTOutputs(2), m_nTailSize(0), m_bCurvesPending(false), m_midiOutput(), m_nMidiEvents(0)
{
    NoteThreadsAfresh();
    programsAreChunks(true);

    // One MIDI event per output parameter, refilled at each publication.
    m_nMidiEvents = m_nOutputs < kMaxMidiOutputEvents ? m_nOutputs : kMaxMidiOutputEvents;
    m_midiOutput.numEvents = m_nMidiEvents;
    m_midiOutput.reserved = 0;
    if (m_nMidiEvents > 0)
    {
        m_midiEvents.reset(new VstMidiEvent[m_nMidiEvents]());
        for (int i = 0; i < m_nMidiEvents; ++i)
            m_midiOutput.events[i] = reinterpret_cast<VstEvent*>(&m_midiEvents[i]);
    }

    m_internals.GetChannelCounts(m_nVSTInputs, m_nVSTOutputs);
    setNumInputs(m_nVSTInputs);
    setNumOutputs(m_nVSTOutputs);
    canProcessReplacing(true);

    const Audio::DSP::IProcessInfo& processInfo = filter->GetProcessInfo();
    m_nStreamInputs = processInfo.GetInputInfos().GetCount();
    m_nStreamOutputs = processInfo.GetOutputInfos().GetCount();
    if (m_nStreamInputs > 0)
        m_inputStreams.reset(new CAudioStream[m_nStreamInputs]);
    if (m_nStreamOutputs > 0)
        m_outputStreams.reset(new CAudioStream[m_nStreamOutputs]);
    m_privatePointers.reset(new float*[m_nVSTOutputs]());

    m_internals.SetSampleRate(getSampleRate(), true);
    m_idleFilter.reset(filter->Clone());
    m_idleRate = getSampleRate();
    m_internals.SetStateLock(this);
    m_appliedFrom.assign(static_cast<size_t>(InputCount()), 0.0f);
    m_internals.SetAppliedStateListener(this);
    m_internals.Connect(m_inputAdapters, m_outputAdapters, m_curveStore);
    setInitialDelay(filter->GetLatency());
    m_nTailSize.store(filter->GetTailSize(), std::memory_order_relaxed);

    BuildDefaultBank();
    SendOutputs(false);
}

CVSTPlug::~CVSTPlug()
{
    if (editor != nullptr)
    {
        AEffEditor* attached = editor;
        setEditor(nullptr);
        delete attached;
    }
    m_internals.Disconnect();
    // The program bank goes before the core.
    m_internals.SetStateLock(nullptr);
    m_internals.SetAppliedStateListener(nullptr);
}

// ---------------------------------------------------------------------------
// Parameters

const DataModel::Objects::IConstParamInfo& CVSTPlug::InputInfo(int vstNumber) const
{
    return m_internals.GetInputParamInfos().GetAt(vstNumber);
}

const DataModel::Objects::IConstParamInfo& CVSTPlug::OutputInfo(int output) const
{
    return m_internals.GetOutputParamInfos().GetAt(output);
}

void CVSTPlug::setParameter(int32_t index, float value)
{
    if (!std::isfinite(value) || index < 0)
        return;
    // A normalised value outside 0..1 (automation that overshoots, a
    // careless host) acts as the nearest edge, so that the DSP never gets a
    // setting outside its parameter's range.
    value = Clamp01(value);
    if (index == 0)
    {
        m_bypass.Store(value, DenormalizeParamValue(InputInfo(0), value));
        TellAdapter(m_inputAdapters.GetAdapter(0), m_bypass);
        return;
    }
    if (index < InputCount())
    {
        CParamWord& word = m_inputWords[index - 1];
        // The value in use already: its units and the DSP object's values
        // are that call's; the adapter is still told what the word holds,
        // should another thread's tell have left it behind.
        if (value == word.Normalized())
        {
            TellAdapter(m_inputAdapters.GetAdapter(index), word);
            return;
        }
        word.Store(value, DenormalizeParamValue(InputInfo(index), value));
        TellAdapter(m_inputAdapters.GetAdapter(index), word);
        ApplyParamsWhenIdle();
        return;
    }
    const int k = index - InputCount();
    if (k >= m_nOutputs)
        return;
    m_outputWords[k].Store(value, DenormalizeParamValue(OutputInfo(k), value));
    TellAdapter(m_outputAdapters.GetAdapter(k), m_outputWords[k]);
}

void CVSTPlug::TellAdapter(CVSTParamAdapter& adapter, const CParamWord& word)
{
    TellStored(word,
               [&](uint64_t stored)
               {
                   const float normalized = CParamWord::Normalized(stored);
                   if (!adapter.SetNormalizedValue(normalized, CVSTParamAdapter::ERaise::Defer))
                       return false;
                   // Another thread holds the event: only now is the path
                   // asked for, so that a change that finds the event free
                   // costs no question to the host.
                   if (CallPath() == EPath::Other)
                       adapter.RaiseOwed(CVSTParamAdapter::ERaise::Wait);
                   else
                       m_bRaisesOwed.store(true, std::memory_order_release);
                   return true;
               });
}

void CVSTPlug::TakeStored(const CParamWord& word, const CVSTParamAdapter& adapter, float& value,
                          float& normalized)
{
    const uint64_t stored = word.Load();
    normalized = CParamWord::Normalized(stored);
    const float shown = adapter.GetValue();
    value = NormalizeParamValue(adapter.GetInfo(), shown) == normalized ? shown : CParamWord::Units(stored);
}

void CVSTPlug::RaiseOwedEvents(CVSTParamAdapter::ERaise raise)
{
    // The flag is only read first: blocks call this every time.
    if (!m_bRaisesOwed.load(std::memory_order_relaxed) ||
        !m_bRaisesOwed.exchange(false, std::memory_order_acq_rel))
        return;
    bool owed = false;
    for (int i = 0; i < m_inputAdapters.GetCount(); ++i)
        owed = m_inputAdapters.GetAdapter(i).RaiseOwed(raise) || owed;
    for (int k = 0; k < m_outputAdapters.GetCount(); ++k)
        owed = m_outputAdapters.GetAdapter(k).RaiseOwed(raise) || owed;
    if (owed)
        m_bRaisesOwed.store(true, std::memory_order_release);
}

float CVSTPlug::getParameter(int32_t index)
{
    if (index < 0)
        return 0.0f;
    SeePendingProgram();
    if (index == 0)
        return Bypassed() ? 1.0f : 0.0f;
    if (index < InputCount())
        return m_inputWords[index - 1].Normalized();
    const int k = index - InputCount();
    return k < m_nOutputs ? m_outputWords[k].Normalized() : 0.0f;
}

void CVSTPlug::setParameterAutomated(int32_t index, float value)
{
    if (!std::isfinite(value) || index < 0 || index >= InputCount() + m_nOutputs)
        return;
    // The host records the value in use, not the one it sent.
    value = Clamp01(value);
    if (index >= InputCount())
    {
        Audio::Plugin::IAutomationSettings& automation = m_internals.GetMIDIController().GetAutomationSettings();
        const int k = index - InputCount();
        if (k >= automation.GetCount() || !automation.GetAt(k).IsEnabled())
        {
            setParameter(index, value);
            return;
        }
    }
    AudioEffectX::setParameterAutomated(index, value);
}

bool CVSTPlug::canParameterBeAutomated(int32_t)
{
    return true;
}

void CVSTPlug::getParameterName(int32_t index, char* text)
{
    if (text == nullptr)
        return;
    text[0] = '\0';
    if (index < 0)
        return;
    if (index < InputCount())
    {
        CopyHostText(text, InputInfo(index).GetName(), kParameterTextBytes);
        return;
    }
    const int k = index - InputCount();
    if (k >= m_internals.GetOutputParamInfos().GetCount())
    {
        CopyHostText(text, "Unknown", kParameterTextBytes);
        return;
    }
    std::memcpy(text, "OUT:", 4);
    CopyHostText(text + 4, OutputInfo(k).GetName(), kOutputNameBytes);
}

void CVSTPlug::getParameterLabel(int32_t index, char* label)
{
    if (label == nullptr)
        return;
    label[0] = '\0';
    if (index <= 0)
        return;
    if (index < InputCount())
    {
        CopyHostText(label, InputInfo(index).GetUnit(), kParameterTextBytes);
        return;
    }
    const int k = index - InputCount();
    if (k < m_internals.GetOutputParamInfos().GetCount())
        CopyHostText(label, OutputInfo(k).GetUnit(), kParameterTextBytes);
}

void CVSTPlug::getParameterDisplay(int32_t index, char* text)
{
    if (text == nullptr)
        return;
    text[0] = '\0';
    if (index < 0)
        return;
    if (index == 0)
    {
        CopyHostText(text, Bypassed() ? "On" : "Off", kParameterTextBytes);
        return;
    }
    const IConstParamInfo* info = nullptr;
    float value = 0.0f;
    if (index < InputCount())
    {
        info = &InputInfo(index);
        value = m_inputWords[index - 1].Units();
    }
    else if (index - InputCount() < m_nOutputs)
    {
        info = &OutputInfo(index - InputCount());
        value = m_outputWords[index - InputCount()].Units();
    }
    if (info == nullptr)
        return;
    char* display = nullptr;
    info->GetValueToText().ToText(display, value);
    CopyHostText(text, display, kParameterTextBytes);
    delete[] display;
}

// ---------------------------------------------------------------------------
// Stream

void CVSTPlug::TakeInputValues(CParamsValues& values) const
{
    for (int j = 0; j < m_nInputs; ++j)
        values.SetValue(j, m_inputWords[j].Units());
}

void CVSTPlug::resume()
{
    RequestMains(kMainsResume);
}

void CVSTPlug::suspend()
{
    RequestMains(kMainsSuspend);
}

void CVSTPlug::ResumeNow(bool mayWait)
{
    IFilter& filter = m_internals.GetFilter();
    // A new stream starts in the bypass state in force, at rest: setting the
    // rate stops any fade, so a bypass change made while suspended does not
    // fade in over the first block of the next stream.
    m_internals.GetBypassManager().SetBypass(Bypassed());
    m_internals.SetSampleRate(getSampleRate(), false);
    ReserveBuffers(getBlockSize());
    TakeInputValues(m_resumeValues);
    filter.SetParams(m_resumeValues);
    setInitialDelay(filter.GetLatency());
    m_previousValues.CopyFrom(m_resumeValues);
    m_nTailSize.store(filter.GetTailSize(), std::memory_order_relaxed);
    PublishOutputs(true, mayWait);
    m_bSuspended.store(false, std::memory_order_relaxed);
    m_bStreamStarted.store(false, std::memory_order_relaxed);
    m_processing.store(false, std::memory_order_release);
    NoteThreadsAfresh();
    AudioEffectX::resume();
}

void CVSTPlug::SuspendNow(bool mayWait)
{
    m_bSuspended.store(true, std::memory_order_relaxed);
    m_bStreamStarted.store(false, std::memory_order_relaxed);
    m_processing.store(false, std::memory_order_seq_cst);
    ApplyParamsWhenIdle(mayWait);
    for (int k = 0; k < m_outputAdapters.GetCount(); ++k)
    {
        CVSTParamAdapter& adapter = m_outputAdapters.GetAdapter(k);
        if (adapter.IsCapturing())
            adapter.StopCapture();
    }
}

void CVSTPlug::RequestMains(EMains kind)
{
    const uint64_t self = ThreadNumber();
    const bool nestedInMains = m_mainsThread.load(std::memory_order_relaxed) == self;
    // A call of the kind under way on this thread, made from its own
    // callbacks, finds the effect in the state it asks for once that call
    // ends.
    const uint64_t covered = nestedInMains && kind == m_applyingKind ? 4U : 0U;
    uint64_t request = m_mainsRequest.load(std::memory_order_relaxed);
    uint64_t made = 0;
    do
    {
        made = ((request >> 3) + 1) << 3 | covered | kind;
    } while (!m_mainsRequest.compare_exchange_weak(request, made, std::memory_order_seq_cst,
                                                   std::memory_order_relaxed));
    if (nestedInMains)
    {
        // Counted against the bound of rounds of the thread carrying it out.
        m_mainsOwnRequest = made;
        return;
    }
    if (InsideOwnBlock())
    {
        // Made as the outermost block of this effect on this thread ends.
        m_bMainsLeftToBlocks.store(true, std::memory_order_seq_cst);
        return;
    }
    CarryOutMains(true);
}

void CVSTPlug::CarryOutMains(bool mayWait)
{
    // The requests are read after the busy flag is released, and the busy
    // flag after a request is made (both sequentially consistent): a
    // request made while another thread carries out mains calls is always
    // seen by one of the two. A request left past the bound of rounds
    // (below) is not taken up again by this call; a newer one (another
    // thread's) is.
    uint64_t left = 0;
    for (;;)
    {
        const uint64_t newest = m_mainsRequest.load(std::memory_order_seq_cst);
        if (newest == m_mainsApplied.load(std::memory_order_acquire) || newest == left)
            return;
        if (m_bMainsBusy.exchange(true, std::memory_order_seq_cst))
            return;
        m_mainsThread.store(ThreadNumber(), std::memory_order_relaxed);
        bool made = true;
        bool bounded = false;
        try
        {
            // A host that answers each call's callbacks on this thread with
            // the other call would keep this thread here for ever: past a
            // bound of such rounds the last request is left to the next
            // block boundary or mains call. Calls of other threads are
            // carried out however many they are: each is the host's own.
            int ownRounds = 0;
            for (;;)
            {
                const uint64_t request = m_mainsRequest.load(std::memory_order_seq_cst);
                if (request == m_mainsApplied.load(std::memory_order_relaxed))
                    break;
                if (request == m_mainsOwnRequest && ++ownRounds > kMaxMainsRounds)
                {
                    Platform::Log::WriteLine("The host called resume and suspend from inside their own callbacks "
                                             "too many times; the last call is made at the next block or mains "
                                             "call.");
                    left = request;
                    made = false;
                    bounded = true;
                    break;
                }
                if (!MainsCovered(request) && !ApplyMains(static_cast<EMains>(MainsKind(request)), mayWait))
                {
                    made = false;
                    break;
                }
                m_mainsApplied.store(request, std::memory_order_release);
            }
        }
        catch (...)
        {
            m_mainsThread.store(0, std::memory_order_relaxed);
            m_bMainsBusy.store(false, std::memory_order_seq_cst);
            throw;
        }
        m_bMainsLeftToBlocks.store(!made, std::memory_order_seq_cst);
        m_mainsThread.store(0, std::memory_order_relaxed);
        m_bMainsBusy.store(false, std::memory_order_seq_cst);
        if (!made && !bounded)
        {
            // A block is inside: it makes the request as it ends, unless it
            // ended meanwhile, which one more try without waiting sees.
            if (!mayWait)
                return;
            mayWait = false;
        }
    }
}

bool CVSTPlug::ApplyMains(EMains kind, bool mayWait)
{
    if (mayWait)
    {
        m_streamGate.fetch_or(kGateReconfiguring, std::memory_order_acq_rel);
        // Blocks last a few milliseconds at most: yield first, then sleep
        // in short steps. A block that does not end within the bound is
        // waiting for the host itself (a callback that takes a lock the
        // caller holds): the call is left to the next block boundary rather
        // than hold the host for ever or change what that block uses.
        const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMainsWaitMs);
        for (unsigned round = 0; (m_streamGate.load(std::memory_order_acquire) & kGateBlocks) != 0; ++round)
        {
            if (round < 64)
            {
                std::this_thread::yield();
                continue;
            }
            if (std::chrono::steady_clock::now() >= bound)
            {
                m_streamGate.fetch_and(~kGateReconfiguring, std::memory_order_acq_rel);
                Platform::Log::WriteLine("A resume or suspend waited 2 seconds for a block that another thread "
                                         "is inside; the end of that block makes it.");
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    else
    {
        uint32_t open = 0;
        if (!m_streamGate.compare_exchange_strong(open, kGateReconfiguring, std::memory_order_acq_rel,
                                                  std::memory_order_relaxed))
            return false;
    }
    // Reopens the gate however the call ends.
    struct SReopen
    {
        CVSTPlug& effect;
        ~SReopen()
        {
            effect.m_applyingKind = kMainsNone;
            effect.m_streamGate.fetch_and(~kGateReconfiguring, std::memory_order_release);
        }
    } reopen{*this};
    m_applyingKind = kind;
    if (kind == kMainsResume)
        ResumeNow(mayWait);
    else
        SuspendNow(mayWait);
    return true;
}

bool CVSTPlug::InsideOwnBlock() const
{
    for (const SBlockLink* link = t_blockChain; link != nullptr; link = link->outer)
    {
        if (link->effect == this)
            return true;
    }
    return false;
}

void CVSTPlug::BuildVariations(int sampleFrames)
{
    TakeInputValues(m_blockValues);
    if (m_blockValues.Equals(m_previousValues))
    {
        if (m_bRampPending)
        {
            m_variations.SetCount(1);
            m_variations.SetValues(0, m_blockValues);
            m_bRampPending = false;
        }
        else
        {
            m_variations.SetCount(0);
        }
        return;
    }
    m_variations.SetCount(2);
    m_variations.SetValues(0, m_previousValues);
    m_rampStep.CopyFrom(m_blockValues);
    m_rampStep.ToRampStep(m_previousValues, sampleFrames);
    m_variations.SetValues(1, m_rampStep);
    m_bRampPending = true;
    m_previousValues.CopyFrom(m_blockValues);
}

EPath CVSTPlug::CallPath()
{
    if (t_blockDepth > 0)
        return EPath::Block;
    // "Real time" puts a thread on the audio path before its first block (a
    // worker of a pool that has not processed this effect yet), and a
    // thread that processes blocks stays on it when the host answers "user"
    // or nothing (hosts answer one constant for every thread); only an
    // offline render may wait.
    const intptr_t level =
        AudioEffect::getAudioMaster()(getAeffect(), audioMasterGetCurrentProcessLevel, 0, 0, nullptr, 0.0f);
    if (level == kVstProcessLevelOffline)
        return EPath::Other;
    if (level == kVstProcessLevelRealtime || IsBlockThread())
        return EPath::Audio;
    return EPath::Other;
}

void CVSTPlug::NoteThreadsAfresh()
{
    for (std::atomic<uint64_t>& thread : m_blockThreads)
        thread.store(0, std::memory_order_relaxed);
}

void CVSTPlug::NoteBlockThread()
{
    const uint64_t self = ThreadNumber();
    const unsigned home = HomeSlot(self, kBlockThreads);
    for (unsigned probe = 0; probe < kBlockThreadProbes; ++probe)
    {
        std::atomic<uint64_t>& slot = m_blockThreads[(home + probe) & (kBlockThreads - 1)];
        uint64_t there = slot.load(std::memory_order_relaxed);
        if (there == self)
            return;
        if (there == 0 && (slot.compare_exchange_strong(there, self, std::memory_order_relaxed) || there == self))
            return;
    }
    m_blockThreads[home].store(self, std::memory_order_relaxed);
}

bool CVSTPlug::IsBlockThread()
{
    return FindBlockThread(ThreadNumber());
}

bool CVSTPlug::FindBlockThread(uint64_t self)
{
    const unsigned home = HomeSlot(self, kBlockThreads);
    for (unsigned probe = 0; probe < kBlockThreadProbes; ++probe)
    {
        const uint64_t there = m_blockThreads[(home + probe) & (kBlockThreads - 1)].load(std::memory_order_relaxed);
        if (there == self)
            return true;
        if (there == 0)
            return false;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Blocks against resume and suspend

bool CVSTPlug::EnterBlock()
{
    uint32_t gate = m_streamGate.load(std::memory_order_relaxed);
    for (;;)
    {
        if ((gate & kGateReconfiguring) != 0)
            return false;
        if (m_streamGate.compare_exchange_weak(gate, gate + 1, std::memory_order_acquire,
                                               std::memory_order_relaxed))
            return true;
    }
}

void CVSTPlug::LeaveBlock()
{
    m_streamGate.fetch_sub(1, std::memory_order_release);
}

void CVSTPlug::OutputSilence(float** outputs, int sampleFrames)
{
    if (outputs == nullptr || sampleFrames <= 0)
        return;
    for (int i = 0; i < m_nVSTOutputs; ++i)
    {
        if (outputs[i] != nullptr)
            std::memset(outputs[i], 0, sizeof(float) * static_cast<size_t>(sampleFrames));
    }
}

void CVSTPlug::processReplacing(float** inputs, float** outputs, int32_t sampleFrames)
{
    ProcessBlock(inputs, outputs, sampleFrames, false);
}

void CVSTPlug::process(float** inputs, float** outputs, int32_t sampleFrames)
{
    ProcessBlock(inputs, outputs, sampleFrames, true);
}

void CVSTPlug::ProcessBlock(float** inputs, float** outputs, int32_t sampleFrames, bool accumulating)
{
    // The accumulating call processes through processReplacing, inside the
    // block it entered already.
    if (InsideOwnBlock())
    {
        const CBlockScope block(this);
        if (accumulating)
            ProcessAccumulating(inputs, outputs, sampleFrames);
        else
            ReplaceBlock(inputs, outputs, sampleFrames);
        return;
    }
    // A mains call that could not be made while a block was inside, or
    // that this effect's block callbacks made on this thread, is made at a
    // block boundary where no block is inside (one that finds another
    // block inside leaves it to that block's end).
    if (m_bMainsLeftToBlocks.load(std::memory_order_seq_cst))
        CarryOutMains(false);
    {
        const CBlockScope block(this);
        // A block never waits: one that meets a resume or suspend under way
        // on another thread plays silence (the accumulating call adds
        // nothing), since that call rewrites what the block would use (the
        // rate, the buffers, the DSP object's values).
        if (!EnterBlock())
        {
            if (!accumulating)
                OutputSilence(outputs, sampleFrames > 0 ? sampleFrames : 0);
        }
        else
        {
            struct SLeave
            {
                CVSTPlug& effect;
                ~SLeave() { effect.LeaveBlock(); }
            } leave{*this};
            NoteBlockThread();
            if (accumulating)
                ProcessAccumulating(inputs, outputs, sampleFrames);
            else
                ReplaceBlock(inputs, outputs, sampleFrames);
        }
    }
    if (m_bMainsLeftToBlocks.load(std::memory_order_seq_cst))
        CarryOutMains(false);
}

void CVSTPlug::ReplaceBlock(float** inputs, float** outputs, int32_t sampleFrames)
{
    const int n = sampleFrames > 0 ? sampleFrames : 0;
    // Set before a program change left for later is made: its values then
    // go the block's way. The first block of a stream takes every value
    // from the current values; an idle application under way meanwhile
    // works on its own copy of the DSP object, so this block neither waits
    // for it nor plays silence.
    const bool streamStart = !m_bStreamStarted.load(std::memory_order_relaxed);
    if (streamStart)
        m_bStreamStarted.store(true, std::memory_order_relaxed);
    if (!m_processing.load(std::memory_order_acquire))
        m_processing.store(true, std::memory_order_seq_cst);
    ApplyPendingProgram();
    // The parameters' events left owed, where no other thread holds them
    // now (the editor's idle raises the others).
    RaiseOwedEvents(CVSTParamAdapter::ERaise::Defer);

    IFilter& filter = m_internals.GetFilter();
    Audio::DSP::CFilterBypassManager& bypassManager = m_internals.GetBypassManager();
    const bool bypass = Bypassed();
    if (streamStart)
    {
        // The first block of a stream plays the settings made before it
        // (parameters, a program, a chunk, bypass) from its first sample: a
        // host restoring a session sets them after resume. Ramps and fades
        // run only between two blocks that both played.
        bypassManager.SetBypassAtRest(bypass);
        TakeInputValues(m_previousValues);
        m_bRampPending = true;
    }
    else
    {
        bypassManager.SetBypass(bypass);
    }
    // A rate that the host set while streaming takes effect at this block
    // boundary, the DSP object at the values it plays (the host's rate is an
    // atomic that effSetSampleRate writes).
    const double sampleRate = getSampleRate();
    if (sampleRate != m_internals.GetSampleRate())
        m_internals.ChangeSampleRate(sampleRate, m_previousValues);
    BuildVariations(n);

    // Streams over the host's buffers; a DSP channel beyond the host's
    // channels reads the host's last one.
    bool silent = true;
    for (int i = 0; i < m_nStreamInputs; ++i)
    {
        const int hostChannel = i < m_nVSTInputs ? i : m_nVSTInputs - 1;
        float* buffer = inputs != nullptr && hostChannel >= 0 ? inputs[hostChannel] : nullptr;
        m_inputStreams[i].SetBuffer(buffer, n);
        if (silent && buffer != nullptr)
        {
            for (int k = 0; k < n; ++k)
            {
                if (std::fabs(static_cast<double>(buffer[k])) > kSilenceThreshold)
                {
                    silent = false;
                    break;
                }
            }
        }
    }
    for (int i = 0; i < m_nStreamOutputs; ++i)
    {
        const int hostChannel = i < m_nVSTOutputs ? i : m_nVSTOutputs - 1;
        m_outputStreams[i].SetBuffer(outputs != nullptr && hostChannel >= 0 ? outputs[hostChannel] : nullptr, n);
    }
    CopySharedInputs(n);
    CAudioStreams inputSet(m_nStreamInputs, m_inputStreams.get());
    CAudioStreams outputSet(m_nStreamOutputs, m_outputStreams.get());

    if (silent && m_nStreamInputs > 0)
        bypassManager.ProcessEmptyInput(filter, outputSet, n, &m_variations);
    else
        bypassManager.Process(filter, inputSet, outputSet, n, &m_variations);
    m_nTailSize.store(filter.GetTailSize(), std::memory_order_relaxed);

    m_internals.AdvanceOutputDataSync(n);
    PublishOutputs(true, false);

    if (m_nStreamOutputs == 0)
        ProcessBypassed(inputs, outputs, n);

    // A block that the host makes while it has the effect suspended plays,
    // and leaves the stopped state behind it: the idle copy takes the
    // values and the rate that the next block plays, and its outputs, tail
    // and curves are shown again, so that changes made before the next
    // block reach them too.
    if (m_bSuspended.load(std::memory_order_relaxed))
    {
        m_processing.store(false, std::memory_order_seq_cst);
        ApplyParamsWhenIdle(false);
    }
}

void CVSTPlug::ReserveBuffers(int sampleFrames)
{
    if (sampleFrames <= 0)
        return;
    m_internals.GetBypassManager().Reserve(m_internals.GetFilter(), sampleFrames);
    m_privateBuffers.GetVector().SetSize(m_nVSTOutputs, false);
    for (int i = 0; i < m_nVSTOutputs; ++i)
    {
        Audio::DSP::CDynamicAudioStream& buffer = m_privateBuffers.GetVector()[i];
        if (buffer.GetSampleCount() < sampleFrames)
            buffer.SetSize(sampleFrames, false);
        m_privatePointers[i] = buffer.GetData();
    }
    m_inputCopies.GetVector().SetSize(m_nVSTInputs, false);
    for (int i = 0; i < m_nVSTInputs; ++i)
    {
        Audio::DSP::CDynamicAudioStream& copy = m_inputCopies.GetVector()[i];
        if (copy.GetSampleCount() < sampleFrames)
            copy.SetSize(sampleFrames, false);
    }
}

void CVSTPlug::CopySharedInputs(int sampleFrames)
{
    // A DSP input channel reads the host input of the same number (there
    // are as many host inputs as DSP inputs, or more).
    const auto output = [this](int j) { return static_cast<const float*>(m_outputStreams[j].GetData()); };
    for (int i = 0; i < m_nStreamInputs; ++i)
    {
        const float* input = m_inputStreams[i].GetData();
        if (SharesOutput(input, i, m_nStreamOutputs, sampleFrames, output))
            m_inputStreams[i].SetBuffer(CopyInput(i, input, sampleFrames), sampleFrames);
    }
}

float* CVSTPlug::CopyInput(int channel, const float* samples, int n)
{
    m_inputCopies.GetVector().SetSize(m_nVSTInputs, false);
    Audio::DSP::CDynamicAudioStream& copy = m_inputCopies.GetVector()[channel];
    if (copy.GetSampleCount() < n)
        copy.SetSize(n, false);
    std::memcpy(copy.GetData(), samples, sizeof(float) * static_cast<size_t>(n));
    return copy.GetData();
}

void CVSTPlug::ProcessAccumulating(float** inputs, float** outputs, int32_t sampleFrames)
{
    const int n = sampleFrames > 0 ? sampleFrames : 0;
    m_privateBuffers.GetVector().SetSize(m_nVSTOutputs, false);
    for (int i = 0; i < m_nVSTOutputs; ++i)
    {
        Audio::DSP::CDynamicAudioStream& buffer = m_privateBuffers.GetVector()[i];
        if (buffer.GetSampleCount() < n)
            buffer.SetSize(n, false);
        m_privatePointers[i] = buffer.GetData();
    }
    processReplacing(inputs, m_privatePointers.get(), n);
    if (outputs == nullptr)
        return;
    for (int i = 0; i < m_nVSTOutputs; ++i)
    {
        float* out = outputs[i];
        const float* mine = m_privatePointers[i];
        if (out == nullptr || mine == nullptr)
            continue;
        for (int k = 0; k < n; ++k)
            out[k] += mine[k];
    }
}

void CVSTPlug::ProcessBypassed(float** inputs, float** outputs, int32_t sampleFrames)
{
    if (m_nVSTInputs < 1 || m_nVSTOutputs < 1 || inputs == nullptr || outputs == nullptr || sampleFrames <= 0)
        return;
    const int n = sampleFrames;
    const auto output = [outputs](int j) { return static_cast<const float*>(outputs[j]); };
    // Inputs that an output of another channel overwrites are copied before
    // any output is written, and read from their copies.
    for (int c = 0; c < m_nVSTInputs; ++c)
    {
        if (SharesOutput(inputs[c], c, m_nVSTOutputs, n, output))
            CopyInput(c, inputs[c], n);
    }
    for (int i = 0; i < m_nVSTOutputs; ++i)
    {
        const int c = i < m_nVSTInputs ? i : m_nVSTInputs - 1;
        const float* in = SharesOutput(inputs[c], c, m_nVSTOutputs, n, output)
                              ? m_inputCopies.GetVector()[c].GetData()
                              : inputs[c];
        float* out = outputs[i];
        if (in != nullptr && out != nullptr && in != out)
            std::memmove(out, in, sizeof(float) * static_cast<size_t>(sampleFrames));
    }
}

void CVSTPlug::StoreOutput(int output, float value, float normalized)
{
    m_outputWords[output].Store(normalized, value);
}

void CVSTPlug::PublishCurves(bool mayWait)
{
    IFilter& filter = m_internals.GetFilter();
    Audio::DSP::IDirtyFlags& dirtyFlags = filter.GetCurveDirtyFlags();
    bool changed = false;
    for (int i = 0; i < dirtyFlags.GetCount() && !changed; ++i)
        changed = dirtyFlags.GetAt(i).IsDirty();
    bool published = true;
    if (mayWait)
        m_curveStore.Publish(filter.GetCurveFunctions(), dirtyFlags);
    else
        published = m_curveStore.TryPublish(filter.GetCurveFunctions(), dirtyFlags);
    m_bCurvesPending.store(!published, std::memory_order_relaxed);
    // The store now holds curves of this object's values, which the idle
    // copy may hold without a change of its own to publish.
    if (published && changed)
        m_bIdleCurvesStale.store(true, std::memory_order_relaxed);
}

void CVSTPlug::SendOutputs(bool withHost)
{
    PublishOutputs(withHost, true);
}

void CVSTPlug::PublishOutputs(bool withHost, bool mayWait)
{
    Audio::DSP::IOutputDataSync& sync = m_internals.GetOutputDataSync();
    if (!sync.NeedsSync())
    {
        if (m_bCurvesPending.load(std::memory_order_relaxed))
            PublishCurves(mayWait);
        return;
    }
    sync.Reset();

    IFilter& filter = m_internals.GetFilter();
    filter.UpdateOutputData();
    const Audio::DSP::IConstParamsValues& values = filter.GetOutputValues();
    Audio::Plugin::CMIDIController& controller = m_internals.GetMIDIController();
    Audio::Plugin::IAutomationSettings& automation = controller.GetAutomationSettings();
    Audio::Plugin::IMIDICCSettings& mappings = controller.GetOutputCCSettings();

    int events = 0;
    for (int k = 0; k < m_nOutputs; ++k)
    {
        const float value = values.GetValue(k);
        const float normalized = NormalizeParamValue(OutputInfo(k), value);
        if (!withHost)
        {
            StoreOutput(k, value, normalized);
            setParameter(InputCount() + k, normalized);
            continue;
        }
        CVSTParamAdapter& adapter = m_outputAdapters.GetAdapter(k);
        if (k < automation.GetCount() && automation.GetAt(k).IsEnabled() && !adapter.IsCapturing())
            adapter.StartCapture();
        StoreOutput(k, value, normalized);
        setParameterAutomated(InputCount() + k, normalized);

        if (k < mappings.GetCount() && k < m_nMidiEvents && mappings.GetAt(k).IsEnabled())
        {
            const Audio::Plugin::IMIDICCSetting& mapping = mappings.GetAt(k);
            float x = value - mapping.GetMin();
            if (mapping.GetMax() != mapping.GetMin())
                x /= mapping.GetMax() - mapping.GetMin();
            float y = ScaleCurve(mapping.GetCurve(), Clamp01(x)) * 127.0f + 0.5f;
            if (!(y < 127.0f))
                y = std::isnan(y) ? 0.0f : 127.0f;
            int channel = mapping.GetChannel();
            channel = channel < 1 ? 1 : (channel > 16 ? 16 : channel);
            VstMidiEvent& event = m_midiEvents[events];
            std::memset(&event, 0, sizeof event);
            event.type = kVstMidiType;
            event.byteSize = 24;
            event.midiData[0] = static_cast<char>(0xB0 + channel - 1);
            event.midiData[1] = static_cast<char>(mapping.GetNumber() & 0x7F);
            event.midiData[2] = static_cast<char>(static_cast<int>(y) & 0x7F);
            m_midiOutput.events[events] = reinterpret_cast<VstEvent*>(&event);
            ++events;
        }
    }
    if (withHost)
    {
        m_midiOutput.numEvents = events;
        if (events > 0)
            sendVstEventsToHost(m_midiOutput.AsVstEvents());
    }
    PublishCurves(mayWait);
}

void CVSTPlug::setSampleRate(float rate)
{
    const float before = getSampleRate();
    AudioEffectX::setSampleRate(rate);
    if (getSampleRate() != before)
        ApplyParamsWhenIdle();
}

void CVSTPlug::ApplyParamsWhenIdle(bool mayWait)
{
    // Values (and the rate) are stored before the processing flag is read
    // here, and a block that clears the flag reads them after it has
    // cleared it: one of the two sees the other.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // A DSP object that gives no copy shows the values its blocks play.
    if (m_processing.load(std::memory_order_acquire) || !m_idleFilter)
        return;
    // The values are noted before the lock is tried, and the note is read
    // again after it is released: a thread that finds the lock taken never
    // loses its values, and never waits for the holder.
    m_bIdlePending.store(true, std::memory_order_seq_cst);
    // A call from inside the application on this thread (a listener of the
    // outputs or curves it publishes) leaves its values to that
    // application, which looks again before it ends.
    const uint64_t self = ThreadNumber();
    if (m_idleThread.load(std::memory_order_relaxed) == self)
        return;
    // Whether the curve publication may wait for the core lock (-1: not
    // asked yet).
    int waits = mayWait ? -1 : 0;
    while (m_bIdlePending.load(std::memory_order_seq_cst))
    {
        std::unique_lock<std::mutex> lock(m_idleMutex, std::try_to_lock);
        if (!lock.owns_lock())
            return;
        m_idleThread.store(self, std::memory_order_relaxed);
        struct SOwner
        {
            std::atomic<uint64_t>& thread;
            ~SOwner() { thread.store(0, std::memory_order_relaxed); }
        } owner{m_idleThread};
        while (m_bIdlePending.exchange(false, std::memory_order_seq_cst))
        {
            // Once blocks run, they take the values and publish the DSP
            // object's outputs and curves themselves; a block that the
            // host makes while suspended notes its values again as it ends,
            // which the look after the lock is released sees.
            if (m_processing.load(std::memory_order_acquire))
                break;
            IFilter& filter = *m_idleFilter;
            TakeInputValues(m_idleValues);
            const double rate = getSampleRate();
            if (rate != m_idleRate)
            {
                filter.ChangeSampleRate(rate, m_idleValues);
                m_idleRate = rate;
            }
            filter.SetParams(m_idleValues);
            filter.UpdateOutputData();
            m_nTailSize.store(filter.GetTailSize(), std::memory_order_relaxed);
            const Audio::DSP::IConstParamsValues& values = filter.GetOutputValues();
            for (int k = 0; k < m_nOutputs; ++k)
            {
                const float value = values.GetValue(k);
                const float normalized = NormalizeParamValue(OutputInfo(k), value);
                StoreOutput(k, value, normalized);
                setParameter(InputCount() + k, normalized);
            }
            // The audio path never waits for the core lock.
            if (waits < 0)
                waits = CallPath() == EPath::Other ? 1 : 0;
            const bool all = m_bIdleCurvesStale.exchange(false, std::memory_order_relaxed);
            bool published = true;
            if (waits > 0)
                m_curveStore.Publish(filter.GetCurveFunctions(), filter.GetCurveDirtyFlags(), all);
            else
                published = m_curveStore.TryPublish(filter.GetCurveFunctions(), filter.GetCurveDirtyFlags(), all);
            if (!published)
            {
                if (all)
                    m_bIdleCurvesStale.store(true, std::memory_order_relaxed);
                m_bIdleCurvesPending.store(true, std::memory_order_relaxed);
            }
        }
    }
}

int32_t CVSTPlug::processEvents(VstEvents* events)
{
    if (events == nullptr)
        return 1;
    Audio::Plugin::CMIDIController& controller = m_internals.GetMIDIController();
    Audio::Plugin::IMIDICCSettings& mappings = controller.GetInputCCSettings();
    const Audio::DSP::IParamInfos& infos = m_internals.GetInputParamInfos();

    CReceivedMessage last;
    bool seen = false;
    // The record declares room for two pointers and the host allocates as many
    // as it sends: they are read through a pointer, not the declared array.
    VstEvent* const* list = events->events;
    for (int32_t e = 0; e < events->numEvents; ++e)
    {
        const VstEvent* event = list[e];
        if (event == nullptr || event->type != kVstMidiType)
            continue;
        const VstMidiEvent* midi = reinterpret_cast<const VstMidiEvent*>(event);
        const int status = static_cast<unsigned char>(midi->midiData[0]);
        if ((status & 0xF0) != 0xB0)
            continue;
        const int channel = (status & 0x0F) + 1;
        const int number = static_cast<unsigned char>(midi->midiData[1]) & 0x7F;
        const int value = static_cast<unsigned char>(midi->midiData[2]) & 0x7F;

        const int count = mappings.GetCount() < infos.GetCount() ? mappings.GetCount() : infos.GetCount();
        for (int j = 0; j < count; ++j)
        {
            const Audio::Plugin::IMIDICCSetting& mapping = mappings.GetAt(j);
            if (!mapping.IsEnabled() || (mapping.GetChannel() != 0 && mapping.GetChannel() != channel) ||
                mapping.GetNumber() != number)
                continue;
            const float y = ScaleCurve(mapping.GetCurve(), static_cast<float>(value) * (1.0f / 127.0f)) *
                                (mapping.GetMax() - mapping.GetMin()) +
                            mapping.GetMin();
            const IConstParamInfo& info = infos.GetAt(j);
            float x = y - info.GetMin();
            if (info.GetMax() != info.GetMin())
                x /= info.GetMax() - info.GetMin();
            setParameterAutomated(j, Clamp01(x));
        }
        last.channel = channel;
        last.number = number;
        last.value = value;
        seen = true;
    }
    sendVstEventsToHost(events);
    if (seen)
        controller.GetLastMessage().CopyFrom(last, true);
    return 1;
}

// ---------------------------------------------------------------------------
// The host's questions

bool CVSTPlug::setBypass(bool onOff)
{
    setParameter(0, onOff ? 1.0f : 0.0f);
    return true;
}

int32_t CVSTPlug::getGetTailSize()
{
    return m_nTailSize.load(std::memory_order_relaxed);
}

bool CVSTPlug::getEffectName(char* name)
{
    CopyHostText(name, m_internals.GetProductInfo().GetName(), kVstEffectNameSize - 1);
    return true;
}

bool CVSTPlug::getVendorString(char* text)
{
    CopyHostText(text, kVendor, kVstVendorStringSize - 1);
    return true;
}

bool CVSTPlug::getProductString(char* text)
{
    CopyHostText(text, m_internals.GetProductInfo().GetName(), kVstProductStringSize - 1);
    return true;
}

int32_t CVSTPlug::getVendorVersion()
{
    return kVendorVersion;
}

int32_t CVSTPlug::canDo(const char* text)
{
    if (text == nullptr)
        return 0;
    for (const char* capability : kCanDo)
        if (std::strcmp(text, capability) == 0)
            return 1;
    return 0;
}

int32_t CVSTPlug::getNumMidiInputChannels()
{
    return kMidiChannels;
}

int32_t CVSTPlug::getNumMidiOutputChannels()
{
    return kMidiChannels;
}

// ---------------------------------------------------------------------------
// State, programs and chunks

bool CVSTPlug::Serialize(Serialization::IWriteDataStream& stream) const
{
    return WriteState(stream);
}

bool CVSTPlug::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return ReadState(stream);
}

bool CVSTPlug::WriteState(Serialization::IWriteDataStream& stream) const
{
    return m_internals.Serialize(stream);
}

bool CVSTPlug::ReadState(const Serialization::IReadDataStream& stream)
{
    CHostNotificationOff quiet(m_inputAdapters, m_outputAdapters);
    return m_internals.DeSerialize(stream);
}

void CVSTPlug::SetInputUnits(int input, float value)
{
    CParamWord& word = m_inputWords[input];
    word.Store(NormalizeParamValue(InputInfo(input + 1), value), value);
    CVSTParamAdapter& adapter = m_inputAdapters.GetAdapter(input + 1);
    TellStored(word,
               [&](uint64_t stored) { return adapter.SetNormalizedValue(CParamWord::Normalized(stored)); });
}

void CVSTPlug::ResetToDefaults()
{
    for (int j = 0; j < m_nInputs; ++j)
        SetInputUnits(j, InputInfo(j + 1).GetDefault());
    m_bypass.Store(0.0f, DenormalizeParamValue(InputInfo(0), 0.0f));
    CVSTParamAdapter& bypass = m_inputAdapters.GetAdapter(0);
    TellStored(m_bypass,
               [&](uint64_t stored) { return bypass.SetNormalizedValue(CParamWord::Normalized(stored)); });
    m_internals.SetProgramName("Default");
}

// ---------------------------------------------------------------------------
// What the program bank asks of the effect (program lock held)

bool CVSTPlug::WriteProgram(Serialization::IWriteDataStream& stream, const float* values)
{
    if (values == nullptr)
        return WriteState(stream);
    return m_internals.SerializeWithValues(stream, values);
}

bool CVSTPlug::ReadProgram(const Serialization::IReadDataStream& stream, bool withValues)
{
    if (withValues)
        return ReadState(stream);
    CHostNotificationOff quiet(m_inputAdapters, m_outputAdapters);
    return m_internals.DeSerializeWithoutValues(stream);
}

void CVSTPlug::ReadMissingProgram(bool withValues)
{
    if (withValues)
        ResetToDefaults();
    m_internals.SetProgramName("User");
}

void CVSTPlug::ReadValues(const Serialization::IReadDataStream& stream, float* values)
{
    m_internals.ReadStoredValues(stream, values);
}

void CVSTPlug::DefaultValues(float* values)
{
    values[0] = 0.0f;
    for (int j = 0; j < m_nInputs; ++j)
        values[j + 1] = InputInfo(j + 1).GetDefault();
}

void CVSTPlug::WriteValues(Serialization::IWriteDataStream& stream, const float* values)
{
    m_internals.WriteValueRecords(stream, values);
}

void CVSTPlug::Normalize(const float* values, float* normalized)
{
    for (int i = 0; i < InputCount(); ++i)
        normalized[i] = NormalizeParamValue(InputInfo(i), values[i]);
}

void CVSTPlug::TakeValues(float* values, float* normalized)
{
    // As the state writes them: the parameter objects' values, each with
    // the normalised value of the same call.
    TakeStored(m_bypass, m_inputAdapters.GetAdapter(0), values[0], normalized[0]);
    for (int j = 0; j < m_nInputs; ++j)
        TakeStored(m_inputWords[j], m_inputAdapters.GetAdapter(j + 1), values[j + 1], normalized[j + 1]);
}

void CVSTPlug::PutValues(const float* values, const float* normalized, bool audio)
{
    const CVSTParamAdapter::ERaise raise =
        audio ? CVSTParamAdapter::ERaise::Defer : CVSTParamAdapter::ERaise::Wait;
    bool owed = false;
    for (int i = 0; i < InputCount(); ++i)
    {
        CParamWord& word = i == 0 ? m_bypass : m_inputWords[i - 1];
        word.Store(normalized[i], values[i]);
        CVSTParamAdapter& adapter = m_inputAdapters.GetAdapter(i);
        owed = TellStored(word, [&](uint64_t stored)
                          { return adapter.StoreValue(CParamWord::Units(stored), raise); }) ||
               owed;
    }
    if (owed)
        m_bRaisesOwed.store(true, std::memory_order_release);
}

void CVSTPlug::ApplyValuesWhenIdle()
{
    ApplyParamsWhenIdle();
}

const char* CVSTPlug::ProgramName()
{
    return m_internals.GetProgramName();
}

void CVSTPlug::SetProgramName(const char* name)
{
    m_internals.SetProgramName(name);
}

void CVSTPlug::TakeUndoSnapshot()
{
    m_internals.GetHistoryManager().SaveState();
}

void CVSTPlug::PrepareStateRequest()
{
    if (Audio::Plugin::IPluginGUI* gui = m_internals.GetGUI())
        gui->PrepareStateRequest();
}

void CVSTPlug::LockState()
{
    // The editor's and the script model's calls: never the audio thread's.
    // The editor's thread comes here holding its GUI lock, and takes that
    // lock under the program lock for a host's request: the one lock order
    // inversion its thread checking is told of, by this frame.
    std::unique_ptr<CProgramBank::CHold> hold(
        new CProgramBank::CHold(m_programs, EPath::Other, CProgramBank::EUse::State));
    std::lock_guard<std::mutex> guard(m_stateHoldsMutex);
    m_stateHolds.emplace_back(std::this_thread::get_id(), std::move(hold));
}

void CVSTPlug::UnlockState()
{
    std::unique_ptr<CProgramBank::CHold> hold;
    std::vector<int32_t> changed;
    bool report = false;
    bool display = false;
    {
        std::lock_guard<std::mutex> guard(m_stateHoldsMutex);
        const std::thread::id self = std::this_thread::get_id();
        for (auto entry = m_stateHolds.rbegin(); entry != m_stateHolds.rend(); ++entry)
        {
            if (entry->first == self)
            {
                hold = std::move(entry->second);
                m_stateHolds.erase(std::next(entry).base());
                break;
            }
        }
        // The applying thread's outermost hold ends: what its applied
        // states changed is told once the lock is free (the program lock
        // still guards the record here), or, while it runs an editor's
        // command, as the command ends.
        if (hold && !HoldsState(self) && m_nAppliedDepth == 0 && m_appliedThread == self && !RunsCommand(self))
        {
            report = true;
            changed.swap(m_appliedChanges);
            display = m_bAppliedNameChanged || m_bAppliedStateChanged || !changed.empty();
            m_bAppliedNameChanged = false;
            m_bAppliedStateChanged = false;
            m_appliedThread = std::thread::id();
        }
    }
    // Released outside the list's mutex.
    hold.reset();
    if (report)
        ReportAppliedState(changed, display);
}

bool CVSTPlug::HoldsState(std::thread::id thread) const
{
    return std::any_of(m_stateHolds.begin(), m_stateHolds.end(),
                       [&](const auto& entry) { return entry.first == thread; });
}

bool CVSTPlug::RunsCommand(std::thread::id thread) const
{
    return std::find(m_commandThreads.begin(), m_commandThreads.end(), thread) != m_commandThreads.end();
}

// ---------------------------------------------------------------------------
// The editor's commands, told to the host as they end

void CVSTPlug::BeginCommand()
{
    std::lock_guard<std::mutex> guard(m_stateHoldsMutex);
    m_commandThreads.push_back(std::this_thread::get_id());
}

void CVSTPlug::EndCommand()
{
    bool tell = false;
    {
        std::lock_guard<std::mutex> guard(m_stateHoldsMutex);
        const std::thread::id self = std::this_thread::get_id();
        const auto entry = std::find(m_commandThreads.rbegin(), m_commandThreads.rend(), self);
        if (entry == m_commandThreads.rend())
            return;
        m_commandThreads.erase(std::next(entry).base());
        // Inside a hold of the state lock, the hold's end tells it.
        tell = m_appliedThread == self && !RunsCommand(self) && !HoldsState(self);
    }
    // What the command left to tell, told as a hold of the program lock
    // ends (that lock guards the record of the applied states).
    if (tell)
    {
        LockState();
        UnlockState();
    }
}

void CVSTPlug::StateChanged()
{
    bool tell = false;
    {
        std::lock_guard<std::mutex> guard(m_stateHoldsMutex);
        const std::thread::id self = std::this_thread::get_id();
        m_bAppliedStateChanged = true;
        m_appliedThread = self;
        tell = !RunsCommand(self) && !HoldsState(self);
    }
    if (tell)
    {
        LockState();
        UnlockState();
    }
}

// ---------------------------------------------------------------------------
// States that the editor applies, told to the host

void CVSTPlug::BeginAppliedState()
{
    if (m_nAppliedDepth++ > 0)
        return;
    m_appliedFrom[0] = Bypassed() ? 1.0f : 0.0f;
    for (int j = 0; j < m_nInputs; ++j)
        m_appliedFrom[j + 1] = m_inputWords[j].Normalized();
    m_appliedName = m_internals.GetProgramName();
    // Told once, after the state: not by the adapters while it is read.
    m_inputAdapters.SetHostNotification(false);
}

void CVSTPlug::EndAppliedState()
{
    if (m_nAppliedDepth == 0 || --m_nAppliedDepth > 0)
        return;
    m_inputAdapters.SetHostNotification(true);
    for (int i = 0; i < InputCount(); ++i)
    {
        const float now = i == 0 ? (Bypassed() ? 1.0f : 0.0f) : m_inputWords[i - 1].Normalized();
        if (now != m_appliedFrom[i] &&
            std::find(m_appliedChanges.begin(), m_appliedChanges.end(), i) == m_appliedChanges.end())
            m_appliedChanges.push_back(i);
    }
    std::sort(m_appliedChanges.begin(), m_appliedChanges.end());
    if (m_appliedName != m_internals.GetProgramName())
        m_bAppliedNameChanged = true;
    std::lock_guard<std::mutex> guard(m_stateHoldsMutex);
    if (!m_appliedChanges.empty() || m_bAppliedNameChanged || m_bAppliedStateChanged)
        m_appliedThread = std::this_thread::get_id();
}

void CVSTPlug::ReportAppliedState(const std::vector<int32_t>& changed, bool display)
{
    // The editor's commands never run inside a block; should one ever, the
    // host's user-interface calls stay off the audio path.
    if (t_blockDepth > 0)
        return;
    for (const int32_t index : changed)
    {
        const float value = getParameter(index);
        // A gesture open on the parameter (a knob drag) already tells the
        // host where the change begins and ends.
        const bool inGesture = m_inputAdapters.GetAdapter(index).IsCapturing();
        if (!inGesture)
            beginEdit(index);
        callHost(audioMasterAutomate, index, 0, nullptr, value);
        if (!inGesture)
            endEdit(index);
    }
    if (display)
        updateDisplay();
}

// ---------------------------------------------------------------------------
// Programs and chunks

void CVSTPlug::BuildDefaultBank()
{
    CProgramBank::CHold hold(m_programs, EPath::Other, CProgramBank::EUse::Names);
    std::unique_ptr<CProgramDocument> bank(new CProgramDocument("Presets"));
    const char* path = m_internals.GetConfiguration().GetDataPaths().GetFactoryPresetsPath();
    const bool loaded = path != nullptr && bank->LoadFile(path);
    if (!loaded)
        bank.reset(new CProgramDocument("Presets"));
    int userStart = -1;
    if (loaded)
    {
        int presetCount = 0;
        if (bank->ReadInt("PresetCount", presetCount) && presetCount >= 0)
            cEffect.numPrograms = presetCount < kMaxPrograms ? presetCount : kMaxPrograms;
        int userSlots = 0;
        if (bank->ReadInt("UserSlotCount", userSlots) && userSlots >= 0)
        {
            const int p = cEffect.numPrograms;
            const int total = userSlots < kMaxPrograms - p ? p + userSlots : kMaxPrograms;
            numPrograms = total;
            cEffect.numPrograms = total;
            if (p > 0)
                userStart = p;
        }
        else
        {
            numPrograms = cEffect.numPrograms;
        }
    }
    m_programs.Replace(std::move(bank), numPrograms);
    if (loaded)
    {
        if (userStart >= 0)
        {
            ResetToDefaults();
            m_internals.SetProgramName("User");
            for (int program = userStart; program < numPrograms; ++program)
                m_programs.StoreProgram(program);
        }
    }
    else
    {
        ResetToDefaults();
        if (numPrograms > 0)
        {
            m_internals.SetProgramName("Default");
            m_programs.StoreProgram(0);
        }
        int slot = 1;
        const Audio::DSP::ILegacyPresets& presets = m_internals.GetFilter().GetLegacyPresets();
        for (int i = 0; i < presets.GetCount() && slot < numPrograms; ++i)
        {
            const Audio::DSP::ILegacyPreset& preset = presets.Get(i);
            if (preset.GetKind() != 0)
                continue;
            for (int j = 0; j < m_nInputs; ++j)
                SetInputUnits(j, preset.GetValues().GetValue(j));
            m_internals.SetProgramName(preset.GetName() != nullptr ? preset.GetName() : "");
            m_programs.StoreProgram(slot);
            ++slot;
        }
        ResetToDefaults();
        m_internals.SetProgramName("User");
        for (int program = slot; program < numPrograms; ++program)
            m_programs.StoreProgram(program);
    }
    m_programs.DropPending();
    m_programs.LoadProgram(0);
    curProgram.store(0, std::memory_order_release);
}

void CVSTPlug::ApplyPendingProgram()
{
    if (m_programs.HasPending())
    {
        const CProgramBank::CHold hold(m_programs, EPath::Block, CProgramBank::EUse::Pending);
    }
}

void CVSTPlug::SeePendingProgram()
{
    // Never waits: where the lock is taken, its holder makes the change as
    // it releases it.
    if (m_programs.HasPending())
    {
        const CProgramBank::CHold hold(m_programs, CallPath(), CProgramBank::EUse::Pending);
    }
}

void CVSTPlug::CatchUpPrograms()
{
    RaiseOwedEvents(CVSTParamAdapter::ERaise::Wait);
    if (m_bIdleCurvesPending.exchange(false, std::memory_order_relaxed))
        ApplyParamsWhenIdle(true);
    if (!m_programs.NeedsCatchUp())
        return;
    // The hold brings them up to date.
    const CProgramBank::CHold hold(m_programs, EPath::Other, CProgramBank::EUse::State);
}

int32_t CVSTPlug::getProgram()
{
    SeePendingProgram();
    return AudioEffectX::getProgram();
}

void CVSTPlug::setProgram(int32_t program)
{
    const int32_t selected = program >= 0 && program < numPrograms ? program : 0;
    const EPath path = CallPath();
    CProgramBank::CHold hold(m_programs, path, CProgramBank::EUse::ProgramChange);
    if (!hold.Owns())
    {
        m_programs.Leave(selected);
        return;
    }
    // A change left for later was asked for before this one, which replaces
    // it.
    m_programs.DropPending();
    m_programs.Change(selected, path != EPath::Other);
}

void CVSTPlug::setProgramName(char* name)
{
    const EPath path = CallPath();
    // The audio path's rename is kept for the documents' catch-up, lock or
    // not.
    if (path != EPath::Other)
    {
        m_programs.Rename(name, path);
        return;
    }
    CProgramBank::CHold hold(m_programs, path, CProgramBank::EUse::Names);
    m_programs.Rename(name, path);
}

void CVSTPlug::getProgramName(char* name)
{
    if (name == nullptr)
        return;
    CProgramBank::CHold hold(m_programs, CallPath(), CProgramBank::EUse::Names);
    if (hold.Owns())
    {
        m_programs.CurrentName(name);
        return;
    }
    bool found = false;
    m_programs.LastName(-1, name, found);
}

bool CVSTPlug::getProgramNameIndexed(int32_t, int32_t index, char* text)
{
    if (text == nullptr)
        return false;
    const EPath path = CallPath();
    // Another program's name is its stored one, which the bank lock alone
    // guards; off the audio path, once the documents are up to date.
    if ((path != EPath::Other || !m_programs.NeedsCatchUp()) && m_programs.StoredName(index, text))
        return true;
    CProgramBank::CHold hold(m_programs, path, CProgramBank::EUse::Names);
    if (hold.Owns())
    {
        if (index == curProgram.load(std::memory_order_relaxed))
            m_programs.CurrentName(text);
        else
            m_programs.StoredName(index, text, true);
        return true;
    }
    bool found = false;
    m_programs.LastName(index, text, found);
    if (!found)
        m_programs.StoredName(index, text, true);
    return true;
}

int32_t CVSTPlug::getChunk(void** data, bool isPreset)
{
    if (data == nullptr)
        return 0;
    *data = nullptr;
    char* text = nullptr;
    {
        // The current program is stored and then, for a program chunk,
        // written again.
        const CChunkCall call(*this, CallPath());
        if (!call.Owns())
            return 0;
        m_programs.StoreProgram(curProgram.load(std::memory_order_relaxed));
        if (isPreset)
        {
            Serialization::CXmlDataObject document("Preset");
            if (!WriteState(document) || !document.SaveToBuffer(text))
                text = nullptr;
        }
        else if (!m_programs.Document().SaveToBuffer(text)) // others only read the bank meanwhile
        {
            text = nullptr;
        }
    }
    // The calling thread's previous text goes; another thread's stays for
    // it to copy.
    m_programs.KeepChunkText(std::unique_ptr<char[]>(text));
    if (text == nullptr)
        return 0;
    *data = text;
    return static_cast<int32_t>(std::strlen(text) + 1);
}

int32_t CVSTPlug::setChunk(void* data, int32_t byteSize, bool isPreset)
{
    if (data == nullptr || byteSize <= 0)
        return 0;
    const char* text = static_cast<const char*>(data);
    const unsigned int size = static_cast<unsigned int>(byteSize);
    const EPath path = CallPath();
    // The text is parsed before the program lock is taken; a text that does
    // not parse, a program chunk under another root than "Preset" and a
    // bank without an element of a program it has change nothing.
    if (isPreset)
    {
        CProgramDocument document("Preset");
        if (!document.LoadFromBuffer(text, size) || !document.IsProgram())
            return 0;
        // Reading the state and its undo snapshot.
        const CChunkCall call(*this, path);
        if (!call.Owns())
            return 0;
        if (!ReadState(document))
            return 0;
        m_internals.GetHistoryManager().SaveState();
        return 1;
    }
    // The old bank is freed after the locks are released.
    std::unique_ptr<CProgramDocument> bank(new CProgramDocument("Presets"));
    if (!bank->LoadFromBuffer(text, size) || !bank->HoldsPrograms(numPrograms))
        return 0;
    const CChunkCall call(*this, path);
    if (!call.Owns())
        return 0;
    bank = m_programs.Replace(std::move(bank), numPrograms);
    m_programs.LoadProgram(curProgram.load(std::memory_order_relaxed));
    return 1;
}

// ---------------------------------------------------------------------------
// Construction

CVSTPlug* CreatePlugin(audioMasterCallback audioMaster, int32_t uniqueID, IFilter* filter,
                       Audio::Plugin::IPluginGUI* gui, Audio::DSP::IConstParamsValues* setupValues,
                       const DataModel::Objects::IConstProductInfo* productInfo, double refreshRate)
{
    if (filter == nullptr || audioMaster == nullptr ||
        audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
    {
        delete filter;
        delete gui;
        delete setupValues;
        return nullptr;
    }
    try
    {
        filter->Init(setupValues, true, kInitialSampleRate);
    }
    catch (...)
    {
        delete filter;
        delete gui;
        delete setupValues;
        throw;
    }
    // From here on the effect's core owns the three objects.
    CVSTPlug* effect = nullptr;
    try
    {
        effect = new CVSTPlug(audioMaster, filter, setupValues, gui, productInfo, refreshRate);
        effect->setUniqueID(uniqueID);
        if (gui != nullptr)
        {
            effect->setEditor(new VSTPlugEditor(effect, gui));
            gui->SetConnections(&effect->GetInternals().GetConnections());
        }
        return effect;
    }
    catch (...)
    {
        delete effect;
        throw;
    }
}

} // namespace VSTPlugin
} // namespace ZarvoExt
