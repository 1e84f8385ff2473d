// The film-strip knob driven by injected input on the headless display
// layer: dragging, fine dragging, resets, the wheel and the keys, the frames
// and strips it draws and hits, and the gestures that reach the host.

#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/FineEditDialog.h"
#include "Zarvo/DataModel/GUIWidgets/ParamKnob.h"

#include <gtest/gtest.h>

namespace
{

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CGUIImageParamKnob;
namespace PW = Zarvo::DataModel::GUIWidgets::PushableWidget;

constexpr int kFrame = 40;
// The knob's top-left corner in the window, and a point inside it.
constexpr int kKnobX = 100;
constexpr int kKnobY = 130;
constexpr int kKnobPointX = kKnobX + 20;
constexpr int kKnobPointY = kKnobY + 20;

// A knob on the host parameter with strips of `frames` frames for the five
// states, continuous unless told otherwise.
class KnobTest : public LightTreeFixture
{
protected:
    void SetUp() override
    {
        LightTreeFixture::SetUp();
        knob = new CGUIImageParamKnob(param.proxy);
        SetStrips(3);
        knob->GetControl().SetPositionsCount(-1);
        knob->SetPosition(C2DPoint(kKnobX, kKnobY));
        root->AddChild(*knob, true);
        Pump();
        param.host.ClearCalls();
    }

    void SetStrips(int frames)
    {
        knob->GetKnobGraphics().SetImagesCount(frames);
        strips.clear();
        for (int state = 0; state < PW::kStateCount; ++state)
        {
            strips.emplace_back(MakeStrip(state, frames, kFrame, kFrame));
            knob->GetKnobGraphics().SetStateImage(state, *strips.back(), nullptr);
        }
        knob->GetKnobGraphics().UpdateSize();
    }

    float Position() { return knob->GetControl().GetDisplayedValue(); }
    void SetPosition(float position) { knob->GetControl().SetNormalizedValue(position); }
    int State() { return knob->GetPushableState().GetValue(); }
    // The knob's pixel at (1, 1) in the window.
    std::uint32_t KnobPixel() { return Pixel(kKnobX + 1, kKnobY + 1); }

