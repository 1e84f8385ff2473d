// The tab view and the scroll view that the display layer draws, the tab
// widget and the scrollable pane over them, and the window's key-view loop:
// pages at the tab area's top left, selection by the strip, content kept at
// the top left, wheel and bar scrolling, bars that hide themselves, content
// ownership, and Tab / Shift+Tab in reading order.
#include "WidgetFixture.h"

#include "Platform/Display/Controls/Button.h"
#include "Platform/Display/Controls/KeyViewLoop.h"
#include "Platform/Display/Controls/Look.h"
#include "Platform/Display/Controls/ScrollView.h"
#include "Platform/Display/Controls/PopUpButton.h"
#include "Platform/Display/Controls/TabView.h"
#include "Platform/Display/Controls/TextField.h"
#include "Zarvo/GUI/Widgets/ScrollablePane.h"
#include "Zarvo/GUI/Widgets/TabWidget.h"

#include "../graphics/PngFixtures.h"

#include <cstdlib>
#include <fstream>
#include <map>

using namespace WidgetTest;
using DisplayTest::CRecordingDelegate;
namespace C = Platform::Display::Controls;
namespace W = Zarvo::GUI::Widgets;

namespace
{

// A widget filled with one opaque colour that reports its deletion.
class CColourWidget : public G::CCustomWidget
{
public:
    CColourWidget(uint32_t rgb, const C2DRectangle& rect, bool* deleted = nullptr)
        : G::CCustomWidget(0), m_colour(Zarvo::Graphics::CColor{static_cast<unsigned char>(rgb >> 16),
                                                                static_cast<unsigned char>(rgb >> 8),
                                                                static_cast<unsigned char>(rgb)},
                                        true),
          m_deleted(deleted)
    {
        SetPosition(C2DPoint(rect.x, rect.y));
        SetSize(C2DSize(rect.width, rect.height));
    }
    ~CColourWidget() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    Zarvo::Graphics::I2DGraphics* GetGraphics() override { return &m_colour; }
    D::CView* View() const { return static_cast<D::CView*>(GetNativeHandle()); }

private:
    Zarvo::Graphics::CColorDrawer m_colour;
    bool* m_deleted;
};

constexpr uint32_t kTabRed = 0xC83232;
constexpr uint32_t kTabGreen = 0x32A032;
constexpr uint32_t kTabBlue = 0x3232C8;

uint32_t Opaque(uint32_t rgb)
{
    return 0xFF000000u | rgb;
}

class TabAndScrollFixture : public WidgetFixture
{
protected:
    uint32_t Pixel(D::SPoint p) { return D::Headless::GetPixel(window, p.x, p.y); }

    // A point of a view (its coordinates) in the window.
    static D::SPoint At(D::CView* view, D::SPoint p) { return view->ConvertToWindow(p); }
    static D::SPoint Centre(D::CView* view, const D::SRect& r)
    {
        return At(view, D::SPoint{r.x + r.width / 2, r.y + r.height / 2});
    }

    void Key(const std::u16string& key, uint32_t modifiers = 0)
    {
        D::Headless::InjectKey(window, D::kEventKeyDown, key, key, modifiers);
        D::Headless::InjectKey(window, D::kEventKeyUp, key, key, modifiers);
        Pump();
    }

    void Wheel(D::SPoint at, double deltaY, double deltaX = 0.0)
    {
        D::Headless::InjectWheel(window, at, deltaY, deltaX);
        Pump();
    }

