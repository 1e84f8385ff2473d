// The effect's audio path once warm, driven in process as a host's audio
// thread drives it: parameter changes between blocks (every parameter,
// automation, bypass toggles, MIDI control changes mapped to parameters),
// sounding, silent and accumulating blocks, and the publication of outputs
// and curves at the publication rate, and blocks, programs, values and
// rates while the host has the effect suspended. The audio thread must
// allocate nothing and must not wait for the core lock, which readers of
// the curve store hold on other threads.

#include "AllocationCounting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BrannelEQ/BrannelEQ.h"
#include "ThreadTestSupport.h"
#include "VSTTestSupport.h"
#include "Zarvo/Audio/DSP/StereoFromMonoFilter.h"

using namespace ZarvoTest;
using ZarvoExt::VSTPlugin::CVSTPlug;

namespace
{

constexpr int kLargest = 1024;
constexpr float kSampleRate = 44100.0f;

// Counts of the host calls that matter here; the callback allocates nothing.
std::atomic<int> g_automations{0};
std::atomic<int> g_eventLists{0};
std::atomic<int> g_beginEdits{0};

// The host answers "real time" for a thread that sets this.
thread_local bool t_realTime = false;

intptr_t QuietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    switch (opcode)
    {
    case audioMasterVersion:
        return 2400;
    case audioMasterGetCurrentProcessLevel:
        return t_realTime ? kVstProcessLevelRealtime : 0;
    case audioMasterAutomate:
        ++g_automations;
        return 0;
    case audioMasterProcessEvents:
        ++g_eventLists;
        return 1;
    case audioMasterBeginEdit:
        ++g_beginEdits;
        return 1;
    default:
        return 0;
    }
}

// One effect over `filter`, resumed at 44100 Hz with blocks of at most
// kLargest samples, with every input parameter mapped to a control change
// (any channel, controller 20 + j) and every output mapped to one on
// channel 2 (controller 40 + k) and reported as automation.
class CAudioPath
{
public:
    explicit CAudioPath(Zarvo::Audio::DSP::IFilter* filter)
        : m_effect(ZarvoExt::VSTPlugin::CreatePlugin(&QuietHost, 0x74447371, filter, nullptr, nullptr, nullptr,
                                                     20.0))
    {
        EXPECT_NE(m_effect, nullptr);
        m_record = m_effect->getAeffect();
        m_channels = m_record->numInputs > m_record->numOutputs ? m_record->numInputs : m_record->numOutputs;
        EXPECT_LE(m_channels, kMaxChannels);
        for (int c = 0; c < m_channels; ++c)
        {
            m_inputs.emplace_back(kLargest);
            m_outputs.emplace_back(kLargest, 0.0f);
            m_silence.emplace_back(kLargest, 0.0f);
            for (int k = 0; k < kLargest; ++k)
                m_inputs[c][k] = 0.25f * std::sin(0.05f * static_cast<float>(k + 17 * c));
        }
        for (int c = 0; c < m_channels; ++c)
        {
            m_inputPointers.push_back(m_inputs[c].data());
            m_outputPointers.push_back(m_outputs[c].data());
            m_silencePointers.push_back(m_silence[c].data());
        }

        auto& controller = m_effect->GetInternals().GetMIDIController();
        auto& inputMappings = controller.GetInputCCSettings();
        const auto& inputInfos = m_effect->GetInternals().GetInputParamInfos();
        for (int j = 0; j < inputMappings.GetCount(); ++j)
        {
            auto& mapping = inputMappings.GetAt(j);
            mapping.SetChannel(0);
            mapping.SetNumber(20 + j);
            mapping.SetMin(inputInfos.GetAt(j).GetMin());
            mapping.SetMax(inputInfos.GetAt(j).GetMax());
            mapping.SetEnabled(true);
        }
        auto& outputMappings = controller.GetOutputCCSettings();
        for (int k = 0; k < outputMappings.GetCount(); ++k)
        {
            auto& mapping = outputMappings.GetAt(k);
            mapping.SetChannel(2);
            mapping.SetNumber(40 + k);
            mapping.SetMin(0.0f);
            mapping.SetMax(10.0f);
            mapping.SetEnabled(true);
        }
        auto& automation = controller.GetAutomationSettings();
        for (int k = 0; k < automation.GetCount(); ++k)
            automation.GetAt(k).SetEnabled(true);

        Dispatch(effSetSampleRate, 0, 0, kSampleRate);
        Dispatch(effSetBlockSize, 0, kLargest, 0.0f);
        Dispatch(effMainsChanged, 0, 1, 0.0f);
    }

