// Push buttons and check boxes on the headless display layer: creation from
// the stored title and look, clicks by the pointer, the keyboard and
// PerformClick, the check box's handler and event order, the window's
// default button and Return, and the looks read back from the window's
// pixels.
#include "WidgetFixture.h"

#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/GUI/Widgets/Button.h"

#include "Platform/Display/Controls/Button.h"
#include "Platform/Display/Controls/Look.h"

#include <functional>
#include <memory>

using namespace WidgetTest;

namespace
{

namespace C = Platform::Display::Controls;
namespace W = Zarvo::GUI::Widgets;
using Log = std::vector<std::string>;

// Runs a function on every raise of an event.
class CCall : public Zarvo::Core::ICommand
{
public:
    explicit CCall(std::function<void()> f) : m_f(std::move(f)) {}
    void Execute() override { m_f(); }

private:
    std::function<void()> m_f;
};

class CTestCheckBox : public W::CCheckBoxBase, public G::IButtonEventsHandler
{
public:
    explicit CTestCheckBox(Log& log) : m_log(log) {}
    G::IButtonEventsHandler* GetEventsHandler() override { return this; }
    void OnClick() override
    {
        m_log.push_back(IsChecked() ? "handler on" : "handler off");
        if (onClick)
            onClick();
    }
    void InvalidateAll() override
    {
        ++invalidations;
        W::CCheckBoxBase::InvalidateAll();
    }
    D::CView* View() const { return static_cast<D::CView*>(GetNativeHandle()); }

    int invalidations = 0;
    std::function<void()> onClick;

private:
    Log& m_log;
};

class CTestButton : public W::CButton
{
public:
    D::CView* View() const { return static_cast<D::CView*>(GetNativeHandle()); }
};

class ButtonFixture : public WidgetFixture
{
protected:
    // Logs "<name>" on every click event of the control.
    template <class T> void Listen(T& control, const std::string& name)
    {
        listeners.push_back(std::make_unique<CCall>([this, name] { log.push_back(name); }));
        control.GetClickEvent().AddListener(listeners.back().get());
    }

    void Key(const std::u16string& key, uint32_t modifiers = 0)
    {
        D::Headless::InjectKey(window, D::kEventKeyDown, key, key, modifiers);
        D::Headless::InjectKey(window, D::kEventKeyUp, key, key, modifiers);
        Pump();
    }

    void Mouse(int type, D::SPoint at, int clickCount = 1)
    {
        D::Headless::InjectMouse(window, type, at, 0, clickCount);
        Pump();
    }

    uint32_t Pixel(D::SPoint origin, int dx, int dy)
    {
        window->DisplayIfNeeded();
        return D::Headless::GetPixel(window, origin.x + dx, origin.y + dy);
    }

