// The joystick on the headless display layer, probed by pixels of generated
// thumbs: where the thumb sits for the x and y positions and margins, that
// its pixel ranges follow its inner size so that the thumb follows the
// pointer, which rectangles a move repaints, the states it shows, and an
// axis whose control is disabled.

#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/Joystick.h"

#include "../graphics/PngFixtures.h"

#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace
{

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CGUIImageParamJoystick;
namespace PW = Zarvo::DataModel::GUIWidgets::PushableWidget;

constexpr int kJoystickLeft = 50;
constexpr int kJoystickTop = 40;
constexpr int kJoystickWidth = 100;
constexpr int kJoystickHeight = 80;
constexpr int kThumb = 20;
constexpr std::uint32_t kJoystickWhite = 0xFFFFFFFFu;

class JoystickTest : public LightTreeFixture
{
protected:
    void SetUp() override
    {
        LightTreeFixture::SetUp();
        joystick = new CGUIImageParamJoystick(x.proxy, y.proxy, z.proxy);
        for (int state = 0; state < PW::kStateCount; ++state)
        {
            thumbs.emplace_back(MakeStrip(state, 1, kThumb, kThumb));
            joystick->GetJoystickGraphics().SetStateImage(state, *thumbs.back(), nullptr);
        }
        joystick->SetPosition(C2DPoint(kJoystickLeft, kJoystickTop));
        joystick->SetSize(C2DSize(kJoystickWidth, kJoystickHeight));
        joystick->GetJoystickGraphics().SetHMargin(10);
        joystick->GetJoystickGraphics().SetVMargin(10);
        root->AddChild(*joystick, true);
        Pump();
    }

    void SetXY(float px, float py)
    {
        joystick->GetXControl().SetNormalizedValue(px);
        joystick->GetYControl().SetNormalizedValue(py);
        Pump();
    }
    float X() { return joystick->GetXControl().GetDisplayedValue(); }
    float Y() { return joystick->GetYControl().GetDisplayedValue(); }

    // The thumb's top-left corner in the joystick, found by probing the
    // window: the only rectangle of the state's colour.
    void ExpectThumbAt(int left, int top, int state = PW::kNormal)
    {
        const std::uint32_t colour = FrameColour(state, 0);
        const int wx = kJoystickLeft + left;
        const int wy = kJoystickTop + top;
        EXPECT_EQ(Pixel(wx, wy), colour) << "top left at " << left << ", " << top;
        EXPECT_EQ(Pixel(wx + kThumb - 1, wy + kThumb - 1), colour) << "bottom right";
        if (left > 0)
        {
            EXPECT_EQ(Pixel(wx - 1, wy), kJoystickWhite) << "left of the thumb";
        }
        if (top > 0)
        {
            EXPECT_EQ(Pixel(wx, wy - 1), kJoystickWhite) << "above the thumb";
        }
        EXPECT_EQ(Pixel(wx + kThumb, wy + kThumb - 1), kJoystickWhite) << "right of the thumb";
        EXPECT_EQ(Pixel(wx + kThumb - 1, wy + kThumb), kJoystickWhite) << "below the thumb";
    }

    SHostParam x;
    SHostParam y;
    SHostParam z;
    CGUIImageParamJoystick* joystick = nullptr;
    std::vector<std::unique_ptr<Gr::CSharedImage>> thumbs;
};

struct SRedrawRecorder : Zarvo::Core::TIArgCommand<const C2DRectangle&>
{
    std::vector<C2DRectangle> rects;
    void Execute(const C2DRectangle& rect) override { rects.push_back(rect); }
};

TEST_F(JoystickTest, TheThumbCentreSitsOnThePositionsInsideTheMargins)
{
    struct SCase
    {
        float x;
        float y;
        C2DPoint topLeft;
    };
    const SCase cases[] = {
        {0.5f, 0.5f, {40, 30}}, {0.0f, 0.0f, {0, 60}},  {1.0f, 1.0f, {80, 0}},
        {1.0f, 0.0f, {80, 60}}, {0.25f, 0.75f, {20, 15}},
    };
    for (const SCase& c : cases)
    {
        SetXY(c.x, c.y);
        EXPECT_EQ(joystick->GetJoystickGraphics().GetThumbPosition(), c.topLeft) << c.x << ", " << c.y;
        ExpectThumbAt(c.topLeft.x, c.topLeft.y);
    }
}

TEST_F(JoystickTest, PixelRangesFollowTheInnerSizeAtOnceSoTheThumbFollowsThePointer)
{
    EXPECT_FLOAT_EQ(joystick->GetMouseControl().GetXPixelRange(), 80.0f);
    EXPECT_FLOAT_EQ(joystick->GetMouseControl().GetYPixelRange(), 60.0f);
    joystick->GetJoystickGraphics().SetHMargin(20);
    EXPECT_FLOAT_EQ(joystick->GetMouseControl().GetXPixelRange(), 60.0f) << "a new margin counts at once";
    joystick->GetJoystickGraphics().SetHMargin(10);
    EXPECT_FLOAT_EQ(joystick->GetMouseControl().GetXPixelRange(), 80.0f);
    EXPECT_FLOAT_EQ(joystick->GetMouseControl().GetZPixelRange(), 40.0f) << "z keeps its own";

    // Dragging the thumb by its middle moves it one to one.
    SetXY(0.5f, 0.5f);
    Press(kJoystickLeft + 50, kJoystickTop + 40);
    Drag(kJoystickLeft + 70, kJoystickTop + 25);
    EXPECT_FLOAT_EQ(X(), 0.75f);
    EXPECT_FLOAT_EQ(Y(), 0.75f);
    Pump();
    ExpectThumbAt(60, 15, PW::kHover);
    Release(kJoystickLeft + 70, kJoystickTop + 25);

    // Margins that leave no inner size freeze the drag.
    joystick->GetJoystickGraphics().SetHMargin(60);
    EXPECT_FLOAT_EQ(joystick->GetMouseControl().GetXPixelRange(), 0.0f);
    joystick->SetSize(C2DSize(kJoystickWidth, 20));
    EXPECT_FLOAT_EQ(joystick->GetMouseControl().GetYPixelRange(), 0.0f) << "a new size counts at once";
}

TEST_F(JoystickTest, MovingXRepaintsOnlyTheOldAndTheNewThumb)
{
    SetXY(0.5f, 0.5f);
    SRedrawRecorder recorder;
    joystick->GetJoystickGraphics().GetRedrawRequestProvider().AddListener(&recorder);
    joystick->GetXControl().SetNormalizedValue(0.25f);
    EXPECT_EQ(recorder.rects, std::vector<C2DRectangle>({{40, 30, kThumb, kThumb}, {20, 30, kThumb, kThumb}}));

    // After a margin change repaints everything, the next move starts from
    // where the thumb is drawn now.
    joystick->GetJoystickGraphics().SetHMargin(0);
    recorder.rects.clear();
    joystick->GetXControl().SetNormalizedValue(0.5f);
    EXPECT_EQ(recorder.rects, std::vector<C2DRectangle>({{15, 30, kThumb, kThumb}, {40, 30, kThumb, kThumb}}));
    joystick->GetJoystickGraphics().GetRedrawRequestProvider().RemoveListener(
        static_cast<Zarvo::Core::TIArgCommand<const C2DRectangle&>*>(&recorder));
    Pump();
    ExpectThumbAt(40, 30);
}

TEST_F(JoystickTest, TheThumbShowsTheStatesButNeverThePushedImage)
{
    SetXY(0.5f, 0.5f);
    ExpectThumbAt(40, 30, PW::kNormal);
    joystick->SetFocus(true);
    Pump();
    ExpectThumbAt(40, 30, PW::kFocus);
    Mouse(D::kEventMouseMoved, kJoystickLeft + 45, kJoystickTop + 35);
    Mouse(D::kEventMouseMoved, kJoystickLeft + 46, kJoystickTop + 36);
    ExpectThumbAt(40, 30, PW::kHover);
    Press(kJoystickLeft + 46, kJoystickTop + 36);
    EXPECT_NE(joystick->GetPushableState().GetValue(), PW::kPushed);
    Drag(kJoystickLeft + 46, kJoystickTop + 36);
    Pump();
    ExpectThumbAt(40, 30, PW::kHover);
    Release(kJoystickLeft + 46, kJoystickTop + 36);
    joystick->SetEnabled(false);
    Pump();
    ExpectThumbAt(40, 30, PW::kDisabled);
}

TEST_F(JoystickTest, OnlyTheThumbTakesTheMouse)
{
    SetXY(0.5f, 0.5f);
    EXPECT_TRUE(joystick->HitTest(C2DPoint(40, 30)));
    EXPECT_TRUE(joystick->HitTest(C2DPoint(59, 49)));
    EXPECT_FALSE(joystick->HitTest(C2DPoint(39, 30)));
    EXPECT_FALSE(joystick->HitTest(C2DPoint(60, 30)));
    EXPECT_TRUE(joystick->IsTransparent());

    // A press beside the thumb drags nothing.
    Press(kJoystickLeft + 5, kJoystickTop + 5);
    Drag(kJoystickLeft + 40, kJoystickTop + 5);
    Release(kJoystickLeft + 40, kJoystickTop + 5);
    EXPECT_FLOAT_EQ(X(), 0.5f);
    EXPECT_EQ(x.Count("begin"), 0);
}

TEST_F(JoystickTest, AnAxisWhoseControlIsDisabledIgnoresItsDrags)
{
    // What the skin element does for a joystick without a y parameter.
    joystick->GetYControl().SetEnabled(false);
    SetXY(0.5f, 0.5f);
    joystick->GetYControl().SetNormalizedValue(0.9f);
    EXPECT_FLOAT_EQ(Y(), 0.0f) << "the fallback's position stays";
    const C2DPoint thumb = joystick->GetJoystickGraphics().GetThumbPosition();
    EXPECT_EQ(thumb, C2DPoint(40, 60));
    Press(kJoystickLeft + thumb.x + 10, kJoystickTop + thumb.y + 10);
    Drag(kJoystickLeft + thumb.x + 30, kJoystickTop + thumb.y - 20);
    Release(kJoystickLeft + thumb.x + 30, kJoystickTop + thumb.y - 20);
    EXPECT_FLOAT_EQ(X(), 0.75f);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    // The release lies outside the thumb, the only part that takes the
    // pointer: the joystick is no longer hovered, and shows the focus the
    // click gave it.
    ExpectThumbAt(60, 60, PW::kFocus);
}

TEST_F(JoystickTest, ZIsOnTheWheelAndItsDialogFollowsEnableZ)
{
    joystick->EnableZ(false);
    SetXY(0.5f, 0.5f);
    joystick->SetFocus(true);
    Wheel(kJoystickLeft + 50, kJoystickTop + 40, 4.0);
    EXPECT_NEAR(joystick->GetZControl().GetDisplayedValue(), 0.1f, 1e-6f);
    Mouse(D::kEventLeftMouseDown, kJoystickLeft + 50, kJoystickTop + 40, 0, 2);
    Mouse(D::kEventLeftMouseUp, kJoystickLeft + 50, kJoystickTop + 40, 0, 2);
    EXPECT_EQ(joystick->GetMouseControl().GetDialog(), nullptr);
    joystick->EnableZ(true);
    Mouse(D::kEventLeftMouseDown, kJoystickLeft + 50, kJoystickTop + 40, 0, 2);
    Mouse(D::kEventLeftMouseUp, kJoystickLeft + 50, kJoystickTop + 40, 0, 2);
    EXPECT_NE(joystick->GetMouseControl().GetDialog(), nullptr);
}

// A round thumb: an opaque disc of the colour on transparent corners.
Gr::CSharedImage* MakeDisc(int size, std::uint32_t colour)
{
    std::vector<std::uint32_t> words(static_cast<std::size_t>(size) * size);
    const float centre = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = static_cast<float>(x) + 0.5f - centre;
            const float dy = static_cast<float>(y) + 0.5f - centre;
            words[static_cast<std::size_t>(y) * size + x] = dx * dx + dy * dy <= centre * centre ? colour : 0u;
        }
    return new Gr::CSharedImage(Platform::Graphics::CreateImage(words.data(), size, size, 4 * size));
}

