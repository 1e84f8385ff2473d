// The plotting elements in a skin window: curve graphs, XY curves, grids,
// curve scales, rulers, the colour scale and the colour map, each bound to
// curves, surfaces and parameter descriptions of the skin's own model;
// their attributes, the grid's warning, and the graph settings they publish.
#include "SkinWindowTestSupport.h"

#include "../widgets/CurveTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/ColorScale.h"
#include "Zarvo/DataModel/GUIWidgets/CurveGraph.h"
#include "Zarvo/DataModel/GUIWidgets/CurveGridViewer.h"
#include "Zarvo/DataModel/GUIWidgets/CurveRuler.h"
#include "Zarvo/DataModel/GUIWidgets/Grid.h"
#include "Zarvo/DataModel/GUIWidgets/Ruler.h"
#include "Zarvo/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Zarvo/DataModel/GUIWidgets/XYCurves.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>

using namespace SkinUITest;

namespace
{

namespace W = Zarvo::DataModel::GUIWidgets;
using ZarvoTest::CRecordingSurface;
using ZarvoTest::SSurfaceCall;

// The model of the skins below: two parameter descriptions, a curve over
// them, two curves of t for the XY graph and a surface over the unit square.
const char* const kModel = R"XML(
<PARAM id="gain" min="-12" max="12" default="0" positions_count="5"/>
<PARAM id="freq" min="0" max="10" default="0" positions_count="11"/>
<FORMULA_CURVE id="response" formula="8*sin(x*0.7)" x_min="0" x_max="10" x_default="0"
               y_min="-12" y_max="12" y_default="0"/>
<FORMULA_CURVE id="cx" formula="cos(t*6.2832)" variable="t" x_min="0" x_max="1" y_min="-1" y_max="1"/>
<FORMULA_CURVE id="cy" formula="sin(t*6.2832)" variable="t" x_min="0" x_max="1" y_min="-1" y_max="1"/>
<FORMULA_SURFACE id="field" formula="x*y" x_min="0" x_max="1" y_min="0" y_max="1" z_min="0" z_max="1"/>)XML";

// Every element of the family, each bound to objects of the model: a curve
// graph over its grid with the curve's scales, XY curves over a grid with a
// ruler, the colour scale of the gain and the colour map of a surface. The
// scales reach half a label beyond the graph (their margins) so that no
// end label is cut, and line up with the grid lines.
const char* const kAllElements = R"(
<ROW spacing="6" v_align="top">
  <COLUMN spacing="0">
    <ROW spacing="2">
      <CURVE_YSCALE curve_id="response" y_positions_count="5" content="{value}" value_format=".0" width="34" height="134"
                    v_margin="7" text_v_align="center"/>
      <LAYER_STACK>
        <CURVE_GRID curve_id="response" x_positions_count="6" y_positions_count="5" x_subdiv_count="1"
                    y_subdiv_count="1" width="200" height="120" color="#3c4650" origin_color="#8090a0"
                    subdiv_color="#262c32"/>
        <CURVE_GRAPH curve_id="response" width="200" height="120" color="#ffc020"/>
      </LAYER_STACK>
    </ROW>
    <ROW spacing="0" h_align="left">
      <CELL width="21" height="1"/>
      <CURVE_XSCALE curve_id="response" x_positions_count="6" content="{value}" value_format=".0" width="230" height="16"
                    h_margin="15" text_h_align="center"/>
    </ROW>
  </COLUMN>
  <COLUMN spacing="2">
    <LAYER_STACK>
      <GRID x_param_info_id="gain.info" y_param_info_id="gain.info" x_positions_count="5" y_positions_count="5"
            width="120" height="120" color="#3c4650" origin_color="#8090a0"/>
      <XY_CURVES_GRAPH x_curve_id="cx" y_curve_id="cy" graph_style="curve" width="120" height="120"
                       color="#40e0a0"/>
    </LAYER_STACK>
    <RULER param_info_id="gain.info" positions_count="5" content="{value}" value_format=".0" width="140" margin="10"
           text_h_align="center"/>
  </COLUMN>
  <COLOR_SCALE param_info_id="gain.info" orientation="vertical" width="14" height="120"
               low_color="#0020ff" high_color="#ff2000"/>
  <SURFACE_COLORMAP_2DPLOT surface_id="field" width="120" height="120" low_color="#0020ff" high_color="#ff2000"/>
</ROW>)";

const Zarvo::Containers::CColor kBlack{0, 0, 0};

// What the graphics draws, recorded.
CRecordingSurface Record(const Zarvo::Graphics::I2DGraphics& graphics)
{
    CRecordingSurface surface;
    graphics.Draw(surface, nullptr);
    return surface;
}

