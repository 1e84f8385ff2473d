// The momentary switch on the headless display layer: held by the mouse or
// by a key its parameter sits at the maximum with the pushed image, let go
// it returns to the minimum, one gesture per hold; leaving and coming back,
// double clicks, keys it ignores, and a switch that goes while held.

#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/ToggleSwitch.h"

#include <gtest/gtest.h>

namespace
{

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CGUIImageParamToggleSwitch;
namespace PW = Zarvo::DataModel::GUIWidgets::PushableWidget;

constexpr int kSwitchLeft = 100;
constexpr int kSwitchTop = 120;
constexpr int kSwitchX = kSwitchLeft + 10;
constexpr int kSwitchY = kSwitchTop + 10;
constexpr int kSwitchOutX = 10;
constexpr int kSwitchOutY = 10;

// A switch of 20 x 20 on the host parameter (0 to 100, at 0) with an image
// for every state.
class ToggleSwitchTest : public LightTreeFixture
{
protected:
    void SetUp() override
    {
        LightTreeFixture::SetUp();
        toggle = new CGUIImageParamToggleSwitch(param.proxy);
        toggle->SetPosition(C2DPoint(kSwitchLeft, kSwitchTop));
        SetFlatStateImages(toggle->GetSwitchGraphics(), PW::kStateCount, 20, 20, images);
        root->AddChild(*toggle, true);
        Pump();
        param.host.ClearCalls();
    }

    float Value() { return param.proxy.GetValue(); }
    std::uint32_t Shown() { return Pixel(kSwitchLeft + 1, kSwitchTop + 1); }
    void Enter() { MoveOnto(kSwitchX, kSwitchY); }
    Kinds Calls() { return param.host.GetCallKinds(); }

