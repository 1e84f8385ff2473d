// The invoker serializer: posts from any thread, drained on each tick.

#include "ThreadTestSupport.h"
#include "Zarvo/System/Event.h"
#include "Zarvo/System/MessageLoop.h"
#include "Zarvo/System/ThreadInvokerSerializer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Zarvo;
using Core::ICommand;
using System::CThreadInvokerSerializer;
using ZarvoTest::CActionCommand;
using ZarvoTest::CManualInvoker;
using ZarvoTest::Eventually;

class CRecordingProvider : public System::ITimerProvider
{
public:
    void StartTimer(int periodMs, ICommand* command) override
    {
        calls.push_back("start " + std::to_string(periodMs));
        this->command = command;
    }

    void StopTimer(ICommand*& command, bool destroy) override
    {
        calls.push_back("stop");
        if (command == this->command)
            this->command = nullptr;
        if (destroy)
        {
            delete command;
            command = nullptr;
        }
    }

    void Tick()
    {
        if (command != nullptr)
            command->Execute();
    }

    ICommand* command = nullptr;
    std::vector<std::string> calls;
};

class ThreadInvokerSerializer : public ::testing::Test
{
protected:
    CManualInvoker underlying;
    CRecordingProvider provider;
    CThreadInvokerSerializer serializer{&underlying, &provider, 50};
};

TEST_F(ThreadInvokerSerializer, RunsPostsFromAnotherThreadInPostingOrderOnTheNextTickOnTheTicksThread)
{
    std::vector<int> order; // written on the ticking (test) thread only
    std::atomic<bool> onTickThread{true};
    const std::thread::id tickThread = std::this_thread::get_id();
    serializer.Start();
    EXPECT_EQ(provider.calls, (std::vector<std::string>{"start 50"}));
    EXPECT_EQ(provider.command, static_cast<ICommand*>(&serializer));

    std::thread poster(
        [&]
        {
            for (int i = 1; i <= 3; ++i)
            {
                serializer.InvokeAsync(new CActionCommand(
                                           [&, i]
                                           {
                                               if (std::this_thread::get_id() != tickThread)
                                                   onTickThread = false;
                                               order.push_back(i);
                                           }),
                                       true);
            }
        });
    poster.join();
    EXPECT_TRUE(order.empty()); // nothing runs before the tick
    provider.Tick();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(onTickThread.load());
    serializer.Stop();
}

TEST_F(ThreadInvokerSerializer, KeepsPostsUntilStartedAndRunsPostsMadeDuringATickInTheSameTick)
{
    std::vector<std::string> order;
    CActionCommand second([&] { order.push_back("second"); });
    serializer.InvokeAsync(new CActionCommand(
                               [&]
                               {
                                   order.push_back("first");
                                   serializer.InvokeAsync(&second, false);
                               }),
                           true);
    serializer.Execute(); // a tick before Start runs nothing
    EXPECT_TRUE(order.empty());

    serializer.Start();
    provider.Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    serializer.Stop();
    EXPECT_EQ(provider.command, nullptr);

    // Posts made after Stop wait again.
    serializer.InvokeAsync(&second, false);
    serializer.Execute();
    EXPECT_EQ(second.Runs(), 1);
}

TEST_F(ThreadInvokerSerializer, SendsSynchronousCallsStraightToTheUnderlyingInvoker)
{
    CActionCommand command;
    EXPECT_TRUE(serializer.InvokeSync(&command, false));
    EXPECT_EQ(command.Runs(), 1);
    EXPECT_EQ(underlying.SyncCalls(), 1);

    std::atomic<int> deletions{0};
    EXPECT_TRUE(serializer.InvokeSync(new CActionCommand({}, &deletions), true));
    EXPECT_EQ(deletions.load(), 1);
}

