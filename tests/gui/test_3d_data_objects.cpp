// The data-bound 3-D objects: the space curve and the colour surface, counted
// on a recording table of GL entry points.

#include "../support/LambdaFunctions.h"
#include "RecordingGL.h"

#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/DataModel/Objects/CaptureSurface.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/GUI/OpenGL/3DColorSurface.h"
#include "Zarvo/GUI/OpenGL/3DXYZCurves.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using namespace Zarvo;
using DataModel::GUIWidgets::C3DColorSurface;
using DataModel::GUIWidgets::C3DXYZCurves;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureSurface;
using DataModel::Objects::CParamInfo;
using ZarvoTest::CRecordingGL;
using ZarvoTest::SGLCall;
using Args = std::vector<double>;

CParamInfo Axis(float min, float max, float defaultValue = 0.0f)
{
    return CParamInfo(2, "axis", "", "", nullptr, min, max, defaultValue);
}

using CCurveFunction = ZarvoTest::CLambdaFunction;
using CSurfaceFunction = ZarvoTest::CLambdaSurface;

struct SCurve
{
    CCaptureCurve curve;
    SCurve(float yDefault, std::function<float(float)> f)
    {
        curve.GetEditableInfo().SetXInfo(Axis(0.0f, 1.0f));
        curve.GetEditableInfo().SetYInfo(Axis(0.0f, 1.0f, yDefault));
        curve.SetValue(CCurveFunction(std::move(f)));
    }
};

struct SSurface
{
    CCaptureSurface surface;
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    explicit SSurface(std::function<float(float, float)> f)
    {
        surface.GetEditableInfo().SetXInfo(Axis(0.0f, 1.0f));
        surface.GetEditableInfo().SetYInfo(Axis(0.0f, 1.0f));
        surface.GetEditableInfo().SetZInfo(Axis(0.0f, 1.0f));
        surface.SetValue(CSurfaceFunction(std::move(f), calls));
    }
};

class CCounter : public Core::ICommand
{
public:
    explicit CCounter(Core::IEventProvider& event) : m_event(event) { m_event.AddListener(this); }
    ~CCounter() override { m_event.RemoveListener(static_cast<Core::ICommand*>(this)); }
    void Execute() override { ++count; }
    int Take()
    {
        const int n = count;
        count = 0;
        return n;
    }
    int count = 0;

private:
    Core::IEventProvider& m_event;
};

std::vector<Args> Vertices()
{
    std::vector<Args> vertices;
    for (const SGLCall& call : CRecordingGL::Only("glVertex3f"))
        vertices.push_back(call.args);
    return vertices;
}

TEST(ThreeDCurves, ResolutionTwoDrawsOneSegmentAndOneRibbonQuad)
{
    CRecordingGL gl;
    SCurve x(0.25f, [](float t) { return t; });
    SCurve y(0.75f, [](float t) { return 1.0f - t; });
    C3DXYZCurves curves(x.curve, y.curve);
    EXPECT_EQ(curves.GetResolution(), 1024);
    curves.SetResolution(2);
    curves.SetColor(Graphics::CColor{0, 255, 51});
    curves.SetOpacity(0.5f);
    gl.Clear();
    curves.Draw();

    const std::vector<std::string> expected{"glColor4f",  "glBegin",    "glVertex3f", "glVertex3f", "glEnd",
                                            "glColor4f",  "glBegin",    "glVertex3f", "glVertex3f", "glVertex3f",
                                            "glVertex3f", "glVertex3f", "glVertex3f", "glEnd"};
    ASSERT_EQ(gl.Names(), expected);
    const std::vector<SGLCall> begins = gl.Only("glBegin");
    EXPECT_EQ(begins[0].args[0], GL_LINES);
    EXPECT_EQ(begins[1].args[0], GL_QUADS);
    const std::vector<SGLCall> colours = gl.Only("glColor4f");
    EXPECT_FLOAT_EQ(float(colours[0].args[1]), 1.0f);
    EXPECT_FLOAT_EQ(float(colours[0].args[2]), 0.2f);
    EXPECT_FLOAT_EQ(float(colours[0].args[3]), 0.5f);
    EXPECT_FLOAT_EQ(float(colours[1].args[3]), 0.25f) << "the ribbon at half the opacity";
    // P0 = (x(0), y(0), 0), P1 = (x(1), y(1), 1); the axis at the y defaults.
    const Args p0{0, 1, 0};
    const Args p1{1, 0, 1};
    const Args axis0{0.25, 0.75, 0};
    const Args axis1{0.25, 0.75, 1};
    EXPECT_EQ(Vertices(), (std::vector<Args>{p0, p1, axis0, p0, p1, axis1, axis1, p1}));
}

