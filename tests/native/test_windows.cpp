// Native windows over the headless back end: properties stored before the
// window exists and applied at creation, the window and panel kinds, levels,
// focus, the content widget, Escape, modal runs and the window's end however
// it comes (closed by the object, by the layer, from its own handlers).

#include "DisplayFixture.h"
#include "NativeCommands.h"

#include "../gui/HeadlessWidget.h"

#include "Zarvo/GUI/CustomWidget.h"
#include "Zarvo/GUI/Native/NativeWindow.h"
#include "Zarvo/GUI/Native/Utilities.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{

using namespace DisplayTest;
namespace GUI = Zarvo::GUI;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DRectangle;
using Zarvo::Core::C2DSize;

class CInputCounter : public Zarvo::Core::TIArgCommand<const GUI::IEvent&>
{
public:
    void Execute(const GUI::IEvent& event) override
    {
        ++count;
        selectors.push_back(event.GetNativeEvent().GetSelector() ? static_cast<const char*>(
                                                                       event.GetNativeEvent().GetSelector())
                                                                 : "");
    }
    int count = 0;
    std::vector<std::string> selectors;
};

class CActionCounter : public Zarvo::Core::ICommand
{
public:
    explicit CActionCounter(std::function<void()> action = {}) : action(std::move(action)) {}
    void Execute() override
    {
        ++count;
        if (action)
            action();
    }
    int count = 0;
    std::function<void()> action;
};

// The events target of the test window: records creation and destruction
// and may refuse the creation or act inside it.
class CRecordingTarget : public GUI::CNativeWidgetEventsHandler
{
public:
    explicit CRecordingTarget(GUI::IWindowProc& owner) : GUI::CNativeWidgetEventsHandler(owner) {}

    bool OnCreate(const GUI::IWindowCreateEvent& event) override
    {
        ++creates;
        if (onCreate)
            onCreate();
        return accept && GUI::CNativeWidgetEventsHandler::OnCreate(event);
    }
    void OnDestroy(const GUI::IEvent&) override { ++destroys; }

    bool accept = true;
    int creates = 0;
    int destroys = 0;
    std::function<void()> onCreate;
};

// A concrete window: a titled window or a panel; it records what reaches
// the native default handling.
class CTestWindow : public GUI::CWindow
{
public:
    explicit CTestWindow(bool panel = false) : target(*this), m_panel(panel)
    {
        GetClosingProvider().AddListener(&closing);
        GetFocusChangedProvider().AddListener(&focus);
        GetOpacityChangedProvider().AddListener(&opacity);
        GetSizeChangedProvider().AddListener(&size);
        GetInputEventProvider().AddListener(&input);
    }
    ~CTestWindow() override
    {
        if (destroyed)
            *destroyed = true;
    }

    bool CreateNative(void* parentWindow) override
    {
        return m_panel ? CreatePanel(parentWindow) : CreateWindow(parentWindow);
    }
    GUI::IWidgetEventsTarget& GetEventsTarget() override { return target; }
    void CallNativeDefault(const GUI::INativeEvent& event) override
    {
        defaults.emplace_back(static_cast<const char*>(event.GetSelector()));
        GUI::CWindow::CallNativeDefault(event);
    }
    void OnNativeKeyDown(const GUI::INativeEvent& event) override
    {
        if (onKeyDown)
        {
            // A copy: the handler may delete the window.
            std::function<void()> handler = onKeyDown;
            handler();
            return;
        }
        GUI::CWindow::OnNativeKeyDown(event);
    }

    D::CWindow* Layer() const { return static_cast<D::CWindow*>(GetNativeHandle()); }

    CRecordingTarget target;
    CActionCounter closing;
    CActionCounter focus;
    CActionCounter opacity;
    CActionCounter size;
    CInputCounter input;
    std::vector<std::string> defaults;
    std::function<void()> onKeyDown;
    bool* destroyed = nullptr;

private:
    bool m_panel;
};

