// The timer that posts its ticks to another thread's invoker, over a fake tick
// provider and an invoker whose queue the test runs by hand.

#include "ThreadTestSupport.h"
#include "Zarvo/System/TimerWithThreadSynchronization.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{

using namespace Zarvo;
using Core::ICommand;
using System::CTimerWithThreadSynchronization;
using ZarvoTest::CActionCommand;
using ZarvoTest::CManualInvoker;

// Keeps the registered commands; the test ticks them. StopTimer with destroy
// deletes, as real providers do.
class CTickProvider : public System::ITimerProvider
{
public:
    ~CTickProvider() override = default;

    void StartTimer(int periodMs, ICommand* command) override { timers[command] = periodMs; }

    void StopTimer(ICommand*& command, bool destroy) override
    {
        timers.erase(command);
        if (destroy)
        {
            delete command;
            command = nullptr;
        }
    }

    // Ticks every registered command once.
    void Tick()
    {
        const auto copy = timers;
        for (auto& timer : copy)
            timer.first->Execute();
    }

    std::map<ICommand*, int> timers;
};

class TimerWithThreadSynchronization : public ::testing::Test
{
protected:
    ~TimerWithThreadSynchronization() override
    {
        // Adapters still registered belong to the synchronised timer, which
        // has freed them by now.
        provider.timers.clear();
    }

    CTickProvider provider;
    CManualInvoker target;
    std::unique_ptr<CTimerWithThreadSynchronization> timer =
        std::make_unique<CTimerWithThreadSynchronization>(&provider, &target);
};

TEST_F(TimerWithThreadSynchronization, SkipsSixteenTicksWhileAPostIsPendingAndPostsTheSeventeenth)
{
    CActionCommand command;
    timer->StartTimer(20, &command);
    ASSERT_EQ(provider.timers.size(), 1u);
    EXPECT_EQ(provider.timers.begin()->second, 20);

    provider.Tick();
    EXPECT_EQ(target.Posts(), 1);
    for (int tick = 1; tick <= 16; ++tick)
    {
        provider.Tick();
        EXPECT_EQ(target.Posts(), 1) << "tick " << tick;
    }
    provider.Tick(); // the 17th tick after the post
    EXPECT_EQ(target.Posts(), 2);
    provider.Tick();
    EXPECT_EQ(target.Posts(), 2); // counting starts again

    EXPECT_EQ(target.RunPending(), 2);
    EXPECT_EQ(command.Runs(), 2);
    provider.Tick();
    EXPECT_EQ(target.Posts(), 3);
    target.RunPending();
}

TEST_F(TimerWithThreadSynchronization, OnceAPendingPostStartsRunningTheNextTickPostsAgain)
{
    int postsDuringRun = -1;
    CActionCommand command(
        [&]
        {
            provider.Tick(); // a tick while the run is in progress
            postsDuringRun = target.Posts();
        });
    timer->StartTimer(10, &command);
    provider.Tick();
    provider.Tick(); // skipped
    EXPECT_EQ(target.Posts(), 1);
    target.RunPending();
    EXPECT_EQ(postsDuringRun, 2);
    target.RunPending();
    EXPECT_EQ(command.Runs(), 2);
}

TEST_F(TimerWithThreadSynchronization, ATickPostedBeforeStopTimerDoesNotRunTheCommand)
{
    CActionCommand command;
    timer->StartTimer(10, &command);
    provider.Tick();
    ICommand* pointer = &command;
    timer->StopTimer(pointer, false);
    EXPECT_TRUE(provider.timers.empty()); // the adapter is stopped and deleted
    EXPECT_EQ(pointer, &command);
    EXPECT_EQ(target.RunPending(), 1);
    EXPECT_EQ(command.Runs(), 0);
}

TEST_F(TimerWithThreadSynchronization, ATickQueuedWhenTheTimerIsDestroyedIsDroppedSafely)
{
    CActionCommand command;
    timer->StartTimer(10, &command);
    provider.Tick();
    provider.timers.clear(); // the owner stops the ticks first
    timer.reset();
    EXPECT_EQ(target.RunPending(), 1);
    EXPECT_EQ(command.Runs(), 0);
}

TEST_F(TimerWithThreadSynchronization, StartingACommandAgainKeepsOneAdapterWithTheNewPeriod)
{
    CActionCommand command;
    timer->StartTimer(10, &command);
    timer->StartTimer(40, &command);
    ASSERT_EQ(provider.timers.size(), 1u);
    EXPECT_EQ(provider.timers.begin()->second, 40);
    timer->StartTimer(10, nullptr);
    EXPECT_EQ(provider.timers.size(), 1u);
}

TEST_F(TimerWithThreadSynchronization, StopTimerWithDestroyDeletesTheCommandAlsoWithoutATimer)
{
    std::atomic<int> deletions{0};
    ICommand* command = new CActionCommand({}, &deletions);
    timer->StartTimer(10, command);
    timer->StopTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(deletions.load(), 1);
    EXPECT_TRUE(provider.timers.empty());

    command = new CActionCommand({}, &deletions);
    timer->StopTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(deletions.load(), 2);
}

} // namespace