    void Drag(D::SPoint from, D::SPoint to)
    {
        D::Headless::InjectMouse(window, D::kEventLeftMouseDown, from);
        D::Headless::InjectMouse(window, D::kEventLeftMouseDragged, to);
        D::Headless::InjectMouse(window, D::kEventLeftMouseUp, to);
        Pump();
    }
};

// ---- Tab widget -----------------------------------------------------------------

TEST_F(TabAndScrollFixture, TabWidgetIsTwoHundredSquareAndCanBecomeTheKeyView)
{
    W::CTabWidget tabs;
    EXPECT_EQ(tabs.GetSize(), C2DSize(200, 200));
    // Tabs cannot be added before the view exists.
    CColourWidget page(kTabRed, C2DRectangle(0, 0, 50, 50));
    tabs.AddTab(&page, "Early");
    tabs.RemoveAllTabs();
    CreateIn(tabs);
    auto* view = static_cast<D::CView*>(tabs.GetNativeHandle());
    EXPECT_EQ(view->GetFrame(), (D::SRect{0, 0, 200, 200}));
    EXPECT_EQ(C::GetTabItemCount(view), 0);
    EXPECT_EQ(C::GetSelectedTabItem(view), -1);
    EXPECT_TRUE(tabs.CanBecomeKeyView());
}

TEST_F(TabAndScrollFixture, FirstTabIsSelectedAndPagesShowAtTheTopLeftOfTheTabArea)
{
    W::CTabWidget tabs;
    tabs.SetPosition(C2DPoint(20, 10));
    tabs.SetSize(C2DSize(300, 200));
    CreateIn(tabs);
    auto* view = static_cast<D::CView*>(tabs.GetNativeHandle());
    // Pages made in the tab widget, wherever they were placed.
    CColourWidget first(kTabRed, C2DRectangle(70, 90, 120, 60));
    CColourWidget second(kTabGreen, C2DRectangle(5, 130, 100, 50));
    ASSERT_TRUE(first.Create(&tabs));
    ASSERT_TRUE(second.Create(&tabs));
    tabs.AddTab(&first, "General");
    tabs.AddTab(&second, "MIDI Input");

    ASSERT_EQ(C::GetTabItemCount(view), 2);
    EXPECT_STREQ(C::GetTabItemLabel(view, 1), "MIDI Input");
    EXPECT_EQ(C::GetSelectedTabItem(view), 0);
    EXPECT_EQ(first.GetPosition(), C2DPoint(0, 0));
    EXPECT_EQ(second.GetPosition(), C2DPoint(0, 0));
    D::CView* content = C::GetTabContentView(view);
    EXPECT_EQ(first.View()->GetSuperview(), content);
    EXPECT_EQ(At(first.View(), D::SPoint{}), At(content, D::SPoint{}));
    EXPECT_EQ(At(content, D::SPoint{}), (D::SPoint{20 + C::kTabPageInset, 10 + C::kTabStripHeight}));
    EXPECT_EQ(C::kTabPageInset, 5);
    EXPECT_FALSE(first.View()->IsHidden());
    EXPECT_TRUE(second.View()->IsHidden());
    EXPECT_TRUE(first.IsVisible());
    EXPECT_FALSE(second.IsVisible());

    // Pixels: the first page at the area's top left, the selected label in
    // the checked colour (probed in its top part, clear of the text).
    EXPECT_EQ(Pixel(At(content, D::SPoint{0, 0})), Opaque(kTabRed));
    EXPECT_EQ(Pixel(At(content, D::SPoint{119, 59})), Opaque(kTabRed));
    EXPECT_EQ(Pixel(At(content, D::SPoint{120, 60})), C::kColourFace);
    const D::SRect label0 = C::GetTabItemLabelRect(view, 0);
    const D::SRect label1 = C::GetTabItemLabelRect(view, 1);
    EXPECT_GT(label1.x, label0.x);
    EXPECT_EQ(Pixel(At(view, D::SPoint{label0.x + 3, 2})), C::kColourFaceChecked);
    EXPECT_EQ(Pixel(At(view, D::SPoint{label1.x + 3, 2})), C::kColourFace);
    EXPECT_EQ(Pixel(At(view, D::SPoint{label0.x, 5})), C::kColourBorder);
}

TEST_F(TabAndScrollFixture, ClickingALabelShowsItsPageAndHidesTheOthers)
{
    W::CTabWidget tabs;
    tabs.SetSize(C2DSize(300, 200));
    CreateIn(tabs);
    auto* view = static_cast<D::CView*>(tabs.GetNativeHandle());
    CColourWidget pages[] = {{kTabRed, C2DRectangle(0, 0, 80, 40)},
                             {kTabGreen, C2DRectangle(0, 0, 80, 40)},
                             {kTabBlue, C2DRectangle(0, 0, 80, 40)}};
    const char* labels[] = {"Skin", "MIDI Output", "Automation Output"};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(pages[i].Create(&tabs));
        tabs.AddTab(&pages[i], labels[i]);
    }
    const D::SPoint pageCorner = At(C::GetTabContentView(view), D::SPoint{2, 2});
    const uint32_t colours[] = {kTabRed, kTabGreen, kTabBlue};
    for (const int chosen : {2, 1, 1, 0})
    {
        Click(Centre(view, C::GetTabItemLabelRect(view, chosen)));
        EXPECT_EQ(C::GetSelectedTabItem(view), chosen);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(pages[i].View()->IsHidden(), i != chosen) << chosen << " " << i;
            EXPECT_EQ(Pixel(At(view, D::SPoint{C::GetTabItemLabelRect(view, i).x + 3, 2})),
                      i == chosen ? C::kColourFaceChecked : C::kColourFace)
                << chosen << " " << i;
        }
        EXPECT_EQ(Pixel(pageCorner), Opaque(colours[chosen])) << chosen;
    }
    // A click in the strip beside the labels or in the page area changes
    // nothing.
    Click(At(view, D::SPoint{290, 10}));
    Click(At(view, D::SPoint{150, 150}));
    EXPECT_EQ(C::GetSelectedTabItem(view), 0);
}

