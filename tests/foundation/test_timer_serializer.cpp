// The timer serializer over a fake provider that the test ticks by hand.

#include "ThreadTestSupport.h"
#include "Zarvo/System/TimerSerializer.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace
{

using namespace Zarvo;
using Core::ICommand;
using System::CTimerSerializer;
using ZarvoTest::CActionCommand;

// Records timer requests; Tick runs every registered command once.
class CFakeTimerProvider : public System::ITimerProvider
{
public:
    void StartTimer(int periodMs, ICommand* command) override
    {
        calls.push_back("start " + std::to_string(periodMs));
        timers[command] = periodMs;
    }

    void StopTimer(ICommand*& command, bool destroy) override
    {
        calls.push_back("stop");
        timers.erase(command);
        if (destroy)
        {
            delete command;
            command = nullptr;
        }
    }

    void Tick()
    {
        const auto copy = timers;
        for (auto& timer : copy)
            timer.first->Execute();
    }

    // The period of the command's timer, -1 when it has none.
    int PeriodOf(ICommand* command) const
    {
        const auto found = timers.find(command);
        return found == timers.end() ? -1 : found->second;
    }

    std::map<ICommand*, int> timers;
    std::vector<std::string> calls;
};

class CChangeCounter : public ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

class TimerSerializer : public ::testing::Test
{
protected:
    TimerSerializer() { serializer.GetEnableChangedEvent().AddListener(&enableChanges); }

    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            provider.Tick();
    }

    CFakeTimerProvider provider;
    CTimerSerializer serializer{&provider};
    CChangeCounter enableChanges;
};

TEST_F(TimerSerializer, TicksAtTheGreatestCommonDivisorOfItsPeriodsAndStopsWithTheLastSlot)
{
    CActionCommand a;
    CActionCommand b;
    EXPECT_EQ(serializer.GetTickMs(), -1);
    EXPECT_TRUE(provider.timers.empty()); // no timer before the first command

    serializer.StartTimer(25, &a);
    EXPECT_EQ(serializer.GetTickMs(), 30);
    EXPECT_EQ(provider.PeriodOf(&serializer), 30);

    provider.calls.clear();
    serializer.StartTimer(20, &b);
    EXPECT_EQ(serializer.GetTickMs(), 10);
    EXPECT_EQ(provider.calls, (std::vector<std::string>{"stop", "start 10"})); // restarted
    EXPECT_EQ(provider.PeriodOf(&serializer), 10);

    std::vector<int> aRuns;
    std::vector<int> bRuns;
    for (int tick = 1; tick <= 6; ++tick)
    {
        const int beforeA = a.Runs();
        const int beforeB = b.Runs();
        provider.Tick();
        if (a.Runs() > beforeA)
            aRuns.push_back(tick);
        if (b.Runs() > beforeB)
            bRuns.push_back(tick);
    }
    EXPECT_EQ(aRuns, (std::vector<int>{3, 6}));
    EXPECT_EQ(bRuns, (std::vector<int>{2, 4, 6}));

    ICommand* pointer = &b;
    serializer.StopTimer(pointer, false);
    EXPECT_EQ(pointer, &b);
    EXPECT_EQ(serializer.GetTickMs(), 30);
    EXPECT_EQ(provider.PeriodOf(&serializer), 30);
    Ticks(2);
    EXPECT_EQ(a.Runs(), 4); // every 30 ms tick now
    EXPECT_EQ(b.Runs(), 3);

    provider.calls.clear();
    pointer = &a;
    serializer.StopTimer(pointer, false);
    EXPECT_EQ(serializer.GetTickMs(), -1);
    EXPECT_EQ(provider.PeriodOf(&serializer), -1);
    EXPECT_EQ(provider.calls, (std::vector<std::string>{"stop"}));
    EXPECT_TRUE(serializer.IsEnabled()); // stopping the last slot does not disable
}

