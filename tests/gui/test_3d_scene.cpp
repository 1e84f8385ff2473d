// A scene of a grid, a colour surface and a space curve over test parameters,
// rendered by the viewer in a headless window and checked by pixel probes.
// With ZARVO_GL_SCENE_PNG set to a path, a turned view of the scene is also
// written there as a PNG picture.

#include "../support/LambdaFunctions.h"
#include "OpenGLTestSupport.h"

#include "../graphics/PngFixtures.h"

#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/DataModel/Objects/CaptureSurface.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/GUI/OpenGL/3DColorSurface.h"
#include "Zarvo/GUI/OpenGL/3DGrid.h"
#include "Zarvo/GUI/OpenGL/3DObjectViewer.h"
#include "Zarvo/GUI/OpenGL/3DXYZCurves.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace
{

using namespace ZarvoTest;
using namespace Zarvo;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureSurface;
using DataModel::Objects::CParamInfo;

CParamInfo SceneAxis(float min, float max, float defaultValue = 0.0f)
{
    return CParamInfo(2, "axis", "", "", nullptr, min, max, defaultValue);
}

using CCurveFunction = ZarvoTest::CLambdaFunction;
using CSurfaceFunction = ZarvoTest::CLambdaSurface;

// The parameters of the scene: three axes 0..1 with their defaults at 0, a
// surface whose height is x, and a curve from (1, 0.2, 0) to (0, 0.8, 1).
class SceneTest : public GLWindowFixture
{
protected:
    void SetUp() override
    {
        GLWindowFixture::SetUp();
        surface.GetEditableInfo().SetXInfo(SceneAxis(0, 1));
        surface.GetEditableInfo().SetYInfo(SceneAxis(0, 1));
        surface.GetEditableInfo().SetZInfo(SceneAxis(0, 1));
        surface.SetValue(CSurfaceFunction([](float x, float) { return x; }));
        for (CCaptureCurve* curve : {&xCurve, &yCurve})
        {
            curve->GetEditableInfo().SetXInfo(SceneAxis(0, 1));
            curve->GetEditableInfo().SetYInfo(SceneAxis(0, 1));
        }
        xCurve.SetValue(CCurveFunction([](float t) { return 1.0f - t; }));
        yCurve.SetValue(CCurveFunction([](float t) { return 0.2f + 0.6f * t; }));
    }

    // The viewer over the scene, 240 x 240 at (10, 10), looking down on the
    // unit square from 3 units above its centre.
    std::unique_ptr<GUI::OpenGL::CGUI3DObjectViewer> MakeViewer()
    {
        auto* root = new GUI::OpenGL::C3DCompositeObject();
        auto* grid = new DataModel::GUIWidgets::C3DGrid(axis, axis, axis);
        auto* colours = new DataModel::GUIWidgets::C3DColorSurface(surface);
        colours->SetLowColor(Graphics::CColor{0, 0, 255});
        colours->SetHighColor(Graphics::CColor{255, 0, 0});
        auto* curves = new DataModel::GUIWidgets::C3DXYZCurves(xCurve, yCurve);
        curves->SetColor(Graphics::CColor{0, 255, 0});
        root->AddChild(grid);
        root->AddChild(colours);
        root->AddChild(curves);
        auto viewer = std::make_unique<GUI::OpenGL::CGUI3DObjectViewer>(root);
        viewer->SetPosition(Core::C2DPoint(10, 10));
        viewer->SetSize(Core::C2DSize(240, 240));
        viewer->SetDefaultTranslationX(-0.5f);
        viewer->SetDefaultTranslationY(-0.5f);
        viewer->SetDefaultTranslationZ(-3.0f);
        viewer->ResetView();
        EXPECT_TRUE(viewer->Create(parent));
        return viewer;
    }

    // The view pixel where a scene point shows from straight above.
    static void Where(double x, double y, double z, int& px, int& py)
    {
        const double f = 1.0 / std::tan(M_PI / 8.0);
        const double ex = x - 0.5;
        const double ey = y - 0.5;
        const double ez = z - 3.0;
        px = int((f * ex / -ez + 1.0) * 0.5 * 240.0);
        py = int((1.0 - (f * ey / -ez + 1.0) * 0.5) * 240.0);
    }

    static int Red(uint32_t p) { return (p >> 16) & 0xFF; }
    static int Green(uint32_t p) { return (p >> 8) & 0xFF; }
    static int Blue(uint32_t p) { return p & 0xFF; }

    const CParamInfo axis = SceneAxis(0, 1);
    CCaptureSurface surface;
    CCaptureCurve xCurve;
    CCaptureCurve yCurve;
};

TEST_F(SceneTest, GridCurvesAndSurfaceShowWhereTheyLie)
{
    auto viewer = MakeViewer();
    const std::vector<uint32_t> picture = Picture(10, 10, 240, 240);
    auto at = [&](int x, int y) { return picture[size_t(y) * 240 + size_t(x)]; };

    EXPECT_EQ(at(2, 2), 0xFF000000u) << "the background is opaque black";
    int transparent = 0;
    for (uint32_t p : picture)
        transparent += (p >> 24) != 0xFF;
    EXPECT_EQ(transparent, 0);

    // The low end of the surface (x near 0) is blue, the high end red (probed
    // at the far edge, clear of the curve's ribbon).
    int px, py;
    Where(0.05, 0.95, 0.05, px, py);
    const uint32_t low = at(px, py);
    EXPECT_GT(Blue(low), 200) << std::hex << low;
    EXPECT_LT(Red(low), 60) << std::hex << low;
    Where(0.95, 0.95, 0.95, px, py);
    const uint32_t high = at(px, py);
    EXPECT_GT(Red(high), 200) << std::hex << high;
    EXPECT_LT(Blue(high), 60) << std::hex << high;

    // The grid's lines in the plane x = 0 rise towards the eye left of the
    // surface: light grey pixels there, and nowhere right of it.
    int leftX, rightX, unused;
    Where(0.0, 0.5, 1.0, leftX, unused);
    Where(0.0, 0.5, 0.0, rightX, unused);
    int grey = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = leftX; x < rightX - 1; ++x)
        {
            const uint32_t p = at(x, y);
            grey += Red(p) > 120 && Red(p) == Green(p) && Green(p) == Blue(p);
        }
    EXPECT_GT(grey, 100);

    // The curve runs above the surface's low half in green.
    int green = 0;
    for (uint32_t p : picture)
        green += Green(p) > 150 && Red(p) < 100 && Blue(p) < 150;
    EXPECT_GT(green, 20);
    // Its highest point, (0, 0.8, 1), nearest to the eye.
    Where(0.0, 0.8, 1.0, px, py);
    int near = 0;
    for (int y = py - 2; y <= py + 2; ++y)
        for (int x = px - 2; x <= px + 2; ++x)
            near += Green(at(x, y)) > 150;
    EXPECT_GT(near, 0);
}

TEST_F(SceneTest, TurnedSceneRendersOpaque)
{
    auto viewer = MakeViewer();
    viewer->SetDefaultRotationX(-55.0f);
    viewer->SetDefaultRotationZ(-30.0f);
    viewer->SetDefaultTranslationX(0.0f);
    viewer->SetDefaultTranslationY(0.0f);
    viewer->SetScaleZ(0.6f);
    viewer->ResetView();
    const std::vector<uint32_t> picture = Picture(10, 10, 240, 240);
    int lit = 0;
    for (uint32_t p : picture)
    {
        EXPECT_EQ(p >> 24, 0xFFu);
        lit += (p & 0xFFFFFF) != 0;
        if (p >> 24 != 0xFF)
            break;
    }
    EXPECT_GT(lit, 240 * 240 / 10);
    if (const char* path = std::getenv("ZARVO_GL_SCENE_PNG"))
    {
        const std::vector<std::uint8_t> png = CPngWriter::EncodeRGBA(240, 240, picture);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                    std::streamsize(png.size()));
    }
}

} // namespace