// With ZARVO_JOYSTICK_PNG set to a path, the joystick's part of the window
// is also written there as a picture.
TEST_F(JoystickTest, ARoundThumbShowsWhatLiesBehindItsCorners)
{
    constexpr std::uint32_t kBlue = 0xFF2040C0u;
    std::unique_ptr<Gr::CSharedImage> disc(MakeDisc(kThumb, kBlue));
    joystick->GetJoystickGraphics().SetStateImage(PW::kNormal, *disc, nullptr);
    SetXY(0.25f, 0.75f);
    const int left = kJoystickLeft + 20;
    const int top = kJoystickTop + 15;
    EXPECT_EQ(Pixel(left + kThumb / 2, top + kThumb / 2), kBlue);
    EXPECT_EQ(Pixel(left, top), kJoystickWhite) << "a transparent corner";
    EXPECT_EQ(Pixel(left + kThumb - 1, top + kThumb - 1), kJoystickWhite);
    EXPECT_EQ(Pixel(left + kThumb / 2, top), kBlue) << "the top of the disc";

    if (const char* path = std::getenv("ZARVO_JOYSTICK_PNG"))
    {
        constexpr int kMargin = 10;
        std::vector<std::uint32_t> picture;
        for (int y = kJoystickTop - kMargin; y < kJoystickTop + kJoystickHeight + kMargin; ++y)
            for (int x = kJoystickLeft - kMargin; x < kJoystickLeft + kJoystickWidth + kMargin; ++x)
                picture.push_back(x >= kJoystickLeft && x < kJoystickLeft + kJoystickWidth &&
                                          y >= kJoystickTop && y < kJoystickTop + kJoystickHeight &&
                                          (x == kJoystickLeft || y == kJoystickTop ||
                                           x == kJoystickLeft + kJoystickWidth - 1 ||
                                           y == kJoystickTop + kJoystickHeight - 1)
                                      ? 0xFFC0C0C0u // the joystick's bounds, for the eye
                                      : Pixel(x, y));
        const std::vector<std::uint8_t> png =
            CPngWriter::EncodeRGBA(kJoystickWidth + 2 * kMargin, kJoystickHeight + 2 * kMargin, picture);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                    static_cast<std::streamsize>(png.size()));
    }
}

} // namespace
