// Painting a window's views into its picture: order, translucency, hidden
// views, repainting only what was invalidated, and repainting a view whose
// enabled state changed.
#include "DisplayFixture.h"

#include "Platform/Display/Controls/Button.h"
#include "Platform/Display/Controls/PopUpButton.h"
#include "Platform/Display/Controls/TextField.h"

#include <functional>

using namespace DisplayTest;

namespace
{

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlack = 0xFF000000;

bool Near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int ca = (a >> shift) & 0xFF;
        const int cb = (b >> shift) & 0xFF;
        if (ca - cb > 1 || cb - ca > 1)
            return false;
    }
    return true;
}

class CompositingTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        window = D::CWindow::Create(D::SRect{100, 200, 100, 100});
        parent = AddView(window->GetContentView(), D::SRect{0, 0, 100, 100}, &parentDelegate);
    }

    D::CWindow* window = nullptr;
    D::CView* parent = nullptr;
    CRecordingDelegate parentDelegate{"parent", kRed};
};

TEST_F(CompositingTest, OpaqueChildOverParentTranslucentChildBlendedHiddenChildAbsent)
{
    auto& opaque = Make("opaque", kBlue);
    auto& translucent = Make("translucent", kGreen);
    auto& hidden = Make("hidden", kBlack);
    AddView(parent, D::SRect{10, 10, 20, 20}, &opaque);
    AddView(parent, D::SRect{50, 10, 20, 20}, &translucent)->SetAlpha(0.5);
    AddView(parent, D::SRect{10, 50, 20, 20}, &hidden)->SetHidden(true);
    Pump();

    struct Probe
    {
        int x, y;
        uint32_t expected;
    };
    const Probe probes[] = {
        {5, 5, kRed},          // the parent alone
        {15, 15, kBlue},       // the opaque child covers it
        {29, 29, kBlue},       // the child's last pixel
        {30, 30, kRed},        // just past it
        {55, 15, 0xFF7F8000},  // green at one half over red
        {15, 55, kRed},        // the hidden child leaves the parent visible
    };
    for (const Probe& probe : probes)
    {
        const uint32_t pixel = D::Headless::GetPixel(window, probe.x, probe.y);
        EXPECT_TRUE(Near(pixel, probe.expected))
            << "at (" << probe.x << ", " << probe.y << ") " << std::hex << pixel << " not " << probe.expected;
    }
    EXPECT_EQ(hidden.draws, 0);
}

TEST_F(CompositingTest, TranslucentViewBlendsItsSubviewsAsOneLayer)
{
    auto& group = Make("group", kBlue);
    auto& inner = Make("inner", kGreen);
    D::CView* groupView = AddView(parent, D::SRect{0, 0, 40, 40}, &group);
    AddView(groupView, D::SRect{0, 0, 20, 20}, &inner);
    groupView->SetAlpha(0.5);
    Pump();
    // The inner green replaces the blue inside the layer before the layer
    // meets the red parent.
    EXPECT_TRUE(Near(D::Headless::GetPixel(window, 5, 5), 0xFF7F8000));
    EXPECT_TRUE(Near(D::Headless::GetPixel(window, 30, 30), 0xFF7F0080));
}

TEST_F(CompositingTest, BringToFrontAndPlaceAboveChangeWhichViewShows)
{
    auto& first = Make("first", kBlue);
    auto& second = Make("second", kGreen);
    auto& third = Make("third", kBlack);
    D::CView* a = AddView(parent, D::SRect{10, 10, 20, 20}, &first);
    D::CView* b = AddView(parent, D::SRect{10, 10, 20, 20}, &second);
    D::CView* c = AddView(parent, D::SRect{10, 10, 20, 20}, &third);
    EXPECT_EQ(D::Headless::GetPixel(window, 15, 15), kBlack);

    parent->AddSubview(a); // bring to front
    Pump();
    EXPECT_EQ(D::Headless::GetPixel(window, 15, 15), kBlue);
    EXPECT_EQ(parent->GetSubviews(), (std::vector<D::CView*>{b, c, a}));

    parent->AddSubview(b, D::kOrderAbove, a); // place above
    Pump();
    EXPECT_EQ(D::Headless::GetPixel(window, 15, 15), kGreen);
    EXPECT_EQ(parent->GetSubviews(), (std::vector<D::CView*>{c, a, b}));

    parent->AddSubview(c, D::kOrderAbove, a); // between the two
    EXPECT_EQ(parent->GetSubviews(), (std::vector<D::CView*>{a, c, b}));
    EXPECT_EQ(D::Headless::GetPixel(window, 15, 15), kGreen);
    // Reordering keeps one reference of the parent on each view.
    EXPECT_EQ(a->GetRetainCount(), 1);
    EXPECT_EQ(b->GetRetainCount(), 1);
}