// A widget that reports its size changes, as every native widget does.
class CSizedWidget : public ZarvoTest::CHeadlessWidget
{
public:
    ~CSizedWidget() override
    {
        if (deleted)
            *deleted = true;
    }
    void SetSize(const C2DSize& size) override
    {
        const C2DSize before = GetSize();
        CHeadlessWidget::SetSize(size);
        if (GetSize() != before)
            NotifySizeChanged();
    }
    bool* deleted = nullptr;
};

class WindowsTest : public DisplayFixture
{
protected:
    static void PressEscape(D::CWindow* window)
    {
        D::Headless::InjectKey(window, D::kEventKeyDown, u"\x1b", u"\x1b");
        Pump();
    }

    static bool IsLayerWindow(const void* handle)
    {
        for (D::CWindow* window : D::CWindow::GetAll())
            if (window == handle)
                return true;
        return false;
    }
};

TEST_F(WindowsTest, WithoutANativeWindowPropertiesAreStoredAndAppliedAtCreation)
{
    CTestWindow window;
    window.SetSize(C2DSize(300, 200));
    window.SetPosition(C2DPoint(40, 50));
    window.Move(C2DPoint(5, -10));
    window.SetTitle("Settings");
    window.SetOpacity(0.5f);

    EXPECT_EQ(window.GetNativeHandle(), nullptr);
    EXPECT_TRUE(window.IsTransparent());
    EXPECT_EQ(window.GetSize(), C2DSize(0, 0));
    EXPECT_EQ(window.GetClientSize(), C2DSize(0, 0));
    EXPECT_FALSE(window.IsShown());
    EXPECT_FALSE(window.HasFocus());
    EXPECT_EQ(window.GetPosition(), C2DPoint(45, 40));
    EXPECT_STREQ(window.GetTitle(), "Settings");

    ASSERT_TRUE(window.CreateWithParent(nullptr));
    D::CWindow* layer = window.Layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetFrame(), (D::SRect{45, 40, 300, 200}));
    EXPECT_EQ(layer->GetTitle(), "Settings");
    EXPECT_EQ(layer->GetAlpha(), 0.5);
    EXPECT_TRUE(layer->IsVisible());
    EXPECT_TRUE(window.IsShown());
    EXPECT_TRUE(window.IsTransparent());
    EXPECT_EQ(window.GetSize(), C2DSize(300, 200));
    EXPECT_EQ(window.GetClientRect(), C2DRectangle(45, 40, 300, 200));
    EXPECT_EQ(window.target.creates, 1);
    EXPECT_TRUE(window.IsObserving());

    // From now on the native window answers.
    window.Move(C2DPoint(1, 2));
    EXPECT_EQ(window.GetPosition(), C2DPoint(46, 42));
    window.SetSize(C2DSize(320, 210));
    EXPECT_EQ(layer->GetFrame(), (D::SRect{46, 42, 320, 210}));
    EXPECT_EQ(window.size.count, 1);
    // Input listeners hear of the resize with an empty record.
    EXPECT_EQ(window.input.selectors, std::vector<std::string>{""});
    window.SetTitle(nullptr);
    EXPECT_EQ(layer->GetTitle(), "");
    EXPECT_STREQ(window.GetTitle(), "");
}

TEST_F(WindowsTest, OpacityIsClampedAndOnlyAChangeRaisesItsEvent)
{
    CTestWindow window;
    ASSERT_TRUE(window.CreateWithParent(nullptr));
    const struct
    {
        float set;
        float stored;
        int events;
    } cases[] = {
        {1.5f, 1.0f, 0}, // already 1
        {-1.0f, 0.0f, 1},
        {0.0f, 0.0f, 1}, // unchanged
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 2},
        {0.25f, 0.25f, 3},
        {0.25f, 0.25f, 3},
        {std::numeric_limits<float>::infinity(), 1.0f, 4},
    };
    for (const auto& c : cases)
    {
        window.SetOpacity(c.set);
        EXPECT_EQ(window.GetOpacity(), c.stored) << c.set;
        EXPECT_EQ(window.opacity.count, c.events) << c.set;
        EXPECT_EQ(window.Layer()->GetAlpha(), c.stored) << c.set;
        EXPECT_EQ(window.IsTransparent(), c.stored != 1.0f) << c.set;
    }
}

