// Timer proxies on one thread: source changes noted between ticks of a
// manual timer and published by the next tick.

#include "DataModelTestSupport.h"
#include "ProxyTestSources.h"

#include "FakeCurveFactory.h"
#include "FakeHostParam.h"
#include "ManualTimerProvider.h"

#include "Zarvo/DataModel/Objects/CaptureCurveTimerProxy.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/CaptureParamTimerProxy.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Zarvo;
using DataModel::Objects::CCaptureParamTimerProxy;
using DataModel::Objects::CConstCaptureCurveTimerProxy;
using DataModel::Objects::CConstCaptureParamTimerProxy;
using ZarvoTest::CEventJournal;
using ZarvoTest::CFakeCurveFactory;
using ZarvoTest::CFakeHostParam;
using ZarvoTest::CManualTimerProvider;
using ZarvoTest::CProbeParam;
using ZarvoTest::CSlopeFunction;

namespace
{

using Events = std::vector<std::string>;

using ZarvoTest::kNaN;

// Journals the three events of a proxy as "started", "value" and "ended".
void ListenToTimerProxy(CEventJournal& journal, DataModel::TIConstCaptureValue<float>& proxy)
{
    journal.Listen(proxy.GetCaptureStartedEvent(), "started");
    journal.Listen(proxy.GetValueChangedEvent(), "value");
    journal.Listen(proxy.GetCaptureEndedEvent(), "ended");
}

// A read-only proxy over a probe parameter, ticked by hand.
struct SConstParamFixture
{
    CManualTimerProvider timers;
    CProbeParam source{1.0f};
    std::unique_ptr<CConstCaptureParamTimerProxy> proxy =
        std::make_unique<CConstCaptureParamTimerProxy>(&source, &timers);
    CEventJournal journal;

    SConstParamFixture() { ListenToTimerProxy(journal, *proxy); }

    Events Tick()
    {
        journal.Clear();
        timers.Tick();
        return journal.Entries();
    }
};

} // namespace

TEST(ParamTimerProxy, ManySourceChangesBetweenTicksGiveOneValueChangedOnTheNextTick)
{
    SConstParamFixture f;
    for (int i = 0; i < 10; ++i)
        f.source.ChangeValue(2.0f + i);

    EXPECT_TRUE(f.journal.Entries().empty());
    // Reads go through to the source at once; only the event waits.
    EXPECT_EQ(f.proxy->GetValue(), 11.0f);
    EXPECT_EQ(f.Tick(), Events({"value"}));
    EXPECT_EQ(f.Tick(), Events());
}

TEST(ParamTimerProxy, TickWithoutSourceChangeRaisesNothing)
{
    SConstParamFixture f;
    EXPECT_EQ(f.Tick(), Events());
    EXPECT_EQ(f.Tick(), Events());
}

TEST(ParamTimerProxy, OneTickPublishesGestureAndValueInTheOrderStartedValueEnded)
{
    struct SCase
    {
        const char* name;
        bool gestureBefore; // the source is in a gesture that the proxy has published
        std::function<void(CProbeParam&)> between;
        Events expected;
    };
    const std::vector<SCase> cases = {
        {"start and change",
         false,
         [](CProbeParam& s)
         {
             s.StartCapture();
             s.ChangeValue(5.0f);
         },
         {"started", "value"}},
        {"change and stop",
         true,
         [](CProbeParam& s)
         {
             s.ChangeValue(5.0f);
             s.StopCapture();
         },
         {"value", "ended"}},
        {"start, change and stop",
         false,
         [](CProbeParam& s)
         {
             s.StartCapture();
             s.ChangeValue(5.0f);
             s.StopCapture();
         },
         {"value"}},
        {"start and stop without change",
         false,
         [](CProbeParam& s)
         {
             s.StartCapture();
             s.StopCapture();
         },
         {}},
        {"stop, change and start again",
         true,
         [](CProbeParam& s)
         {
             s.StopCapture();
             s.ChangeValue(5.0f);
             s.StartCapture();
         },
         {"value"}},
        {"change before a start",
         false,
         [](CProbeParam& s)
         {
             s.ChangeValue(5.0f);
             s.StartCapture();
         },
         {"started", "value"}},
        {"stop before a change",
         true,
         [](CProbeParam& s)
         {
             s.StopCapture();
             s.ChangeValue(5.0f);
         },
         {"value", "ended"}},
        {"stop only", true, [](CProbeParam& s) { s.StopCapture(); }, {"ended"}},
    };

    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SConstParamFixture f;
        if (c.gestureBefore)
        {
            f.source.StartCapture();
            ASSERT_EQ(f.Tick(), Events({"started"}));
        }
        c.between(f.source);
        EXPECT_EQ(f.proxy->IsCapturing(), c.gestureBefore) << "published only by a tick";
        EXPECT_EQ(f.Tick(), c.expected);
        EXPECT_EQ(f.proxy->IsCapturing(), f.source.IsCapturing());
        EXPECT_EQ(f.Tick(), Events());
    }
}