TEST_F(TimerSerializer, RoundsPeriodsUpToMultiplesOfTenAndAtLeastTen)
{
    const std::pair<int, int> cases[] = {{0, 10},
                                         {5, 10},
                                         {9, 10},
                                         {-7, 10},
                                         {1, 10},
                                         {10, 10},
                                         {11, 20},
                                         {16, 20},
                                         {50, 50},
                                         {1001, 1010},
                                         {INT_MAX, INT_MAX / 10 * 10}};
    for (const auto& c : cases)
    {
        CActionCommand command;
        serializer.StartTimer(c.first, &command);
        EXPECT_EQ(serializer.GetTickMs(), c.second) << c.first;
        ICommand* pointer = &command;
        serializer.StopTimer(pointer, false);
    }
}

TEST_F(TimerSerializer, StartingACommandAgainReplacesItsSlotAndRestartsItsCount)
{
    CActionCommand a;
    CActionCommand b;
    serializer.StartTimer(30, &a);
    serializer.StartTimer(20, &b);
    EXPECT_EQ(serializer.GetTickMs(), 10);
    Ticks(2);
    EXPECT_EQ(b.Runs(), 1);
    EXPECT_EQ(a.Runs(), 0);

    serializer.StartTimer(30, &a); // same period: count from zero, tick unchanged
    serializer.StartTimer(60, &b); // tick now gcd(30, 60) = 30
    EXPECT_EQ(serializer.GetTickMs(), 30);
    EXPECT_EQ(provider.PeriodOf(&serializer), 30);
    Ticks(1);
    EXPECT_EQ(a.Runs(), 1);
    EXPECT_EQ(b.Runs(), 1);
    Ticks(1);
    EXPECT_EQ(a.Runs(), 2);
    EXPECT_EQ(b.Runs(), 2); // once per tick of b: it has one slot, not two

    // One StopTimer removes it entirely.
    ICommand* pointer = &b;
    serializer.StopTimer(pointer, false);
    Ticks(4);
    EXPECT_EQ(b.Runs(), 2);
    EXPECT_EQ(a.Runs(), 6);
}

TEST_F(TimerSerializer, StopTimerWithDestroyDeletesTheCommandAndNullsThePointer)
{
    std::atomic<int> deletions{0};
    ICommand* command = new CActionCommand({}, &deletions);
    serializer.StartTimer(10, command);
    serializer.StopTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(deletions.load(), 1);
    EXPECT_EQ(serializer.GetTickMs(), -1);

    // Also for a command that has no slot.
    command = new CActionCommand({}, &deletions);
    serializer.StopTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(deletions.load(), 2);
}

TEST_F(TimerSerializer, DisablingStopsTheTimerAndKeepsTheSlotsUntilEnabledAgain)
{
    CActionCommand a;
    serializer.StartTimer(20, &a);
    const int changes = enableChanges.count;

    serializer.SetEnabled(false);
    EXPECT_FALSE(serializer.IsEnabled());
    EXPECT_EQ(provider.PeriodOf(&serializer), -1);
    EXPECT_EQ(enableChanges.count, changes + 1);
    serializer.SetEnabled(false); // unchanged: nothing
    EXPECT_EQ(enableChanges.count, changes + 1);

    // A tick change while disabled starts nothing.
    CActionCommand b;
    serializer.StartTimer(30, &b);
    EXPECT_EQ(serializer.GetTickMs(), 10);
    EXPECT_EQ(provider.PeriodOf(&serializer), -1);

    serializer.SetEnabled(true);
    EXPECT_EQ(provider.PeriodOf(&serializer), 10);
    EXPECT_EQ(enableChanges.count, changes + 2);
    Ticks(6);
    EXPECT_EQ(a.Runs(), 3);
    EXPECT_EQ(b.Runs(), 2);
}

TEST_F(TimerSerializer, EnablingWithoutSlotsStartsNoTimer)
{
    serializer.SetEnabled(false);
    provider.calls.clear();
    serializer.SetEnabled(true);
    EXPECT_TRUE(provider.timers.empty());
    EXPECT_EQ(provider.calls, (std::vector<std::string>{"stop"}));
}