    SHostParam param;
    CGUIImageParamKnob* knob = nullptr;
    std::vector<std::unique_ptr<Gr::CSharedImage>> strips;
};

// ---------------------------------------------------------------------------
// Dragging

TEST_F(KnobTest, DragsMoveThePositionByTheirTravelOverThePixelRange)
{
    struct SCase
    {
        const char* what;
        bool horizontal;
        int pixelRange;
        float start;
        std::vector<C2DPoint> moves; // offsets from the press
        float expected;
    };
    const SCase cases[] = {
        {"60 pixels up cover the range", false, 60, 0.0f, {{0, -60}}, 1.0f},
        {"30 pixels up are half of it", false, 60, 0.0f, {{0, -30}}, 0.5f},
        {"down lowers", false, 60, 0.5f, {{0, 15}}, 0.25f},
        {"sideways travel does not count on a vertical knob", false, 60, 0.5f, {{40, 0}}, 0.5f},
        {"a horizontal knob ignores vertical travel", true, 60, 0.5f, {{0, -60}}, 0.5f},
        {"a horizontal knob follows rightward travel", true, 60, 0.0f, {{-10, 0}, {30, 0}}, 0.5f},
        {"a longer pixel range moves less", false, 120, 0.0f, {{0, -60}}, 0.5f},
        {"a pixel range of 0 leaves the value alone", false, 0, 0.25f, {{0, -60}}, 0.25f},
        {"a negative pixel range too", false, -30, 0.25f, {{0, -60}}, 0.25f},
        {"past the end stays there until the pointer comes back", false, 60, 0.0f,
         {{0, -100}, {0, -70}, {0, -60}, {0, -30}}, 0.5f},
    };
    for (const SCase& c : cases)
    {
        knob->SetHorizontal(c.horizontal);
        knob->SetPixelRange(c.pixelRange);
        SetPosition(c.start);
        Press(kKnobPointX, kKnobPointY);
        for (const C2DPoint& move : c.moves)
            Drag(kKnobPointX + move.x, kKnobPointY + move.y);
        EXPECT_FLOAT_EQ(Position(), c.expected) << c.what;
        Release(kKnobPointX, kKnobPointY);
    }
}

TEST_F(KnobTest, ShiftDragsFinelyAndChangingItInMidDragMakesNoJump)
{
    // With the fine ratio 10, 60 pixels move a continuous knob by 0.1.
    Press(kKnobPointX, kKnobPointY, D::kModifierShift);
    Drag(kKnobPointX, kKnobPointY - 60, D::kModifierShift);
    EXPECT_NEAR(Position(), 0.1f, 1e-5f);
    Release(kKnobPointX, kKnobPointY - 60, D::kModifierShift);
    Modifiers(0);

    SetPosition(0.0f);
    Press(kKnobPointX, kKnobPointY);
    Drag(kKnobPointX, kKnobPointY - 30);
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    Modifiers(D::kModifierShift);
    Drag(kKnobPointX, kKnobPointY - 30, D::kModifierShift);
    EXPECT_FLOAT_EQ(Position(), 0.5f) << "no jump when Shift goes down";
    Drag(kKnobPointX, kKnobPointY - 90, D::kModifierShift);
    EXPECT_NEAR(Position(), 0.6f, 1e-5f);
    Modifiers(0);
    Drag(kKnobPointX, kKnobPointY - 90);
    EXPECT_NEAR(Position(), 0.6f, 1e-5f) << "no jump when Shift goes up";
    Drag(kKnobPointX, kKnobPointY - 102);
    EXPECT_NEAR(Position(), 0.8f, 1e-5f);
    Release(kKnobPointX, kKnobPointY - 102);
}

TEST_F(KnobTest, TheFineRatioSetsTheFineSpeed)
{
    knob->GetControl().SetFineRatio(4);
    Press(kKnobPointX, kKnobPointY, D::kModifierShift);
    Drag(kKnobPointX, kKnobPointY - 60, D::kModifierShift);
    EXPECT_FLOAT_EQ(Position(), 0.25f);
    Release(kKnobPointX, kKnobPointY - 60, D::kModifierShift);
}

TEST_F(KnobTest, ThePushedStripShowsOnlyWhileDragging)
{
    EXPECT_EQ(State(), PW::kNormal);
    Press(kKnobPointX, kKnobPointY);
    EXPECT_EQ(State(), PW::kPushed);
    EXPECT_EQ(KnobPixel(), FrameColour(PW::kPushed, 0));
    Drag(kKnobPointX, kKnobPointY - 30);
    EXPECT_EQ(KnobPixel(), FrameColour(PW::kPushed, 1));
    // Released 10 px above the knob: the pointer is no longer over it, so
    // the knob shows its focus picture, not the hover picture.
    Release(kKnobPointX, kKnobPointY - 30);
    EXPECT_EQ(State(), PW::kFocus) << "the pointer left the knob upward";
    EXPECT_EQ(KnobPixel(), FrameColour(PW::kFocus, 1));
    MoveOnto(kKnobPointX, kKnobPointY);
    EXPECT_EQ(State(), PW::kHover) << "the pointer is over the knob again";
    EXPECT_EQ(KnobPixel(), FrameColour(PW::kHover, 1));
}

TEST_F(KnobTest, OptionClickAndRightClickResetInAGestureOfTheirOwnWithoutThePushedStrip)
{
    // Option-click: the whole gesture is the press.
    SetPosition(0.9f);
    Press(kKnobPointX, kKnobPointY, D::kModifierOption);
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    EXPECT_NE(State(), PW::kPushed);
    EXPECT_FALSE(knob->GetControl().IsCapturing());
    Drag(kKnobPointX, kKnobPointY - 30, D::kModifierOption);
    EXPECT_FLOAT_EQ(Position(), 0.5f) << "no drag starts";
    Release(kKnobPointX, kKnobPointY - 30, D::kModifierOption);
    EXPECT_EQ(param.host.GetCallKinds(), Kinds({"plain", "begin", "automated", "end"}));

    // Right click: the gesture lasts while the button is held.
    param.host.ClearCalls();
    SetPosition(0.1f);
    Mouse(D::kEventRightMouseDown, kKnobPointX, kKnobPointY);
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    EXPECT_TRUE(knob->GetControl().IsCapturing());
    EXPECT_NE(State(), PW::kPushed);
    Mouse(D::kEventRightMouseUp, kKnobPointX, kKnobPointY);
    EXPECT_FALSE(knob->GetControl().IsCapturing());
    EXPECT_EQ(param.host.GetCallKinds(), Kinds({"plain", "begin", "automated", "end"}));
}

// ---------------------------------------------------------------------------
// Wheel and keys

TEST_F(KnobTest, TheWheelStepsOnePositionOrOnePixelsWorthPerUnit)
{
    knob->SetFocus(true);
    Wheel(kKnobPointX, kKnobPointY, 1.0);
    EXPECT_NEAR(Position(), 1.0f / 60.0f, 1e-6f) << "continuous: one pixel of drag";
    Wheel(kKnobPointX, kKnobPointY, -3.0);
    EXPECT_FLOAT_EQ(Position(), 0.0f);

    knob->GetControl().SetPositionsCount(11);
    Wheel(kKnobPointX, kKnobPointY, 2.0);
    EXPECT_NEAR(Position(), 0.2f, 1e-6f) << "11 positions: one position a unit";
    EXPECT_FALSE(knob->GetControl().IsFineMode()) << "fine mode goes off after each step";

    param.host.ClearCalls();
    Wheel(kKnobPointX, kKnobPointY, 0.5);
    EXPECT_NEAR(Position(), 0.2f, 1e-6f) << "a fractional delta changes nothing";
    EXPECT_EQ(param.host.GetCallKinds(), Kinds({"begin", "end"})) << "but still opens and closes a gesture";
}

// A step with Shift held is a fine one, and fine mode ends with the step: a
// drag that follows without Shift moves at the normal rate.
TEST_F(KnobTest, AShiftWheelStepIsFineAndLeavesFineModeOff)
{
    knob->SetFocus(true);
    knob->GetControl().SetFineRatio(10);
    Wheel(kKnobPointX, kKnobPointY, 10.0, D::kModifierShift);
    EXPECT_NEAR(Position(), 1.0f / 60.0f, 1e-6f) << "ten units at a tenth: one pixel's worth";
    EXPECT_FALSE(knob->GetControl().IsFineMode());
    Wheel(kKnobPointX, kKnobPointY, 1.0);
    EXPECT_NEAR(Position(), 2.0f / 60.0f, 1e-6f);
}

TEST_F(KnobTest, KeysStepThePositionAndTheValue)
{
    knob->SetFocus(true);
    knob->GetControl().SetPositionsCount(11);
    Key(char16_t(D::kKeyUpArrow));
    EXPECT_NEAR(Position(), 0.1f, 1e-6f);
    Key(char16_t(D::kKeyRightArrow));
    EXPECT_NEAR(Position(), 0.2f, 1e-6f);
    Key(char16_t(D::kKeyDownArrow));
    Key(char16_t(D::kKeyLeftArrow));
    EXPECT_NEAR(Position(), 0.0f, 1e-6f);
    Key(u'+');
    EXPECT_NEAR(Position(), 0.1f, 1e-6f);
    Key(char16_t(D::kKeyPageUp));
    EXPECT_NEAR(Position(), 0.6f, 1e-6f) << "page up: 5 positions";
    Key(char16_t(D::kKeyPageDown));
    Key(u'-');
    EXPECT_NEAR(Position(), 0.0f, 1e-6f);

    // Reversed, '+' and '-' follow the value, the arrows the position.
    knob->GetControl().SetReverse(true);
    SetPosition(0.5f);
    Key(u'+');
    EXPECT_NEAR(Position(), 0.4f, 1e-6f);
    EXPECT_NEAR(param.proxy.GetValue(), 60.0f, 1e-3f);
    Key(u'-');
    Key(u'-');
    EXPECT_NEAR(param.proxy.GetValue(), 40.0f, 1e-3f);
    Key(char16_t(D::kKeyUpArrow));
    EXPECT_NEAR(Position(), 0.7f, 1e-6f);
    EXPECT_NEAR(param.proxy.GetValue(), 30.0f, 1e-3f);
}

TEST_F(KnobTest, PageKeysOnAContinuousKnobMoveFivePixelsWorth)
{
    knob->SetFocus(true);
    Key(char16_t(D::kKeyPageUp));
    EXPECT_NEAR(Position(), 5.0f / 60.0f, 1e-6f);
    knob->SetPixelRange(0);
    Key(char16_t(D::kKeyPageUp));
    Key(char16_t(D::kKeyUpArrow));
    EXPECT_NEAR(Position(), 5.0f / 60.0f, 1e-6f) << "a pixel range of 0 steps nothing";
}

TEST_F(KnobTest, TheResetKeyOpensNoGestureAndItsReleaseEndsNone)
{
    knob->SetFocus(true);
    SetPosition(0.2f);
    param.host.ClearCalls();
    Key(u'D');
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    SetPosition(0.2f);
    Key(u'd');
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    EXPECT_EQ(param.host.GetCallKinds(), Kinds({"plain", "plain", "plain"}));

    // A key the knob does not take goes by.
    Key(u'x');
    Key(u'\r');
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    EXPECT_EQ(param.host.CountCalls("begin"), 0);
}

TEST_F(KnobTest, AKnobWithASinglePositionKeepsItsValueUnderKeysAndWheel)
{
    knob->SetFocus(true);
    SetPosition(0.0f);
    knob->GetControl().SetPositionsCount(1);
    param.host.ClearCalls();
    const float value = param.proxy.GetValue();
    for (char16_t key : {char16_t(D::kKeyUpArrow), u'+', char16_t(D::kKeyPageUp), u'-'})
        Key(key);
    Wheel(kKnobPointX, kKnobPointY, 3.0);
    EXPECT_FLOAT_EQ(param.proxy.GetValue(), value);
    EXPECT_EQ(param.host.CountCalls("begin"), 5) << "each still opens a gesture";
    EXPECT_EQ(param.host.CountCalls("end"), 5);
    EXPECT_EQ(param.host.CountCalls("automated"), 0);
}

// ---------------------------------------------------------------------------
// Gestures as the host sees them

TEST_F(KnobTest, ADragReachesTheHostAsOneBeginOneEndAndAChangeForEachMove)
{
    Press(kKnobPointX, kKnobPointY);
    Drag(kKnobPointX, kKnobPointY - 6);
    Drag(kKnobPointX, kKnobPointY - 12);
    Drag(kKnobPointX, kKnobPointY - 18);
    Release(kKnobPointX, kKnobPointY - 18);
    EXPECT_EQ(param.host.GetCallKinds(), Kinds({"begin", "automated", "automated", "automated", "end"}));
    EXPECT_FALSE(param.proxy.IsCapturing());
}

TEST_F(KnobTest, ModifierAndKeyReleasesDuringADragLeaveItOneGesture)
{
    Press(kKnobPointX, kKnobPointY);
    Drag(kKnobPointX, kKnobPointY - 6);
    Modifiers(D::kModifierShift);
    Drag(kKnobPointX, kKnobPointY - 12, D::kModifierShift);
    Modifiers(0);
    Drag(kKnobPointX, kKnobPointY - 18);
    Key(u'+');
    Key(char16_t(D::kKeyUpArrow));
    Key(u'D');
    Key(u'e');
    Drag(kKnobPointX, kKnobPointY - 24);
    Release(kKnobPointX, kKnobPointY - 24);
    EXPECT_EQ(param.Count("begin"), 1);
    EXPECT_EQ(param.Count("end"), 1);
    const Kinds kinds = param.host.GetCallKinds();
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), "begin");
    EXPECT_EQ(kinds.back(), "end");
    EXPECT_EQ(param.Count("plain"), 0) << "every change fell inside the gesture";
}

