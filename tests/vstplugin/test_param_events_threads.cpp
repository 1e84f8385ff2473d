// The parameters' value-changed events across threads: a change made on
// the audio path (a thread the host says is real time, or one inside a
// block) never waits for a listener that another thread's raise of the
// same event holds, and is heard at the editor's next idle; a change made
// on any other thread is heard before its call returns, as it waits for
// that raise.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "ParamEventsSupport.h"

using namespace ZarvoTest;
using TestHost::Effect;
using ZarvoExt::VSTPlugin::CVSTParamAdapter;

namespace
{

TEST(ParamEventsThreads, AChangeOnTheAudioPathNeverWaitsForAHeldListenerAndIsHeardAtTheNextIdle)
{
    struct SCase
    {
        const char* name;
        // The adapter whose event is held.
        std::function<CVSTParamAdapter&(SStreamingEffect&)> adapter;
        // Made on the audio thread (before the hold, nothing).
        std::function<void(SStreamingEffect&)> before;
        std::function<void(SStreamingEffect&)> change;
        float value; // of the adapter afterwards, in units
    };
    const SCase cases[] = {
        {"setParameter on a thread the host says is real time",
         [](SStreamingEffect& s) -> CVSTParamAdapter& { return s.Input(1); },
         [](SStreamingEffect&) {}, [](SStreamingEffect& s) { s.effect->SetParameter(1, 0.7f); }, 7.0f},
        {"setProgram on a thread the host says is real time",
         [](SStreamingEffect& s) -> CVSTParamAdapter& { return s.Input(1); },
         [](SStreamingEffect&) {}, [](SStreamingEffect& s) { s.effect->SetProgram(1); }, 0.0f},
        {"blocks that store a new output value",
         [](SStreamingEffect& s) -> CVSTParamAdapter& { return s.Output(0); },
         [](SStreamingEffect& s) { s.effect->SetParameter(1, 0.4f); },
         [](SStreamingEffect& s) { s.blocks.Process(*s.effect, kEventsBlocksPerPublication); }, 4.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SStreamingEffect s;
        ASSERT_TRUE(s.effect);
        CVSTParamAdapter& adapter = c.adapter(s);
        ASSERT_NE(adapter.GetValue(), c.value);
        CCountingListener listener(adapter);
        CAudioThread audio;
        ASSERT_TRUE(audio.Run([&] { t_eventsRealTime = true; }));
        c.before(s);

        ASSERT_TRUE(listener.HoldARaise());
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
        CVSTParamAdapter& adapter = s.Input(1);
        CCountingListener listener(adapter);
        if (c.held)
        {
            ASSERT_TRUE(listener.HoldARaise());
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
    }
}

} // namespace
