// Injected input reaching views: hit testing, the pressed view, the
// responder chain, tracking, focus, key window, and views or windows that end
// inside their own handlers.
#include "DisplayFixture.h"

using namespace DisplayTest;

namespace
{

class InputTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        window = D::CWindow::Create(D::SRect{300, 100, 200, 200}, 0, &windowDelegate);
        parent = AddView(window->GetContentView(), D::SRect{0, 0, 200, 200}, &parentDelegate);
        child = AddView(parent, D::SRect{20, 20, 50, 50}, &childDelegate);
        grandchild = AddView(child, D::SRect{10, 10, 10, 10}, &grandchildDelegate);
        parentDelegate.log = childDelegate.log = grandchildDelegate.log = &log;
    }

    struct CWindowRecorder : D::CWindowDelegate
    {
        void KeyEvent(D::CWindow&, const D::EventRecord& event) override { keys.push_back(event.type); }
        void MouseEvent(D::CWindow&, const D::EventRecord& event) override { mice.push_back(event.type); }
        void BecameKey(D::CWindow&) override { ++became; }
        void ResignedKey(D::CWindow&) override { ++resigned; }
        std::vector<int> keys, mice;
        int became = 0, resigned = 0;
    };

    std::vector<std::string> log;
    CWindowRecorder windowDelegate;
    D::CWindow* window = nullptr;
    CRecordingDelegate parentDelegate{"parent"};
    CRecordingDelegate childDelegate{"child"};
    CRecordingDelegate grandchildDelegate{"grandchild"};
    D::CView* parent = nullptr;
    D::CView* child = nullptr;
    D::CView* grandchild = nullptr;
};

TEST_F(InputTest, HitTestingAnswersTheDeepestVisibleViewTopmostFirst)
{
    auto& overlap = Make("overlap");
    D::CView* over = AddView(parent, D::SRect{60, 60, 30, 30}, &overlap);
    struct Case
    {
        D::SPoint point;
        D::CView* expected;
    };
    const Case cases[] = {
        {{5, 5}, parent},        {{25, 25}, child},      {{35, 35}, grandchild}, {{65, 65}, over},
        {{69, 69}, over},        {{95, 95}, parent},     {{-1, 5}, nullptr},     {{200, 5}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(window->GetContentView()->HitTest(c.point), c.expected) << c.point.x << ", " << c.point.y;
    grandchild->SetHidden(true);
    EXPECT_EQ(window->GetContentView()->HitTest(D::SPoint{35, 35}), child);
    child->SetHidden(true);
    EXPECT_EQ(window->GetContentView()->HitTest(D::SPoint{35, 35}), parent);
}

TEST_F(InputTest, ThePressedViewGetsTheDragsAndTheReleaseWherever)
{
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{35, 35}, 0, 2);
    D::Headless::InjectMouse(window, D::kEventLeftMouseDragged, D::SPoint{150, 150});
    D::Headless::InjectMouse(window, D::kEventLeftMouseDragged, D::SPoint{-40, 300});
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{-40, 300});
    EXPECT_EQ(D::Headless::GetPendingEventCount(), 4u);
    Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"grandchild 1", "grandchild 6", "grandchild 6", "grandchild 2"}));
    EXPECT_EQ(grandchildDelegate.events[0].clickCount, 2);
    EXPECT_EQ(grandchildDelegate.events[2].windowX, -40);
    EXPECT_EQ(grandchildDelegate.events[2].window, window);
    // The pointer follows injected mouse events, in screen coordinates.
    EXPECT_EQ(D::GetPointerLocation(), (D::SPoint{260, 400}));

    // After the release, the next press goes where it lands.
    log.clear();
    D::Headless::InjectMouse(window, D::kEventRightMouseDown, D::SPoint{5, 5});
    D::Headless::InjectMouse(window, D::kEventRightMouseUp, D::SPoint{35, 35});
    Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"parent 3", "parent 4"}));
}

TEST_F(InputTest, UnhandledEventsGoToTheSuperviewThenTheWindow)
{
    grandchildDelegate.handles = false;
    childDelegate.handles = false;
    parentDelegate.handles = false;
    grandchildDelegate.acceptsFocus = true;
    ASSERT_TRUE(window->MakeFirstResponder(grandchild));
    log.clear();
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{35, 35});
    D::Headless::InjectKey(window, D::kEventKeyDown, u"a", u"a");
    D::Headless::InjectFlagsChanged(window, D::kModifierShift);
    D::Headless::InjectWheel(window, D::SPoint{35, 35}, -1.5);
    Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"grandchild 1", "child 1", "parent 1", "grandchild 10", "child 10",
                                             "parent 10", "grandchild 12", "child 12", "parent 12", "grandchild 22",
                                             "child 22", "parent 22"}));
    EXPECT_EQ(windowDelegate.mice, (std::vector<int>{1, 22}));
    EXPECT_EQ(windowDelegate.keys, (std::vector<int>{10, 12}));
    EXPECT_EQ(parentDelegate.events[1].characters, u"a");
    EXPECT_EQ(parentDelegate.events[2].modifierFlags, uint32_t(D::kModifierShift));
    EXPECT_EQ(parentDelegate.events[3].deltaY, -1.5);

    // Keys without a first responder go to the window.
    ASSERT_TRUE(window->MakeFirstResponder(nullptr));
    D::Headless::InjectKey(window, D::kEventKeyUp, u"a", u"a");
    Pump();
    EXPECT_EQ(windowDelegate.keys.back(), D::kEventKeyUp);
}