TEST_F(WindowsTest, AWindowCreatedHiddenStaysHiddenUntilShown)
{
    CTestWindow window;
    window.SetSize(C2DSize(100, 80));
    window.SetVisible(false);
    ASSERT_TRUE(window.CreateWithParent(nullptr));
    Pump();
    EXPECT_FALSE(window.Layer()->IsVisible());
    EXPECT_FALSE(window.IsShown());

    window.SetVisible(true);
    EXPECT_TRUE(window.Layer()->IsVisible());
    EXPECT_TRUE(window.IsShown());
    window.SetVisible(false);
    EXPECT_FALSE(window.Layer()->IsVisible());
}

TEST_F(WindowsTest, WindowsAndPanelsCarryTheirKindInTheLayersFlags)
{
    CTestWindow parent;
    ASSERT_TRUE(parent.CreateWithParent(nullptr));
    parent.MakeTopMost();

    CTestWindow window;
    ASSERT_TRUE(window.CreateInWindow(&parent));
    const uint32_t windowFlags = window.Layer()->GetFlags();
    EXPECT_TRUE(windowFlags & D::kWindowTitled);
    EXPECT_TRUE(windowFlags & D::kWindowClosable);
    EXPECT_FALSE(windowFlags & D::kWindowUtility);
    EXPECT_FALSE(windowFlags & (D::kWindowMiniaturizeButtonHidden | D::kWindowZoomButtonHidden));
    EXPECT_EQ(window.GetParentWindow(), parent.GetNativeHandle());

    // A panel is made in its parent, then leaves it.
    CTestWindow panel(true);
    ASSERT_TRUE(panel.CreateInWindow(&parent));
    const uint32_t panelFlags = panel.Layer()->GetFlags();
    EXPECT_TRUE(panelFlags & D::kWindowTitled);
    EXPECT_TRUE(panelFlags & D::kWindowUtility);
    EXPECT_TRUE(panelFlags & D::kWindowMiniaturizeButtonHidden);
    EXPECT_TRUE(panelFlags & D::kWindowZoomButtonHidden);
    EXPECT_FALSE(panelFlags & D::kWindowClosable);
    EXPECT_EQ(panel.GetParentWindow(), nullptr);
    ASSERT_EQ(parent.Layer()->GetChildWindows().size(), 1u);
    EXPECT_EQ(parent.Layer()->GetChildWindows()[0], window.Layer());
}

TEST_F(WindowsTest, AParentAboveNormalWindowsLiftsItsChild)
{
    CTestWindow high;
    ASSERT_TRUE(high.CreateWithParent(nullptr));
    high.MakeTopMost();
    EXPECT_EQ(high.Layer()->GetLevel(), D::kWindowLevelAboveNormal);
    EXPECT_TRUE(high.HasFocus());
    EXPECT_TRUE(high.IsShown());

    CTestWindow normal;
    ASSERT_TRUE(normal.CreateWithParent(nullptr));

    CTestWindow lifted;
    ASSERT_TRUE(lifted.CreateInWindow(&high));
    EXPECT_EQ(lifted.Layer()->GetLevel(), D::kWindowLevelAboveNormal);
    EXPECT_TRUE(lifted.Layer()->GetFlags() & D::kWindowAboveNormal);

    CTestWindow kept;
    ASSERT_TRUE(kept.CreateInWindow(&normal));
    EXPECT_EQ(kept.Layer()->GetLevel(), 0);
    EXPECT_FALSE(kept.Layer()->GetFlags() & D::kWindowAboveNormal);
    EXPECT_EQ(kept.GetParentWindow(), normal.GetNativeHandle());

    // A widget's window is the parent of a window made in the widget.
    ZarvoTest::CHeadlessWidget widget;
    widget.SetSize(C2DSize(10, 10));
    widget.Create(high.Layer()->GetContentView());
    CTestWindow inWidget;
    ASSERT_TRUE(inWidget.Create(&widget));
    EXPECT_EQ(inWidget.GetParentWindow(), high.GetNativeHandle());
    EXPECT_EQ(inWidget.Layer()->GetLevel(), D::kWindowLevelAboveNormal);
}