TEST_F(TabAndScrollFixture, RemoveAllTabsEmptiesTheTabView)
{
    W::CTabWidget tabs;
    CreateIn(tabs);
    auto* view = static_cast<D::CView*>(tabs.GetNativeHandle());
    bool deleted[2] = {false, false};
    CColourWidget first(kTabRed, C2DRectangle(0, 0, 80, 40), &deleted[0]);
    CColourWidget second(kTabGreen, C2DRectangle(0, 0, 80, 40), &deleted[1]);
    ASSERT_TRUE(first.Create(&tabs));
    ASSERT_TRUE(second.Create(&tabs));
    tabs.AddTab(&first, "One");
    tabs.AddTab(&second, "Two");
    const D::SPoint pageCorner = At(C::GetTabContentView(view), D::SPoint{2, 2});
    ASSERT_EQ(Pixel(pageCorner), Opaque(kTabRed));

    tabs.RemoveAllTabs();
    EXPECT_EQ(C::GetTabItemCount(view), 0);
    EXPECT_EQ(C::GetSelectedTabItem(view), -1);
    // The tab view let go of the pages' views; the widgets stay theirs.
    EXPECT_FALSE(first.HasNativeHandle());
    EXPECT_FALSE(second.HasNativeHandle());
    EXPECT_FALSE(deleted[0] || deleted[1]);
    EXPECT_TRUE(C::GetTabContentView(view)->GetSubviews().empty());
    EXPECT_EQ(Pixel(pageCorner), C::kColourFace);
    tabs.RemoveAllTabs();
    EXPECT_EQ(C::GetTabItemCount(view), 0);
}

TEST_F(TabAndScrollFixture, RemovingTheSelectedItemSelectsTheOneThatTakesItsPlace)
{
    D::CView* view = AddView(window->GetContentView(), D::SRect{0, 0, 300, 200}, &C::TabViewDelegate());
    D::CView* pages[3];
    for (int i = 0; i < 3; ++i)
    {
        pages[i] = D::CView::Create(D::SRect{30, 40, 50, 50});
        EXPECT_EQ(C::AddTabItem(view, "Page", pages[i]), i);
    }
    C::SelectTabItem(view, 1);
    pages[1]->Retain();
    C::RemoveTabItem(view, 1);
    EXPECT_EQ(C::GetSelectedTabItem(view), 1);
    EXPECT_EQ(C::GetTabItemView(view, 1), pages[2]);
    EXPECT_FALSE(pages[2]->IsHidden());
    // The removed page comes back out of the tab view, shown.
    EXPECT_EQ(pages[1]->GetSuperview(), nullptr);
    EXPECT_FALSE(pages[1]->IsHidden());
    EXPECT_EQ(pages[1]->GetRetainCount(), 2); // its maker's and the test's
    pages[1]->Release();
    C::RemoveTabItem(view, 1);
    EXPECT_EQ(C::GetSelectedTabItem(view), 0);
    EXPECT_FALSE(pages[0]->IsHidden());
    for (D::CView* page : pages)
        page->Release();
}