TEST_F(InputTest, TrackingGivesEnteredMovedExited)
{
    child->SetTracking(true);
    grandchild->SetTracking(true);
    const D::SPoint path[] = {{5, 5}, {25, 25}, {26, 26}, {35, 35}, {45, 45}, {100, 100}};
    for (D::SPoint p : path)
        D::Headless::InjectMouse(window, D::kEventMouseMoved, p);
    D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{35, 35});
    D::Headless::InjectPointerLeft(window);
    Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"child 8", "child 5", "child 5", "grandchild 8", "grandchild 9",
                                             "child 5", "child 9", "child 8", "grandchild 8", "child 9",
                                             "grandchild 9"}));
}

TEST_F(InputTest, FirstResponderFollowsAcceptanceAndResignation)
{
    EXPECT_FALSE(window->MakeFirstResponder(child)); // does not accept
    EXPECT_EQ(window->GetFirstResponder(), nullptr);
    childDelegate.acceptsFocus = grandchildDelegate.acceptsFocus = true;
    EXPECT_TRUE(window->MakeFirstResponder(child));
    EXPECT_TRUE(window->MakeFirstResponder(child)); // already: no calls
    childDelegate.resigns = false;
    EXPECT_FALSE(window->MakeFirstResponder(grandchild));
    EXPECT_EQ(window->GetFirstResponder(), child);
    childDelegate.resigns = true;
    EXPECT_TRUE(window->MakeFirstResponder(grandchild));
    EXPECT_EQ(log, (std::vector<std::string>{"child become", "child resign", "child resign", "grandchild become"}));
    // A view leaving the window stops being its first responder.
    grandchild->RemoveFromSuperview();
    grandchild = nullptr;
    EXPECT_EQ(window->GetFirstResponder(), nullptr);
}

TEST_F(InputTest, KeyWindowFollowsMakeKeyWindowAndActivation)
{
    D::CWindow* other = D::CWindow::Create(D::SRect{0, 0, 10, 10});
    window->MakeKeyWindow();
    EXPECT_TRUE(window->IsKeyWindow());
    EXPECT_EQ(windowDelegate.became, 1);
    D::Headless::InjectActivation(other, true);
    Pump();
    EXPECT_EQ(D::CWindow::GetKeyWindow(), other);
    EXPECT_EQ(windowDelegate.resigned, 1);
    D::Headless::InjectActivation(other, false);
    Pump();
    EXPECT_EQ(D::CWindow::GetKeyWindow(), nullptr);
    other->Close();
}

TEST_F(InputTest, AViewEndedInsideItsOwnHandlerIsFreedAfterTheDispatch)
{
    grandchildDelegate.handles = false;
    grandchildDelegate.onEvent = [](D::CView& view, const D::EventRecord&) {
        view.RemoveFromSuperview(); // its last reference
        EXPECT_FALSE(view.IsAlive());
    };
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{35, 35});
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{35, 35});
    Pump();
    // The ended view passes nothing on; the release finds no pressed view.
    EXPECT_EQ(log, (std::vector<std::string>{"grandchild 1", "grandchild dealloc"}));
    EXPECT_EQ(windowDelegate.mice, (std::vector<int>{2}));
    EXPECT_EQ(child->GetSubviews().size(), 0u);
}

TEST_F(InputTest, AWindowClosedInsideAHandlerIsFreedAfterTheDispatch)
{
    childDelegate.acceptsFocus = true;
    ASSERT_TRUE(window->MakeFirstResponder(child));
    D::CWindow* closing = window;
    childDelegate.onEvent = [closing](D::CView& view, const D::EventRecord&) {
        closing->Close();
        EXPECT_FALSE(view.IsAlive());
    };
    D::Headless::InjectKey(window, D::kEventKeyDown, u"x", u"x");
    D::Headless::InjectKey(window, D::kEventKeyUp, u"x", u"x");
    Pump();
    EXPECT_EQ(childDelegate.events.size(), 1u);
    EXPECT_TRUE(D::CWindow::GetAll().empty());
}

TEST_F(InputTest, TrackingViewEndedByAnotherViewsTrackingEvent)
{
    child->SetTracking(true);
    grandchild->SetTracking(true);
    childDelegate.onEvent = [this](D::CView&, const D::EventRecord&) {
        if (grandchild)
            grandchild->RemoveFromSuperview();
        grandchild = nullptr;
    };
    D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{35, 35});
    D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{36, 36});
    Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"child 8", "grandchild dealloc", "child 5"}));
}

} // namespace