TEST(ThreeDCurves, ChangesOfTheCurvesAndSettingsRaise)
{
    CRecordingGL gl;
    SCurve x(0.0f, [](float t) { return t; });
    SCurve y(0.0f, [](float t) { return t; });
    C3DXYZCurves curves(x.curve, y.curve);
    CCounter changed(curves.GetChangedEvent());
    curves.SetResolution(1024);
    curves.SetColor(Graphics::CColor{0, 0, 0});
    EXPECT_EQ(changed.Take(), 0);
    curves.SetResolution(64);
    curves.SetColor(Graphics::CColor{1, 0, 0});
    EXPECT_EQ(changed.Take(), 2);
    y.curve.SetValue(CCurveFunction([](float t) { return t * t; }));
    EXPECT_EQ(changed.Take(), 1);

    curves.SetResolution(1);
    gl.Clear();
    curves.Draw();
    EXPECT_TRUE(gl.Calls().empty());
}

// A resolution beyond the most points a curve draws is held there: a
// drawing emits the curve's 2 (R - 1) and the ribbon's 2 + 4 (R - 1)
// vertices for R = kMaxResolution.
TEST(ThreeDCurves, AResolutionIsHeldToTheMostPointsACurveDraws)
{
    CRecordingGL gl;
    SCurve x(0.0f, [](float t) { return t; });
    SCurve y(0.0f, [](float t) { return t; });
    C3DXYZCurves curves(x.curve, y.curve);
    CCounter changed(curves.GetChangedEvent());
    curves.SetResolution(std::numeric_limits<int>::max());
    ASSERT_EQ(curves.GetResolution(), C3DXYZCurves::kMaxResolution);
    EXPECT_EQ(changed.Take(), 1);
    curves.SetResolution(C3DXYZCurves::kMaxResolution + 1);
    EXPECT_EQ(changed.Take(), 0);
    gl.Clear();
    curves.Draw();
    EXPECT_EQ(gl.Count("glVertex3f"), 6 * C3DXYZCurves::kMaxResolution - 4);
}

TEST(ThreeDColorSurface, PointsStyleDrawsTheCornersAndLeavesThePolygonMode)
{
    CRecordingGL gl;
    SSurface s([](float x, float y) { return x * y; });
    C3DColorSurface surface(s.surface);
    EXPECT_EQ(surface.GetDrawStyle(), 2);
    CCounter changed(surface.GetChangedEvent());
    surface.SetDrawStyle(0);
    surface.SetDrawStyle(0);
    EXPECT_EQ(changed.Take(), 1);
    gl.Clear();
    *s.calls = 0;
    surface.Draw();

    const std::vector<SGLCall> modes = gl.Only("glPolygonMode");
    ASSERT_EQ(modes.size(), 1u) << "set once, never restored";
    EXPECT_EQ(modes[0].args, (Args{GL_FRONT_AND_BACK, GL_POINT}));
    EXPECT_EQ(gl.Names().front(), "glPolygonMode");
    EXPECT_EQ(gl.Only("glBegin")[0].args[0], GL_QUADS);
    // Continuous axes: 127 column segments, 128 rows, each sample once.
    EXPECT_EQ(gl.Count("glVertex3f"), 127 * 127 * 4);
    EXPECT_EQ(*s.calls, 128 * 128);

    for (const auto& [style, mode] : {std::pair<int, int>{1, GL_LINE}, {2, GL_FILL}, {7, GL_FILL}})
    {
        surface.SetDrawStyle(style);
        gl.Clear();
        surface.Draw();
        EXPECT_EQ(gl.Only("glPolygonMode")[0].args[1], mode) << style;
    }
}

// An axis of millions of positions is sampled at kMax3DAxisPositions.
TEST(ThreeDColorSurface, AxisPositionCountsAreCappedPerDrawing)
{
    using GUI::OpenGL::kMax3DAxisPositions;
    CRecordingGL gl;
    SSurface s([](float x, float y) { return x * y; });
    C3DColorSurface surface(s.surface);
    for (bool alongX : {true, false})
    {
        SCOPED_TRACE(alongX ? "x" : "y");
        surface.GetViewer().GetXViewerConfig().SetPositionsCount(alongX ? 5000000 : 2);
        surface.GetViewer().GetYViewerConfig().SetPositionsCount(alongX ? 2 : 5000000);
        gl.Clear();
        *s.calls = 0;
        surface.Draw();
        EXPECT_EQ(gl.Count("glVertex3f"), (kMax3DAxisPositions - 1) * 4);
        EXPECT_EQ(*s.calls, kMax3DAxisPositions * 2);
    }
}

