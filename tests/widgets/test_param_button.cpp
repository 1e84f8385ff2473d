// The image parameter button on the headless display layer: steps through
// the positions of boolean, integer and real parameters, with and without
// looping, in fine mode; the gestures of presses, leaves, returns, keys,
// resets and double clicks as the host sees them; the strip it shows.

#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/ImageParamButton.h"

#include <gtest/gtest.h>

namespace
{

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CGUIImageParamButton;
using Zarvo::DataModel::Objects::CParamInfo;
namespace PW = Zarvo::DataModel::GUIWidgets::PushableWidget;

constexpr int kButtonLeft = 100;
constexpr int kButtonTop = 120;
constexpr int kSize = 30;
// A point inside the button and one well outside it, in the window.
constexpr int kButtonX = kButtonLeft + 15;
constexpr int kButtonY = kButtonTop + 15;
constexpr int kButtonOutX = 10;
constexpr int kButtonOutY = 10;

const CParamInfo kButtonBoolean(0, "Bypass", "", "", nullptr, 0.0f, 1.0f, 0.0f);
const CParamInfo kButtonInteger(1, "Mode", "", "", nullptr, 0.0f, 3.0f, 2.0f);
const CParamInfo kButtonReal(2, "Gain", "dB", "", nullptr, 0.0f, 100.0f, 50.0f);

class ParamButtonTest : public LightTreeFixture
{
protected:
    void TearDown() override
    {
        // The button goes before its parameter.
        if (button != nullptr)
        {
            root->RemoveChild(*button);
            delete button;
        }
        LightTreeFixture::TearDown();
    }

    // A button on a parameter of the description, at the value, with strips
    // of `frames` frames (the images count).
    void Make(const CParamInfo& info, float value, int frames = 2)
    {
        param = std::make_unique<SHostParam>(info, value);
        button = new CGUIImageParamButton(param->proxy);
        button->SetPosition(C2DPoint(kButtonLeft, kButtonTop));
        root->AddChild(*button, false);
        SetFrames(frames);
    }

    void SetFrames(int frames)
    {
        auto& graphics = button->GetButtonGraphics();
        graphics.SetImagesCount(frames);
        strips.clear();
        for (int state = 0; state < PW::kStateCount; ++state)
        {
            strips.emplace_back(MakeStrip(state, frames, kSize, kSize));
            graphics.SetStateImage(state, *strips.back(), nullptr);
        }
        graphics.UpdateSize();
        Pump();
        param->host.ClearCalls();
    }

    float Value() { return param->proxy.GetValue(); }
    int State() { return button->GetPushableState().GetValue(); }
    void Click(std::uint32_t flags = 0)
    {
        Press(kButtonX, kButtonY, flags);
        Release(kButtonX, kButtonY, flags);
    }
    // The values after each of `clicks` clicks.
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
    Kinds Calls() { return param->host.GetCallKinds(); }

