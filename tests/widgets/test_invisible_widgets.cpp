// The invisible buttons, switches and menu buttons on the headless display
// layer: zones that draw nothing over what lies behind them, take the
// pointer inside their size only (right and bottom edges outside, a zone
// without size never), follow hover without a visible change, and behave as
// their image counterparts: the parameter button steps through the
// parameter's own positions, the switch holds, the action button runs its
// action and the menu button opens its menu at the zone's corner.

#include "WidgetTestSupport.h"

#include "../native/NestedPumpSteps.h"

#include "Platform/Display/Controls/MenuWindow.h"
#include "Zarvo/DataModel/GUIWidgets/InvisibleParamWidgets.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace ZarvoTest;
using namespace Zarvo::DataModel::GUIWidgets;
using Zarvo::DataModel::Objects::CParamInfo;
namespace PW = Zarvo::DataModel::GUIWidgets::PushableWidget;
namespace C = Platform::Display::Controls;

constexpr int kInvisibleLeft = 100;
constexpr int kInvisibleTop = 120;
constexpr int kInvisibleWidth = 30;
constexpr int kInvisibleHeight = 20;
constexpr int kInvisibleX = kInvisibleLeft + 10;
constexpr int kInvisibleY = kInvisibleTop + 10;

const CParamInfo kBoolean(0, "Bypass", "", "", nullptr, 0.0f, 1.0f, 0.0f);
const CParamInfo kInteger(1, "Mode", "", "", nullptr, 0.0f, 3.0f, 2.0f);
const CParamInfo kReal(2, "Gain", "dB", "", nullptr, 0.0f, 100.0f, 50.0f);

// A zone of kInvisibleWidth x kInvisibleHeight at (kInvisibleLeft, kInvisibleTop) over a red panel.
class InvisibleWidgetTest : public LightTreeFixture
{
protected:
    void SetUp() override
    {
        LightTreeFixture::SetUp();
        panel = new CProbeWidget(Gr::CColor{255, 0, 0}, C2DSize(100, 100));
        panel->Probe().hits = false;
        panel->SetPosition(C2DPoint(kInvisibleLeft - 20, kInvisibleTop - 20));
        root->AddChild(*panel, true);
        steps.Arm();
    }

    void TearDown() override
    {
        steps.Disarm();
        // The zone goes before its parameter.
        RemoveZone();
        LightTreeFixture::TearDown();
    }

    // The zone on the parameter of the description at the value; the zone
    // is sized unless `sized` is false.
    template <class Zone> Zone* Make(const CParamInfo& info, float value, bool sized = true)
    {
        RemoveZone();
        param = std::make_unique<SHostParam>(info, value);
        auto* zone = new Zone(param->proxy);
        Place(zone, sized);
        return zone;
    }
    CGUIInvisibleActionButton* MakeActionButton()
    {
        auto* zone = new CGUIInvisibleActionButton(action.action);
        Place(zone, true);
        return zone;
    }
    void Place(Zarvo::GUI::CLightWidget* zone, bool sized)
    {
        RemoveZone();
        widget = zone;
        widget->SetPosition(C2DPoint(kInvisibleLeft, kInvisibleTop));
        if (sized)
            widget->SetSize(C2DSize(kInvisibleWidth, kInvisibleHeight));
        root->AddChild(*widget, false);
        Pump();
        if (param)
            param->host.ClearCalls();
    }
    void RemoveZone()
    {
        if (widget == nullptr)
            return;
        root->RemoveChild(*widget);
        delete widget;
        widget = nullptr;
    }

    void Click(int x = kInvisibleX, int y = kInvisibleY)
    {
        Press(x, y);
        Release(x, y);
    }
    std::vector<float> Clicks(int clicks)
    {
        std::vector<float> values;
        for (int i = 0; i < clicks; ++i)
        {
            Click();
            values.push_back(Value());
        }
        return values;
    }
    float Value() { return param->proxy.GetValue(); }
    Kinds Calls() { return param->host.GetCallKinds(); }

    CProbeWidget* panel = nullptr;
    std::unique_ptr<SHostParam> param;
    SCountingAction action;
    Zarvo::GUI::CLightWidget* widget = nullptr;
    TNestedPumpSteps<C::CMenuWindow> steps{"menu"};
};

