// The scratch pad driven by injected input on the headless display layer:
// relative dragging of x and y, fine dragging, frozen axes, resets, the
// wheel and the keys on z, the fine-edit dialog and the gestures that reach
// the host.

#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/FineEditDialog.h"
#include "Zarvo/DataModel/GUIWidgets/ScratchPad.h"

#include <gtest/gtest.h>

namespace
{

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CParamScratchPad;

// The pad's top-left corner in the window, its size, and a point inside it.
constexpr int kPadX = 50;
constexpr int kPadY = 60;
constexpr int kPadSize = 120;
constexpr int kPadPointX = kPadX + 60;
constexpr int kPadPointY = kPadY + 60;

class ScratchPadTest : public LightTreeFixture
{
protected:
    void SetUp() override
    {
        LightTreeFixture::SetUp();
        pad = new CParamScratchPad(x.proxy, y.proxy, z.proxy);
        pad->SetPosition(C2DPoint(kPadX, kPadY));
        pad->SetSize(C2DSize(kPadSize, kPadSize));
        root->AddChild(*pad, true);
        Pump();
        ClearCalls();
    }

    void ClearCalls()
    {
        for (SHostParam* param : {&x, &y, &z})
            param->host.ClearCalls();
    }

    float X() { return pad->GetXControl().GetDisplayedValue(); }
    float Y() { return pad->GetYControl().GetDisplayedValue(); }
    float Z() { return pad->GetZControl().GetDisplayedValue(); }
    void Set(float px, float py, float pz)
    {
        pad->GetXControl().SetNormalizedValue(px);
        pad->GetYControl().SetNormalizedValue(py);
        pad->GetZControl().SetNormalizedValue(pz);
    }
    void Focus()
    {
        pad->SetFocus(true);
        Pump();
    }

