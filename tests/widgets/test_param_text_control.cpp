// The parameter text control: the value's text coloured per widget state,
// its background when not transparent, and the knob's input on the text.
#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/FineEditDialog.h"
#include "Zarvo/DataModel/GUIWidgets/ParamTextControl.h"
#include "Zarvo/GUI/GUIUtilities.h"

#include <gtest/gtest.h>

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CGUIParamTextControl;
namespace PW = Zarvo::DataModel::GUIWidgets::PushableWidget;

namespace
{

constexpr int kTextLeft = 50;
constexpr int kTextTop = 60;

class ParamTextControlTest : public LightTreeFixture
{
protected:
    // The control on a red panel that covers the window.
    void Build(bool transparent)
    {
        auto* panel = new CProbeWidget(Gr::CColor{255, 0, 0}, C2DSize(300, 300));
        panel->Probe().hits = false;
        root->AddChild(*panel, true);
        control = new CGUIParamTextControl(param.proxy, transparent);
        control->SetPosition(C2DPoint(kTextLeft, kTextTop));
        panel->AddChild(*control, true);
        Pump();
    }

    int Colour() { return control->GetTextGraphics().GetTextDrawer().GetTextColor(); }

    SHostParam param;
    CGUIParamTextControl* control = nullptr;
};

TEST_F(ParamTextControlTest, TheTextTakesTheColourOfEachState)
{
    Build(true);
    // Until a state or colour change: the platform's text colour.
    const Gr::CColor system = G::GetSystemColor(0);
    EXPECT_EQ(Colour(), system.red | system.green << 8 | system.blue << 16);
    auto& graphics = control->GetTextGraphics();
    graphics.SetStateTextColor(PW::kNormal, Gr::CColor{1, 2, 3});
    EXPECT_EQ(Colour(), 0x030201);
    graphics.SetStateTextColor(PW::kDisabled, Gr::CColor{0, 0, 0x80});
    graphics.SetStateTextColor(PW::kHover, Gr::CColor{0x80, 0, 0});
    control->SetEnabled(false);
    EXPECT_EQ(Colour(), 0x800000);
    control->SetEnabled(true);
    EXPECT_EQ(Colour(), 0x030201);
    const C2DSize size = control->GetSize();
    ASSERT_GT(size.width, 0);
    Mouse(D::kEventMouseMoved, kTextLeft + 1, kTextTop + 1);
    Mouse(D::kEventMouseMoved, kTextLeft + 2, kTextTop + 2);
    EXPECT_EQ(Colour(), 0x000080);
}

TEST_F(ParamTextControlTest, AnOpaqueControlPaintsTheTextBackgroundBehindItsText)
{
    Build(false);
    const Gr::CColor background = G::GetSystemColor(2);
    ASSERT_NE(background, (Gr::CColor{255, 0, 0})) << "the probe needs a background unlike the panel's";
    window->DisplayIfNeeded();
    const std::uint32_t expected =
        0xFF000000u | static_cast<std::uint32_t>(background.red) << 16 | background.green << 8 | background.blue;
    EXPECT_EQ(Pixel(kTextLeft, kTextTop), expected);
    // A transparent one leaves the panel's red.
    control->GetTextGraphics().GetTextDrawer().SetTransparent(true);
    window->DisplayIfNeeded();
    EXPECT_EQ(Pixel(kTextLeft, kTextTop), 0xFFFF0000u);
}

TEST_F(ParamTextControlTest, DraggingTheTextMovesTheValueAsAKnobAndADoubleClickOpensTheDialog)
{
    Build(true);
    control->GetControl().SetPositionsCount(-1);
    const int x = kTextLeft + 2;
    const int y = kTextTop + 2;
    Press(x, y);
    Drag(x, y - 30);
    Release(x, y - 30);
    EXPECT_NEAR(control->GetControl().GetDisplayedValue(), 0.5f, 1e-4);
    EXPECT_EQ(param.Count("begin"), 1);
    EXPECT_EQ(param.Count("end"), 1);

    Mouse(D::kEventLeftMouseDown, x, y, 0, 2);
    Mouse(D::kEventLeftMouseUp, x, y, 0, 2);
    auto* dialog = control->GetMouseControl().GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetPosition(), C2DPoint(100 + x, 100 + y)) << "at the click, on the screen";
}

} // namespace