TEST_F(CompositingTest, AfterAnInvalidationOnlyTheDirtyRectangleIsPaintedAgain)
{
    auto& left = Make("left", kBlue);
    auto& right = Make("right", kGreen);
    D::CView* leftView = AddView(parent, D::SRect{10, 10, 20, 20}, &left);
    AddView(parent, D::SRect{60, 60, 20, 20}, &right);
    Pump();
    EXPECT_EQ(left.draws, 1);
    EXPECT_EQ(right.draws, 1);
    EXPECT_EQ(parentDelegate.draws, 1);

    // Nothing dirty, nothing painted.
    Pump();
    EXPECT_EQ(parentDelegate.draws, 1);

    left.drawnRects.clear();
    parentDelegate.drawnRects.clear();
    leftView->SetNeedsDisplayInRect(D::SRect{5, 5, 4, 3});
    Pump();
    EXPECT_EQ(left.draws, 2);
    EXPECT_EQ(parentDelegate.draws, 2);
    EXPECT_EQ(right.draws, 1);
    ASSERT_EQ(left.drawnRects.size(), 1u);
    EXPECT_EQ(left.drawnRects[0], (D::SRect{5, 5, 4, 3}));
    ASSERT_EQ(parentDelegate.drawnRects.size(), 1u);
    EXPECT_EQ(parentDelegate.drawnRects[0], (D::SRect{15, 15, 4, 3}));

    // A rectangle reaching past the view is cut to it.
    leftView->SetNeedsDisplayInRect(D::SRect{15, 15, 100, 100});
    Pump();
    EXPECT_EQ(left.drawnRects.back(), (D::SRect{15, 15, 5, 5}));
    EXPECT_EQ(right.draws, 1);
}

// A window keeps up to CWindow::kMaxDirtyRects rectangles to paint, each
// painted on its own; one more and they become the one rectangle around
// them all, painted once. Rectangles marked after that are kept beside it.
TEST_F(CompositingTest, DirtyRectanglesPastTheCapArePaintedAsTheOneAroundThem)
{
    ASSERT_EQ(D::CWindow::kMaxDirtyRects, 16u);
    Pump();
    // 2 x 2 rectangles apart from each other, ten to a row.
    const auto square = [](int i) { return D::SRect{5 + (i % 10) * 9, 5 + (i / 10) * 9, 2, 2}; };
    const struct
    {
        int marked;
        int thenMarked;
        std::vector<D::SRect> painted;
    } cases[] = {
        {1, 0, {square(0)}},
        {16, 0, {}},
        {17, 0, {D::SRect{5, 5, 83, 11}}},
        {40, 0, {D::SRect{5, 5, 83, 29}}},
        {17, 3, {D::SRect{5, 5, 83, 11}, square(50), square(51), square(52)}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.marked << " then " << c.thenMarked);
        std::vector<D::SRect> painted = c.painted;
        if (painted.empty())
            for (int i = 0; i < c.marked; ++i)
                painted.push_back(square(i));
        for (int i = 0; i < c.marked; ++i)
            parent->SetNeedsDisplayInRect(square(i));
        for (int i = 0; i < c.thenMarked; ++i)
            parent->SetNeedsDisplayInRect(square(50 + i));
        parentDelegate.drawnRects.clear();
        Pump();
        EXPECT_EQ(parentDelegate.drawnRects, painted);
        EXPECT_FALSE(window->NeedsDisplay());
    }
}

