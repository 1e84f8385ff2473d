// Curve graph: where it samples the curve and what it asks the surface to
// draw, as a line or as bars, in both orientations and with sub-pixel
// coordinates; hit testing; non-finite and degenerate input; setters,
// redraws and the offset ranges; and one rendering into a bitmap.

#include "CurveTestSupport.h"

#include "../gui/GUITestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/CurveGraph.h"
#include "Zarvo/DataModel/GUIWidgets/CurvePlotBase.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <vector>

using namespace ZarvoTest;
using Zarvo::DataModel::Controls::CCurveViewer;
using Zarvo::DataModel::GUIWidgets::CCurveGraphics;
using Zarvo::DataModel::GUIWidgets::CGUICurveViewer;
using Zarvo::DataModel::GUIWidgets::kFarPixel;
using Zarvo::DataModel::GUIWidgets::kMaxPlotCount;

namespace
{

// A curve graph widget over its own curve.
struct SGraph
{
    SCurve curve;
    CGUICurveViewer widget;

    SGraph(const CParamInfo& x, const CParamInfo& y, std::function<float(float)> f, C2DSize size)
        : curve(x, y, std::move(f)), widget(curve.curve)
    {
        widget.SetSize(size);
    }
    CCurveGraphics& Graphics() { return widget.GetGraphics(); }
    CCurveViewer& Viewer() { return widget.GetCurveViewer(); }
    CRecordingSurface Draw()
    {
        CRecordingSurface surface;
        Graphics().Draw(surface, nullptr);
        return surface;
    }
};

std::vector<int> Columns(const std::vector<C2DPoint>& points)
{
    std::vector<int> columns;
    for (const C2DPoint& point : points)
        columns.push_back(point.x);
    return columns;
}

std::vector<int> EvenColumns(int first, int last, int step)
{
    std::vector<int> columns;
    for (int x = first; x <= last; x += step)
        columns.push_back(x);
    return columns;
}

} // namespace

TEST(CurveGraph, AContinuousAxisAtRateOneTakesOneSamplePerPixelWithoutClosingSegment)
{
    SGraph graph(Axis(0, 1), Axis(0, 1), Identity, C2DSize(200, 101));
    graph.Graphics().SetColor(CColor{10, 20, 30});
    graph.Graphics().SetPenStyle(3);

    const CRecordingSurface surface = graph.Draw();

    const std::vector<SSurfaceCall> drawings = surface.Drawings();
    ASSERT_EQ(drawings.size(), 1u);
    const SSurfaceCall& line = drawings[0];
    EXPECT_EQ(line.op, "polyline");
    ASSERT_EQ(line.points.size(), 200u);
    EXPECT_EQ(Columns(line.points), EvenColumns(0, 199, 1));
    EXPECT_EQ(line.points.front(), C2DPoint(0, 100));
    EXPECT_EQ(line.points.back(), C2DPoint(199, 0));
    // Values grow upwards: row (H - 1) - round(v x (H - 1)).
    EXPECT_EQ(line.points[100], C2DPoint(100, 100 - static_cast<int>(100.0 / 199.0 * 100.0 + 0.5)));
    EXPECT_EQ(line.color, (CColor{10, 20, 30}));
    EXPECT_EQ(line.style, 3);
    EXPECT_TRUE(surface.transparentText);
}

TEST(CurveGraph, AContinuousAxisAtRateOneHalfSamplesEveryOtherPixelAndClosesToTheEdge)
{
    SGraph graph(Axis(0, 1), Axis(0, 1), Identity, C2DSize(200, 101));
    graph.Graphics().SetSampleRate(0.5f);

    const std::vector<SSurfaceCall> drawings = graph.Draw().Drawings();

    ASSERT_EQ(drawings.size(), 2u);
    EXPECT_EQ(drawings[0].op, "polyline");
    EXPECT_EQ(Columns(drawings[0].points), EvenColumns(0, 198, 2));
    EXPECT_EQ(drawings[1].op, "line");
    ASSERT_EQ(drawings[1].points.size(), 2u);
    EXPECT_EQ(drawings[1].points[0], drawings[0].points.back());
    EXPECT_EQ(drawings[1].points[1], C2DPoint(199, 0));
}

