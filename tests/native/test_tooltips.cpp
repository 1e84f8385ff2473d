// Tooltips on the headless display layer: the layer's rectangles, owners and
// tooltip window (shown after the pointer rests, on the fake clock), and the
// framework's tooltips over native and light widgets.

#include "WidgetFixture.h"

#include "FakeClock.h"

#include "Platform/Display/Controls/Look.h"
#include "Platform/Display/Tooltips.h"
#include "Zarvo/DataModel/Wrappers/OpenCommands.h"
#include "Zarvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zarvo/GUI/Native/NativeWindow.h"
#include "Zarvo/GUI/Native/Tooltip.h"
#include "Zarvo/Graphics/Font.h"

#include <functional>
#include <string>
#include <vector>

using namespace WidgetTest;

namespace
{

namespace W = Zarvo::GUI::Widgets;
using Zarvo::Graphics::CColor;

// An owner answering through a function, counting the questions.
class CFunctionOwner : public D::ITooltipOwner
{
public:
    explicit CFunctionOwner(std::function<bool(D::SPoint, std::string&)> answer) : answer(std::move(answer)) {}
    bool GetTooltipText(D::CView&, int, D::SPoint point, void*, std::string& text) override
    {
        ++asks;
        points.push_back(point);
        return answer(point, text);
    }
    std::function<bool(D::SPoint, std::string&)> answer;
    int asks = 0;
    std::vector<D::SPoint> points;
};

CFunctionOwner Answering(const std::string& text)
{
    return CFunctionOwner([text](D::SPoint, std::string& out) {
        out = text;
        return true;
    });
}

// A text value that counts how often it is read.
class CCountingText : public Zarvo::Core::TIConstValue<const char*>
{
public:
    Zarvo::Core::IEventProvider& GetValueChangedEvent() override { return changed; }
    const char* GetValue() const override
    {
        ++reads;
        return text.c_str();
    }
    void Set(const char* value)
    {
        text = value;
        changed.Notify();
    }
    std::string text;
    mutable int reads = 0;
    Zarvo::Core::CEventProvider changed;
};

// A solid colour that is hit only on its left half: the right half is a
// transparent part.
class CLeftHalfHit : public Zarvo::Graphics::CColorDrawer
{
public:
    CLeftHalfHit() : Zarvo::Graphics::CColorDrawer(CColor{30, 160, 60}, true) {}
    bool HitTest(const C2DPoint& point) const override { return point.x < GetSize().width / 2; }
    bool IsTransparent() const override { return true; }
};

// A light widget showing a colour of the given size.
class CLight : public G::LightWidgets::CGraphicsLightWidget
{
public:
    CLight(const C2DSize& size, Zarvo::Graphics::CColorDrawer* graphics = nullptr)
        : G::LightWidgets::CGraphicsLightWidget(
              graphics ? graphics : new Zarvo::Graphics::CColorDrawer(CColor{200, 40, 40}, true), true)
    {
        GetGraphics().SetSize(size);
    }
};

class CPlainWindow : public G::CWindow
{
public:
    bool CreateNative(void* parentWindow) override { return CreateWindow(parentWindow); }
};

uint32_t OpaqueColour(uint32_t colour)
{
    return colour | 0xFF000000u;
}

class TooltipFixture : public WidgetFixture
{
protected:
    void TearDown() override
    {
        D::HideTooltip();
        WidgetFixture::TearDown();
    }

    void Move(D::CWindow* in, D::SPoint at)
    {
        D::Headless::InjectMouse(in, D::kEventMouseMoved, at, 0, 0);
        Pump();
    }
    void Move(D::SPoint at) { Move(window, at); }
    void Wait(int ms)
    {
        clock.AdvanceMs(static_cast<uint64_t>(ms));
        Pump();
    }
    void Rest() { Wait(D::kTooltipDelayMs); }
    void Press(D::SPoint at)
    {
        D::Headless::InjectMouse(window, D::kEventLeftMouseDown, at);
        D::Headless::InjectMouse(window, D::kEventLeftMouseUp, at);
        Pump();
    }

