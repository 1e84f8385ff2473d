// Grid: main lines on the visible positions anchored on the default value,
// subdivisions, origin lines and their order, zoom and offset, switched-off
// line sets, degenerate and unbounded settings, setters and redraws.

#include "CurveTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/CurvePlotBase.h"
#include "Zarvo/DataModel/GUIWidgets/Grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <vector>

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CGridGraphics;
using Zarvo::DataModel::GUIWidgets::CGUIGrid;
using Zarvo::DataModel::GUIWidgets::kMaxPlotCount;

namespace
{

const CColor kMain{1, 1, 1};
const CColor kSubdiv{2, 2, 2};
const CColor kOrigin{3, 3, 3};

enum EKind
{
    kMainLine,
    kSubdivLine,
    kOriginLine,
};

// One recorded grid line: vertical at x, or horizontal at y.
struct SLine
{
    bool vertical;
    int at;
    EKind kind;
};

std::vector<SLine> GridLines(const CRecordingSurface& surface, C2DSize size)
{
    std::vector<SLine> lines;
    for (const SSurfaceCall& call : surface.Drawings())
    {
        EXPECT_EQ(call.op, "line");
        const C2DPoint from = call.points.at(0);
        const C2DPoint to = call.points.at(1);
        const EKind kind = call.color == kMain ? kMainLine : call.color == kSubdiv ? kSubdivLine : kOriginLine;
        // Each pen has its own style.
        EXPECT_EQ(call.style, static_cast<int>(kind) + 1);
        if (from.x == to.x && from.y == 0 && to.y == size.height)
            lines.push_back(SLine{true, from.x, kind});
        else if (from.y == to.y && from.x == 0 && to.x == size.width)
            lines.push_back(SLine{false, from.y, kind});
        else
            ADD_FAILURE() << "not a grid line";
    }
    return lines;
}

// A grid widget over its own two axis descriptions, with one pen per kind.
struct SGrid
{
    CParamInfo xInfo;
    CParamInfo yInfo;
    CGUIGrid widget;

    SGrid(const CParamInfo& x, const CParamInfo& y, C2DSize size) : xInfo(x), yInfo(y), widget(xInfo, yInfo)
    {
        widget.SetSize(size);
        CGridGraphics& grid = widget.GetGraphics();
        grid.SetColor(kMain);
        grid.SetPenStyle(1);
        grid.SetSubdivColor(kSubdiv);
        grid.SetSubdivPenStyle(2);
        grid.SetOriginColor(kOrigin);
        grid.SetOriginPenStyle(3);
    }
    CGridGraphics& Grid() { return widget.GetGraphics(); }
    std::vector<SLine> Draw(CRecordingSurface* record = nullptr)
    {
        CRecordingSurface surface;
        Grid().Draw(surface, nullptr);
        if (record != nullptr)
            *record = surface;
        return GridLines(surface, widget.GetSize());
    }
};

// The coordinates of one kind of line in one direction, in drawing order.
std::vector<int> At(const std::vector<SLine>& lines, bool vertical, EKind kind)
{
    std::vector<int> at;
    for (const SLine& line : lines)
    {
        if (line.vertical == vertical && line.kind == kind)
            at.push_back(line.at);
    }
    return at;
}

std::set<int> Visible(const std::vector<int>& at, int length)
{
    std::set<int> visible;
    for (int a : at)
    {
        if (a >= 0 && a < length)
            visible.insert(a);
    }
    return visible;
}

} // namespace

TEST(Grid, ElevenPositionsPutTheMainLinesOnTenthsOfTheWidth)
{
    for (int width : {201, 101, 150, 37, 64})
    {
        SCOPED_TRACE(width);
        SGrid grid(Axis(0, 10), Axis(0, 1), C2DSize(width, 30));
        grid.widget.GetXViewerConfig().SetPositionsCount(11);
        grid.Grid().EnableYLines(false);

        const std::vector<SLine> lines = grid.Draw();

        std::vector<int> expected;
        for (int k = 1; k <= 10; ++k)
            expected.push_back(static_cast<int>(std::trunc(k * (width - 1) / 10.0 + 0.5)));
        EXPECT_EQ(At(lines, true, kMainLine), expected);
        EXPECT_TRUE(At(lines, true, kSubdivLine).empty());
        ASSERT_FALSE(lines.empty());
        // The origin line, on the default at the minimum, comes last.
        EXPECT_EQ(lines.back().kind, kOriginLine);
        EXPECT_EQ(lines.back().at, 0);
        EXPECT_EQ(At(lines, true, kOriginLine).size(), 1u);
    }
}

