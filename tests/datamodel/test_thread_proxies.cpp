// Thread-crossing proxies on one thread: the test plays the source's thread
// (whose invoker runs synchronous work at once) and the target thread, whose
// queue it pumps by hand.

#include "DataModelTestSupport.h"
#include "ProxyTestSources.h"

#include "QueueInvoker.h"

#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/CaptureSurface.h"
#include "Zarvo/DataModel/Objects/MTProxies.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Zarvo;
using DataModel::Objects::CCaptureCurveMTProxy;
using DataModel::Objects::CCaptureParamMTProxy;
using DataModel::Objects::CCaptureStringMTProxy;
using DataModel::Objects::CCaptureSurfaceMTProxy;
using DataModel::Objects::CConstCaptureCurveMTProxy;
using DataModel::Objects::CConstCaptureParamMTProxy;
using DataModel::Objects::CConstCaptureStringMTProxy;
using DataModel::Objects::CConstCaptureSurfaceMTProxy;
using ZarvoTest::CEventJournal;
using ZarvoTest::CProbeParam;
using ZarvoTest::CProbeString;
using ZarvoTest::CQueueInvoker;
using ZarvoTest::CScaledProduct;
using ZarvoTest::CSlopeFunction;

namespace
{

using Events = std::vector<std::string>;

using ZarvoTest::kNaN;

template <class T> void ListenToProxy(CEventJournal& journal, DataModel::TIConstCaptureValue<T>& proxy)
{
    journal.Listen(proxy.GetCaptureStartedEvent(), "started");
    journal.Listen(proxy.GetValueChangedEvent(), "value");
    journal.Listen(proxy.GetCaptureEndedEvent(), "ended");
}

// A proxy of type Proxy over a source of type Source; both threads are the
// test's, the target one pumped by hand.
template <class Proxy, class Source> struct TFixture
{
    CQueueInvoker sourceInvoker;
    CQueueInvoker targetInvoker;
    Source source;
    std::unique_ptr<Proxy> proxy;
    std::unique_ptr<CEventJournal> journal;

    void Build()
    {
        proxy = std::make_unique<Proxy>(&source, &targetInvoker, &sourceInvoker);
        journal = std::make_unique<CEventJournal>();
        ListenToProxy(*journal, *proxy);
    }

    // The journal stops listening first.
    void DestroyProxy()
    {
        journal.reset();
        proxy.reset();
    }

    Events Take()
    {
        if (!journal)
            return {};
        Events entries = journal->Entries();
        journal->Clear();
        return entries;
    }

    // Runs the target thread's queue until it is empty.
    Events Pump()
    {
        while (targetInvoker.Pump() > 0)
        {
        }
        return Take();
    }
};

} // namespace

TEST(ParamMTProxy, FiveSourceChangesBeforeTheTargetRunsGiveOneValueChanged)
{
    TFixture<CConstCaptureParamMTProxy, CProbeParam> f;
    f.Build();
    for (int i = 1; i <= 5; ++i)
        f.source.ChangeValue(static_cast<float>(i));

    EXPECT_EQ(f.proxy->GetValue(), 0.0f) << "published only on the target thread";
    EXPECT_EQ(f.Pump(), Events({"value"}));
    EXPECT_EQ(f.proxy->GetValue(), 5.0f);
}

TEST(ParamMTProxy, ChangeAndChangeBackBeforeTheTargetRunsGiveNothing)
{
    TFixture<CConstCaptureParamMTProxy, CProbeParam> f;
    f.Build();
    f.source.ChangeValue(3.0f);
    f.source.ChangeValue(0.0f);
    EXPECT_EQ(f.Pump(), Events());
    EXPECT_EQ(f.proxy->GetValue(), 0.0f);
}

TEST(ParamMTProxy, SourceInMidGestureIsPublishedCapturingRightAfterConstruction)
{
    TFixture<CConstCaptureParamMTProxy, CProbeParam> f;
    f.source.ChangeValue(0.5f);
    f.source.StartCapture();
    f.Build();
    EXPECT_TRUE(f.proxy->IsCapturing());
    EXPECT_EQ(f.proxy->GetValue(), 0.5f);
    EXPECT_EQ(f.Pump(), Events());
}

TEST(ParamMTProxy, GesturesAreCarriedToTheTargetThread)
{
    TFixture<CConstCaptureParamMTProxy, CProbeParam> f;
    f.Build();

    // Started and ended before the target ran: nothing to tell.
    f.source.StartCapture();
    f.source.StopCapture();
    EXPECT_EQ(f.Pump(), Events());
    EXPECT_FALSE(f.proxy->IsCapturing());

    f.source.StartCapture();
    f.source.ChangeValue(2.0f);
    EXPECT_FALSE(f.proxy->IsCapturing());
    EXPECT_EQ(f.Pump(), Events({"started", "value"}));
    EXPECT_TRUE(f.proxy->IsCapturing());

    f.source.StopCapture();
    EXPECT_EQ(f.Pump(), Events({"ended"}));
    EXPECT_FALSE(f.proxy->IsCapturing());
}