    // A plain view of the parent view with one tooltip rectangle over all of it.
    D::CView* ViewWithTooltip(const D::SRect& frame, D::ITooltipOwner& owner)
    {
        D::CView* view = AddView(parentView, frame, &Make("tipped", 0xFF3060C0));
        EXPECT_GT(D::AddTooltipRect(view, view->GetBounds(), &owner, nullptr), 0);
        return view;
    }

    ZarvoTest::CFakeClock clock;
};

// ---------------------------------------------------------------------------
// The layer

TEST_F(TooltipFixture, AViewsRectanglesAnswerNewestFirstAndGoWithTheView)
{
    D::CView* view = AddView(parentView, D::SRect{10, 10, 200, 100}, &Make("view"));
    D::CView* other = AddView(parentView, D::SRect{220, 10, 50, 50}, &Make("other"));
    CFunctionOwner wide = Answering("wide");
    std::string narrowText = "narrow";
    CFunctionOwner narrow([&](D::SPoint, std::string& out) {
        out = narrowText;
        return !narrowText.empty();
    });

    EXPECT_EQ(D::AddTooltipRect(nullptr, D::SRect{0, 0, 10, 10}, &wide, nullptr), -1);
    EXPECT_EQ(D::AddTooltipRect(view, D::SRect{0, 0, 10, 10}, nullptr, nullptr), -1);
    const int wideTag = D::AddTooltipRect(view, D::SRect{0, 0, 200, 100}, &wide, nullptr);
    const int narrowTag = D::AddTooltipRect(view, D::SRect{50, 20, 30, 30}, &narrow, nullptr);
    ASSERT_GT(wideTag, 0);
    ASSERT_GT(narrowTag, 0);
    EXPECT_NE(wideTag, narrowTag);
    EXPECT_EQ(D::GetTooltipRects(view), (std::vector<D::SRect>{{0, 0, 200, 100}, {50, 20, 30, 30}}));

    EXPECT_EQ(D::GetTooltipTextAt(view, D::SPoint{60, 30}), "narrow");
    EXPECT_EQ(narrow.points.back(), (D::SPoint{60, 30}));
    EXPECT_EQ(D::GetTooltipTextAt(view, D::SPoint{5, 5}), "wide");
    EXPECT_EQ(D::GetTooltipTextAt(view, D::SPoint{200, 5}), "");
    EXPECT_EQ(D::GetTooltipTextAt(other, D::SPoint{5, 5}), "");
    EXPECT_EQ(D::GetTooltipTextAt(nullptr, D::SPoint{5, 5}), "");
    // A declining owner leaves the point to the rectangle below.
    narrowText.clear();
    EXPECT_EQ(D::GetTooltipTextAt(view, D::SPoint{60, 30}), "wide");

    // A tag is removed only from the view that holds it.
    D::RemoveTooltip(other, wideTag);
    D::RemoveTooltip(view, 12345);
    EXPECT_EQ(D::GetTooltipCount(view), 2u);
    D::RemoveTooltip(view, wideTag);
    EXPECT_EQ(D::GetTooltipRects(view), (std::vector<D::SRect>{{50, 20, 30, 30}}));
    D::RemoveTooltip(view, wideTag);
    EXPECT_EQ(D::GetTooltipCount(view), 1u);

    // An ending view takes its rectangles along (the owner is not asked again).
    const int asks = narrow.asks;
    view->RemoveFromSuperview();
    EXPECT_EQ(D::GetTooltipCount(view), 0u);
    EXPECT_EQ(narrow.asks, asks);
}

TEST_F(TooltipFixture, RestingOverARectangleShowsTheTextNearThePointerWithoutTakingTheKey)
{
    CFunctionOwner owner = Answering("Cutoff frequency");
    ViewWithTooltip(D::SRect{50, 50, 120, 60}, owner);

    Move(D::SPoint{80, 70});
    Wait(D::kTooltipDelayMs - 1);
    EXPECT_EQ(D::GetTooltipWindow(), nullptr);
    // A move starts the rest again; the owner is asked only when it shows.
    Move(D::SPoint{82, 71});
    Wait(D::kTooltipDelayMs - 1);
    EXPECT_EQ(D::GetTooltipWindow(), nullptr);
    EXPECT_EQ(owner.asks, 0);
    Wait(1);

    D::CWindow* tip = D::GetTooltipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(owner.asks, 1);
    EXPECT_EQ(owner.points.back(), (D::SPoint{32, 21}));
    EXPECT_EQ(D::GetShownTooltipText(), "Cutoff frequency");
    EXPECT_NE(tip, window);
    EXPECT_TRUE(tip->IsVisible());
    EXPECT_TRUE(tip->GetFlags() & D::kWindowAboveNormal);
    EXPECT_GE(tip->GetLevel(), D::kWindowLevelAboveNormal);
    EXPECT_EQ(D::CWindow::GetKeyWindow(), window);
    tip->MakeKeyWindow();
    EXPECT_EQ(D::CWindow::GetKeyWindow(), window);

    // Just below the pointer (screen 182, 171), wide enough for the text.
    const D::SRect frame = tip->GetFrame();
    EXPECT_EQ(frame.x, 182);
    EXPECT_GT(frame.y, 171);
    EXPECT_LE(frame.y, 171 + 24);
    EXPECT_GT(frame.width, D::Controls::MeasureLabel(D::Controls::GetControlFont(), "Cutoff frequency"));
    EXPECT_GE(frame.height, 12);

    tip->DisplayIfNeeded();
    EXPECT_EQ(D::Headless::GetPixel(tip, 0, 0), OpaqueColour(D::kColourTooltipBorder));
    EXPECT_EQ(D::Headless::GetPixel(tip, 2, 2), OpaqueColour(D::kColourTooltipBackground));
    EXPECT_EQ(D::Headless::GetPixel(tip, frame.width - 3, frame.height - 3),
              OpaqueColour(D::kColourTooltipBackground));
    int inked = 0;
    for (int y = 1; y < frame.height - 1; ++y)
        for (int x = 1; x < frame.width - 1; ++x)
            inked += ((D::Headless::GetPixel(tip, x, y) >> 8) & 0xFF) < 0x80;
    EXPECT_GT(inked, 20);

    // Moving inside the rectangle keeps it where it is, without asking again.
    Move(D::SPoint{120, 90});
    Rest();
    EXPECT_EQ(D::GetTooltipWindow(), tip);
    EXPECT_EQ(tip->GetFrame(), frame);
    EXPECT_EQ(owner.asks, 1);
}

TEST_F(TooltipFixture, LeavingPressingOrTypingHidesTheTooltip)
{
    struct Case
    {
        const char* name;
        std::function<void()> act;
        // A press or a key keeps it hidden while the pointer stays in the
        // rectangle; after leaving, the next rest shows it.
        bool keepsItHiddenInside;
    };
    const std::vector<Case> cases = {
        {"move out", [this] { Move(D::SPoint{300, 250}); }, false},
        {"pointer left the window",
         [this] {
             D::Headless::InjectPointerLeft(window);
             Pump();
         },
         false},
        {"press", [this] { Press(D::SPoint{80, 70}); }, true},
        {"right press",
         [this] {
             D::Headless::InjectMouse(window, D::kEventRightMouseDown, D::SPoint{80, 70});
             D::Headless::InjectMouse(window, D::kEventRightMouseUp, D::SPoint{80, 70});
             Pump();
         },
         true},
        {"key",
         [this] {
             D::Headless::InjectKey(window, D::kEventKeyDown, u"a", u"a");
             Pump();
         },
         true},
    };
    CFunctionOwner owner = Answering("Gain");
    ViewWithTooltip(D::SRect{50, 50, 120, 60}, owner);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        D::HideTooltip();
        Move(D::SPoint{81, 70});
        Move(D::SPoint{80, 70});
        Rest();
        ASSERT_NE(D::GetTooltipWindow(), nullptr);
        c.act();
        EXPECT_EQ(D::GetTooltipWindow(), nullptr);
        EXPECT_EQ(D::GetShownTooltipText(), "");

        Move(D::SPoint{85, 72});
        Rest();
        Rest();
        EXPECT_EQ(D::GetTooltipWindow() == nullptr, c.keepsItHiddenInside);
        // Out and in again, it shows.
        Move(D::SPoint{300, 250});
        Move(D::SPoint{80, 70});
        Rest();
        EXPECT_NE(D::GetTooltipWindow(), nullptr);
    }
    // No window is left behind but the test's own.
    D::HideTooltip();
    EXPECT_EQ(D::CWindow::GetAll().size(), 1u);
}