TEST(Grid, HorizontalLinesRiseFromTheOriginRowWithTheirSubdivisions)
{
    SGrid grid(Axis(0, 1), Axis(0, 10), C2DSize(30, 101));
    grid.widget.GetYViewerConfig().SetPositionsCount(11);
    grid.Grid().EnableXLines(false);
    grid.Grid().SetYSubdivCount(1);

    const std::vector<SLine> lines = grid.Draw();

    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().kind, kOriginLine);
    EXPECT_EQ(lines.front().at, 100);
    EXPECT_EQ(At(lines, false, kMainLine), (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
    // Each interval's subdivision is drawn before the main line that closes
    // it, halfway down towards the origin.
    EXPECT_EQ(At(lines, false, kSubdivLine), (std::vector<int>{95, 85, 75, 65, 55, 45, 35, 25, 15, 5}));
    EXPECT_EQ(lines[1].kind, kSubdivLine);
    EXPECT_TRUE(At(lines, true, kOriginLine).empty());
}

TEST(Grid, SubdivisionsFallEveryQuarterAlsoInTheIntervalsCutByTheEdges)
{
    // 9 positions zoomed twice on W = 401: main lines 100 pixels apart; the
    // offset puts them at 60, 160, 260 and 360, the origin (the minimum) at
    // -40, outside.
    SGrid grid(Axis(0, 10), Axis(0, 1), C2DSize(401, 20));
    grid.widget.GetXViewerConfig().SetPositionsCount(9);
    grid.widget.GetXViewerConfig().SetZoom(2.0f);
    grid.widget.GetXViewerConfig().SetOffset(0.1f);
    grid.Grid().EnableYLines(false);
    grid.Grid().SetXSubdivCount(3);

    const std::vector<SLine> lines = grid.Draw();

    EXPECT_EQ(Visible(At(lines, true, kMainLine), 401), (std::set<int>{60, 160, 260, 360}));
    // 25, 50 and 75 pixels before each main line, in the interval that the
    // left edge cuts (10, 35) and in the one that the right edge cuts (385).
    EXPECT_EQ(Visible(At(lines, true, kSubdivLine), 401),
              (std::set<int>{10, 35, 85, 110, 135, 185, 210, 235, 285, 310, 335, 385}));
}

TEST(Grid, ADefaultInTheMiddleSpreadsTheLinesSymmetrically)
{
    SGrid grid(Axis(-1, 1, 0), Axis(0, 1), C2DSize(201, 20));
    grid.widget.GetXViewerConfig().SetPositionsCount(11);
    grid.Grid().EnableYLines(false);

    const std::vector<SLine> lines = grid.Draw();

    EXPECT_EQ(At(lines, true, kOriginLine), (std::vector<int>{100}));
    const std::vector<int> main = At(lines, true, kMainLine);
    EXPECT_EQ(std::set<int>(main.begin(), main.end()),
              (std::set<int>{0, 20, 40, 60, 80, 120, 140, 160, 180, 200}));
    // Outwards from the origin: right first, then left.
    EXPECT_EQ(main.front(), 120);
    EXPECT_EQ(main[5], 80);
}

TEST(Grid, ZoomTwoWithOffsetOneHalfLeavesHalfTheLinesOutside)
{
    // The window shows 0.25 .. 0.75 of the range: the lines of 3 .. 7 of
    // 0..10; the default at the minimum lies half a window to the left.
    SGrid grid(Axis(0, 10), Axis(0, 1), C2DSize(201, 20));
    grid.widget.GetXViewerConfig().SetPositionsCount(11);
    grid.widget.GetXViewerConfig().SetZoom(2.0f);
    grid.widget.GetXViewerConfig().SetOffset(0.5f);
    grid.Grid().EnableYLines(false);

    const std::vector<SLine> lines = grid.Draw();

    EXPECT_EQ(Visible(At(lines, true, kMainLine), 201), (std::set<int>{20, 60, 100, 140, 180}));
    // The origin line follows the default out of the window; the surface
    // cuts it.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().kind, kOriginLine);
    EXPECT_EQ(lines.back().at, -99);
}

TEST(Grid, WithoutYLinesOnlyVerticalLinesAreDrawnTheOriginLast)
{
    SGrid grid(Axis(0, 10), Axis(0, 10), C2DSize(101, 51));
    grid.widget.GetXViewerConfig().SetPositionsCount(11);
    grid.widget.GetYViewerConfig().SetPositionsCount(11);
    grid.Grid().SetXSubdivCount(1);
    grid.Grid().SetYSubdivCount(1);

    // Both sets: vertical main lines, then the horizontal origin and lines,
    // then the vertical origin over everything.
    std::vector<SLine> lines = grid.Draw();
    const auto firstHorizontal =
        std::find_if(lines.begin(), lines.end(), [](const SLine& line) { return !line.vertical; });
    ASSERT_NE(firstHorizontal, lines.end());
    EXPECT_EQ(firstHorizontal->kind, kOriginLine);
    EXPECT_TRUE(std::all_of(lines.begin(), firstHorizontal, [](const SLine& line) { return line.vertical; }));
    EXPECT_TRUE(lines.back().vertical);
    EXPECT_EQ(lines.back().kind, kOriginLine);

    grid.Grid().EnableYLines(false);
    CRecordingSurface surface;
    lines = grid.Draw(&surface);
    EXPECT_TRUE(std::all_of(lines.begin(), lines.end(), [](const SLine& line) { return line.vertical; }));
    EXPECT_EQ(At(lines, true, kMainLine).size(), 10u);
    EXPECT_EQ(At(lines, true, kSubdivLine).size(), 10u);
    EXPECT_EQ(lines.back().kind, kOriginLine);
    EXPECT_EQ(At(lines, true, kOriginLine).size(), 1u);
    // The surface's state is restored.
    EXPECT_EQ(surface.calls.front().op, "save");
    EXPECT_EQ(surface.calls.back().op, "restore");

    grid.Grid().EnableXLines(false);
    EXPECT_TRUE(grid.Draw().empty());
}

TEST(Grid, AxesWithOnePositionOrOnePixelDrawOnlyOriginLines)
{
    struct SCase
    {
        const char* name;
        C2DSize size;
        int positions;
        size_t horizontalOrigins;
    };
    // One position: no main lines; the vertical origin line stays, the
    // horizontal one goes. One pixel: every main line would fall on the
    // origin.
    for (const SCase& c : {SCase{"one position", C2DSize(101, 51), 1, 0u}, SCase{"one pixel", C2DSize(1, 1), 11, 1u},
                           SCase{"continuous on one pixel", C2DSize(1, 1), -1, 0u}})
    {
        SCOPED_TRACE(c.name);
        SGrid grid(Axis(0, 10), Axis(0, 10), c.size);
        grid.widget.GetXViewerConfig().SetPositionsCount(c.positions);
        grid.widget.GetYViewerConfig().SetPositionsCount(c.positions);
        grid.Grid().SetXSubdivCount(4);

        const std::vector<SLine> lines = grid.Draw();

        EXPECT_TRUE(At(lines, true, kMainLine).empty());
        EXPECT_TRUE(At(lines, false, kMainLine).empty());
        EXPECT_TRUE(At(lines, true, kSubdivLine).empty());
        EXPECT_EQ(At(lines, true, kOriginLine).size(), 1u);
        EXPECT_EQ(At(lines, false, kOriginLine).size(), c.horizontalOrigins);
    }
    SGrid empty(Axis(0, 10), Axis(0, 10), C2DSize(0, 10));
    EXPECT_TRUE(empty.Draw().empty());
}

TEST(Grid, AContinuousAxisHasALinePerPixel)
{
    SGrid grid(Axis(0, 1), Axis(0, 1), C2DSize(40, 10));
    grid.Grid().EnableYLines(false);
    const std::vector<SLine> lines = grid.Draw();
    EXPECT_EQ(Visible(At(lines, true, kMainLine), 40).size(), 40u);
}

TEST(Grid, HugeCountsAndFarDefaultsStayBounded)
{
    // Far more positions and subdivisions than pixels.
    SGrid dense(Axis(0, 10), Axis(0, 10), C2DSize(300, 200));
    dense.widget.GetXViewerConfig().SetPositionsCount(INT_MAX);
    dense.widget.GetYViewerConfig().SetPositionsCount(INT_MAX);
    dense.Grid().SetXSubdivCount(1000000000);
    dense.Grid().SetYSubdivCount(1000000000);
    std::vector<SLine> lines = dense.Draw();
    // Positions are capped per drawing; a walk may run on past the edge
    // for a pixel and a half of lines that round onto it.
    EXPECT_LE(At(lines, true, kMainLine).size(), 3u * kMaxPlotCount);
    EXPECT_LE(lines.size(), 12u * kMaxPlotCount);
    EXPECT_EQ(Visible(At(lines, true, kMainLine), 300).size(), 300u);

    // A default far outside the window: zoom 1e6 at the far end of the range.
    SGrid far(Axis(0, 10), Axis(0, 10), C2DSize(300, 200));
    far.widget.GetXViewerConfig().SetPositionsCount(11);
    far.widget.GetXViewerConfig().SetZoom(1e6f);
    far.widget.GetXViewerConfig().SetZoomPositions(false);
    far.widget.GetXViewerConfig().SetOffset(1.0f);
    far.Grid().SetXSubdivCount(3);
    far.Grid().EnableYLines(false);
    lines = far.Draw();
    EXPECT_LE(lines.size(), 64u);
    EXPECT_EQ(Visible(At(lines, true, kMainLine), 300).size(), 11u);

    // A default with no finite position (0 on a log scale): no lines, nothing
    // converted from a non-finite value.
    SGrid log(Axis(20, 20000, 0), Axis(20, 20000, 0), C2DSize(300, 200));
    log.widget.GetXViewerConfig().SetLogScale(true);
    log.widget.GetYViewerConfig().SetLogScale(true);
    EXPECT_TRUE(log.Draw().empty());
}

TEST(Grid, SettersRedrawOnlyOnAChange)
{
    SGrid grid(Axis(0, 10), Axis(0, 10), C2DSize(30, 20));
    CGridGraphics& g = grid.Grid();
    ExpectRedrawOnlyOnChange(g, {
        [&] { g.SetColor(CColor{9, 9, 9}); },        [&] { g.SetPenStyle(4); },
        [&] { g.SetOriginColor(CColor{8, 8, 8}); },  [&] { g.SetOriginPenStyle(4); },
        [&] { g.SetSubdivColor(CColor{7, 7, 7}); },  [&] { g.SetSubdivPenStyle(4); },
        [&] { g.SetXSubdivCount(2); },               [&] { g.SetYSubdivCount(2); },
        [&] { g.EnableXLines(false); },              [&] { g.EnableYLines(false); },
    });
    EXPECT_TRUE(g.HitTest(C2DPoint(5, 5)));
    EXPECT_TRUE(g.IsTransparent());
    EXPECT_FALSE(grid.widget.IsHitTestEnabled());
}

TEST(Grid, FollowsItsConfigurationsAndAnnouncesOffsetRanges)
{
    SGrid grid(Axis(0, 10), Axis(0, 10), C2DSize(201, 101));
    grid.widget.GetXViewerConfig().SetPositionsCount(11);
    grid.Grid().EnableYLines(false);
    CRedrawCounter redraws(grid.Grid());
    CEventCounter offsetRange(grid.Grid().GetOffsetRangeEvent());

    // Another description with the default in the middle moves the lines.
    CParamInfo centred = Axis(-5, 5, 0);
    grid.widget.GetXViewerConfig().SetParamInfo(centred);
    EXPECT_GE(redraws.count, 1);
    EXPECT_EQ(At(grid.Draw(), true, kOriginLine), (std::vector<int>{100}));

    grid.widget.GetXViewerConfig().SetZoom(2.0f);
    EXPECT_EQ(offsetRange.count, 1);
    EXPECT_EQ(grid.Grid().GetXOffsetRange(), 201.0f);
    grid.widget.GetYViewerConfig().SetZoom(1.5f);
    EXPECT_EQ(offsetRange.count, 2);
    EXPECT_EQ(grid.Grid().GetYOffsetRange(), 50.5f);
    grid.widget.SetSize(C2DSize(101, 101));
    EXPECT_EQ(offsetRange.count, 3);
    EXPECT_EQ(grid.Grid().GetXOffsetRange(), 101.0f);
    grid.widget.GetXViewerConfig().SetParamInfo(grid.xInfo);
}
