// An editor-like tree on the headless back end: an isolation widget made in
// a detached root view, a custom widget in it, and a light-widget adapter
// with a knob inside, moved into a window as the editor moves it into the
// host's view; then a press on the knob dragged out of it and released
// outside, and the rendered window.
#include "WidgetFixture.h"

#include "Zarvo/GUI/LightWidgetAdapter.h"
#include "Zarvo/GUI/LightWidgets/GraphicsLightWidget.h"

using namespace WidgetTest;

namespace
{

using Log = std::vector<std::string>;
namespace LW = Zarvo::GUI::LightWidgets;

// A light widget whose user mouse target records what reaches it.
class CKnob : public LW::CGraphicsLightWidget
{
public:
    CKnob(Log& log, Zarvo::Graphics::I2DGraphics* graphics) : LW::CGraphicsLightWidget(graphics, true), m_mouse(log)
    {
    }
    G::IMouseTarget& GetMouseTarget() override { return m_mouse; }

private:
    CRecordingMouse m_mouse;
};

TEST_F(WidgetFixture, AnEditorLikeTreeMovesIntoAWindowAndAKnobKeepsItsDragOutsideIt)
{
    // Built before the window exists, in a view of its own.
    D::CView* root = D::CView::Create(D::SRect{0, 0, 300, 200});
    G::CIsolationWidget isolation;
    EXPECT_FALSE(isolation.CreateInNativeView(nullptr));
    isolation.SetPosition(C2DPoint(0, 0));
    isolation.SetVisible(false);
    isolation.SetSize(C2DSize(300, 200));
    ASSERT_TRUE(isolation.CreateInNativeView(root));

    G::CCustomWidget skin(0);
    skin.SetSize(C2DSize(300, 200));
    ASSERT_TRUE(skin.Create(&isolation));

    LW::CGraphicsLightWidget panel(new CCountingColour(128, 128, 128), true);
    panel.SetSize(C2DSize(200, 100));
    CKnob knob(log, new CCountingColour(255, 0, 0, true));
    knob.SetSize(C2DSize(40, 40));
    knob.SetPosition(C2DPoint(50, 30));
    panel.AddChild(knob, false);
    G::CLightWidgetAdapter adapter(&panel, false);
    adapter.SetPosition(C2DPoint(20, 10));
    ASSERT_TRUE(adapter.Create(&skin));
    EXPECT_EQ(adapter.GetSize(), C2DSize(200, 100));

    // Into the window's view: the same views move.
    D::CView* isolationView = static_cast<D::CView*>(isolation.GetNativeHandle());
    isolation.SetParent(*parent);
    isolation.SetPosition(C2DPoint(30, 40));
    isolation.SetVisible(true);
    EXPECT_EQ(isolation.GetNativeHandle(), isolationView);
    root->Release();

    // Rendered at the right place: knob at 30 + 20 + 50, 40 + 10 + 30.
    window->DisplayIfNeeded();
    EXPECT_EQ(D::Headless::GetPixel(window, 100, 80), 0xFFFF0000u);
    EXPECT_EQ(D::Headless::GetPixel(window, 139, 119), 0xFFFF0000u);
    EXPECT_EQ(D::Headless::GetPixel(window, 140, 120), 0xFF808080u);
    EXPECT_EQ(D::Headless::GetPixel(window, 50, 50), 0xFF808080u);
    EXPECT_NE(D::Headless::GetPixel(window, 251, 151), 0xFF808080u);

    // Over the knob, press, drag out of it and out of the adapter, release.
    D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{110, 90});
    D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{111, 90});
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{111, 90});
    D::Headless::InjectMouse(window, D::kEventLeftMouseDragged, D::SPoint{115, 95});
    D::Headless::InjectMouse(window, D::kEventLeftMouseDragged, D::SPoint{200, 100});
    D::Headless::InjectMouse(window, D::kEventLeftMouseDragged, D::SPoint{350, 250});
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{350, 250});
    Pump();
    EXPECT_EQ(log, (Log{"enter", "hover", "down", "move", "move", "leave", "move", "up", "click"}));
    EXPECT_EQ(adapter.GetLightWidget(), &panel);
    EXPECT_EQ(panel.GetInputManager()->GetCaptured(), nullptr);
}

} // namespace
