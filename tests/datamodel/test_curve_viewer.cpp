// Curve viewer: the y position of a curve at x positions through two axis
// configurations, the orientation, relayed events and rebinding.

#include "../support/LambdaFunctions.h"
#include "DataModelTestSupport.h"

#include "Zarvo/DataModel/Controls/CurveViewer.h"
#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace Zarvo;
using DataModel::Controls::CCurveViewer;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CParamInfo;
using ZarvoTest::CEventJournal;

namespace
{

using Events = std::vector<std::string>;

constexpr int kTypeInteger = 1;
constexpr int kTypeReal = 2;

CParamInfo Axis(float min, float max, int type = kTypeReal)
{
    return CParamInfo(type, "axis", "", "", nullptr, min, max, 0.0f);
}

// A function of one variable given by a callable.
using CTestFunction = ZarvoTest::CLambdaFunction;

// A curve over the given axes, holding `f` (the identity when none).
struct SCurve
{
    CCaptureCurve curve;

    SCurve(const CParamInfo& x, const CParamInfo& y, std::function<float(float)> f = {})
    {
        curve.GetEditableInfo().SetXInfo(x);
        curve.GetEditableInfo().SetYInfo(y);
        if (f)
            curve.SetValue(CTestFunction(std::move(f)));
    }
};

void ListenToViewer(CEventJournal& journal, CCurveViewer& viewer)
{
    journal.Listen(viewer.GetChangedEvent(), "changed");
    journal.Listen(viewer.GetViewChangedEvent(), "view");
    journal.Listen(viewer.GetZoomChangedEvent(), "zoom");
    journal.Listen(viewer.GetCaptureStartedEvent(), "started");
    journal.Listen(viewer.GetCaptureEndedEvent(), "ended");
}

} // namespace

TEST(CurveViewer, AFreshViewerAnswersValueAtFromItsCurve)
{
    // y = 2x over x 0..10 and y 0..20: the y position equals the x position.
    SCurve doubling(Axis(0.0f, 10.0f), Axis(0.0f, 20.0f), [](float x) { return 2.0f * x; });
    // The stored curve's own function, the identity, over 0..1.
    SCurve identity(Axis(0.0f, 1.0f), Axis(0.0f, 1.0f));
    // y = x * x over -1..1 on both axes.
    SCurve square(Axis(-1.0f, 1.0f), Axis(-1.0f, 1.0f), [](float x) { return x * x; });

    struct SCase
    {
        SCurve* curve;
        float x;
        float expected;
    };
    const std::vector<SCase> cases = {
        {&doubling, 0.0f, 0.0f}, {&doubling, 0.25f, 0.25f}, {&doubling, 0.7f, 0.7f}, {&doubling, 1.0f, 1.0f},
        {&identity, 0.0f, 0.0f}, {&identity, 0.4f, 0.4f},   {&identity, 1.0f, 1.0f},
        {&square, 0.5f, 0.5f},   {&square, 0.0f, 1.0f},     {&square, 0.75f, 0.625f},
    };
    for (const SCase& c : cases)
    {
        CCurveViewer viewer(c.curve->curve);
        EXPECT_EQ(&viewer.GetCurve(), &c.curve->curve);
        EXPECT_FALSE(viewer.IsVertical());
        EXPECT_NEAR(viewer.ValueAt(false, c.x), c.expected, 1e-6f) << c.x;
        EXPECT_NEAR(viewer.ValueAt(true, c.x), c.expected, 1e-6f) << c.x;
    }
}

TEST(CurveViewer, ConnectRebindsBothAxesAndRaisesChangedThreeTimes)
{
    SCurve first(Axis(0.0f, 1.0f), Axis(0.0f, 1.0f));
    SCurve second(Axis(0.0f, 4.0f), Axis(0.0f, 2.0f), [](float x) { return x; });
    CCurveViewer viewer(first.curve);
    CEventJournal journal;
    ListenToViewer(journal, viewer);

    viewer.Connect(second.curve);
    EXPECT_EQ(journal.Entries(), Events({"view", "changed", "view", "changed", "changed"}));
    EXPECT_EQ(journal.Count("changed"), 3);
    EXPECT_EQ(&viewer.GetCurve(), &second.curve);
    EXPECT_EQ(&viewer.GetXViewerConfig().GetParamInfo(), &second.curve.GetInfo().GetXInfo());
    EXPECT_EQ(&viewer.GetYViewerConfig().GetParamInfo(), &second.curve.GetInfo().GetYInfo());
    // x position 0.25 is x = 1, y = 1 on 0..2.
    EXPECT_NEAR(viewer.ValueAt(false, 0.25f), 0.5f, 1e-6f);
    EXPECT_NEAR(viewer.ValueAt(false, 1.0f), 2.0f, 1e-6f);

    // The first curve is no longer heard: its value, its gestures, its axes.
    journal.Clear();
    first.curve.SetValue(CTestFunction([](float) { return 0.0f; }));
    first.curve.StartCapture();
    first.curve.GetEditableInfo().SetXInfo(Axis(0.0f, 8.0f));
    EXPECT_EQ(journal.Entries(), Events());
    EXPECT_FALSE(viewer.IsCapturing());
    first.curve.StopCapture();

    // The second one is.
    second.curve.SetValue(CTestFunction([](float x) { return 0.5f * x; }));
    EXPECT_EQ(journal.Entries(), Events({"changed"}));
    EXPECT_NEAR(viewer.ValueAt(false, 1.0f), 1.0f, 1e-6f);
    journal.Clear();
    second.curve.StartCapture();
    EXPECT_TRUE(viewer.IsCapturing());
    second.curve.StopCapture();
    EXPECT_FALSE(viewer.IsCapturing());
    EXPECT_EQ(journal.Entries(), Events({"started", "ended"}));
    journal.Clear();
    second.curve.GetEditableInfo().SetYInfo(Axis(0.0f, 4.0f));
    EXPECT_EQ(journal.Entries(), Events({"view", "changed"}));
    EXPECT_NEAR(viewer.ValueAt(false, 1.0f), 0.5f, 1e-6f);
}