// Each kind of zone, built by index.
class InvisibleZoneTest : public InvisibleWidgetTest
{
protected:
    CPushableWidgetState& MakeKind(int kind, bool sized)
    {
        switch (kind)
        {
        case 0:
            return Make<CGUIInvisibleParamButton>(kInteger, 0.0f, sized)->GetPushableState();
        case 1:
            return Make<CGUIInvisibleParamToggleSwitch>(kInteger, 0.0f, sized)->GetPushableState();
        case 2:
            return Make<CGUIInvisibleParamDropDownList>(kInteger, 0.0f, sized)->GetPushableState();
        default:
        {
            CGUIInvisibleActionButton* zone = MakeActionButton();
            if (!sized)
                zone->SetSize(C2DSize(0, 0));
            return zone->GetPushableState();
        }
        }
    }
    static constexpr const char* kNames[] = {"parameter button", "toggle switch", "menu button",
                                             "action button"};
};

// ---------------------------------------------------------------------------
// The zone

TEST_F(InvisibleZoneTest, TheZoneTakesThePointerInsideItsSizeOnlyAndDrawsNothing)
{
    for (int kind = 0; kind < 4; ++kind)
    {
        SCOPED_TRACE(kNames[kind]);
        CPushableWidgetState& state = MakeKind(kind, true);
        const Gr::I2DGraphics& graphics = widget->GetGraphics();
        EXPECT_EQ(graphics.GetSize(), C2DSize(kInvisibleWidth, kInvisibleHeight));
        EXPECT_TRUE(graphics.IsTransparent());
        struct Point
        {
            int x, y;
            bool inside;
        };
        for (const Point& p : {Point{0, 0, true}, Point{kInvisibleWidth - 1, kInvisibleHeight - 1, true},
                               Point{kInvisibleWidth, 0, false}, Point{0, kInvisibleHeight, false},
                               Point{-1, 0, false}, Point{0, -1, false}})
            EXPECT_EQ(graphics.HitTest(C2DPoint(p.x, p.y)), p.inside) << p.x << ", " << p.y;

        // Hovering shows state 3 and changes no pixel: the panel shows
        // through.
        window->DisplayIfNeeded();
        EXPECT_EQ(Pixel(kInvisibleX, kInvisibleY), 0xFFFF0000u);
        EXPECT_NE(state.GetValue(), PW::kHover);
        MoveOnto(kInvisibleX, kInvisibleY);
        EXPECT_EQ(state.GetValue(), PW::kHover);
        window->DisplayIfNeeded();
        EXPECT_EQ(Pixel(kInvisibleX, kInvisibleY), 0xFFFF0000u);
        // Just past the right and the bottom edge the pointer is outside (the
        // zone keeps the focus that it took when entered); (0, 0) is inside.
        Mouse(D::kEventMouseMoved, kInvisibleLeft + kInvisibleWidth, kInvisibleY);
        EXPECT_NE(state.GetValue(), PW::kHover);
        MoveOnto(kInvisibleX, kInvisibleY);
        Mouse(D::kEventMouseMoved, kInvisibleX, kInvisibleTop + kInvisibleHeight);
        EXPECT_NE(state.GetValue(), PW::kHover);
        Mouse(D::kEventMouseMoved, kInvisibleLeft, kInvisibleTop);
        EXPECT_EQ(state.GetValue(), PW::kHover);
        Mouse(D::kEventMouseMoved, kInvisibleLeft - 1, kInvisibleTop);
    }
}

TEST_F(InvisibleZoneTest, AZoneWithoutSizeIsNeverHit)
{
    for (int kind = 0; kind < 4; ++kind)
    {
        SCOPED_TRACE(kNames[kind]);
        CPushableWidgetState& state = MakeKind(kind, false);
        EXPECT_EQ(widget->GetSize(), C2DSize(0, 0));
        EXPECT_FALSE(widget->GetGraphics().HitTest(C2DPoint(0, 0)));
        MoveOnto(kInvisibleLeft, kInvisibleTop);
        Click(kInvisibleLeft, kInvisibleTop);
        EXPECT_EQ(state.GetValue(), PW::kNormal);
        if (param)
        {
            EXPECT_TRUE(Calls().empty());
        }
        EXPECT_EQ(action.Runs(), 0);
    }
}