    ~CAudioPath()
    {
        if (m_record != nullptr)
            Dispatch(effClose, 0, 0, 0.0f);
    }

    CAudioPath(const CAudioPath&) = delete;
    CAudioPath& operator=(const CAudioPath&) = delete;

    CVSTPlug& Effect() { return *m_effect; }

    intptr_t Dispatch(int32_t opcode, int32_t index, intptr_t value, float opt, void* ptr = nullptr)
    {
        return m_record->dispatcher(m_record, opcode, index, value, ptr, opt);
    }

    // One round of what a host's audio thread does: every parameter set
    // (values moving with `round`), automation from inside the effect,
    // bypass toggled on and off, control changes for every mapped input
    // (with one unmapped and one on another status), and blocks of several
    // sizes, sounding, silent and accumulating. The largest block comes
    // first, so that a first round warms every buffer.
    void Round(int round)
    {
        const float phase = static_cast<float>(round % 7) / 7.0f;
        for (int i = 1; i < m_record->numParams; ++i)
            m_record->setParameter(m_record, i, 0.1f + 0.8f * std::fmod(phase + 0.13f * static_cast<float>(i), 1.0f));
        Dispatch(effSetBypass, 0, round % 3 == 1 ? 1 : 0, 0.0f);
        Block(kLargest, false, false);

        for (int i = 1; i < m_record->numParams && i < 4; ++i)
            m_effect->setParameterAutomated(i, 0.5f + 0.4f * std::sin(static_cast<float>(round + i)));
        m_record->setParameter(m_record, 0, round % 2 == 0 ? 1.0f : 0.0f);
        Block(64, false, false);

        SendControlChanges(round);
        Block(333, false, false);
        m_record->setParameter(m_record, 0, 0.0f);
        Block(1, false, false);
        Block(512, true, false);
        Block(700, false, true);
        Block(kLargest, false, false);
    }

    void Block(int n, bool silent, bool accumulate)
    {
        float** inputs = silent ? m_silencePointers.data() : m_inputPointers.data();
        if (accumulate)
            m_record->process(m_record, inputs, m_outputPointers.data(), n);
        else
            m_record->processReplacing(m_record, inputs, m_outputPointers.data(), n);
    }

    // Blocks of n samples on host buffers that the channels share: each
    // channel's output on the next channel's input (crossed in place), then
    // one input for every channel that is also output 0.
    void SharedBuffersBlocks(int n)
    {
        float* inputs[kMaxChannels];
        float* outputs[kMaxChannels];
        for (int c = 0; c < m_channels; ++c)
        {
            std::copy(m_inputs[c].begin(), m_inputs[c].end(), m_outputs[c].begin());
            inputs[c] = m_outputs[c].data();
            outputs[c] = m_outputs[(c + 1) % m_channels].data();
        }
        m_record->processReplacing(m_record, inputs, outputs, n);
        std::copy(m_inputs[0].begin(), m_inputs[0].end(), m_outputs[0].begin());
        for (int c = 0; c < m_channels; ++c)
        {
            inputs[c] = m_outputs[0].data();
            outputs[c] = m_outputs[c].data();
        }
        m_record->processReplacing(m_record, inputs, outputs, n);
    }

private:
    static constexpr int kMaxChannels = 8;

    void SendControlChanges(int round)
    {
        const int mapped = m_record->numParams < kMaxEvents - 2 ? m_record->numParams : kMaxEvents - 2;
        int count = 0;
        for (int j = 0; j < mapped; ++j)
            SetEvent(count++, 0xB0 + (round + j) % 16, 20 + j, (round * 37 + j * 11) % 128);
        SetEvent(count++, 0xB3, 99, 5);   // no mapping
        SetEvent(count++, 0x90, 20, 100); // a note, not a control change
        m_events.numEvents = count;
        Dispatch(effProcessEvents, 0, 0, 0.0f, m_events.AsVstEvents());
    }

