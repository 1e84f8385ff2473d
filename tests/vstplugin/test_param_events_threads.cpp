// The parameters' value-changed events across threads: a change made on
// the audio path (a thread the host says is real time, or one inside a
// block) never waits for a listener that another thread's raise of the
// same event holds, and is heard at the editor's next idle; a change made
// on any other thread is heard before its call returns, as it waits for
// that raise.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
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

constexpr int kEventsBlock = 64;
// More than one publication period of the outputs (20 per second at
// 44100 Hz: 2205 frames).
constexpr int kEventsBlocksPerPublication = 40;

// The threads the host answers "real time" for mark themselves.
thread_local bool t_eventsRealTime = false;

// A flag that one thread sets and another waits for (at most the release
// limit: a failure guard, never a measure of time).
class CEventsLatch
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

// A listener of one adapter's value-changed event that notes the value it
// hears each time and, while armed, holds the raise that calls it until it
// is released.
class CHeldListener
{
public:
    explicit CHeldListener(const CVSTParamAdapter& adapter)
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
    }
    ~CHeldListener() { Release(); }
    CHeldListener(const CHeldListener&) = delete;
    CHeldListener& operator=(const CHeldListener&) = delete;

    // Arms the listener and raises the event on another thread, which the
    // listener then holds; false when the raise never reached it.
    bool HoldARaise(CVSTParamAdapter& adapter)
    {
        m_bArmed = true;
        m_holder = std::thread(
            [&adapter] { dynamic_cast<Zarvo::Core::INotify&>(adapter.GetValueChangedEvent()).Notify(); });
        return m_entered.Await();
    }
    // Lets the held raise end, and waits for it.
    void Release()
    {
        m_released.Set();
        if (m_holder.joinable())
            m_holder.join();
    }

    Zarvo::Core::ICommand* Command() { return &m_command; }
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
    const CVSTParamAdapter& m_adapter;
    CActionCommand m_command;
    std::atomic<bool> m_bArmed{false};
    CEventsLatch m_entered;
    CEventsLatch m_released;
    std::mutex m_mutex;
    std::vector<float> m_heard;
    std::thread m_holder;
};

