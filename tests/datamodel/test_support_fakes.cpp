// The test doubles that the data-model suites share: the manual timer
// provider, the queue invoker, the fake clock and the fake host parameter,
// on one thread.

#include "DataModelTestSupport.h"

#include "FakeClock.h"
#include "FakeCurveFactory.h"
#include "FakeHostParam.h"
#include "ManualTimerProvider.h"
#include "QueueInvoker.h"
#include "ThreadTestSupport.h"

#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/System/PreciseCPUWatch.h"

#include <atomic>
#include <limits>
#include <thread>

using namespace Zarvo;
using ZarvoTest::CActionCommand;
using ZarvoTest::CEventJournal;
using ZarvoTest::CFakeClock;
using ZarvoTest::CFakeCurveFactory;
using ZarvoTest::CFakeHostParam;
using ZarvoTest::CManualTimerProvider;
using ZarvoTest::CQueueInvoker;

TEST(ManualTimerProvider, RecordsOneSlotPerCommandAndTickRunsThem)
{
    CManualTimerProvider timers;
    CActionCommand first;
    CActionCommand second;
    EXPECT_TRUE(timers.IsEmpty());
    EXPECT_EQ(timers.Tick(), 0);

    timers.StartTimer(50, &first);
    timers.StartTimer(20, &second);
    timers.StartTimer(10, nullptr);
    ASSERT_EQ(timers.GetSlotCount(), 2);
    EXPECT_EQ(timers.GetSlots()[0].command, &first);
    EXPECT_EQ(timers.GetSlots()[0].periodMs, 50);
    EXPECT_EQ(timers.GetPeriod(&second), 20);

    EXPECT_EQ(timers.Tick(), 2);
    EXPECT_EQ(first.Runs(), 1);
    EXPECT_EQ(second.Runs(), 1);

    // A restart replaces the period and moves the slot to the end.
    timers.StartTimer(75, &first);
    ASSERT_EQ(timers.GetSlotCount(), 2);
    EXPECT_EQ(timers.GetSlots()[1].command, &first);
    EXPECT_EQ(timers.GetPeriod(&first), 75);
    EXPECT_EQ(timers.GetStartCount(), 3);

    Core::ICommand* stopped = &second;
    timers.StopTimer(stopped, false);
    EXPECT_EQ(stopped, &second);
    EXPECT_FALSE(timers.HasTimer(&second));
    EXPECT_EQ(timers.GetPeriod(&second), -1);
    EXPECT_EQ(timers.Tick(), 1);
    EXPECT_EQ(second.Runs(), 1);
    EXPECT_EQ(first.Runs(), 2);
}

TEST(ManualTimerProvider, StopWithDestroyDeletesTheCommandAndNullsThePointer)
{
    CManualTimerProvider timers;
    std::atomic<int> deletions{0};
    Core::ICommand* command = new CActionCommand({}, &deletions);
    timers.StartTimer(10, command);
    timers.StopTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(deletions.load(), 1);
    EXPECT_TRUE(timers.IsEmpty());

    // Also for a command without timer; a null pointer is ignored.
    Core::ICommand* idle = new CActionCommand({}, &deletions);
    timers.StopTimer(idle, true);
    EXPECT_EQ(idle, nullptr);
    EXPECT_EQ(deletions.load(), 2);
    timers.StopTimer(idle, true);
    EXPECT_EQ(timers.GetStopCount(), 2);
}

TEST(ManualTimerProvider, CommandsMayStartAndStopTimersDuringATick)
{
    CManualTimerProvider timers;
    std::atomic<int> deletions{0};
    Core::ICommand* selfStopping = nullptr;
    CActionCommand late;
    CActionCommand victim;
    selfStopping = new CActionCommand(
        [&]
        {
            timers.StartTimer(5, &late);
            Core::ICommand* stopVictim = &victim;
            timers.StopTimer(stopVictim, false);
            timers.StopTimer(selfStopping, true);
        },
        &deletions);
    timers.StartTimer(10, selfStopping);
    timers.StartTimer(10, &victim);

    EXPECT_EQ(timers.Tick(), 1);
    EXPECT_EQ(deletions.load(), 1);
    EXPECT_EQ(victim.Runs(), 0);
    EXPECT_EQ(late.Runs(), 0);
    EXPECT_EQ(timers.Tick(), 1);
    EXPECT_EQ(late.Runs(), 1);
}