TEST_F(TooltipFixture, RemovingTheRectangleOrEndingTheViewHidesItsTooltip)
{
    CFunctionOwner owner = Answering("Gain");
    D::CView* view = ViewWithTooltip(D::SRect{50, 50, 120, 60}, owner);
    const int second = D::AddTooltipRect(view, D::SRect{0, 0, 10, 10}, &owner, nullptr);

    Move(D::SPoint{80, 70});
    Rest();
    ASSERT_NE(D::GetTooltipWindow(), nullptr);
    D::RemoveTooltip(view, second);
    EXPECT_NE(D::GetTooltipWindow(), nullptr);
    D::RemoveAllTooltips(view);
    EXPECT_EQ(D::GetTooltipWindow(), nullptr);

    D::AddTooltipRect(view, view->GetBounds(), &owner, nullptr);
    Move(D::SPoint{81, 70});
    Rest();
    ASSERT_NE(D::GetTooltipWindow(), nullptr);
    view->RemoveFromSuperview();
    EXPECT_EQ(D::GetTooltipWindow(), nullptr);
    // The rest that was under way does not show anything for the gone view.
    Move(D::SPoint{82, 70});
    Rest();
    EXPECT_EQ(D::GetTooltipWindow(), nullptr);
}

TEST_F(TooltipFixture, ADecliningOwnerShowsNothingAndATooltipNearTheScreenEdgeStaysOnIt)
{
    std::string text;
    CFunctionOwner owner([&](D::SPoint, std::string& out) {
        out = text;
        return text != "decline";
    });
    ViewWithTooltip(D::SRect{50, 50, 120, 60}, owner);
    for (const char* declining : {"decline", ""})
    {
        text = declining;
        Move(D::SPoint{80, 70});
        Rest();
        EXPECT_EQ(D::GetTooltipWindow(), nullptr) << declining;
        D::HideTooltip();
    }

    // A window in the bottom-right corner of the 1920 x 1080 screen.
    D::CWindow* corner = D::CWindow::Create(D::SRect{1820, 1000, 100, 80});
    corner->OrderFront();
    D::CView* view = AddView(corner->GetContentView(), D::SRect{0, 0, 100, 80}, &Make("corner"));
    CFunctionOwner wide = Answering("A long text that needs room on the screen");
    D::AddTooltipRect(view, view->GetBounds(), &wide, nullptr);
    Move(corner, D::SPoint{90, 75});
    Rest();
    D::CWindow* tip = D::GetTooltipWindow();
    ASSERT_NE(tip, nullptr);
    const D::SRect frame = tip->GetFrame();
    EXPECT_GE(frame.x, 0);
    EXPECT_LE(frame.x + frame.width, 1920);
    EXPECT_LE(frame.y + frame.height, 1075) << "above the pointer";
    EXPECT_GE(frame.y, 0);
    EXPECT_EQ(D::CWindow::GetKeyWindow(), window);
}