    void SetEvent(int index, int status, int number, int value)
    {
        VstMidiEvent& event = m_midi[index];
        event = VstMidiEvent{};
        event.type = kVstMidiType;
        event.byteSize = sizeof(VstMidiEvent);
        event.midiData[0] = static_cast<char>(status);
        event.midiData[1] = static_cast<char>(number);
        event.midiData[2] = static_cast<char>(value);
        m_events.events[index] = reinterpret_cast<VstEvent*>(&event);
    }

    static constexpr int kMaxEvents = 32;

    CVSTPlug* m_effect;
    AEffect* m_record = nullptr;
    int m_channels = 0;
    std::vector<std::vector<float>> m_inputs;
    std::vector<std::vector<float>> m_outputs;
    std::vector<std::vector<float>> m_silence;
    std::vector<float*> m_inputPointers;
    std::vector<float*> m_outputPointers;
    std::vector<float*> m_silencePointers;
    VstMidiEvent m_midi[kMaxEvents] = {};
    TVstEvents<kMaxEvents> m_events = {};
};

} // namespace

namespace
{

// Counts the function-changed events of every curve of the store.
class CCurveChanges
{
public:
    explicit CCurveChanges(CVSTPlug& effect) : m_store(effect.GetCurveStore())
    {
        for (int i = 0; i < m_store.GetCount(); ++i)
        {
            m_listeners.emplace_back(new CActionCommand([this] { ++m_count; }));
            m_store.GetFactory(i).GetFunctionChangedEvent().AddListener(m_listeners.back().get());
        }
    }
    ~CCurveChanges()
    {
        for (int i = 0; i < m_store.GetCount(); ++i)
            m_store.GetFactory(i).GetFunctionChangedEvent().RemoveListener(m_listeners[i].get());
    }
    CCurveChanges(const CCurveChanges&) = delete;
    CCurveChanges& operator=(const CCurveChanges&) = delete;