TEST_F(TabAndScrollFixture, HidingAPageTakesTheFocusFromIt)
{
    D::CView* view = AddView(window->GetContentView(), D::SRect{0, 0, 300, 200}, &C::TabViewDelegate());
    CRecordingDelegate& field = Make("field");
    field.acceptsFocus = true;
    D::CView* first = D::CView::Create(D::SRect{0, 0, 100, 100});
    D::CView* second = D::CView::Create(D::SRect{0, 0, 100, 100});
    C::AddTabItem(view, "One", first);
    C::AddTabItem(view, "Two", second);
    D::CView* focused = AddView(first, D::SRect{10, 10, 50, 20}, &field);
    ASSERT_TRUE(window->MakeFirstResponder(focused));
    C::SelectTabItem(view, 1);
    EXPECT_EQ(window->GetFirstResponder(), nullptr);
    first->Release();
    second->Release();
}

// ---- Scrollable pane ------------------------------------------------------------

class ScrollFixture : public TabAndScrollFixture
{
protected:
    void SetUp() override
    {
        TabAndScrollFixture::SetUp();
        pane.SetPosition(C2DPoint(20, 20));
        pane.SetSize(C2DSize(200, 150));
    }

    D::CView* PaneView() const { return static_cast<D::CView*>(pane.GetNativeHandle()); }

    // A content of the size, made in the pane and set owned.
    CColourWidget* SetContent(int width, int height, uint32_t rgb = kTabRed, bool* deleted = nullptr)
    {
        auto* content = new CColourWidget(rgb, C2DRectangle(0, 0, width, height), deleted);
        EXPECT_TRUE(content->Create(&pane));
        pane.SetContent(content, true);
        return content;
    }

    D::SPoint Scroll() const { return C::GetScrollPosition(PaneView()); }

    W::CScrollablePane pane;
};

TEST_F(ScrollFixture, ContentSmallerThanThePaneSitsAtTheTopLeftWithoutBars)
{
    CreateIn(pane);
    CColourWidget* content = SetContent(100, 50);
    D::CView* view = PaneView();
    EXPECT_EQ(C::GetDocumentView(view), content->View());
    EXPECT_EQ(content->View()->GetSuperview(), C::GetClipView(view));
    EXPECT_EQ(At(content->View(), D::SPoint{}), (D::SPoint{20, 20}));
    EXPECT_FALSE(C::IsVerticalScrollerShown(view));
    EXPECT_FALSE(C::IsHorizontalScrollerShown(view));
    EXPECT_EQ(Pixel(D::SPoint{20, 20}), Opaque(kTabRed));
    EXPECT_EQ(Pixel(D::SPoint{119, 69}), Opaque(kTabRed));
    EXPECT_EQ(Pixel(D::SPoint{120, 20}), C::kColourFace);
    EXPECT_EQ(Pixel(D::SPoint{20 + 199 - 5, 20 + 75}), C::kColourFace);
    // The wheel has nothing to scroll.
    Wheel(D::SPoint{50, 40}, -3);
    EXPECT_EQ(Scroll(), (D::SPoint{0, 0}));
}

TEST_F(ScrollFixture, TheWheelScrollsByTheLineScrollWithinTheContent)
{
    pane.SetVerticalLineScroll(7);
    CreateIn(pane);
    pane.SetHorizontalLineScroll(5);
    CColourWidget* content = SetContent(300, 400);
    D::CView* view = PaneView();
    EXPECT_EQ(C::GetVerticalLineScroll(view), 7);
    EXPECT_EQ(C::GetHorizontalLineScroll(view), 5);
    struct Step
    {
        double deltaY, deltaX;
        D::SPoint expected;
    };
    // Clip area: 185 x 135 (both bars show); the content can move 115 across
    // and 265 down.
    const Step steps[] = {
        {-2, 0, {0, 14}}, {-1, 0, {0, 21}},     {1, 0, {0, 14}},       {5, 0, {0, 0}},
        {0, -3, {15, 0}}, {-100, 0, {15, 265}}, {0, -100, {115, 265}}, {100, 100, {0, 0}},
    };
    for (const Step& step : steps)
    {
        Wheel(D::SPoint{60, 60}, step.deltaY, step.deltaX);
        EXPECT_EQ(Scroll(), step.expected) << step.deltaY << " " << step.deltaX;
        EXPECT_EQ(At(content->View(), D::SPoint{}), (D::SPoint{20 - step.expected.x, 20 - step.expected.y}));
    }
}