    SHostParam param;
    CGUIImageParamToggleSwitch* toggle = nullptr;
    std::vector<std::unique_ptr<Gr::CSharedImage>> images;
};

TEST_F(ToggleSwitchTest, PressSetsTheMaximumWithThePushedImageAndReleaseTheMinimumInOneGesture)
{
    EXPECT_EQ(toggle->GetControl().GetPositionsCount(), 2);
    Enter();
    Press(kSwitchX, kSwitchY);
    EXPECT_FLOAT_EQ(Value(), 100.0f);
    EXPECT_EQ(Shown(), FrameColour(PW::kPushed, 0));
    Release(kSwitchX, kSwitchY);
    EXPECT_FLOAT_EQ(Value(), 0.0f);
    EXPECT_EQ(Shown(), FrameColour(PW::kHover, 0));
    EXPECT_EQ(Calls(), Kinds({"begin", "automated", "automated", "end"}));
}

TEST_F(ToggleSwitchTest, LeavingWhileHeldLetsGoAndComingBackHoldsAgain)
{
    Enter();
    Press(kSwitchX, kSwitchY);
    Drag(kSwitchOutX, kSwitchOutY);
    EXPECT_FLOAT_EQ(Value(), 0.0f);
    EXPECT_NE(Shown(), FrameColour(PW::kPushed, 0));
    Drag(kSwitchX, kSwitchY);
    EXPECT_FLOAT_EQ(Value(), 100.0f);
    EXPECT_EQ(Shown(), FrameColour(PW::kPushed, 0));
    Release(kSwitchX, kSwitchY);
    EXPECT_FLOAT_EQ(Value(), 0.0f);
    EXPECT_EQ(Calls(), Kinds({"begin", "automated", "automated", "end", "begin", "automated", "automated", "end"}));

    // Released outside: let go at the leave, nothing more at the release.
    param.host.ClearCalls();
    Press(kSwitchX, kSwitchY);
    Drag(kSwitchOutX, kSwitchOutY);
    Release(kSwitchOutX, kSwitchOutY);
    Drag(kSwitchX, kSwitchY);
    Mouse(D::kEventMouseMoved, kSwitchX, kSwitchY + 1);
    EXPECT_FLOAT_EQ(Value(), 0.0f);
    EXPECT_EQ(Calls(), Kinds({"begin", "automated", "automated", "end"}));
}

TEST_F(ToggleSwitchTest, ADoubleClickGivesTwoGesturesEndingAtTheMinimum)
{
    Enter();
    Press(kSwitchX, kSwitchY);
    Release(kSwitchX, kSwitchY);
    Mouse(D::kEventLeftMouseDown, kSwitchX, kSwitchY, 0, 2);
    Mouse(D::kEventLeftMouseUp, kSwitchX, kSwitchY, 0, 2);
    EXPECT_FLOAT_EQ(Value(), 0.0f);
    EXPECT_EQ(param.Count("begin"), 2);
    EXPECT_EQ(param.Count("end"), 2);
    EXPECT_NE(Shown(), FrameColour(PW::kPushed, 0));
}

TEST_F(ToggleSwitchTest, ReturnArrowsAndPageKeysHoldItWhileSpaceAndEscapeDoNothing)
{
    toggle->SetFocus(true);
    for (char16_t key : {u'\r', char16_t(D::kKeyUpArrow), char16_t(D::kKeyDownArrow), char16_t(D::kKeyLeftArrow),
                         char16_t(D::kKeyRightArrow), char16_t(D::kKeyPageUp), char16_t(D::kKeyPageDown)})
    {
        param.host.ClearCalls();
        KeyDown(key);
        KeyDown(key); // a repeat
        EXPECT_FLOAT_EQ(Value(), 100.0f) << int(key);
        EXPECT_EQ(Shown(), FrameColour(PW::kPushed, 0)) << int(key);
        KeyUp(key);
        EXPECT_FLOAT_EQ(Value(), 0.0f) << int(key);
        EXPECT_EQ(Calls(), Kinds({"begin", "automated", "automated", "end"})) << int(key);
    }
    param.host.ClearCalls();
    for (char16_t key : {u' ', u'\x1b', u'd'})
    {
        KeyDown(key);
        EXPECT_FLOAT_EQ(Value(), 0.0f) << int(key);
        KeyUp(key);
    }
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ToggleSwitchTest, AKeyWhileTheMouseHoldsItChangesNothingAndTheFirstReleaseLetsGo)
{
    Enter();
    Press(kSwitchX, kSwitchY);
    param.host.ClearCalls();
    KeyDown(u'\r');
    EXPECT_TRUE(Calls().empty());
    KeyUp(u'\r');
    EXPECT_FLOAT_EQ(Value(), 0.0f) << "the key's release lets go";
    Release(kSwitchX, kSwitchY);
    EXPECT_EQ(Calls(), Kinds({"automated", "end"}));
}

TEST_F(ToggleSwitchTest, AKeyHoldTakenAwayByThePointerDoesNotComeBackAfterTheKeyWentUp)
{
    Enter();
    KeyDown(u'\r');
    EXPECT_FLOAT_EQ(Value(), 100.0f);
    Mouse(D::kEventMouseMoved, kSwitchOutX, kSwitchOutY);
    EXPECT_FLOAT_EQ(Value(), 0.0f) << "leaving lets go";
    KeyUp(u'\r');
    Enter();
    EXPECT_FLOAT_EQ(Value(), 0.0f);
    EXPECT_FALSE(param.proxy.IsCapturing());
}

TEST_F(ToggleSwitchTest, AParameterChangedElsewhereLeavesTheImageAlone)
{
    param.host.SetHostValue(100.0f);
    param.timers.Tick();
    EXPECT_EQ(Shown(), FrameColour(PW::kNormal, 0));
}

TEST_F(ToggleSwitchTest, ASwitchThatGoesWhileHeldLetsGoOfItsParameter)
{
    Enter();
    Press(kSwitchX, kSwitchY);
    root->RemoveChild(*toggle);
    delete toggle;
    toggle = nullptr;
    EXPECT_FLOAT_EQ(Value(), 0.0f);
    EXPECT_FALSE(param.proxy.IsCapturing());
    EXPECT_EQ(param.Count("begin"), param.Count("end"));
}

} // namespace
