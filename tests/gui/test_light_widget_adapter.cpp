// The light-widget adapter in a headless window: finding the widget under the
// pointer, capture from a press to the last release, hover between widgets,
// focus, keys and wheel, the view following the root's size and enabled
// state and back, drawing, and widgets that leave or die during a gesture.

#include "GUITestSupport.h"
#include "HeadlessWidget.h"

#include "Zarvo/GUI/LightWidgetAdapter.h"
#include "Zarvo/GUI/Native/WidgetAdapter.h"
#include "Zarvo/Graphics/Cursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace ZarvoTest;

using ZarvoTest::Colours::kWhite;
using ZarvoTest::Colours::kRed;
using ZarvoTest::Colours::kBlue;

// A probe that hits only inside its own rectangle, as a knob's area does.
class CBoxDrawer : public CProbeDrawer
{
public:
    CBoxDrawer(Gr::CColor color, C2DSize size) : CProbeDrawer(color, size) {}
    bool HitTest(const C2DPoint& point) const override
    {
        const C2DSize size = GetSize();
        return hits && point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height;
    }
};

// A light widget whose user targets log what reaches them: mouse events with
// their position in the widget's coordinates into one log, keys and focus
// into another, both shared by the widgets of a test so that order shows.
class CTestWidget : public G::LightWidgets::CGraphicsLightWidget
{
public:
    CTestWidget(std::string name, std::vector<std::string>& mouseLog, std::vector<std::string>& keyLog,
                Gr::CColor color, C2DSize size)
        : CGraphicsLightWidget(new CBoxDrawer(color, size), true),
          m_recorder(std::move(name), mouseLog, keyLog)
    {
    }
    ~CTestWidget() override
    {
        if (deleted != nullptr)
            *deleted = true;
    }

    CBoxDrawer& Box() { return dynamic_cast<CBoxDrawer&>(GetGraphics()); }
    G::IMouseTarget& GetMouseTarget() override { return m_recorder; }
    G::IKeyboardTarget& GetKeyboardTarget() override { return m_recorder; }
    // Run after a handler logged, with the handler's name; it may delete
    // other widgets, never this one.
    std::function<void(const std::string&)>& OnEvent() { return m_recorder.onEvent; }
    void SetAcceptsKeys(bool accepts) { m_recorder.acceptsKeys = accepts; }

    // Set when the widget is destroyed.
    bool* deleted = nullptr;

private:
    class CRecorder : public G::IMouseTarget, public G::IKeyboardTarget
    {
    public:
        CRecorder(std::string name, std::vector<std::string>& mouseLog, std::vector<std::string>& keyLog)
            : m_name(std::move(name)), m_mouseLog(mouseLog), m_keyLog(keyLog)
        {
        }

        void OnLeftButtonDown(const G::IMouseEvent& e) override { Mouse("LeftButtonDown", e); }
        void OnLeftButtonUp(const G::IMouseEvent& e) override { Mouse("LeftButtonUp", e); }
        void OnLeftClick(const G::IMouseEvent& e) override { Mouse("LeftClick", e); }
        void OnLeftDoubleClick(const G::IMouseEvent& e) override { Mouse("LeftDoubleClick", e); }
        void OnRightButtonDown(const G::IMouseEvent& e) override { Mouse("RightButtonDown", e); }
        void OnRightButtonUp(const G::IMouseEvent& e) override { Mouse("RightButtonUp", e); }
        void OnRightClick(const G::IMouseEvent& e) override { Mouse("RightClick", e); }
        void OnRightDoubleClick(const G::IMouseEvent& e) override { Mouse("RightDoubleClick", e); }
        void OnMouseEnter(const G::IMouseEvent& e) override { Mouse("Enter", e); }
        void OnMouseHover(const G::IMouseEvent& e) override { Mouse("Hover", e); }
        void OnMouseInside(const G::IMouseEvent& e) override { Mouse("Inside", e); }
        void OnMouseLeave(const G::IMouseEvent& e) override { Mouse("Leave", e); }
        void OnMouseMove(const G::IMouseEvent& e) override { Mouse("Move", e); }
        void OnMouseWheel(const G::IMouseWheelEvent&) override { Log(m_mouseLog, "Wheel"); }
        void OnKeyDown(const G::IKeyEvent&) override { Log(m_keyLog, "KeyDown"); }
        void OnKeyUp(const G::IKeyEvent&) override { Log(m_keyLog, "KeyUp"); }
        void OnKeyChar(const G::IKeyEvent&) override { Log(m_keyLog, "KeyChar"); }
        bool AcceptsKey(const G::IKeyEvent&) override { return acceptsKeys; }
        void OnFocusGained(const G::IEvent&) override { Log(m_keyLog, "FocusGained"); }
        void OnFocusLost(const G::IEvent&) override { Log(m_keyLog, "FocusLost"); }

        std::function<void(const std::string&)> onEvent;
        bool acceptsKeys = true;

    private:
        void Mouse(const std::string& handler, const G::IMouseEvent& event)
        {
            const C2DPoint p = event.GetPosition();
            m_mouseLog.push_back(m_name + " " + handler + " " + std::to_string(p.x) + "," +
                                 std::to_string(p.y));
            Run(handler);
        }
        void Log(std::vector<std::string>& log, const std::string& handler)
        {
            log.push_back(m_name + " " + handler);
            Run(handler);
        }
        void Run(const std::string& handler)
        {
            // A copy: the handler may end the widget that holds the function.
            auto run = onEvent;
            if (run)
                run(handler);
        }

        std::string m_name;
        std::vector<std::string>& m_mouseLog;
        std::vector<std::string>& m_keyLog;
    };