TEST(ParamTimerProxy, SourceInMidGestureIsPublishedCapturingFromConstruction)
{
    CManualTimerProvider timers;
    CProbeParam source;
    source.StartCapture();
    CConstCaptureParamTimerProxy proxy(&source, &timers);
    CEventJournal journal;
    ListenToTimerProxy(journal, proxy);

    EXPECT_TRUE(proxy.IsCapturing());
    timers.Tick();
    EXPECT_TRUE(journal.Entries().empty());
}

TEST(ParamTimerProxy, PausedTicksPublishNothingAndTheFirstTickAfterResumingPublishesAll)
{
    SConstParamFixture f;
    f.proxy->SetPaused(true);
    EXPECT_TRUE(f.proxy->IsPaused());

    f.source.StartCapture();
    f.source.ChangeValue(3.0f);
    EXPECT_EQ(f.Tick(), Events());
    f.source.ChangeValue(4.0f);
    EXPECT_EQ(f.Tick(), Events());
    EXPECT_FALSE(f.proxy->IsCapturing());

    f.proxy->SetPaused(false);
    EXPECT_FALSE(f.proxy->IsPaused());
    EXPECT_EQ(f.Tick(), Events({"started", "value"}));
    EXPECT_TRUE(f.proxy->IsCapturing());
    EXPECT_EQ(f.Tick(), Events());
}

TEST(ParamTimerProxy, SetRefreshTimeRegistersTheTickWithTheNewPeriod)
{
    SConstParamFixture f;
    ASSERT_EQ(f.timers.GetSlotCount(), 1);
    EXPECT_EQ(f.timers.GetSlots()[0].periodMs, 50);
    EXPECT_EQ(f.proxy->GetRefreshTime(), 50);

    f.proxy->SetRefreshTime(200);
    ASSERT_EQ(f.timers.GetSlotCount(), 1);
    EXPECT_EQ(f.timers.GetSlots()[0].periodMs, 200);
    EXPECT_EQ(f.proxy->GetRefreshTime(), 200);

    // The same period restarts the timer as well.
    const int starts = f.timers.GetStartCount();
    f.proxy->SetRefreshTime(200);
    EXPECT_EQ(f.timers.GetStartCount(), starts + 1);
    ASSERT_EQ(f.timers.GetSlotCount(), 1);

    // The new command ticks the proxy.
    f.source.ChangeValue(9.0f);
    EXPECT_EQ(f.Tick(), Events({"value"}));
}

TEST(ParamTimerProxy, DestructionLeavesNoListenerOnTheSourceAndNoTimer)
{
    CManualTimerProvider timers;
    CProbeParam source;
    {
        CConstCaptureParamTimerProxy proxy(&source, &timers);
        EXPECT_EQ(source.ListenerCount(), 3);
        proxy.SetRefreshTime(100);
        EXPECT_FALSE(timers.IsEmpty());
    }
    EXPECT_EQ(source.ListenerCount(), 0);
    EXPECT_TRUE(timers.IsEmpty());

    // Nothing of the proxy is reached any more.
    source.StartCapture();
    source.ChangeValue(2.0f);
    EXPECT_EQ(timers.Tick(), 0);
}

