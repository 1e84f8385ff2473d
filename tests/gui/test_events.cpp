// Forwarding targets, the translated mouse event and the data model's open
// commands run over the widget interfaces.

#include "GUITestSupport.h"

#include "Zarvo/DataModel/Wrappers/OpenCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace ZarvoTest;

// Records the name of every handler called.
class CRecordingMouseTarget : public G::IMouseTarget
{
public:
    std::vector<std::string> calls;
    void OnLeftButtonDown(const G::IMouseEvent&) override { calls.push_back("LeftButtonDown"); }
    void OnLeftButtonUp(const G::IMouseEvent&) override { calls.push_back("LeftButtonUp"); }
    void OnLeftClick(const G::IMouseEvent&) override { calls.push_back("LeftClick"); }
    void OnLeftDoubleClick(const G::IMouseEvent&) override { calls.push_back("LeftDoubleClick"); }
    void OnRightButtonDown(const G::IMouseEvent&) override { calls.push_back("RightButtonDown"); }
    void OnRightButtonUp(const G::IMouseEvent&) override { calls.push_back("RightButtonUp"); }
    void OnRightClick(const G::IMouseEvent&) override { calls.push_back("RightClick"); }
    void OnRightDoubleClick(const G::IMouseEvent&) override { calls.push_back("RightDoubleClick"); }
    void OnMouseEnter(const G::IMouseEvent&) override { calls.push_back("MouseEnter"); }
    void OnMouseHover(const G::IMouseEvent&) override { calls.push_back("MouseHover"); }
    void OnMouseInside(const G::IMouseEvent&) override { calls.push_back("MouseInside"); }
    void OnMouseLeave(const G::IMouseEvent&) override { calls.push_back("MouseLeave"); }
    void OnMouseMove(const G::IMouseEvent&) override { calls.push_back("MouseMove"); }
    void OnMouseWheel(const G::IMouseWheelEvent&) override { calls.push_back("MouseWheel"); }
};

void SendAllMouse(G::IMouseTarget& target)
{
    CTestMouseEvent event(C2DPoint(1, 2));
    CTestWheelEvent wheel;
    target.OnLeftButtonDown(event);
    target.OnLeftButtonUp(event);
    target.OnLeftClick(event);
    target.OnLeftDoubleClick(event);
    target.OnRightButtonDown(event);
    target.OnRightButtonUp(event);
    target.OnRightClick(event);
    target.OnRightDoubleClick(event);
    target.OnMouseEnter(event);
    target.OnMouseHover(event);
    target.OnMouseInside(event);
    target.OnMouseLeave(event);
    target.OnMouseMove(event);
    target.OnMouseWheel(wheel);
}

TEST(MouseTarget, ForwardsAllFourteenHandlersAndSwallowsThemWithoutATarget)
{
    CRecordingMouseTarget recorder;
    G::CMouseTarget forwarding(&recorder);
    SendAllMouse(forwarding);
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"LeftButtonDown", "LeftButtonUp", "LeftClick", "LeftDoubleClick",
                                        "RightButtonDown", "RightButtonUp", "RightClick", "RightDoubleClick",
                                        "MouseEnter", "MouseHover", "MouseInside", "MouseLeave", "MouseMove",
                                        "MouseWheel"}));

    G::CMouseTarget empty(nullptr);
    SendAllMouse(empty); // nothing to reach, nothing to crash
}

class CAcceptingKeyboardTarget : public G::IKeyboardTarget
{
public:
    int keys = 0;
    int focusChanges = 0;
    void OnKeyDown(const G::IKeyEvent&) override { ++keys; }
    void OnKeyUp(const G::IKeyEvent&) override { ++keys; }
    void OnKeyChar(const G::IKeyEvent&) override { ++keys; }
    bool AcceptsKey(const G::IKeyEvent&) override { return true; }
    void OnFocusGained(const G::IEvent&) override { ++focusChanges; }
    void OnFocusLost(const G::IEvent&) override { ++focusChanges; }
};

TEST(KeyboardTarget, ForwardsAndAnswersTheWrappedTargetOrRefusesKeysWithoutOne)
{
    CTestKeyEvent key;
    CTestEvent event;
    CAcceptingKeyboardTarget accepting;
    G::CKeyboardTarget forwarding(&accepting);
    EXPECT_TRUE(forwarding.AcceptsKey(key));
    forwarding.OnKeyDown(key);
    forwarding.OnKeyUp(key);
    forwarding.OnKeyChar(key);
    forwarding.OnFocusGained(event);
    forwarding.OnFocusLost(event);
    EXPECT_EQ(accepting.keys, 3);
    EXPECT_EQ(accepting.focusChanges, 2);

    G::CKeyboardTarget empty(nullptr);
    EXPECT_FALSE(empty.AcceptsKey(key));
    empty.OnKeyDown(key);
    empty.OnFocusLost(event);
}

