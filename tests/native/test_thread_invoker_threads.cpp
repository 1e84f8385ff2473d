// The main-thread invoker reached from other threads: InvokeSync waits for
// the loop thread's pump, a cancellation releases it, and many threads post
// at once.
#include "DisplayFixture.h"
#include "NativeCommands.h"

#include "Zarvo/GUI/Native/ThreadInvoker.h"

#include <poll.h>
#include <thread>

using namespace DisplayTest;
using Zarvo::GUI::COSXThreadInvoker;

namespace
{

class ThreadInvokerThreadsTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        invoker.BindToCurrentThread();
    }

    // Waits, without pumping, until work was posted to the run loop.
    static void WaitUntilPosted()
    {
        pollfd fd{D::CRunLoop::Get().GetWakeFd(), POLLIN, 0};
        ASSERT_GE(fd.fd, 0);
        ASSERT_EQ(poll(&fd, 1, 60000), 1);
    }

    COSXThreadInvoker invoker;
    std::atomic<int> deletions{0};
};

TEST_F(ThreadInvokerThreadsTest, InvokeSyncFromAnotherThreadWaitsForThePump)
{
    std::atomic<bool> onLoopThread{false};
    std::atomic<bool> returned{false};
    bool ran = false;
    auto* command = new CCountingCommand(&deletions, [&] {
        ran = true;
        onLoopThread = D::CRunLoop::Get().IsLoopThread();
        // The caller still waits while the command runs.
        EXPECT_FALSE(returned.load());
    });
    std::thread caller([&] {
        EXPECT_TRUE(invoker.InvokeSync(command, true));
        // By the time the call returns the command ran and was deleted.
        EXPECT_EQ(deletions.load(), 1);
        returned = true;
    });
    WaitUntilPosted();
    EXPECT_EQ(invoker.GetPendingCount(), 1u);
    while (!ran)
        D::CRunLoop::Get().PumpOnce(60000);
    caller.join();
    EXPECT_TRUE(returned.load());
    EXPECT_TRUE(onLoopThread.load());
}

TEST_F(ThreadInvokerThreadsTest, CancelAllReleasesAWaitingInvokeSyncUnrun)
{
    CCountingCommand command;
    std::atomic<bool> returned{false};
    std::thread caller([&] {
        EXPECT_TRUE(invoker.InvokeSync(&command, false));
        returned = true;
    });
    WaitUntilPosted();
    invoker.CancelAll();
    caller.join();
    EXPECT_TRUE(returned.load());
    Pump();
    EXPECT_EQ(command.runs, 0);
}

TEST_F(ThreadInvokerThreadsTest, CommandsPostedFromManyThreadsAllRunOnTheLoopThread)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 100;
    int ran = 0; // the loop thread's only
    std::atomic<int> elsewhere{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i)
                invoker.InvokeAsync(new CCountingCommand(&deletions, [&] {
                                        ++ran;
                                        if (!D::CRunLoop::Get().IsLoopThread())
                                            ++elsewhere;
                                    }),
                                    true);
        });
    while (ran < kThreads * kPerThread)
        D::CRunLoop::Get().PumpOnce(60000);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(elsewhere.load(), 0);
    EXPECT_EQ(deletions.load(), kThreads * kPerThread);
}

TEST_F(ThreadInvokerThreadsTest, CancellationFromAnotherThreadWaitsForTheRunningCommand)
{
    // The command runs on this thread while another thread cancels: the
    // cancellation returns only after the command finished.
    std::atomic<bool> finished{false};
    std::atomic<bool> cancelled{false};
    std::thread canceller;
    CCountingCommand first(nullptr, [&] {
        canceller = std::thread([&] {
            invoker.CancelAll();
            EXPECT_TRUE(finished.load());
            cancelled = true;
        });
        // The canceller blocks on the run lock until this returns.
        EXPECT_FALSE(cancelled.load());
        finished = true;
    });
    invoker.InvokeAsync(&first, false);
    Pump();
    canceller.join();
    EXPECT_TRUE(cancelled.load());
    EXPECT_EQ(first.runs, 1);
}

} // namespace