TEST(ParamTimerProxy, DescriptionIsTheSources)
{
    SConstParamFixture f;
    EXPECT_EQ(&f.proxy->GetInfo(), &f.source.GetInfo());
    EXPECT_EQ(&f.proxy->GetObjectInfo(),
              static_cast<const DataModel::IConstObjectInfo*>(&f.source.GetInfo()));
}

namespace
{

// A writable proxy over a probe parameter, ticked by hand.
struct SParamFixture
{
    CManualTimerProvider timers;
    CProbeParam source{1.0f};
    std::unique_ptr<CCaptureParamTimerProxy> proxy =
        std::make_unique<CCaptureParamTimerProxy>(&source, &timers);
    CEventJournal journal;

    SParamFixture() { ListenToTimerProxy(journal, *proxy); }

    Events Take()
    {
        Events entries = journal.Entries();
        journal.Clear();
        return entries;
    }

    Events Tick()
    {
        journal.Clear();
        timers.Tick();
        return Take();
    }
};

} // namespace

TEST(WritableParamTimerProxy, GestureAndWritesRaiseAtOnceAndTheNextTickRaisesNothingMore)
{
    CManualTimerProvider timers;
    CFakeHostParam host;
    CCaptureParamTimerProxy proxy(&host, &timers);
    CEventJournal journal;
    ListenToTimerProxy(journal, proxy);

    proxy.StartCapture();
    EXPECT_TRUE(proxy.IsCapturing());
    proxy.SetValue(0.25f);
    proxy.SetValue(0.5f);
    proxy.StopCapture();
    EXPECT_FALSE(proxy.IsCapturing());
    EXPECT_EQ(journal.Entries(), Events({"started", "value", "value", "ended"}));
    // The host sees the gesture around its automation.
    EXPECT_EQ(host.GetCallKinds(), std::vector<std::string>({"begin", "automated", "automated", "end"}));

    journal.Clear();
    timers.Tick();
    EXPECT_TRUE(journal.Entries().empty());
}

TEST(WritableParamTimerProxy, StartCaptureWhileCapturingReachesTheSourceAndRaisesNothing)
{
    SParamFixture f;
    f.proxy->StartCapture();
    EXPECT_EQ(f.Take(), Events({"started"}));
    f.proxy->StartCapture();
    EXPECT_EQ(f.source.StartCalls(), 2);
    EXPECT_EQ(f.Take(), Events());
    EXPECT_EQ(f.Tick(), Events());

    f.proxy->StopCapture();
    f.proxy->StopCapture();
    EXPECT_EQ(f.source.StopCalls(), 2);
    EXPECT_EQ(f.Take(), Events({"ended"}));
    EXPECT_EQ(f.Tick(), Events());
}

TEST(WritableParamTimerProxy, StartCaptureOverAGestureOfTheSourceNotYetPublishedRaisesOnce)
{
    SParamFixture f;
    f.source.StartCapture();
    f.proxy->StartCapture();
    EXPECT_EQ(f.Take(), Events({"started"}));
    EXPECT_EQ(f.Tick(), Events());
}

