// A left-button drag's gesture stays whole whatever else happens during it,
// on every widget that drags a parameter (knob, slider, scratch pad,
// joystick) and for every event that may come in between (a wheel step, a
// right or middle click, a step key or Shift pressed and released): the host
// sees one begin, every change automated, and one end at the release. Hosts
// write automation only inside gestures; a wheel step or a right click used
// to end the drag's gesture, the rest of the drag arriving as plain changes
// and the release ending nothing.

#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/Joystick.h"
#include "Zarvo/DataModel/GUIWidgets/ParamKnob.h"
#include "Zarvo/DataModel/GUIWidgets/ParamSlider.h"
#include "Zarvo/DataModel/GUIWidgets/ScratchPad.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace
{

using namespace ZarvoTest;
namespace W = Zarvo::DataModel::GUIWidgets;
namespace PW = Zarvo::DataModel::GUIWidgets::PushableWidget;

// Where the widget under test lies and what it drags.
struct SWidgetUnderTest
{
    int x = 0; // a point inside it, in the window
    int y = 0;
    std::vector<SHostParam*> dragged;
    std::function<void()> focus;
};

enum class EWidget
{
    kKnob,
    kSlider,
    kScratchPad,
    kJoystick
};

enum class EInterruption
{
    kWheel,
    kRightClick,
    kMiddleClick,
    kStepKey,
    kShift
};

const char* Name(EWidget widget)
{
    switch (widget)
    {
    case EWidget::kKnob:
        return "knob";
    case EWidget::kSlider:
        return "slider";
    case EWidget::kScratchPad:
        return "scratch pad";
    case EWidget::kJoystick:
        return "joystick";
    }
    return "";
}

const char* Name(EInterruption interruption)
{
    switch (interruption)
    {
    case EInterruption::kWheel:
        return "wheel step";
    case EInterruption::kRightClick:
        return "right click";
    case EInterruption::kMiddleClick:
        return "middle click";
    case EInterruption::kStepKey:
        return "step key";
    case EInterruption::kShift:
        return "Shift";
    }
    return "";
}

void PrintTo(EWidget widget, std::ostream* out)
{
    *out << Name(widget);
}

void PrintTo(EInterruption interruption, std::ostream* out)
{
    *out << Name(interruption);
}

class DragGestures : public LightTreeFixture,
                     public ::testing::WithParamInterface<std::tuple<EWidget, EInterruption>>
{
protected:
    SWidgetUnderTest Make(EWidget widget)
    {
        SWidgetUnderTest made;
        switch (widget)
        {
        case EWidget::kKnob:
        {
            auto* knob = new W::CGUIImageParamKnob(x.proxy);
            knob->GetKnobGraphics().SetImagesCount(3);
            for (int state = 0; state < PW::kStateCount; ++state)
            {
                images.emplace_back(MakeStrip(state, 3, 40, 40));
                knob->GetKnobGraphics().SetStateImage(state, *images.back(), nullptr);
            }
            knob->GetKnobGraphics().UpdateSize();
            knob->GetControl().SetPositionsCount(-1);
            knob->SetPosition(C2DPoint(100, 130));
            root->AddChild(*knob, true);
            made = {120, 150, {&x}, [knob] { knob->SetFocus(true); }};
            break;
        }
        case EWidget::kSlider:
        {
            auto* slider = new W::CSkinLinearParamSlider(x.proxy);
            slider->SetPosition(C2DPoint(50, 100));
            root->AddChild(*slider, true);
            slider->SetHorizontal(true);
            auto& graphics = slider->GetSliderGraphics();
            graphics.GetBar().SetMarginBefore(10);
            graphics.GetBar().SetMarginAfter(10);
            for (int state = 0; state < 4; ++state)
            {
                images.emplace_back(MakeFlatImage(0xFF204060u, 120, 10));
                graphics.GetBar().GetBackgroundCatalog().SetMaskedImage(state, *images.back(), nullptr);
                images.emplace_back(MakeFlatImage(0xFF30A040u, 120, 10));
                graphics.GetBar().GetFilledCatalog().SetMaskedImage(state, *images.back(), nullptr);
                images.emplace_back(MakeFlatImage(0xFF0C0CE0u, 21, 21));
                graphics.GetThumb().GetCatalog().SetMaskedImage(state, *images.back(), nullptr);
            }
            graphics.GetBar().UpdateSize();
            graphics.GetThumb().UpdateSize();
            graphics.SetSize(graphics.ComputeGeometry());
            // On the bar, off the thumb (at 0): the press jumps there, in
            // the gesture that the drag goes on with.
            made = {50 + 70, 100 + 10, {&x}, [slider] { slider->SetFocus(true); }};
            break;
        }
        case EWidget::kScratchPad:
        {
            auto* pad = new W::CParamScratchPad(x.proxy, y.proxy, z.proxy);
            pad->SetPosition(C2DPoint(50, 60));
            pad->SetSize(C2DSize(120, 120));
            root->AddChild(*pad, true);
            made = {110, 120, {&x, &y}, [pad] { pad->SetFocus(true); }};
            break;
        }
        case EWidget::kJoystick:
        {
            auto* joystick = new W::CGUIImageParamJoystick(x.proxy, y.proxy, z.proxy);
            for (int state = 0; state < PW::kStateCount; ++state)
            {
                images.emplace_back(MakeStrip(state, 1, 20, 20));
                joystick->GetJoystickGraphics().SetStateImage(state, *images.back(), nullptr);
            }
            joystick->SetPosition(C2DPoint(50, 40));
            joystick->SetSize(C2DSize(100, 80));
            joystick->GetJoystickGraphics().SetHMargin(10);
            joystick->GetJoystickGraphics().SetVMargin(10);
            root->AddChild(*joystick, true);
            // The thumb in the middle, where the press takes it.
            joystick->GetXControl().SetNormalizedValue(0.5f);
            joystick->GetYControl().SetNormalizedValue(0.5f);
            made = {100, 80, {&x, &y}, [joystick] { joystick->SetFocus(true); }};
            break;
        }
        }
        Pump();
        for (SHostParam* param : {&x, &y, &z})
            param->host.ClearCalls();
        return made;
    }

    void Interrupt(EInterruption interruption, int px, int py)
    {
        switch (interruption)
        {
        case EInterruption::kWheel:
            Wheel(px, py, 1.0);
            break;
        case EInterruption::kRightClick:
            Mouse(D::kEventRightMouseDown, px, py);
            Mouse(D::kEventRightMouseUp, px, py);
            break;
        case EInterruption::kMiddleClick:
            Mouse(D::kEventOtherMouseDown, px, py);
            Mouse(D::kEventOtherMouseUp, px, py);
            break;
        case EInterruption::kStepKey:
            Key(char16_t(D::kKeyUpArrow));
            break;
        case EInterruption::kShift:
            Modifiers(D::kModifierShift);
            Modifiers(0);
            break;
        }
    }

    SHostParam x;
    SHostParam y;
    SHostParam z;
    std::vector<std::unique_ptr<Gr::CSharedImage>> images;
};

TEST_P(DragGestures, TheHostSeesOneBeginEveryChangeAutomatedAndOneEndAtTheRelease)
{
    const EWidget widget = std::get<0>(GetParam());
    const EInterruption interruption = std::get<1>(GetParam());
    const SWidgetUnderTest made = Make(widget);
    made.focus();
    Pump();

    Press(made.x, made.y);
    Drag(made.x + 4, made.y - 4);
    Interrupt(interruption, made.x + 4, made.y - 4);
    Drag(made.x + 8, made.y - 8);
    Interrupt(interruption, made.x + 8, made.y - 8);
    Drag(made.x + 12, made.y - 12);
    Release(made.x + 12, made.y - 12);

    for (SHostParam* param : made.dragged)
    {
        SCOPED_TRACE(param == &x ? "x" : "y");
        const std::vector<std::string> kinds = param->host.GetCallKinds();
        std::string seen;
        for (const std::string& kind : kinds)
            seen += kind + " ";
        EXPECT_EQ(param->Count("begin"), 1) << seen;
        EXPECT_EQ(param->Count("end"), 1) << seen;
        EXPECT_EQ(param->Count("plain"), 0) << seen;
        EXPECT_GE(param->Count("automated"), 3) << seen;
        ASSERT_FALSE(kinds.empty());
        EXPECT_EQ(kinds.front(), "begin") << seen;
        EXPECT_EQ(kinds.back(), "end") << seen;
        EXPECT_FALSE(param->proxy.IsCapturing());
    }
    // A parameter that the drag does not move (the pads' z) keeps gestures
    // of its own, whole too.
    EXPECT_EQ(z.Count("begin"), z.Count("end"));
    EXPECT_EQ(z.Count("plain"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    WidgetsAndInterruptions, DragGestures,
    ::testing::Combine(::testing::Values(EWidget::kKnob, EWidget::kSlider, EWidget::kScratchPad, EWidget::kJoystick),
                       ::testing::Values(EInterruption::kWheel, EInterruption::kRightClick,
                                         EInterruption::kMiddleClick, EInterruption::kStepKey,
                                         EInterruption::kShift)),
    [](const ::testing::TestParamInfo<DragGestures::ParamType>& info)
    {
        std::string name = std::string(Name(std::get<0>(info.param))) + "_" + Name(std::get<1>(info.param));
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

} // namespace
