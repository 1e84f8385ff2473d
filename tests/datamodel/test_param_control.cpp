// Parameter viewer and control: the displayed position, writes from
// positions, gestures and their mirror, fine mode and rebinding.

#include "DataModelTestSupport.h"
#include "ProxyTestSources.h"

#include "Zarvo/DataModel/Controls/Enable.h"
#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

#include <climits>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Zarvo;
using DataModel::Controls::CParamControl;
using DataModel::Controls::CParamViewer;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CParamInfo;
using ZarvoTest::CEventJournal;
using ZarvoTest::CProbeParam;

namespace
{

using Events = std::vector<std::string>;

using ZarvoTest::kInteger;
using ZarvoTest::kReal;
using ZarvoTest::kNaN;

// A stored parameter that counts the gesture calls it receives.
class CCountingParam : public CCaptureParam
{
public:
    CCountingParam(int type, float min, float max, float defaultValue, float value)
    {
        GetEditableInfo().CopyFrom(CParamInfo(type, "p", "", "", nullptr, min, max, defaultValue));
        SetValue(value);
    }

    void StartCapture() override
    {
        ++startCalls;
        CCaptureParam::StartCapture();
    }

    void StopCapture() override
    {
        ++stopCalls;
        CCaptureParam::StopCapture();
    }

    int startCalls = 0;
    int stopCalls = 0;
};

// For events that go before the test ends.
using ZarvoTest::CRaiseCounter;

// Journals the control's own gesture, its mirror and its changed event.
void ListenToControl(CEventJournal& journal, CParamControl& control)
{
    journal.Listen(control.GetCaptureStartedEvent(), "started");
    journal.Listen(control.GetCaptureEndedEvent(), "ended");
    journal.Listen(control.GetParamCapture().GetCaptureStartedEvent(), "mirror started");
    journal.Listen(control.GetParamCapture().GetCaptureEndedEvent(), "mirror ended");
    journal.Listen(control.GetChangedEvent(), "changed");
}

// A real parameter 0..10 (default 2, value 5) and a control on it.
struct SControl
{
    CCountingParam param{kReal, 0.0f, 10.0f, 2.0f, 5.0f};
    CParamControl control{param};
    CEventJournal journal;

    SControl() { ListenToControl(journal, control); }
};

} // namespace

TEST(ParamViewer, ShowsTheValueAtItsClampedPosition)
{
    CCountingParam param(kReal, 0.0f, 10.0f, 0.0f, 5.0f);
    CParamViewer viewer(param);
    EXPECT_FLOAT_EQ(viewer.GetDisplayedValue(), 0.5f);
    EXPECT_EQ(&viewer.GetParam(), &param);

    CEventJournal journal;
    journal.Listen(viewer.GetChangedEvent(), "changed");
    viewer.SetZoom(2.0f);
    EXPECT_EQ(journal.Entries(), Events({"changed"}));
    EXPECT_FLOAT_EQ(viewer.GetDisplayedValue(), 1.0f);

    journal.Clear();
    param.SetValue(7.0f);
    param.SetValue(8.0f);
    EXPECT_EQ(journal.Entries(), Events());
    EXPECT_FLOAT_EQ(viewer.GetDisplayedValue(), 1.0f);

    param.SetValue(2.5f);
    EXPECT_EQ(journal.Entries(), Events({"changed"}));
    EXPECT_FLOAT_EQ(viewer.GetDisplayedValue(), 0.5f);
}

TEST(ParamViewer, ReversedShowsTheMaximumAtTheStart)
{
    CCountingParam param(kReal, 0.0f, 10.0f, 0.0f, 10.0f);
    CParamViewer viewer(param);
    EXPECT_FLOAT_EQ(viewer.GetDisplayedValue(), 1.0f);
    viewer.SetReverse(true);
    EXPECT_FLOAT_EQ(viewer.GetDisplayedValue(), 0.0f);
}

TEST(ParamViewer, FollowsDescriptionChangesOfItsParameter)
{
    CCountingParam param(kReal, 0.0f, 10.0f, 0.0f, 5.0f);
    CParamViewer viewer(param);
    param.GetEditableInfo().SetMax(20.0f);
    EXPECT_FLOAT_EQ(viewer.GetDisplayedValue(), 0.25f);
}