    int Count() const { return m_count.load(); }

private:
    Zarvo::Audio::Plugin::CConstMTCaptureCurveFactories& m_store;
    std::vector<std::unique_ptr<CActionCommand>> m_listeners;
    std::atomic<int> m_count{0};
};

// Whether every curve of the store computes what the DSP object's curve
// computes now, at frequencies across the audible range.
::testing::AssertionResult StoreFollowsTheDSP(CVSTPlug& effect)
{
    auto& store = effect.GetCurveStore();
    const auto& functions = effect.GetInternals().GetFilter().GetCurveFunctions();
    if (store.GetCount() != functions.GetCount())
        return ::testing::AssertionFailure() << "curve counts differ";
    for (int i = 0; i < store.GetCount(); ++i)
    {
        std::unique_ptr<Zarvo::Math::IFunction> copy(store.GetFactory(i).CreateFunction());
        for (float f : {20.0f, 97.0f, 440.0f, 1000.0f, 5300.0f, 15000.0f})
        {
            const float mine = copy->GetValue(f);
            const float theirs = functions.GetValue(i).GetValue(f);
            if (!(mine == theirs || (std::isnan(mine) && std::isnan(theirs))))
                return ::testing::AssertionFailure() << "curve " << i << " at " << f << " Hz: " << mine << " vs "
                                                     << theirs;
        }
    }
    return ::testing::AssertionSuccess();
}

using PluginsFilters::CBrannelEQ;
using CStereoEQ = Zarvo::Audio::DSP::TStereoFromMonoFilter<CBrannelEQ>;

Zarvo::Audio::DSP::IFilter* NewFilter(int kind)
{
    switch (kind)
    {
    case 0:
        return new CStereoEQ();
    case 1:
        return new CBrannelEQ();
    default:
        // Outputs (automation and control changes out), no curves.
        return new CTestDSP(3, 2, 2, 2);
    }
}

const char* const kFilterNames[] = {"stereo equaliser", "mono equaliser", "test DSP with outputs"};

// Whether the tail that the effect reports, its output parameters and
// every curve of its store are those of a fresh DSP object of `kind` at the
// effect's rate with the values the effect's next block plays (its input
// parameters now). A program's values come back in units and normalised
// as they were kept, which may differ from what the normalised value gives
// by a rounding: outputs may differ by as much, the tail by a sample.
::testing::AssertionResult ShowsTheValuesInForce(CVSTPlug& effect, int kind, bool curves = true)
{
    std::unique_ptr<Zarvo::Audio::DSP::IFilter> fresh(NewFilter(kind));
    fresh->Init(nullptr, true, effect.getSampleRate());
    const Zarvo::Audio::DSP::IParamInfos& infos = effect.GetInternals().GetInputParamInfos();
    const int inputs = infos.GetCount() - 1;
    Zarvo::Audio::DSP::CParamsValues values(inputs);
    for (int j = 0; j < inputs; ++j)
        values.SetValue(j, ZarvoExt::VSTPlugin::DenormalizeParamValue(infos.GetAt(j + 1), effect.getParameter(j + 1)));
    fresh->SetParams(values);
    fresh->UpdateOutputData();

    if (std::abs(effect.getGetTailSize() - fresh->GetTailSize()) > 1)
        return ::testing::AssertionFailure() << "tail " << effect.getGetTailSize() << " where "
                                             << fresh->GetTailSize() << " is in force";
    const auto& outputInfos = effect.GetInternals().GetOutputParamInfos();
    for (int k = 0; k < outputInfos.GetCount(); ++k)
    {
        const float shown = effect.getParameter(inputs + 1 + k);
        const float inForce =
            ZarvoExt::VSTPlugin::NormalizeParamValue(outputInfos.GetAt(k), fresh->GetOutputValues().GetValue(k));
        if (!(std::fabs(shown - inForce) <= 1e-6f))
            return ::testing::AssertionFailure() << "output " << k << " shows " << shown << " where " << inForce
                                                 << " is in force";
    }
    if (!curves)
        return ::testing::AssertionSuccess();
    auto& store = effect.GetCurveStore();
    const auto& functions = fresh->GetCurveFunctions();
    if (store.GetCount() != functions.GetCount())
        return ::testing::AssertionFailure() << "curve counts differ";
    for (int i = 0; i < store.GetCount(); ++i)
    {
        std::unique_ptr<Zarvo::Math::IFunction> copy(store.GetFactory(i).CreateFunction());
        for (float f : {20.0f, 97.0f, 440.0f, 1000.0f, 5300.0f, 15000.0f})
        {
            const double mine = copy->GetValue(f);
            const double inForce = functions.GetValue(i).GetValue(f);
            if (mine != inForce && !(std::fabs(mine - inForce) <= 1e-4 * (1.0 + std::fabs(inForce))))
                return ::testing::AssertionFailure() << "curve " << i << " at " << f << " Hz shows " << mine
                                                     << " where " << inForce << " is in force";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(AudioPathOnceWarm, TheCounterSeesAnAllocationOfThisThreadOnly)
{
    std::atomic<bool> go{false};
    std::thread other(
        [&]
        {
            while (!go)
                std::this_thread::yield();
            auto elsewhere = std::make_unique<int>(4);
        });
    long count = 0;
    {
        CAllocationCounter counter;
        auto probe = std::make_unique<int>(3);
        go = true;
        other.join();
        count = counter.Count();
    }
    EXPECT_EQ(count, 1);
}

// Every kind of block and change, with outputs and curves published at the
// publication rate, allocates nothing once one round has run.
TEST(AudioPathOnceWarm, AllocatesNothingWithChangesBetweenBlocks)
{
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kFilterNames[kind]);
        CAudioPath path(NewFilter(kind));
        CCurveChanges changes(path.Effect());
        path.Round(0);
        const int automationsBefore = g_automations.load();
        const int eventListsBefore = g_eventLists.load();
        const int changesBefore = changes.Count();

        long allocations = 0;
        {
            CAllocationCounter counter;
            for (int round = 1; round <= 40; ++round)
                path.Round(round);
            allocations = counter.Count();
        }
        EXPECT_EQ(allocations, 0);
        EXPECT_GT(g_automations.load(), automationsBefore);
        EXPECT_GT(g_eventLists.load(), eventListsBefore);
        if (path.Effect().GetCurveStore().GetCount() > 0)
        {
            EXPECT_GT(changes.Count(), changesBefore) << "no curve was published";
            EXPECT_TRUE(StoreFollowsTheDSP(path.Effect()));
        }
    }
}

// A sample rate that the host sets while it streams (no suspend) reaches
// the DSP object, the bypass fade and the publication clock at the next
// block, with changes of every kind around it, without an allocation; the
// curve store follows the DSP object's curves at the new rate.
TEST(AudioPathOnceWarm, ASampleRateSetWhileStreamingAllocatesNothing)
{
    const float rates[] = {48000.0f, 96000.0f, 22050.0f, 44100.0f};
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kFilterNames[kind]);
        CAudioPath path(NewFilter(kind));
        path.Round(0);

        long allocations = 0;
        {
            CAllocationCounter counter;
            for (int round = 1; round <= 8; ++round)
            {
                const float rate = rates[round % 4];
                path.Dispatch(effSetSampleRate, 0, 0, rate);
                path.Round(round);
                EXPECT_EQ(path.Effect().GetInternals().GetSampleRate(), rate);
            }
            allocations = counter.Count();
        }
        EXPECT_EQ(allocations, 0);
        EXPECT_TRUE(StoreFollowsTheDSP(path.Effect()));
    }
}