TEST_F(ScrollFixture, BarsShowOnlyWhileNeededAndAreDrawnInTheLook)
{
    CreateIn(pane);
    CColourWidget* content = SetContent(100, 400);
    D::CView* view = PaneView();
    EXPECT_TRUE(C::IsVerticalScrollerShown(view));
    EXPECT_FALSE(C::IsHorizontalScrollerShown(view));
    const D::SRect track = C::GetScrollerRect(view, true);
    EXPECT_EQ(track, (D::SRect{200 - C::kScrollBarBreadth, 0, C::kScrollBarBreadth, 150}));
    const D::SRect thumb = C::GetScrollerThumbRect(view, true);
    EXPECT_EQ(thumb.y, 0);
    EXPECT_EQ(thumb.height, 150 * 150 / 400);
    EXPECT_EQ(Pixel(Centre(view, thumb)), C::kColourScrollThumb);
    EXPECT_EQ(Pixel(At(view, D::SPoint{track.x + 7, 140})), C::kColourScrollTrack);
    EXPECT_EQ(Pixel(At(view, D::SPoint{track.x, 140})), C::kColourBorder);

    // The content grows wider: the horizontal bar appears; it shrinks: both go.
    content->SetSize(C2DSize(400, 400));
    EXPECT_EQ(Pixel(At(view, D::SPoint{100, 150 - 8})), C::kColourScrollTrack);
    EXPECT_TRUE(C::IsHorizontalScrollerShown(view));
    content->SetSize(C2DSize(60, 60));
    EXPECT_EQ(Pixel(At(view, D::SPoint{100, 150 - 8})), C::kColourFace);
    EXPECT_EQ(Pixel(At(view, D::SPoint{200 - 8, 100})), C::kColourFace);
    EXPECT_FALSE(C::IsVerticalScrollerShown(view));
    EXPECT_FALSE(C::IsHorizontalScrollerShown(view));

    // A bar that is switched off stays away.
    content->SetSize(C2DSize(400, 400));
    pane.SetHasVerticalScroller(false);
    EXPECT_FALSE(C::IsVerticalScrollerShown(view));
    EXPECT_TRUE(C::IsHorizontalScrollerShown(view));
    EXPECT_EQ(Pixel(At(view, D::SPoint{200 - 8, 60})), Opaque(kTabRed));
}

TEST_F(ScrollFixture, TheThumbDragsAndTheTrackPagesTowardsTheClick)
{
    pane.SetVerticalLineScroll(10);
    CreateIn(pane);
    SetContent(100, 400);
    D::CView* view = PaneView();
    // Visible 150 of 400: thumb 56 long, 94 to travel, 250 to scroll.
    const D::SRect thumb = C::GetScrollerThumbRect(view, true);
    ASSERT_EQ(thumb.height, 56);
    Click(At(view, D::SPoint{thumb.x + 2, 120}));
    EXPECT_EQ(Scroll(), (D::SPoint{0, 140})); // a page keeps one line in view
    Click(At(view, D::SPoint{thumb.x + 2, 120}));
    EXPECT_EQ(Scroll(), (D::SPoint{0, 250}));
    Click(At(view, D::SPoint{thumb.x + 2, 5}));
    EXPECT_EQ(Scroll(), (D::SPoint{0, 110}));
    C::ScrollToPoint(view, D::SPoint{0, 0});

    const D::SPoint grip = Centre(view, C::GetScrollerThumbRect(view, true));
    Drag(grip, D::SPoint{grip.x, grip.y + 47});
    EXPECT_EQ(Scroll(), (D::SPoint{0, 125}));
    EXPECT_EQ(C::GetScrollerThumbRect(view, true).y, 47);
    EXPECT_EQ(Pixel(D::SPoint{grip.x, grip.y + 47}), C::kColourScrollThumb);
    // Dragged past the end (and outside the pane) it stops there.
    const D::SPoint moved = Centre(view, C::GetScrollerThumbRect(view, true));
    Drag(moved, D::SPoint{moved.x + 100, moved.y + 500});
    EXPECT_EQ(Scroll(), (D::SPoint{0, 250}));
}

