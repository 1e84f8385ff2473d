// Work posted from other threads wakes a pump that waits.
#include "DisplayFixture.h"

#include <atomic>
#include <poll.h>
#include <thread>

using namespace DisplayTest;

namespace
{

class RunLoopThreadsTest : public DisplayFixture
{
};

TEST_F(RunLoopThreadsTest, WorkPostedFromOtherThreadsRunsOnThePumpingThread)
{
    D::CRunLoop& loop = D::CRunLoop::Get();
    Pump(); // this thread pumps
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    int ran = 0; // touched by the pumping thread only
    std::atomic<int> onOtherThread{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i)
                loop.Post([&] {
                    ++ran;
                    if (!loop.IsLoopThread())
                        ++onOtherThread;
                });
        });
    // Each pump waits until posted work wakes it (no fixed sleep).
    while (ran < kThreads * kPerThread)
        loop.PumpOnce(60000);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(ran, kThreads * kPerThread);
    EXPECT_EQ(onOtherThread.load(), 0);
    EXPECT_EQ(loop.GetPostedCount(), 0u);
}

TEST_F(RunLoopThreadsTest, TheWakeDescriptorIsReadableWhileWorkWaits)
{
    D::CRunLoop& loop = D::CRunLoop::Get();
    ASSERT_GE(loop.GetWakeFd(), 0);
    std::thread poster([&] { loop.Post([] {}); });
    poster.join();
    pollfd fd{loop.GetWakeFd(), POLLIN, 0};
    EXPECT_EQ(poll(&fd, 1, 0), 1);
    Pump();
    fd.revents = 0;
    EXPECT_EQ(poll(&fd, 1, 0), 0);
}

} // namespace