    CRecorder m_recorder;
};

using Log = std::vector<std::string>;

// ---------------------------------------------------------------------------
// Finding the widget under a point

TEST(FindWidgetAt, FindsTheTopmostEnabledHittingWidgetThroughHiddenDisabledAndDeafOnes)
{
    Log log, keys;
    CTestHost host;
    CTestInputManager input;
    CTestWidget root("root", log, keys, kWhite, C2DSize(200, 100));
    root.Box().hits = false;
    root.AttachToNativeHost(&host, &input);
    std::vector<std::unique_ptr<CTestWidget>> widgets;
    auto add = [&](const char* name, G::ILightWidget& parent, C2DRectangle rect)
    {
        widgets.push_back(
            std::make_unique<CTestWidget>(name, log, keys, kRed, C2DSize(rect.width, rect.height)));
        widgets.back()->SetPosition(C2DPoint(rect.x, rect.y));
        parent.AddChild(*widgets.back(), false);
        return widgets.back().get();
    };
    CTestWidget* edge = add("edge", root, C2DRectangle(20, 20, 30, 30));
    CTestWidget* below1 = add("below1", root, C2DRectangle(60, 10, 40, 40));
    add("disabled", root, C2DRectangle(60, 10, 40, 40))->SetEnabled(false);
    CTestWidget* below2 = add("below2", root, C2DRectangle(110, 10, 40, 40));
    CTestWidget* deaf = add("deaf", root, C2DRectangle(110, 10, 40, 40));
    deaf->SetHitTestEnabled(false);
    CTestWidget* inner = add("inner", *deaf, C2DRectangle(5, 5, 10, 10));
    CTestWidget* below3 = add("below3", root, C2DRectangle(160, 10, 30, 30));
    CTestWidget* hidden = add("hidden", root, C2DRectangle(160, 10, 30, 30));
    hidden->SetVisible(false);
    add("hiddenChild", *hidden, C2DRectangle(0, 0, 30, 30));
    CTestWidget* below4 = add("below4", root, C2DRectangle(20, 60, 30, 30));
    add("missing", root, C2DRectangle(20, 60, 30, 30))->Box().hits = false;
    CTestWidget* disabledParent = add("disabledParent", root, C2DRectangle(60, 60, 40, 30));
    disabledParent->SetEnabled(false);
    CTestWidget* enabledChild = add("enabledChild", *disabledParent, C2DRectangle(10, 10, 10, 10));
    CTestWidget* lower = add("lower", root, C2DRectangle(110, 60, 30, 30));
    CTestWidget* upper = add("upper", root, C2DRectangle(120, 60, 30, 30));

    struct CCase
    {
        C2DPoint point;
        G::ILightWidget* expected;
        const char* why;
    };
    const CCase cases[] = {
        {C2DPoint(20, 20), edge, "the left column and top row belong to the child"},
        {C2DPoint(49, 49), edge, "the last column and row inside"},
        {C2DPoint(50, 20), nullptr, "the column just right of the child"},
        {C2DPoint(20, 50), nullptr, "the row just below the child"},
        {C2DPoint(19, 20), nullptr, "the column just left of the child"},
        {C2DPoint(65, 15), below1, "a disabled widget lets the point through to the one below"},
        {C2DPoint(116, 16), inner, "a widget with hit testing off still has its children found"},
        {C2DPoint(112, 12), below2, "and lets the rest through to the one below"},
        {C2DPoint(165, 15), below3, "a hidden widget hides its whole subtree"},
        {C2DPoint(25, 65), below4, "graphics that do not hit let the point through"},
        {C2DPoint(75, 75), enabledChild, "the enabled child of a disabled widget is found"},
        {C2DPoint(65, 65), nullptr, "the disabled widget itself is not, nor the deaf root"},
        {C2DPoint(125, 65), upper, "the topmost of two overlapping widgets wins"},
        {C2DPoint(112, 65), lower, "the lower one where only it lies"},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(G::FindWidgetAt(root, c.point), c.expected) << c.why;

    root.Box().hits = true;
    EXPECT_EQ(G::FindWidgetAt(root, C2DPoint(195, 95)), &root) << "the root where no child lies";
    host.shown = false;
    EXPECT_EQ(G::FindWidgetAt(root, C2DPoint(20, 20)), nullptr) << "a tree that is not shown";
    root.RemoveAllChildren();
}

// A child whose graphics hit everywhere is found only inside its own
// rectangle: its last column and row are in, the next ones are out.
TEST(FindWidgetAt, AChildIsFoundOnlyInsideItsRectangleWhateverItsGraphicsHit)
{
    CTestHost host;
    CTestInputManager input;
    CProbeWidget root(kWhite, C2DSize(200, 100));
    root.Probe().hits = false;
    root.AttachToNativeHost(&host, &input);
    CProbeWidget child(kRed, C2DSize(30, 30));
    child.SetPosition(C2DPoint(20, 20));
    root.AddChild(child, false);
    struct CCase
    {
        C2DPoint point;
        bool found;
    };
    const CCase cases[] = {
        {C2DPoint(20, 20), true},  {C2DPoint(49, 49), true},  {C2DPoint(50, 30), false},
        {C2DPoint(30, 50), false}, {C2DPoint(19, 30), false}, {C2DPoint(30, 19), false},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(G::FindWidgetAt(root, c.point), c.found ? &child : nullptr)
            << "(" << c.point.x << ", " << c.point.y << ")";
    root.RemoveChild(child);
}

// ---------------------------------------------------------------------------
// The adapter in a window

// A window 300 x 200 with the adapter at (10, 10) in its content view; the
// root, 200 x 100, draws white and takes no pointer itself. Positions given
// to the helpers are in the adapter's (the root's) coordinates.
class LightWidgetAdapterTest : public HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        window = D::CWindow::Create(D::SRect{100, 100, 300, 200});
        window->OrderFront();
        window->MakeKeyWindow();
        root = new CTestWidget("root", log, keys, kWhite, C2DSize(200, 100));
        root->Box().hits = false;
        adapter = std::make_unique<G::CLightWidgetAdapter>(root, true);
        adapter->SetPosition(C2DPoint(10, 10));
        ASSERT_TRUE(adapter->Create(G::GetWidgetOfView(window->GetContentView())));
        Pump();
    }

    void TearDown() override
    {
        adapter.reset();
        HeadlessFixture::TearDown();
    }

public:
    // A widget of the root's (owned by it) at the rectangle.
    CTestWidget* Add(const std::string& name, C2DRectangle rect, Gr::CColor color = kRed)
    {
        auto* widget = new CTestWidget(name, log, keys, color, C2DSize(rect.width, rect.height));
        widget->SetPosition(C2DPoint(rect.x, rect.y));
        root->AddChild(*widget, true);
        return widget;
    }

    static void Pump() { D::CRunLoop::Get().PumpOnce(0, D::kRunModeDefault); }
    D::SPoint InWindow(int x, int y) const { return D::SPoint{x + 10, y + 10}; }
    void Inject(int type, int x, int y, int clicks = 1)
    {
        D::Headless::InjectMouse(window, type, InWindow(x, y), 0, clicks);
        Pump();
    }
    void Move(int x, int y) { Inject(D::kEventMouseMoved, x, y); }
    // The pointer comes to rest over the point, whatever the way in; the
    // logs start afresh.
    void HoverOver(int x, int y)
    {
        Move(x - 1, y);
        Move(x, y);
        log.clear();
        keys.clear();
    }
    void Click(int x, int y)
    {
        Inject(D::kEventLeftMouseDown, x, y);
        Inject(D::kEventLeftMouseUp, x, y);
    }
    void Key()
    {
        D::Headless::InjectKey(window, D::kEventKeyDown, u"a", u"a");
        D::Headless::InjectKey(window, D::kEventKeyUp, u"a", u"a");
        Pump();
    }
    void Wheel(int x, int y)
    {
        D::Headless::InjectWheel(window, InWindow(x, y), 1.0);
        Pump();
    }

    G::IInputManager& Input() { return *root->GetInputManager(); }
    D::CView* View() const { return static_cast<D::CView*>(adapter->GetNativeHandle()); }

    Log log;
    Log keys;
    D::CWindow* window = nullptr;
    CTestWidget* root = nullptr;
    std::unique_ptr<G::CLightWidgetAdapter> adapter;
};