TEST(ParamViewer, ConnectMovesItsListenersToTheNewParameter)
{
    CProbeParam first(1.0f);
    CProbeParam second(2.0f);
    // The probes' descriptions have the range 0..0; a wider one makes the
    // position visible.
    CParamInfo range(kReal, "p", "", "", nullptr, 0.0f, 4.0f, 0.0f);
    {
        CParamViewer viewer(first);
        EXPECT_EQ(first.ListenerCount(), 3);
        viewer.Connect(second);
        EXPECT_EQ(first.ListenerCount(), 0);
        EXPECT_EQ(second.ListenerCount(), 3);
        EXPECT_EQ(&viewer.GetParam(), &second);

        viewer.SetParamInfo(range);
        EXPECT_FLOAT_EQ(viewer.GetDisplayedValue(), 0.5f);
        first.ChangeValue(3.0f);
        EXPECT_FLOAT_EQ(viewer.GetDisplayedValue(), 0.5f);
        second.ChangeValue(3.0f);
        EXPECT_FLOAT_EQ(viewer.GetDisplayedValue(), 0.75f);
    }
    EXPECT_EQ(second.ListenerCount(), 0);
}

TEST(ParamControl, NormalizedValuesAreBoundedToTheRangeOfPositions)
{
    struct SCase
    {
        float position;
        float value;
    };
    const std::vector<SCase> cases = {
        {1.7f, 10.0f}, {-0.2f, 0.0f}, {kNaN, 10.0f}, {0.25f, 2.5f}, {1.0f, 10.0f}};
    for (const SCase& c : cases)
    {
        SControl f;
        f.control.SetNormalizedValue(c.position);
        EXPECT_FLOAT_EQ(f.param.GetValue(), c.value) << c.position;
        EXPECT_FLOAT_EQ(f.control.GetDisplayedValue(), c.value / 10.0f) << c.position;
    }
}

TEST(ParamControl, NormalizedValuesTakeTheStepsOfTheConfiguration)
{
    CCountingParam param(kInteger, 0.0f, 4.0f, 0.0f, 0.0f);
    CParamControl control(param);
    control.SetNormalizedValue(0.6f);
    EXPECT_EQ(param.GetValue(), 2.0f);
    control.SetReverse(true);
    control.SetNormalizedValue(0.0f);
    EXPECT_EQ(param.GetValue(), 4.0f);
}

TEST(ParamControl, ResetWritesTheDefaultWithoutAGesture)
{
    SControl f;
    f.control.ResetToDefault();
    EXPECT_EQ(f.param.GetValue(), 2.0f);
    EXPECT_EQ(f.param.startCalls, 0);
    EXPECT_EQ(f.journal.Entries(), Events({"changed"}));
}

TEST(ParamControl, DisabledControlIgnoresWritesButStillOpensGestures)
{
    SControl f;
    CEventJournal enable;
    enable.Listen(f.control.GetEnableChangedEvent(), "enable");
    f.control.SetEnabled(false);
    f.control.SetEnabled(false);
    EXPECT_EQ(enable.Entries(), Events({"enable"}));
    EXPECT_FALSE(f.control.IsEnabled());

    f.control.SetNormalizedValue(0.9f);
    f.control.ResetToDefault();
    EXPECT_EQ(f.param.GetValue(), 5.0f);

    f.control.StartCapture();
    EXPECT_EQ(f.journal.Entries(), Events({"started", "mirror started"}));
    EXPECT_TRUE(f.param.IsCapturing());
    f.control.StopCapture();
    EXPECT_FALSE(f.param.IsCapturing());

    f.control.SetEnabled(true);
    f.control.SetNormalizedValue(0.9f);
    EXPECT_FLOAT_EQ(f.param.GetValue(), 9.0f);
}

TEST(ParamControl, GestureOpensOnceAndClosesOnce)
{
    SControl f;
    f.control.StartCapture();
    f.control.StartCapture();
    EXPECT_EQ(f.journal.Entries(), Events({"started", "mirror started"}));
    EXPECT_EQ(f.param.startCalls, 1);
    EXPECT_TRUE(f.control.IsCapturing());
    EXPECT_TRUE(f.control.GetParamCapture().IsCapturing());

    f.journal.Clear();
    f.control.StopCapture();
    f.control.StopCapture();
    EXPECT_EQ(f.journal.Entries(), Events({"ended", "mirror ended"}));
    EXPECT_EQ(f.param.stopCalls, 1);
    EXPECT_FALSE(f.control.IsCapturing());
    EXPECT_FALSE(f.control.GetParamCapture().IsCapturing());
}