TEST_F(ThreadInvokerSerializer, ClearAndDestructionDeleteQueuedCommandsUnrun)
{
    std::atomic<int> deletions{0};
    std::atomic<int> runs{0};
    CActionCommand kept([&] { ++runs; }, &deletions);
    serializer.InvokeAsync(new CActionCommand([&] { ++runs; }, &deletions), true);
    serializer.InvokeAsync(&kept, false);
    serializer.Clear();
    EXPECT_EQ(deletions.load(), 1);
    serializer.Start();
    provider.Tick();
    EXPECT_EQ(runs.load(), 0);
    serializer.Stop();

    {
        CThreadInvokerSerializer doomed(&underlying, &provider, 50);
        doomed.InvokeAsync(new CActionCommand([&] { ++runs; }, &deletions), true);
    }
    EXPECT_EQ(deletions.load(), 2);
    EXPECT_EQ(runs.load(), 0);
}

TEST_F(ThreadInvokerSerializer, SetRefreshTimeRestartsTheTimerOnlyWhileRunning)
{
    EXPECT_EQ(serializer.GetRefreshTime(), 50);
    serializer.SetRefreshTime(20);
    EXPECT_EQ(serializer.GetRefreshTime(), 20);
    EXPECT_TRUE(provider.calls.empty());

    serializer.Start();
    provider.calls.clear();
    serializer.SetRefreshTime(20); // unchanged
    EXPECT_TRUE(provider.calls.empty());
    serializer.SetRefreshTime(100);
    EXPECT_EQ(provider.calls, (std::vector<std::string>{"stop", "start 100"}));
    EXPECT_EQ(provider.command, static_cast<ICommand*>(&serializer));
    serializer.Stop();
}

TEST_F(ThreadInvokerSerializer, AStopFromAnotherThreadEndsTheDrainingAfterTheRunningCommand)
{
    System::CEvent entered;
    System::CEvent release;
    CActionCommand blocking(
        [&]
        {
            entered.Set();
            release.Wait(-1);
        });
    CActionCommand next;
    serializer.InvokeAsync(&blocking, false);
    serializer.InvokeAsync(&next, false);
    serializer.Start();

    std::thread ticker([&] { provider.Tick(); });
    entered.Wait(-1);
    serializer.Stop();
    release.Set();
    ticker.join();
    EXPECT_EQ(next.Runs(), 0);

    // Clear waits for a running tick; what is left is dropped.
    serializer.Clear();
    serializer.Start();
    provider.Tick();
    EXPECT_EQ(next.Runs(), 0);
    serializer.Stop();
}

TEST(ThreadInvokerSerializerOnALoop, DrainsPostsFromManyThreadsOnTheLoopThreadInEachThreadsOrder)
{
    System::CMessageLoopThread loop;
    CThreadInvokerSerializer serializer(&loop, &loop, 10);
    std::thread::id loopThread;
    loop.InvokeSync(new CActionCommand([&] { loopThread = std::this_thread::get_id(); }), true);

    std::mutex mutex;
    std::map<int, std::vector<int>> seen; // poster -> sequence numbers in run order
    std::atomic<int> total{0};
    std::atomic<bool> onLoopThread{true};
    serializer.Start();

    constexpr int kPosters = 3;
    constexpr int kPosts = 200;
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p)
    {
        posters.emplace_back(
            [&, p]
            {
                for (int i = 0; i < kPosts; ++i)
                {
                    serializer.InvokeAsync(new CActionCommand(
                                               [&, p, i]
                                               {
                                                   if (std::this_thread::get_id() != loopThread)
                                                       onLoopThread = false;
                                                   std::lock_guard<std::mutex> guard(mutex);
                                                   seen[p].push_back(i);
                                                   ++total;
                                               }),
                                           true);
                }
            });
    }
    for (auto& poster : posters)
        poster.join();
    EXPECT_TRUE(Eventually([&] { return total.load() == kPosters * kPosts; }));

    // The owner stops the ticks on the loop thread's side before destruction.
    serializer.Stop();
    EXPECT_TRUE(onLoopThread.load());
    std::lock_guard<std::mutex> guard(mutex);
    for (int p = 0; p < kPosters; ++p)
    {
        ASSERT_EQ(seen[p].size(), static_cast<size_t>(kPosts));
        for (int i = 0; i < kPosts; ++i)
            EXPECT_EQ(seen[p][i], i);
    }
}

} // namespace