// Host buffers shared between channels are read through copies that
// resume reserved for the host's largest block: such blocks allocate
// nothing, from the first one on and with parameter changes between them.
TEST(AudioPathOnceWarm, BuffersSharedBetweenChannelsAllocateNothingFromTheFirstBlock)
{
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kFilterNames[kind]);
        CAudioPath path(NewFilter(kind));
        CVSTPlug& effect = path.Effect();
        long allocations = 0;
        {
            CAllocationCounter counter;
            for (int round = 0; round < 8; ++round)
            {
                effect.setParameter(2, 0.2f + 0.1f * static_cast<float>(round));
                path.SharedBuffersBlocks(round == 0 ? kLargest : kLargest / (round + 1));
            }
            allocations = counter.Count();
        }
        EXPECT_EQ(allocations, 0);
    }
}

// A thread that holds the core lock (as a reader of the curve store does
// while it copies a curve) never holds up a block: the audio thread keeps
// processing, without allocating, and publishes the curves it held back at
// its first block after the lock is free.
TEST(AudioPathOnceWarm, NeverWaitsForTheCoreLockAndPublishesLater)
{
    CAudioPath path(NewFilter(0));
    CCurveChanges changes(path.Effect());
    path.Round(0);

    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder(
        [&]
        {
            auto& factory = path.Effect().GetCurveStore().GetFactory(0);
            factory.Lock();
            held = true;
            while (!release)
                std::this_thread::yield();
            factory.Unlock();
        });
    ASSERT_TRUE(Eventually([&] { return held.load(); }));

    const int changesBefore = changes.Count();
    std::atomic<bool> done{false};
    long allocations = -1;
    std::thread audio(
        [&]
        {
            CAllocationCounter counter;
            for (int round = 1; round <= 10; ++round)
                path.Round(round);
            allocations = counter.Count();
            done = true;
        });
    const bool finished = Eventually([&] { return done.load(); });
    const int changesWhileHeld = changes.Count();
    release = true;
    holder.join();
    audio.join();

    EXPECT_TRUE(finished) << "the audio thread waited for the core lock";
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(changesWhileHeld, changesBefore) << "a curve was published under another thread's lock";

    // The next block publishes what was held back, though it is not a
    // publication time.
    path.Block(1, false, false);
    EXPECT_GT(changes.Count(), changesBefore);
    EXPECT_TRUE(StoreFollowsTheDSP(path.Effect()));
}

// Readers copying curves on another thread while the audio thread changes
// and publishes them: every copy is whole (a curve of the store, never a
// mix), and afterwards the store follows the DSP object. The rounds wait
// halfway for the reader's first copy, so that it copies while they run
// on any scheduling.
TEST(AudioPathOnceWarm, ReadersCopyCurvesWhileTheAudioThreadPublishes)
{
    CAudioPath path(NewFilter(0));
    path.Round(0);
    std::atomic<bool> stop{false};
    std::atomic<long> copies{0};
    CLatch copied;
    std::thread reader(
        [&]
        {
            auto& store = path.Effect().GetCurveStore();
            while (!stop)
            {
                for (int i = 0; i < store.GetCount(); ++i)
                {
                    std::unique_ptr<Zarvo::Math::IFunction> copy(store.GetFactory(i).CreateFunction());
                    if (std::isfinite(copy->GetValue(1000.0f)) && ++copies == 1)
                        copied.Set();
                }
            }
        });
    bool readerCopied = false;
    std::thread audio(
        [&]
        {
            for (int round = 1; round <= 60; ++round)
            {
                if (round == 31)
                    readerCopied = copied.Await();
                path.Round(round);
            }
        });
    audio.join();
    stop = true;
    reader.join();
    EXPECT_TRUE(readerCopied) << "the reader made no whole copy while the rounds ran";
    EXPECT_GT(copies.load(), 0);
    path.Block(1, false, false);
    EXPECT_TRUE(StoreFollowsTheDSP(path.Effect()));
}

