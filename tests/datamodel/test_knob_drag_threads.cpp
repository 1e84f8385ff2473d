// A knob dragged on the editor's thread while the host automates the same
// parameter on its own thread: the knob hears everything on the editor's
// thread, the host sees balanced gestures, and the knob ends on the host's
// last value.

#include "DataModelTestSupport.h"

#include "FakeHostParam.h"
#include "ManualTimerProvider.h"

#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace Zarvo;
using DataModel::Controls::CParamControl;
using DataModel::Objects::CCaptureParamTimerProxy;
using DataModel::Objects::CParamInfo;
using ZarvoTest::CEventJournal;
using ZarvoTest::CFakeHostParam;
using ZarvoTest::CManualTimerProvider;

TEST(KnobDragThreads, HostAutomationOnItsThreadReachesTheKnobOnlyOnTheEditorsThread)
{
    CManualTimerProvider timers;
    CFakeHostParam host(CParamInfo(2, "gain", "dB", "", nullptr, 0.0f, 10.0f, 0.0f), 0.0f);
    CCaptureParamTimerProxy proxy(&host, &timers);
    CParamControl control(proxy);

    const std::thread::id editorThread = std::this_thread::get_id();
    std::atomic<int> foreignCalls{0};
    auto checkThread = [&]
    {
        if (std::this_thread::get_id() != editorThread)
            ++foreignCalls;
    };
    CEventJournal journal;
    journal.Listen(control.GetChangedEvent(), "changed", checkThread);
    journal.Listen(control.GetParamCapture().GetCaptureStartedEvent(), "mirror started", checkThread);
    journal.Listen(control.GetParamCapture().GetCaptureEndedEvent(), "mirror ended", checkThread);

    std::atomic<bool> stop{false};
    std::thread hostThread(
        [&]
        {
            for (int i = 0; !stop.load(); ++i)
            {
                host.SetHostValue(static_cast<float>(i % 11));
                std::this_thread::yield();
            }
        });

    constexpr int kDrags = 50;
    for (int drag = 0; drag < kDrags; ++drag)
    {
        control.StartCapture();
        for (int move = 0; move <= 10; ++move)
        {
            control.SetNormalizedValue(static_cast<float>(move) / 10.0f);
            timers.Tick();
        }
        control.StopCapture();
        timers.Tick();
    }
    stop = true;
    hostThread.join();
    timers.Tick();

    EXPECT_EQ(foreignCalls.load(), 0);
    EXPECT_GT(journal.Count("changed"), 0);
    EXPECT_EQ(journal.Count("mirror started"), kDrags);
    EXPECT_EQ(journal.Count("mirror ended"), kDrags);
    EXPECT_FLOAT_EQ(control.GetDisplayedValue(), control.ValueToPosition(true, host.GetValue()));

    // Only the editor opens gestures: begin and end alternate.
    std::vector<std::string> gestures;
    for (const std::string& kind : host.GetCallKinds())
        if (kind == "begin" || kind == "end")
            gestures.push_back(kind);
    ASSERT_EQ(gestures.size(), 2u * kDrags);
    for (size_t i = 0; i < gestures.size(); ++i)
        EXPECT_EQ(gestures[i], i % 2 == 0 ? "begin" : "end") << i;
}
