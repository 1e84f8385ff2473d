// The message loop: posted work, synchronous calls, stopping, and timers.
//
// Schedules are checked on a fake tick counter that only the test moves; the
// loop still sleeps in real time, so a check that something does NOT run
// waits a short real pause (safe direction: a fault is caught most of the
// time, a correct loop never fails), and a check that something runs gets
// seconds.

#include "FakeClock.h"
#include "ThreadTestSupport.h"
#include "Zarvo/System/Event.h"
#include "Zarvo/System/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Zarvo;
using Core::ICommand;
using System::CEvent;
using System::CMessageLoop;
using System::CMessageLoopThread;
using ZarvoTest::CActionCommand;
using ZarvoTest::CFakeClock;
using ZarvoTest::Eventually;

constexpr std::chrono::milliseconds kQuietPause{100};

void Pause()
{
    std::this_thread::sleep_for(kQuietPause);
}

// A log that several threads append to.
class CLog
{
public:
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_entries.push_back(entry);
    }

    std::vector<std::string> Entries()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_entries;
    }

    size_t Size()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_entries.size();
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

// A command that holds the loop thread until released.
class CGate
{
public:
    ICommand* NewCommand()
    {
        return new CActionCommand(
            [this]
            {
                m_thread = std::this_thread::get_id();
                m_entered.Set();
                m_release.Wait(-1);
            });
    }

    void WaitEntered() { m_entered.Wait(-1); }
    void Release() { m_release.Set(); }
    std::thread::id LoopThread() const { return m_thread; }

private:
    CEvent m_entered;
    CEvent m_release;
    std::thread::id m_thread;
};

TEST(MessageLoop, RunsPostsInOrderAndLetsASynchronousCallOvertakeThem)
{
    CMessageLoopThread loop;
    CLog log;
    CGate gate;
    loop.InvokeAsync(gate.NewCommand(), true);
    gate.WaitEntered();

    std::atomic<bool> allOnLoopThread{true};
    auto logged = [&](const char* name)
    {
        return new CActionCommand(
            [&, name]
            {
                if (std::this_thread::get_id() != gate.LoopThread())
                    allOnLoopThread = false;
                log.Add(name);
            });
    };
    loop.InvokeAsync(logged("A"), true);
    loop.InvokeAsync(logged("B"), true);
    loop.InvokeAsync(logged("C"), true);

    std::atomic<bool> posting{false};
    std::atomic<bool> returned{false};
    std::thread caller(
        [&]
        {
            posting = true;
            EXPECT_TRUE(loop.InvokeSync(logged("S"), true));
            returned = true;
        });
    ASSERT_TRUE(Eventually([&] { return posting.load(); }));
    Pause(); // lets the caller queue its call behind the gate
    EXPECT_FALSE(returned.load());
    gate.Release();
    caller.join();

    ASSERT_TRUE(Eventually([&] { return log.Size() == 4; }));
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"S", "A", "B", "C"}));
    EXPECT_TRUE(allOnLoopThread.load());
}

TEST(MessageLoop, ASynchronousCallFromACommandOnTheLoopThreadRunsAtOnce)
{
    CMessageLoopThread loop;
    std::atomic<int> deletions{0};
    std::vector<int> order; // touched by the loop thread only, read after InvokeSync
    loop.InvokeSync(new CActionCommand(
                        [&]
                        {
                            order.push_back(1);
                            EXPECT_TRUE(loop.InvokeSync(
                                new CActionCommand([&] { order.push_back(2); }, &deletions), true));
                            EXPECT_EQ(deletions.load(), 1); // deleted before the nested call returned
                            order.push_back(3);
                        },
                        &deletions),
                    true);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(deletions.load(), 2);
}

TEST(MessageLoop, QueuesPostsUntilStartedAndASynchronousCallWaitsForTheStart)
{
    CMessageLoop loop;
    CLog log;
    CActionCommand first([&] { log.Add("first"); });
    loop.InvokeAsync(&first, false);

    std::atomic<bool> returned{false};
    std::thread caller(
        [&]
        {
            CActionCommand sync([&] { log.Add("sync"); });
            loop.InvokeSync(&sync, false);
            returned = true;
        });
    Pause();
    EXPECT_FALSE(returned.load());
    EXPECT_EQ(log.Size(), 0u);

    EXPECT_TRUE(loop.Start());
    caller.join();
    ASSERT_TRUE(Eventually([&] { return log.Size() == 2; }));
    EXPECT_EQ(first.Runs(), 1);
    loop.Stop();
}