TEST_F(KnobTest, AHeldStepKeyIsOneGestureEndedByItsRelease)
{
    knob->SetFocus(true);
    knob->GetControl().SetPositionsCount(11);
    KeyDown(char16_t(D::kKeyUpArrow));
    KeyDown(char16_t(D::kKeyUpArrow));
    KeyDown(char16_t(D::kKeyUpArrow));
    EXPECT_TRUE(param.proxy.IsCapturing());
    Modifiers(D::kModifierShift);
    Modifiers(0);
    EXPECT_TRUE(param.proxy.IsCapturing()) << "Shift never ends a gesture";
    KeyUp(char16_t(D::kKeyUpArrow));
    EXPECT_FALSE(param.proxy.IsCapturing());
    EXPECT_EQ(param.host.GetCallKinds(), Kinds({"begin", "automated", "automated", "automated", "end"}));
    EXPECT_NEAR(Position(), 0.3f, 1e-6f);
}

// ---------------------------------------------------------------------------
// Drawing and hitting

TEST_F(KnobTest, FramesFollowThePositions)
{
    struct SCase
    {
        int positionsCount; // 0: the images count's
        float position;
        int frame;
    };
    // Three images and no positions count: three positions, 0, 0.5 and 1.
    knob->GetControl().SetPositionsCount(3);
    const SCase cases[] = {
        {0, 0.0f, 0}, {0, 0.2f, 0}, {0, 0.3f, 1}, {0, 0.5f, 1}, {0, 0.74f, 1}, {0, 0.8f, 2}, {0, 1.0f, 2},
        {-1, 0.74f, 1}, {-1, 0.75f, 2}, {-1, 0.25f, 1}, {-1, 0.24f, 0},
    };
    for (const SCase& c : cases)
    {
        knob->GetControl().SetPositionsCount(c.positionsCount == 0 ? 3 : c.positionsCount);
        SetPosition(c.position);
        EXPECT_EQ(knob->GetKnobGraphics().GetFrame(), c.frame) << c.positionsCount << " at " << c.position;
        EXPECT_EQ(KnobPixel(), FrameColour(PW::kNormal, c.frame)) << c.positionsCount << " at " << c.position;
        EXPECT_EQ(Pixel(kKnobX + kFrame - 1, kKnobY + kFrame - 1), FrameColour(PW::kNormal, c.frame));
    }
}