TEST(ParamMTProxy, DescriptionIsTheSourcesReadDirectly)
{
    TFixture<CConstCaptureParamMTProxy, CProbeParam> f;
    f.Build();
    EXPECT_EQ(&f.proxy->GetInfo(), &f.source.GetInfo());
    EXPECT_EQ(&f.proxy->GetObjectInfo(),
              static_cast<const DataModel::IConstObjectInfo*>(&f.source.GetInfo()));
}

TEST(WritableParamMTProxy, SetValueWithThePublishedValueOrNaNReachesTheSourceWithoutAnEvent)
{
    TFixture<CCaptureParamMTProxy, CProbeParam> f;
    f.Build();
    f.proxy->SetValue(0.0f);
    EXPECT_EQ(f.source.SetCalls(), 1);
    f.proxy->SetValue(kNaN);
    EXPECT_EQ(f.source.SetCalls(), 2);
    EXPECT_TRUE(std::isnan(f.source.LastReceived()));
    EXPECT_EQ(f.Take(), Events());
    EXPECT_EQ(f.Pump(), Events());
    EXPECT_EQ(f.proxy->GetValue(), 0.0f);
}

TEST(WritableParamMTProxy, SetValueWithANewValuePublishesAtOnceAndPostsNothing)
{
    TFixture<CCaptureParamMTProxy, CProbeParam> f;
    f.Build();
    f.proxy->SetValue(0.75f);
    EXPECT_EQ(f.source.GetValue(), 0.75f);
    EXPECT_EQ(f.proxy->GetValue(), 0.75f);
    EXPECT_EQ(f.Take(), Events({"value"}));
    EXPECT_EQ(f.targetInvoker.GetPendingCount(), 0);
}

TEST(WritableParamMTProxy, ValueKeptByAClampingSourceIsPublishedLater)
{
    TFixture<CCaptureParamMTProxy, DataModel::Objects::CCaptureParam> f;
    f.source.GetEditableInfo().SetMax(1.0f);
    f.Build();
    f.proxy->SetValue(5.0f);
    EXPECT_EQ(f.Take(), Events({"value"}));
    EXPECT_EQ(f.proxy->GetValue(), 5.0f);
    EXPECT_EQ(f.Pump(), Events({"value"}));
    EXPECT_EQ(f.proxy->GetValue(), 1.0f);
}

TEST(WritableParamMTProxy, StartCaptureTwiceReachesTheSourceTwiceAndRaisesOnce)
{
    TFixture<CCaptureParamMTProxy, CProbeParam> f;
    f.Build();
    f.proxy->StartCapture();
    f.proxy->StartCapture();
    EXPECT_EQ(f.source.StartCalls(), 2);
    EXPECT_TRUE(f.source.IsCapturing());
    EXPECT_EQ(f.Take(), Events({"started"}));

    f.proxy->StopCapture();
    f.proxy->StopCapture();
    EXPECT_EQ(f.source.StopCalls(), 2);
    EXPECT_FALSE(f.source.IsCapturing());
    EXPECT_EQ(f.Take(), Events({"ended"}));
    EXPECT_EQ(f.Pump(), Events());
}

TEST(WritableParamMTProxy, DestructorHasRemovedTheThreeListenersWhenItReturns)
{
    TFixture<CCaptureParamMTProxy, CProbeParam> f;
    f.Build();
    EXPECT_EQ(f.source.ListenerCount(), 3);
    f.DestroyProxy();
    EXPECT_EQ(f.source.ListenerCount(), 0);
}

TEST(StringMTProxy, FiveSourceChangesGiveOneValueChangedAndAChangeBackGivesNone)
{
    TFixture<CConstCaptureStringMTProxy, CProbeString> f;
    f.source.ChangeValue("start");
    f.Build();
    EXPECT_STREQ(f.proxy->GetValue(), "start");

    for (const char* text : {"a", "b", "c", "d", "e"})
        f.source.ChangeValue(text);
    EXPECT_STREQ(f.proxy->GetValue(), "start");
    EXPECT_EQ(f.Pump(), Events({"value"}));
    EXPECT_STREQ(f.proxy->GetValue(), "e");

    f.source.ChangeValue("f");
    f.source.ChangeValue("e");
    EXPECT_EQ(f.Pump(), Events());
    EXPECT_STREQ(f.proxy->GetValue(), "e");
}