// While the host has the effect suspended, the audio thread's blocks, its
// program changes, values and rates, and a program change of a thread the
// host calls real time, bring the stopped effect's tail, outputs and curves
// to what the next block plays without an allocation and without waiting
// for the core lock that another thread holds; the curves they could not
// publish meanwhile come with the editor's next idle.
TEST(AudioPathOnceWarm, WhileSuspendedBlocksProgramsValuesAndRatesAllocateNothingAndNeverWaitForTheCoreLock)
{
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kFilterNames[kind]);
        CAudioPath path(NewFilter(kind));
        CVSTPlug& effect = path.Effect();
        CCurveChanges changes(effect);
        // What each round does after a suspend: a block, a program, a value
        // and a rate on the audio thread, then a program on a thread the
        // host calls real time; each adds the allocations of its calls.
        long allocations = 0;
        long realTimeAllocations = 0;
        const auto round = [&](int r)
        {
            {
                CAllocationCounter counter;
                path.Block(r % 2 == 0 ? kLargest : 333, false, false);
                path.Dispatch(effSetProgram, 0, 1 + r % 5, 0.0f);
                effect.setParameter(2, 0.2f + 0.05f * static_cast<float>(r % 9));
                path.Dispatch(effSetSampleRate, 0, 0, r % 3 == 0 ? 48000.0f : kSampleRate);
                allocations += counter.Count();
            }
            std::thread realTime(
                [&]
                {
                    t_realTime = true;
                    CAllocationCounter counter;
                    path.Dispatch(effSetProgram, 0, 2 + r % 7, 0.0f);
                    realTimeAllocations += counter.Count();
                });
            realTime.join();
        };
        path.Round(0);
        path.Dispatch(effMainsChanged, 0, 0, 0.0f);
        round(0);
        allocations = 0;
        realTimeAllocations = 0;

        std::atomic<bool> held{false};
        std::atomic<bool> release{false};
        std::thread holder(
            [&]
            {
                Zarvo::Core::ILock& lock = effect.GetInternals().GetLock();
                lock.Lock();
                held = true;
                while (!release)
                    std::this_thread::yield();
                lock.Unlock();
            });
        ASSERT_TRUE(Eventually([&] { return held.load(); }));

        const int changesBefore = changes.Count();
        std::atomic<bool> done{false};
        std::thread audio(
            [&]
            {
                for (int r = 1; r <= 12; ++r)
                    round(r);
                done = true;
            });
        const bool finished = Eventually([&] { return done.load(); });
        const int changesWhileHeld = changes.Count();
        const bool tailAndOutputsFollow = ShowsTheValuesInForce(effect, kind, false);
        release = true;
        holder.join();
        audio.join();

        EXPECT_TRUE(finished) << "the audio thread waited for the core lock";
        EXPECT_EQ(allocations, 0);
        EXPECT_EQ(realTimeAllocations, 0);
        EXPECT_EQ(changesWhileHeld, changesBefore) << "a curve was published under another thread's lock";
        EXPECT_TRUE(tailAndOutputsFollow);
        effect.CatchUpPrograms();
        EXPECT_TRUE(ShowsTheValuesInForce(effect, kind));
    }
}