    SHostParam x;
    SHostParam y;
    SHostParam z;
    CParamScratchPad* pad = nullptr;
};

// ---------------------------------------------------------------------------
// Dragging

TEST_F(ScratchPadTest, DragsMoveXAndYByTheirTravelRelativeToWhereTheyStood)
{
    struct SCase
    {
        const char* what;
        int xRange;
        int yRange;
        std::vector<C2DPoint> moves; // offsets from the press
        float x;
        float y;
    };
    const SCase cases[] = {
        {"20 right and 10 up", 40, 40, {{20, -10}}, 0.7f, 0.55f},
        {"left and down lower", 40, 40, {{-4, 6}}, 0.1f, 0.15f},
        {"a pixel range of 0 freezes x", 0, 40, {{20, -10}}, 0.2f, 0.55f},
        {"a negative one too", -5, 40, {{20, -10}}, 0.2f, 0.55f},
        {"a pixel range of 0 freezes y", 40, 0, {{20, -10}}, 0.7f, 0.3f},
        {"a longer range moves less", 80, 200, {{20, -20}}, 0.45f, 0.4f},
        {"past an end stays there until the pointer comes back", 40, 40, {{60, 40}, {40, 20}, {30, 10}}, 0.95f,
         0.05f},
    };
    for (const SCase& c : cases)
    {
        pad->SetXPixelRange(c.xRange);
        pad->SetYPixelRange(c.yRange);
        Set(0.2f, 0.3f, 0.0f);
        Press(kPadPointX, kPadPointY);
        for (const C2DPoint& move : c.moves)
            Drag(kPadPointX + move.x, kPadPointY + move.y);
        EXPECT_NEAR(X(), c.x, 1e-5f) << c.what;
        EXPECT_NEAR(Y(), c.y, 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(Z(), 0.0f) << c.what;
        Release(kPadPointX, kPadPointY);
    }
}

TEST_F(ScratchPadTest, ShiftFromThePressDragsFinelyAndChangingItInMidDragMakesNoJump)
{
    Set(0.5f, 0.5f, 0.0f);
    Press(kPadPointX, kPadPointY, D::kModifierShift);
    Drag(kPadPointX + 20, kPadPointY - 10, D::kModifierShift);
    EXPECT_NEAR(X(), 0.55f, 1e-5f);
    EXPECT_NEAR(Y(), 0.525f, 1e-5f);
    Release(kPadPointX + 20, kPadPointY - 10, D::kModifierShift);
    Modifiers(0);

    Set(0.0f, 0.0f, 0.0f);
    pad->GetYControl().SetFineRatio(4);
    Press(kPadPointX, kPadPointY);
    Drag(kPadPointX + 20, kPadPointY - 20);
    EXPECT_FLOAT_EQ(X(), 0.5f);
    EXPECT_FLOAT_EQ(Y(), 0.5f);
    Modifiers(D::kModifierShift);
    Drag(kPadPointX + 20, kPadPointY - 20, D::kModifierShift);
    EXPECT_FLOAT_EQ(X(), 0.5f) << "no jump when Shift goes down";
    Drag(kPadPointX + 60, kPadPointY - 60, D::kModifierShift);
    EXPECT_NEAR(X(), 0.6f, 1e-5f) << "fine ratio 10 on x";
    EXPECT_NEAR(Y(), 0.75f, 1e-5f) << "fine ratio 4 on y";
    Modifiers(0);
    Drag(kPadPointX + 60, kPadPointY - 60);
    EXPECT_NEAR(X(), 0.6f, 1e-5f) << "no jump when Shift goes up";
    Drag(kPadPointX + 64, kPadPointY - 60);
    EXPECT_NEAR(X(), 0.7f, 1e-5f);
    Release(kPadPointX + 64, kPadPointY - 60);
}

TEST_F(ScratchPadTest, ADragIsOneGestureOnXAndYAndNoneOnZ)
{
    Press(kPadPointX, kPadPointY);
    Drag(kPadPointX + 4, kPadPointY);
    Drag(kPadPointX + 8, kPadPointY - 4);
    Release(kPadPointX + 8, kPadPointY - 4);
    EXPECT_EQ(x.host.GetCallKinds(), Kinds({"begin", "automated", "automated", "end"}));
    EXPECT_EQ(y.host.GetCallKinds(), Kinds({"begin", "automated", "end"})) << "y stood still on the first move";
    EXPECT_TRUE(z.host.GetCallKinds().empty());
}

// ---------------------------------------------------------------------------
// Resets

TEST_F(ScratchPadTest, OptionClickAndRightClickResetAllThreeParameters)
{
    Set(0.9f, 0.1f, 0.2f);
    ClearCalls();
    Press(kPadPointX, kPadPointY, D::kModifierOption);
    for (float position : {X(), Y(), Z()})
        EXPECT_FLOAT_EQ(position, 0.5f);
    Drag(kPadPointX + 30, kPadPointY - 30, D::kModifierOption);
    EXPECT_FLOAT_EQ(X(), 0.5f) << "no drag starts";
    Release(kPadPointX + 30, kPadPointY - 30, D::kModifierOption);
    for (SHostParam* param : {&x, &y, &z})
        EXPECT_EQ(param->host.GetCallKinds(), Kinds({"begin", "automated", "end"}));

    Set(0.9f, 0.1f, 0.2f);
    ClearCalls();
    Mouse(D::kEventRightMouseDown, kPadPointX, kPadPointY);
    for (float position : {X(), Y(), Z()})
        EXPECT_FLOAT_EQ(position, 0.5f);
    EXPECT_TRUE(z.proxy.IsCapturing()) << "the gesture lasts while the button is held";
    Mouse(D::kEventRightMouseUp, kPadPointX, kPadPointY);
    for (SHostParam* param : {&x, &y, &z})
        EXPECT_EQ(param->host.GetCallKinds(), Kinds({"begin", "automated", "end"}));
}

// ---------------------------------------------------------------------------
// z: wheel, keys and dialog

TEST_F(ScratchPadTest, TheWheelStepsZOnePositionOrOnePixelsWorth)
{
    Focus();
    Wheel(kPadPointX, kPadPointY, 2.0);
    EXPECT_NEAR(Z(), 2.0f / 40.0f, 1e-6f) << "continuous: pixels of the z range";
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    pad->SetZPixelRange(100);
    Wheel(kPadPointX, kPadPointY, 5.0, D::kModifierShift);
    EXPECT_NEAR(Z(), 0.05f + 0.005f, 1e-6f) << "Shift: finely";
    EXPECT_FALSE(pad->GetZControl().IsFineMode()) << "fine mode goes off after each step";
    pad->GetZControl().SetPositionsCount(11);
    pad->GetZControl().SetNormalizedValue(0.0f);
    Wheel(kPadPointX, kPadPointY, 3.0);
    EXPECT_NEAR(Z(), 0.3f, 1e-6f);
    pad->SetZPixelRange(0);
    pad->GetZControl().SetPositionsCount(-1);
    Wheel(kPadPointX, kPadPointY, 3.0);
    EXPECT_NEAR(Z(), 0.3f, 1e-6f) << "a z pixel range of 0 steps nothing";
    EXPECT_EQ(z.Count("begin"), 4) << "each step is a gesture of its own";
    EXPECT_EQ(z.Count("end"), 4);
}

TEST_F(ScratchPadTest, KeysStepYXAndZAndDResetsAllThree)
{
    Focus();
    pad->GetYControl().SetPositionsCount(5);
    pad->GetXControl().SetPositionsCount(11);
    pad->GetZControl().SetPositionsCount(11);
    Key(char16_t(D::kKeyUpArrow));
    EXPECT_FLOAT_EQ(Y(), 0.25f) << "5 positions: a quarter a step";
    Key(char16_t(D::kKeyRightArrow));
    Key(char16_t(D::kKeyRightArrow));
    EXPECT_NEAR(X(), 0.2f, 1e-6f);
    Key(char16_t(D::kKeyLeftArrow));
    EXPECT_NEAR(X(), 0.1f, 1e-6f);
    Key(char16_t(D::kKeyDownArrow));
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    Key(u'+');
    EXPECT_NEAR(Z(), 0.1f, 1e-6f);
    Key(u'-');
    Key(u'-');
    EXPECT_FLOAT_EQ(Z(), 0.0f);

    // Page keys move y by five steps; on a continuous y, five pixels' worth.
    pad->GetYControl().SetPositionsCount(-1);
    Key(char16_t(D::kKeyPageUp));
    EXPECT_NEAR(Y(), 5.0f / 40.0f, 1e-6f);
    Key(char16_t(D::kKeyPageDown));
    EXPECT_NEAR(Y(), 0.0f, 1e-6f);

    // '+' and '-' follow z's value on a reversed view.
    pad->GetZControl().SetReverse(true);
    pad->GetZControl().SetNormalizedValue(0.5f);
    Key(u'+');
    EXPECT_NEAR(z.proxy.GetValue(), 60.0f, 1e-3f);

    ClearCalls();
    Set(0.9f, 0.2f, 0.3f);
    Key(u'd');
    EXPECT_FLOAT_EQ(X(), 0.5f);
    EXPECT_FLOAT_EQ(Y(), 0.5f);
    EXPECT_FLOAT_EQ(z.proxy.GetValue(), 50.0f);
    for (SHostParam* param : {&x, &y, &z})
        EXPECT_EQ(param->Count("begin"), 0) << "the reset key opens no gesture";
}

TEST_F(ScratchPadTest, AnAxisWithASinglePositionKeepsItsValue)
{
    Focus();
    Set(0.0f, 0.0f, 0.0f);
    pad->GetYControl().SetPositionsCount(1);
    pad->GetZControl().SetPositionsCount(1);
    const float yValue = y.proxy.GetValue();
    const float zValue = z.proxy.GetValue();
    for (char16_t key : {char16_t(D::kKeyUpArrow), char16_t(D::kKeyPageUp), u'+', u'-'})
        Key(key);
    Wheel(kPadPointX, kPadPointY, 3.0);
    EXPECT_FLOAT_EQ(y.proxy.GetValue(), yValue);
    EXPECT_FLOAT_EQ(z.proxy.GetValue(), zValue);
    EXPECT_EQ(y.Count("automated") + z.Count("automated"), 0);
}

TEST_F(ScratchPadTest, ShiftAloneIsNotTakenAndChangesNothing)
{
    Focus();
    Modifiers(D::kModifierShift);
    KeyDown(char16_t(D::kKeyUpArrow), D::kModifierShift);
    EXPECT_NEAR(Y(), 1.0f / 400.0f, 1e-6f) << "Shift with an arrow steps finely";
    KeyUp(char16_t(D::kKeyUpArrow), D::kModifierShift);
    Modifiers(0);
    EXPECT_NEAR(Y(), 1.0f / 400.0f, 1e-6f);
    Key(char16_t(D::kKeyUpArrow));
    EXPECT_NEAR(Y(), 1.0f / 400.0f + 1.0f / 40.0f, 1e-6f) << "the next key without Shift steps coarsely";
}

TEST_F(ScratchPadTest, AHeldKeyIsOneGestureAndKeysNeverEndADragsGesture)
{
    Focus();
    KeyDown(char16_t(D::kKeyUpArrow));
    KeyDown(char16_t(D::kKeyUpArrow));
    EXPECT_TRUE(y.proxy.IsCapturing());
    KeyUp(char16_t(D::kKeyUpArrow));
    EXPECT_FALSE(y.proxy.IsCapturing());
    EXPECT_EQ(y.host.GetCallKinds(), Kinds({"begin", "automated", "automated", "end"}));

    // Keys pressed and released during a drag leave it one gesture.
    ClearCalls();
    Press(kPadPointX, kPadPointY);
    Drag(kPadPointX + 4, kPadPointY - 4);
    Key(char16_t(D::kKeyUpArrow));
    Key(char16_t(D::kKeyRightArrow));
    Key(u'+');
    Key(u'D');
    Drag(kPadPointX + 8, kPadPointY - 8);
    EXPECT_TRUE(x.proxy.IsCapturing());
    EXPECT_TRUE(y.proxy.IsCapturing());
    Release(kPadPointX + 8, kPadPointY - 8);
    for (SHostParam* param : {&x, &y})
    {
        EXPECT_EQ(param->Count("begin"), 1);
        EXPECT_EQ(param->Count("end"), 1);
        EXPECT_EQ(param->Count("plain"), 0) << "every change fell inside the drag";
    }
    EXPECT_EQ(z.host.GetCallKinds(), Kinds({"begin", "automated", "end", "plain"})) << "'+' then 'D'";
}

TEST_F(ScratchPadTest, DoubleClickAndEOpenZsDialogOnlyWhileZIsEnabled)
{
    Focus();
    pad->EnableZ(false);
    Mouse(D::kEventLeftMouseDown, kPadPointX, kPadPointY, 0, 2);
    Mouse(D::kEventLeftMouseUp, kPadPointX, kPadPointY, 0, 2);
    Key(u'E');
    EXPECT_EQ(pad->GetMouseControl().GetDialog(), nullptr);
    EXPECT_EQ(pad->GetKeyboardControl().GetDialog(), nullptr);
    Wheel(kPadPointX, kPadPointY, 4.0);
    Key(u'+');
    EXPECT_NEAR(Z(), 5.0f / 40.0f, 1e-6f) << "the wheel and '+' still act on z";

    pad->EnableZ(true);
    Mouse(D::kEventLeftMouseDown, kPadPointX, kPadPointY, 0, 2);
    Mouse(D::kEventLeftMouseUp, kPadPointX, kPadPointY, 0, 2);
    auto* dialog = pad->GetMouseControl().GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetPosition(), C2DPoint(100 + kPadPointX, 100 + kPadPointY))
        << "at the click, on the screen";

    window->MakeKeyWindow();
    pad->SetFocus(true);
    Pump();
    Key(u'e');
    auto* second = pad->GetKeyboardControl().GetDialog();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPosition(), C2DPoint(100 + kPadX + kPadSize / 2, 100 + kPadY + kPadSize / 2))
        << "at the pad's centre";
    EXPECT_TRUE(z.proxy.IsCapturing()) << "the key's release leaves the dialog's gesture open";