TEST(ParamControl, MirrorFollowsGesturesOfOthersAndTheParamCaptureHooks)
{
    SControl f;
    // Somebody else edits the parameter.
    f.param.StartCapture();
    EXPECT_EQ(f.journal.Entries(), Events({"mirror started"}));
    EXPECT_FALSE(f.control.IsCapturing());
    EXPECT_TRUE(f.control.GetParamCapture().IsCapturing());
    f.param.StopCapture();
    f.journal.Clear();

    // The hooks of the published position move only the mirror.
    const int startsBefore = f.param.startCalls;
    f.control.StartParamCapture();
    f.control.StartParamCapture();
    EXPECT_EQ(f.journal.Entries(), Events({"mirror started"}));
    f.control.StopParamCapture();
    EXPECT_EQ(f.journal.Entries(), Events({"mirror started", "mirror ended"}));
    EXPECT_EQ(f.param.startCalls, startsBefore);
    EXPECT_FALSE(f.param.IsCapturing());
    EXPECT_FALSE(f.control.IsCapturing());
}

TEST(ParamControl, FineModeMultipliesThePositionsAndLeavesWithoutAnEvent)
{
    SControl f;
    f.control.SetPositionsCount(11);
    CEventJournal config;
    config.Listen(f.control.GetConfigChangedEvent(), "config");

    f.control.SetFineMode(true);
    EXPECT_TRUE(f.control.IsFineMode());
    EXPECT_EQ(f.control.GetPositionsCount(), 101);
    EXPECT_EQ(config.Entries(), Events({"config"}));
    f.control.SetNormalizedValue(0.123f);
    EXPECT_FLOAT_EQ(f.param.GetValue(), 1.2f);

    config.Clear();
    f.control.SetFineMode(false);
    EXPECT_FALSE(f.control.IsFineMode());
    EXPECT_EQ(f.control.GetPositionsCount(), 11);
    EXPECT_EQ(config.Entries(), Events());
}

TEST(ParamControl, FineRatioChangesInFineModeAreFollowed)
{
    SControl f;
    f.control.SetPositionsCount(11);
    f.control.SetFineMode(true);
    f.control.SetFineRatio(5);
    EXPECT_EQ(f.control.GetFineRatio(), 5);
    EXPECT_EQ(f.control.GetPositionsCount(), 51);
    f.control.SetFineMode(false);
    EXPECT_EQ(f.control.GetPositionsCount(), 11);

    f.control.SetFineRatio(0);
    EXPECT_EQ(f.control.GetFineRatio(), 1);
    f.control.SetFineRatio(-4);
    EXPECT_EQ(f.control.GetFineRatio(), 1);
}

TEST(ParamControl, FineModeSwitchesItselfOffWhenTheDescriptionBoundsTheCount)
{
    CCountingParam param(kInteger, 0.0f, 4.0f, 0.0f, 0.0f);
    CParamControl control(param);
    CEventJournal config;
    config.Listen(control.GetConfigChangedEvent(), "config");
    control.SetFineMode(true);
    EXPECT_FALSE(control.IsFineMode());
    EXPECT_EQ(control.GetPositionsCount(), 5);
    EXPECT_EQ(config.Entries(), Events());
}

TEST(ParamControl, FineModeOnAContinuousAxisOnlyKeepsTheFlag)
{
    SControl f;
    f.control.SetFineMode(true);
    EXPECT_TRUE(f.control.IsFineMode());
    EXPECT_EQ(f.control.GetPositionsCount(), -1);
    f.control.SetFineMode(false);
    EXPECT_EQ(f.control.GetPositionsCount(), -1);
}

TEST(ParamControl, FineModeWorksOnTheConfiguredCountWhenZoomPositionsAreOff)
{
    SControl f;
    f.control.SetPositionsCount(11);
    f.control.SetZoomPositions(false);
    f.control.SetZoom(2.0f);
    EXPECT_EQ(f.control.GetPositionsCount(), 21);

    f.control.SetFineMode(true);
    EXPECT_TRUE(f.control.IsFineMode());
    EXPECT_EQ(f.control.GetPositionsCount(), 201);
    f.control.SetFineMode(false);
    EXPECT_EQ(f.control.GetPositionsCount(), 21);
}

TEST(ParamControl, FineModeNearTheLargestCountSaturates)
{
    SControl f;
    f.control.SetPositionsCount(INT_MAX / 2);
    f.control.SetFineMode(true);
    EXPECT_TRUE(f.control.IsFineMode());
    EXPECT_EQ(f.control.GetPositionsCount(), INT_MAX);
    f.control.SetNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(f.param.GetValue(), 5.0f);
    f.control.SetFineMode(false);
    EXPECT_EQ(f.control.GetPositionsCount(), (INT_MAX - 1) / 10 + 1);
}