TEST_F(TooltipFixture, NoTooltipShowsForAWindowThatAModalWindowBlocks)
{
    CFunctionOwner owner = Answering("Gain");
    ViewWithTooltip(D::SRect{50, 50, 120, 60}, owner);
    Move(D::SPoint{80, 70});
    D::CWindow* modal = D::CWindow::Create(D::SRect{600, 600, 100, 100});
    modal->OrderFront();
    D::CWindow::SetModalWindow(modal);
    Rest();
    EXPECT_EQ(D::GetTooltipWindow(), nullptr);
    EXPECT_EQ(owner.asks, 0);
    Move(D::SPoint{81, 70});
    Rest();
    EXPECT_EQ(D::GetTooltipWindow(), nullptr);
    D::CWindow::SetModalWindow(nullptr);
}

// ---------------------------------------------------------------------------
// The framework's tooltips

TEST_F(TooltipFixture, ATextChangeSendsNothingAndTheNextRequestAnswersTheNewText)
{
    CTestWidget widget(log, C2DRectangle(20, 20, 100, 50));
    CreateIn(widget);
    W::CTooltip tip;
    tip.SetText("Cutoff");
    ASSERT_TRUE(tip.Create(&widget));
    const int tag = tip.GetTag();
    EXPECT_GT(tag, 0);
    EXPECT_EQ(tip.GetNativeOwner(), &widget);
    EXPECT_EQ(D::GetTooltipRects(widget.View()), (std::vector<D::SRect>{{0, 0, 100, 50}}));
    EXPECT_EQ(D::GetTooltipTextAt(widget.View(), D::SPoint{5, 5}), "Cutoff");

    tip.SetText("Resonance");
    EXPECT_EQ(tip.GetTag(), tag);
    EXPECT_EQ(D::GetTooltipCount(widget.View()), 1u);
    EXPECT_EQ(D::GetTooltipTextAt(widget.View(), D::SPoint{5, 5}), "Resonance");

    // A value of its own is read only when the tooltip is about to show.
    CTestWidget second(log, C2DRectangle(200, 20, 100, 50));
    CreateIn(second);
    CCountingText text;
    text.text = "first";
    W::CTooltipBase base(&text);
    ASSERT_TRUE(base.Create(&second));
    text.Set("second");
    Move(D::SPoint{210, 30});
    Wait(D::kTooltipDelayMs - 1);
    EXPECT_EQ(text.reads, 0);
    Wait(1);
    EXPECT_EQ(text.reads, 1);
    EXPECT_EQ(D::GetShownTooltipText(), "second");
}