TEST_F(CompositingTest, HidingMovingAndRemovingRepaintTheUncoveredArea)
{
    auto& child = Make("child", kBlue);
    D::CView* view = AddView(parent, D::SRect{10, 10, 20, 20}, &child);
    Pump();
    view->SetHidden(true);
    EXPECT_EQ(D::Headless::GetPixel(window, 15, 15), kRed);
    view->SetHidden(false);
    EXPECT_EQ(D::Headless::GetPixel(window, 15, 15), kBlue);
    view->SetFrameOrigin(D::SPoint{50, 50});
    EXPECT_EQ(D::Headless::GetPixel(window, 15, 15), kRed);
    EXPECT_EQ(D::Headless::GetPixel(window, 55, 55), kBlue);
    const int draws = child.draws;
    view->SetFrameOrigin(D::SPoint{50, 50}); // unchanged: nothing to paint
    Pump();
    EXPECT_EQ(child.draws, draws);
    view->RemoveFromSuperview();
    EXPECT_EQ(D::Headless::GetPixel(window, 55, 55), kRed);
}

// A view's enabled state is part of what it shows (the layer's controls grey
// their text when disabled): a change of that state alone marks the view for
// painting, so that the window's picture is what painting everything afresh
// gives, after disabling and after enabling again.
TEST_F(CompositingTest, AChangeOfTheEnabledStateRepaintsTheView)
{
    namespace Controls = Platform::Display::Controls;
    const D::SRect frame{5, 30, 90, 24};
    const auto picture = [this, &frame] {
        std::vector<uint32_t> pixels;
        for (int y = frame.y; y < frame.y + frame.height; ++y)
            for (int x = frame.x; x < frame.x + frame.width; ++x)
                pixels.push_back(D::Headless::GetPixel(window, x, y));
        return pixels;
    };
    auto& plain = Make("plain", kBlue);
    const struct
    {
        const char* kind;
        D::CViewDelegate* delegate;
        std::function<void(D::CView*)> setUp;
        // Whether the disabled look differs from the enabled one.
        bool greys;
    } cases[] = {
        {"text field", &Controls::TextFieldDelegate(), [](D::CView* v) { Controls::SetTextFieldString(v, "42"); },
         true},
        {"pop-up button", &Controls::PopUpButtonDelegate(),
         [](D::CView* v) { Controls::AddPopUpItem(v, "Linear"); }, true},
        {"push button", &Controls::ButtonDelegate(), [](D::CView* v) { Controls::SetButtonTitle(v, "Learn"); }, true},
        {"check box", &Controls::ButtonDelegate(),
         [](D::CView* v) {
             Controls::SetButtonType(v, Controls::kButtonSwitch);
             Controls::SetButtonTitle(v, "On");
         },
         true},
        {"plain view", &plain, [](D::CView*) {}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        D::CView* view = AddView(parent, frame, c.delegate);
        c.setUp(view);
        Pump();
        ASSERT_FALSE(window->NeedsDisplay());
        const std::vector<uint32_t> enabled = picture();

        view->SendSetEnabled(false);
        EXPECT_FALSE(view->IsEnabled());
        EXPECT_TRUE(window->NeedsDisplay());
        const std::vector<uint32_t> disabled = picture();
        EXPECT_EQ(disabled != enabled, c.greys);
        parent->SetNeedsDisplay();
        EXPECT_EQ(picture(), disabled) << "disabled, against a full repaint";

        view->SendSetEnabled(true);
        EXPECT_TRUE(window->NeedsDisplay());
        EXPECT_EQ(picture(), enabled) << "enabled again";
        view->RemoveFromSuperview();
    }
}

TEST_F(CompositingTest, ResizingTheWindowResizesItsContentViewAndPicture)
{
    window->SetFrame(D::SRect{100, 200, 150, 120});
    EXPECT_EQ(window->GetContentView()->GetFrame(), (D::SRect{0, 0, 150, 120}));
    EXPECT_EQ(window->GetPixelSize(), (D::SSize{150, 120}));
    parent->SetFrameSize(D::SSize{150, 120});
    EXPECT_EQ(D::Headless::GetPixel(window, 149, 119), kRed);
    EXPECT_EQ(D::Headless::GetPixel(window, 150, 0), 0u);
}

} // namespace
