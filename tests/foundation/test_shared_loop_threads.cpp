// The process-wide message-loop thread shared through reference-counted holders.

#include "ThreadTestSupport.h"
#include "Zarvo/Core/SingletonInstance.h"
#include "Zarvo/System/CriticalSection.h"
#include "Zarvo/System/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <dlfcn.h>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using namespace Zarvo;
using CSharedLoop = Core::TSingletonInstance<System::CMessageLoopThread, System::CCriticalSection>;
using ZarvoTest::CActionCommand;
using ZarvoTest::CountProcessThreads;
using ZarvoTest::ThreadCountBecomes;

TEST(SharedMessageLoop, HoldersShareOneRunningLoopThatTheLastReleaseEndsAndJoins)
{
    const int threadsBefore = CountProcessThreads();
    auto first = std::make_unique<CSharedLoop>();
    auto second = std::make_unique<CSharedLoop>();
    EXPECT_EQ(CountProcessThreads(), threadsBefore); // nothing before the first Acquire

    System::CMessageLoopThread* loop = first->Acquire();
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(CountProcessThreads(), threadsBefore + 1);
    EXPECT_EQ(first->Acquire(), loop); // the same holder counts once
    EXPECT_EQ(second->Acquire(), loop);
    EXPECT_EQ(CountProcessThreads(), threadsBefore + 1);

    // The loop runs as soon as Acquire returns.
    std::thread::id loopThread;
    loop->InvokeSync(new CActionCommand([&] { loopThread = std::this_thread::get_id(); }), true);
    EXPECT_NE(loopThread, std::this_thread::get_id());

    first.reset();
    CActionCommand probe;
    loop->InvokeSync(&probe, false); // still alive and running
    EXPECT_EQ(probe.Runs(), 1);

    second.reset();
    EXPECT_TRUE(ThreadCountBecomes(threadsBefore));

    // A new holder starts a new loop.
    CSharedLoop third;
    System::CMessageLoopThread* again = third.Acquire();
    ASSERT_NE(again, nullptr);
    CActionCommand later;
    again->InvokeSync(&later, false);
    EXPECT_EQ(later.Runs(), 1);
}

TEST(SharedMessageLoop, AHolderThatNeverAcquiredReleasesNothing)
{
    CSharedLoop user;
    System::CMessageLoopThread* loop = user.Acquire();
    {
        CSharedLoop bystander;
    }
    CActionCommand probe;
    loop->InvokeSync(&probe, false);
    EXPECT_EQ(probe.Runs(), 1);
}

TEST(SharedMessageLoop, EachLibraryHasItsOwnEvenWhenLoadedGlobally)
{
    using AcquireFunction = void* (*)();
    using ReleaseFunction = void (*)();
    const int threadsBefore = CountProcessThreads();
    // One library's symbols made global, as some hosts load plug-ins.
    void* first = dlopen(ZARVO_SINGLETON_PROBE_A, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(first, nullptr) << dlerror();
    void* second = dlopen(ZARVO_SINGLETON_PROBE_B, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(second, nullptr) << dlerror();
    auto acquireFirst = reinterpret_cast<AcquireFunction>(dlsym(first, "ZarvoProbeAcquireSharedLoop"));
    auto releaseFirst = reinterpret_cast<ReleaseFunction>(dlsym(first, "ZarvoProbeReleaseSharedLoop"));
    auto acquireSecond = reinterpret_cast<AcquireFunction>(dlsym(second, "ZarvoProbeAcquireSharedLoop"));
    auto releaseSecond = reinterpret_cast<ReleaseFunction>(dlsym(second, "ZarvoProbeReleaseSharedLoop"));
    ASSERT_TRUE(acquireFirst && releaseFirst && acquireSecond && releaseSecond);

    CSharedLoop own;
    void* ownLoop = own.Acquire();
    void* firstLoop = acquireFirst();
    void* secondLoop = acquireSecond();
    EXPECT_NE(firstLoop, nullptr);
    EXPECT_NE(secondLoop, nullptr);
    EXPECT_NE(firstLoop, secondLoop);
    EXPECT_NE(firstLoop, ownLoop);
    EXPECT_NE(secondLoop, ownLoop);
    EXPECT_EQ(acquireFirst(), firstLoop);
    EXPECT_EQ(CountProcessThreads(), threadsBefore + 3);

    // Every library ends its loop thread before it is unloaded.
    releaseFirst();
    releaseSecond();
    EXPECT_TRUE(ThreadCountBecomes(threadsBefore + 1));
    dlclose(second);
    dlclose(first);
}

// An instance that knows whether it is alive, to check the holders under
// contention without threads of its own.
class CCounted
{
public:
    CCounted()
    {
        ++s_created;
        m_alive = true;
    }
    ~CCounted()
    {
        m_alive = false;
        ++s_destroyed;
    }
    bool IsAlive() const { return m_alive.load(); }

    static std::atomic<int> s_created;
    static std::atomic<int> s_destroyed;

private:
    std::atomic<bool> m_alive{false};
};

std::atomic<int> CCounted::s_created{0};
std::atomic<int> CCounted::s_destroyed{0};

TEST(SingletonInstance, HoldersOnManyThreadsAlwaysGetALiveInstanceAndEveryInstanceIsDeletedOnce)
{
    using CHolder = Core::TSingletonInstance<CCounted, System::CCriticalSection>;
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::atomic<int> deadInstances{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < kRounds; ++i)
                {
                    CHolder holder;
                    CCounted* instance = holder.Acquire();
                    if (instance == nullptr || !instance->IsAlive() || holder.Acquire() != instance)
                        ++deadInstances;
                }
            });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(deadInstances.load(), 0);
    EXPECT_GE(CCounted::s_created.load(), 1);
    EXPECT_EQ(CCounted::s_destroyed.load(), CCounted::s_created.load());
}

} // namespace
