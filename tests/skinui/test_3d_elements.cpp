// The 3-D elements in a skin window: the viewer and its scene, objects in
// and outside it, the published view and object settings, a viewpoint kept
// with the skin's state, and a scene rendered offscreen into the window.
#include "SkinWindowTestSupport.h"

#include "GLDriverPin.h"

#include "Zarvo/GUI/OpenGL/3DColorSurface.h"
#include "Zarvo/GUI/OpenGL/3DGrid.h"
#include "Zarvo/GUI/OpenGL/3DObjectViewer.h"
#include "Zarvo/GUI/OpenGL/3DXYZCurves.h"

#include <cmath>
#include <cstring>

using namespace SkinUITest;

namespace
{

namespace GL = Zarvo::GUI::OpenGL;
namespace W = Zarvo::DataModel::GUIWidgets;

class Elements3DTest : public SkinWindowTest
{
protected:
    void SetUp() override
    {
        ZarvoTest::PinOpenGLDriver();
        SkinWindowTest::SetUp();
    }

    // The viewer, wherever its view lies under the skin window's.
    GL::CGUI3DObjectViewer* Viewer()
    {
        std::function<GL::CGUI3DObjectViewer*(D::CView*)> search = [&](D::CView* view) -> GL::CGUI3DObjectViewer*
        {
            if (auto* viewer = dynamic_cast<GL::CGUI3DObjectViewer*>(G::Native::GetWidgetObject(view)))
                return viewer;
            for (D::CView* child : view->GetSubviews())
            {
                if (GL::CGUI3DObjectViewer* found = search(child))
                    return found;
            }
            return nullptr;
        };
        return search(static_cast<D::CView*>(skin->GetNativeHandle()));
    }

    // The scene's children of the class.
    template <class Object> std::vector<Object*> Objects()
    {
        std::vector<Object*> found;
        GL::CGUI3DObjectViewer* viewer = Viewer();
        if (viewer == nullptr || viewer->GetObject() == nullptr)
            return found;
        std::function<void(GL::I3DObject&)> walk = [&](GL::I3DObject& object)
        {
            if (auto* typed = dynamic_cast<Object*>(&object))
                found.push_back(typed);
            if (auto* base = dynamic_cast<GL::C3DObjectBase*>(&object))
            {
                for (GL::I3DObject* child : base->GetChildren())
                    walk(*child);
            }
        };
        walk(*viewer->GetObject());
        return found;
    }

    int Counter(Zarvo::Core::IEventProvider& event)
    {
        m_counters.push_back(std::make_unique<CCounter>(event));
        return static_cast<int>(m_counters.size()) - 1;
    }
    int Count(int counter) const { return m_counters[static_cast<size_t>(counter)]->count; }

