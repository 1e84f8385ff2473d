// The thread object and the command thread.

#include "ThreadTestSupport.h"
#include "Zarvo/System/Event.h"
#include "Zarvo/System/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

using namespace Zarvo;
using ZarvoTest::CActionCommand;

struct CProbe
{
    std::atomic<bool> currentInside{false};
    std::atomic<bool> finished{false};
    System::CThread* thread = nullptr;
};

void ProbeBody(void* argument)
{
    auto* probe = static_cast<CProbe*>(argument);
    probe->currentInside = probe->thread->IsCurrentThread();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    probe->finished = true;
}

TEST(Thread, IsCurrentInsideItsBodyButNotOnTheStartingThreadAndJoinWaitsForTheBody)
{
    CProbe probe;
    System::CThread thread(&ProbeBody, &probe, false);
    probe.thread = &thread;
    EXPECT_FALSE(thread.IsCurrentThread());
    EXPECT_FALSE(thread.IsJoinable());

    EXPECT_TRUE(thread.Start());
    EXPECT_FALSE(thread.IsCurrentThread());
    EXPECT_TRUE(thread.Join(-1));
    EXPECT_TRUE(probe.finished.load());
    EXPECT_TRUE(probe.currentInside.load());
    // A joined thread is no longer anyone's current thread and cannot be joined again.
    EXPECT_FALSE(thread.IsCurrentThread());
    EXPECT_FALSE(thread.Join(-1));
}

TEST(Thread, AJoinWithATimeOutReturnsAtOnceWithoutWaiting)
{
    System::CEvent release;
    CActionCommand body([&] { release.Wait(-1); });
    System::CCommandThread thread(&body, false, true);
    EXPECT_FALSE(thread.Join(0));
    EXPECT_FALSE(thread.Join(100));
    EXPECT_TRUE(thread.IsJoinable());
    release.Set();
    EXPECT_TRUE(thread.Join(-1));
    EXPECT_EQ(body.Runs(), 1);
}

TEST(Thread, MayBeStartedAgainAfterAJoin)
{
    std::atomic<int> runs{0};
    System::CThread thread([](void* argument) { ++*static_cast<std::atomic<int>*>(argument); }, &runs, true);
    EXPECT_FALSE(thread.Start()); // still started: no second thread
    EXPECT_TRUE(thread.Join(-1));
    EXPECT_TRUE(thread.Start());
    EXPECT_TRUE(thread.Join(-1));
    EXPECT_EQ(runs.load(), 2);
}

TEST(Thread, WithoutAnEntryFunctionEndsAtOnce)
{
    System::CThread thread(nullptr, nullptr, true);
    EXPECT_TRUE(thread.Join(-1));
}

TEST(Thread, AJoinFromTheThreadItselfFailsInsteadOfDeadlocking)
{
    std::atomic<int> selfJoin{-1};
    System::CThread* self = nullptr;
    CActionCommand body([&] { selfJoin = self->Join(-1) ? 1 : 0; });
    System::CCommandThread thread(&body, false, false);
    self = &thread;
    thread.Start();
    EXPECT_TRUE(thread.Join(-1));
    EXPECT_EQ(selfJoin.load(), 0);
}

TEST(CommandThread, RunsItsCommandOnceAndDeletesItOnlyWhenOwned)
{
    std::atomic<int> deletions{0};
    auto* owned = new CActionCommand({}, &deletions);
    std::atomic<int> ownedRuns{0};
    {
        System::CCommandThread thread(owned, true, true);
        EXPECT_TRUE(thread.Join(-1));
        ownedRuns = owned->Runs();
        EXPECT_EQ(deletions.load(), 0); // deleted with the thread object, not when the body ends
    }
    EXPECT_EQ(ownedRuns.load(), 1);
    EXPECT_EQ(deletions.load(), 1);

    CActionCommand kept({}, &deletions);
    {
        System::CCommandThread thread(&kept, false, true);
        EXPECT_TRUE(thread.Join(-1));
    }
    EXPECT_EQ(kept.Runs(), 1);
    EXPECT_EQ(deletions.load(), 1);
}

TEST(CommandThread, BuiltWithoutTheStartFlagRunsNothingUntilStarted)
{
    CActionCommand body;
    System::CCommandThread thread(&body, false, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(body.Runs(), 0);
    thread.Start();
    EXPECT_TRUE(thread.Join(-1));
    EXPECT_EQ(body.Runs(), 1);
}

} // namespace
