// How often the parameters' value-changed events are heard when the audio
// path changes values: a change that finds its event free is heard before
// the call (or the block) returns, on the calling thread; a change that
// finds the event held by another thread is heard once, when a later block
// or the editor's idle raises what was left owed, and never again after.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ParamEventsSupport.h"

using namespace ZarvoTest;
using ZarvoExt::VSTPlugin::CVSTParamAdapter;

namespace
{

// A change on the audio path whose event no other thread holds is raised
// on the calling thread: its listener has heard it, once and with the new
// value, when the call returns, before any idle of the editor.
TEST(ParamEventsOwed, AChangeOnTheAudioPathWhoseEventIsFreeIsHeardBeforeItsCallReturns)
{
    struct SCase
    {
        const char* name;
        std::function<CVSTParamAdapter&(SStreamingEffect&)> adapter;
        std::function<void(SStreamingEffect&)> before; // on the audio thread
        std::function<void(SStreamingEffect&)> change; // on the audio thread
        float value;                              // of the adapter afterwards, in units
    };
    const SCase cases[] = {
        {"setParameter on a thread the host says is real time",
         [](SStreamingEffect& s) -> CVSTParamAdapter& { return s.Input(1); }, [](SStreamingEffect&) {},
         [](SStreamingEffect& s) { s.effect->SetParameter(1, 0.7f); }, 7.0f},
        {"setProgram on a thread the host says is real time",
         [](SStreamingEffect& s) -> CVSTParamAdapter& { return s.Input(1); }, [](SStreamingEffect&) {},
         [](SStreamingEffect& s) { s.effect->SetProgram(1); }, 0.0f},
        {"blocks that store a new output value", [](SStreamingEffect& s) -> CVSTParamAdapter& { return s.Output(0); },
         [](SStreamingEffect& s) { s.effect->SetParameter(1, 0.4f); },
         [](SStreamingEffect& s) { s.blocks.Process(*s.effect, kEventsBlocksPerPublication); }, 4.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SStreamingEffect s;
        ASSERT_TRUE(s.effect);
        CAudioThread audio;
        CVSTParamAdapter& adapter = c.adapter(s);
        ASSERT_NE(adapter.GetValue(), c.value);
        CCountingListener listener(adapter);
        std::vector<float> heardOnReturn;
        ASSERT_TRUE(audio.Run(
            [&]
            {
                t_eventsRealTime = true;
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
    SStreamingEffect s;
    ASSERT_TRUE(s.effect);
    CAudioThread audio;
    ASSERT_TRUE(audio.Run([] { t_eventsRealTime = true; }));
    CCountingListener first(s.Input(1));
    CCountingListener second(s.Input(2));
    // Blocks and the editor's idles that raise what is owed, and a
    // publication period more of each.
    const auto blocksAndIdles = [&]
    {
        for (int i = 0; i < 2; ++i)
        {
            ASSERT_TRUE(audio.Run([&] { s.blocks.Process(*s.effect, kEventsBlocksPerPublication); }));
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
