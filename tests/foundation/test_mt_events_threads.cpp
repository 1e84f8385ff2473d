// The locked event provider across threads.

#include "Zarvo/Core/MTEventProvider.h"
#include "Zarvo/System/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace
{

using namespace Zarvo;
using Core::ICommand;

class CActionListener : public ICommand
{
public:
    explicit CActionListener(std::function<void()> action) : m_action(std::move(action)) {}
    void Execute() override { m_action(); }

private:
    std::function<void()> m_action;
};

TEST(MTEventProvider, AnotherThreadWaitsForARunningRaiseWhileTheRaisingThreadReenters)
{
    System::CMTEventProvider provider;
    System::CEvent raiseStarted;
    std::atomic<bool> raising{false};
    std::atomic<bool> otherAddedDuringRaise{false};
    std::atomic<int> otherCalls{0};
    int nestedCalls = 0; // touched by the raising thread only
    int outerCalls = 0;

    CActionListener other([&] { ++otherCalls; });
    CActionListener nested([&] { ++nestedCalls; });
    CActionListener first(
        [&]
        {
            if (++outerCalls > 1)
                return;
            raising = true;
            raiseStarted.Set();
            // The raising thread may add, raise and remove on the provider it holds.
            provider.AddListener(&nested);
            provider.Notify();
            provider.RemoveListener(static_cast<ICommand*>(&nested));
            // Give the other thread time to reach AddListener.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            raising = false;
        });
    provider.AddListener(&first);

    std::thread adder(
        [&]
        {
            raiseStarted.Wait(-1);
            provider.AddListener(&other);
            otherAddedDuringRaise = raising.load();
        });
    provider.Notify();
    adder.join();

    EXPECT_FALSE(otherAddedDuringRaise.load());
    EXPECT_EQ(nestedCalls, 1); // by the nested raise; removed before the outer raise reached it
    EXPECT_EQ(otherCalls.load(), 0);
    provider.Notify();
    EXPECT_EQ(otherCalls.load(), 1);
}

TEST(MTEventProvider, RaisesFromSeveralThreadsNeverOverlap)
{
    System::CMTEventProvider provider;
    int inside = 0; // guarded by the provider's lock
    int overlaps = 0;
    long calls = 0;
    CActionListener listener(
        [&]
        {
            if (++inside > 1)
                ++overlaps;
            ++calls;
            --inside;
        });
    provider.AddListener(&listener);

    constexpr int kRaises = 5000;
    auto raise = [&]
    {
        for (int i = 0; i < kRaises; ++i)
            provider.Notify();
    };
    std::thread first(raise);
    std::thread second(raise);
    first.join();
    second.join();
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(calls, 2L * kRaises);
}

TEST(MTEventProvider, ListenersMayBeAddedAndRemovedByOneThreadWhileAnotherRaises)
{
    System::CMTEventProvider provider;
    std::atomic<long> stableCalls{0};
    std::atomic<long> churnCalls{0};
    CActionListener stable([&] { ++stableCalls; });
    CActionListener churn([&] { ++churnCalls; });
    provider.AddListener(&stable);

    constexpr int kRounds = 5000;
    std::thread raiser(
        [&]
        {
            for (int i = 0; i < kRounds; ++i)
                provider.Notify();
        });
    std::thread changer(
        [&]
        {
            for (int i = 0; i < kRounds; ++i)
            {
                provider.AddListener(&churn);
                ICommand* pointer = &churn;
                provider.RemoveListener(pointer, false);
            }
        });
    raiser.join();
    changer.join();

    EXPECT_EQ(stableCalls.load(), kRounds);
    const long churnBefore = churnCalls.load();
    provider.Notify();
    EXPECT_EQ(churnCalls.load(), churnBefore); // every registration of it is gone
}

TEST(MTEventProvider, TryNotifyRaisesOnlyWhenNoOtherThreadHoldsTheProvider)
{
    System::CMTEventProvider provider;
    System::CEvent entered;
    std::atomic<bool> release{false};
    std::atomic<bool> holding{false};
    std::atomic<int> calls{0};
    int nestedCalls = 0;
    bool nestedRaised = false;
    CActionListener counter([&] { ++calls; });
    CActionListener holder(
        [&]
        {
            if (!holding.load())
                return;
            // The raising thread's own try raises, skipping this running
            // listener.
            nestedRaised = provider.TryNotify();
            nestedCalls = calls.load();
            entered.Set();
            while (!release.load())
                std::this_thread::yield();
        });
    provider.AddListener(&holder);
    provider.AddListener(&counter);

    // Free: raised at once.
    EXPECT_TRUE(provider.TryNotify());
    EXPECT_EQ(calls.load(), 1);

    // Held by another thread's raise: nothing raised, no wait. The try runs
    // on a thread of its own, so that a try that waits for the holder fails
    // here (the bound is generous: the try only has to return) instead of
    // holding the test until the holder is released.
    holding = true;
    std::thread raiser([&] { provider.Notify(); });
    entered.Wait(-1);
    EXPECT_TRUE(nestedRaised);
    EXPECT_EQ(nestedCalls, 2);
    std::promise<bool> tried;
    std::future<bool> triedRaised = tried.get_future();
    std::thread trier([&] { tried.set_value(provider.TryNotify()); });
    const bool returned = triedRaised.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "TryNotify waits for the raise that another thread holds";
    const int callsWhileHeld = calls.load();
    release = true;
    raiser.join();
    trier.join();
    EXPECT_FALSE(triedRaised.get());
    EXPECT_EQ(callsWhileHeld, 2);
    EXPECT_EQ(calls.load(), 3);

    // Free again.
    holding = false;
    EXPECT_TRUE(provider.TryNotify());
    EXPECT_EQ(calls.load(), 4);
}

} // namespace