TEST_F(LightWidgetAdapterTest, TheViewTakesThePointerOnlyWhereALightWidgetDoes)
{
    CTestWidget* knob = Add("knob", C2DRectangle(20, 20, 30, 30));
    EXPECT_EQ(adapter->GetLightWidget(), root);
    EXPECT_EQ(root->GetNativeHost(), adapter.get());
    EXPECT_TRUE(adapter->HitTestContent(C2DPoint(20, 20)));
    EXPECT_FALSE(adapter->HitTestContent(C2DPoint(50, 20)));
    EXPECT_EQ(window->GetContentView()->HitTest(InWindow(25, 25)), View());
    EXPECT_NE(window->GetContentView()->HitTest(InWindow(150, 80)), View())
        << "empty space lets clicks through";

    // A press on empty space reaches the view's targets only when sent to
    // them: it captures nothing and is delivered to nobody.
    adapter->GetMouseTarget().OnLeftButtonDown(CTestMouseEvent(C2DPoint(150, 80), 1));
    EXPECT_EQ(Input().GetCaptured(), nullptr);
    adapter->GetMouseTarget().OnLeftButtonUp(CTestMouseEvent(C2DPoint(150, 80)));
    Inject(D::kEventLeftMouseDown, 150, 80);
    EXPECT_EQ(Input().GetCaptured(), nullptr);
    Inject(D::kEventLeftMouseUp, 150, 80);
    EXPECT_TRUE(log.empty());

    // Hit testing off, on the adapter, reaches the root and the view.
    adapter->SetHitTestEnabled(false);
    EXPECT_FALSE(root->IsHitTestEnabled());
    EXPECT_FALSE(adapter->HitTestContent(C2DPoint(25, 25)));
    EXPECT_NE(window->GetContentView()->HitTest(InWindow(25, 25)), View());
    adapter->SetHitTestEnabled(true);

    // A disabled widget over the knob lets the press through to it.
    CTestWidget* cover = Add("cover", C2DRectangle(20, 20, 30, 30));
    cover->SetEnabled(false);
    HoverOver(25, 25);
    Click(25, 25);
    EXPECT_EQ(log, (Log{"knob LeftButtonDown 5,5", "knob LeftButtonUp 5,5", "knob LeftClick 5,5"}));
    EXPECT_TRUE(knob->HasFocus());
}