TEST_F(TooltipFixture, TheRenderedTooltipOfAWidgetShowsItsTextNearThePointerAndHides)
{
    CTestWidget widget(log, C2DRectangle(40, 40, 160, 80));
    CreateIn(widget);
    W::CTooltip tip;
    tip.SetText("Release time");
    ASSERT_TRUE(tip.Create(&widget));

    Move(D::SPoint{60, 50});
    Rest();
    D::CWindow* shown = D::GetTooltipWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(D::GetShownTooltipText(), "Release time");
    const D::SRect frame = shown->GetFrame();
    EXPECT_EQ(frame.x, 160);
    EXPECT_GT(frame.y, 150);
    EXPECT_LE(frame.y, 150 + 24);
    EXPECT_EQ(D::Headless::GetPixel(shown, 2, 2), OpaqueColour(D::kColourTooltipBackground));
    EXPECT_EQ(D::CWindow::GetKeyWindow(), window);

    Move(D::SPoint{300, 250});
    EXPECT_EQ(D::GetTooltipWindow(), nullptr);
    Move(D::SPoint{60, 50});
    Rest();
    ASSERT_NE(D::GetTooltipWindow(), nullptr);
    Click(D::SPoint{60, 50});
    EXPECT_EQ(D::GetTooltipWindow(), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "down"), log.end()) << "the click still reaches the widget";
}