    std::vector<std::unique_ptr<Zarvo::Core::ICommand>> listeners;
};

// Where the probes look, from a push button's top-left corner: its border,
// the second pixel of a default button's border, the focus ring, the face
// left of a short title.
constexpr int kBorderX = 0, kDefaultX = 1, kFocusX = 2, kFaceX = 4, kProbeY = 12;
// From a check box's top-left corner: inside the box clear of the tick, and
// the focus ring around the box.
constexpr int kBoxInsideX = 13, kBoxInsideY = 13, kBoxFocusX = 0, kBoxFocusY = 9;

TEST_F(ButtonFixture, ControlsTakeTheirDefaultSizeAndStoredSettingsAtCreation)
{
    CTestButton button;
    EXPECT_EQ(button.GetSize(), C2DSize(80, 25));
    button.SetTitle("Ok");
    button.SetPosition(C2DPoint(20, 20));
    CreateIn(button);
    ASSERT_NE(button.View(), nullptr);
    EXPECT_EQ(button.View()->GetFrame(), (D::SRect{20, 20, 80, 25}));
    EXPECT_EQ(C::GetButtonTitle(button.View()), "Ok");
    EXPECT_EQ(C::GetButtonType(button.View()), C::kButtonMomentaryLight);
    EXPECT_EQ(C::GetBezelStyle(button.View()), C::kBezelRounded);
    EXPECT_TRUE(button.CanBecomeKeyView());
    button.SetTitle("Apply");
    EXPECT_EQ(C::GetButtonTitle(button.View()), "Apply");
    button.SetTitle(nullptr);
    EXPECT_EQ(C::GetButtonTitle(button.View()), "");

    CTestCheckBox box(log);
    EXPECT_EQ(box.GetSize(), C2DSize(18, 18));
    EXPECT_FALSE(box.IsChecked());
    box.SetTitle("Learn");
    box.SetPushButtonLook(true);
    CreateIn(box);
    EXPECT_EQ(C::GetButtonTitle(box.View()), "Learn");
    EXPECT_EQ(C::GetButtonType(box.View()), C::kButtonPushOnPushOff);
    EXPECT_TRUE(box.CanBecomeKeyView());
    // Creation ends by invalidating the whole widget through the virtual call.
    EXPECT_EQ(box.invalidations, 1);
    box.SetPushButtonLook(false);
    EXPECT_EQ(C::GetButtonType(box.View()), C::kButtonSwitch);
    box.SetPushButtonLook(true);
    EXPECT_EQ(C::GetButtonType(box.View()), C::kButtonPushOnPushOff);
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonFixture, ButtonClicksOnceForAPressAndReleaseInsideOnly)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, D::SPoint>> events;
        int clicks;
    };
    const D::SPoint in{40, 30}, out{200, 200}, edge{99, 44};
    const Case cases[] = {
        {"inside", {{D::kEventLeftMouseDown, in}, {D::kEventLeftMouseUp, in}}, 1},
        {"last pixel", {{D::kEventLeftMouseDown, edge}, {D::kEventLeftMouseUp, edge}}, 1},
        {"released outside", {{D::kEventLeftMouseDown, in}, {D::kEventLeftMouseUp, out}}, 0},
        {"dragged out and back",
         {{D::kEventLeftMouseDown, in}, {D::kEventLeftMouseDragged, out}, {D::kEventLeftMouseDragged, in},
          {D::kEventLeftMouseUp, in}},
         1},
        {"pressed outside, released inside", {{D::kEventLeftMouseDown, out}, {D::kEventLeftMouseUp, in}}, 0},
        {"right button", {{D::kEventRightMouseDown, in}, {D::kEventRightMouseUp, in}}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestButton button;
        button.SetPosition(C2DPoint(20, 20));
        CreateIn(button);
        Listen(button, "click");
        log.clear();
        for (const auto& [type, at] : c.events)
            Mouse(type, at);
        EXPECT_EQ(static_cast<int>(log.size()), c.clicks);
        EXPECT_FALSE(C::IsButtonHighlighted(button.View()));
    }
}

