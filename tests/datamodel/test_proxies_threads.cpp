// Timer proxies and thread-crossing proxies with real threads: sources that
// change at a high rate on one thread while the proxies publish on another.
// Once the source stops, what the proxy has published must equal the source.

#include "ProxyTestSources.h"

#include "FakeCurveFactory.h"
#include "FakeHostParam.h"
#include "ManualTimerProvider.h"
#include "QueueInvoker.h"
#include "ThreadTestSupport.h"

#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/DataModel/Objects/CaptureCurveTimerProxy.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Zarvo/DataModel/Objects/CaptureString.h"
#include "Zarvo/DataModel/Objects/CaptureSurface.h"
#include "Zarvo/DataModel/Objects/MTProxies.h"
#include "Zarvo/System/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

using namespace Zarvo;
using DataModel::Objects::CCaptureParamTimerProxy;
using DataModel::Objects::CConstCaptureCurveTimerProxy;
using ZarvoTest::CActionCommand;
using ZarvoTest::CFakeCurveFactory;
using ZarvoTest::CFakeHostParam;
using ZarvoTest::CManualTimerProvider;
using ZarvoTest::CQueueInvoker;
using ZarvoTest::CScaledProduct;
using ZarvoTest::CSlopeFunction;

TEST(ParamTimerProxyThreads, TicksOverAHammeredHostParameterEndWithItsValueAndGesture)
{
    CManualTimerProvider timers;
    CFakeHostParam host;
    CCaptureParamTimerProxy proxy(&host, &timers);
    float lastSeen = -1.0f;
    int notifications = 0;
    CActionCommand onValue(
        [&]
        {
            lastSeen = proxy.GetValue();
            ++notifications;
        });
    proxy.GetValueChangedEvent().AddListener(&onValue);

    constexpr int kChanges = 20000;
    std::atomic<bool> writing{true};
    std::thread writer(
        [&]
        {
            for (int i = 1; i <= kChanges; ++i)
            {
                if (i % 10 == 0)
                    host.StartCapture();
                host.SetHostValue(static_cast<float>(i));
                if (i % 10 == 5)
                    host.StopCapture();
            }
            writing = false;
        });
    while (writing)
    {
        timers.Tick();
        std::this_thread::yield();
    }
    writer.join();
    timers.Tick();

    EXPECT_EQ(lastSeen, static_cast<float>(kChanges));
    EXPECT_EQ(proxy.IsCapturing(), host.IsCapturing());
    EXPECT_TRUE(proxy.IsCapturing());
    EXPECT_LE(notifications, kChanges);
    proxy.GetValueChangedEvent().RemoveListener(&onValue);
}

TEST(CurveTimerProxyThreads, TicksCopyTheCurveWhileAnotherThreadReplacesIt)
{
    CManualTimerProvider timers;
    CFakeCurveFactory factory(std::make_unique<CSlopeFunction>(0.0f).get());
    CConstCaptureCurveTimerProxy proxy(&factory, &timers);

    constexpr int kChanges = 5000;
    std::atomic<bool> writing{true};
    std::thread writer(
        [&]
        {
            for (int i = 1; i <= kChanges; ++i)
            {
                if (i % 10 == 0)
                    factory.StartCapture();
                factory.SetFunction(CSlopeFunction(static_cast<float>(i)));
                if (i % 10 == 5)
                    factory.StopCapture();
            }
            writing = false;
        });
    float previous = 0.0f;
    bool ordered = true;
    while (writing)
    {
        timers.Tick();
        const float now = proxy.GetValue().GetValue(1.0f);
        ordered = ordered && now >= previous;
        previous = now;
    }
    writer.join();
    timers.Tick();

    EXPECT_TRUE(ordered) << "every copy is a whole curve, taken in order";
    EXPECT_EQ(proxy.GetValue().GetValue(1.0f), static_cast<float>(kChanges));
    EXPECT_EQ(proxy.IsCapturing(), factory.IsCapturing());
}