TEST_F(LightWidgetAdapterTest, AKnobKeepsThePointerFromThePressToTheRelease)
{
    CTestWidget* knob = Add("knob", C2DRectangle(20, 20, 30, 30));
    HoverOver(25, 25);
    EXPECT_TRUE(knob->IsMouseOver());

    Inject(D::kEventLeftMouseDown, 25, 25);
    EXPECT_EQ(Input().GetCaptured(), knob);
    Inject(D::kEventLeftMouseDragged, 30, 30);
    Inject(D::kEventLeftMouseDragged, 60, 60);
    Inject(D::kEventLeftMouseDragged, 70, 60);
    Inject(D::kEventLeftMouseDragged, 250, 60); // out of the view
    Inject(D::kEventLeftMouseUp, 250, 60);
    EXPECT_EQ(log, (Log{"knob LeftButtonDown 5,5", "knob Move 10,10", "knob Move 40,40", "knob Leave 40,40",
                        "knob Move 50,40", "knob Move 230,40", "knob LeftButtonUp 230,40",
                        "knob LeftClick 230,40"}));
    EXPECT_EQ(Input().GetCaptured(), nullptr);
    EXPECT_FALSE(knob->IsMouseOver());

    // Back over it during a drag, it is entered again.
    HoverOver(25, 25);
    Inject(D::kEventLeftMouseDown, 25, 25);
    Inject(D::kEventLeftMouseDragged, 60, 60);
    Inject(D::kEventLeftMouseDragged, 26, 26);
    Inject(D::kEventLeftMouseUp, 26, 26);
    EXPECT_EQ(log, (Log{"knob LeftButtonDown 5,5", "knob Move 40,40", "knob Leave 40,40", "knob Enter 6,6",
                        "knob Move 6,6", "knob LeftButtonUp 6,6", "knob LeftClick 6,6"}));
}

TEST_F(LightWidgetAdapterTest, AWidgetPressedWithoutAMoveBeforeIsLeftWhenDraggedOutOf)
{
    CTestWidget* knob = Add("knob", C2DRectangle(20, 20, 30, 30));
    Inject(D::kEventLeftMouseDown, 25, 25);
    EXPECT_TRUE(knob->IsMouseOver());
    Inject(D::kEventLeftMouseDragged, 60, 60);
    EXPECT_FALSE(knob->IsMouseOver());
    Inject(D::kEventLeftMouseDragged, 26, 26);
    Inject(D::kEventLeftMouseUp, 26, 26);
    EXPECT_EQ(log, (Log{"knob LeftButtonDown 5,5", "knob Move 40,40", "knob Leave 40,40", "knob Enter 6,6",
                        "knob Move 6,6", "knob LeftButtonUp 6,6", "knob LeftClick 6,6"}));
}

TEST_F(LightWidgetAdapterTest, TheCaptureLastsUntilTheLastButtonIsReleased)
{
    CTestWidget* knob = Add("knob", C2DRectangle(20, 20, 30, 30));
    Add("other", C2DRectangle(60, 20, 30, 30));
    HoverOver(25, 25);

    Inject(D::kEventLeftMouseDown, 25, 25);
    Inject(D::kEventRightMouseDown, 26, 25);
    Inject(D::kEventLeftMouseUp, 27, 25);
    EXPECT_EQ(Input().GetCaptured(), knob) << "the right button is still held";
    Inject(D::kEventRightMouseDragged, 65, 25);
    Inject(D::kEventRightMouseUp, 65, 25);
    EXPECT_EQ(Input().GetCaptured(), nullptr);
    EXPECT_EQ(log, (Log{"knob LeftButtonDown 5,5", "knob RightButtonDown 6,5", "knob LeftButtonUp 7,5",
                        "knob LeftClick 7,5", "knob Move 45,5", "knob Leave 45,5", "knob RightButtonUp 45,5",
                        "knob RightClick 45,5"}));

    // A double click: the second press is no button down, so it captures
    // nothing and its release is no click.
    HoverOver(25, 25);
    Inject(D::kEventLeftMouseDown, 25, 25);
    Inject(D::kEventLeftMouseUp, 25, 25);
    Inject(D::kEventLeftMouseDown, 25, 25, 2);
    Inject(D::kEventLeftMouseUp, 25, 25, 2);
    EXPECT_EQ(log, (Log{"knob LeftButtonDown 5,5", "knob LeftButtonUp 5,5", "knob LeftClick 5,5",
                        "knob LeftButtonUp 5,5", "knob LeftDoubleClick 5,5"}));
    EXPECT_EQ(Input().GetCaptured(), nullptr);
}