class PlotElementsTest : public SkinWindowTest
{
protected:
    void SetUp() override
    {
        SkinWindowTest::SetUp();
        host.SetSize(C2DSize(580, 300));
    }

    bool OpenWithModel(const std::string& body, const std::string& root = R"( margin="0")")
    {
        const bool opened = Open(std::string(kModel) + body, root);
        if (!opened)
        {
            for (const auto& entry : skin->GetMessageLog().GetEntries())
                ADD_FAILURE() << entry.code << ": " << entry.text.GetString();
        }
        return opened;
    }

    ModelTypes::ConstParam* FindConstParam(const char* id)
    {
        return FindModelObject<ModelTypes::ConstParam>(skin->GetSkinModel().GetAllObjects(), id, false);
    }

    // The whole skin window as pixels, written to the file that
    // ZARVO_PLOT_ELEMENTS_PNG names, when it names one.
    void SavePicture()
    {
        const char* path = std::getenv("ZARVO_PLOT_ELEMENTS_PNG");
        if (path == nullptr)
            return;
        const C2DSize size = skin->GetSize();
        std::vector<uint32_t> words;
        for (int y = 0; y < size.height; ++y)
        {
            for (int x = 0; x < size.width; ++x)
                words.push_back(Pixel(x, y));
        }
        const std::vector<std::uint8_t> png = ZarvoTest::CPngWriter::EncodeRGBA(size.width, size.height, words);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
};

// The display text of a value.
std::string TextOf(const Zarvo::DataModel::Objects::IParamValueToText& format, float value)
{
    char* text = nullptr;
    format.ToText(text, value);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

// Whether two opaque pixels differ by at most `tolerance` in each channel.
bool Near(uint32_t pixel, uint32_t expected, int tolerance)
{
    for (int shift : {0, 8, 16, 24})
    {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (a - b > tolerance || b - a > tolerance)
            return false;
    }
    return true;
}

uint32_t Word(const Zarvo::Containers::CColor& color)
{
    return 0xFF000000u | (uint32_t(color.red) << 16) | (uint32_t(color.green) << 8) | color.blue;
}

TEST_F(PlotElementsTest, EveryElementBuildsBoundToTheObjectsOfItsOwnModel)
{
    CRecordingReports reports;
    ASSERT_TRUE(OpenWithModel(kAllElements, R"( margin="4" text_color="#d0d8e0")"));
    EXPECT_TRUE(reports.titles.empty());
    EXPECT_EQ(skin->GetMessageLog().GetCodeCount(1), 0u);
    EXPECT_EQ(skin->GetMessageLog().GetCodeCount(0), 0u);

    // Each widget's axes are those of the object that it names, not the
    // fallbacks'.
    W::CGUICurveViewer* graph = Find<W::CGUICurveViewer>();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetCurveViewer().GetXViewerConfig().GetParamInfo().GetMax(), 10.0f);
    EXPECT_EQ(graph->GetCurveViewer().GetYViewerConfig().GetParamInfo().GetMin(), -12.0f);
    W::CGUICurveGridViewer* curveGrid = Find<W::CGUICurveGridViewer>();
    ASSERT_NE(curveGrid, nullptr);
    EXPECT_EQ(curveGrid->GetCurveViewer().GetXViewerConfig().GetParamInfo().GetMax(), 10.0f);
    for (W::CGUICurveRuler* scale :
         {static_cast<W::CGUICurveRuler*>(Find<W::CGUIXCurveRuler>()),
          static_cast<W::CGUICurveRuler*>(Find<W::CGUIYCurveRuler>())})
    {
        ASSERT_NE(scale, nullptr);
        EXPECT_EQ(scale->GetCurveViewer().GetYViewerConfig().GetParamInfo().GetMax(), 12.0f);
    }
    W::CXYCurvesViewer* xy = Find<W::CXYCurvesViewer>();
    ASSERT_NE(xy, nullptr);
    EXPECT_EQ(xy->GetXCurveViewer().GetYViewerConfig().GetParamInfo().GetMin(), -1.0f);
    EXPECT_EQ(xy->GetYCurveViewer().GetYViewerConfig().GetParamInfo().GetMin(), -1.0f);
    W::CGUIGrid* grid = Find<W::CGUIGrid>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetXViewerConfig().GetParamInfo().GetMin(), -12.0f);
    EXPECT_EQ(grid->GetYViewerConfig().GetParamInfo().GetMin(), -12.0f);
    W::CGUIRuler* ruler = Find<W::CGUIRuler>();
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(ruler->GetViewerConfig().GetParamInfo().GetMax(), 12.0f);
    W::CGUIColorScaleViewer* scale = Find<W::CGUIColorScaleViewer>();
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->GetViewerConfig().GetParamInfo().GetMax(), 12.0f);
    W::CGUISurfaceColorMap* map = Find<W::CGUISurfaceColorMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetSurfaceViewer().GetZViewerConfig().GetParamInfo().GetMax(), 1.0f);