TEST(ParamControl, PageStepFactorIsFive)
{
    SControl f;
    EXPECT_EQ(f.control.GetPageStepFactor(), 5.0f);
    EXPECT_EQ(f.control.GetFineRatio(), 10);
    EXPECT_TRUE(f.control.IsEnabled());
}

TEST(ParamControl, ConnectMovesTheListenersAndTheEditedParameter)
{
    CProbeParam first(0.0f);
    CProbeParam second(0.0f);
    {
        CParamControl control(first);
        EXPECT_EQ(first.ListenerCount(), 3);
        control.Connect(second);
        EXPECT_EQ(first.ListenerCount(), 0);
        EXPECT_EQ(second.ListenerCount(), 3);
        EXPECT_EQ(&control.GetEditedParam(), &second);
        EXPECT_EQ(&control.GetParam(), &second);

        control.StartCapture();
        control.SetNormalizedValue(1.0f);
        control.StopCapture();
        EXPECT_EQ(first.StartCalls(), 0);
        EXPECT_EQ(first.SetCalls(), 0);
        EXPECT_EQ(second.StartCalls(), 1);
        EXPECT_EQ(second.SetCalls(), 1);
        EXPECT_EQ(second.StopCalls(), 1);
    }
    EXPECT_EQ(second.ListenerCount(), 0);
}

TEST(ParamControl, ConnectInMidGestureEndsTheGestureFirst)
{
    // The new parameter outlives the control.
    CCountingParam other(kReal, 0.0f, 10.0f, 0.0f, 1.0f);
    SControl f;
    bool paramStillOpenWhenEnded = false;
    f.journal.Listen(f.control.GetCaptureEndedEvent(), "ended (check)",
                     [&] { paramStillOpenWhenEnded = f.param.IsCapturing(); });
    f.control.StartCapture();
    f.journal.Clear();

    f.control.Connect(other);
    EXPECT_EQ(f.journal.Entries(), Events({"ended", "ended (check)", "mirror ended", "changed"}));
    EXPECT_TRUE(paramStillOpenWhenEnded);
    EXPECT_FALSE(f.param.IsCapturing());
    EXPECT_EQ(f.param.stopCalls, 1);
    EXPECT_FALSE(f.control.IsCapturing());
    EXPECT_EQ(other.startCalls, 0);
    EXPECT_FLOAT_EQ(f.control.GetDisplayedValue(), 0.1f);
}

TEST(ParamControl, DestroyedInMidGestureEndsTheGestureSilently)
{
    CCountingParam param(kReal, 0.0f, 10.0f, 0.0f, 1.0f);
    CEventJournal paramEvents;
    paramEvents.Listen(param.GetCaptureEndedEvent(), "param ended");
    CRaiseCounter ownEnded;
    CRaiseCounter mirrorEnded;
    {
        CParamControl control(param);
        control.GetCaptureEndedEvent().AddListener(&ownEnded);
        control.GetParamCapture().GetCaptureEndedEvent().AddListener(&mirrorEnded);
        control.StartCapture();
        control.SetNormalizedValue(0.5f);
    }
    EXPECT_EQ(paramEvents.Entries(), Events({"param ended"}));
    EXPECT_FALSE(param.IsCapturing());
    EXPECT_EQ(param.stopCalls, 1);
    EXPECT_EQ(ownEnded.count, 0);
    EXPECT_EQ(mirrorEnded.count, 0);
    EXPECT_EQ(param.GetValue(), 5.0f);
}

TEST(ParamControl, DestroyedOutsideAGestureLeavesTheParameterAlone)
{
    CCountingParam param(kReal, 0.0f, 10.0f, 0.0f, 1.0f);
    param.StartCapture();
    {
        CParamControl control(param);
    }
    EXPECT_TRUE(param.IsCapturing());
    EXPECT_EQ(param.stopCalls, 0);
}

TEST(Enable, RaisesOnlyOnAChange)
{
    Core::CEnable enable;
    EXPECT_TRUE(enable.IsEnabled());
    CEventJournal journal;
    journal.Listen(enable.GetEnableChangedEvent(), "enable", [&] { EXPECT_FALSE(enable.IsEnabled()); });
    enable.SetEnabled(true);
    enable.SetEnabled(false);
    enable.SetEnabled(false);
    EXPECT_EQ(journal.Entries(), Events({"enable"}));
    EXPECT_FALSE(Core::CEnable(false).IsEnabled());
}