TEST_F(WindowsTest, KeyWindowChangesRaiseTheFocusEvent)
{
    CTestWindow first;
    CTestWindow second;
    ASSERT_TRUE(first.CreateWithParent(nullptr));
    ASSERT_TRUE(second.CreateWithParent(nullptr));

    D::Headless::InjectActivation(first.Layer(), true);
    Pump();
    EXPECT_TRUE(first.HasFocus());
    EXPECT_EQ(first.focus.count, 1);

    D::Headless::InjectActivation(second.Layer(), true);
    Pump();
    EXPECT_FALSE(first.HasFocus());
    EXPECT_TRUE(second.HasFocus());
    EXPECT_EQ(first.focus.count, 2);
    EXPECT_EQ(second.focus.count, 1);

    // Giving up the focus leaves the key window key.
    second.SetFocus(false);
    EXPECT_TRUE(second.HasFocus());
    EXPECT_EQ(second.focus.count, 1);

    first.SetFocus(true);
    EXPECT_TRUE(first.HasFocus());
    EXPECT_EQ(first.focus.count, 3);
    EXPECT_EQ(second.focus.count, 2);

    first.BringToFront();
    EXPECT_TRUE(first.HasFocus());
}

TEST_F(WindowsTest, TheContentWidgetFillsTheWindowAndItsGrowthGrowsTheFrame)
{
    CTestWindow window;
    window.SetPosition(C2DPoint(100, 50));
    window.SetSize(C2DSize(300, 200));
    ASSERT_TRUE(window.CreateWithParent(nullptr));
    D::CView* content = window.Layer()->GetContentView();

    CSizedWidget widget;
    widget.SetPosition(C2DPoint(7, 8));
    widget.SetSize(C2DSize(50, 60));
    widget.Create(content);
    window.SetContentWidget(&widget, false);
    EXPECT_EQ(window.GetContentWidget(), &widget);
    EXPECT_EQ(widget.View()->GetSuperview(), content);
    EXPECT_EQ(widget.View()->GetFrame(), (D::SRect{0, 0, 300, 200}));
    const int sizeEvents = window.size.count;

    widget.SetSize(C2DSize(310, 220));
    EXPECT_EQ(window.Layer()->GetFrame(), (D::SRect{100, 50, 310, 220}));
    EXPECT_EQ(window.GetSize(), C2DSize(310, 220));
    EXPECT_EQ(window.size.count, sizeEvents + 1);

    // Resizing the window keeps the widget filling it.
    window.SetSize(C2DSize(200, 100));
    EXPECT_EQ(widget.View()->GetFrame(), (D::SRect{0, 0, 200, 100}));

    // Let go, the widget no longer moves the window.
    window.SetContentWidget(nullptr, false);
    widget.SetSize(C2DSize(20, 20));
    EXPECT_EQ(window.GetSize(), C2DSize(200, 100));
}

TEST_F(WindowsTest, BeforeCreationTheContentWidgetSizesTheStoredWindow)
{
    bool deleted = false;
    {
        CTestWindow window;
        auto* widget = new CSizedWidget;
        widget->deleted = &deleted;
        window.SetContentWidget(widget, true);
        widget->SetSize(C2DSize(120, 90));
        ASSERT_TRUE(window.CreateWithParent(nullptr));
        EXPECT_EQ(window.GetSize(), C2DSize(120, 90));
        EXPECT_FALSE(deleted);

        // Replacing an owned content widget by itself keeps it.
        window.SetContentWidget(widget, true);
        EXPECT_FALSE(deleted);
    }
    EXPECT_TRUE(deleted);
}