TEST(QueueInvoker, RunsSyncWorkOnItsOwnThreadAtOnceAndQueuesAsyncWork)
{
    CQueueInvoker invoker;
    EXPECT_TRUE(invoker.IsInvokerThread());
    std::atomic<int> deletions{0};
    std::vector<int> order;

    EXPECT_TRUE(invoker.InvokeSync(new CActionCommand([&] { order.push_back(1); }, &deletions), true));
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_EQ(deletions.load(), 1);

    CActionCommand reused([&] { order.push_back(2); });
    EXPECT_TRUE(invoker.InvokeAsync(&reused, false));
    EXPECT_TRUE(invoker.InvokeAsync(&reused, false));
    EXPECT_TRUE(invoker.InvokeAsync(new CActionCommand([&] { order.push_back(3); }, &deletions), true));
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(invoker.GetPendingCount(), 3);

    EXPECT_EQ(invoker.Pump(), 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(deletions.load(), 2);
    EXPECT_EQ(reused.Runs(), 2);
    EXPECT_EQ(invoker.GetQueuedCount(), 3);
}

TEST(QueueInvoker, PumpRunsOnlyWhatWasQueuedWhenItStarted)
{
    CQueueInvoker invoker;
    CActionCommand again;
    CActionCommand poster([&] { invoker.InvokeAsync(&again, false); });
    invoker.InvokeAsync(&poster, false);
    EXPECT_EQ(invoker.Pump(), 1);
    EXPECT_EQ(again.Runs(), 0);
    EXPECT_EQ(invoker.Pump(), 1);
    EXPECT_EQ(again.Runs(), 1);
}

TEST(QueueInvoker, ShutdownDeletesOwnedWorkUnrunAndRefusesMore)
{
    std::atomic<int> deletions{0};
    CActionCommand kept;
    {
        CQueueInvoker invoker;
        auto* owned = new CActionCommand({}, &deletions);
        invoker.InvokeAsync(owned, true);
        invoker.InvokeAsync(&kept, false);
        invoker.Shutdown();
        EXPECT_EQ(deletions.load(), 1);
        EXPECT_TRUE(invoker.IsShutDown());

        EXPECT_FALSE(invoker.InvokeAsync(new CActionCommand({}, &deletions), true));
        EXPECT_FALSE(invoker.InvokeSync(new CActionCommand({}, &deletions), true));
        EXPECT_EQ(deletions.load(), 3);
        EXPECT_FALSE(invoker.InvokeAsync(&kept, false));
    }
    EXPECT_EQ(kept.Runs(), 0);

    {
        // The destructor shuts down too.
        CQueueInvoker invoker;
        invoker.InvokeAsync(new CActionCommand({}, &deletions), true);
    }
    EXPECT_EQ(deletions.load(), 4);
}

TEST(FakeClock, DrivesTheStopwatch)
{
    CFakeClock clock(Platform::ClockTimebase{1, 1});
    System::CPreciseCPUWatch watch;
    watch.Start();
    EXPECT_EQ(watch.GetElapsedMs(), 0.0);
    clock.AdvanceMs(25);
    EXPECT_EQ(watch.GetElapsedMs(), 25.0);
    watch.Stop();
    clock.AdvanceMs(100);
    EXPECT_EQ(watch.GetElapsedMs(), 25.0);
    EXPECT_EQ(clock.ElapsedMs(), 125.0);
}

TEST(FakeClock, ConvertsWithItsTimebase)
{
    // 3 ticks are 125 ns: 24 000 000 ticks per second.
    CFakeClock clock(Platform::ClockTimebase{125, 3});
    System::CPreciseCPUWatch watch;
    watch.Start();
    clock.AdvanceMs(40);
    EXPECT_EQ(watch.GetElapsedTicks(), 960000u);
    EXPECT_DOUBLE_EQ(watch.GetElapsedMs(), 40.0);
}

TEST(FakeHostParam, ReportsPlainChangesOutsideAGestureAndAutomationInside)
{
    CFakeHostParam param(DataModel::Objects::CParamInfo(2, "Gain", "dB", "", nullptr, -10.0f, 10.0f, 0.0f));
    CEventJournal journal;
    journal.Listen(param.GetValueChangedEvent(), "value");
    journal.Listen(param.GetCaptureStartedEvent(), "started");
    journal.Listen(param.GetCaptureEndedEvent(), "ended");

    param.SetValue(3.0f);
    param.StartCapture();
    param.StartCapture();
    param.SetValue(4.0f);
    param.SetValue(4.0f);
    param.StopCapture();
    param.StopCapture();
    EXPECT_EQ(param.GetCallKinds(), (std::vector<std::string>{"plain", "begin", "automated", "end"}));
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"value", "started", "value", "ended"}));
    EXPECT_STREQ(param.GetInfo().GetName(), "Gain");
    EXPECT_EQ(param.GetCalls()[2].value, 4.0f);
    EXPECT_EQ(param.GetCalls()[2].thread, std::this_thread::get_id());
}