TEST_F(TooltipFixture, NoTooltipOverATransparentPart)
{
    CLeftHalfHit graphics;
    graphics.SetSize(C2DSize(100, 50));
    CTestWidget widget(log, C2DRectangle(20, 20, 100, 50));
    widget.graphics = &graphics;
    CreateIn(widget);
    W::CTooltip tip;
    tip.SetText("Left");
    ASSERT_TRUE(tip.Create(&widget));
    EXPECT_EQ(D::GetTooltipTextAt(widget.View(), D::SPoint{10, 10}), "Left");
    EXPECT_EQ(D::GetTooltipTextAt(widget.View(), D::SPoint{80, 10}), "");
    Move(D::SPoint{100, 30});
    Rest();
    EXPECT_EQ(D::GetTooltipWindow(), nullptr);
    Move(D::SPoint{30, 30});
    Rest();
    EXPECT_EQ(D::GetShownTooltipText(), "Left");
    D::HideTooltip();

    // A light widget: only where the light widget itself is hit.
    CTestWidget host(log, C2DRectangle(0, 100, 300, 150));
    CreateIn(host);
    CLight root(C2DSize(300, 150));
    root.AttachToNativeHost(&host, nullptr);
    CLight child(C2DSize(100, 40), new CLeftHalfHit);
    child.SetPosition(C2DPoint(50, 20));
    root.AddChild(child, false);
    W::CTooltip lightTip;
    lightTip.SetText("Knob");
    ASSERT_TRUE(lightTip.CreateInLightWidget(&child));
    EXPECT_EQ(D::GetTooltipRects(host.View()), (std::vector<D::SRect>{{50, 20, 100, 40}}));
    EXPECT_EQ(D::GetTooltipTextAt(host.View(), D::SPoint{60, 30}), "Knob");
    EXPECT_EQ(D::GetTooltipTextAt(host.View(), D::SPoint{140, 30}), "");
    Move(D::SPoint{140, 130});
    Rest();
    EXPECT_EQ(D::GetTooltipWindow(), nullptr);
    Move(D::SPoint{60, 130});
    Rest();
    EXPECT_EQ(D::GetShownTooltipText(), "Knob");
    lightTip.Detach();
    root.RemoveChild(child);
}

TEST_F(TooltipFixture, ALightWidgetRegistersItsClippedRectangleInItsHostAndAnswersOnlyWhileShown)
{
    CTestWidget host(log, C2DRectangle(10, 10, 200, 200));
    CreateIn(host);
    CLight root(C2DSize(200, 200));
    root.AttachToNativeHost(&host, nullptr);
    CLight group(C2DSize(60, 60));
    group.SetPosition(C2DPoint(20, 30));
    CLight knob(C2DSize(50, 50));
    knob.SetPosition(C2DPoint(40, 40));
    root.AddChild(group, false);
    group.AddChild(knob, false);

    W::CTooltip tip;
    tip.SetText("Knob");
    ASSERT_TRUE(tip.CreateInLightWidget(&knob));
    EXPECT_EQ(tip.GetLightOwner(), &knob);
    // The knob clipped by its group, in the host's coordinates.
    EXPECT_EQ(D::GetTooltipRects(host.View()), (std::vector<D::SRect>{{60, 70, 20, 20}}));
    EXPECT_EQ(D::GetTooltipTextAt(host.View(), D::SPoint{65, 75}), "Knob");

    // Hidden through its group (an inactive page), the knob answers nothing.
    group.SetVisible(false);
    EXPECT_EQ(D::GetTooltipTextAt(host.View(), D::SPoint{65, 75}), "");
    group.SetVisible(true);
    knob.SetHitTestEnabled(false);
    EXPECT_EQ(D::GetTooltipTextAt(host.View(), D::SPoint{65, 75}), "");
    knob.SetHitTestEnabled(true);

    // A size change registers again; a move alone does not.
    const int tag = tip.GetTag();
    knob.SetSize(C2DSize(10, 10));
    EXPECT_NE(tip.GetTag(), tag);
    EXPECT_EQ(D::GetTooltipRects(host.View()), (std::vector<D::SRect>{{60, 70, 10, 10}}));
    knob.SetPosition(C2DPoint(0, 0));
    EXPECT_EQ(D::GetTooltipRects(host.View()), (std::vector<D::SRect>{{60, 70, 10, 10}}));

    tip.Detach();
    EXPECT_EQ(D::GetTooltipCount(host.View()), 0u);
    knob.SetSize(C2DSize(20, 20));
    EXPECT_EQ(D::GetTooltipCount(host.View()), 0u);
    group.RemoveChild(knob);
    root.RemoveChild(group);
}