TEST_F(TimerSerializer, SetTimerProviderMovesTheTimerAndLeavesTheSerializerEnabled)
{
    CActionCommand a;
    serializer.StartTimer(20, &a);
    CFakeTimerProvider other;

    const int changes = enableChanges.count;
    serializer.SetTimerProvider(&other);
    EXPECT_EQ(enableChanges.count, changes + 2);
    EXPECT_EQ(provider.PeriodOf(&serializer), -1);
    EXPECT_EQ(other.PeriodOf(&serializer), 20);
    EXPECT_TRUE(serializer.IsEnabled());
    other.Tick();
    EXPECT_EQ(a.Runs(), 1);

    // A disabled serializer ends up enabled and ticking on the new provider.
    serializer.SetEnabled(false);
    EXPECT_EQ(other.PeriodOf(&serializer), -1);
    serializer.SetTimerProvider(&provider);
    EXPECT_TRUE(serializer.IsEnabled());
    EXPECT_EQ(provider.PeriodOf(&serializer), 20);
    EXPECT_EQ(other.PeriodOf(&serializer), -1);
}

TEST_F(TimerSerializer, ResetCountersMakesEveryCommandWaitAFullPeriodFromNow)
{
    CActionCommand a;
    CActionCommand b;
    serializer.StartTimer(30, &a);
    serializer.StartTimer(20, &b);
    Ticks(1);
    serializer.ResetCounters();
    Ticks(1);
    EXPECT_EQ(a.Runs(), 0);
    EXPECT_EQ(b.Runs(), 0);
    Ticks(1);
    EXPECT_EQ(b.Runs(), 1);
    Ticks(1);
    EXPECT_EQ(a.Runs(), 1);
}

TEST_F(TimerSerializer, IgnoresANullCommand)
{
    serializer.StartTimer(10, nullptr);
    EXPECT_EQ(serializer.GetTickMs(), -1);
    EXPECT_TRUE(provider.timers.empty());
}

TEST_F(TimerSerializer, SlotCommandsMayStopOrStartSlotsDuringATick)
{
    std::vector<std::string> order;
    std::atomic<int> deletions{0};
    CActionCommand* self = nullptr;
    ICommand* doomed = new CActionCommand([&] { order.push_back("doomed"); }, &deletions);
    CActionCommand late([&] { order.push_back("late"); });
    CActionCommand stopper(
        [&]
        {
            order.push_back("stopper");
            ICommand* me = self;
            serializer.StopTimer(me, false);    // its own slot
            serializer.StopTimer(doomed, true); // a later slot, deleted
            serializer.StartTimer(10, &late);   // counts from the next tick
        });
    self = &stopper;
    CActionCommand last([&] { order.push_back("last"); });
    serializer.StartTimer(10, &stopper);
    serializer.StartTimer(10, doomed);
    serializer.StartTimer(10, &last);

    provider.Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"stopper", "last"}));
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(deletions.load(), 1);

    order.clear();
    provider.Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"last", "late"}));
}

TEST_F(TimerSerializer, ASlotCommandMayStopTheLastSlotsDuringATick)
{
    CActionCommand* self = nullptr;
    CActionCommand other;
    CActionCommand stopper(
        [&]
        {
            ICommand* me = self;
            serializer.StopTimer(me, false);
            ICommand* next = &other;
            serializer.StopTimer(next, false);
        });
    self = &stopper;
    serializer.StartTimer(10, &stopper);
    serializer.StartTimer(10, &other);
    provider.Tick();
    EXPECT_EQ(stopper.Runs(), 1);
    EXPECT_EQ(other.Runs(), 0);
    EXPECT_EQ(serializer.GetTickMs(), -1);
    EXPECT_EQ(provider.PeriodOf(&serializer), -1);

    // Works again as new afterwards.
    serializer.StartTimer(10, &other);
    provider.Tick();
    EXPECT_EQ(other.Runs(), 1);
}

} // namespace