TEST(MessageLoop, AStopFromALoopCommandReturnsAtOnceAndTheLoopLeavesAfterThatCommand)
{
    CMessageLoop loop;
    std::atomic<bool> stopReturned{false};
    CActionCommand stopper(
        [&]
        {
            loop.Stop();
            stopReturned = true;
        });
    CActionCommand later;
    loop.InvokeAsync(&stopper, false);
    loop.InvokeAsync(&later, false);

    const int threadsBefore = ZarvoTest::CountProcessThreads();
    EXPECT_TRUE(loop.Start());
    ASSERT_TRUE(Eventually([&] { return stopReturned.load(); }));
    Pause();
    EXPECT_EQ(later.Runs(), 0); // still queued over the Stop

    // A later Start ends the old thread and runs what was left in the queue.
    EXPECT_TRUE(loop.Start());
    EXPECT_TRUE(Eventually([&] { return later.Runs() == 1; }));
    loop.Stop();
    EXPECT_TRUE(ZarvoTest::ThreadCountBecomes(threadsBefore));
}

TEST(MessageLoop, StartingARunningLoopKeepsItsOneThread)
{
    CMessageLoopThread loop;
    const int threads = ZarvoTest::CountProcessThreads();
    EXPECT_TRUE(loop.Start());
    EXPECT_EQ(ZarvoTest::CountProcessThreads(), threads);
    CActionCommand probe;
    loop.InvokeSync(&probe, false);
    EXPECT_EQ(probe.Runs(), 1);
}

TEST(MessageLoop, DestroyingItDeletesQueuedOwnedCommandsUnrun)
{
    std::atomic<int> deletions{0};
    CActionCommand notOwned({}, &deletions);
    CActionCommand* owned[2] = {};
    int ownedRuns = 0;
    {
        CMessageLoop loop;
        owned[0] = new CActionCommand([&] { ++ownedRuns; }, &deletions);
        owned[1] = new CActionCommand([&] { ++ownedRuns; }, &deletions);
        loop.InvokeAsync(owned[0], true);
        loop.InvokeAsync(&notOwned, false);
        loop.InvokeAsync(owned[1], true);
    }
    EXPECT_EQ(deletions.load(), 2);
    EXPECT_EQ(ownedRuns, 0);
    EXPECT_EQ(notOwned.Runs(), 0);

    // The same after the loop has run and stopped.
    {
        CMessageLoop loop;
        loop.Start();
        loop.Stop();
        loop.InvokeAsync(new CActionCommand([&] { ++ownedRuns; }, &deletions), true);
    }
    EXPECT_EQ(deletions.load(), 3);
    EXPECT_EQ(ownedRuns, 0);
}

// Timers on the fake tick counter. The clock is built before the loop, whose
// stopwatches read the timebase when they are built.
class MessageLoopTimers : public ::testing::Test
{
protected:
    CFakeClock clock;
    CMessageLoopThread loop;
};

TEST_F(MessageLoopTimers, ATimerBehindALongCommandRunsOnceAfterItAndNextOnePeriodAfterThatRunBegan)
{
    std::mutex mutex;
    std::vector<double> runStarts;
    CActionCommand timer(
        [&]
        {
            std::lock_guard<std::mutex> guard(mutex);
            runStarts.push_back(clock.ElapsedMs());
            if (runStarts.size() == 1)
                clock.AdvanceMs(10); // this run lasts 10 ms
        });
    auto starts = [&]
    {
        std::lock_guard<std::mutex> guard(mutex);
        return runStarts;
    };

    loop.StartTimer(50, &timer);
    CGate gate;
    loop.InvokeAsync(gate.NewCommand(), true);
    gate.WaitEntered();
    clock.AdvanceMs(200); // the loop is busy for 200 ms
    gate.Release();

    ASSERT_TRUE(Eventually([&] { return timer.Runs() == 1; }));
    Pause();
    EXPECT_EQ(timer.Runs(), 1); // no catching up
    EXPECT_EQ(starts(), (std::vector<double>{200.0}));

    // Start to start: due at 250 although the run ended at 210.
    clock.AdvanceMs(39);
    Pause();
    EXPECT_EQ(timer.Runs(), 1);
    clock.AdvanceMs(1);
    ASSERT_TRUE(Eventually([&] { return timer.Runs() == 2; }));
    EXPECT_EQ(starts(), (std::vector<double>{200.0, 250.0}));

    ICommand* pointer = &timer;
    loop.StopTimer(pointer, false);
}

TEST_F(MessageLoopTimers, StartingARunningTimerAgainChangesItsPeriodAndCountsFromThen)
{
    CActionCommand timer;
    loop.StartTimer(50, &timer);
    clock.AdvanceMs(30);
    loop.StartTimer(100, &timer); // due at 130 now, not at 50
    clock.AdvanceMs(99);
    Pause();
    EXPECT_EQ(timer.Runs(), 0);
    clock.AdvanceMs(1);
    EXPECT_TRUE(Eventually([&] { return timer.Runs() == 1; }));
    ICommand* pointer = &timer;
    loop.StopTimer(pointer, false);
}