TEST_F(ScrollFixture, SetContentDeletesAnOwnedPreviousContentOnly)
{
    CreateIn(pane);
    bool deleted[4] = {};
    SetContent(50, 50, kTabRed, &deleted[0]);
    CColourWidget* second = SetContent(60, 60, kTabGreen, &deleted[1]);
    EXPECT_TRUE(deleted[0]);
    EXPECT_EQ(C::GetDocumentView(PaneView()), second->View());
    EXPECT_EQ(Pixel(D::SPoint{21, 21}), Opaque(kTabGreen));

    CColourWidget third(kTabBlue, C2DRectangle(0, 0, 70, 70), &deleted[2]);
    ASSERT_TRUE(third.Create(&pane));
    pane.SetContent(&third, false);
    EXPECT_TRUE(deleted[1]);
    EXPECT_EQ(Pixel(D::SPoint{21, 21}), Opaque(kTabBlue));
    pane.SetContent(nullptr, false);
    EXPECT_FALSE(deleted[2]);
    EXPECT_EQ(C::GetDocumentView(PaneView()), nullptr);
    EXPECT_EQ(Pixel(D::SPoint{21, 21}), C::kColourFace);

    // The pane deletes an owned content when it goes.
    {
        W::CScrollablePane other;
        CreateIn(other);
        auto* owned = new CColourWidget(kTabRed, C2DRectangle(0, 0, 10, 10), &deleted[3]);
        owned->Create(&other);
        other.SetContent(owned, true);
    }
    EXPECT_TRUE(deleted[3]);
}

TEST_F(ScrollFixture, ContentSetBeforeCreationIsShown)
{
    bool deleted = false;
    auto* content = new CColourWidget(kTabGreen, C2DRectangle(30, 30, 120, 300), &deleted);
    pane.SetContent(content, true);
    pane.SetVerticalLineScroll(4);
    EXPECT_FALSE(content->HasNativeHandle());
    CreateIn(pane);
    ASSERT_TRUE(content->HasNativeHandle());
    EXPECT_EQ(C::GetDocumentView(PaneView()), content->View());
    EXPECT_EQ(At(content->View(), D::SPoint{}), (D::SPoint{20, 20}));
    EXPECT_EQ(Pixel(D::SPoint{20, 20}), Opaque(kTabGreen));
    EXPECT_TRUE(C::IsVerticalScrollerShown(PaneView()));
    Wheel(D::SPoint{40, 40}, -1);
    EXPECT_EQ(Scroll(), (D::SPoint{0, 4}));
    // A content that already has its view elsewhere moves into the pane.
    W::CScrollablePane other;
    CColourWidget elsewhere(kTabBlue, C2DRectangle(250, 200, 40, 40));
    CreateIn(elsewhere);
    other.SetPosition(C2DPoint(250, 20));
    other.SetSize(C2DSize(100, 100));
    other.SetContent(&elsewhere, false);
    CreateIn(other);
    EXPECT_EQ(C::GetDocumentView(static_cast<D::CView*>(other.GetNativeHandle())), elsewhere.View());
    EXPECT_EQ(Pixel(D::SPoint{251, 21}), Opaque(kTabBlue));
    EXPECT_FALSE(deleted);
}

TEST_F(TabAndScrollFixture, ScrollViewFollowsItsDocumentsSizeInOnePaintPass)
{
    D::CView* view = AddView(window->GetContentView(), D::SRect{10, 10, 200, 150}, &C::ScrollViewDelegate());
    CRecordingDelegate& paper = Make("paper", Opaque(kTabBlue));
    D::CView* document = D::CView::Create(D::SRect{0, 0, 100, 100}, &paper);
    C::SetDocumentView(view, document);
    document->Release();
    window->DisplayIfNeeded();
    ASSERT_EQ(window->GetPixels()[static_cast<size_t>(60) * 400 + 10 + 200 - 5], C::kColourFace);
    struct Case
    {
        D::SSize size;
        uint32_t right, bottom; // the pixels where the bars go
    };
    const Case cases[] = {
        {{100, 400}, C::kColourScrollTrack, Opaque(kTabBlue)},
        {{400, 400}, C::kColourScrollTrack, C::kColourScrollTrack},
        {{400, 100}, C::kColourFace, C::kColourScrollTrack},
        {{50, 50}, C::kColourFace, C::kColourFace},
    };
    for (const Case& c : cases)
    {
        document->SetFrameSize(c.size);
        // One display pass, nothing painted later.
        window->DisplayIfNeeded();
        const uint32_t* pixels = window->GetPixels();
        EXPECT_EQ(pixels[static_cast<size_t>(10 + 100) * 400 + 10 + 200 - 5], c.right) << c.size.width;
        EXPECT_EQ(pixels[static_cast<size_t>(10 + 150 - 2) * 400 + 10 + 40], c.bottom) << c.size.width;
        EXPECT_FALSE(window->NeedsDisplay());
    }
}