// The view moved into another window by a handler (as an editor reopened from
// inside a call its widget made): the press's release went with the old
// window, so the widget that took the press leaves and gets the release of
// its button, without a click, once the handling ends; the next press in the
// new window goes to the widget under the pointer. Moved by no handler, the
// capture is only forgotten.
TEST_F(LightWidgetAdapterTest, ACaptureWhoseWindowGoesEndsWithTheReleaseOfItsButton)
{
    CTestWidget* knob = Add("knob", C2DRectangle(20, 20, 30, 30));
    Add("other", C2DRectangle(60, 20, 30, 30));
    D::CWindow* const first = window;
    D::CWindow* const second = D::CWindow::Create(D::SRect{500, 100, 300, 200});
    second->OrderFront();
    struct SCase
    {
        const char* name;
        int press;
        const char* moveIn; // the handler that moves the view
        int drag;           // a drag after the press, or 0
        Log expected;
    };
    const SCase cases[] = {
        {"left press", D::kEventLeftMouseDown, "LeftButtonDown", 0,
         {"knob LeftButtonDown 5,5", "knob Leave 5,5", "knob LeftButtonUp 5,5"}},
        {"right press", D::kEventRightMouseDown, "RightButtonDown", 0,
         {"knob RightButtonDown 5,5", "knob Leave 5,5", "knob RightButtonUp 5,5"}},
        {"left drag", D::kEventLeftMouseDown, "Move", D::kEventLeftMouseDragged,
         {"knob LeftButtonDown 5,5", "knob Move 6,6", "knob Leave 6,6", "knob LeftButtonUp 6,6"}},
        // The handler of the release itself: the capture ends as always,
        // with no second release.
        {"left release", D::kEventLeftMouseDown, "LeftButtonUp", 0,
         {"knob LeftButtonDown 5,5", "knob LeftButtonUp 6,6", "knob LeftClick 6,6"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        window = first;
        first->GetContentView()->AddSubview(View());
        Pump();
        HoverOver(25, 25);
        D::CWindow* const target = second;
        knob->OnEvent() = [&](const std::string& handler) {
            if (handler == c.moveIn)
                target->GetContentView()->AddSubview(View());
        };
        Inject(c.press, 25, 25);
        if (c.drag != 0)
            Inject(c.drag, 26, 26);
        Inject(c.press == D::kEventLeftMouseDown ? D::kEventLeftMouseUp : D::kEventRightMouseUp, 26, 26);
        knob->OnEvent() = nullptr;
        EXPECT_EQ(View()->GetWindow(), second);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(Input().GetCaptured(), nullptr);

        // The next press goes to the widget under it.
        window = second;
        log.clear();
        Click(65, 25);
        EXPECT_EQ(log, (Log{"other LeftButtonDown 5,5", "other LeftButtonUp 5,5", "other LeftClick 5,5"}));
    }

    // Moved while no handler runs: nothing is delivered, the capture goes.
    window = first;
    first->GetContentView()->AddSubview(View());
    Pump();
    HoverOver(25, 25);
    Inject(D::kEventLeftMouseDown, 25, 25);
    EXPECT_EQ(Input().GetCaptured(), knob);
    log.clear();
    second->GetContentView()->AddSubview(View());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Input().GetCaptured(), nullptr);
    window = second;
    Click(65, 25);
    EXPECT_EQ(log, (Log{"other LeftButtonDown 5,5", "other LeftButtonUp 5,5", "other LeftClick 5,5"}));
    window = first;
}

TEST_F(LightWidgetAdapterTest, MovingFromWidgetToWidgetLeavesOneAndEntersTheNext)
{
    CTestWidget* a = Add("a", C2DRectangle(20, 20, 30, 30));
    CTestWidget* b = Add("b", C2DRectangle(50, 20, 30, 30));
    auto* cursor = G::CCursor::CreateSystemCursor(0);
    if (cursor != nullptr)
    {
        adapter->SetCursor(cursor);
        EXPECT_NE(root->GetCursor(), nullptr) << "the root takes the adapter's cursor";
        delete cursor;
    }
    HoverOver(25, 25);
    EXPECT_EQ(adapter->GetCursor(), a->GetCursor());

    Move(55, 25);
    EXPECT_EQ(log, (Log{"a Leave 35,5", "b Enter 5,5"}));
    Move(56, 25);
    EXPECT_EQ(log.back(), "b Hover 6,5");
    EXPECT_FALSE(a->IsMouseOver());
    EXPECT_TRUE(b->IsMouseOver());

    // Onto empty space and back: the view's own leave and enter.
    log.clear();
    b->SetCursor(nullptr);
    EXPECT_EQ(adapter->GetCursor(), nullptr) << "the hovered widget's cursor, none here";
    Move(150, 80);
    EXPECT_EQ(adapter->GetCursor(), nullptr) << "no widget hovered";
    Move(25, 25);
    EXPECT_EQ(log, (Log{"b Leave 100,60", "a Enter 5,5", "a Hover 5,5"}));

    // A hover over a widget raises its pointer events; inside reaches the
    // widget under the point.
    log.clear();
    adapter->GetMouseTarget().OnMouseInside(CTestMouseEvent(C2DPoint(60, 30)));
    EXPECT_EQ(log, (Log{"b Inside 10,10"}));
}

// A hover that reaches a captured widget the pointer has left (as a host may
// send while a button is held): the widget is left, then follows the
// pointer without being entered; back over it, it is entered again.
TEST_F(LightWidgetAdapterTest, AHoverOutsideTheCapturedWidgetLeavesItAndFollowsThePointer)
{
    CTestWidget* a = Add("a", C2DRectangle(20, 20, 30, 30));
    Add("b", C2DRectangle(60, 20, 30, 30));
    HoverOver(25, 25);
    Inject(D::kEventLeftMouseDown, 25, 25);
    ASSERT_EQ(Input().GetCaptured(), a);
    log.clear();
    G::IMouseTarget& target = adapter->GetMouseTarget();
    target.OnMouseHover(CTestMouseEvent(C2DPoint(65, 25), 1));
    EXPECT_EQ(log, (Log{"a Leave 45,5", "a Hover 45,5"}));
    EXPECT_FALSE(a->IsMouseOver());
    log.clear();
    target.OnMouseHover(CTestMouseEvent(C2DPoint(66, 25), 1));
    EXPECT_EQ(log, (Log{"a Hover 46,5"})) << "outside, not hovered: no second leave";
    log.clear();
    target.OnMouseHover(CTestMouseEvent(C2DPoint(26, 25), 1));
    EXPECT_EQ(log, (Log{"a Enter 6,5"}));
    log.clear();
    target.OnMouseHover(CTestMouseEvent(C2DPoint(27, 25), 1));
    EXPECT_EQ(log, (Log{"a Hover 7,5"}));
    EXPECT_TRUE(a->IsMouseOver());
    Inject(D::kEventLeftMouseUp, 27, 25);
}

TEST_F(LightWidgetAdapterTest, TheWheelGoesToTheFocusedWidgetNotTheOneUnderThePointer)
{
    CTestWidget* a = Add("a", C2DRectangle(20, 20, 30, 30));
    Add("b", C2DRectangle(60, 20, 30, 30));
    Wheel(65, 25);
    EXPECT_TRUE(log.empty()) << "no widget has the focus";

    HoverOver(25, 25);
    Click(25, 25);
    HoverOver(65, 25);
    Wheel(65, 25);
    EXPECT_EQ(log, (Log{"a Wheel"}));

    a->SetFocus(false);
    log.clear();
    Wheel(65, 25);
    EXPECT_TRUE(log.empty());
}

TEST_F(LightWidgetAdapterTest, FocusMovesBetweenWidgetsAndFollowsTheView)
{
    CTestWidget* a = Add("a", C2DRectangle(20, 20, 30, 30));
    CTestWidget* b = Add("b", C2DRectangle(60, 20, 30, 30));
    CTestKeyEvent key;
    EXPECT_FALSE(adapter->GetKeyboardTarget().AcceptsKey(key)) << "no focused widget";
    Key();
    EXPECT_TRUE(keys.empty());

    a->SetFocus(true);
    EXPECT_TRUE(adapter->HasFocus()) << "the view takes the keyboard focus";
    EXPECT_EQ(keys, (Log{"a FocusGained"}));
    a->SetFocus(true);
    EXPECT_EQ(keys, (Log{"a FocusGained", "a FocusGained"})) << "told again, and no loss";
    EXPECT_TRUE(adapter->GetKeyboardTarget().AcceptsKey(key));
    a->SetAcceptsKeys(false);
    EXPECT_FALSE(adapter->GetKeyboardTarget().AcceptsKey(key)) << "the focused widget's answer";
    a->SetAcceptsKeys(true);

    keys.clear();
    Key();
    EXPECT_EQ(keys, (Log{"a KeyDown", "a KeyUp"}));

    keys.clear();
    b->SetFocus(true);
    EXPECT_EQ(keys, (Log{"a FocusLost", "b FocusGained"}));
    EXPECT_EQ(b->GetStateValue().GetValue(), G::IWidgetBase::kWidgetStateFocused);

    // The view loses the focus natively: the tree has none.
    keys.clear();
    window->MakeFirstResponder(nullptr);
    EXPECT_EQ(keys, (Log{"b FocusLost"}));
    EXPECT_EQ(Input().GetFocused(), nullptr);
    EXPECT_EQ(b->GetStateValue().GetValue(), G::IWidgetBase::kWidgetStateNormal);

    // Giving it up from the widget gives up the view's focus too.
    b->SetFocus(true);
    keys.clear();
    b->SetFocus(false);
    EXPECT_EQ(keys, (Log{"b FocusLost"}));
    EXPECT_FALSE(adapter->HasFocus());
    Key();
    EXPECT_EQ(keys, (Log{"b FocusLost"}));
}

TEST_F(LightWidgetAdapterTest, AnAutoFocusWidgetTakesTheFocusWhenEnteredInTheKeyWindow)
{
    CTestWidget* a = Add("a", C2DRectangle(20, 20, 30, 30));
    CTestWidget* b = Add("b", C2DRectangle(60, 20, 30, 30));
    a->SetAutoFocus(true);
    b->SetAutoFocus(true);
    Move(24, 25);
    Move(25, 25);
    EXPECT_TRUE(a->HasFocus());
    EXPECT_EQ(keys, (Log{"a FocusGained"}));

    window->ResignKeyWindow();
    keys.clear();
    Move(65, 25);
    EXPECT_TRUE(b->IsMouseOver());
    EXPECT_FALSE(b->HasFocus()) << "not in the key window";
}

TEST_F(LightWidgetAdapterTest, EnabledStateAndSizeFollowEachOtherBothWays)
{
    root->SetEnabled(false);
    EXPECT_FALSE(adapter->IsEnabled());
    EXPECT_FALSE(View()->IsEnabled());
    root->SetEnabled(true);
    EXPECT_TRUE(View()->IsEnabled());

    View()->SendSetEnabled(false);
    EXPECT_FALSE(root->IsEnabled()) << "the view disabled natively disables the root";
    View()->SendSetEnabled(true);
    EXPECT_TRUE(root->IsEnabled());

    root->SetSize(C2DSize(150, 80));
    EXPECT_EQ(adapter->GetSize(), C2DSize(150, 80));
    EXPECT_EQ(View()->GetFrame().width, 150);
    EXPECT_EQ(View()->GetFrame().height, 80);

    View()->SetFrameSize(D::SSize{120, 60});
    EXPECT_EQ(root->GetSize(), C2DSize(120, 60)) << "the view resized natively resizes the root";
    EXPECT_EQ(adapter->GetSize(), C2DSize(120, 60));
}

TEST_F(LightWidgetAdapterTest, TheViewShowsTheTreeAndItsRedraws)
{
    CTestWidget* a = Add("a", C2DRectangle(20, 20, 30, 30), kRed);
    Add("b", C2DRectangle(60, 20, 30, 30), kBlue);
    Pump();
    EXPECT_EQ(D::Headless::GetPixel(window, 10 + 25, 10 + 25), 0xFFFF0000u);
    EXPECT_EQ(D::Headless::GetPixel(window, 10 + 65, 10 + 25), 0xFF0000FFu);
    EXPECT_EQ(D::Headless::GetPixel(window, 10 + 5, 10 + 5), 0xFFFFFFFFu);
    EXPECT_EQ(D::Headless::GetPixel(window, 10 + 49, 10 + 49), 0xFFFF0000u);
    EXPECT_EQ(D::Headless::GetPixel(window, 10 + 50, 10 + 50), 0xFFFFFFFFu);

    a->SetPosition(C2DPoint(100, 60));
    Pump();
    EXPECT_EQ(D::Headless::GetPixel(window, 10 + 25, 10 + 25), 0xFFFFFFFFu) << "where it was";
    EXPECT_EQ(D::Headless::GetPixel(window, 10 + 105, 10 + 65), 0xFFFF0000u) << "where it is";
    a->SetVisible(false);
    Pump();
    EXPECT_EQ(D::Headless::GetPixel(window, 10 + 105, 10 + 65), 0xFFFFFFFFu);
}

// Each way a widget goes during a gesture; afterwards the adapter holds no
// pointer to it (AddressSanitizer catches a use) and the rest still works.
TEST_F(LightWidgetAdapterTest, WidgetsThatGoDuringAGestureAreForgotten)
{
    struct CCase
    {
        const char* name;
        std::function<void(LightWidgetAdapterTest&, CTestWidget*& a, CTestWidget*& b)> run;
    };
    const CCase cases[] = {
        {"pressed, focused and hovered, deleted before the drag",
         [](LightWidgetAdapterTest& t, CTestWidget*& a, CTestWidget*&)
         {
             t.HoverOver(25, 25);
             t.Inject(D::kEventLeftMouseDown, 25, 25);
             ASSERT_EQ(t.Input().GetCaptured(), a);
             delete a;
             a = nullptr;
             EXPECT_EQ(t.Input().GetCaptured(), nullptr);
             EXPECT_EQ(t.Input().GetFocused(), nullptr);
             EXPECT_EQ(t.adapter->GetCursor(), nullptr);
             t.Inject(D::kEventLeftMouseDragged, 30, 30);
             t.Inject(D::kEventLeftMouseUp, 30, 30);
             t.Wheel(30, 30);
             t.Key();
         }},
        {"hovered, removed from the tree",
         [](LightWidgetAdapterTest& t, CTestWidget*& a, CTestWidget*&)
         {
             t.HoverOver(25, 25);
             t.root->RemoveChild(*a);
             EXPECT_EQ(t.adapter->GetCursor(), nullptr);
             t.Move(65, 25);
             delete a;
             a = nullptr;
         }},
        {"hovered, deleted, then the pointer goes on and out",
         [](LightWidgetAdapterTest& t, CTestWidget*& a, CTestWidget*&)
         {
             t.HoverOver(25, 25);
             delete a;
             a = nullptr;
             t.Move(65, 25);
             t.Move(66, 25);
             t.Move(250, 25);
             ASSERT_EQ(t.log.size(), 3u);
             EXPECT_EQ(t.log[0], "b Enter 5,5");
             EXPECT_EQ(t.log[1], "b Hover 6,5");
             EXPECT_EQ(t.log[2].rfind("b Leave", 0), 0u);
         }},
        {"a hovered leaf, its group removed from the tree or deleted",
         [](LightWidgetAdapterTest& t, CTestWidget*& a, CTestWidget*&)
         {
             for (const bool deleteGroup : {false, true})
             {
                 auto* leaf = new CTestWidget("leaf", t.log, t.keys, kBlue, C2DSize(10, 10));
                 leaf->SetPosition(C2DPoint(5, 5));
                 a->AddChild(*leaf, true);
                 t.HoverOver(27, 27);
                 if (deleteGroup)
                 {
                     delete a;
                     a = nullptr;
                 }
                 else
                 {
                     t.root->RemoveChild(*a);
                     a->RemoveChild(*leaf);
                     delete leaf;
                 }
                 t.Move(65, 25);
                 EXPECT_EQ(t.log, (Log{"b Enter 5,5"})) << "the leaf is not told it was left";
                 t.Move(150, 80);
                 if (a != nullptr)
                 {
                     t.root->AddChild(*a, true);
                 }
                 else
                 {
                     a = t.Add("a", C2DRectangle(20, 20, 30, 30));
                 }
             }
         }},
        {"deleted by the leave handler of the widget the pointer leaves for it",
         [](LightWidgetAdapterTest& t, CTestWidget*& a, CTestWidget*& b)
         {
             t.HoverOver(65, 25);
             b->OnEvent() = [&a](const std::string& handler)
             {
                 if (handler == "Leave" && a != nullptr)
                 {
                     delete a;
                     a = nullptr;
                 }
             };
             t.Move(25, 25);
             EXPECT_EQ(t.log, (Log{"b Leave -35,5"}));
             EXPECT_EQ(t.adapter->GetCursor(), nullptr);
             t.Move(26, 25);
         }},
        {"deleted by the focus-lost handler of the widget it takes the focus from",
         [](LightWidgetAdapterTest& t, CTestWidget*& a, CTestWidget*& b)
         {
             b->SetFocus(true);
             b->OnEvent() = [&a](const std::string& handler)
             {
                 if (handler == "FocusLost" && a != nullptr)
                 {
                     delete a;
                     a = nullptr;
                 }
             };
             t.HoverOver(25, 25);
             t.Inject(D::kEventLeftMouseDown, 25, 25);
             EXPECT_EQ(t.Input().GetFocused(), nullptr);
             EXPECT_EQ(t.Input().GetCaptured(), nullptr);
             t.Inject(D::kEventLeftMouseUp, 25, 25);
             t.Key();
         }},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestWidget* a = Add("a", C2DRectangle(20, 20, 30, 30));
        CTestWidget* b = Add("b", C2DRectangle(60, 20, 30, 30));
        c.run(*this, a, b);
        b->OnEvent() = nullptr;
        // The rest of the tree still takes the pointer and the focus.
        Move(150, 80);
        log.clear();
        HoverOver(65, 25);
        Click(65, 25);
        EXPECT_EQ(log, (Log{"b LeftButtonDown 5,5", "b LeftButtonUp 5,5", "b LeftClick 5,5"}));
        EXPECT_EQ(Input().GetFocused(), b);
        delete a;
        delete b;
        EXPECT_EQ(Input().GetFocused(), nullptr);
        Move(150, 80);
        log.clear();
        keys.clear();
    }
}

// A widget whose own handler deletes it: in each handler in turn, during a
// run of gestures that reaches them all. Nothing touches the widget after
// the handler (AddressSanitizer catches a use), the gestures that follow go
// on, and the rest of the tree still works.
TEST_F(LightWidgetAdapterTest, AWidgetDeletedByItsOwnHandlerIsLeftAlone)
{
    const char* const handlers[] = {"Enter",        "Hover",         "LeftButtonDown", "FocusGained",
                                    "Move",         "LeftButtonUp",  "LeftClick",      "LeftDoubleClick",
                                    "RightButtonDown", "RightButtonUp", "RightClick",  "KeyDown",
                                    "KeyUp",        "Wheel",         "Leave",          "FocusLost"};
    for (const char* handler : handlers)
    {
        SCOPED_TRACE(handler);
        CTestWidget* a = Add("a", C2DRectangle(20, 20, 30, 30));
        CTestWidget* b = Add("b", C2DRectangle(60, 20, 30, 30));
        bool deleted = false;
        a->deleted = &deleted;
        const std::string name = handler;
        a->OnEvent() = [&a, name](const std::string& h)
        {
            if (h == name && a != nullptr)
            {
                CTestWidget* self = a;
                a = nullptr;
                delete self;
            }
        };
        Move(24, 25);
        Move(25, 25);
        Inject(D::kEventLeftMouseDown, 25, 25);
        Inject(D::kEventLeftMouseDragged, 26, 25);
        Inject(D::kEventLeftMouseUp, 26, 25);
        Inject(D::kEventLeftMouseDown, 26, 25, 2);
        Inject(D::kEventLeftMouseUp, 26, 25, 2);
        Inject(D::kEventRightMouseDown, 26, 25);
        Inject(D::kEventRightMouseUp, 26, 25);
        Key();
        Wheel(26, 25);
        Move(65, 25);
        Click(65, 25);
        EXPECT_TRUE(deleted) << "the handler ran";
        EXPECT_EQ(a, nullptr);
        EXPECT_EQ(Input().GetFocused(), b);

        Move(150, 80);
        log.clear();
        HoverOver(65, 25);
        Click(65, 25);
        EXPECT_EQ(log, (Log{"b LeftButtonDown 5,5", "b LeftButtonUp 5,5", "b LeftClick 5,5"}));
        delete a;
        delete b;
        Move(150, 80);
        log.clear();
        keys.clear();
    }
}

TEST_F(LightWidgetAdapterTest, AWidgetLeavingTheTreeLeavesTheOthersTheirFocusCaptureAndHover)
{
    CTestWidget* a = Add("a", C2DRectangle(20, 20, 30, 30));
    CTestWidget* b = Add("b", C2DRectangle(60, 20, 30, 30));
    HoverOver(25, 25);
    Inject(D::kEventLeftMouseDown, 25, 25);
    root->RemoveChild(*b);
    delete b;
    EXPECT_EQ(Input().GetFocused(), a);
    EXPECT_EQ(Input().GetCaptured(), a);
    Inject(D::kEventLeftMouseDragged, 60, 25);
    Inject(D::kEventLeftMouseUp, 60, 25);
    EXPECT_EQ(log, (Log{"a LeftButtonDown 5,5", "a Move 40,5", "a Leave 40,5", "a LeftButtonUp 40,5",
                        "a LeftClick 40,5"}))
        << "a was still the hovered widget when the pointer left it";
}

TEST_F(LightWidgetAdapterTest, TheAdapterDetachesARootItDoesNotOwnAndDeletesOneItOwns)
{
    Log mouse, keyLog;
    CTestWidget kept("kept", mouse, keyLog, kWhite, C2DSize(50, 50));
    CTestWidget child("child", mouse, keyLog, kRed, C2DSize(10, 10));
    kept.AddChild(child, false);
    {
        G::CLightWidgetAdapter host(&kept, false);
        ASSERT_TRUE(host.Create(G::GetWidgetOfView(window->GetContentView())));
        EXPECT_EQ(host.GetSize(), C2DSize(50, 50));
        EXPECT_EQ(child.GetNativeHost(), &host);
        child.SetFocus(true);
        EXPECT_TRUE(child.HasFocus());
    }
    EXPECT_EQ(kept.GetNativeHost(), nullptr);
    EXPECT_EQ(kept.GetInputManager(), nullptr);
    EXPECT_FALSE(child.HasFocus());
    child.SetFocus(true);
    child.InvalidateAll();
    kept.SetSize(C2DSize(60, 60));
    kept.SetEnabled(false);
    kept.RemoveChild(child);

    // An owned root goes with the adapter, with the children it owns.
    bool rootDeleted = false;
    bool leafDeleted = false;
    {
        auto* owned = new CTestWidget("owned", mouse, keyLog, kWhite, C2DSize(50, 50));
        auto* leaf = new CTestWidget("leaf", mouse, keyLog, kRed, C2DSize(10, 10));
        owned->deleted = &rootDeleted;
        leaf->deleted = &leafDeleted;
        owned->AddChild(*leaf, true);
        G::CLightWidgetAdapter host(owned, true);
        ASSERT_TRUE(host.Create(G::GetWidgetOfView(window->GetContentView())));
        leaf->SetFocus(true);
        EXPECT_TRUE(leaf->HasFocus());
    }
    EXPECT_TRUE(rootDeleted);
    EXPECT_TRUE(leafDeleted);
}

} // namespace