TEST(CurveViewer, ConnectKeepsTheAxisSettings)
{
    SCurve first(Axis(0.0f, 1.0f), Axis(0.0f, 1.0f));
    SCurve second(Axis(0.0f, 4.0f, kTypeInteger), Axis(0.0f, 2.0f));
    CCurveViewer viewer(first.curve);
    viewer.GetXViewerConfig().SetReverse(true);
    viewer.GetYViewerConfig().SetZoom(2.0f);

    viewer.Connect(second.curve);
    EXPECT_TRUE(viewer.GetXViewerConfig().IsReversed());
    EXPECT_EQ(viewer.GetYViewerConfig().GetZoom(), 2.0f);
    // The integer axis takes its natural count from the new description.
    EXPECT_EQ(viewer.GetXViewerConfig().GetPositionsCount(), 5);
}

TEST(CurveViewer, SetVerticalRaisesOnlyOnAChange)
{
    SCurve s(Axis(0.0f, 1.0f), Axis(0.0f, 1.0f));
    CCurveViewer viewer(s.curve);
    CEventJournal journal;
    ListenToViewer(journal, viewer);

    struct SCase
    {
        bool vertical;
        Events expected;
    };
    const std::vector<SCase> cases = {
        {false, {}},
        {true, {"view", "changed"}},
        {true, {}},
        {false, {"view", "changed"}},
    };
    for (const SCase& c : cases)
    {
        journal.Clear();
        viewer.SetVertical(c.vertical);
        EXPECT_EQ(viewer.IsVertical(), c.vertical);
        EXPECT_EQ(journal.Entries(), c.expected) << c.vertical;
    }
}

TEST(CurveViewer, ValueAtIsClampedOnlyWhenAsked)
{
    struct SCase
    {
        float zoom;
        float offset;
        float curveValue; // on the y axis 0..1
        float unclamped;
        float clamped;
    };
    const std::vector<SCase> cases = {
        {2.0f, 0.0f, 1.0f, 2.0f, 1.0f}, // the y maximum, zoomed on the lower half
        {2.0f, 1.0f, 1.0f, 1.0f, 1.0f}, // ... on the upper half
        {2.0f, 1.0f, 0.0f, -1.0f, 0.0f},
        {2.0f, 0.5f, 0.5f, 0.5f, 0.5f},
        {1.0f, 0.0f, 1.5f, 1.5f, 1.0f}, // a value beyond the axis
    };
    for (const SCase& c : cases)
    {
        const float value = c.curveValue;
        SCurve s(Axis(0.0f, 1.0f), Axis(0.0f, 1.0f), [value](float) { return value; });
        CCurveViewer viewer(s.curve);
        viewer.GetYViewerConfig().SetZoom(c.zoom);
        viewer.GetYViewerConfig().SetOffset(c.offset);
        EXPECT_NEAR(viewer.ValueAt(false, 0.3f), c.unclamped, 1e-6f) << c.zoom << " " << c.offset;
        EXPECT_NEAR(viewer.ValueAt(true, 0.3f), c.clamped, 1e-6f) << c.zoom << " " << c.offset;
    }
}

TEST(CurveViewer, AnIntegerXAxisSamplesOnlyWholeValues)
{
    std::vector<float> sampled;
    SCurve s(Axis(0.0f, 10.0f, kTypeInteger), Axis(0.0f, 10.0f), [&sampled](float x) {
        sampled.push_back(x);
        return x;
    });
    CCurveViewer viewer(s.curve);
    EXPECT_EQ(viewer.GetXViewerConfig().GetPositionsCount(), 11);

    // Positions between the axis positions (never half-way) give the value
    // at the nearer one.
    for (int i = 0; i < 1000; ++i)
    {
        const float x = (static_cast<float>(i) + 0.5f) / 1000.0f;
        const float nearest = std::floor(x * 10.0f + 0.5f);
        sampled.clear();
        EXPECT_NEAR(viewer.ValueAt(false, x), nearest / 10.0f, 1e-6f) << x;
        ASSERT_EQ(sampled.size(), 1u);
        EXPECT_EQ(sampled[0], nearest) << x;
    }
}