TEST(WritableStringMTProxy, SetValueNullOnAnEmptyStringRaisesNothingAndTheSourceReceivesNull)
{
    TFixture<CCaptureStringMTProxy, CProbeString> f;
    f.Build();
    EXPECT_STREQ(f.proxy->GetValue(), "");
    f.proxy->SetValue(nullptr);
    EXPECT_EQ(f.source.SetCalls(), 1);
    EXPECT_TRUE(f.source.ReceivedNull());
    EXPECT_EQ(f.Take(), Events());
    EXPECT_EQ(f.Pump(), Events());
}

TEST(WritableStringMTProxy, SetValuePublishesAtOnceAndWritesTheSource)
{
    TFixture<CCaptureStringMTProxy, CProbeString> f;
    f.Build();
    std::string text = "gain";
    f.proxy->SetValue(text.c_str());
    text = "changed by the caller afterwards";
    EXPECT_STREQ(f.proxy->GetValue(), "gain");
    EXPECT_STREQ(f.source.GetValue(), "gain");
    EXPECT_EQ(f.Take(), Events({"value"}));
    EXPECT_EQ(f.Pump(), Events());

    // The proxy's own text written back changes nothing.
    f.proxy->SetValue(f.proxy->GetValue());
    EXPECT_EQ(f.Take(), Events());
    EXPECT_STREQ(f.source.GetValue(), "gain");
}

TEST(WritableStringMTProxy, DestructorHasRemovedTheThreeListenersWhenItReturns)
{
    TFixture<CCaptureStringMTProxy, CProbeString> f;
    f.Build();
    EXPECT_EQ(f.source.ListenerCount(), 3);
    f.DestroyProxy();
    EXPECT_EQ(f.source.ListenerCount(), 0);
}

namespace
{

struct SCurveSource : DataModel::Objects::CCaptureCurve
{
    SCurveSource() { SetValue(CSlopeFunction(1.0f)); }
};

float ValueAtOne(const Math::IFunction& function)
{
    return function.GetValue(1.0f);
}

} // namespace

TEST(CurveMTProxy, BurstOfSourceChangesPostsOnceAndPublishesTheLastCopy)
{
    TFixture<CConstCaptureCurveMTProxy, SCurveSource> f;
    f.Build();
    EXPECT_EQ(ValueAtOne(f.proxy->GetValue()), 1.0f);
    EXPECT_NE(&f.proxy->GetValue(), &f.source.GetValue()) << "a copy";

    for (int i = 2; i <= 6; ++i)
        f.source.SetValue(CSlopeFunction(static_cast<float>(i)));
    EXPECT_EQ(f.targetInvoker.GetPendingCount(), 1);
    EXPECT_EQ(ValueAtOne(f.proxy->GetValue()), 1.0f);
    EXPECT_EQ(f.Pump(), Events({"value"}));
    EXPECT_EQ(ValueAtOne(f.proxy->GetValue()), 6.0f);

    // A change back is published too: copies are not compared.
    f.source.SetValue(CSlopeFunction(6.0f));
    EXPECT_EQ(f.Pump(), Events({"value"}));
}

TEST(CurveMTProxy, GestureStartedAndEndedBeforeTheTargetRunsGivesNoEvent)
{
    TFixture<CConstCaptureCurveMTProxy, SCurveSource> f;
    f.Build();
    f.source.StartCapture();
    f.source.StopCapture();
    EXPECT_EQ(f.Pump(), Events());

    f.source.StartCapture();
    EXPECT_EQ(f.Pump(), Events({"started"}));
    EXPECT_TRUE(f.proxy->IsCapturing());
}

TEST(WritableCurveMTProxy, SetValueShowsTheNewCopyAtOnceAndValueChangedFollowsTheSource)
{
    TFixture<CCaptureCurveMTProxy, SCurveSource> f;
    f.Build();
    {
        CSlopeFunction written(3.0f);
        f.proxy->SetValue(written);
        EXPECT_NE(&f.proxy->GetValue(), &written);
        EXPECT_EQ(ValueAtOne(f.proxy->GetValue()), 3.0f);
    }
    EXPECT_EQ(ValueAtOne(f.source.GetValue()), 3.0f);
    EXPECT_EQ(f.Take(), Events());

    EXPECT_EQ(f.Pump(), Events({"value"}));
    EXPECT_EQ(ValueAtOne(f.proxy->GetValue()), 3.0f);
}

TEST(WritableCurveMTProxy, SetValueWithItsOwnCurrentCopyIsSafe)
{
    TFixture<CCaptureCurveMTProxy, SCurveSource> f;
    f.Build();
    f.proxy->SetValue(f.proxy->GetValue());
    EXPECT_EQ(ValueAtOne(f.proxy->GetValue()), 1.0f);
    EXPECT_EQ(ValueAtOne(f.source.GetValue()), 1.0f);
    EXPECT_EQ(f.Pump(), Events({"value"}));
}