TEST(TranslatedMouseEvent, MovesThePositionAndKeepsButtonsAndModifiers)
{
    const CTestMouseEvent wrapped(C2DPoint(15, 25), 1u << G::kButtonRight, 1u << G::kModifierShift);
    G::Private::CTranslatedMouseEvent translated(wrapped);
    EXPECT_EQ(translated.GetPosition(), C2DPoint(15, 25));
    translated.SetOffset(C2DPoint(-10, -20));
    EXPECT_EQ(translated.GetPosition(), C2DPoint(5, 5));
    for (int index = -1; index <= 3; ++index)
    {
        EXPECT_EQ(translated.IsButtonDown(index), wrapped.IsButtonDown(index)) << index;
        EXPECT_EQ(translated.IsModifierDown(index), wrapped.IsModifierDown(index)) << index;
    }
    EXPECT_TRUE(translated.IsAnyButtonDown());
    EXPECT_EQ(&translated.GetNativeEvent(), &wrapped.GetNativeEvent());
}

// Records which native messages reach the native class.
class CRecordingWindowProc : public G::IWindowProc
{
public:
    int calls = 0;
    void WindowProc(const G::INativeEvent&) override { ++calls; }
};

TEST(NativeTargets, HandTheNativeMessageBackExceptWhereTheClassHasNoHandling)
{
    CRecordingWindowProc proc;
    G::CNativeMouseTarget mouse(proc);
    SendAllMouse(mouse);
    // Right click, enter, hover and leave have no native handling.
    EXPECT_EQ(proc.calls, 10);

    CRecordingWindowProc keyProc;
    G::CNativeKeyboardTarget keyboard(keyProc);
    CTestKeyEvent key;
    EXPECT_FALSE(keyboard.AcceptsKey(key));
    keyboard.OnKeyDown(key);
    keyboard.OnFocusGained(CTestEvent());
    EXPECT_EQ(keyProc.calls, 2);

    CRecordingWindowProc handlerProc;
    G::CNativeWidgetEventsHandler handler(handlerProc);
    G::CWidgetEventsTarget forwarding(handler);
    struct : G::IWindowCreateEvent, CTestEvent
    {
    } create;
    EXPECT_TRUE(forwarding.OnCreate(create));
    forwarding.OnDestroy(CTestEvent());
    EXPECT_EQ(handlerProc.calls, 0);
    forwarding.OnMovedToWindow(CTestEvent());
    EXPECT_EQ(handlerProc.calls, 1);
}

// A creatable widget that records how it was opened.
class CTestCreatable : public virtual G::ICreatableWidget, public CTestHost
{
public:
    std::string opened;
    G::IWidget* above = nullptr;
    bool CreateInLightWidget(G::ILightWidget*) override
    {
        opened = "light";
        return true;
    }
    bool Create(G::IWidget*) override
    {
        opened = "widget";
        return true;
    }
    bool CreateInWindow(G::IWindow*) override
    {
        opened = "window";
        return true;
    }
    void PlaceAbove(G::IWidget& sibling) override { above = &sibling; }
};

TEST(OpenCommands, OpenInTheParentKindAndPlaceAboveTheSibling)
{
    CTestCreatable inWidget;
    CTestHost parent;
    CTestHost below;
    TOpenWidgetCommand<G::IWidget> openInWidget(&inWidget, &parent, &below);
    openInWidget.Execute();
    EXPECT_EQ(inWidget.opened, "widget");
    EXPECT_EQ(inWidget.above, &below);

    CTestCreatable inLight;
    CProbeWidget lightParent(Gr::CColor{0, 0, 0}, C2DSize(10, 10));
    TOpenWidgetCommand<G::ILightWidget> openInLight(&inLight, &lightParent, nullptr);
    openInLight.Execute();
    EXPECT_EQ(inLight.opened, "light");
    EXPECT_EQ(inLight.above, nullptr);

    CTestCreatable tooltip;
    TOpenWindowCommand<G::IWidget> openTooltip(&tooltip, &parent);
    openTooltip.Execute();
    EXPECT_EQ(tooltip.opened, "widget");
}

} // namespace