TEST_F(TooltipFixture, ALightWidgetWithoutHostRegistersNothingAndLeavesOtherRectanglesAlone)
{
    CTestWidget widget(log, C2DRectangle(20, 20, 100, 50));
    CreateIn(widget);
    W::CTooltip other;
    other.SetText("Other");
    ASSERT_TRUE(other.Create(&widget));

    CLight lonely(C2DSize(40, 40));
    {
        W::CTooltip tip;
        tip.SetText("Lonely");
        EXPECT_FALSE(tip.CreateInLightWidget(&lonely));
        EXPECT_EQ(tip.GetTag(), -1);
        EXPECT_EQ(tip.GetLightOwner(), &lonely);
        // A size change without a host registers nothing either.
        lonely.SetSize(C2DSize(30, 30));
        EXPECT_EQ(tip.GetTag(), -1);
        tip.Detach();
        EXPECT_FALSE(tip.CreateInLightWidget(&lonely));
        EXPECT_FALSE(tip.CreateInLightWidget(&lonely));
        EXPECT_EQ(D::GetTooltipCount(widget.View()), 1u);
    }
    EXPECT_EQ(D::GetTooltipCount(widget.View()), 1u);
    EXPECT_EQ(D::GetTooltipTextAt(widget.View(), D::SPoint{5, 5}), "Other");

    W::CTooltip none;
    EXPECT_FALSE(none.CreateInLightWidget(nullptr));
    EXPECT_FALSE(none.Create(nullptr));
    EXPECT_FALSE(none.CreateInWindow(nullptr));
    EXPECT_EQ(D::GetTooltipCount(widget.View()), 1u);
}

TEST_F(TooltipFixture, AttachingTwiceLeavesOneRectangle)
{
    CTestWidget first(log, C2DRectangle(20, 20, 100, 50));
    CTestWidget second(log, C2DRectangle(20, 100, 80, 30));
    CreateIn(first);
    CreateIn(second);
    W::CTooltip tip;
    tip.SetText("Tip");
    ASSERT_TRUE(tip.Create(&first));
    ASSERT_TRUE(tip.Create(&first));
    EXPECT_EQ(D::GetTooltipCount(first.View()), 1u);

    // Opened by the skin builder's deferred command, into another widget.
    TOpenWindowCommand<G::IWidget> open(&tip, &second);
    open.Execute();
    EXPECT_EQ(D::GetTooltipCount(first.View()), 0u);
    EXPECT_EQ(D::GetTooltipRects(second.View()), (std::vector<D::SRect>{{0, 0, 80, 30}}));
    // The first widget's size changes reach it no more.
    first.SetSize(C2DSize(90, 40));
    EXPECT_EQ(D::GetTooltipCount(first.View()), 0u);
    EXPECT_EQ(D::GetTooltipCount(second.View()), 1u);

    // A window's content widget.
    CPlainWindow unopened;
    EXPECT_FALSE(tip.CreateInWindow(&unopened));
    CPlainWindow opened;
    opened.SetSize(C2DSize(120, 90));
    ASSERT_TRUE(opened.CreateWithParent(nullptr));
    ASSERT_TRUE(tip.CreateInWindow(&opened));
    G::IWidget* content = opened.GetContentWidget();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(tip.GetNativeOwner(), content);
    EXPECT_EQ(D::GetTooltipCount(second.View()), 0u);
    EXPECT_EQ(D::GetTooltipRects(static_cast<D::CView*>(content->GetNativeHandle())),
              (std::vector<D::SRect>{{0, 0, 120, 90}}));
    tip.Detach();
    EXPECT_EQ(D::GetTooltipCount(static_cast<D::CView*>(content->GetNativeHandle())), 0u);
}

