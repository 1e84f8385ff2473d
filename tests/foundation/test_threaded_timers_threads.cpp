// The threaded timer: ticks made on its own thread, run where the invoker runs
// them (here: the test thread, which pumps a manual invoker as a user-interface
// thread would).

#include "ThreadTestSupport.h"
#include "Zarvo/System/Event.h"
#include "Zarvo/System/MessageLoop.h"
#include "Zarvo/System/ThreadedTimer.h"
#include "Zarvo/System/TimerSerializer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{

using namespace Zarvo;
using Core::ICommand;
using System::CThreadedTimer;
using ZarvoTest::CActionCommand;
using ZarvoTest::CManualInvoker;
using ZarvoTest::CountProcessThreads;
using ZarvoTest::ThreadCountBecomes;

// Pumps the invoker on this thread until the predicate holds or the limit passes.
bool PumpUntil(CManualInvoker& invoker, const std::function<bool()>& predicate)
{
    const auto deadline = std::chrono::steady_clock::now() + ZarvoTest::kReleaseLimit;
    while (!predicate() && std::chrono::steady_clock::now() < deadline)
    {
        invoker.RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return predicate();
}

// Pumps the invoker for a while.
void PumpFor(CManualInvoker& invoker, std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end)
    {
        invoker.RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class CCountingListener : public ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

TEST(ThreadedTimer, RunsAThreadOnlyWhileEnabledAndKeepsItsTimersOverADisable)
{
    CManualInvoker invoker;
    const int threadsBefore = CountProcessThreads();
    const std::thread::id pumpThread = std::this_thread::get_id();
    std::atomic<bool> onPumpThread{true};
    CActionCommand tick(
        [&]
        {
            if (std::this_thread::get_id() != pumpThread)
                onPumpThread = false;
        });
    {
        CThreadedTimer timer(&invoker, false);
        CCountingListener changes;
        timer.GetEnableChangedEvent().AddListener(&changes);
        EXPECT_FALSE(timer.IsEnabled());
        EXPECT_EQ(CountProcessThreads(), threadsBefore);

        timer.StartTimer(10, &tick); // while disabled: kept, no ticks
        PumpFor(invoker, std::chrono::milliseconds(50));
        EXPECT_EQ(tick.Runs(), 0);

        timer.SetEnabled(true);
        EXPECT_TRUE(timer.IsEnabled());
        EXPECT_EQ(changes.count, 1);
        EXPECT_EQ(CountProcessThreads(), threadsBefore + 1);
        EXPECT_TRUE(PumpUntil(invoker, [&] { return tick.Runs() >= 3; }));

        timer.SetEnabled(false);
        EXPECT_EQ(changes.count, 2);
        EXPECT_TRUE(ThreadCountBecomes(threadsBefore)); // joined
        invoker.RunPending();
        const int runs = tick.Runs();
        PumpFor(invoker, std::chrono::milliseconds(50));
        EXPECT_EQ(tick.Runs(), runs);

        // Timers started meanwhile tick after enabling again.
        CActionCommand later;
        timer.StartTimer(10, &later);
        timer.SetEnabled(true);
        timer.SetEnabled(true); // unchanged: nothing
        EXPECT_EQ(changes.count, 3);
        EXPECT_TRUE(PumpUntil(invoker, [&] { return later.Runs() >= 2 && tick.Runs() > runs; }));
        ICommand* pointer = &later;
        timer.StopTimer(pointer, false);
    }
    // Destruction ends and joins the thread; posts still queued are dropped.
    EXPECT_TRUE(ThreadCountBecomes(threadsBefore));
    const int runs = tick.Runs();
    invoker.RunPending();
    EXPECT_EQ(tick.Runs(), runs);
    EXPECT_TRUE(onPumpThread.load());
}

TEST(ThreadedTimer, BuiltEnabledStartsItsThreadAtOnce)
{
    CManualInvoker invoker;
    const int threadsBefore = CountProcessThreads();
    {
        CThreadedTimer timer(&invoker, true);
        EXPECT_EQ(CountProcessThreads(), threadsBefore + 1);
        CActionCommand tick;
        timer.StartTimer(5, &tick);
        EXPECT_TRUE(PumpUntil(invoker, [&] { return tick.Runs() >= 2; }));
        ICommand* pointer = &tick;
        timer.StopTimer(pointer, false);
    }
    EXPECT_TRUE(ThreadCountBecomes(threadsBefore));
}

TEST(ThreadedTimer, NeverQueuesMoreThanOnePostPerCommandWhileTheTargetIsSlow)
{
    CManualInvoker invoker;
    CThreadedTimer timer(&invoker, true);
    CActionCommand tick;
    const auto start = std::chrono::steady_clock::now();
    timer.StartTimer(1, &tick);
    // Nobody pumps for a while: one post, then one forced post per 17 ticks at
    // most, and a 1 ms timer ticks at most once per millisecond.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int pending = invoker.PendingCount();
    const auto elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_GE(pending, 1);
    EXPECT_LE(pending, 2 + elapsedMs / 17);
    ICommand* pointer = &tick;
    timer.StopTimer(pointer, false);
    invoker.RunPending();
    EXPECT_EQ(tick.Runs(), 0); // stopped before the posts arrived
}

TEST(ThreadedTimer, CarriesATimerSerializerOfTheTargetThread)
{
    // The arrangement of a skin window: a serializer whose ticks come from
    // the threaded timer and run on the window's thread.
    CManualInvoker invoker;
    CThreadedTimer timer(&invoker, true);
    System::CTimerSerializer serializer(&timer);
    CActionCommand a;
    CActionCommand b;
    serializer.StartTimer(10, &a);
    serializer.StartTimer(30, &b);
    EXPECT_TRUE(PumpUntil(invoker, [&] { return b.Runs() >= 2; }));
    EXPECT_GE(a.Runs(), b.Runs());
    ICommand* pointer = &a;
    serializer.StopTimer(pointer, false);
    pointer = &b;
    serializer.StopTimer(pointer, false);
}

} // namespace