// Stereo blocks of kEventsBlock samples.
struct SEventsBlocks
{
    SEventsBlocks() : input(kEventsBlock, 0.25f), left(kEventsBlock), right(kEventsBlock)
    {
        inputs[0] = inputs[1] = input.data();
        outputs[0] = left.data();
        outputs[1] = right.data();
    }
    void Process(Effect& effect, int count = 1)
    {
        for (int i = 0; i < count; ++i)
            effect.ProcessReplacing(inputs, outputs, kEventsBlock);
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
struct SStreamingEffect
{
    SStreamingEffect()
    {
        host.SetAnswer(audioMasterGetCurrentProcessLevel,
                       std::function<intptr_t()>(
                           []() -> intptr_t
                           { return t_eventsRealTime ? kVstProcessLevelRealtime : kVstProcessLevelUser; }));
        STestDSPShape shape;
        shape.outputs = 1;
        shape.programs = 2;
        effect = CreateTestEffect(host, shape);
        if (!effect)
            return;
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(kEventsBlock);
        effect->Resume();
        blocks.Process(*effect, kEventsBlocksPerPublication);
    }
    ~SStreamingEffect()
    {
        if (effect)
            effect->Suspend();
    }

    Host host;
    std::unique_ptr<Effect> effect;
    SEventsBlocks blocks;
};

CVSTParamAdapter& EventsInputAdapter(Effect& effect, int vstNumber)
{
    return EffectOf(effect).GetInputAdapters().GetAdapter(vstNumber);
}

CVSTParamAdapter& EventsOutputAdapter(Effect& effect, int output)
{
    return EffectOf(effect).GetOutputAdapters().GetAdapter(output);
}

TEST(ParamEventsThreads, AChangeOnTheAudioPathNeverWaitsForAHeldListenerAndIsHeardAtTheNextIdle)
{
    struct SCase
    {
        const char* name;
        // The adapter whose event is held.
        std::function<CVSTParamAdapter&(Effect&)> adapter;
        // Made on the audio thread (before the hold, nothing).
        std::function<void(SStreamingEffect&)> before;
        std::function<void(SStreamingEffect&)> change;
        float value; // of the adapter afterwards, in units
    };
    const SCase cases[] = {
        {"setParameter on a thread the host says is real time",
         [](Effect& effect) -> CVSTParamAdapter& { return EventsInputAdapter(effect, 1); },
         [](SStreamingEffect&) {}, [](SStreamingEffect& s) { s.effect->SetParameter(1, 0.7f); }, 7.0f},
        {"setProgram on a thread the host says is real time",
         [](Effect& effect) -> CVSTParamAdapter& { return EventsInputAdapter(effect, 1); },
         [](SStreamingEffect&) {}, [](SStreamingEffect& s) { s.effect->SetProgram(1); }, 0.0f},
        {"blocks that store a new output value",
         [](Effect& effect) -> CVSTParamAdapter& { return EventsOutputAdapter(effect, 0); },
         [](SStreamingEffect& s) { s.effect->SetParameter(1, 0.4f); },
         [](SStreamingEffect& s) { s.blocks.Process(*s.effect, kEventsBlocksPerPublication); }, 4.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SStreamingEffect s;
        ASSERT_TRUE(s.effect);
        CVSTParamAdapter& adapter = c.adapter(*s.effect);
        ASSERT_NE(adapter.GetValue(), c.value);
        CHeldListener listener(adapter);
        adapter.GetValueChangedEvent().AddListener(listener.Command());
        CAudioThread audio;
        ASSERT_TRUE(audio.Run([&] { t_eventsRealTime = true; }));
        c.before(s);

        ASSERT_TRUE(listener.HoldARaise(adapter));
        listener.Forget();
        std::atomic<bool> returned{false};
        std::atomic<float> valueAfterCall{-1.0f};
        audio.Post(
            [&]
            {
                c.change(s);
                valueAfterCall = adapter.GetValue();
                returned = true;
            });
        // While the listener is still held, the call has returned, and the
        // adapter answers the new value.
        EXPECT_TRUE(Eventually([&] { return returned.load(); })) << "the audio thread waits for the listener";
        EXPECT_EQ(valueAfterCall.load(), c.value);
        listener.Release();
        audio.Wait();

        // The editor's next idle raises the event with the new value.
        EffectOf(*s.effect).CatchUpPrograms();
        const std::vector<float> heard = listener.Heard();
        ASSERT_FALSE(heard.empty()) << "the change is not heard at the idle";
        EXPECT_EQ(heard.back(), c.value);
        adapter.GetValueChangedEvent().RemoveListener(listener.Command());
    }
}

TEST(ParamEventsThreads, AChangeOffTheAudioPathIsHeardBeforeItsCallReturnsAfterAHeldRaiseEnds)
{
    struct SCase
    {
        const char* name;
        std::function<void(Effect&)> change;
        float value; // of input 1 afterwards, in units
        bool held;   // whether another thread holds the event meanwhile
    };
    const SCase cases[] = {
        {"setParameter", [](Effect& effect) { effect.SetParameter(1, 0.7f); }, 7.0f, false},
        {"setProgram", [](Effect& effect) { effect.SetProgram(1); }, 0.0f, false},
        {"setParameter beside a held raise", [](Effect& effect) { effect.SetParameter(1, 0.7f); }, 7.0f,
         true},
        {"setProgram beside a held raise", [](Effect& effect) { effect.SetProgram(1); }, 0.0f, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SStreamingEffect s;
        ASSERT_TRUE(s.effect);
        CVSTParamAdapter& adapter = EventsInputAdapter(*s.effect, 1);
        CHeldListener listener(adapter);
        adapter.GetValueChangedEvent().AddListener(listener.Command());
        if (c.held)
        {
            ASSERT_TRUE(listener.HoldARaise(adapter));
        }
        listener.Forget();

        std::atomic<bool> returned{false};
        std::vector<float> heardOnReturn;
        std::thread user(
            [&]
            {
                c.change(*s.effect);
                heardOnReturn = listener.Heard();
                returned = true;
            });
        if (c.held)
        {
            // The call waits for the held raise (whatever the scheduling,
            // it cannot have returned yet).
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_FALSE(returned.load());
            listener.Release();
        }
        user.join();
        ASSERT_FALSE(heardOnReturn.empty()) << "the change is not heard before the call returns";
        EXPECT_EQ(heardOnReturn.back(), c.value);
        adapter.GetValueChangedEvent().RemoveListener(listener.Command());
    }
}

} // namespace