TEST(ThreeDColorSurface, HeightsOutsideTheRangeKeepTheirPlaceAndTakeTheNearerEndsColour)
{
    CRecordingGL gl;
    // From -0.5 at x = 0 to 1.5 at x = 1.
    SSurface s([](float x, float) { return 2.0f * x - 0.5f; });
    C3DColorSurface surface(s.surface);
    surface.SetLowColor(Graphics::CColor{0, 0, 255});
    surface.SetHighColor(Graphics::CColor{255, 0, 0});
    surface.GetViewer().GetXViewerConfig().SetPositionsCount(3);
    surface.GetViewer().GetYViewerConfig().SetPositionsCount(2);
    surface.SetOpacity(0.5f);
    gl.Clear();
    surface.Draw();

    // Two quads, corners in the order (x0, y0), (x1, y0), (x1, y1), (x0, y1).
    const std::vector<Args> vertices = Vertices();
    const std::vector<Args> expected{{0, 0, -0.5}, {0.5, 0, 0.5}, {0.5, 1, 0.5}, {0, 1, -0.5},
                                     {0.5, 0, 0.5}, {1, 0, 1.5},  {1, 1, 1.5},   {0.5, 1, 0.5}};
    ASSERT_EQ(vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(vertices[i][k], expected[i][k], 1e-6) << i << " " << k;

    // Each vertex follows its colour.
    const std::vector<SGLCall>& calls = gl.Calls();
    std::vector<Args> colours;
    for (size_t i = 1; i < calls.size(); ++i)
        if (calls[i].name == "glVertex3f")
        {
            ASSERT_EQ(calls[i - 1].name, "glColor4f");
            colours.push_back(calls[i - 1].args);
        }
    EXPECT_EQ(colours[0], (Args{0, 0, 1, 0.5})) << "below the range: the low colour";
    EXPECT_EQ(colours[5], (Args{1, 0, 0, 0.5})) << "above the range: the high colour";
    // Half way from blue (hue 4) to red (hue 0) is green (hue 2).
    EXPECT_NEAR(colours[1][1], 1.0, 1e-6);
}

TEST(ThreeDColorSurface, ANaNHeightTakesTheHighEndsColour)
{
    CRecordingGL gl;
    SSurface s([](float x, float) { return x < 0.25f ? std::numeric_limits<float>::quiet_NaN() : 0.0f; });
    C3DColorSurface surface(s.surface);
    surface.SetLowColor(Graphics::CColor{0, 0, 255});
    surface.SetHighColor(Graphics::CColor{255, 0, 0});
    surface.GetViewer().GetXViewerConfig().SetPositionsCount(2);
    surface.GetViewer().GetYViewerConfig().SetPositionsCount(2);
    gl.Clear();
    surface.Draw();
    const std::vector<SGLCall>& calls = gl.Calls();
    std::vector<Args> colours;
    for (size_t i = 1; i < calls.size(); ++i)
        if (calls[i].name == "glVertex3f" && calls[i - 1].name == "glColor4f")
            colours.push_back(calls[i - 1].args);
    ASSERT_EQ(colours.size(), 4u);
    EXPECT_EQ(colours[0], (Args{1, 0, 0, 1})) << "NaN at x = 0: the high colour";
    EXPECT_EQ(colours[1], (Args{0, 0, 1, 1})) << "0 at x = 1: the low colour";
}

TEST(ThreeDColorSurface, ColourAndSurfaceChangesRaiseOnlyWhenVisible)
{
    SSurface s([](float x, float y) { return x + y; });
    C3DColorSurface surface(s.surface);
    CCounter changed(surface.GetChangedEvent());
    surface.SetLowColor(Graphics::CColor{0, 0, 0});
    EXPECT_EQ(changed.Take(), 0);
    surface.SetLowColor(Graphics::CColor{0, 0, 9});
    surface.SetHighColor(Graphics::CColor{9, 0, 0});
    EXPECT_EQ(changed.Take(), 2);
    s.surface.SetValue(CSurfaceFunction([](float, float) { return 0.0f; }, s.calls));
    EXPECT_EQ(changed.Take(), 1);
    surface.SetVisible(false);
    changed.Take();
    surface.SetDrawStyle(1);
    s.surface.SetValue(CSurfaceFunction([](float, float) { return 1.0f; }, s.calls));
    EXPECT_EQ(changed.Take(), 0);
}

} // namespace
