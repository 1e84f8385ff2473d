// Locks and synchronisation events across threads.
//
// Timing is only used in the safe direction: a thread that must stay blocked is
// checked after a short pause (a broken lock is caught most of the time, a
// working one never fails), a thread that must be released gets seconds, and a
// timed wait is only checked to last at least its time-out.

#include "ThreadTestSupport.h"
#include "Zarvo/Core/Lock.h"
#include "Zarvo/System/CriticalSection.h"
#include "Zarvo/System/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{

using namespace Zarvo;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using ZarvoTest::Eventually;
using ZarvoTest::kReleaseLimit;

constexpr milliseconds kBlockedPause{50};

// Runs a blocking call on its own thread and tells whether it has returned.
// When the test ends with the call still blocked (a failed expectation), the
// destructor keeps calling unblock until the call returns, so that a fault ends
// in a failure rather than a hung test.
class CBlockingCall
{
public:
    explicit CBlockingCall(std::function<bool()> call, std::function<void()> unblock = {})
        : m_unblock(std::move(unblock)), m_thread(
                                             [this, call]
                                             {
                                                 m_result = call();
                                                 m_done = true;
                                             })
    {
    }

    ~CBlockingCall()
    {
        while (m_unblock && !m_done.load())
        {
            m_unblock();
            std::this_thread::sleep_for(milliseconds(1));
        }
        m_thread.join();
    }

    bool IsDone() const { return m_done.load(); }

    // True when the call is still running after a short pause.
    bool StaysBlocked() const
    {
        std::this_thread::sleep_for(kBlockedPause);
        return !m_done.load();
    }

    // True when the call returns within a generous limit.
    bool Returns() const
    {
        const auto deadline = Clock::now() + kReleaseLimit;
        while (!m_done.load() && Clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(1));
        return m_done.load();
    }

    bool Result() const { return m_result.load(); }

private:
    std::function<void()> m_unblock;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_result{false};
    std::thread m_thread;
};