TEST_F(KnobTest, TheImagesCountGivesThePositionsOfARealParameter)
{
    SetStrips(3);
    for (float position : {0.1f, 0.3f, 0.6f, 0.9f})
    {
        SetPosition(position);
        const float shown = Position();
        EXPECT_TRUE(shown == 0.0f || shown == 0.5f || shown == 1.0f) << position << " shows " << shown;
    }
    SetPosition(0.6f);
    EXPECT_EQ(KnobPixel(), FrameColour(PW::kNormal, 1));
    knob->GetKnobGraphics().SetImagesCount(0);
    EXPECT_EQ(knob->GetKnobGraphics().GetImagesCount(), 1) << "below 1 counts as 1";
    knob->GetKnobGraphics().UpdateSize();
    EXPECT_EQ(knob->GetSize(), C2DSize(kFrame, 3 * kFrame)) << "the whole strip is one frame";
    EXPECT_EQ(KnobPixel(), FrameColour(PW::kNormal, 0));
}

TEST_F(KnobTest, EachStateShowsItsOwnStrip)
{
    knob->GetControl().SetPositionsCount(3);
    SetPosition(1.0f);
    EXPECT_EQ(KnobPixel(), FrameColour(PW::kNormal, 2));
    knob->SetFocus(true);
    EXPECT_EQ(KnobPixel(), FrameColour(PW::kFocus, 2));
    Mouse(D::kEventMouseMoved, kKnobPointX - 1, kKnobPointY);
    Mouse(D::kEventMouseMoved, kKnobPointX, kKnobPointY);
    EXPECT_EQ(KnobPixel(), FrameColour(PW::kHover, 2)) << "hover wins over focus";
    knob->SetEnabled(false);
    EXPECT_EQ(KnobPixel(), FrameColour(PW::kDisabled, 2));
    knob->SetEnabled(true);
    EXPECT_EQ(KnobPixel(), FrameColour(PW::kHover, 2)) << "enabled under the pointer: hover at once";
    Mouse(D::kEventMouseMoved, 5, 5);
    EXPECT_EQ(KnobPixel(), FrameColour(PW::kFocus, 2));
}