TEST(WritableParamTimerProxy, SetValueRaisesForAChangeOrAPendingSourceChange)
{
    struct SCase
    {
        const char* name;
        bool sourceChangePending;
        float value;
        Events atOnce;
    };
    // The source holds 1 before the case (2 after a pending change).
    const std::vector<SCase> cases = {
        {"current value, nothing pending", false, 1.0f, {}},
        {"current value, change pending", true, 2.0f, {"value"}},
        {"new value, nothing pending", false, 3.0f, {"value"}},
        {"new value, change pending", true, 3.0f, {"value"}},
        {"NaN, nothing pending", false, kNaN, {}},
        {"NaN, change pending", true, kNaN, {"value"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SParamFixture f;
        if (c.sourceChangePending)
            f.source.ChangeValue(2.0f);
        f.proxy->SetValue(c.value);
        EXPECT_EQ(f.source.SetCalls(), 1);
        EXPECT_EQ(f.Take(), c.atOnce);
        EXPECT_EQ(f.Tick(), Events());
    }
}

TEST(WritableParamTimerProxy, SourceChangeMadeWhileSetValueRunsIsPublishedByTheNextTick)
{
    SParamFixture f;
    // As if the audio thread changed the value between the write and the
    // end of SetValue.
    bool changed = false;
    f.source.SetAfterWrite(
        [&f, &changed](float)
        {
            if (changed)
                return;
            changed = true;
            f.source.ChangeValue(7.0f);
        });

    f.proxy->SetValue(4.0f);
    EXPECT_EQ(f.Take(), Events({"value"}));
    EXPECT_EQ(f.Tick(), Events({"value"}));
    EXPECT_EQ(f.proxy->GetValue(), 7.0f);
    EXPECT_EQ(f.Tick(), Events());
}

TEST(WritableParamTimerProxy, ListenersOfTheImmediateEventReadTheWrittenValue)
{
    CManualTimerProvider timers;
    DataModel::Objects::CCaptureParam source;
    source.GetEditableInfo().SetMax(10.0f);
    CCaptureParamTimerProxy proxy(&source, &timers);
    float seen = -1.0f;
    CEventJournal journal;
    journal.Listen(proxy.GetValueChangedEvent(), "value", [&] { seen = proxy.GetValue(); });

    proxy.SetValue(6.0f);
    EXPECT_EQ(seen, 6.0f);
    EXPECT_EQ(source.GetValue(), 6.0f);
}

TEST(WritableParamTimerProxy, WritesAndGesturesStillReachTheSourceWhilePaused)
{
    SParamFixture f;
    f.proxy->SetPaused(true);
    f.proxy->StartCapture();
    f.proxy->SetValue(5.0f);
    f.proxy->StopCapture();
    EXPECT_EQ(f.Take(), Events({"started", "value", "ended"}));
    EXPECT_EQ(f.source.GetValue(), 5.0f);
    f.proxy->SetPaused(false);
    EXPECT_EQ(f.Tick(), Events());
}

TEST(WritableParamTimerProxy, DestructionLeavesNoListenerOnTheSourceAndNoTimer)
{
    CManualTimerProvider timers;
    CProbeParam source;
    {
        CCaptureParamTimerProxy proxy(&source, &timers);
        EXPECT_EQ(source.ListenerCount(), 3);
    }
    EXPECT_EQ(source.ListenerCount(), 0);
    EXPECT_TRUE(timers.IsEmpty());
}

namespace
{

// A curve proxy over the fake factory, ticked by hand.
struct SCurveProxyFixture
{
    CManualTimerProvider timers;
    CFakeCurveFactory factory{std::make_unique<CSlopeFunction>(2.0f).get()};
    std::unique_ptr<CConstCaptureCurveTimerProxy> proxy =
        std::make_unique<CConstCaptureCurveTimerProxy>(&factory, &timers);
    CEventJournal journal;

    SCurveProxyFixture()
    {
        journal.Listen(proxy->GetCaptureStartedEvent(), "started");
        journal.Listen(proxy->GetValueChangedEvent(), "value");
        journal.Listen(proxy->GetCaptureEndedEvent(), "ended");
    }

    Events Tick()
    {
        journal.Clear();
        timers.Tick();
        return journal.Entries();
    }
};

} // namespace

TEST(CurveTimerProxy, CopyIsReplacedOnlyOnATickAfterAChangeWithOneCopyPerTick)
{
    SCurveProxyFixture f;
    EXPECT_EQ(f.factory.GetCreateCount(), 1);
    EXPECT_EQ(f.proxy->GetValue().GetValue(1.0f), 2.0f);

    for (int i = 3; i <= 6; ++i)
        f.factory.SetFunction(CSlopeFunction(static_cast<float>(i)));
    EXPECT_EQ(f.proxy->GetValue().GetValue(1.0f), 2.0f);
    EXPECT_EQ(f.factory.GetCreateCount(), 1);

    EXPECT_EQ(f.Tick(), Events({"value"}));
    EXPECT_EQ(f.factory.GetCreateCount(), 2);
    EXPECT_EQ(f.proxy->GetValue().GetValue(1.0f), 6.0f);

    EXPECT_EQ(f.Tick(), Events());
    EXPECT_EQ(f.factory.GetCreateCount(), 2);
}

TEST(CurveTimerProxy, ReferenceFromGetValueStaysValidWhilePaused)
{
    SCurveProxyFixture f;
    f.proxy->SetPaused(true);
    const Math::IFunction& held = f.proxy->GetValue();
    f.factory.SetFunction(CSlopeFunction(5.0f));
    EXPECT_EQ(f.Tick(), Events());
    EXPECT_EQ(f.Tick(), Events());
    EXPECT_EQ(&f.proxy->GetValue(), &held);
    EXPECT_EQ(held.GetValue(1.0f), 2.0f);
    EXPECT_EQ(f.factory.GetCreateCount(), 1);

    f.proxy->SetPaused(false);
    EXPECT_EQ(f.Tick(), Events({"value"}));
    EXPECT_EQ(f.proxy->GetValue().GetValue(1.0f), 5.0f);
}

TEST(CurveTimerProxy, PublishesTheFactorysGestureOnTicks)
{
    SCurveProxyFixture f;
    f.factory.StartCapture();
    f.factory.SetFunction(CSlopeFunction(3.0f));
    EXPECT_FALSE(f.proxy->IsCapturing());
    EXPECT_EQ(f.Tick(), Events({"started", "value"}));
    EXPECT_TRUE(f.proxy->IsCapturing());

    f.factory.SetFunction(CSlopeFunction(4.0f));
    f.factory.StopCapture();
    EXPECT_EQ(f.Tick(), Events({"value", "ended"}));

    f.factory.StartCapture();
    f.factory.StopCapture();
    EXPECT_EQ(f.Tick(), Events());
}

TEST(CurveTimerProxy, FactoryWithoutFunctionGivesTheDescriptionsDefault)
{
    CManualTimerProvider timers;
    DataModel::Objects::CParamInfo yAxis(2, "y", "", "", nullptr, 0.0f, 10.0f, 4.0f);
    DataModel::Objects::CCurveInfo info("curve", "", DataModel::Objects::CParamInfo(), yAxis, nullptr);
    CFakeCurveFactory factory(nullptr, info);
    CConstCaptureCurveTimerProxy proxy(&factory, &timers);
    EXPECT_EQ(proxy.GetValue().GetValue(1.0f), 4.0f);

    factory.SetFunction(CSlopeFunction(3.0f));
    timers.Tick();
    EXPECT_EQ(proxy.GetValue().GetValue(1.0f), 3.0f);

    factory.ClearFunction();
    timers.Tick();
    EXPECT_EQ(proxy.GetValue().GetValue(1.0f), 4.0f);
}

TEST(CurveTimerProxy, RefreshTimeAndDescriptionAndDestruction)
{
    CManualTimerProvider timers;
    CFakeCurveFactory factory(std::make_unique<CSlopeFunction>(1.0f).get());
    {
        CConstCaptureCurveTimerProxy proxy(&factory, &timers);
        EXPECT_EQ(&proxy.GetInfo(), &factory.GetInfo());
        EXPECT_EQ(&proxy.GetObjectInfo(),
                  static_cast<const DataModel::IConstObjectInfo*>(&factory.GetInfo()));
        EXPECT_EQ(proxy.GetRefreshTime(), 50);
        proxy.SetRefreshTime(200);
        EXPECT_EQ(proxy.GetRefreshTime(), 200);
        ASSERT_EQ(timers.GetSlotCount(), 1);
        EXPECT_EQ(timers.GetSlots()[0].periodMs, 200);
        EXPECT_EQ(factory.GetListenerCount(), 3);
    }
    EXPECT_EQ(factory.GetListenerCount(), 0);
    EXPECT_TRUE(timers.IsEmpty());
    factory.SetFunction(CSlopeFunction(2.0f));
}
