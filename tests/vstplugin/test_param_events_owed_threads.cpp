// How often the parameters' value-changed events are heard when the audio
// path changes values: a change that finds its event free is heard before
// the call (or the block) returns, on the calling thread; a change that
// finds the event held by another thread is heard once, when a later block
// or the editor's idle raises what was left owed, and never again after.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ThreadTestSupport.h"
#include "VSTTestSupport.h"

using namespace ZarvoTest;
using TestHost::Effect;
using TestHost::Host;
using ZarvoExt::VSTPlugin::CVSTParamAdapter;

namespace
{

constexpr int kOwedBlock = 64;
// More than one publication period of the outputs (20 per second at
// 44100 Hz: 2205 frames).
constexpr int kOwedBlocksPerPublication = 40;

// The threads the host answers "real time" for mark themselves.
thread_local bool t_owedRealTime = false;

// A flag that one thread sets and another waits for (at most the release
// limit: a failure guard, never a measure of time).
class COwedLatch
{
public:
    void Set()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bSet = true;
        m_changed.notify_all();
    }
    bool Await()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kReleaseLimit, [this] { return m_bSet; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bSet = false;
};

// A listener of one adapter's value-changed event for as long as it lives:
// it notes the value it hears each time and can hold one raise of the
// event, made on a thread of its own, until it is released.
class CCountingListener
{
public:
    explicit CCountingListener(CVSTParamAdapter& adapter)
        : m_adapter(adapter), m_command(
                                  [this]
                                  {
                                      {
                                          std::lock_guard<std::mutex> lock(m_mutex);
                                          m_heard.push_back(m_adapter.GetValue());
                                      }
                                      if (m_bArmed.exchange(false))
                                      {
                                          m_entered.Set();
                                          m_released.Await();
                                      }
                                  })
    {
        m_adapter.GetValueChangedEvent().AddListener(&m_command);
    }
    ~CCountingListener()
    {
        Release();
        m_adapter.GetValueChangedEvent().RemoveListener(&m_command);
    }
    CCountingListener(const CCountingListener&) = delete;
    CCountingListener& operator=(const CCountingListener&) = delete;

    // Raises the event on another thread, which this listener then holds
    // (once per listener); false when the raise never reached it. What it
    // hears of that raise is forgotten.
    bool HoldARaise()
    {
        m_bArmed = true;
        m_holder = std::thread([this]
                               { dynamic_cast<Zarvo::Core::INotify&>(m_adapter.GetValueChangedEvent()).Notify(); });
        const bool entered = m_entered.Await();
        Forget();
        return entered;
    }
    // Lets the held raise end, and waits for it.
    void Release()
    {
        m_released.Set();
        if (m_holder.joinable())
            m_holder.join();
    }

    std::vector<float> Heard()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heard;
    }
    void Forget()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heard.clear();
    }

private:
    CVSTParamAdapter& m_adapter;
    CActionCommand m_command;
    std::atomic<bool> m_bArmed{false};
    COwedLatch m_entered;
    COwedLatch m_released;
    std::mutex m_mutex;
    std::vector<float> m_heard;
    std::thread m_holder;
};

// Stereo blocks of kOwedBlock samples.
struct SOwedBlocks
{
    SOwedBlocks() : input(kOwedBlock, 0.25f), left(kOwedBlock), right(kOwedBlock)
    {
        inputs[0] = inputs[1] = input.data();
        outputs[0] = left.data();
        outputs[1] = right.data();
    }
    void Process(Effect& effect, int count = 1)
    {
        for (int i = 0; i < count; ++i)
            effect.ProcessReplacing(inputs, outputs, kOwedBlock);
    }

    std::vector<float> input, left, right;
    float* inputs[2];
    float* outputs[2];
};

// An effect over a test DSP object of two inputs (0 to 10, default 1) and
// one output (the first input's value), whose program 1 sets both inputs to
// 0, resumed, with a first publication of its outputs made; the host
// answers "real time" for the threads that mark themselves, "user" for the
// others.
struct SOwedEffect
{
    SOwedEffect()
    {
        host.SetAnswer(audioMasterGetCurrentProcessLevel,
                       std::function<intptr_t()>(
                           []() -> intptr_t
                           { return t_owedRealTime ? kVstProcessLevelRealtime : kVstProcessLevelUser; }));
        STestDSPShape shape;
        shape.outputs = 1;
        shape.programs = 2;
        effect = CreateTestEffect(host, shape);
        if (!effect)
            return;
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(kOwedBlock);
        effect->Resume();
        blocks.Process(*effect, kOwedBlocksPerPublication);
    }
    ~SOwedEffect()
    {
        if (effect)
            effect->Suspend();
    }

    CVSTParamAdapter& Input(int vstNumber) { return EffectOf(*effect).GetInputAdapters().GetAdapter(vstNumber); }
    CVSTParamAdapter& Output(int output) { return EffectOf(*effect).GetOutputAdapters().GetAdapter(output); }

    Host host;
    std::unique_ptr<Effect> effect;
    SOwedBlocks blocks;
};