TEST_F(KnobTest, AValueOutsideTheRangeShowsAtAnEnd)
{
    knob->GetControl().SetPositionsCount(3);
    param.host.SetHostValue(250.0f);
    param.timers.Tick();
    EXPECT_FLOAT_EQ(Position(), 1.0f);
    EXPECT_EQ(KnobPixel(), FrameColour(PW::kNormal, 2));
    param.host.SetHostValue(-40.0f);
    param.timers.Tick();
    EXPECT_FLOAT_EQ(Position(), 0.0f);
    EXPECT_EQ(KnobPixel(), FrameColour(PW::kNormal, 0));
}

TEST_F(KnobTest, TheHitTestFollowsTheStripsMask)
{
    // The mask of frame 1 takes only its left half; frame 0 takes nothing.
    std::unique_ptr<Gr::CSharedImage> strip(MakeStrip(PW::kNormal, 2, kFrame, kFrame));
    Gr::CDIBBitmap mask(C2DSize(kFrame, 2 * kFrame), 8);
    {
        std::unique_ptr<Gr::IRGBPixelAccess> access(mask.CreatePixelAccess());
        for (int y = kFrame; y < 2 * kFrame; ++y)
            for (int x = 0; x < kFrame / 2; ++x)
                access->SetPixel(C2DPoint(x, y), Gr::CColor{255, 255, 255});
    }
    knob->GetKnobGraphics().SetImagesCount(2);
    for (int state = 0; state < PW::kStateCount; ++state)
        knob->GetKnobGraphics().SetStateImage(state, *strip, &mask);
    SetPosition(0.0f);
    EXPECT_FALSE(knob->HitTest(C2DPoint(5, 5)));
    SetPosition(1.0f);
    EXPECT_TRUE(knob->HitTest(C2DPoint(5, 5)));
    EXPECT_FALSE(knob->HitTest(C2DPoint(kFrame - 5, 5)));

    // A press where the mask does not take it reaches nothing.
    Press(kKnobX + kFrame - 5, kKnobY + 5);
    Drag(kKnobX + kFrame - 5, kKnobY - 40);
    Release(kKnobX + kFrame - 5, kKnobY - 40);
    EXPECT_EQ(param.Count("begin"), 0);
    Press(kKnobX + 5, kKnobY + 5);
    Release(kKnobX + 5, kKnobY + 5);
    EXPECT_EQ(param.Count("begin"), 1);
}