    // None of them takes the pointer.
    for (G::ILightWidget* widget : std::initializer_list<G::ILightWidget*>{graph, curveGrid, xy, grid, ruler, scale,
                                                                          map})
        EXPECT_FALSE(widget->IsHitTestEnabled());

    // The curve, smoothed, in its colour: 8 sin(0.7 x) peaks at x = 2.24,
    // 45 columns in, near the top; it passes the middle row at x = 0.
    const C2DPoint graphAt = graph->GetAbsolutePosition();
    // The row of a column where the curve's colour shows the most.
    auto curveRow = [&](int column)
    {
        int best = -1;
        int bestWeight = 64;
        for (int row = 0; row < 120; ++row)
        {
            const uint32_t pixel = Pixel(graphAt.x + column, graphAt.y + row);
            const int weight = static_cast<int>((pixel >> 16) & 0xFF) + static_cast<int>((pixel >> 8) & 0xFF) -
                               2 * static_cast<int>(pixel & 0xFF);
            if (weight > bestWeight)
            {
                best = row;
                bestWeight = weight;
            }
        }
        return best;
    };
    EXPECT_NEAR(curveRow(45), 20, 2);
    EXPECT_NEAR(curveRow(1), 58, 2);
    // The colour scale: the high colour on top, the low one at the bottom.
    const C2DPoint scaleAt = scale->GetAbsolutePosition();
    EXPECT_TRUE(Near(Pixel(scaleAt.x + 7, scaleAt.y), 0xFFFF2000u, 16));
    EXPECT_TRUE(Near(Pixel(scaleAt.x + 7, scaleAt.y + 119), 0xFF0020FFu, 16));
    // The colour map of x y: low at the bottom left, high at the top right.
    const C2DPoint mapAt = map->GetAbsolutePosition();
    EXPECT_TRUE(Near(Pixel(mapAt.x, mapAt.y + 119), 0xFF0020FFu, 16));
    EXPECT_TRUE(Near(Pixel(mapAt.x + 119, mapAt.y), 0xFFFF2000u, 16));
    SavePicture();
}