milliseconds TimeOf(const std::function<void()>& action)
{
    const auto start = Clock::now();
    action();
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

TEST(ComputeDeadline, AddsTheTimeOutAndCarriesTheNanosecondsIntoTheSeconds)
{
    struct Case
    {
        time_t seconds;
        long nanoseconds;
        int timeoutMs;
        time_t expectedSeconds;
        long expectedNanoseconds;
    };
    const Case cases[] = {
        {100, 999999000, 1999, 102, 998999000}, // one carry
        {100, 0, 0, 100, 0},
        {100, 999999999, 0, 100, 999999999},
        {100, 999999999, 1, 101, 999999},
        {100, 0, 1000, 101, 0},
        {100, 1, 999, 100, 999000001},
        {100, 500000000, 500, 101, 0},
        {0, 999999999, 2147483647, 2147484, 646999999},
    };
    for (const Case& c : cases)
    {
        const timespec now{c.seconds, c.nanoseconds};
        const timespec deadline = System::ComputeDeadline(now, c.timeoutMs);
        EXPECT_EQ(deadline.tv_sec, c.expectedSeconds) << c.timeoutMs << " ms after " << c.nanoseconds;
        EXPECT_EQ(deadline.tv_nsec, c.expectedNanoseconds) << c.timeoutMs << " ms after " << c.nanoseconds;
    }
}

TEST(CriticalSection, ALockTakenTwiceNeedsTwoUnlocksBeforeAnotherThreadGetsIn)
{
    System::CCriticalSection lock;
    lock.Lock();
    lock.Lock();
    lock.Unlock();
    {
        CBlockingCall other(
            [&]
            {
                lock.Lock();
                lock.Unlock();
                return true;
            });
        EXPECT_TRUE(other.StaysBlocked());
        lock.Unlock();
        EXPECT_TRUE(other.Returns());
    }
}

TEST(CriticalSection, AScopedLockOnALockAlreadyHeldDoesNotBlockAndReleasesOnlyItsLevel)
{
    System::CCriticalSection lock;
    lock.Lock();
    {
        Core::CAutoLock inner(lock); // would deadlock on a non-recursive lock
    }
    CBlockingCall other(
        [&]
        {
            Core::CAutoLock fromOther(lock);
            return true;
        });
    EXPECT_TRUE(other.StaysBlocked());
    lock.Unlock();
    EXPECT_TRUE(other.Returns());
}

TEST(CriticalSection, KeepsDataConsistentUnderContention)
{
    System::CCriticalSection lock;
    long counter = 0; // guarded by lock only
    auto work = [&]
    {
        for (int i = 0; i < 20000; ++i)
        {
            Core::CAutoLock guard(lock);
            Core::CAutoLock again(lock);
            ++counter;
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(counter, 40000);
}

TEST(LockableBool, IsFalseAtFirstAndMayBeReadWithoutTheLockWhileAnotherThreadWrites)
{
    System::CLockableBool flag;
    EXPECT_FALSE(flag.GetValue());

    std::atomic<bool> stop{false};
    std::thread writer(
        [&]
        {
            for (int i = 0; i < 2000; ++i)
            {
                flag.Lock();
                flag.SetValue(i % 2 == 0);
                flag.Unlock();
            }
            flag.SetValue(true);
            stop = true;
        });
    while (!stop.load())
    {
        if (flag.GetValue()) // fast path without the lock
        {
            flag.Lock();
            (void)flag.GetValue(); // checked again under the lock
            flag.Unlock();
        }
    }
    writer.join();
    EXPECT_TRUE(flag.GetValue());
}

TEST(Event, ATimeOutOfZeroReturnsTrueAtOnceAndATimedWaitLastsItsTimeOut)
{
    System::CEvent event;
    EXPECT_TRUE(event.Wait(0));
    System::CWaitableEvent waitable;
    EXPECT_TRUE(waitable.Wait(0));

    EXPECT_GE(TimeOf([&] { EXPECT_TRUE(event.Wait(30)); }), milliseconds(30));
    EXPECT_GE(TimeOf([&] { EXPECT_TRUE(waitable.Wait(30)); }), milliseconds(30));
}

TEST(Event, SetReleasesEveryWaiterAndStaysSetUntilReset)
{
    System::CEvent event;
    {
        CBlockingCall first([&] { return event.Wait(-1); }, [&] { event.Set(); });
        CBlockingCall second([&] { return event.Wait(-1); }, [&] { event.Set(); });
        EXPECT_TRUE(first.StaysBlocked());
        EXPECT_FALSE(second.IsDone());
        EXPECT_TRUE(event.Set());
        EXPECT_TRUE(first.Returns());
        EXPECT_TRUE(second.Returns());
        EXPECT_TRUE(first.Result());
        EXPECT_TRUE(second.Result());
    }

    // Still set: later waits return at once, also unbounded ones.
    {
        CBlockingCall later([&] { return event.Wait(-1) && event.Wait(-1); }, [&] { event.Set(); });
        EXPECT_TRUE(later.Returns());
    }

    EXPECT_TRUE(event.Reset());
    EXPECT_GE(TimeOf([&] { event.Wait(30); }), milliseconds(30));
    {
        CBlockingCall afterReset([&] { return event.Wait(-1); }, [&] { event.Set(); });
        EXPECT_TRUE(afterReset.StaysBlocked());
        event.Set();
        EXPECT_TRUE(afterReset.Returns());
    }
}

TEST(WaitableEvent, OneSetReleasesExactlyOneOfTwoWaiters)
{
    System::CWaitableEvent event;
    std::atomic<int> released{0};
    auto waitOnce = [&]
    {
        const bool result = event.Wait(-1);
        ++released;
        return result;
    };
    EXPECT_TRUE(event.Set());
    {
        CBlockingCall first(waitOnce, [&] { event.Set(); });
        CBlockingCall second(waitOnce, [&] { event.Set(); });
        EXPECT_TRUE(Eventually([&] { return released.load() >= 1; }));
        std::this_thread::sleep_for(kBlockedPause);
        EXPECT_EQ(released.load(), 1);
        event.Set();
        EXPECT_TRUE(Eventually([&] { return released.load() == 2; }));
    }
}

TEST(WaitableEvent, TwoSetsBeforeAnyWaitCollapseIntoOne)
{
    System::CWaitableEvent event;
    event.Set();
    event.Set();
    {
        CBlockingCall first([&] { return event.Wait(-1); }, [&] { event.Set(); });
        EXPECT_TRUE(first.Returns());
    }
    {
        CBlockingCall second([&] { return event.Wait(-1); }, [&] { event.Set(); });
        EXPECT_TRUE(second.StaysBlocked());
        event.Set();
        EXPECT_TRUE(second.Returns());
    }
}

TEST(WaitableEvent, ASignalConsumedByATimedWaitIsGone)
{
    System::CWaitableEvent event;
    milliseconds waited{0};
    {
        CBlockingCall timed(
            [&]
            {
                waited = TimeOf([&] { event.Wait(static_cast<int>(kReleaseLimit.count())); });
                return true;
            });
        std::this_thread::sleep_for(milliseconds(10));
        event.Set();
        EXPECT_TRUE(timed.Returns());
    }
    EXPECT_LT(waited, kReleaseLimit); // released by the Set, not by its time-out

    // Nothing left to find: the next timed wait ends only by its time-out.
    EXPECT_GE(TimeOf([&] { EXPECT_TRUE(event.Wait(30)); }), milliseconds(30));
}

} // namespace