TEST(WritableCurveMTProxy, StartCaptureTwiceReachesTheSourceAndRaisesOnce)
{
    TFixture<CCaptureCurveMTProxy, SCurveSource> f;
    f.Build();
    f.proxy->StartCapture();
    f.proxy->StartCapture();
    EXPECT_TRUE(f.source.IsCapturing());
    EXPECT_EQ(f.Take(), Events({"started"}));
    f.proxy->StopCapture();
    EXPECT_FALSE(f.source.IsCapturing());
    EXPECT_EQ(f.Take(), Events({"ended"}));
    EXPECT_EQ(f.Pump(), Events());
}

TEST(WritableSurfaceMTProxy, CopiesTheSurfaceBothWays)
{
    TFixture<CCaptureSurfaceMTProxy, DataModel::Objects::CCaptureSurface> f;
    f.source.SetValue(CScaledProduct(2.0f));
    f.Build();
    EXPECT_EQ(f.proxy->GetValue().GetValue(1.0f, 3.0f), 6.0f);
    EXPECT_EQ(&f.proxy->GetInfo(), &f.source.GetInfo());

    f.source.SetValue(CScaledProduct(3.0f));
    f.source.SetValue(CScaledProduct(4.0f));
    EXPECT_EQ(f.Pump(), Events({"value"}));
    EXPECT_EQ(f.proxy->GetValue().GetValue(1.0f, 1.0f), 4.0f);

    f.proxy->SetValue(CScaledProduct(5.0f));
    EXPECT_EQ(f.proxy->GetValue().GetValue(1.0f, 1.0f), 5.0f);
    EXPECT_EQ(f.source.GetValue().GetValue(1.0f, 1.0f), 5.0f);
    EXPECT_EQ(f.Pump(), Events({"value"}));
}

TEST(ConstSurfaceMTProxy, PublishesTheSourcesChanges)
{
    TFixture<CConstCaptureSurfaceMTProxy, DataModel::Objects::CCaptureSurface> f;
    f.Build();
    f.source.SetValue(CScaledProduct(7.0f));
    EXPECT_EQ(f.Pump(), Events({"value"}));
    EXPECT_EQ(f.proxy->GetValue().GetValue(1.0f, 1.0f), 7.0f);
}

// Destroying a proxy whose update and capture commands are still queued on
// the target thread: pumping the queue afterwards must not reach it.
TEST(MTProxies, QueuedCommandsOfADestroyedProxyDoNothing)
{
    {
        TFixture<CCaptureParamMTProxy, CProbeParam> f;
        f.Build();
        f.source.StartCapture();
        f.source.ChangeValue(1.0f);
        ASSERT_EQ(f.targetInvoker.GetPendingCount(), 2);
        f.DestroyProxy();
        EXPECT_EQ(f.targetInvoker.Pump(), 2);
    }
    {
        TFixture<CCaptureStringMTProxy, CProbeString> f;
        f.Build();
        f.source.ChangeValue("x");
        f.source.StartCapture();
        f.DestroyProxy();
        EXPECT_EQ(f.targetInvoker.Pump(), 2);
    }
    {
        TFixture<CCaptureCurveMTProxy, SCurveSource> f;
        f.Build();
        f.source.SetValue(CSlopeFunction(2.0f));
        f.source.StartCapture();
        f.DestroyProxy();
        EXPECT_EQ(f.targetInvoker.Pump(), 2);
    }
    {
        // Queued commands that the invoker drops unrun at its shutdown.
        auto f =
            std::make_unique<TFixture<CConstCaptureSurfaceMTProxy, DataModel::Objects::CCaptureSurface>>();
        f->Build();
        f->source.SetValue(CScaledProduct(2.0f));
        f->DestroyProxy();
        f->targetInvoker.Shutdown();
    }
}

// A listener may destroy the proxy from inside its own event; the update
// stops there.
TEST(MTProxies, ListenerMayDestroyTheProxyDuringAnUpdate)
{
    TFixture<CConstCaptureParamMTProxy, CProbeParam> f;
    f.proxy = std::make_unique<CConstCaptureParamMTProxy>(&f.source, &f.targetInvoker, &f.sourceInvoker);
    struct SDestroyer : Core::ICommand
    {
        std::unique_ptr<CConstCaptureParamMTProxy>* proxy;
        void Execute() override { proxy->reset(); }
    } destroyer;
    destroyer.proxy = &f.proxy;
    f.proxy->GetValueChangedEvent().AddListener(&destroyer);
    f.source.ChangeValue(1.0f);
    f.source.StartCapture();
    f.Pump();
    EXPECT_EQ(f.proxy, nullptr);
    EXPECT_EQ(f.source.ListenerCount(), 0);
}
