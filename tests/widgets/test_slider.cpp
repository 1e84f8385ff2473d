// The slider on the headless display layer: its geometry (bar and thumb
// origins, the size that holds the thumb at both ends, resizing), the pixel
// range that follows the bar, jumps on the bar and drags of the thumb as one
// gesture, resets, the knob's keys, and the images per widget state.

#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/ParamSlider.h"

#include <gtest/gtest.h>

namespace
{

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CSkinLinearParamSlider;

// The slider's top-left corner in the window.
constexpr int kSliderLeft = 50;
constexpr int kSliderTop = 100;

// Opaque colours naming the state and the image.
std::uint32_t SliderBarColour(int state)
{
    return 0xFF000000u | static_cast<std::uint32_t>(0x204060 + state * 0x100000);
}
std::uint32_t SliderFilledColour(int state)
{
    return 0xFF000000u | static_cast<std::uint32_t>(0x30A040 + state * 0x100000);
}
std::uint32_t SliderThumbColour(int state)
{
    return 0xFF000000u | static_cast<std::uint32_t>(0x0C0CE0 + state * 0x100000);
}

// A slider on the host parameter (0 to 100, default 50, at 0).
class SliderTest : public LightTreeFixture
{
protected:
    void SetUp() override
    {
        LightTreeFixture::SetUp();
        slider = new CSkinLinearParamSlider(param.proxy);
        slider->SetPosition(C2DPoint(kSliderLeft, kSliderTop));
        root->AddChild(*slider, true);
    }

    // Images for the four states: a bar of the size and, unless the thumb
    // size is empty, a thumb; then the sizes the element would compute.
    void Build(bool horizontal, C2DSize bar, C2DSize thumb, int before, int after,
               C2DPoint thumbCenter = C2DPoint(-1, -1))
    {
        slider->SetHorizontal(horizontal);
        auto& graphics = slider->GetSliderGraphics();
        graphics.GetBar().SetMarginBefore(before);
        graphics.GetBar().SetMarginAfter(after);
        graphics.SetThumbCenter(thumbCenter);
        images.clear();
        for (int state = 0; state < 4; ++state)
        {
            images.emplace_back(MakeFlatImage(SliderBarColour(state), bar.width, bar.height));
            graphics.GetBar().GetBackgroundCatalog().SetMaskedImage(state, *images.back(), nullptr);
            images.emplace_back(MakeFlatImage(SliderFilledColour(state), bar.width, bar.height));
            graphics.GetBar().GetFilledCatalog().SetMaskedImage(state, *images.back(), nullptr);
            if (thumb.width > 0)
            {
                images.emplace_back(MakeFlatImage(SliderThumbColour(state), thumb.width, thumb.height));
                graphics.GetThumb().GetCatalog().SetMaskedImage(state, *images.back(), nullptr);
            }
        }
        graphics.GetBar().UpdateSize();
        graphics.GetThumb().UpdateSize();
        graphics.SetSize(graphics.ComputeGeometry());
        Pump();
        param.host.ClearCalls();
    }

    // The usual horizontal slider: a bar of 120 x 10 with margins 10 and 10
    // and a thumb of 21 x 21 centred on it. The bar's origin is (0, 6).
    void BuildHorizontal() { Build(true, C2DSize(120, 10), C2DSize(21, 21), 10, 10); }

    float Position() { return slider->GetControl().GetDisplayedValue(); }
    void SetPosition(float position) { slider->GetControl().SetNormalizedValue(position); }
    C2DPoint BarOrigin() { return slider->GetSliderGraphics().GetBarOrigin(); }
    C2DPoint ThumbOrigin() { return slider->GetSliderGraphics().GetThumbOrigin(); }
    // Window pixels at a point of the slider.
    std::uint32_t At(int x, int y) { return Pixel(kSliderLeft + x, kSliderTop + y); }
    // Mouse input at points of the slider.
    void PressAt(int x, int y, std::uint32_t flags = 0) { Press(kSliderLeft + x, kSliderTop + y, flags); }
    void DragTo(int x, int y) { Drag(kSliderLeft + x, kSliderTop + y); }
    void ReleaseAt(int x, int y) { Release(kSliderLeft + x, kSliderTop + y); }