TEST_F(WindowsTest, EscapeClosesTheWindowOnlyWhenAsked)
{
    CTestWindow window;
    ASSERT_TRUE(window.CreateWithParent(nullptr));
    D::CWindow* layer = window.Layer();

    PressEscape(layer);
    EXPECT_TRUE(window.HasNativeHandle());
    EXPECT_EQ(window.closing.count, 0);
    EXPECT_EQ(window.defaults, std::vector<std::string>{"keyDown:"});

    // Other keys and key releases never close.
    window.SetCloseOnEscape(true);
    D::Headless::InjectKey(layer, D::kEventKeyDown, u"a", u"a");
    D::Headless::InjectKey(layer, D::kEventKeyUp, u"\x1b", u"\x1b");
    Pump();
    EXPECT_TRUE(window.HasNativeHandle());

    PressEscape(layer);
    EXPECT_FALSE(window.HasNativeHandle());
    EXPECT_FALSE(IsLayerWindow(layer));
    EXPECT_EQ(window.closing.count, 1);
    EXPECT_EQ(window.target.destroys, 1);

    // The object stays usable: it can be made again.
    ASSERT_TRUE(window.CreateWithParent(nullptr));
    EXPECT_NE(window.Layer(), nullptr);
    EXPECT_EQ(window.target.creates, 2);
}

TEST_F(WindowsTest, AWindowClosedByTheLayerForgetsItsHandleAndCancelsItsInvocations)
{
    CTestWindow window;
    ASSERT_TRUE(window.CreateWithParent(nullptr));
    std::atomic<int> deletions{0};
    auto* command = new CCountingCommand(&deletions);
    ASSERT_TRUE(window.GetThreadInvoker().InvokeAsync(command, true));
    EXPECT_EQ(window.GetOSXThreadInvoker().GetPendingCount(), 1u);

    window.Layer()->Close();
    EXPECT_FALSE(window.HasNativeHandle());
    EXPECT_EQ(window.closing.count, 1);
    EXPECT_EQ(window.target.destroys, 1);
    EXPECT_EQ(window.input.selectors, std::vector<std::string>{"dealloc"});
    EXPECT_EQ(window.GetOSXThreadInvoker().GetPendingCount(), 0u);
    EXPECT_EQ(deletions.load(), 1);
    Pump();

    // Nothing is left to close.
    window.DestroyNative();
    EXPECT_EQ(window.closing.count, 1);
    EXPECT_EQ(window.target.destroys, 1);
}

TEST_F(WindowsTest, DestroyNativeRaisesClosingOnceAndDeletingTheObjectClosesItsWindow)
{
    {
        CTestWindow window;
        ASSERT_TRUE(window.CreateWithParent(nullptr));
        window.DestroyNative();
        window.DestroyNative();
        EXPECT_EQ(window.closing.count, 1);
        EXPECT_EQ(window.target.destroys, 1);
        EXPECT_TRUE(D::CWindow::GetAll().empty());
    }
    {
        CTestWindow window;
        ASSERT_TRUE(window.CreateWithParent(nullptr));
        ASSERT_FALSE(D::CWindow::GetAll().empty());
    }
    EXPECT_TRUE(D::CWindow::GetAll().empty());
}

TEST_F(WindowsTest, ARefusedCreationDestroysTheNewWindow)
{
    CTestWindow window;
    window.target.accept = false;
    EXPECT_FALSE(window.CreateWithParent(nullptr));
    EXPECT_FALSE(window.HasNativeHandle());
    EXPECT_TRUE(D::CWindow::GetAll().empty());
    EXPECT_EQ(window.target.creates, 1);
    EXPECT_EQ(window.closing.count, 1);

    window.target.accept = true;
    EXPECT_TRUE(window.CreateWithParent(nullptr));
}

TEST_F(WindowsTest, ChildrenCanBeMadeInTheContentWhenTheCreationIsAnnounced)
{
    GUI::CCustomWidget child(0);
    child.SetPosition(C2DPoint(10, 20));
    child.SetSize(C2DSize(50, 40));
    CTestWindow window;
    window.SetSize(C2DSize(200, 150));
    bool created = false;
    window.target.onCreate = [&] {
        ASSERT_TRUE(window.HasNativeHandle());
        GUI::IWidget* content = window.GetContentWidget();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->GetNativeHandle(), window.Layer()->GetContentView());
        EXPECT_EQ(content->GetSize(), C2DSize(200, 150));
        created = child.Create(content);
    };
    ASSERT_TRUE(window.CreateWithParent(nullptr));
    ASSERT_TRUE(created);
    auto* view = static_cast<D::CView*>(child.GetNativeHandle());
    EXPECT_EQ(view->GetSuperview(), window.Layer()->GetContentView());
    EXPECT_EQ(view->GetFrame(), (D::SRect{10, 20, 50, 40}));
    EXPECT_EQ(child.GetParentWindow(), window.GetNativeHandle());
}