TEST_F(TooltipFixture, ASizeChangeOfTheOwnerRegistersTheRectangleAgain)
{
    CTestWidget widget(log, C2DRectangle(20, 20, 100, 50));
    CreateIn(widget);
    W::CTooltip tip;
    tip.SetText("Tip");
    ASSERT_TRUE(tip.Create(&widget));
    const int tag = tip.GetTag();
    widget.SetSize(C2DSize(150, 70));
    EXPECT_NE(tip.GetTag(), tag);
    EXPECT_EQ(D::GetTooltipRects(widget.View()), (std::vector<D::SRect>{{0, 0, 150, 70}}));
    EXPECT_EQ(D::GetTooltipTextAt(widget.View(), D::SPoint{140, 60}), "Tip");

    // The view ends with the rectangle; a new view of the widget (announced
    // with a size change) gets it again.
    widget.DestroyNative();
    EXPECT_FALSE(widget.HasNativeHandle());
    CreateIn(widget);
    EXPECT_EQ(D::GetTooltipRects(widget.View()), (std::vector<D::SRect>{{0, 0, 150, 70}}));
    EXPECT_EQ(D::GetTooltipTextAt(widget.View(), D::SPoint{5, 5}), "Tip");
}

TEST_F(TooltipFixture, LookAndTimingSettingsAreAcceptedAndIgnored)
{
    CTestWidget widget(log, C2DRectangle(20, 20, 100, 50));
    CreateIn(widget);
    W::CTooltip tip(true);
    tip.SetText("Tip");
    tip.SetBackgroundColor(CColor{255, 0, 0});
    tip.SetTextColor(CColor{0, 255, 0});
    tip.SetDelay(0);
    tip.SetShowTime(10);
    tip.SetShowOnClick(true);
    Zarvo::Graphics::CFontDescription description;
    description.SetFaceName("DejaVu Sans");
    description.SetSize(17);
    Zarvo::Graphics::CFont font(description);
    tip.SetFont(font);
    tip.SetFont(tip.GetFont());
    EXPECT_NE(&tip.GetFont(), static_cast<const Zarvo::Graphics::IFont*>(&font));
    EXPECT_EQ(tip.GetFont().GetSize(), 17);
    EXPECT_EQ(tip.GetBackgroundColor(), (CColor{0, 0, 0}));
    EXPECT_EQ(tip.GetTextColor(), (CColor{0, 0, 0}));

    ASSERT_TRUE(tip.Create(&widget));
    Move(D::SPoint{30, 30});
    Wait(1);
    EXPECT_EQ(D::GetTooltipWindow(), nullptr) << "the layer's delay holds";
    Wait(D::kTooltipDelayMs);
    ASSERT_NE(D::GetTooltipWindow(), nullptr);
    EXPECT_EQ(D::Headless::GetPixel(D::GetTooltipWindow(), 2, 2), OpaqueColour(D::kColourTooltipBackground));
    Click(D::SPoint{30, 30});
    EXPECT_EQ(D::GetTooltipWindow(), nullptr) << "a click hides it whatever show-on-click says";
}

} // namespace