    // The pad goes with both dialogs open: both are deleted and every
    // gesture ends.
    root->RemoveChild(*pad);
    delete pad;
    pad = nullptr;
    EXPECT_FALSE(z.proxy.IsCapturing());
    EXPECT_EQ(z.Count("begin"), z.Count("end"));
}

TEST_F(ScratchPadTest, PixelRangesAreReadRoundedAndSetInBothControls)
{
    EXPECT_EQ(pad->GetXPixelRange(), 40);
    EXPECT_EQ(pad->GetYPixelRange(), 40);
    EXPECT_EQ(pad->GetZPixelRange(), 40);
    pad->SetYPixelRange(200);
    pad->SetZPixelRange(-3);
    EXPECT_EQ(pad->GetYPixelRange(), 200);
    EXPECT_EQ(pad->GetZPixelRange(), 0) << "below 0 counts as 0";
    Focus();
    Key(char16_t(D::kKeyUpArrow));
    EXPECT_NEAR(Y(), 1.0f / 200.0f, 1e-6f) << "the keys use the new range too";
}

TEST_F(ScratchPadTest, ThePadTakesTheMouseOverItsWholeRectangleAndDrawsNothing)
{
    EXPECT_TRUE(pad->HitTest(C2DPoint(0, 0)));
    EXPECT_TRUE(pad->HitTest(C2DPoint(kPadSize - 1, kPadSize - 1)));
    EXPECT_FALSE(pad->HitTest(C2DPoint(kPadSize, 0)));
    EXPECT_FALSE(pad->HitTest(C2DPoint(0, kPadSize)));
    EXPECT_TRUE(pad->IsTransparent());
    EXPECT_EQ(Pixel(kPadPointX, kPadPointY), 0xFFFFFFFFu) << "the root's white shows through";
}

} // namespace
