// XY curves: one curve plotted against another as a polyline or dots, with
// integer or sub-pixel points; point counts, non-finite values, setters,
// redraws and the offset ranges.

#include "CurveTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/CurvePlotBase.h"
#include "Zarvo/DataModel/GUIWidgets/XYCurves.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <vector>

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CXYCurvesGraphics;
using Zarvo::DataModel::GUIWidgets::CXYCurvesViewer;
using Zarvo::DataModel::GUIWidgets::kMaxPlotCount;

namespace
{

// An XY view over its own two curves, f giving x and g giving y, each
// over 0..1 axes.
struct SXYView
{
    SCurve x;
    SCurve y;
    CXYCurvesViewer widget;

    SXYView(std::function<float(float)> f, std::function<float(float)> g, C2DSize size)
        : x(Axis(0, 1), Axis(0, 1), std::move(f)), y(Axis(0, 1), Axis(0, 1), std::move(g)),
          widget(x.curve, y.curve)
    {
        widget.SetSize(size);
    }
    CXYCurvesGraphics& Graphics() { return widget.GetGraphics(); }
    CRecordingSurface Draw()
    {
        CRecordingSurface surface;
        Graphics().Draw(surface, nullptr);
        return surface;
    }
};

} // namespace

TEST(XYCurves, TwoIdentitiesDrawTheDiagonalFromBottomLeftToTopRight)
{
    SXYView view(Identity, Identity, C2DSize(101, 51));
    view.Graphics().SetGraphStyle(CXYCurvesGraphics::kCurve);
    view.Graphics().SetColor(CColor{5, 6, 7});
    view.Graphics().SetPenStyle(1);

    const CRecordingSurface surface = view.Draw();

    const std::vector<SSurfaceCall> drawings = surface.Drawings();
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(drawings[0].op, "polyline");
    const std::vector<C2DPoint>& points = drawings[0].points;
    ASSERT_EQ(points.size(), 1024u);
    EXPECT_EQ(points.front(), C2DPoint(0, 50));
    EXPECT_EQ(points.back(), C2DPoint(100, 0));
    for (const C2DPoint& point : points)
        EXPECT_LE(std::abs(2 * (50 - point.y) - point.x), 2);
    EXPECT_EQ(drawings[0].color, (CColor{5, 6, 7}));
    EXPECT_EQ(drawings[0].style, 1);
    EXPECT_EQ(surface.calls.front().op, "save");
    EXPECT_EQ(surface.calls.back().op, "restore");
}

TEST(XYCurves, DotsTakeOnePointPerValueOfT)
{
    SXYView view(Identity, [](float t) { return 1.0f - t; }, C2DSize(11, 21));
    view.Graphics().SetPointsCount(2);

    std::vector<SSurfaceCall> drawings = view.Draw().Drawings();
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(drawings[0].op, "points");
    EXPECT_EQ(drawings[0].points, (std::vector<C2DPoint>{C2DPoint(0, 0), C2DPoint(10, 20)}));

    view.Graphics().SetAntiAlias(true);
    view.Graphics().SetPointsCount(5);
    drawings = view.Draw().Drawings();
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(drawings[0].op, "pointsF");
    ASSERT_EQ(drawings[0].floatPoints.size(), 5u);
    EXPECT_FLOAT_EQ(drawings[0].floatPoints[1].x, 2.5f);
    EXPECT_FLOAT_EQ(drawings[0].floatPoints[1].y, 5.0f);

    view.Graphics().SetGraphStyle(CXYCurvesGraphics::kCurve);
    EXPECT_EQ(view.Draw().Drawings().at(0).op, "polylineF");
}

TEST(XYCurves, OneOrNoPointDrawsNothing)
{
    SXYView view(Identity, Identity, C2DSize(11, 11));
    for (int count : {1, 0, -5})
    {
        view.Graphics().SetPointsCount(count);
        EXPECT_TRUE(view.Draw().calls.empty()) << count;
    }
}

TEST(XYCurves, SettingThePointsCountRedrawsWithIt)
{
    SXYView view(Identity, Identity, C2DSize(30, 20));
    CRedrawCounter redraws(view.Graphics());

    view.Graphics().SetPointsCount(10);

    EXPECT_EQ(redraws.count, 1);
    EXPECT_EQ(redraws.last, C2DRectangle(0, 0, 30, 20));
    EXPECT_EQ(view.Graphics().GetPointsCount(), 10);
    EXPECT_EQ(view.Draw().AllPoints().size(), 10u);
}