// While the host has the effect suspended, the host's user-interface
// thread, its audio thread (blocks after its suspend among its calls) and
// a thread it calls real time change programs, input values and the rate
// at the same time (the user-interface thread resumes and suspends now and
// then, the suspend last) while a reader copies curves: once they are
// done, the tail and the outputs are those of what the next block plays,
// and so are the curves after the editor's next idle. The threads set
// input parameters only: a host's write to an output stands until the next
// publication (see AHostsWriteToAnOutputStandsUntilTheNextPublication).
TEST(AudioPathOnceWarm, WhileSuspendedChangesOfEveryThreadReachTheTailOutputsAndCurves)
{
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kFilterNames[kind]);
        CAudioPath path(NewFilter(kind));
        CVSTPlug& effect = path.Effect();
        path.Round(0);
        path.Dispatch(effMainsChanged, 0, 0, 0.0f);
        // VST numbers 1 .. inputs are the DSP object's input parameters.
        const int inputs = effect.GetInternals().GetInputParamInfos().GetCount() - 1;
        ASSERT_GT(inputs, 0);

        std::atomic<bool> stop{false};
        std::thread reader(
            [&]
            {
                auto& store = effect.GetCurveStore();
                while (!stop)
                    for (int i = 0; i < store.GetCount(); ++i)
                        std::unique_ptr<Zarvo::Math::IFunction>(store.GetFactory(i).CreateFunction());
            });
        std::thread audio(
            [&]
            {
                for (int r = 0; r < 40; ++r)
                {
                    path.Block(r % 3 == 0 ? 64 : 333, false, false);
                    effect.setParameter(1 + r % inputs, 0.1f + 0.02f * static_cast<float>(r));
                    if (r % 4 == 0)
                        path.Dispatch(effSetProgram, 0, r % 11, 0.0f);
                }
            });
        std::thread realTime(
            [&]
            {
                t_realTime = true;
                for (int r = 0; r < 40; ++r)
                {
                    path.Dispatch(effSetProgram, 0, (r * 3) % 11, 0.0f);
                    effect.setParameter(1 + (r + 2) % inputs, 0.9f - 0.02f * static_cast<float>(r));
                    if (r % 8 == 0)
                        path.Dispatch(effSetSampleRate, 0, 0, r % 16 == 0 ? 32000.0f : kSampleRate);
                }
            });
        std::thread user(
            [&]
            {
                const float rates[] = {48000.0f, 96000.0f, 22050.0f, 44100.0f};
                for (int r = 0; r < 40; ++r)
                {
                    path.Dispatch(effSetSampleRate, 0, 0, rates[r % 4]);
                    effect.setParameter(1 + (r + 4) % inputs, 0.5f + 0.01f * static_cast<float>(r));
                    if (r % 5 == 0)
                        path.Dispatch(effSetProgram, 0, (r * 7) % 11, 0.0f);
                    // A stream between two suspends, the last at the end.
                    if (r % 10 == 9)
                    {
                        path.Dispatch(effMainsChanged, 0, 1, 0.0f);
                        path.Dispatch(effMainsChanged, 0, 0, 0.0f);
                    }
                }
            });
        audio.join();
        realTime.join();
        user.join();
        stop = true;
        reader.join();

        EXPECT_TRUE(ShowsTheValuesInForce(effect, kind, false));
        effect.CatchUpPrograms();
        EXPECT_TRUE(ShowsTheValuesInForce(effect, kind));
    }
}

namespace
{

// Whether output k shows the normalised value `normalized` everywhere: the
// host's getParameter (within `tolerance`), its display and the output's
// adapter, the last two in units of that same answer.
::testing::AssertionResult ShowsOutput(CVSTPlug& effect, int k, float normalized, float tolerance)
{
    const int number = effect.GetInternals().GetInputParamInfos().GetCount() + k;
    const float shown = effect.getParameter(number);
    if (!(std::fabs(shown - normalized) <= tolerance))
        return ::testing::AssertionFailure() << "getParameter answers " << shown << " where " << normalized
                                             << " is expected";
    const auto& info = effect.GetInternals().GetOutputParamInfos().GetAt(k);
    const float units = ZarvoExt::VSTPlugin::DenormalizeParamValue(info, shown);
    char* expected = nullptr;
    info.GetValueToText().ToText(expected, units);
    const std::string expectedText = expected != nullptr ? expected : "";
    delete[] expected;
    char display[64] = {};
    effect.getParameterDisplay(number, display);
    if (expectedText.compare(0, 23, display) != 0)
        return ::testing::AssertionFailure() << "the display shows '" << display << "' where '" << expectedText
                                             << "' is expected";
    const float adapter = effect.GetOutputAdapters().GetAdapter(k).GetValue();
    if (!(std::fabs(adapter - units) <= 1e-5f * (1.0f + std::fabs(units))))
        return ::testing::AssertionFailure() << "the adapter holds " << adapter << " where " << units
                                             << " is expected";
    return ::testing::AssertionSuccess();
}

} // namespace