TEST_F(MessageLoopTimers, StartingATimerAgainDropsARunThatWasAlreadyDue)
{
    // Two timers fall due together; whichever runs first holds the loop while
    // the other waits in the due list. Starting the waiting one again drops
    // its pending run.
    CEvent entered;
    CEvent release;
    std::atomic<ICommand*> holder{nullptr};
    CActionCommand* timers[2] = {};
    std::atomic<int> runs[2] = {{0}, {0}};
    std::unique_ptr<CActionCommand> owned[2];
    for (int i = 0; i < 2; ++i)
    {
        owned[i] = std::make_unique<CActionCommand>(
            [&, i]
            {
                ++runs[i];
                ICommand* expected = nullptr;
                if (holder.compare_exchange_strong(expected, timers[i]))
                {
                    entered.Set();
                    release.Wait(-1);
                }
            });
        timers[i] = owned[i].get();
    }
    loop.StartTimer(50, timers[0]);
    loop.StartTimer(50, timers[1]);
    clock.AdvanceMs(50);
    entered.Wait(-1);

    const int held = holder.load() == timers[0] ? 0 : 1;
    const int waiting = 1 - held;
    loop.StartTimer(100, timers[waiting]);
    release.Set();
    ICommand* heldPointer = timers[held];
    loop.StopTimer(heldPointer, false); // returns once the held run is over

    Pause();
    EXPECT_EQ(runs[waiting].load(), 0);
    clock.AdvanceMs(99);
    Pause();
    EXPECT_EQ(runs[waiting].load(), 0);
    clock.AdvanceMs(1);
    EXPECT_TRUE(Eventually([&] { return runs[waiting].load() == 1; }));
    EXPECT_EQ(runs[held].load(), 1);
    ICommand* waitingPointer = timers[waiting];
    loop.StopTimer(waitingPointer, false);
}

TEST(MessageLoopTimer, StopTimerFromAnotherThreadReturnsOnlyAfterTheRunningCommandHasFinished)
{
    CMessageLoopThread loop;
    CEvent entered;
    CEvent release;
    std::atomic<bool> inRun{false};
    CActionCommand other;
    CActionCommand timer(
        [&]
        {
            inRun = true;
            entered.Set();
            release.Wait(-1);
            // Changing timers while a StopTimer of this command waits on
            // another thread must not deadlock.
            loop.StartTimer(10000, &other);
            ICommand* pointer = &other;
            loop.StopTimer(pointer, false);
            inRun = false;
        });
    loop.StartTimer(10, &timer);
    entered.Wait(-1);

    std::atomic<bool> stopped{false};
    std::atomic<bool> runOverAtReturn{false};
    std::thread stopper(
        [&]
        {
            ICommand* pointer = &timer;
            loop.StopTimer(pointer, false);
            runOverAtReturn = !inRun.load();
            stopped = true;
        });
    Pause();
    EXPECT_FALSE(stopped.load());
    release.Set();
    stopper.join();
    EXPECT_TRUE(runOverAtReturn.load());
    Pause();
    EXPECT_EQ(timer.Runs(), 1);
}

TEST(MessageLoopTimer, StopTimerDeletesAndNullsOnlyWithDestroyWhetherOrNotTheCommandHasATimer)
{
    CMessageLoopThread loop;
    struct Case
    {
        bool hasTimer;
        bool destroy;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases)
    {
        std::atomic<int> deletions{0};
        auto* command = new CActionCommand({}, &deletions);
        if (c.hasTimer)
            loop.StartTimer(10000, command);
        ICommand* pointer = command;
        loop.StopTimer(pointer, c.destroy);
        EXPECT_EQ(deletions.load(), c.destroy ? 1 : 0) << c.hasTimer << c.destroy;
        EXPECT_EQ(pointer, c.destroy ? nullptr : command) << c.hasTimer << c.destroy;
        if (!c.destroy)
            delete command;
    }
    ICommand* none = nullptr;
    loop.StopTimer(none, true);
    EXPECT_EQ(none, nullptr);
}

// Stops its own timer, deleting itself, from inside its run.
class CSelfDestroyingTimer : public ICommand
{
public:
    CSelfDestroyingTimer(CMessageLoop& loop, std::atomic<int>& runs, std::atomic<int>& deletions)
        : m_loop(loop), m_runs(runs), m_deletions(deletions)
    {
    }
    ~CSelfDestroyingTimer() override { ++m_deletions; }