TEST_F(KnobTest, AHorizontalStripIsCutAlongItsWidth)
{
    strips.clear();
    knob->GetKnobGraphics().SetImagesCount(4);
    knob->GetKnobGraphics().SetImageOrientation(0);
    for (int state = 0; state < PW::kStateCount; ++state)
    {
        strips.emplace_back(MakeStrip(state, 4, kFrame, kFrame, false));
        knob->GetKnobGraphics().SetStateImage(state, *strips.back(), nullptr);
    }
    knob->GetKnobGraphics().UpdateSize();
    EXPECT_EQ(knob->GetSize(), C2DSize(kFrame, kFrame));
    SetPosition(2.0f / 3.0f);
    EXPECT_EQ(KnobPixel(), FrameColour(PW::kNormal, 2));
}

TEST_F(KnobTest, AStateOrFrameChangeRedrawsOnlyWhatChanged)
{
    int redraws = 0;
    struct SCounter : Zarvo::Core::TIArgCommand<const C2DRectangle&>
    {
        int* count;
        void Execute(const C2DRectangle&) override { ++*count; }
    } counter;
    counter.count = &redraws;
    knob->GetKnobGraphics().GetRedrawRequestProvider().AddListener(&counter);
    knob->GetControl().SetPositionsCount(3);
    SetPosition(0.0f);
    redraws = 0;
    SetPosition(0.1f); // still frame 0
    EXPECT_EQ(redraws, 0);
    SetPosition(0.9f);
    EXPECT_EQ(redraws, 1);
    knob->GetPushableState().SetPushed(true);
    EXPECT_EQ(redraws, 2);
    knob->GetPushableState().SetPushed(true);
    EXPECT_EQ(redraws, 2);
    knob->GetPushableState().SetPushed(false);
    knob->GetKnobGraphics().GetRedrawRequestProvider().RemoveListener(
        static_cast<Zarvo::Core::TIArgCommand<const C2DRectangle&>*>(&counter));
}

// ---------------------------------------------------------------------------
// The fine-edit dialog of a knob

TEST_F(KnobTest, DoubleClickAndEOpenTheDialogAndDestroyingTheKnobDeletesIt)
{
    Press(kKnobPointX, kKnobPointY);
    Release(kKnobPointX, kKnobPointY);
    Mouse(D::kEventLeftMouseDown, kKnobPointX, kKnobPointY, 0, 2);
    Mouse(D::kEventLeftMouseUp, kKnobPointX, kKnobPointY, 0, 2);
    auto* dialog = knob->GetMouseControl().GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->HasNativeHandle());
    EXPECT_EQ(dialog->GetPosition(), C2DPoint(100 + kKnobPointX, 100 + kKnobPointY))
        << "at the click, on the screen";
    EXPECT_TRUE(param.proxy.IsCapturing());

    knob->SetFocus(true);
    window->MakeKeyWindow();
    Pump();
    Key(u'E');
    auto* second = knob->GetKeyboardControl().GetDialog();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPosition(), C2DPoint(100 + kKnobX, 100 + kKnobY)) << "at the knob's corner";

    // The knob goes with both dialogs open: both are deleted and the
    // gesture ends.
    root->RemoveChild(*knob);
    delete knob;
    knob = nullptr;
    EXPECT_FALSE(param.proxy.IsCapturing());
    EXPECT_EQ(param.Count("begin"), param.Count("end"));
}

} // namespace