namespace
{

// The source lives on a message-loop thread that changes it, with
// gestures, in bursts; the test thread is the proxy's target thread. It
// pumps the proxy's updates and, through `write`, writes into the proxy
// meanwhile. When the bursts are over and the queue is drained, the proxy's
// published value (`readProxy`) and gesture state must equal the source's
// (`readSource`, on the loop thread).
template <class Proxy, class Source, class Change, class Write, class ReadSource, class ReadProxy>
void ExpectPublishedStateEndsAsTheSources(Source& source, const Change& change, const Write& write,
                                          const ReadSource& readSource, const ReadProxy& readProxy)
{
    System::CMessageLoopThread loop;
    CQueueInvoker target;
    int notifications = 0;
    std::unique_ptr<Proxy> proxy;
    CActionCommand onValue(
        [&]
        {
            ++notifications;
            (void)readProxy(*proxy);
            (void)proxy->GetInfo().GetName();
        });
    proxy = std::make_unique<Proxy>(&source, &target, &loop);
    proxy->GetValueChangedEvent().AddListener(&onValue);

    constexpr int kBursts = 20;
    constexpr int kChangesPerBurst = 200;
    std::atomic<int> bursts{0};
    for (int b = 0; b < kBursts; ++b)
    {
        loop.InvokeAsync(new CActionCommand(
                             [&, b]
                             {
                                 for (int j = 0; j < kChangesPerBurst; ++j)
                                 {
                                     const int n = b * kChangesPerBurst + j + 1;
                                     if (n % 7 == 0)
                                         source.StartCapture();
                                     change(source, n);
                                     if (n % 7 == 3)
                                         source.StopCapture();
                                     // Lets the target thread in between.
                                     if (n % 16 == 0)
                                         std::this_thread::yield();
                                 }
                                 ++bursts;
                             }),
                         true);
    }

    int round = 0;
    while (bursts.load() < kBursts)
    {
        target.Pump();
        write(*proxy, ++round);
        std::this_thread::yield();
    }
    while (target.Pump() > 0)
    {
    }

    bool sourceCapturing = false;
    decltype(readSource(source)) sourceValue{};
    loop.InvokeSync(new CActionCommand(
                        [&]
                        {
                            sourceValue = readSource(source);
                            sourceCapturing = source.IsCapturing();
                        }),
                    true);
    EXPECT_EQ(readProxy(*proxy), sourceValue);
    EXPECT_EQ(proxy->IsCapturing(), sourceCapturing);
    EXPECT_GT(notifications, 0);

    proxy->GetValueChangedEvent().RemoveListener(&onValue);
    proxy.reset();
}

template <class Source> void Unused(Source&, int) {}

struct SParamSource : DataModel::Objects::CCaptureParam
{
    SParamSource() { GetEditableInfo().SetMax(1.0e6f); }
};

struct SCurveSource : DataModel::Objects::CCaptureCurve
{
    SCurveSource() { SetValue(CSlopeFunction(0.0f)); }
};

const auto kChangeParam = [](SParamSource& s, int n) { s.SetValue(static_cast<float>(n % 97)); };
const auto kChangeString = [](DataModel::Objects::CCaptureString& s, int n)
{ s.SetValue(std::to_string(n % 89).c_str()); };
const auto kChangeCurve = [](SCurveSource& s, int n) { s.SetValue(CSlopeFunction(static_cast<float>(n))); };
const auto kChangeSurface = [](DataModel::Objects::CCaptureSurface& s, int n)
{ s.SetValue(CScaledProduct(static_cast<float>(n))); };

const auto kReadParam = [](auto& object) { return object.GetValue(); };
const auto kReadString = [](auto& object) { return std::string(object.GetValue()); };
const auto kReadCurve = [](auto& object) { return object.GetValue().GetValue(1.0f); };
const auto kReadSurface = [](auto& object) { return object.GetValue().GetValue(1.0f, 1.0f); };

const auto kNoWrite = [](auto&, int) {};

// Every fifth round, a short gesture or a write from the target side.
template <class Write> auto TargetWrites(const Write& setValue)
{
    return [setValue](auto& proxy, int round)
    {
        if (round % 5 != 0)
            return;
        if (round % 15 == 0)
            proxy.StartCapture();
        setValue(proxy, round);
        if (round % 15 == 5)
            proxy.StopCapture();
    };
}

} // namespace

TEST(MTProxyThreads, ParamProxiesEndWithTheSourcesValueAndGesture)
{
    {
        SParamSource source;
        ExpectPublishedStateEndsAsTheSources<DataModel::Objects::CConstCaptureParamMTProxy>(
            source, kChangeParam, kNoWrite, kReadParam, kReadParam);
    }
    {
        SParamSource source;
        ExpectPublishedStateEndsAsTheSources<DataModel::Objects::CCaptureParamMTProxy>(
            source, kChangeParam,
            TargetWrites([](auto& proxy, int round) { proxy.SetValue(static_cast<float>(round % 101)); }),
            kReadParam, kReadParam);
    }
}

TEST(MTProxyThreads, StringProxiesEndWithTheSourcesValueAndGesture)
{
    {
        DataModel::Objects::CCaptureString source;
        ExpectPublishedStateEndsAsTheSources<DataModel::Objects::CConstCaptureStringMTProxy>(
            source, kChangeString, kNoWrite, kReadString, kReadString);
    }
    {
        DataModel::Objects::CCaptureString source;
        ExpectPublishedStateEndsAsTheSources<DataModel::Objects::CCaptureStringMTProxy>(
            source, kChangeString,
            TargetWrites([](auto& proxy, int round) { proxy.SetValue(std::to_string(round % 83).c_str()); }),
            kReadString, kReadString);
    }
}

TEST(MTProxyThreads, CurveProxiesEndWithTheSourcesValueAndGesture)
{
    {
        SCurveSource source;
        ExpectPublishedStateEndsAsTheSources<DataModel::Objects::CConstCaptureCurveMTProxy>(
            source, kChangeCurve, kNoWrite, kReadCurve, kReadCurve);
    }
    {
        SCurveSource source;
        ExpectPublishedStateEndsAsTheSources<DataModel::Objects::CCaptureCurveMTProxy>(
            source, kChangeCurve,
            TargetWrites([](auto& proxy, int round)
                         { proxy.SetValue(CSlopeFunction(-static_cast<float>(round))); }),
            kReadCurve, kReadCurve);
    }
}

TEST(MTProxyThreads, SurfaceProxiesEndWithTheSourcesValueAndGesture)
{
    {
        DataModel::Objects::CCaptureSurface source;
        ExpectPublishedStateEndsAsTheSources<DataModel::Objects::CConstCaptureSurfaceMTProxy>(
            source, kChangeSurface, kNoWrite, kReadSurface, kReadSurface);
    }
    {
        DataModel::Objects::CCaptureSurface source;
        ExpectPublishedStateEndsAsTheSources<DataModel::Objects::CCaptureSurfaceMTProxy>(
            source, kChangeSurface,
            TargetWrites([](auto& proxy, int round)
                         { proxy.SetValue(CScaledProduct(-static_cast<float>(round))); }),
            kReadSurface, kReadSurface);
    }
}