// ---- Key-view loop --------------------------------------------------------------

class KeyViewFixture : public TabAndScrollFixture
{
protected:
    // A view that takes the focus and lets keys pass on.
    D::CView* Field(const std::string& name, const D::SRect& frame, D::CView* parentView = nullptr)
    {
        CRecordingDelegate& delegate = Make(name);
        delegate.acceptsFocus = true;
        delegate.handles = false;
        D::CView* view = AddView(parentView ? parentView : window->GetContentView(), frame, &delegate);
        names[view] = name;
        return view;
    }

    std::string Focused() const
    {
        auto found = names.find(window->GetFirstResponder());
        return found == names.end() ? "none" : found->second;
    }

    std::map<D::CView*, std::string> names;
};

TEST_F(KeyViewFixture, TabAndShiftTabFollowReadingOrderAndWrap)
{
    Field("top right", D::SRect{200, 10, 50, 20});
    Field("top left", D::SRect{10, 10, 50, 20});
    CRecordingDelegate& boxDelegate = Make("box");
    boxDelegate.handles = false;
    D::CView* box = AddView(window->GetContentView(), D::SRect{0, 80, 400, 100}, &boxDelegate);
    Field("in box", D::SRect{300, 20, 50, 20}, box); // (300, 100) in the window
    Field("middle", D::SRect{10, 100, 50, 20});
    Field("hidden", D::SRect{10, 50, 50, 20})->SetHidden(true);
    Field("disabled", D::SRect{10, 60, 50, 20})->SendSetEnabled(false);
    CRecordingDelegate& plain = Make("plain");
    AddView(window->GetContentView(), D::SRect{10, 40, 50, 20}, &plain); // does not take the focus

    const std::vector<std::string> forwards = {"top left", "top right", "middle", "in box", "top left"};
    for (const std::string& expected : forwards)
    {
        Key(u"\t");
        EXPECT_EQ(Focused(), expected);
    }
    const std::vector<std::string> backwards = {"in box", "middle", "top right", "top left", "in box"};
    for (const std::string& expected : backwards)
    {
        Key(u"\t", D::kModifierShift);
        EXPECT_EQ(Focused(), expected);
    }
    // The back-tab character goes backwards as well; Command+Tab is not ours.
    Key(u"\x19");
    EXPECT_EQ(Focused(), "middle");
    Key(u"\t", D::kModifierCommand);
    EXPECT_EQ(Focused(), "middle");
}

TEST_F(KeyViewFixture, TheLayersControlsPassTabOnToTheLoop)
{
    D::CView* content = window->GetContentView();
    D::CView* field = AddView(content, D::SRect{10, 10, 120, 23}, &C::TextFieldDelegate());
    D::CView* button = AddView(content, D::SRect{10, 50, 80, 25}, &C::ButtonDelegate());
    D::CView* popUp = AddView(content, D::SRect{200, 10, 80, 25}, &C::PopUpButtonDelegate());
    names = {{field, "field"}, {button, "button"}, {popUp, "pop-up"}};
    ASSERT_TRUE(window->MakeFirstResponder(field));
    for (const char* expected : {"pop-up", "button", "field"})
    {
        Key(u"\t");
        EXPECT_EQ(Focused(), expected);
    }
    Key(u"\t", D::kModifierShift);
    EXPECT_EQ(Focused(), "button");
}

TEST_F(KeyViewFixture, AKeyViewThatHandlesTabKeepsTheFocus)
{
    D::CView* first = Field("first", D::SRect{10, 10, 50, 20});
    Field("second", D::SRect{10, 50, 50, 20});
    ASSERT_TRUE(window->MakeFirstResponder(first));
    static_cast<CRecordingDelegate*>(first->GetDelegate())->handles = true;
    Key(u"\t");
    EXPECT_EQ(Focused(), "first");
    static_cast<CRecordingDelegate*>(first->GetDelegate())->handles = false;
    Key(u"\t");
    EXPECT_EQ(Focused(), "second");
}