TEST(FakeHostParam, DoesNotClampAndTakesNaNAsEqual)
{
    CFakeHostParam param(DataModel::Objects::CParamInfo(2, "p", "", "", nullptr, 0.0f, 1.0f, 0.0f));
    param.SetValue(5.0f);
    EXPECT_EQ(param.GetValue(), 5.0f);
    param.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(param.GetValue(), 5.0f);
    param.SetHostValue(-2.0f);
    param.SetHostValue(-2.0f);
    EXPECT_EQ(param.GetValue(), -2.0f);
    EXPECT_EQ(param.GetCallKinds(), (std::vector<std::string>{"plain", "host"}));
    EXPECT_EQ(param.CountCalls("host"), 1);
    param.ClearCalls();
    EXPECT_TRUE(param.GetCalls().empty());
}

TEST(FakeCurveFactory, HandsOutCopiesAndRaisesAfterReleasingItsLock)
{
    int deletions = 0;
    auto first = std::make_unique<ZarvoTest::CCountingFunction>(2.0f, &deletions);
    CFakeCurveFactory factory(first.get());
    first.reset();
    EXPECT_EQ(deletions, 1) << "the factory keeps its own copy";

    std::unique_ptr<Math::IFunction> copy(factory.CreateFunction());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetValue(1.0f), 2.0f);
    EXPECT_EQ(factory.GetCreateCount(), 1);

    // A listener may copy the new curve at once: the lock is free by then.
    float seen = 0.0f;
    CEventJournal journal;
    journal.Listen(factory.GetFunctionChangedEvent(), "function",
                   [&]
                   {
                       std::unique_ptr<Math::IFunction> now(factory.CreateFunction());
                       seen = now != nullptr ? now->GetValue(1.0f) : -1.0f;
                   });
    factory.SetFunction(ZarvoTest::CCountingFunction(5.0f, nullptr));
    EXPECT_EQ(seen, 5.0f);
    EXPECT_EQ(copy->GetValue(1.0f), 2.0f) << "earlier copies are the caller's";

    factory.ClearFunction();
    EXPECT_EQ(seen, -1.0f);
    EXPECT_EQ(journal.Count("function"), 2);
}

TEST(FakeCurveFactory, RaisesCaptureEventsOnlyOnAChange)
{
    CFakeCurveFactory factory;
    CEventJournal journal;
    journal.Listen(factory.GetCaptureStartedEvent(), "started");
    journal.Listen(factory.GetCaptureEndedEvent(), "ended");
    EXPECT_EQ(factory.GetListenerCount(), 2);

    factory.StartCapture();
    factory.StartCapture();
    EXPECT_TRUE(factory.IsCapturing());
    factory.StopCapture();
    factory.StopCapture();
    EXPECT_FALSE(factory.IsCapturing());
    EXPECT_EQ(journal.Entries(), std::vector<std::string>({"started", "ended"}));
}