TEST_F(WindowsTest, AWidgetMadeContentGrowsTheFrameWithItsView)
{
    GUI::CCustomWidget widget(0);
    CTestWindow window;
    window.SetPosition(C2DPoint(30, 40));
    window.SetSize(C2DSize(240, 160));
    ASSERT_TRUE(window.CreateWithParent(nullptr));
    ASSERT_TRUE(widget.Create(window.GetContentWidget()));
    window.SetContentWidget(&widget, false);
    EXPECT_EQ(widget.GetSize(), C2DSize(240, 160));

    widget.SetSize(C2DSize(250, 180));
    EXPECT_EQ(window.Layer()->GetFrame(), (D::SRect{30, 40, 250, 180}));
    window.SetSize(C2DSize(100, 90));
    EXPECT_EQ(widget.GetSize(), C2DSize(100, 90));
}

TEST_F(WindowsTest, AWidgetCreatedInAWindowBecomesItsContent)
{
    CTestWindow window;
    window.SetSize(C2DSize(120, 80));
    ASSERT_TRUE(window.CreateWithParent(nullptr));
    GUI::CCustomWidget widget(0);
    ASSERT_TRUE(widget.CreateInWindow(&window));
    auto* view = static_cast<D::CView*>(widget.GetNativeHandle());
    EXPECT_EQ(view->GetSuperview(), window.Layer()->GetContentView());
    EXPECT_EQ(window.GetContentWidget(), &widget);
    EXPECT_EQ(widget.GetSize(), C2DSize(120, 80));

    // Without a native window the creation fails and the window still takes
    // the widget as its content.
    CTestWindow unopened;
    GUI::CCustomWidget other(0);
    EXPECT_FALSE(other.CreateInWindow(&unopened));
    EXPECT_FALSE(other.HasNativeHandle());
    EXPECT_EQ(unopened.GetContentWidget(), &other);
    unopened.SetContentWidget(nullptr, false);
    window.SetContentWidget(nullptr, false);
}

TEST_F(WindowsTest, AContentWidgetDestroyedByItsOwnerIsLetGo)
{
    CTestWindow window;
    ASSERT_TRUE(window.CreateWithParent(nullptr));
    auto* widget = new CSizedWidget;
    widget->SetSize(C2DSize(40, 30));
    widget->Create(window.Layer()->GetContentView());
    window.SetContentWidget(widget, false);
    delete widget;

    // The content is the content view's widget again; resizes and the
    // window's end touch no widget that has gone.
    GUI::IWidget* content = window.GetContentWidget();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetNativeHandle(), window.Layer()->GetContentView());
    window.SetSize(C2DSize(60, 50));
    EXPECT_EQ(window.GetSize(), C2DSize(60, 50));
}

TEST_F(WindowsTest, ClosingTheWindowEndsItsModalRun)
{
    CTestWindow window;
    ASSERT_TRUE(window.CreateWithParent(nullptr));
    D::CWindow* other = D::CWindow::Create(D::SRect{500, 500, 100, 100});
    CRecordingDelegate& otherView = Make("other");
    AddView(other->GetContentView(), D::SRect{0, 0, 100, 100}, &otherView);

    D::CRunLoop& loop = D::CRunLoop::Get();
    int ordinaryFires = 0;
    int modalFires = 0;
    int posted = 0;
    const auto ordinary = loop.AddTimer(0, [&] { ++ordinaryFires; });
    const auto modal = loop.AddTimer(0, [&] {
        // A few turns in, the window is closed as a user would.
        if (++modalFires == 3)
            window.Layer()->Close();
    }, D::kTimerModal);
    loop.Post([&] { ++posted; });
    D::Headless::InjectMouse(other, D::kEventLeftMouseDown, D::SPoint{10, 10});
    bool modalDuringRun = false;
    loop.Post([&] { modalDuringRun = window.IsModal() && D::CWindow::GetModalWindow() == window.Layer(); });

    window.RunModal();
    loop.RemoveTimer(ordinary);
    loop.RemoveTimer(modal);

    EXPECT_TRUE(modalDuringRun);
    EXPECT_FALSE(window.IsModal());
    EXPECT_EQ(D::CWindow::GetModalWindow(), nullptr);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(modalFires, 3);
    EXPECT_EQ(ordinaryFires, 0);
    EXPECT_EQ(window.closing.count, 1);
    // Input to the other window was dropped during the run; it is delivered again.
    EXPECT_TRUE(otherView.events.empty());
    D::Headless::InjectMouse(other, D::kEventLeftMouseDown, D::SPoint{10, 10});
    Pump();
    EXPECT_EQ(otherView.events.size(), 1u);
}