// A host's write to an output parameter is stored as a host-side change of
// it: getParameter, the display and the output's adapter show it, and the
// DSP object is not called. It stands until the effect next publishes its
// outputs: while stopped, the next application of values on the calling
// thread (an input, a program, a rate, a block the host makes while
// suspended); while streaming, the next publication the output-data sync
// asks for. Calls that publish nothing leave it standing.
TEST(AudioPathOnceWarm, AHostsWriteToAnOutputStandsUntilTheNextPublication)
{
    struct SCase
    {
        const char* name;
        bool streaming;
        std::function<void(CAudioPath&)> then;
        bool stands; // the written value, else the DSP object's output
    };
    const SCase cases[] = {
        {"stopped, nothing after", false, [](CAudioPath&) {}, true},
        {"stopped, the editor's idle", false, [](CAudioPath& path) { path.Effect().CatchUpPrograms(); }, true},
        {"stopped, a write to another output", false,
         [](CAudioPath& path) { path.Effect().setParameter(5, 0.25f); }, true},
        {"stopped, an input set", false, [](CAudioPath& path) { path.Effect().setParameter(1, 0.5f); }, false},
        {"stopped, an input set to its value", false, [](CAudioPath& path) { path.Effect().setParameter(2, 0.6f); },
         true},
        {"stopped, a program set", false, [](CAudioPath& path) { path.Dispatch(effSetProgram, 0, 2, 0.0f); }, false},
        {"stopped, a rate set", false, [](CAudioPath& path) { path.Dispatch(effSetSampleRate, 0, 0, 48000.0f); },
         false},
        {"stopped, a block the host makes while suspended", false,
         [](CAudioPath& path) { path.Block(64, false, false); }, false},
        {"streaming, nothing after", true, [](CAudioPath&) {}, true},
        {"streaming, an input set", true, [](CAudioPath& path) { path.Effect().setParameter(1, 0.5f); }, true},
        {"streaming, a block before the publication is due", true,
         [](CAudioPath& path) { path.Block(64, false, false); }, true},
        {"streaming, blocks past the publication", true,
         [](CAudioPath& path)
         {
             for (int i = 0; i < 3; ++i)
                 path.Block(kLargest, false, false);
         },
         false},
    };
    constexpr float kWritten = 0.9f;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CAudioPath path(NewFilter(2));
        CVSTPlug& effect = path.Effect();
        ASSERT_EQ(effect.GetInternals().GetInputParamInfos().GetCount(), 4);
        ASSERT_EQ(effect.GetInternals().GetOutputParamInfos().GetCount(), 2);
        path.Round(0);
        // Output 0 shows input 1 (VST 1), output 1 input 2 (VST 2).
        effect.setParameter(1, 0.3f);
        effect.setParameter(2, 0.6f);
        if (c.streaming)
        {
            // Blocks up to a publication, which the output written before
            // them shows: the next one is a whole period away.
            path.Block(64, false, false);
            effect.setParameter(4, kWritten);
            bool published = false;
            for (int block = 0; block < 10000 && !published; ++block)
            {
                path.Block(1, false, false);
                published = effect.getParameter(4) != kWritten;
            }
            ASSERT_TRUE(published);
        }
        else
        {
            path.Dispatch(effMainsChanged, 0, 0, 0.0f);
        }
        ASSERT_TRUE(ShowsTheValuesInForce(effect, 2, false));

        effect.setParameter(4, kWritten);
        EXPECT_TRUE(ShowsOutput(effect, 0, kWritten, 0.0f)) << "as written";
        c.then(path);
        if (c.stands)
        {
            EXPECT_TRUE(ShowsOutput(effect, 0, kWritten, 0.0f));
        }
        else
        {
            EXPECT_TRUE(ShowsTheValuesInForce(effect, 2, false));
            EXPECT_TRUE(ShowsOutput(effect, 0, effect.getParameter(4), 0.0f));
            EXPECT_NE(effect.getParameter(4), kWritten);
        }
    }
}