TEST(CurveGraph, VisiblePositionsSetTheSamplesWhateverTheRate)
{
    for (float rate : {0.1f, 0.5f, 1.0f, 4.0f})
    {
        SCOPED_TRACE(rate);
        SGraph graph(Axis(0, 1), Axis(0, 1), Identity, C2DSize(101, 51));
        graph.Viewer().GetXViewerConfig().SetPositionsCount(5);
        graph.Graphics().SetSampleRate(rate);

        const std::vector<SSurfaceCall> drawings = graph.Draw().Drawings();

        ASSERT_EQ(drawings.size(), 1u);
        EXPECT_EQ(Columns(drawings[0].points), (std::vector<int>{0, 25, 50, 75, 100}));
    }
}

TEST(CurveGraph, DrawsNothingWithoutTwoSamplesOrWithoutLength)
{
    struct SCase
    {
        const char* name;
        C2DSize size;
        int positions;
        float rate;
        bool vertical;
    };
    const SCase cases[] = {
        {"one visible position", C2DSize(101, 51), 1, 1.0f, false},
        {"rate 0", C2DSize(200, 51), -1, 0.0f, false},
        {"negative rate", C2DSize(200, 51), -1, -1.0f, false},
        {"rate NaN", C2DSize(200, 51), -1, kNotANumber, false},
        {"rate infinite", C2DSize(200, 51), -1, kInfinity, false},
        {"rate giving no sample", C2DSize(200, 51), -1, 0.001f, false},
        {"one pixel wide", C2DSize(1, 51), -1, 2.0f, false},
        {"one pixel high, vertical", C2DSize(51, 1), -1, 2.0f, true},
        {"positions on one pixel high", C2DSize(101, 1), 5, 1.0f, false},
        {"empty", C2DSize(0, 0), 5, 1.0f, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SGraph graph(Axis(0, 1), Axis(0, 1), Identity, c.size);
        graph.Viewer().GetXViewerConfig().SetPositionsCount(c.positions);
        graph.Viewer().SetVertical(c.vertical);
        graph.Graphics().SetSampleRate(c.rate);
        for (bool bars : {false, true})
        {
            for (bool antiAlias : {false, true})
            {
                graph.Graphics().SetBarGraph(bars);
                graph.Graphics().SetAntiAlias(antiAlias);
                EXPECT_TRUE(graph.Draw().Drawings().empty());
            }
        }
    }
}

TEST(CurveGraph, OneSampleLengthAnswersNoHit)
{
    SGraph wide(Axis(0, 1), Axis(0, 1), [](float) { return 0.0f; }, C2DSize(1, 51));
    wide.Graphics().SetSampleRate(2.0f);
    for (int y = 0; y < 51; ++y)
        EXPECT_FALSE(wide.Graphics().HitTest(C2DPoint(0, y)));

    SGraph high(Axis(0, 1), Axis(0, 1), [](float) { return 0.0f; }, C2DSize(51, 1));
    high.Viewer().SetVertical(true);
    EXPECT_FALSE(high.Graphics().HitTest(C2DPoint(10, 0)));
}

TEST(CurveGraph, BarsRunFromTheDefaultRowAndBeyondTheTopForValuesAboveTheRange)
{
    SGraph graph(Axis(0, 1), Axis(0, 1, 0), [](float) { return 2.0f; }, C2DSize(5, 11));
    graph.Graphics().SetBarGraph(true);

    const std::vector<SSurfaceCall> drawings = graph.Draw().Drawings();

    ASSERT_EQ(drawings.size(), 5u);
    for (int x = 0; x < 5; ++x)
    {
        EXPECT_EQ(drawings[x].op, "line");
        EXPECT_EQ(drawings[x].points, (std::vector<C2DPoint>{C2DPoint(x, 10), C2DPoint(x, -10)}));
    }
}

TEST(CurveGraph, ABarOnItsBaseIsAPoint)
{
    // y from -1 to 1 around the default 0: base row 5 of 11; the curve
    // crosses the default at x = 0.5, column 2.
    SGraph graph(Axis(0, 1), Axis(-1, 1, 0), [](float x) { return 2.0f * x - 1.0f; }, C2DSize(5, 11));
    graph.Graphics().SetBarGraph(true);

    const std::vector<SSurfaceCall> drawings = graph.Draw().Drawings();

    ASSERT_EQ(drawings.size(), 5u);
    for (const SSurfaceCall& bar : drawings)
        EXPECT_EQ(bar.points.front().y, 5);
    EXPECT_EQ(drawings[2].op, "point");
    EXPECT_EQ(drawings[2].points.front(), C2DPoint(2, 5));
    EXPECT_EQ(drawings[0].points.back(), C2DPoint(0, 10));
    EXPECT_EQ(drawings[4].points.back(), C2DPoint(4, 0));
}

// The base row is the default's row truncated, not rounded: 0.27 of 10 rows
// is 2.7, so the bars start at row 10 - 2 = 8 (rounding would give 7).
TEST(CurveGraph, TheBaseRowOfHorizontalBarsIsTruncated)
{
    SGraph graph(Axis(0, 1), Axis(0, 1, 0.27f), [](float) { return 1.0f; }, C2DSize(3, 11));
    graph.Graphics().SetBarGraph(true);

    const std::vector<SSurfaceCall> drawings = graph.Draw().Drawings();

    ASSERT_EQ(drawings.size(), 3u);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(drawings[x].points, (std::vector<C2DPoint>{C2DPoint(x, 8), C2DPoint(x, 0)}));
}

TEST(CurveGraph, AnAntiAliasedBarWithinOnePixelOfItsBaseIsAPoint)
{
    struct SCase
    {
        float value;
        const char* op;
    };
    // H = 101: base row 100; 0.004 lies 0.4 pixel above it, 0.02 two pixels.
    // 0.009 lies 0.9 pixel above, 0.01 exactly one pixel, 0.011 1.1 pixels.
    for (const SCase& c : {SCase{0.004f, "pointF"}, SCase{0.009f, "pointF"}, SCase{0.01f, "lineF"},
                           SCase{0.011f, "lineF"}, SCase{0.02f, "lineF"}})
    {
        SCOPED_TRACE(c.value);
        SGraph graph(Axis(0, 1), Axis(0, 1, 0), [c](float) { return c.value; }, C2DSize(3, 101));
        graph.Graphics().SetBarGraph(true);
        graph.Graphics().SetAntiAlias(true);

        const std::vector<SSurfaceCall> drawings = graph.Draw().Drawings();

        ASSERT_EQ(drawings.size(), 3u);
        for (const SSurfaceCall& bar : drawings)
        {
            EXPECT_EQ(bar.op, c.op);
            EXPECT_FLOAT_EQ(bar.floatPoints.back().y, 100.0f - c.value * 100.0f);
        }
        if (std::string(c.op) == "lineF")
        {
            EXPECT_FLOAT_EQ(drawings[1].floatPoints.front().y, 100.0f);
        }
    }
}

TEST(CurveGraph, AntiAliasedLinePlacesSubPixelPoints)
{
    SGraph graph(Axis(0, 1), Axis(0, 1), [](float x) { return 0.3f * x; }, C2DSize(101, 11));
    graph.Graphics().SetAntiAlias(true);
    graph.Graphics().SetSampleRate(0.5f);

    const std::vector<SSurfaceCall> drawings = graph.Draw().Drawings();

    // 51 samples at 0, 2, .., 100: no closing segment.
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(drawings[0].op, "polylineF");
    ASSERT_EQ(drawings[0].floatPoints.size(), 51u);
    EXPECT_FLOAT_EQ(drawings[0].floatPoints[25].x, 50.0f);
    EXPECT_NEAR(drawings[0].floatPoints[25].y, 10.0f - 0.15f * 10.0f, 1e-5f);
    EXPECT_NEAR(drawings[0].floatPoints.back().y, 10.0f - 0.3f * 10.0f, 1e-5f);
}

TEST(CurveGraph, VerticalLayoutPutsXZeroOnTheTopRowAndTheMinimumInTheLeftColumn)
{
    SGraph graph(Axis(0, 1), Axis(0, 1), Identity, C2DSize(101, 51));
    graph.Viewer().SetVertical(true);

    std::vector<SSurfaceCall> drawings = graph.Draw().Drawings();

    // 51 samples down the height; the value runs across: (2k, k).
    ASSERT_EQ(drawings.size(), 1u);
    ASSERT_EQ(drawings[0].points.size(), 51u);
    for (int k = 0; k < 51; ++k)
        EXPECT_EQ(drawings[0].points[k], C2DPoint(2 * k, k));

    // Bars start in the default's column, the left one here.
    graph.Graphics().SetBarGraph(true);
    drawings = graph.Draw().Drawings();
    ASSERT_EQ(drawings.size(), 51u);
    EXPECT_EQ(drawings[0].op, "point");
    EXPECT_EQ(drawings[0].points.front(), C2DPoint(0, 0));
    EXPECT_EQ(drawings[50].points, (std::vector<C2DPoint>{C2DPoint(0, 50), C2DPoint(100, 50)}));

    // The closing segment runs to the bottom row: rate 0.3 takes 15
    // samples, the last at y = 46.7.
    graph.Graphics().SetBarGraph(false);
    graph.Graphics().SetSampleRate(0.3f);
    drawings = graph.Draw().Drawings();
    ASSERT_EQ(drawings.size(), 2u);
    EXPECT_EQ(drawings[0].points.size(), 15u);
    EXPECT_EQ(drawings[0].points.back().y, 47);
    EXPECT_EQ(drawings[1].op, "line");
    EXPECT_EQ(drawings[1].points, (std::vector<C2DPoint>{drawings[0].points.back(), C2DPoint(100, 50)}));
}

TEST(CurveGraph, LineHitTestAcceptsTwoRowsAboveAndOneBelowTheCurve)
{
    // The curve on row c = 50 in every column.
    SGraph graph(Axis(0, 1), Axis(0, 1), [](float) { return 0.5f; }, C2DSize(101, 101));
    for (int x : {0, 37, 100})
    {
        EXPECT_FALSE(graph.Graphics().HitTest(C2DPoint(x, 47)));
        for (int y = 48; y <= 51; ++y)
            EXPECT_TRUE(graph.Graphics().HitTest(C2DPoint(x, y))) << y;
        EXPECT_FALSE(graph.Graphics().HitTest(C2DPoint(x, 52)));
    }
}

TEST(CurveGraph, BarHitTestAcceptsTheBarBetweenBaseAndCurve)
{
    // Base at the bottom row (default 0), curve on row 50.
    SGraph graph(Axis(0, 1), Axis(0, 1, 0), [](float) { return 0.5f; }, C2DSize(101, 101));
    graph.Graphics().SetBarGraph(true);
    EXPECT_FALSE(graph.Graphics().HitTest(C2DPoint(10, 49)));
    EXPECT_TRUE(graph.Graphics().HitTest(C2DPoint(10, 50)));
    EXPECT_TRUE(graph.Graphics().HitTest(C2DPoint(10, 99)));

    // A curve below its base (default 1 at the top): the bar hangs down.
    SGraph hanging(Axis(0, 1), Axis(0, 1, 1), [](float) { return 0.5f; }, C2DSize(101, 101));
    hanging.Graphics().SetBarGraph(true);
    EXPECT_TRUE(hanging.Graphics().HitTest(C2DPoint(10, 0)));
    EXPECT_TRUE(hanging.Graphics().HitTest(C2DPoint(10, 50)));
    EXPECT_FALSE(hanging.Graphics().HitTest(C2DPoint(10, 51)));
}

TEST(CurveGraph, NonFiniteSamplesAreLeftOutInEveryMode)
{
    // NaN from 0.3 to 0.5 and infinities near 0.7 and 0.9 of the x range:
    // four runs of finite samples.
    const auto f = [](float x) {
        if (x > 0.3f && x < 0.5f)
            return kNotANumber;
        if (x > 0.7f && x < 0.72f)
            return kInfinity;
        if (x > 0.9f && x < 0.91f)
            return -kInfinity;
        return x;
    };
    for (bool vertical : {false, true})
    {
        for (bool antiAlias : {false, true})
        {
            for (bool bars : {false, true})
            {
                SCOPED_TRACE(::testing::Message() << "vertical " << vertical << " anti-alias " << antiAlias
                                                  << " bars " << bars);
                SGraph graph(Axis(0, 1), Axis(0, 1, 0), f, C2DSize(200, 200));
                graph.Viewer().SetVertical(vertical);
                graph.Graphics().SetAntiAlias(antiAlias);
                graph.Graphics().SetBarGraph(bars);

                const CRecordingSurface surface = graph.Draw();

                for (const C2DPoint& point : surface.AllPoints())
                {
                    EXPECT_TRUE(point.x >= 0 && point.x < 200 && point.y >= 0 && point.y < 200);
                }
                for (const C2DFloatPoint& point : surface.AllFloatPoints())
                {
                    EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
                    EXPECT_TRUE(point.x >= 0.0f && point.x < 200.0f && point.y >= 0.0f && point.y < 200.0f);
                }
                const size_t samples = surface.AllPoints().size() + surface.AllFloatPoints().size();
                if (bars)
                {
                    // One call per finite sample, none for the others.
                    EXPECT_LT(surface.Drawings().size(), 200u * 0.78);
                    EXPECT_GT(surface.Drawings().size(), 200u * 0.76);
                }
                else
                {
                    EXPECT_EQ(surface.Count(antiAlias ? "polylineF" : "polyline"), 4);
                    EXPECT_EQ(surface.Drawings().size(), 4u);
                    EXPECT_GT(samples, 200u * 0.76);
                    EXPECT_LT(samples, 200u * 0.78);
                }
            }
        }
    }
}

TEST(CurveGraph, ALoneFiniteSampleIsAPointAndAClosingSegmentNeedsBothEnds)
{
    // Rate 0.5 on W = 200 over x 0..199: samples at x = 0, 2, .., 198; only
    // the one at 100 is finite.
    SGraph graph(Axis(0, 199), Axis(0, 1), [](float x) { return std::fabs(x - 100.0f) < 0.01f ? 0.0f : kNotANumber; },
                 C2DSize(200, 11));
    graph.Graphics().SetSampleRate(0.5f);
    std::vector<SSurfaceCall> drawings = graph.Draw().Drawings();
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(drawings[0].op, "point");
    EXPECT_EQ(drawings[0].points.front(), C2DPoint(100, 10));

    // The last sample alone, with a finite far edge: one segment, no point.
    graph.curve.Set([](float x) { return x > 197.5f ? 0.5f : kNotANumber; });
    drawings = graph.Draw().Drawings();
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(drawings[0].op, "line");
    EXPECT_EQ(drawings[0].points, (std::vector<C2DPoint>{C2DPoint(198, 5), C2DPoint(199, 5)}));

    // A non-finite far edge: no closing segment.
    graph.curve.Set([](float x) { return x < 198.5f ? 0.5f : kInfinity; });
    drawings = graph.Draw().Drawings();
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(drawings[0].op, "polyline");
    EXPECT_EQ(drawings[0].points.back(), C2DPoint(198, 5));
}

TEST(CurveGraph, FarValuesAreHeldWithinTheSurfacesReach)
{
    SGraph graph(Axis(0, 1), Axis(0, 1), [](float x) { return x < 0.5f ? 1e30f : -1e30f; }, C2DSize(50, 50));
    for (bool antiAlias : {false, true})
    {
        for (bool bars : {false, true})
        {
            graph.Graphics().SetAntiAlias(antiAlias);
            graph.Graphics().SetBarGraph(bars);
            const CRecordingSurface surface = graph.Draw();
            EXPECT_FALSE(surface.Drawings().empty());
            for (const C2DPoint& point : surface.AllPoints())
                EXPECT_LE(std::abs(point.y), kFarPixel + 50);
            for (const C2DFloatPoint& point : surface.AllFloatPoints())
                EXPECT_LE(std::fabs(point.y), static_cast<float>(kFarPixel) + 50.0f);
        }
    }
    // Far above: no line there, but a bar from the base up to it.
    EXPECT_TRUE(graph.Graphics().HitTest(C2DPoint(10, 10)));
    graph.Graphics().SetBarGraph(false);
    EXPECT_FALSE(graph.Graphics().HitTest(C2DPoint(10, 10)));
}

TEST(CurveGraph, SampleCountsAreCappedPerDrawing)
{
    SGraph graph(Axis(0, 1), Axis(0, 1), Identity, C2DSize(400, 101));
    graph.Graphics().SetSampleRate(1e9f);
    std::vector<SSurfaceCall> drawings = graph.Draw().Drawings();
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(drawings[0].points.size(), static_cast<size_t>(kMaxPlotCount));
    EXPECT_EQ(drawings[0].points.back(), C2DPoint(399, 0));
    EXPECT_EQ(graph.Graphics().GetSampleRate(), 1e9f);

    graph.Graphics().SetSampleRate(1.0f);
    graph.Viewer().GetXViewerConfig().SetPositionsCount(INT_MAX);
    drawings = graph.Draw().Drawings();
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(drawings[0].points.size(), static_cast<size_t>(kMaxPlotCount));
    EXPECT_EQ(drawings[0].points.back(), C2DPoint(399, 0));
}

TEST(CurveGraph, SettersRedrawOnlyOnAChange)
{
    SGraph graph(Axis(0, 1), Axis(0, 1), Identity, C2DSize(30, 20));
    CCurveGraphics& graphics = graph.Graphics();
    ExpectRedrawOnlyOnChange(graphics, {
        [&] { graphics.SetColor(CColor{1, 2, 3}); },  [&] { graphics.SetPenStyle(2); },
        [&] { graphics.SetBarGraph(true); },          [&] { graphics.SetSampleRate(0.5f); },
        [&] { graphics.SetAntiAlias(true); },         [&] { graphics.SetSampleRate(kNotANumber); },
    });
    EXPECT_EQ(graphics.GetColor(), (CColor{1, 2, 3}));
    EXPECT_EQ(graphics.GetPenStyle(), 2);
    EXPECT_TRUE(graphics.IsBarGraph());
    EXPECT_TRUE(graphics.GetAntiAlias());
}

TEST(CurveGraph, CurveAndMappingChangesRedrawTheWholeGraph)
{
    SGraph graph(Axis(0, 1), Axis(0, 1), Identity, C2DSize(30, 20));
    CRedrawCounter redraws(graph.Graphics());

    graph.curve.Set([](float) { return 0.25f; });
    EXPECT_EQ(redraws.count, 1);
    graph.Viewer().GetYViewerConfig().SetOffset(0.5f);
    EXPECT_GE(redraws.count, 2);
    const int before = redraws.count;
    graph.Viewer().SetVertical(true);
    EXPECT_GT(redraws.count, before);
    EXPECT_EQ(redraws.last, C2DRectangle(0, 0, 30, 20));
}

TEST(CurveGraph, OffsetRangesFollowZoomAndSize)
{
    SGraph graph(Axis(0, 1), Axis(0, 1), Identity, C2DSize(30, 20));
    CEventCounter offsetRange(graph.Graphics().GetOffsetRangeEvent());
    EXPECT_EQ(graph.Graphics().GetXOffsetRange(), 0.0f);
    EXPECT_EQ(graph.Graphics().GetYOffsetRange(), 0.0f);

    graph.Viewer().GetXViewerConfig().SetZoom(2.0f);
    EXPECT_EQ(offsetRange.count, 1);
    EXPECT_EQ(graph.Graphics().GetXOffsetRange(), 30.0f);
    graph.Viewer().GetYViewerConfig().SetZoom(3.0f);
    EXPECT_EQ(offsetRange.count, 2);
    EXPECT_EQ(graph.Graphics().GetYOffsetRange(), 40.0f);
    graph.widget.SetSize(C2DSize(60, 20));
    EXPECT_EQ(offsetRange.count, 3);
    EXPECT_EQ(graph.Graphics().GetXOffsetRange(), 60.0f);
    graph.Viewer().GetXViewerConfig().SetOffset(0.5f);
    EXPECT_EQ(offsetRange.count, 3);
}

TEST(CurveGraph, TheWidgetIsDisplayOnlyAndFollowsItsCurve)
{
    SCurve other(Axis(0, 1), Axis(0, 1), [](float) { return 1.0f; });
    SGraph graph(Axis(0, 1), Axis(0, 1), [](float) { return 0.5f; }, C2DSize(11, 11));
    EXPECT_FALSE(graph.widget.IsHitTestEnabled());
    EXPECT_TRUE(graph.Graphics().IsTransparent());
    EXPECT_EQ(&graph.widget.GetGraphics(), &graph.Graphics());

    // Rebinding draws the other curve.
    graph.Viewer().Connect(other.curve);
    const std::vector<SSurfaceCall> drawings = graph.Draw().Drawings();
    ASSERT_EQ(drawings.size(), 1u);
    for (const C2DPoint& point : drawings[0].points)
        EXPECT_EQ(point.y, 0);
}

TEST(CurveGraph, RendersAConstantCurveOnTheDefaultRowOnly)
{
    // Default 0.25 of 0..1 on H = 41: row 40 - round(10) = 30.
    const CColor red{200, 30, 40};
    SGraph graph(Axis(0, 1), Axis(0, 1, 0.25f), [](float) { return 0.25f; }, C2DSize(60, 41));
    graph.Graphics().SetColor(red);
    CTestCanvas canvas(60, 41);

    graph.widget.GetRecursiveGraphics().Draw(canvas.Surface(), nullptr);

    for (int x = 0; x < 60; ++x)
    {
        EXPECT_EQ(canvas.Pixel(x, 30), red) << x;
        EXPECT_NE(canvas.Pixel(x, 29), red) << x;
        EXPECT_NE(canvas.Pixel(x, 31), red) << x;
    }
    EXPECT_EQ(canvas.Pixel(30, 10), canvas.Pixel(0, 0));
}
