// Curve grid: a grid on the axes of a curve follows the bound curve, keeps
// its orientation, and puts its vertical lines on the columns where a curve
// graph with the same settings samples.

#include "CurveTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/CurveGraph.h"
#include "Zarvo/DataModel/GUIWidgets/CurveGridViewer.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CGUICurveGridViewer;
using Zarvo::DataModel::GUIWidgets::CGUICurveViewer;

namespace
{

// The columns of the vertical lines that a drawing made.
std::set<int> VerticalLines(const CRecordingSurface& surface, int height)
{
    std::set<int> columns;
    for (const SSurfaceCall& call : surface.Drawings())
    {
        if (call.op == "line" && call.points[0].x == call.points[1].x && call.points[1].y == height)
            columns.insert(call.points[0].x);
    }
    return columns;
}

std::set<int> DrawnVerticalLines(CGUICurveGridViewer& grid)
{
    CRecordingSurface surface;
    grid.GetGraphics().Draw(surface, nullptr);
    return VerticalLines(surface, grid.GetSize().height);
}

} // namespace

TEST(CurveGrid, BindingACurveWithAnotherXRangeMovesTheLines)
{
    // Integer x axes: 0..10 has 11 positions, 0..4 five, the second
    // centred on its default 2.
    SCurve first(Axis(0, 10, 0, kTypeInteger), Axis(0, 1));
    SCurve second(Axis(0, 4, 2, kTypeInteger), Axis(0, 1));
    CGUICurveGridViewer grid(first.curve);
    grid.SetSize(C2DSize(201, 50));
    grid.GetGraphics().EnableYLines(false);
    EXPECT_EQ(DrawnVerticalLines(grid), (std::set<int>{0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200}));
    CRedrawCounter redraws(grid.GetGraphics());

    grid.GetCurveViewer().Connect(second.curve);

    EXPECT_GE(redraws.count, 1);
    EXPECT_EQ(DrawnVerticalLines(grid), (std::set<int>{0, 50, 100, 150, 200}));
    EXPECT_FALSE(grid.IsHitTestEnabled());
}

TEST(CurveGrid, AVerticalOrientationDoesNotTurnTheGrid)
{
    SCurve curve(Axis(0, 10, 0, kTypeInteger), Axis(0, 4, 0, kTypeInteger));
    CGUICurveGridViewer grid(curve.curve);
    grid.SetSize(C2DSize(101, 41));
    CRecordingSurface before;
    grid.GetGraphics().Draw(before, nullptr);

    grid.GetCurveViewer().SetVertical(true);

    CRecordingSurface after;
    grid.GetGraphics().Draw(after, nullptr);
    ASSERT_EQ(after.Drawings().size(), before.Drawings().size());
    for (size_t i = 0; i < before.Drawings().size(); ++i)
        EXPECT_EQ(after.Drawings()[i].points, before.Drawings()[i].points);
    // Vertical lines on the 11 x positions, horizontal ones on the 5 y ones.
    EXPECT_EQ(VerticalLines(after, 41).size(), 11u);
}

TEST(CurveGrid, VerticalLinesFallOnTheColumnsThatACurveGraphSamples)
{
    struct SCase
    {
        int positions;
        int width;
        float zoom;
    };
    for (const SCase& c : {SCase{5, 101, 1.0f}, SCase{5, 97, 1.0f}, SCase{11, 150, 1.0f}, SCase{9, 333, 2.0f},
                           SCase{21, 64, 4.0f}})
    {
        SCOPED_TRACE(::testing::Message() << c.positions << " positions, W = " << c.width << ", zoom " << c.zoom);
        SCurve curve(Axis(0, 1, 0), Axis(0, 1));
        CGUICurveViewer graph(curve.curve);
        CGUICurveGridViewer grid(curve.curve);
        for (auto* viewer : {&graph.GetCurveViewer(), &grid.GetCurveViewer()})
        {
            viewer->GetXViewerConfig().SetPositionsCount(c.positions);
            viewer->GetXViewerConfig().SetZoom(c.zoom);
        }
        graph.SetSize(C2DSize(c.width, 30));
        grid.SetSize(C2DSize(c.width, 30));
        grid.GetGraphics().EnableYLines(false);

        CRecordingSurface plotted;
        graph.GetGraphics().Draw(plotted, nullptr);
        std::set<int> columns;
        for (const C2DPoint& point : plotted.AllPoints())
            columns.insert(point.x);

        EXPECT_EQ(DrawnVerticalLines(grid), columns);
    }
}