    void Execute() override
    {
        ++m_runs;
        ICommand* self = this;
        m_loop.StopTimer(self, true); // the last statement: this object is gone
    }

private:
    CMessageLoop& m_loop;
    std::atomic<int>& m_runs;
    std::atomic<int>& m_deletions;
};

TEST(MessageLoopTimer, ACommandMayStopItsOwnTimerFromInsideItsRun)
{
    CMessageLoopThread loop;
    CActionCommand* self = nullptr;
    CActionCommand stopsItself(
        [&]
        {
            ICommand* pointer = self;
            loop.StopTimer(pointer, false);
        });
    self = &stopsItself;
    loop.StartTimer(0, &stopsItself);

    std::atomic<int> runs{0};
    std::atomic<int> deletions{0};
    loop.StartTimer(0, new CSelfDestroyingTimer(loop, runs, deletions));

    EXPECT_TRUE(Eventually([&] { return stopsItself.Runs() == 1 && deletions.load() == 1; }));
    Pause();
    EXPECT_EQ(stopsItself.Runs(), 1);
    EXPECT_EQ(runs.load(), 1);
}

TEST(MessageLoopTimer, ACommandMayStopAndRestartItsOwnTimerFromInsideItsRun)
{
    CMessageLoopThread loop;
    CActionCommand* self = nullptr;
    // Another thread's stop waits for a run under way, which may restart the
    // timer after it: the command ends its own restarts instead, and a run
    // that saw the end leaves the timer stopped (runs follow one another on
    // the loop's thread).
    std::atomic<bool> restarting{true};
    std::atomic<int> stoppedForGood{0};
    CActionCommand restarts(
        [&]
        {
            ICommand* pointer = self;
            loop.StopTimer(pointer, false);
            if (restarting.load())
                loop.StartTimer(1, self);
            else
                ++stoppedForGood;
        });
    self = &restarts;
    loop.StartTimer(1, &restarts);
    EXPECT_TRUE(Eventually([&] { return restarts.Runs() >= 3; }));
    restarting.store(false);
    EXPECT_TRUE(Eventually([&] { return stoppedForGood.load() == 1; }));
    const int runs = restarts.Runs();
    Pause();
    EXPECT_EQ(restarts.Runs(), runs);
}

TEST(MessageLoopTimer, ANegativePeriodMakesTheCommandDueAtEveryPassWithoutStarvingPosts)
{
    CMessageLoopThread loop;
    CActionCommand busy;
    loop.StartTimer(-5, &busy);
    EXPECT_TRUE(Eventually([&] { return busy.Runs() >= 20; }));
    CActionCommand post;
    loop.InvokeSync(&post, false); // queued work still gets through
    EXPECT_EQ(post.Runs(), 1);
    ICommand* pointer = &busy;
    loop.StopTimer(pointer, false);
}

TEST(MessageLoopTimer, TheLoopsSerializerTicksOnTheLoopThreadAndMayLoseItsLastSlotInItsOwnTick)
{
    CMessageLoopThread loop;
    System::CTimerSerializer& serializer = loop.GetTimerSerializer();
    std::atomic<bool> onLoopThread{true};
    std::thread::id loopThread;
    loop.InvokeSync(new CActionCommand([&] { loopThread = std::this_thread::get_id(); }), true);

    CActionCommand* self = nullptr;
    CActionCommand slot(
        [&]
        {
            if (std::this_thread::get_id() != loopThread)
                onLoopThread = false;
            if (self->Runs() == 2)
            {
                ICommand* pointer = self;
                serializer.StopTimer(pointer, false); // the last slot: the serializer's own timer stops
            }
        });
    self = &slot;
    // The serializer is used on the thread that runs its ticks.
    loop.InvokeSync(new CActionCommand([&] { serializer.StartTimer(10, &slot); }), true);
    EXPECT_TRUE(Eventually([&] { return slot.Runs() == 2; }));
    Pause();
    EXPECT_EQ(slot.Runs(), 2);
    int tick = 0;
    loop.InvokeSync(new CActionCommand([&] { tick = serializer.GetTickMs(); }), true);
    EXPECT_EQ(tick, -1);

    loop.InvokeSync(new CActionCommand([&] { serializer.StartTimer(10, &slot); }), true);
    EXPECT_TRUE(Eventually([&] { return slot.Runs() >= 4; }));
    loop.InvokeSync(new CActionCommand(
                        [&]
                        {
                            ICommand* pointer = &slot;
                            serializer.StopTimer(pointer, false);
                        }),
                    true);
    EXPECT_TRUE(onLoopThread.load());
}

} // namespace