TEST(XYCurves, PointCountsAreCappedPerDrawingButKept)
{
    SXYView view(Identity, Identity, C2DSize(30, 20));
    view.Graphics().SetPointsCount(INT_MAX);
    EXPECT_EQ(view.Graphics().GetPointsCount(), INT_MAX);
    const std::vector<C2DPoint> points = view.Draw().AllPoints();
    EXPECT_EQ(points.size(), static_cast<size_t>(kMaxPlotCount));
    EXPECT_EQ(points.back(), C2DPoint(29, 0));
}

TEST(XYCurves, PointsWhereEitherCurveIsNotFiniteAreLeftOut)
{
    SXYView view(
        [](float t) { return t > 0.2f && t < 0.4f ? kNotANumber : t; },
        [](float t) { return t > 0.6f && t < 0.8f ? kInfinity : t; }, C2DSize(101, 101));
    view.Graphics().SetPointsCount(101);
    for (bool antiAlias : {false, true})
    {
        for (auto style : {CXYCurvesGraphics::kDots, CXYCurvesGraphics::kCurve})
        {
            view.Graphics().SetAntiAlias(antiAlias);
            view.Graphics().SetGraphStyle(style);
            const CRecordingSurface surface = view.Draw();
            ASSERT_EQ(surface.Drawings().size(), 1u);
            // t = 0.21 .. 0.39 and 0.61 .. 0.79 go: 19 points each.
            if (antiAlias)
            {
                EXPECT_EQ(surface.AllFloatPoints().size(), 63u);
                for (const C2DFloatPoint& point : surface.AllFloatPoints())
                    EXPECT_NEAR(point.x + point.y, 100.0f, 1e-3f);
            }
            else
            {
                EXPECT_EQ(surface.AllPoints().size(), 63u);
                for (const C2DPoint& point : surface.AllPoints())
                    EXPECT_EQ(point.x + point.y, 100);
            }
        }
    }
}

TEST(XYCurves, SettersRedrawOnlyOnAChange)
{
    SXYView view(Identity, Identity, C2DSize(30, 20));
    CXYCurvesGraphics& graphics = view.Graphics();
    ExpectRedrawOnlyOnChange(graphics, {
        [&] { graphics.SetColor(CColor{1, 2, 3}); },
        [&] { graphics.SetPenStyle(4); },
        [&] { graphics.SetGraphStyle(CXYCurvesGraphics::kCurve); },
        [&] { graphics.SetAntiAlias(true); },
        [&] { graphics.SetPointsCount(7); },
    });
    EXPECT_EQ(graphics.GetGraphStyle(), CXYCurvesGraphics::kCurve);
    EXPECT_TRUE(graphics.GetAntiAlias());
    EXPECT_TRUE(graphics.HitTest(C2DPoint(3, 3)));
    EXPECT_FALSE(view.widget.IsHitTestEnabled());

    // Either curve's change redraws.
    CRedrawCounter redraws(graphics);
    view.x.Set([](float t) { return t * 0.5f; });
    view.y.Set([](float t) { return t * 0.5f; });
    EXPECT_EQ(redraws.count, 2);
}

TEST(XYCurves, ZoomingTheXCurvesValuesRaisesTheXOffsetRangeToTheWidth)
{
    SXYView view(Identity, Identity, C2DSize(30, 20));
    CEventCounter offsetRange(view.Graphics().GetOffsetRangeEvent());
    EXPECT_EQ(view.Graphics().GetXOffsetRange(), 0.0f);

    view.widget.GetXCurveViewer().GetYViewerConfig().SetZoom(2.0f);

    EXPECT_EQ(offsetRange.count, 1);
    EXPECT_EQ(view.Graphics().GetXOffsetRange(), 30.0f);
    EXPECT_EQ(view.Graphics().GetYOffsetRange(), 0.0f);

    // The y curve's values set the vertical range; the size scales both.
    view.widget.GetYCurveViewer().GetYViewerConfig().SetZoom(3.0f);
    EXPECT_EQ(view.Graphics().GetYOffsetRange(), 40.0f);
    view.widget.SetSize(C2DSize(60, 10));
    EXPECT_EQ(offsetRange.count, 3);
    EXPECT_EQ(view.Graphics().GetXOffsetRange(), 60.0f);
    EXPECT_EQ(view.Graphics().GetYOffsetRange(), 20.0f);
}