TEST_F(PlotElementsTest, EachGraphKnowsOnlyItsOwnStyleWord)
{
    ASSERT_TRUE(OpenWithModel(R"(
<CURVE_GRAPH curve_id="response" graph_style="bargraph"/>
<CURVE_GRAPH curve_id="response" graph_style="curve"/>
<XY_CURVES_GRAPH x_curve_id="cx" y_curve_id="cy" graph_style="bargraph"/>
<XY_CURVES_GRAPH x_curve_id="cx" y_curve_id="cy" graph_style="curve"/>
<XY_CURVES_GRAPH x_curve_id="cx" y_curve_id="cy"/>)"));
    EXPECT_TRUE(Find<W::CGUICurveViewer>(0)->GetGraphics().IsBarGraph());
    EXPECT_FALSE(Find<W::CGUICurveViewer>(1)->GetGraphics().IsBarGraph());
    EXPECT_EQ(Find<W::CXYCurvesViewer>(0)->GetGraphics().GetGraphStyle(), W::CXYCurvesGraphics::kDots);
    EXPECT_EQ(Find<W::CXYCurvesViewer>(1)->GetGraphics().GetGraphStyle(), W::CXYCurvesGraphics::kCurve);
    EXPECT_EQ(Find<W::CXYCurvesViewer>(2)->GetGraphics().GetGraphStyle(), W::CXYCurvesGraphics::kDots);
}

TEST_F(PlotElementsTest, GraphsReadTheirPenSamplingAndSmoothing)
{
    ASSERT_TRUE(OpenWithModel(R"(
<CURVE_GRAPH curve_id="response" text_color="#112233" width="50" height="40"/>
<CURVE_GRAPH curve_id="response" color="#445566" pen_style="dash_dot" anti_alias="false" sample_rate="0.5"/>
<XY_CURVES_GRAPH x_curve_id="cx" y_curve_id="cy" text_color="#778899" pen_style="dot" anti_alias="no"
                 width="80" height="60"/>
<XY_CURVES_GRAPH x_curve_id="cx" y_curve_id="cy" anti_alias="false" positions_count="7"/>)"));
    W::CCurveGraphics& inherited = Find<W::CGUICurveViewer>(0)->GetGraphics();
    EXPECT_EQ(inherited.GetColor(), (Zarvo::Containers::CColor{0x11, 0x22, 0x33}));
    EXPECT_EQ(inherited.GetPenStyle(), 0);
    EXPECT_TRUE(inherited.GetAntiAlias());
    EXPECT_EQ(inherited.GetSampleRate(), 1.0f);
    EXPECT_EQ(inherited.GetSize(), C2DSize(50, 40));
    W::CCurveGraphics& given = Find<W::CGUICurveViewer>(1)->GetGraphics();
    EXPECT_EQ(given.GetColor(), (Zarvo::Containers::CColor{0x44, 0x55, 0x66}));
    EXPECT_EQ(given.GetPenStyle(), 3);
    EXPECT_FALSE(given.GetAntiAlias());
    EXPECT_EQ(given.GetSampleRate(), 0.5f);

    W::CXYCurvesGraphics& xy = Find<W::CXYCurvesViewer>(0)->GetGraphics();
    EXPECT_EQ(xy.GetColor(), (Zarvo::Containers::CColor{0x77, 0x88, 0x99}));
    EXPECT_EQ(xy.GetPenStyle(), 2);
    // Only "false" switches smoothing off.
    EXPECT_TRUE(xy.GetAntiAlias());
    // 1024 positions by default: as many sub-pixel dots of a closed circle.
    EXPECT_EQ(xy.GetPointsCount(), 1024);
    EXPECT_EQ(Record(xy).AllFloatPoints().size(), 1024u);
    W::CXYCurvesGraphics& seven = Find<W::CXYCurvesViewer>(1)->GetGraphics();
    EXPECT_EQ(Record(seven).AllPoints().size(), 7u);
}

TEST_F(PlotElementsTest, BothCurveViewsOfAnXYGraphTakeTheOneOrientationAndPublishItUnderTheirPrefix)
{
    ASSERT_TRUE(OpenWithModel(R"(
<PARAM_LINK from="g.y_curve.orientation" to="freq"/>
<XY_CURVES_GRAPH id="g" x_curve_id="cx" y_curve_id="cy" orientation="vertical" x_curve.x_orientation="horizontal"
                 y_curve.y_zoom="3"/>)"));
    W::CXYCurvesViewer* xy = Find<W::CXYCurvesViewer>();
    ASSERT_NE(xy, nullptr);
    EXPECT_TRUE(xy->GetXCurveViewer().IsVertical());
    EXPECT_TRUE(xy->GetYCurveViewer().IsVertical());
    EXPECT_EQ(xy->GetYCurveViewer().GetYViewerConfig().GetZoom(), 3.0f);
    EXPECT_EQ(xy->GetXCurveViewer().GetYViewerConfig().GetZoom(), 1.0f);

    ModelTypes::Param* orientation = FindParam("g.y_curve.orientation");
    ASSERT_NE(orientation, nullptr);
    EXPECT_STREQ(orientation->GetInfo().GetName(), "g.y_curve.orientation");
    EXPECT_EQ(TextOf(orientation->GetInfo().GetValueToText(), 1.0f), "vertical");
    EXPECT_EQ(TextOf(orientation->GetInfo().GetValueToText(), 0.0f), "horizontal");
    EXPECT_EQ(FindParam("g.x_curve.orientation"), nullptr);
    orientation->SetValue(0.0f);
    EXPECT_FALSE(xy->GetYCurveViewer().IsVertical());
    EXPECT_TRUE(xy->GetXCurveViewer().IsVertical());
}

// The colours of the lines that a grid draws, by the kind of line.
std::set<uint32_t> LineColours(const CRecordingSurface& surface)
{
    std::set<uint32_t> colours;
    for (const SSurfaceCall& call : surface.Drawings())
        colours.insert(Word(call.color));
    return colours;
}

TEST_F(PlotElementsTest, GridPensFollowTheirAttributesAndSubdivisionsTakeTheMainColour)
{
    ASSERT_TRUE(OpenWithModel(R"(
<GRID x_param_info_id="freq.info" y_param_info_id="gain.info" x_positions_count="11" y_positions_count="5"
      x_subdiv_count="1" width="101" height="41" text_color="#ff0000" origin_color="#0000ff" color="#00ff00"/>
<GRID x_param_info_id="freq.info" y_param_info_id="gain.info" x_positions_count="11" y_positions_count="5"
      x_subdiv_count="1" width="101" height="41" text_color="#ff0000" subdiv_color="#123456" pen_style="dash"
      origin_pen_style="dot" subdiv_pen_style="dash_dot_dot"/>
<CURVE_GRID curve_id="response" x_positions_count="11" y_positions_count="5" y_subdiv_count="3" width="101"
            height="41" color="#00ff00" origin_color="#0000ff"/>)"));
    // The subdivisions take "color", not the inherited red.
    const CRecordingSurface plain = Record(Find<W::CGUIGrid>(0)->GetGraphics());
    EXPECT_EQ(LineColours(plain), (std::set<uint32_t>{0xFF0000FFu, 0xFF00FF00u}));
    // 11 x positions with one subdivision each: 21 vertical lines.
    int vertical = 0;
    for (const SSurfaceCall& call : plain.Drawings())
        vertical += call.points.size() == 2 && call.points[0].x == call.points[1].x ? 1 : 0;
    EXPECT_EQ(vertical, 21);

    // Absent colours inherit; every pen has its own style.
    const CRecordingSurface styled = Record(Find<W::CGUIGrid>(1)->GetGraphics());
    std::set<std::pair<uint32_t, int>> pens;
    for (const SSurfaceCall& call : styled.Drawings())
        pens.insert({Word(call.color), call.style});
    EXPECT_EQ(pens, (std::set<std::pair<uint32_t, int>>{{0xFFFF0000u, 2}, {0xFFFF0000u, 1}, {0xFF123456u, 4}}));

    // The curve's grid follows the curve's axes: 5 rows with 3 subdivisions
    // in each of the 4 intervals.
    const CRecordingSurface curveGrid = Record(Find<W::CGUICurveGridViewer>()->GetGraphics());
    EXPECT_EQ(LineColours(curveGrid), (std::set<uint32_t>{0xFF0000FFu, 0xFF00FF00u}));
    int horizontal = 0;
    for (const SSurfaceCall& call : curveGrid.Drawings())
        horizontal += call.points.size() == 2 && call.points[0].y == call.points[1].y ? 1 : 0;
    EXPECT_EQ(horizontal, 5 + 4 * 3);
}

// The vertical and the horizontal lines that a grid draws.
std::pair<int, int> GridLines(const CRecordingSurface& surface)
{
    std::pair<int, int> lines{0, 0};
    for (const SSurfaceCall& call : surface.Drawings())
    {
        if (call.points.size() == 2 && call.points[0].x == call.points[1].x)
            ++lines.first;
        else if (call.points.size() == 2 && call.points[0].y == call.points[1].y)
            ++lines.second;
    }
    return lines;
}

// Keeps the texts of the parse reports that a skin window shows.
class CReportTexts : public ISkinParsingReportSink
{
public:
    CReportTexts() : m_pPrevious(SetSkinParsingReportSink(this)) {}
    ~CReportTexts() override { SetSkinParsingReportSink(m_pPrevious); }
    void Show(ESkinParsingReportKind, const char*, const char* text, void*) override { texts.emplace_back(text); }
    std::vector<std::string> texts;

private:
    ISkinParsingReportSink* m_pPrevious;
};

TEST_F(PlotElementsTest, AGridDrawsOnlyTheAxesItIsBoundToAndWarnsWhenBoundToNone)
{
    CReportTexts reports;
    ASSERT_TRUE(OpenWithModel(R"(
<GRID y_param_info_id="gain.info" y_positions_count="5" width="60" height="41"/>
<GRID x_param_info_id="freq.info" x_positions_count="11" width="60" height="41"/>
<GRID width="60" height="41"/>)"));
    // Only the grid bound to neither axis warns, and it still builds.
    EXPECT_EQ(reports.texts, std::vector<std::string>{"There were warnings while parsing the skin:\n"
                                                      "- warning: GRID, not connected to any parameter "
                                                      "information (x or y)"});
    ASSERT_NE(Find<W::CGUIGrid>(2), nullptr);
    EXPECT_EQ(GridLines(Record(Find<W::CGUIGrid>(0)->GetGraphics())), std::make_pair(0, 5));
    EXPECT_EQ(GridLines(Record(Find<W::CGUIGrid>(1)->GetGraphics())), std::make_pair(11, 0));
    EXPECT_EQ(GridLines(Record(Find<W::CGUIGrid>(2)->GetGraphics())), std::make_pair(0, 0));
}

TEST_F(PlotElementsTest, RulersAndScalesReadTheirMarginAlignmentAndOrientation)
{
    ASSERT_TRUE(OpenWithModel(R"(
<RULER param_info_id="gain.info" margin="3" text_h_align="center" text_v_align="left"/>
<RULER param_info_id="gain.info" margin="3" h_margin="6" v_margin="9" orientation="vertical" text_v_align="center"/>
<RULER param_info_id="gain.info" orientation="Vertical" v_margin="9"/>
<CURVE_XSCALE curve_id="response" margin="3" h_margin="4" v_margin="5" text_h_align="center"/>
<CURVE_YSCALE curve_id="response" margin="3" h_margin="4" v_margin="5" text_h_align="center"/>
<CURVE_YSCALE curve_id="response" v_margin="5" text_v_align="center"/>)"));
    struct SExpected
    {
        W::CGUIRulerGraphics* ruler;
        int orientation;
        int margin;
        bool centred;
    };
    const SExpected expected[] = {
        {&Find<W::CGUIRuler>(0)->GetGraphics(), 0, 3, true},
        {&Find<W::CGUIRuler>(1)->GetGraphics(), 1, 9, true},
        // "Vertical" is not "vertical": horizontal, and "v_margin" is not
        // its margin.
        {&Find<W::CGUIRuler>(2)->GetGraphics(), 0, 0, false},
        // The curve scales have no "margin" fallback.
        {&Find<W::CGUIXCurveRuler>()->GetGraphics(), 0, 4, true},
        {&Find<W::CGUIYCurveRuler>()->GetGraphics(), 1, 5, false},
        // The vertical scale reads its alignment from "text_v_align".
        {&Find<W::CGUIYCurveRuler>(1)->GetGraphics(), 1, 5, true},
    };
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(expected[i].ruler->GetOrientation(), expected[i].orientation) << i;
        EXPECT_EQ(expected[i].ruler->GetMargin(), expected[i].margin) << i;
        EXPECT_EQ(expected[i].ruler->IsCentred(), expected[i].centred) << i;
    }
}

TEST_F(PlotElementsTest, ARulerWithoutAHeightIsOneLabelHighAndStretchesOnlyInWidth)
{
    ASSERT_TRUE(OpenWithModel(R"(
<COLUMN width="200" spacing="0">
  <RULER param_info_id="gain.info" orientation="vertical" width="100%"/>
  <RULER param_info_id="gain.info" orientation="vertical" height="90" width="40"/>
  <RULER param_info_id="gain.info" width="100%"/>
  <ROW height="100">
    <RULER param_info_id="gain.info" orientation="vertical" width="30"/>
  </ROW>
</COLUMN>)"));
    W::CGUIRuler* vertical = Find<W::CGUIRuler>(0);
    W::CGUIRuler* sized = Find<W::CGUIRuler>(1);
    W::CGUIRuler* horizontal = Find<W::CGUIRuler>(2);
    W::CGUIRuler* share = Find<W::CGUIRuler>(3);
    ASSERT_NE(share, nullptr);
    const int label = horizontal->GetSize().height;
    EXPECT_GT(label, 5);
    EXPECT_LT(label, 40);
    EXPECT_EQ(vertical->GetSize(), C2DSize(200, label));
    EXPECT_EQ(sized->GetSize(), C2DSize(40, 90));
    EXPECT_EQ(horizontal->GetSize().width, 200);
    EXPECT_EQ(share->GetSize(), C2DSize(30, label));
}

TEST_F(PlotElementsTest, ALabelFormatReachesTheRulersLabels)
{
    ASSERT_TRUE(OpenWithModel(R"(
<RULER param_info_id="freq.info" content="{value} Hz" value_format=".0" width="211"/>
<CURVE_YSCALE curve_id="response" content="[{value}]" width="40" height="100"/>)"));
    EXPECT_EQ(TextOf(Find<W::CGUIRuler>()->GetGraphics().GetValueToText(), 3.0f), "3 Hz");
    EXPECT_EQ(TextOf(Find<W::CGUIYCurveRuler>()->GetGraphics().GetValueToText(), 2.0f).front(), '[');
}

TEST_F(PlotElementsTest, TheColourScaleAndTheColourMapTakeTheirColoursAndSettings)
{
    ASSERT_TRUE(OpenWithModel(R"(
<ROW spacing="0">
  <COLOR_SCALE param_info_id="freq.info" positions_count="3" width="30" height="10" h_align="left" v_align="top"/>
  <COLOR_SCALE param_info_id="freq.info" reverse="true" width="30" height="10" low_color="#ff0000" high_color="#0000ff"
               v_align="top"/>
  <SURFACE_COLORMAP_2DPLOT surface_id="field" x_positions_count="4" y_positions_count="2" width="40" height="20"
                           sample_rate="0.5" anti_alias="false" high_color="#00ff00" v_align="top"/>
</ROW>)"));
    W::CGUIColorScaleViewer* bands = Find<W::CGUIColorScaleViewer>(0);
    W::CGUIColorScaleViewer* reversed = Find<W::CGUIColorScaleViewer>(1);
    W::CGUISurfaceColorMap* map = Find<W::CGUISurfaceColorMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(bands->GetGraphics().GetLowColor(), kBlack);
    EXPECT_EQ(bands->GetGraphics().GetHighColor(), (Zarvo::Containers::CColor{255, 255, 255}));
    EXPECT_EQ(bands->GetGraphics().GetOrientation(), 0);
    EXPECT_EQ(map->GetGraphics().GetResolution(), 0.5f);
    EXPECT_FALSE(map->GetGraphics().GetAntiAlias());
    EXPECT_EQ(map->GetGraphics().GetLowColor(), kBlack);

    // Three positions: three equal bands, black, grey, white.
    const C2DPoint at = bands->GetAbsolutePosition();
    EXPECT_EQ(Pixel(at.x + 5, at.y + 5), 0xFF000000u);
    EXPECT_EQ(Pixel(at.x + 25, at.y + 5), 0xFFFFFFFFu);
    const uint32_t middle = Pixel(at.x + 15, at.y + 5);
    EXPECT_NE(middle, 0xFF000000u);
    EXPECT_NE(middle, 0xFFFFFFFFu);
    // Reversed: the high colour on the left.
    const C2DPoint reversedAt = reversed->GetAbsolutePosition();
    EXPECT_EQ(Pixel(reversedAt.x, reversedAt.y + 5), 0xFF0000FFu);
    EXPECT_EQ(Pixel(reversedAt.x + 29, reversedAt.y + 5), 0xFFFF0000u);
    // x y over four columns and two rows: the top right block is x = 1,
    // y = 1, the high colour; the bottom row is y = 0, the low colour.
    const C2DPoint mapAt = map->GetAbsolutePosition();
    EXPECT_EQ(Pixel(mapAt.x + 39, mapAt.y), 0xFF00FF00u);
    EXPECT_EQ(Pixel(mapAt.x + 39, mapAt.y + 19), 0xFF000000u);
    EXPECT_EQ(Pixel(mapAt.x, mapAt.y), 0xFF000000u);
}

TEST_F(PlotElementsTest, NothingIsPublishedWithoutAnIdOrWithoutAReference)
{
    ASSERT_TRUE(OpenWithModel(R"(
<PARAM_LINK from="g.x_extra_pixels" to="freq"/>
<CURVE_GRAPH curve_id="response"/>
<CURVE_GRAPH id="" curve_id="response"/>
<CURVE_GRAPH id="g" curve_id="response"/>
<XY_CURVES_GRAPH id="h" x_curve_id="cx" y_curve_id="cy"/>)"));
    EXPECT_NE(FindConstParam("g.x_extra_pixels"), nullptr);
    for (const char* name : {"g.y_extra_pixels", "g.anti_alias", "h.anti_alias", "h.graph_style",
                             "h.positions_count", "h.x_extra_pixels"})
        EXPECT_EQ(FindConstParam(name), nullptr) << name;
}

TEST_F(PlotElementsTest, PublishedGraphSwitchesAreDescribedAndDriveTheGraphics)
{
    ASSERT_TRUE(OpenWithModel(R"(
<PARAM id="sink" max="100000"/>
<PARAM_LINK from="c.anti_alias" to="sink"/>
<PARAM_LINK from="g.anti_alias" to="sink"/>
<PARAM_LINK from="g.graph_style" to="sink"/>
<PARAM_LINK from="g.positions_count" to="sink"/>
<CURVE_GRAPH id="c" curve_id="response" anti_alias="false"/>
<XY_CURVES_GRAPH id="g" x_curve_id="cx" y_curve_id="cy" anti_alias="false" width="60" height="60"/>)"));
    W::CCurveGraphics& curve = Find<W::CGUICurveViewer>()->GetGraphics();
    W::CXYCurvesGraphics& xy = Find<W::CXYCurvesViewer>()->GetGraphics();

    struct SEnum
    {
        const char* name;
        const char* texts[2];
    };
    for (const SEnum& published : {SEnum{"c.anti_alias", {"Off", "On"}}, SEnum{"g.anti_alias", {"Off", "On"}},
                                   SEnum{"g.graph_style", {"Dots", "Curve"}}})
    {
        ModelTypes::Param* param = FindParam(published.name);
        ASSERT_NE(param, nullptr) << published.name;
        const auto& info = param->GetInfo();
        EXPECT_STREQ(info.GetName(), published.name);
        EXPECT_EQ(info.GetMin(), 0.0f);
        EXPECT_EQ(info.GetMax(), 1.0f);
        EXPECT_EQ(info.GetDefault(), 0.0f) << published.name;
        for (int value = 0; value < 2; ++value)
        {
            EXPECT_EQ(TextOf(info.GetValueToText(), static_cast<float>(value)), published.texts[value])
                << published.name;
        }
    }
    EXPECT_EQ(FindParam("c.anti_alias")->GetInfo().GetType(), 0);
    EXPECT_EQ(FindParam("g.graph_style")->GetInfo().GetType(), 1);

    FindParam("c.anti_alias")->SetValue(1.0f);
    EXPECT_TRUE(curve.GetAntiAlias());
    FindParam("g.anti_alias")->SetValue(1.0f);
    EXPECT_TRUE(xy.GetAntiAlias());
    FindParam("g.graph_style")->SetValue(1.0f);
    EXPECT_EQ(xy.GetGraphStyle(), W::CXYCurvesGraphics::kCurve);

    // The positions count: 1024 at first, then 10 points redrawn.
    ModelTypes::Param* count = FindParam("g.positions_count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetInfo().GetMax(), 2147483648.0f);
    EXPECT_EQ(count->GetValue(), 1024.0f);
    ZarvoTest::CRedrawCounter redraws(xy);
    FindParam("g.graph_style")->SetValue(0.0f);
    count->SetValue(10.0f);
    EXPECT_EQ(redraws.count, 2);
    EXPECT_EQ(xy.GetPointsCount(), 10);
    EXPECT_EQ(Record(xy).AllFloatPoints().size(), 10u);
}

// One element per row: the element, the name of its x zoom relative to the
// element's identifier, and its graphics' x extra pixels.
struct SExtraPixelsCase
{
    const char* element;
    const char* zoom;
};

class ExtraPixelsTest : public PlotElementsTest, public ::testing::WithParamInterface<SExtraPixelsCase>
{
};

TEST_P(ExtraPixelsTest, ExtraPixelsFollowTheZoomAndAreAnnouncedOncePerChange)
{
    const SExtraPixelsCase& row = GetParam();
    const std::string zoom = std::string("e.") + row.zoom;
    ASSERT_TRUE(OpenWithModel(R"(
<PARAM id="sink" max="100000"/>
<PARAM_LINK from="e.x_extra_pixels" to="sink"/>
<PARAM_LINK from="e.y_extra_pixels" to="sink"/>
<PARAM_LINK from=")" + zoom + R"(" to="sink"/>
<CELL h_align="left" v_align="top">)" + row.element +
                              R"(</CELL>)"));
    ModelTypes::ConstParam* x = FindConstParam("e.x_extra_pixels");
    ModelTypes::ConstParam* y = FindConstParam("e.y_extra_pixels");
    ModelTypes::Param* zoomParam = FindParam(zoom.c_str());
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    ASSERT_NE(zoomParam, nullptr);
    EXPECT_EQ(FindParam("e.x_extra_pixels"), nullptr);
    EXPECT_EQ(x->GetInfo().GetType(), 1);
    EXPECT_EQ(x->GetInfo().GetMin(), 0.0f);
    EXPECT_EQ(x->GetInfo().GetMax(), 2147483648.0f);
    EXPECT_EQ(x->GetValue(), 0.0f);
    EXPECT_EQ(y->GetValue(), 0.0f);

    ZarvoTest::CEventCounter announced(x->GetValueChangedEvent());
    zoomParam->SetValue(2.0f);
    EXPECT_EQ(x->GetValue(), 64.0f);
    EXPECT_EQ(y->GetValue(), 0.0f);
    EXPECT_EQ(announced.count, 1);
    // Redrawing announces nothing.
    Pixel(1, 1);
    G::ILightWidget* widget = LightWidgets().back();
    widget->InvalidateAll();
    Pixel(1, 1);
    EXPECT_EQ(announced.count, 1);
}

INSTANTIATE_TEST_SUITE_P(
    PlotElements, ExtraPixelsTest,
    ::testing::Values(
        SExtraPixelsCase{R"(<CURVE_GRAPH id="e" curve_id="response" width="64" height="32"/>)", "x_zoom"},
        SExtraPixelsCase{R"(<XY_CURVES_GRAPH id="e" x_curve_id="cx" y_curve_id="cy" width="64" height="32"/>)",
                         "x_curve.y_zoom"},
        SExtraPixelsCase{R"(<CURVE_GRID id="e" curve_id="response" width="64" height="32"/>)", "x_zoom"},
        SExtraPixelsCase{R"(<GRID id="e" x_param_info_id="freq.info" y_param_info_id="gain.info" width="64" height="32"/>)",
                         "x_zoom"},
        SExtraPixelsCase{R"(<SURFACE_COLORMAP_2DPLOT id="e" surface_id="field" width="64" height="32"/>)",
                         "x_zoom"}));

} // namespace