    void TearDown() override
    {
        m_counters.clear();
        SkinWindowTest::TearDown();
    }

private:
    struct CCounter : Zarvo::Core::ICommand
    {
        explicit CCounter(Zarvo::Core::IEventProvider& event) : event(event) { event.AddListener(this); }
        ~CCounter() override { event.RemoveListener(static_cast<Zarvo::Core::ICommand*>(this)); }
        void Execute() override { ++count; }
        Zarvo::Core::IEventProvider& event;
        int count = 0;
    };
    std::vector<std::unique_ptr<CCounter>> m_counters;
};

TEST_F(Elements3DTest, ViewersDoNotNestAndObjectsNeedOne)
{
    CRecordingReports reports;
    EXPECT_FALSE(Open(R"(
<VIEW_3D width="40" height="30"><VIEW_3D width="10" height="10"/></VIEW_3D>
<GRID_3D/>)"));
    const std::vector<std::string> texts = reports.texts;
    ASSERT_EQ(reports.titles, (std::vector<std::string>{"Skin Parsing Error"}));
    EXPECT_NE(reports.texts[0].find("Cannot instantiate a 3D viewer within another"), std::string::npos);
    EXPECT_NE(reports.texts[0].find("Cannot create 3D Object outside of a 3D Viewer"), std::string::npos);
}

TEST_F(Elements3DTest, AViewStartsTwoUnitsAwayOrWhereItsAttributesPutIt)
{
    ASSERT_TRUE(Open(R"(<VIEW_3D width="40" height="30"/>)"));
    GL::CGUI3DObjectViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetTranslationZ(), -2.0f);
    EXPECT_EQ(viewer->GetRotationX(), 0.0f);
    EXPECT_EQ(viewer->GetSize(), C2DSize(40, 30));
    skin->DestroyNative();

    ASSERT_TRUE(Open(R"(<VIEW_3D transform.tz="-5" transform.rx="30" x_ratio="0.5" width="40" height="30"/>)"));
    viewer = Viewer();
    EXPECT_FLOAT_EQ(viewer->GetTranslationZ(), -5.0f);
    EXPECT_NEAR(viewer->GetRotationX(), 30.0f, 1e-4);
    EXPECT_FLOAT_EQ(viewer->GetScaleX(), 0.5f);
    // A reset of the view returns there.
    viewer->SetRotationX(80.0f);
    viewer->ResetView();
    EXPECT_NEAR(viewer->GetRotationX(), 30.0f, 1e-4);
}

TEST_F(Elements3DTest, TheViewsTransformIsPublishedInDegreesAndFollowsItsGesture)
{
    ASSERT_TRUE(Open(R"(
<PARAM id="sink" min="-1000" max="1000"/>
<PARAM_LINK from="v.transform.rx" to="sink"/>
<PARAM_LINK from="v.transform.tx" to="sink"/>
<PARAM_LINK from="v.transform.ry" to="sink"/>
<PARAM_LINK from="v.transform.rz" to="sink"/>
<PARAM_LINK from="v.transform.ty" to="sink"/>
<PARAM_LINK from="v.transform.tz" to="sink"/>
<STRING id="texts"/>
<STRING_LINK from="v.vendor" to="texts"/>
<VIEW_3D id="v" width="40" height="30"/>)"));
    GL::CGUI3DObjectViewer* viewer = Viewer();
    ModelTypes::Param* rx = FindParam("v.transform.rx");
    ModelTypes::Param* tx = FindParam("v.transform.tx");
    ASSERT_NE(rx, nullptr);
    ASSERT_NE(tx, nullptr);
    const int changes = Counter(rx->GetValueChangedEvent());
    rx->SetValue(90.0f);
    EXPECT_NEAR(viewer->GetRotationX(), 90.0f, 1e-4);
    EXPECT_NEAR(rx->GetValue(), 90.0f, 1e-4);
    EXPECT_EQ(Count(changes), 1);
    rx->SetValue(90.0f);
    EXPECT_EQ(Count(changes), 1);
    // The range ends at 10; the value passes unclamped.
    tx->SetValue(100.0f);
    EXPECT_EQ(viewer->GetTranslationX(), 100.0f);

    std::vector<int> started;
    std::vector<int> ended;
    for (const char* name : {"v.transform.rx", "v.transform.ry", "v.transform.rz", "v.transform.tx",
                             "v.transform.ty", "v.transform.tz"})
    {
        ModelTypes::Param* component = FindParam(name);
        ASSERT_NE(component, nullptr) << name;
        started.push_back(Counter(component->GetCaptureStartedEvent()));
        ended.push_back(Counter(component->GetCaptureEndedEvent()));
    }
    viewer->GetCapture().StartCapture();
    viewer->GetCapture().StopCapture();
    for (size_t i = 0; i < started.size(); ++i)
    {
        EXPECT_EQ(Count(started[i]), 1) << i;
        EXPECT_EQ(Count(ended[i]), 1) << i;
    }

    // The implementation's texts, once the view has drawn.
    auto* vendor = FindModelObject<ModelTypes::ConstString>(skin->GetSkinModel().GetAllObjects(), "v.vendor", false);
    ASSERT_NE(vendor, nullptr);
    window->DisplayIfNeeded();
    EXPECT_STRNE(vendor->GetValue(), "");
}

TEST_F(Elements3DTest, APersistentViewpointSurvivesClosingTheSkin)
{
    const std::string body = R"(<VIEW_3D id="v" persistent_viewpoint="true" width="40" height="30"/>)";
    ASSERT_TRUE(Open(body));
    Viewer()->SetRotationY(45.0f);
    Viewer()->SetTranslationZ(-7.0f);
    skin->DestroyNative();
    ASSERT_TRUE(Open(body));
    EXPECT_NEAR(Viewer()->GetRotationY(), 45.0f, 1e-3);
    EXPECT_NEAR(Viewer()->GetTranslationZ(), -7.0f, 1e-5);
    skin->DestroyNative();

    // Without "id" nothing is published and nothing kept.
    const std::string anonymous = R"(<VIEW_3D persistent_viewpoint="true" width="40" height="30"/>)";
    ASSERT_TRUE(Open(anonymous));
    Viewer()->SetRotationY(45.0f);
    skin->DestroyNative();
    ASSERT_TRUE(Open(anonymous));
    EXPECT_EQ(Viewer()->GetRotationY(), 0.0f);
}

TEST_F(Elements3DTest, ObjectSettingsArePublishedWithTheirRanges)
{
    CRecordingReports reports;
    ASSERT_TRUE(Open(R"(
<PARAM id="sink" min="-10" max="10000"/>
<PARAM_LINK from="s.draw_style" to="sink"/>
<PARAM_LINK from="c.positions_count" to="sink"/>
<PARAM id="ax" min="0" max="1"/>
<PARAM id="ay" min="0" max="2"/>
<PARAM id="az" min="0" max="3"/>
<FORMULA_SURFACE id="plane" formula="x + y"/>
<FORMULA_CURVE id="line" formula="x"/>
<VIEW_3D width="40" height="30">
  <COLOR_SURFACE_3D id="s" surface_id="plane" draw_style="points"/>
  <XY_CURVES_3D id="c" x_curve_id="line" y_curve_id="line"/>
  <GRID_3D x_param_info_id="ax.info" y_param_info_id="ay.info" z_param_info_id="az.info" visible="no"/>
  <GRID_3D x_param_info_id="ax.info" y_param_info_id="ax.info" z_param_info_id="ax.info" visible="false"/>
</VIEW_3D>)")) << (reports.texts.empty() ? "" : reports.texts[0]);
    std::vector<W::C3DColorSurface*> surfaces = Objects<W::C3DColorSurface>();
    std::vector<W::C3DXYZCurves*> curves = Objects<W::C3DXYZCurves>();
    std::vector<W::C3DGrid*> grids = Objects<W::C3DGrid>();
    ASSERT_EQ(surfaces.size(), 1u);
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(grids.size(), 2u);

    // Drawn as points; published between wireframe (1) and solid (2).
    EXPECT_EQ(surfaces[0]->GetDrawStyle(), W::k3DDrawPoints);
    ModelTypes::Param* style = FindParam("s.draw_style");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetInfo().GetMin(), 1.0f);
    EXPECT_EQ(style->GetInfo().GetMax(), 2.0f);
    style->SetValue(1.6f);
    EXPECT_EQ(surfaces[0]->GetDrawStyle(), W::k3DDrawWireframe);
    const auto text = [&style](float value)
    {
        char* out = nullptr;
        style->GetInfo().GetValueToText().ToText(out, value);
        std::string result = out != nullptr ? out : "";
        delete[] out;
        return result;
    };
    EXPECT_EQ(text(1.0f), "wireframe");
    style->SetValue(2.0f);
    EXPECT_EQ(text(style->GetValue()), "solid");
    style->SetValue(3.0f);
    EXPECT_EQ(surfaces[0]->GetDrawStyle(), 3);
    EXPECT_EQ(text(3.0f), "Out Of Bounds");

    // 1024 points by default; each write announces itself.
    EXPECT_EQ(curves[0]->GetResolution(), 1024);
    ModelTypes::Param* count = FindParam("c.positions_count");
    ASSERT_NE(count, nullptr);
    const int changes = Counter(count->GetValueChangedEvent());
    count->SetValue(64.0f);
    count->SetValue(64.0f);
    EXPECT_EQ(Count(changes), 2);
    EXPECT_EQ(curves[0]->GetResolution(), 64);

    // The grid's axes take the three descriptions; only "false" hides.
    EXPECT_EQ(grids[0]->GetXViewerConfig().GetParamInfo().GetMax(), 1.0f);
    EXPECT_EQ(grids[0]->GetYViewerConfig().GetParamInfo().GetMax(), 2.0f);
    EXPECT_EQ(grids[0]->GetZViewerConfig().GetParamInfo().GetMax(), 3.0f);
    EXPECT_TRUE(grids[0]->IsVisible());
    EXPECT_FALSE(grids[1]->IsVisible());
}

// A curve draws at most kMaxResolution points: a skin asking for more gets
// that many, with a warning naming the element; a link is held there too.
TEST_F(Elements3DTest, APositionsCountBeyondTheMostPointsACurveDrawsIsHeldThere)
{
    static_assert(W::C3DXYZCurves::kMaxResolution == 65536, "the cases count on it");
    struct CCase
    {
        const char* attributes;
        int resolution;
        const char* warning;
    };
    const CCase cases[] = {
        {R"(id="c" positions_count="2000000000")", 65536,
         "XY_CURVES_3D 'c', positions_count 2000000000: more than the 65536 points a curve draws, drawn with "
         "65536"},
        {R"(positions_count="65537")", 65536,
         "XY_CURVES_3D, positions_count 65537: more than the 65536 points a curve draws, drawn with 65536"},
        {R"(id="c" positions_count="65536")", 65536, nullptr},
        {R"(id="c")", 1024, nullptr},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        CRecordingReports reports;
        // A named element's count is published when a link reads it.
        const bool named = std::strstr(c.attributes, "id=") != nullptr;
        ASSERT_TRUE(Open(std::string(named ? R"(
<PARAM id="sink" min="0" max="2147483648"/>
<PARAM_LINK from="c.positions_count" to="sink"/>)"
                                           : "") +
                         R"(
<FORMULA_CURVE id="line" formula="x"/>
<VIEW_3D width="40" height="30">
  <XY_CURVES_3D x_curve_id="line" y_curve_id="line" )" +
                         c.attributes + R"(/>
</VIEW_3D>)"));
        std::vector<W::C3DXYZCurves*> curves = Objects<W::C3DXYZCurves>();
        ASSERT_EQ(curves.size(), 1u);
        EXPECT_EQ(curves[0]->GetResolution(), c.resolution);
        EXPECT_EQ(reports.texts, reports.Expected(c.warning));
        if (named)
        {
            ModelTypes::Param* count = FindParam("c.positions_count");
            ASSERT_NE(count, nullptr);
            count->SetValue(1e9f);
            EXPECT_EQ(curves[0]->GetResolution(), W::C3DXYZCurves::kMaxResolution);
        }
        skin->DestroyNative();
    }
}

TEST_F(Elements3DTest, ASurfaceInAViewRendersIntoTheSkin)
{
    ASSERT_TRUE(Open(R"(
<FORMULA_SURFACE id="hill" formula="x * y"/>
<ROW spacing="0" margin="0">
  <VIEW_3D width="60" height="40" transform.rx="-60">
    <COLOR_SURFACE_3D surface_id="hill" low_color="#ff0000" high_color="#ffff00"/>
  </VIEW_3D>
  <TEST_WIDGET width="20" height="40" color="#0000ff"/>
</ROW>)",
                     R"( margin="0")"));
    window->DisplayIfNeeded();
    // Somewhere in the view the surface's red to yellow shows.
    int coloured = 0;
    for (int y = 0; y < 40; ++y)
    {
        for (int x = 0; x < 60; ++x)
        {
            const uint32_t pixel = D::Headless::GetPixel(window, x, y);
            if (((pixel >> 16) & 0xFF) > 0xC0 && (pixel & 0xFF) < 0x40)
                ++coloured;
        }
    }
    EXPECT_GT(coloured, 20);
    // Beside it, the skin's own widget.
    EXPECT_EQ(D::Headless::GetPixel(window, 70, 20), 0xFF0000FFu);
}

} // namespace