TEST(CurveViewer, AxisSettingsRaiseViewChangedThenChanged)
{
    SCurve s(Axis(0.0f, 1.0f), Axis(0.0f, 1.0f));
    CCurveViewer viewer(s.curve);
    CEventJournal journal;
    ListenToViewer(journal, viewer);

    struct SCase
    {
        const char* name;
        std::function<void()> change;
        Events expected;
    };
    const Events zoomed = {"zoom", "view", "changed"};
    const Events viewed = {"view", "changed"};
    const std::vector<SCase> cases = {
        {"x zoom", [&] { viewer.GetXViewerConfig().SetZoom(2.0f); }, zoomed},
        {"same x zoom", [&] { viewer.GetXViewerConfig().SetZoom(2.0f); }, {}},
        {"y zoom", [&] { viewer.GetYViewerConfig().SetZoom(3.0f); }, zoomed},
        {"x offset", [&] { viewer.GetXViewerConfig().SetOffset(0.5f); }, viewed},
        {"y reverse", [&] { viewer.GetYViewerConfig().SetReverse(true); }, viewed},
        {"x positions", [&] { viewer.GetXViewerConfig().SetPositionsCount(5); }, viewed},
        {"x axis range", [&] { s.curve.GetEditableInfo().GetEditableXInfo().SetMax(2.0f); }, viewed},
        {"curve value", [&] { s.curve.SetValue(CTestFunction([](float x) { return x; })); }, {"changed"}},
        {"update", [&] { viewer.Update(); }, {"changed"}},
    };
    for (const SCase& c : cases)
    {
        journal.Clear();
        c.change();
        EXPECT_EQ(journal.Entries(), c.expected) << c.name;
    }
}

TEST(CurveViewer, RefreshPositionsGivesBothAxesTheirNaturalCounts)
{
    SCurve s(Axis(0.0f, 3.0f, kTypeInteger), Axis(0.0f, 1.0f));
    CCurveViewer viewer(s.curve);
    viewer.GetXViewerConfig().SetPositionsCount(2);
    viewer.GetYViewerConfig().SetPositionsCount(5);
    CEventJournal journal;
    ListenToViewer(journal, viewer);

    viewer.RefreshPositions();
    EXPECT_EQ(viewer.GetXViewerConfig().GetPositionsCount(), 4);
    EXPECT_EQ(viewer.GetYViewerConfig().GetPositionsCount(), -1);
    EXPECT_EQ(journal.Entries(), Events({"view", "changed", "view", "changed"}));
}

TEST(CurveViewer, NonFiniteCurveValuesPassThroughValueAt)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct SCase
    {
        float curveValue;
        float clamped;
    };
    const std::vector<SCase> cases = {{nan, 0.0f}, {inf, 1.0f}, {-inf, 0.0f}};
    for (const SCase& c : cases)
    {
        const float value = c.curveValue;
        SCurve s(Axis(0.0f, 1.0f), Axis(0.0f, 1.0f), [value](float) { return value; });
        CCurveViewer viewer(s.curve);
        const float unclamped = viewer.ValueAt(false, 0.5f);
        EXPECT_EQ(std::isnan(unclamped), std::isnan(value)) << value;
        if (!std::isnan(value))
        {
            EXPECT_EQ(unclamped, value);
        }
        EXPECT_EQ(viewer.ValueAt(true, 0.5f), c.clamped) << value;
    }
}

TEST(CurveViewer, AZeroWidthAxisGivesFinitePositions)
{
    // A blank description: both axes 0..0.
    CCaptureCurve blank;
    CCurveViewer viewer(blank);
    for (float x : {0.0f, 0.5f, 1.0f})
    {
        EXPECT_EQ(viewer.ValueAt(false, x), 0.0f) << x;
        EXPECT_EQ(viewer.ValueAt(true, x), 0.0f) << x;
    }
}

TEST(CurveViewer, DestructionLeavesTheCurvesQuiet)
{
    SCurve first(Axis(0.0f, 1.0f), Axis(0.0f, 1.0f));
    SCurve second(Axis(0.0f, 1.0f), Axis(0.0f, 1.0f));
    {
        CCurveViewer viewer(first.curve);
        viewer.Connect(second.curve);
        viewer.Connect(first.curve);
    }
    // A listener left behind would run on a destroyed viewer here.
    for (SCurve* s : {&first, &second})
    {
        s->curve.SetValue(CTestFunction([](float x) { return x; }));
        s->curve.StartCapture();
        s->curve.StopCapture();
        s->curve.GetEditableInfo().SetXInfo(Axis(0.0f, 2.0f));
        s->curve.GetEditableInfo().SetYInfo(Axis(0.0f, 2.0f));
    }
}