    std::unique_ptr<SHostParam> param;
    CGUIImageParamButton* button = nullptr;
    std::vector<std::unique_ptr<Gr::CSharedImage>> strips;
};

// ---------------------------------------------------------------------------
// Steps

TEST_F(ParamButtonTest, ABooleanToggles0And1WithLoopAndStopsAt1Without)
{
    Make(kButtonBoolean, 0.0f);
    EXPECT_EQ(Clicks(3), std::vector<float>({1.0f, 0.0f, 1.0f}));
    button->SetLoop(false);
    EXPECT_EQ(Clicks(2), std::vector<float>({1.0f, 1.0f}));
}

TEST_F(ParamButtonTest, TheImagesCountGivesThePositionsThatTheButtonStepsThrough)
{
    Make(kButtonInteger, 0.0f);
    EXPECT_EQ(Clicks(3), std::vector<float>({3.0f, 0.0f, 3.0f})) << "2 images: the two ends";

    SetFrames(4);
    param->host.SetHostValue(0.0f);
    param->timers.Tick();
    EXPECT_EQ(Clicks(5), std::vector<float>({1.0f, 2.0f, 3.0f, 0.0f, 1.0f}));

    // Two images with "positions_count" 4 applied after them step the same.
    SetFrames(2);
    button->GetControl().SetPositionsCount(4);
    param->host.SetHostValue(2.0f);
    param->timers.Tick();
    EXPECT_EQ(Clicks(2), std::vector<float>({3.0f, 0.0f}));

    // A real parameter between its minimum and maximum.
    TearDown();
    LightTreeFixture::SetUp();
    Make(kButtonReal, 20.0f);
    EXPECT_EQ(Clicks(3), std::vector<float>({100.0f, 0.0f, 100.0f}));
}

TEST_F(ParamButtonTest, AValueBetweenPositionsIsRoundedToTheNearestBeforeItAdvances)
{
    Make(kButtonReal, 60.0f, 4); // positions 0, 1/3, 2/3 and 1: 0.6 is nearest to 2/3
    Click();
    EXPECT_FLOAT_EQ(Value(), 100.0f);
    param->host.SetHostValue(40.0f); // nearest to 1/3
    param->timers.Tick();
    Click();
    EXPECT_NEAR(Value(), 200.0f / 3.0f, 1e-3f);
}

TEST_F(ParamButtonTest, ShiftAtTheReleaseStepsThroughTheFinePositions)
{
    Make(kButtonReal, 0.0f);
    Click(D::kModifierShift);
    EXPECT_NEAR(Value(), 10.0f, 1e-3f) << "(2 - 1) x 10 + 1 positions";
    Click(D::kModifierShift);
    EXPECT_NEAR(Value(), 20.0f, 1e-3f);
    Modifiers(0);
    Click();
    EXPECT_FLOAT_EQ(Value(), 100.0f) << "the press restored 2 positions; 0.2 rounds to the first";

    // Shift held only at the release.
    param->host.SetHostValue(0.0f);
    param->timers.Tick();
    Press(kButtonX, kButtonY);
    Modifiers(D::kModifierShift);
    Release(kButtonX, kButtonY, D::kModifierShift);
    EXPECT_NEAR(Value(), 10.0f, 1e-3f);
}

TEST_F(ParamButtonTest, ASinglePositionNeverStepsButAClickIsStillAGesture)
{
    Make(kButtonReal, 30.0f);
    button->GetControl().SetPositionsCount(1);
    Clicks(2);
    EXPECT_FLOAT_EQ(Value(), 30.0f);
    EXPECT_EQ(Calls(), Kinds({"begin", "end", "begin", "end"}));
}

// ---------------------------------------------------------------------------
// Gestures

TEST_F(ParamButtonTest, AClickIsOneGestureThatStepsAtTheRelease)
{
    Make(kButtonBoolean, 0.0f);
    Press(kButtonX, kButtonY);
    EXPECT_EQ(State(), PW::kPushed);
    EXPECT_EQ(Calls(), Kinds({"begin"}));
    EXPECT_FLOAT_EQ(Value(), 0.0f);
    Release(kButtonX, kButtonY);
    EXPECT_EQ(Calls(), Kinds({"begin", "automated", "end"}));
    EXPECT_EQ(State(), PW::kHover);
}

TEST_F(ParamButtonTest, PressLeaveAndReleaseOutsideChangeNothingInOneGesture)
{
    Make(kButtonBoolean, 0.0f);
    Press(kButtonX, kButtonY);
    Drag(kButtonOutX, kButtonOutY);
    EXPECT_NE(State(), PW::kPushed);
    EXPECT_EQ(Calls(), Kinds({"begin", "end"})) << "leaving ends the gesture";
    Release(kButtonOutX, kButtonOutY);
    EXPECT_FLOAT_EQ(Value(), 0.0f);
    EXPECT_EQ(Calls(), Kinds({"begin", "end"}));
    EXPECT_EQ(State(), PW::kFocus) << "idle again; the press gave it the focus";
}

TEST_F(ParamButtonTest, LeavingAndComingBackGiveTwoGesturesAndOneStep)
{
    Make(kButtonBoolean, 0.0f);
    Press(kButtonX, kButtonY);
    Drag(kButtonOutX, kButtonOutY);
    Drag(kButtonX, kButtonY);
    EXPECT_EQ(State(), PW::kPushed) << "pushed again";
    Release(kButtonX, kButtonY);
    EXPECT_FLOAT_EQ(Value(), 1.0f);
    EXPECT_EQ(Calls(), Kinds({"begin", "end", "begin", "automated", "end"}));
}

TEST_F(ParamButtonTest, OptionClickAndRightClickResetInAGestureWithoutThePushedImage)
{
    Make(kButtonInteger, 0.0f, 4);
    Press(kButtonX, kButtonY, D::kModifierOption);
    EXPECT_FLOAT_EQ(Value(), 2.0f);
    EXPECT_NE(State(), PW::kPushed);
    Release(kButtonX, kButtonY, D::kModifierOption);
    EXPECT_FLOAT_EQ(Value(), 2.0f) << "the release does not step";
    EXPECT_EQ(Calls(), Kinds({"begin", "automated", "end"}));

    param->host.ClearCalls();
    param->host.SetHostValue(0.0f);
    param->timers.Tick();
    Mouse(D::kEventRightMouseDown, kButtonX, kButtonY);
    EXPECT_FLOAT_EQ(Value(), 2.0f);
    EXPECT_TRUE(param->proxy.IsCapturing()) << "until the right button is released";
    EXPECT_NE(State(), PW::kPushed);
    Mouse(D::kEventRightMouseUp, kButtonX, kButtonY);
    EXPECT_FALSE(param->proxy.IsCapturing());
    EXPECT_FLOAT_EQ(Value(), 2.0f);
}

TEST_F(ParamButtonTest, ADoubleClickStepsTwice)
{
    Make(kButtonInteger, 0.0f, 4);
    Press(kButtonX, kButtonY);
    Release(kButtonX, kButtonY);
    Mouse(D::kEventLeftMouseDown, kButtonX, kButtonY, 0, 2);
    Mouse(D::kEventLeftMouseUp, kButtonX, kButtonY, 0, 2);
    EXPECT_FLOAT_EQ(Value(), 2.0f);
    EXPECT_EQ(param->Count("begin"), 2);
    EXPECT_EQ(param->Count("end"), 2);
    EXPECT_NE(State(), PW::kPushed);
}

// ---------------------------------------------------------------------------
// Keys

TEST_F(ParamButtonTest, ReturnArrowsAndPageKeysPushAtKeyDownAndStepAtKeyUp)
{
    Make(kButtonInteger, 0.0f, 4);
    button->SetFocus(true);
    float expected = 0.0f;
    for (int key : {int(u'\r'), int(D::kKeyUpArrow), int(D::kKeyDownArrow), int(D::kKeyLeftArrow), int(D::kKeyRightArrow),
                    int(D::kKeyPageUp), int(D::kKeyPageDown)})
    {
        param->host.ClearCalls();
        KeyDown(char16_t(key));
        EXPECT_EQ(State(), PW::kPushed) << key;
        EXPECT_EQ(Pixel(kButtonLeft + 1, kButtonTop + 1),
                  FrameColour(PW::kPushed, static_cast<int>(expected)))
            << key;
        KeyDown(char16_t(key)); // a repeat changes nothing
        EXPECT_FLOAT_EQ(Value(), expected) << key;
        KeyUp(char16_t(key));
        expected = expected == 3.0f ? 0.0f : expected + 1.0f;
        EXPECT_FLOAT_EQ(Value(), expected) << key;
        EXPECT_EQ(Calls(), Kinds({"begin", "automated", "end"})) << key;
    }
}

TEST_F(ParamButtonTest, LowerCaseDResetsAtKeyDownAndUpperCaseDDoesNothing)
{
    Make(kButtonInteger, 0.0f, 4);
    button->SetFocus(true);
    KeyDown(u'd');
    EXPECT_FLOAT_EQ(Value(), 2.0f);
    KeyUp(u'd');
    EXPECT_EQ(Calls(), Kinds({"plain"})) << "no gesture";
    param->host.SetHostValue(0.0f);
    param->timers.Tick();
    for (char16_t key : {u'D', u' ', u'x', u'\x1b'})
        Key(key);
    EXPECT_FLOAT_EQ(Value(), 0.0f);
    EXPECT_EQ(State(), PW::kFocus);
}

TEST_F(ParamButtonTest, AKeyReleasedAfterThePointerTookThePushAwayLeavesTheButtonIdle)
{
    Make(kButtonBoolean, 0.0f);
    MoveOnto(kButtonX, kButtonY); // hover gives the focus
    KeyDown(u'\r');
    EXPECT_EQ(State(), PW::kPushed);
    Mouse(D::kEventMouseMoved, kButtonOutX, kButtonOutY);
    EXPECT_NE(State(), PW::kPushed) << "leaving lets go";
    KeyUp(u'\r');
    Mouse(D::kEventMouseMoved, kButtonX, kButtonY);
    EXPECT_EQ(State(), PW::kHover) << "coming back after the key went up pushes nothing";
    EXPECT_FALSE(param->proxy.IsCapturing());
    EXPECT_FLOAT_EQ(Value(), 0.0f);
}

// ---------------------------------------------------------------------------
// Drawing and enabling

TEST_F(ParamButtonTest, TheStripShowsThePositionInTheStateImage)
{
    Make(kButtonInteger, 0.0f, 4);
    EXPECT_EQ(Pixel(kButtonLeft + 1, kButtonTop + 1), FrameColour(PW::kNormal, 0));
    Press(kButtonX, kButtonY);
    EXPECT_EQ(Pixel(kButtonLeft + 1, kButtonTop + 1), FrameColour(PW::kPushed, 0));
    Release(kButtonX, kButtonY);
    EXPECT_EQ(Pixel(kButtonLeft + 1, kButtonTop + 1), FrameColour(PW::kHover, 1));
    button->SetEnabled(false);
    EXPECT_EQ(Pixel(kButtonLeft + 1, kButtonTop + 1), FrameColour(PW::kDisabled, 1));
}

TEST_F(ParamButtonTest, AButtonDisabledWhileHeldEndsItsGestureWithoutAStep)
{
    Make(kButtonBoolean, 0.0f);
    button->SetFocus(true);
    KeyDown(u'\r');
    button->SetEnabled(false);
    EXPECT_EQ(State(), PW::kDisabled);
    KeyUp(u'\r');
    EXPECT_FALSE(param->proxy.IsCapturing());
    EXPECT_FLOAT_EQ(Value(), 0.0f);
    button->SetEnabled(true);
    EXPECT_NE(State(), PW::kPushed) << "nothing stays pushed";
}

} // namespace