// A change on the audio path whose event no other thread holds is raised
// on the calling thread: its listener has heard it, once and with the new
// value, when the call returns, before any idle of the editor.
TEST(ParamEventsOwed, AChangeOnTheAudioPathWhoseEventIsFreeIsHeardBeforeItsCallReturns)
{
    struct SCase
    {
        const char* name;
        std::function<CVSTParamAdapter&(SOwedEffect&)> adapter;
        std::function<void(SOwedEffect&)> before; // on the audio thread
        std::function<void(SOwedEffect&)> change; // on the audio thread
        float value;                              // of the adapter afterwards, in units
    };
    const SCase cases[] = {
        {"setParameter on a thread the host says is real time",
         [](SOwedEffect& s) -> CVSTParamAdapter& { return s.Input(1); }, [](SOwedEffect&) {},
         [](SOwedEffect& s) { s.effect->SetParameter(1, 0.7f); }, 7.0f},
        {"setProgram on a thread the host says is real time",
         [](SOwedEffect& s) -> CVSTParamAdapter& { return s.Input(1); }, [](SOwedEffect&) {},
         [](SOwedEffect& s) { s.effect->SetProgram(1); }, 0.0f},
        {"blocks that store a new output value", [](SOwedEffect& s) -> CVSTParamAdapter& { return s.Output(0); },
         [](SOwedEffect& s) { s.effect->SetParameter(1, 0.4f); },
         [](SOwedEffect& s) { s.blocks.Process(*s.effect, kOwedBlocksPerPublication); }, 4.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SOwedEffect s;
        ASSERT_TRUE(s.effect);
        CAudioThread audio;
        CVSTParamAdapter& adapter = c.adapter(s);
        ASSERT_NE(adapter.GetValue(), c.value);
        CCountingListener listener(adapter);
        std::vector<float> heardOnReturn;
        ASSERT_TRUE(audio.Run(
            [&]
            {
                t_owedRealTime = true;
                c.before(s);
                listener.Forget();
                c.change(s);
                heardOnReturn = listener.Heard();
            }));
        ASSERT_EQ(heardOnReturn.size(), 1u) << "the change is not heard once before its call returns";
        EXPECT_EQ(heardOnReturn.back(), c.value);
    }
}

// A change on the audio path whose event another thread holds is heard
// once, with the value stored, at the next block after the hold ends; later
// blocks and idles raise it no more, also when another parameter's event
// is left owed and raised in turn.
TEST(ParamEventsOwed, AnOwedChangeIsHeardOnceAndNotAgainAtLaterBlocksAndIdles)
{
    SOwedEffect s;
    ASSERT_TRUE(s.effect);
    CAudioThread audio;
    ASSERT_TRUE(audio.Run([] { t_owedRealTime = true; }));
    CCountingListener first(s.Input(1));
    CCountingListener second(s.Input(2));
    // Blocks and the editor's idles that raise what is owed, and a
    // publication period more of each.
    const auto blocksAndIdles = [&]
    {
        for (int i = 0; i < 2; ++i)
        {
            ASSERT_TRUE(audio.Run([&] { s.blocks.Process(*s.effect, kOwedBlocksPerPublication); }));
            EffectOf(*s.effect).CatchUpPrograms();
        }
    };

    // Input 1 changes on the audio thread while another thread holds its
    // event: nothing heard yet, the call does not wait.
    ASSERT_TRUE(first.HoldARaise());
    ASSERT_TRUE(audio.Run([&] { s.effect->SetParameter(1, 0.7f); }));
    EXPECT_TRUE(first.Heard().empty());
    first.Release();
    EXPECT_TRUE(first.Heard().empty());

    // The next block raises it, once.
    ASSERT_TRUE(audio.Run([&] { s.blocks.Process(*s.effect); }));
    EXPECT_EQ(first.Heard(), std::vector<float>{7.0f});
    blocksAndIdles();
    EXPECT_EQ(first.Heard(), std::vector<float>{7.0f}) << "later blocks and idles raise the change again";

    // Input 2 is left owed the same way: its change is heard once, and
    // input 1's is not raised again with it.
    ASSERT_TRUE(second.HoldARaise());
    ASSERT_TRUE(audio.Run([&] { s.effect->SetParameter(2, 0.3f); }));
    second.Release();
    blocksAndIdles();
    EXPECT_EQ(second.Heard(), std::vector<float>{3.0f});
    EXPECT_EQ(first.Heard(), std::vector<float>{7.0f}) << "another owed change raises this one again";

    // Left owed until the editor's idle when no block follows: the idle
    // raises it once.
    CCountingListener third(s.Input(1));
    ASSERT_TRUE(third.HoldARaise());
    ASSERT_TRUE(audio.Run([&] { s.effect->SetParameter(1, 0.2f); }));
    third.Release();
    first.Forget();
    second.Forget();
    third.Forget();
    EffectOf(*s.effect).CatchUpPrograms();
    EXPECT_EQ(first.Heard(), std::vector<float>{2.0f});
    EXPECT_EQ(third.Heard(), std::vector<float>{2.0f});
    blocksAndIdles();
    EXPECT_EQ(first.Heard(), std::vector<float>{2.0f}) << "later blocks and idles raise the change again";
    EXPECT_TRUE(second.Heard().empty());
}

} // namespace