    SHostParam param;
    CSkinLinearParamSlider* slider = nullptr;
    std::vector<std::unique_ptr<Gr::CSharedImage>> images;
};

// ---------------------------------------------------------------------------
// Geometry

TEST_F(SliderTest, TheThumbCentreRunsOverTheBarBetweenItsMargins)
{
    BuildHorizontal();
    EXPECT_EQ(slider->GetSize(), C2DSize(120, 21));
    EXPECT_EQ(BarOrigin(), C2DPoint(0, 6));
    EXPECT_FLOAT_EQ(slider->GetMouseControl().GetPixelRange(), 100.0f);
    EXPECT_FLOAT_EQ(slider->GetKeyboardControl().GetPixelRange(), 100.0f);

    struct SCase
    {
        float position;
        int centre; // bar x of the thumb's centre
    };
    for (const SCase& c : {SCase{0.0f, 10}, SCase{1.0f, 109}, SCase{0.5f, 60}, SCase{0.25f, 35}})
    {
        SetPosition(c.position);
        EXPECT_EQ(ThumbOrigin(), C2DPoint(BarOrigin().x + c.centre - 10, 0)) << c.position;
        // Drawn: the thumb's first and last columns, the background bar
        // right of it.
        const int left = c.centre - 10;
        EXPECT_EQ(At(left, 2), SliderThumbColour(1)) << c.position;
        EXPECT_EQ(At(left + 20, 18), SliderThumbColour(1)) << c.position;
        if (left > 0)
        {
            // The filled bar left of the thumb, nothing painted above it.
            EXPECT_EQ(At(left - 1, 10), SliderFilledColour(1)) << c.position;
            EXPECT_EQ(At(left - 1, 2), 0xFFFFFFFFu) << c.position;
        }
        if (left + 21 < 120)
        {
            EXPECT_EQ(At(left + 21, 10), SliderBarColour(1)) << c.position;
        }
    }
}

TEST_F(SliderTest, TheGraphicsMakeRoomForTheThumbAtBothEnds)
{
    struct SCase
    {
        const char* what;
        bool horizontal;
        C2DSize bar, thumb;
        int before, after;
        C2DPoint thumbCenter;
        C2DSize size;
        C2DPoint barOrigin;
    };
    const SCase cases[] = {
        {"a 21-pixel thumb and no before margin: 10 more on the left", true, {120, 10}, {21, 21}, 0, 10,
         {-1, -1}, {130, 21}, {10, 6}},
        {"no margins: 10 more at each end", true, {120, 10}, {21, 21}, 0, 0, {-1, -1}, {140, 21}, {10, 6}},
        {"a thumb centred on its left column", true, {120, 10}, {21, 21}, 0, 0, {0, -1}, {140, 21}, {0, 6}},
        {"a bar centre lower than the thumb's", true, {120, 30}, {21, 9}, 10, 10, {-1, -1}, {120, 30}, {0, 0}},
        {"no thumb: the bar's own size", true, {120, 10}, {0, 0}, 10, 10, {-1, -1}, {120, 10}, {0, 0}},
        {"vertical, thumb centred", false, {10, 120}, {21, 21}, 10, 10, {-1, -1}, {21, 120}, {6, 0}},
        {"vertical, the thumb's top row on the value line", false, {10, 120}, {21, 21}, 0, 10, {-1, 0},
         {21, 140}, {6, 0}},
        {"vertical, no after margin: room at the top", false, {10, 120}, {21, 21}, 10, 0, {-1, -1}, {21, 130},
         {6, 10}},
    };
    for (const SCase& c : cases)
    {
        Build(c.horizontal, c.bar, c.thumb, c.before, c.after, c.thumbCenter);
        EXPECT_EQ(slider->GetSize(), c.size) << c.what;
        EXPECT_EQ(BarOrigin(), c.barOrigin) << c.what;
        EXPECT_EQ(slider->GetSliderGraphics().GetBar().GetSize(), c.bar) << c.what;
    }
}

TEST_F(SliderTest, AVerticalThumbWithItsTopRowOnTheValueLineFitsBelowTheBarAtZero)
{
    Build(false, C2DSize(10, 120), C2DSize(21, 21), 0, 10, C2DPoint(-1, 0));
    SetPosition(0.0f);
    // The value line at 0 is the bar's last row; the thumb hangs below it.
    EXPECT_EQ(ThumbOrigin(), C2DPoint(0, 119));
    EXPECT_EQ(At(10, 139), SliderThumbColour(1));
    SetPosition(1.0f);
    EXPECT_EQ(ThumbOrigin(), C2DPoint(0, 10)) << "the first row below the after margin";
}

TEST_F(SliderTest, ANewWidthStretchesOnlyTheBarAndThePixelRangeFollowsIt)
{
    Build(true, C2DSize(120, 10), C2DSize(21, 21), 0, 10);
    slider->SetSize(C2DSize(230, 50));
    EXPECT_EQ(slider->GetSize(), C2DSize(230, 50));
    EXPECT_EQ(slider->GetSliderGraphics().GetBar().GetSize(), C2DSize(220, 10)) << "the height across stays";
    EXPECT_FLOAT_EQ(slider->GetMouseControl().GetPixelRange(), 210.0f);

    // A pixel range of the skin holds until the bar is resized again.
    slider->SetPixelRange(50);
    EXPECT_FLOAT_EQ(slider->GetMouseControl().GetPixelRange(), 50.0f);
    slider->SetSize(C2DSize(230, 60));
    EXPECT_FLOAT_EQ(slider->GetMouseControl().GetPixelRange(), 50.0f) << "the bar's length did not change";
    slider->SetSize(C2DSize(130, 60));
    EXPECT_FLOAT_EQ(slider->GetMouseControl().GetPixelRange(), 110.0f);
    EXPECT_FLOAT_EQ(slider->GetKeyboardControl().GetPixelRange(), 110.0f);
}

TEST_F(SliderTest, ABarNoLongerThanItsMarginsHasNoPixelRange)
{
    Build(true, C2DSize(20, 10), C2DSize(0, 0), 10, 12);
    EXPECT_FLOAT_EQ(slider->GetMouseControl().GetPixelRange(), 0.0f);
    SetPosition(0.5f);
    PressAt(2, 5);
    EXPECT_FLOAT_EQ(Position(), 0.0f) << "a click on the bar sets position 0";
    SetPosition(0.5f);
    DragTo(18, 5);
    EXPECT_FLOAT_EQ(Position(), 0.5f) << "dragging leaves the value";
    ReleaseAt(18, 5);
    slider->SetFocus(true);
    Key(char16_t(D::kKeyRightArrow));
    EXPECT_FLOAT_EQ(Position(), 0.5f) << "pixel steps leave it too";
}

// ---------------------------------------------------------------------------
// Mouse

TEST_F(SliderTest, AClickOnTheBarJumpsThereInTheGestureThatTheDragContinues)
{
    BuildHorizontal();
    PressAt(60, 8);
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    EXPECT_EQ(slider->GetPushableState().GetValue(), 4);
    DragTo(80, 8);
    EXPECT_FLOAT_EQ(Position(), 0.7f) << "the drag goes on from the jump";
    DragTo(80, 60);
    EXPECT_FLOAT_EQ(Position(), 0.7f) << "a horizontal slider ignores vertical travel";
    ReleaseAt(80, 60);
    EXPECT_EQ(param.host.GetCallKinds(), Kinds({"begin", "automated", "automated", "end"}));

    // Clicks past the ends of the range stop there.
    param.host.ClearCalls();
    PressAt(3, 8);
    ReleaseAt(3, 8);
    EXPECT_FLOAT_EQ(Position(), 0.0f);
    PressAt(117, 8);
    ReleaseAt(117, 8);
    EXPECT_FLOAT_EQ(Position(), 1.0f);
}

TEST_F(SliderTest, AClickOnTheThumbDoesNotMoveIt)
{
    BuildHorizontal();
    SetPosition(0.5f); // the thumb spans 50..70
    param.host.ClearCalls();
    PressAt(55, 2); // on the thumb, above the bar
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    PressAt(55, 8); // on the thumb over the bar, where the bar says 0.45
    ReleaseAt(55, 8);
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    EXPECT_EQ(param.host.GetCallKinds(), Kinds({"begin", "end"}));

    // Dragging the thumb moves it by the pointer's travel.
    PressAt(60, 8);
    DragTo(70, 8);
    EXPECT_FLOAT_EQ(Position(), 0.6f);
    ReleaseAt(70, 8);
}

TEST_F(SliderTest, OptionClickAnywhereAndRightClickResetToTheDefault)
{
    BuildHorizontal();
    for (int x : {100, 15}) // beside the thumb and on it
    {
        SetPosition(0.1f);
        PressAt(x, 8, D::kModifierOption);
        EXPECT_FLOAT_EQ(Position(), 0.5f) << x;
        EXPECT_FALSE(slider->GetControl().IsCapturing()) << "a gesture of its own";
        ReleaseAt(x, 8);
    }
    SetPosition(0.9f);
    Mouse(D::kEventRightMouseDown, kSliderLeft + 30, kSliderTop + 8);
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    Mouse(D::kEventRightMouseUp, kSliderLeft + 30, kSliderTop + 8);
    EXPECT_FALSE(param.proxy.IsCapturing());
}

TEST_F(SliderTest, OnAVerticalSliderTheTopIsTheEndOfTheRange)
{
    Build(false, C2DSize(10, 120), C2DSize(21, 21), 10, 10);
    // The bar's origin is (6, 0); its range runs from y 109 up to y 10.
    PressAt(10, 12);
    EXPECT_NEAR(Position(), 0.98f, 1e-5f) << "near the top: near 1";
    ReleaseAt(10, 12);
    PressAt(10, 100);
    EXPECT_NEAR(Position(), 0.1f, 1e-5f);
    DragTo(10, 60);
    EXPECT_NEAR(Position(), 0.5f, 1e-5f) << "dragging up raises it";
    ReleaseAt(10, 60);
    SetPosition(1.0f);
    EXPECT_EQ(ThumbOrigin(), C2DPoint(0, 0));
    EXPECT_EQ(At(0, 0), SliderThumbColour(3)) << "hovered";
}

// ---------------------------------------------------------------------------
// Keys and states

TEST_F(SliderTest, KeysAreTheKnobsWithTheSlidersPixelRange)
{
    BuildHorizontal();
    slider->SetFocus(true);
    Key(char16_t(D::kKeyUpArrow));
    EXPECT_NEAR(Position(), 0.01f, 1e-6f) << "one pixel of 100";
    Key(char16_t(D::kKeyPageUp));
    EXPECT_NEAR(Position(), 0.06f, 1e-6f);
    Key(u'd');
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    EXPECT_EQ(param.Count("begin"), 2);
    EXPECT_EQ(param.Count("end"), 2);
}

TEST_F(SliderTest, EachWidgetStateShowsItsOwnImagesAndPushingChangesNone)
{
    BuildHorizontal();
    SetPosition(0.5f);
    const auto shows = [&](int state)
    {
        return At(20, 10) == SliderFilledColour(state) && At(100, 10) == SliderBarColour(state) &&
               At(60, 2) == SliderThumbColour(state);
    };
    EXPECT_TRUE(shows(1));
    slider->SetFocus(true);
    EXPECT_TRUE(shows(2));
    MoveOnto(kSliderLeft + 100, kSliderTop + 8);
    EXPECT_TRUE(shows(3));
    PressAt(60, 2); // on the thumb: no jump
    EXPECT_EQ(slider->GetPushableState().GetValue(), 4);
    EXPECT_TRUE(shows(3)) << "the slider's images do not depend on the push";
    ReleaseAt(60, 2);
    slider->SetEnabled(false);
    EXPECT_TRUE(shows(0));
}

} // namespace