TEST_F(WindowsTest, ACommandPostedBeforeTheModalRunCanCloseIt)
{
    CTestWindow window;
    ASSERT_TRUE(window.CreateWithParent(nullptr));
    CActionCounter close([&] { window.DestroyNative(); });
    ASSERT_TRUE(window.GetThreadInvoker().InvokeAsync(&close, false));

    window.RunModal();
    EXPECT_EQ(close.count, 1);
    EXPECT_FALSE(window.IsModal());
    EXPECT_FALSE(window.HasNativeHandle());
    EXPECT_EQ(window.closing.count, 1);

    // Without a native window there is nothing to run.
    window.RunModal();
    EXPECT_FALSE(window.IsModal());
}

TEST_F(WindowsTest, AWindowDeletedFromItsOwnHandlersIsNotTouchedAgain)
{
    // Escape closes the window and the closing listener deletes it.
    {
        bool destroyed = false;
        auto* window = new CTestWindow;
        window->destroyed = &destroyed;
        window->SetCloseOnEscape(true);
        CActionCounter deleter([&] { delete window; });
        window->GetClosingProvider().AddListener(&deleter);
        ASSERT_TRUE(window->CreateWithParent(nullptr));
        D::CWindow* layer = window->Layer();
        PressEscape(layer);
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(deleter.count, 1);
        EXPECT_TRUE(D::CWindow::GetAll().empty());
    }
    // The key handler deletes the window object directly.
    {
        bool destroyed = false;
        auto* window = new CTestWindow;
        window->destroyed = &destroyed;
        window->onKeyDown = [window] { delete window; };
        ASSERT_TRUE(window->CreateWithParent(nullptr));
        D::CWindow* layer = window->Layer();
        D::Headless::InjectKey(layer, D::kEventKeyDown, u"a", u"a");
        D::Headless::InjectKey(layer, D::kEventKeyDown, u"b", u"b");
        Pump();
        EXPECT_TRUE(destroyed);
        EXPECT_TRUE(D::CWindow::GetAll().empty());
    }
    // A modal window deleted by its closing listener ends the run.
    {
        bool destroyed = false;
        auto* window = new CTestWindow;
        window->destroyed = &destroyed;
        CActionCounter deleter([&] { delete window; });
        window->GetClosingProvider().AddListener(&deleter);
        ASSERT_TRUE(window->CreateWithParent(nullptr));
        D::CRunLoop::Get().Post([window] { window->DestroyNative(); });
        window->RunModal();
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(D::CWindow::GetModalWindow(), nullptr);
    }
}

TEST_F(WindowsTest, CenterPutsTheWindowInTheMiddleOfTheMainScreen)
{
    CTestWindow window;
    window.SetSize(C2DSize(200, 100));
    GUI::CWindow::Center(window);
    EXPECT_EQ(window.GetPosition(), C2DPoint(0, 0));

    ASSERT_TRUE(window.CreateWithParent(nullptr));
    GUI::CWindow::Center(window);
    EXPECT_EQ(window.Layer()->GetFrame(), (D::SRect{860, 490, 200, 100}));
    EXPECT_EQ(window.GetPosition(), C2DPoint(860, 490));
}

} // namespace