TEST_F(ButtonFixture, PerformClickRaisesTheClickAsAUserClickDoes)
{
    CTestButton button;
    button.SetPosition(C2DPoint(20, 20));
    CreateIn(button);
    Listen(button, "first");
    Listen(button, "second");
    Click(D::SPoint{40, 30});
    const Log byUser = log;
    log.clear();
    button.PerformClick();
    EXPECT_EQ(log, byUser);
    EXPECT_EQ(log, (Log{"first", "second"}));
    EXPECT_FALSE(C::IsButtonHighlighted(button.View()));

    // Nothing for a disabled button, nor without a view.
    log.clear();
    button.SetEnabled(false);
    button.PerformClick();
    Click(D::SPoint{40, 30});
    CTestButton unmade;
    unmade.PerformClick();
    unmade.SetDefault(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonFixture, PushButtonShowsPressedWhileHeldOverIt)
{
    CTestButton button;
    button.SetTitle("Ok");
    const D::SPoint at{20, 20};
    button.SetPosition(C2DPoint(at.x, at.y));
    CreateIn(button);
    EXPECT_EQ(Pixel(at, kFaceX, kProbeY), C::kColourFace);
    EXPECT_EQ(Pixel(at, kBorderX, kProbeY), C::kColourBorder);
    EXPECT_EQ(Pixel(at, kDefaultX, kProbeY), C::kColourFace);

    Mouse(D::kEventLeftMouseDown, D::SPoint{40, 30});
    EXPECT_TRUE(C::IsButtonHighlighted(button.View()));
    EXPECT_EQ(Pixel(at, kFaceX, kProbeY), C::kColourFacePressed);
    Mouse(D::kEventLeftMouseDragged, D::SPoint{200, 200});
    EXPECT_EQ(Pixel(at, kFaceX, kProbeY), C::kColourFace);
    Mouse(D::kEventLeftMouseDragged, D::SPoint{41, 31});
    EXPECT_EQ(Pixel(at, kFaceX, kProbeY), C::kColourFacePressed);
    Mouse(D::kEventLeftMouseUp, D::SPoint{41, 31});
    EXPECT_EQ(Pixel(at, kFaceX, kProbeY), C::kColourFace);
}

TEST_F(ButtonFixture, FocusedButtonShowsItsRingAndSpaceClicksIt)
{
    CTestButton button;
    const D::SPoint at{20, 20};
    button.SetPosition(C2DPoint(at.x, at.y));
    CreateIn(button);
    Listen(button, "click");
    EXPECT_EQ(Pixel(at, kFocusX, kProbeY), C::kColourFace);
    button.SetFocus(true);
    ASSERT_TRUE(button.HasFocus());
    EXPECT_EQ(Pixel(at, kFocusX, kProbeY), C::kColourFocus);
    Key(u" ");
    EXPECT_EQ(log, (Log{"click"}));
    // Other keys go on up the chain: the parent view records them.
    parentDelegate.events.clear();
    Key(u"a");
    EXPECT_EQ(log, (Log{"click"}));
    EXPECT_EQ(parentDelegate.events.size(), 2u);
    button.SetFocus(false);
    EXPECT_EQ(Pixel(at, kFocusX, kProbeY), C::kColourFace);
}

TEST_F(ButtonFixture, CheckBoxChangedInCodeTellsNoOne)
{
    CTestCheckBox box(log);
    Listen(box, "click");
    box.SetChecked(true); // no view yet: nothing to change
    EXPECT_FALSE(box.IsChecked());
    CreateIn(box);
    for (bool checked : {true, true, false, true})
    {
        box.SetChecked(checked);
        EXPECT_EQ(box.IsChecked(), checked);
    }
    // Only off and on exist: a third state set on the control reads as on.
    C::SetButtonState(box.View(), -1);
    EXPECT_EQ(C::GetButtonState(box.View()), C::kButtonStateOn);
    EXPECT_TRUE(box.IsChecked());
    C::SetButtonState(box.View(), 2);
    EXPECT_EQ(C::GetButtonState(box.View()), C::kButtonStateOn);
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonFixture, UserClickTogglesTheCheckBoxTellingTheHandlerFirst)
{
    for (bool pushLook : {false, true})
    {
        SCOPED_TRACE(pushLook ? "push-button look" : "check box");
        CTestCheckBox box(log);
        box.SetPushButtonLook(pushLook);
        box.SetPosition(C2DPoint(20, 60));
        if (pushLook)
            box.SetSize(C2DSize(60, 25));
        CreateIn(box);
        Listen(box, "click");
        log.clear();
        Click(D::SPoint{28, 68});
        EXPECT_TRUE(box.IsChecked());
        Click(D::SPoint{28, 68});
        EXPECT_FALSE(box.IsChecked());
        C::PerformClick(box.View());
        EXPECT_TRUE(box.IsChecked());
        EXPECT_EQ(log, (Log{"handler on", "click", "handler off", "click", "handler on", "click"}));

        // Released outside: no change, no call.
        log.clear();
        Mouse(D::kEventLeftMouseDown, D::SPoint{28, 68});
        Mouse(D::kEventLeftMouseUp, D::SPoint{300, 250});
        EXPECT_TRUE(box.IsChecked());
        EXPECT_TRUE(log.empty());

        // The second press of a double click is a click of its own.
        Click(D::SPoint{28, 68});
        Click(D::SPoint{28, 68}, 2);
        EXPECT_TRUE(box.IsChecked());
        EXPECT_EQ(log, (Log{"handler off", "click", "handler on", "click"}));
    }
}

TEST_F(ButtonFixture, CheckBoxLooksFollowItsStateFocusAndPress)
{
    CTestCheckBox box(log);
    const D::SPoint at{20, 60};
    box.SetPosition(C2DPoint(at.x, at.y));
    CreateIn(box);
    EXPECT_EQ(Pixel(at, kBoxInsideX, kBoxInsideY), C::kColourTextBackground);
    box.SetChecked(true);
    EXPECT_EQ(Pixel(at, kBoxInsideX, kBoxInsideY), C::kColourFaceChecked);
    Mouse(D::kEventLeftMouseDown, D::SPoint{at.x + 8, at.y + 8});
    EXPECT_EQ(Pixel(at, kBoxInsideX, kBoxInsideY), C::kColourFacePressed);
    Mouse(D::kEventLeftMouseUp, D::SPoint{at.x + 8, at.y + 8});
    EXPECT_EQ(Pixel(at, kBoxInsideX, kBoxInsideY), C::kColourTextBackground);

    EXPECT_NE(Pixel(at, kBoxFocusX, kBoxFocusY), C::kColourFocus);
    box.SetFocus(true);
    EXPECT_EQ(Pixel(at, kBoxFocusX, kBoxFocusY), C::kColourFocus);

    // The push-button look: the whole face shows the state.
    box.SetPushButtonLook(true);
    box.SetChecked(true);
    EXPECT_EQ(Pixel(at, kFaceX, kProbeY / 2 + 1), C::kColourFaceChecked);
    box.SetChecked(false);
    EXPECT_EQ(Pixel(at, kFaceX, kProbeY / 2 + 1), C::kColourFace);
}

TEST_F(ButtonFixture, ReturnClicksTheDefaultButtonWhenNoViewHandlesIt)
{
    CTestButton ok, cancel;
    const D::SPoint okAt{20, 20}, cancelAt{120, 20};
    ok.SetPosition(C2DPoint(okAt.x, okAt.y));
    cancel.SetPosition(C2DPoint(cancelAt.x, cancelAt.y));
    CreateIn(ok);
    CreateIn(cancel);
    Listen(ok, "ok");
    Listen(cancel, "cancel");
    // The parent passes keys on, as a plain view does.
    parentDelegate.handles = false;

    Key(u"\r");
    EXPECT_TRUE(log.empty());

    ok.SetDefault(true);
    EXPECT_EQ(C::GetDefaultButton(window), ok.View());
    EXPECT_EQ(Pixel(okAt, kBorderX, kProbeY), C::kColourDefaultBorder);
    EXPECT_EQ(Pixel(okAt, kDefaultX, kProbeY), C::kColourDefaultBorder);
    EXPECT_EQ(Pixel(cancelAt, kDefaultX, kProbeY), C::kColourFace);
    // Stopping a button that is not the default leaves the default alone.
    cancel.SetDefault(false);
    EXPECT_EQ(C::GetDefaultButton(window), ok.View());

    Key(u"\r");
    EXPECT_EQ(log, (Log{"ok"}));
    // Also from a focused button that does not take Return itself.
    cancel.SetFocus(true);
    Key(u"\r");
    EXPECT_EQ(log, (Log{"ok", "ok"}));
    // Not with Control, not for a repeat.
    Key(u"\r", D::kModifierControl);
    D::EventRecord repeat;
    repeat.type = D::kEventKeyDown;
    repeat.characters = repeat.charactersIgnoringModifiers = u"\r";
    repeat.isRepeat = true;
    D::Headless::InjectEvent(window, repeat);
    Pump();
    EXPECT_EQ(log, (Log{"ok", "ok"}));

    // A view that handles the key keeps it.
    parentDelegate.handles = true;
    parentDelegate.acceptsFocus = true;
    ASSERT_TRUE(window->MakeFirstResponder(parentView));
    Key(u"\r");
    EXPECT_EQ(log, (Log{"ok", "ok"}));
    window->MakeFirstResponder(nullptr);

    // A disabled default button is not clicked.
    ok.SetEnabled(false);
    Key(u"\r");
    EXPECT_EQ(log, (Log{"ok", "ok"}));
    ok.SetEnabled(true);

    ok.SetDefault(false);
    EXPECT_EQ(C::GetDefaultButton(window), nullptr);
    EXPECT_EQ(Pixel(okAt, kDefaultX, kProbeY), C::kColourFace);
    Key(u"\r");
    EXPECT_EQ(log, (Log{"ok", "ok"}));
}

TEST_F(ButtonFixture, DefaultButtonManagerSwitchesWhatReturnClicks)
{
    CTestButton ok, cancel;
    ok.SetPosition(C2DPoint(20, 20));
    cancel.SetPosition(C2DPoint(120, 20));
    CreateIn(ok);
    CreateIn(cancel);
    Listen(ok, "ok");
    Listen(cancel, "cancel");
    parentDelegate.handles = false;
    G::CDefaultButtonManager manager;
    manager.SetDefaultButton(&ok);
    Key(u"\r");
    manager.SetDefaultButton(&cancel);
    EXPECT_EQ(C::GetDefaultButton(window), cancel.View());
    Key(u"\r");
    // The focus makes a registered button the default.
    ok.SetFocus(true);
    EXPECT_EQ(manager.GetDefaultButton(), &ok);
    EXPECT_EQ(C::GetDefaultButton(window), ok.View());
    Key(u"\r");
    EXPECT_EQ(log, (Log{"ok", "cancel", "ok"}));
}

TEST_F(ButtonFixture, ControlsDeletedByTheirOwnClickLeaveNothingBehind)
{
    // The Return of a dialog whose default button closes the window.
    auto ok = std::make_unique<CTestButton>();
    CreateIn(*ok);
    ok->SetDefault(true);
    listeners.push_back(std::make_unique<CCall>([&] {
        log.push_back("closing");
        ok.reset();
        window->Close();
    }));
    ok->GetClickEvent().AddListener(listeners.back().get());
    Key(u"\r");
    EXPECT_EQ(log, (Log{"closing"}));
    EXPECT_EQ(ok, nullptr);
    EXPECT_TRUE(D::CWindow::GetAll().empty()); // closed and freed

    // A check box whose handler deletes it: the click event is not raised.
    window = D::CWindow::Create(D::SRect{100, 100, 200, 100});
    window->OrderFront();
    D::CView* content = window->GetContentView();
    G::IWidget* host = G::GetWidgetOfView(content);
    auto box = std::make_unique<CTestCheckBox>(log);
    ASSERT_TRUE(box->Create(host));
    Listen(*box, "click");
    log.clear();
    box->onClick = [&] { box.reset(); };
    Click(D::SPoint{8, 8});
    EXPECT_EQ(log, (Log{"handler on"}));
    EXPECT_EQ(box, nullptr);
}

TEST_F(ButtonFixture, DefaultButtonIsForgottenWhenItsViewEnds)
{
    auto ok = std::make_unique<CTestButton>();
    CreateIn(*ok);
    ok->SetDefault(true);
    ASSERT_NE(C::GetDefaultButton(window), nullptr);
    ok->DestroyNative();
    EXPECT_EQ(C::GetDefaultButton(window), nullptr);
    // Made again, it is not the default until told.
    CreateIn(*ok);
    EXPECT_EQ(C::GetDefaultButton(window), nullptr);
    ok->SetDefault(true);
    ok.reset();
    EXPECT_EQ(C::GetDefaultButton(window), nullptr);
    Key(u"\r");

    // Only a button of the window itself can be its default.
    CTestButton other;
    CreateIn(other);
    D::CWindow* second = D::CWindow::Create(D::SRect{0, 0, 50, 50});
    C::SetDefaultButton(second, other.View());
    EXPECT_EQ(C::GetDefaultButton(second), nullptr);
    C::SetDefaultButton(window, parentView);
    EXPECT_EQ(C::GetDefaultButton(window), nullptr);
}

} // namespace