TEST_F(KeyViewFixture, WidgetsThatCanBecomeKeyViewsJoinTheLoopInsideContainers)
{
    // A tab widget can become the key view but takes no focus; widgets
    // inside a pane inside a tab are reached in their window order.
    parentDelegate.handles = false;
    W::CTabWidget tabs;
    tabs.SetSize(C2DSize(300, 250));
    CreateIn(tabs);
    W::CScrollablePane pane;
    pane.SetSize(C2DSize(250, 200));
    ASSERT_TRUE(pane.Create(&tabs));
    tabs.AddTab(&pane, "Pane");
    auto* content = new CColourWidget(kTabRed, C2DRectangle(0, 0, 200, 150));
    ASSERT_TRUE(content->Create(&pane));
    pane.SetContent(content, true);
    CTestWidget lower(log, C2DRectangle(20, 100, 40, 20));
    CTestWidget upper(log, C2DRectangle(100, 10, 40, 20));
    CTestWidget outside(log, C2DRectangle(320, 5, 40, 20));
    for (CTestWidget* widget : {&lower, &upper})
        ASSERT_TRUE(widget->Create(content));
    CreateIn(outside);
    for (CTestWidget* widget : {&lower, &upper, &outside})
    {
        widget->SetCanBecomeKeyView(true);
        widget->keys.accepts = false; // Tab goes on to the window
    }
    names[lower.View()] = "lower";
    names[upper.View()] = "upper";
    names[outside.View()] = "outside";
    for (const char* expected : {"outside", "upper", "lower", "outside"})
    {
        Key(u"\t");
        EXPECT_EQ(Focused(), expected);
    }
    EXPECT_TRUE(outside.HasFocus());
    EXPECT_FALSE(lower.HasFocus());
    // A window without key views keeps Tab to itself.
    D::CWindow* empty = D::CWindow::Create(D::SRect{0, 0, 50, 50});
    EXPECT_FALSE(C::SelectNextKeyView(*empty, false));
}

// Writes the window's picture of a tab view holding a scroll pane when
// ZARVO_LOOK_PNG names a file (to look at the controls).
TEST_F(TabAndScrollFixture, LookPicture)
{
    const char* path = std::getenv("ZARVO_LOOK_PNG");
    if (!path)
        GTEST_SKIP() << "ZARVO_LOOK_PNG not set";
    W::CTabWidget tabs;
    tabs.SetPosition(C2DPoint(10, 10));
    tabs.SetSize(C2DSize(380, 280));
    CreateIn(tabs);
    W::CScrollablePane pane;
    pane.SetSize(C2DSize(376, 252));
    ASSERT_TRUE(pane.Create(&tabs));
    tabs.AddTab(&pane, "Skin");
    CColourWidget other(kTabGreen, C2DRectangle(0, 0, 10, 10));
    ASSERT_TRUE(other.Create(&tabs));
    tabs.AddTab(&other, "MIDI Input");
    tabs.AddTab(nullptr, "MIDI Output");
    tabs.AddTab(nullptr, "Automation Output");
    auto* content = new CColourWidget(0xF8F0D8, C2DRectangle(0, 0, 500, 600));
    ASSERT_TRUE(content->Create(&pane));
    pane.SetContent(content, true);
    pane.SetVerticalLineScroll(10);
    Wheel(D::SPoint{100, 100}, -5);
    window->DisplayIfNeeded();
    window->DisplayIfNeeded();
    const D::SSize size = window->GetPixelSize();
    std::vector<std::uint8_t> samples;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
        {
            const uint32_t p = window->GetPixels()[static_cast<size_t>(y) * size.width + x];
            samples.push_back(static_cast<std::uint8_t>(p >> 16));
            samples.push_back(static_cast<std::uint8_t>(p >> 8));
            samples.push_back(static_cast<std::uint8_t>(p));
        }
    const auto png = ZarvoTest::CPngWriter::Encode(size.width, size.height, ZarvoTest::kPngRGB, 8, samples);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

} // namespace