// ---------------------------------------------------------------------------
// Behaviour of each zone

TEST_F(InvisibleWidgetTest, TheParameterButtonStepsThroughTheParametersOwnPositions)
{
    auto* button = Make<CGUIInvisibleParamButton>(kInteger, 0.0f);
    EXPECT_EQ(Clicks(5), std::vector<float>({1.0f, 2.0f, 3.0f, 0.0f, 1.0f}));
    button->SetLoop(false);
    EXPECT_EQ(Clicks(3), std::vector<float>({2.0f, 3.0f, 3.0f}));

    // A boolean toggles.
    Make<CGUIInvisibleParamButton>(kBoolean, 0.0f);
    EXPECT_EQ(Clicks(3), std::vector<float>({1.0f, 0.0f, 1.0f}));
}

TEST_F(InvisibleWidgetTest, TheParameterButtonOnARealParameterStepsOnlyWithAPositionsCount)
{
    auto* button = Make<CGUIInvisibleParamButton>(kReal, 20.0f);
    EXPECT_EQ(Clicks(2), std::vector<float>({20.0f, 20.0f}));
    // Each click is still a gesture.
    EXPECT_EQ(Calls(), (Kinds{"begin", "end", "begin", "end"}));

    button->GetControl().SetPositionsCount(3);
    EXPECT_EQ(Clicks(3), std::vector<float>({50.0f, 100.0f, 0.0f}));
}

TEST_F(InvisibleWidgetTest, TheToggleSwitchHoldsTheMaximumWhilePressed)
{
    Make<CGUIInvisibleParamToggleSwitch>(kReal, 0.0f);
    Press(kInvisibleX, kInvisibleY);
    EXPECT_EQ(Value(), 100.0f);
    Release(kInvisibleX, kInvisibleY);
    EXPECT_EQ(Value(), 0.0f);
    EXPECT_EQ(Calls(), (Kinds{"begin", "automated", "automated", "end"}));
}

TEST_F(InvisibleWidgetTest, TheActionButtonRunsItsActionOnAClickInside)
{
    CGUIInvisibleActionButton* button = MakeActionButton();
    Click();
    EXPECT_EQ(action.Runs(), 1);
    // Dragged out, just past the right edge, and released: nothing runs.
    Press(kInvisibleX, kInvisibleY);
    Drag(kInvisibleLeft + kInvisibleWidth, kInvisibleY);
    Release(kInvisibleLeft + kInvisibleWidth, kInvisibleY);
    EXPECT_EQ(action.Runs(), 1);
    // It follows the action's enabled state.
    action.action.SetEnabled(false);
    EXPECT_EQ(button->GetPushableState().GetValue(), PW::kDisabled);
    Click();
    EXPECT_EQ(action.Runs(), 1);
}

TEST_F(InvisibleWidgetTest, TheMenuButtonOpensItsMenuAtTheZonesTopRightCorner)
{
    Make<CGUIInvisibleParamDropDownList>(kInteger, 1.0f);
    D::SRect frame{};
    std::vector<std::string> titles;
    steps.WhileOpen({[&](C::CMenuWindow& open)
                     {
                         frame = open.GetWindow()->GetFrame();
                         for (int i = 0; i < open.GetItemCount(); ++i)
                             titles.push_back(open.GetItemTitle(i));
                         const D::SRect item = open.GetItemRect(3);
                         const D::SPoint centre{item.x + item.width / 2, item.y + item.height / 2};
                         D::Headless::InjectMouse(open.GetWindow(), D::kEventLeftMouseDown, centre);
                         D::Headless::InjectMouse(open.GetWindow(), D::kEventLeftMouseUp, centre);
                     }});
    Click();
    ASSERT_EQ(steps.stepsRun, 1);
    EXPECT_EQ(titles.size(), 4u);
    // The window lies at (100, 100) on the screen.
    EXPECT_EQ(frame.x, 100 + kInvisibleLeft + kInvisibleWidth);
    EXPECT_EQ(frame.y, 100 + kInvisibleTop);
    EXPECT_EQ(Value(), 3.0f);
    EXPECT_EQ(Calls(), (Kinds{"begin", "automated", "end"}));

    // "d" resets, as on the image menu button.
    Key(u'd');
    EXPECT_EQ(Value(), 2.0f);
}

} // namespace
