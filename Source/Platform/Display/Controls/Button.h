#pragma once

#include "Platform/Display/Event.h"

#include <functional>
#include <string>

namespace Platform::Display
{
class CView;
class CViewDelegate;
class CWindow;
} // namespace Platform::Display

// Buttons that the layer draws: a push button (momentary: pressed while the
// mouse is held on it), a push-on/push-off button (each click flips it
// between off and on) and a check box (a box with a title to its right, each
// click flips it). A click is a press and a release inside the button, or
// PerformClick; it flips the state of the toggling kinds first and then runs
// the button's action. The button with the keyboard focus is clicked by
// Space; a window's default button is clicked by Return when no view of the
// window handled the key.
//
// A view becomes a button by having ButtonDelegate() as its delegate (or as
// the superclass its own delegate chains to). The functions below do nothing
// (or answer the defaults) for a null or ended view.
//
// User-interface thread only.
namespace Platform::Display::Controls
{

enum EButtonType
{
    kButtonMomentaryLight = 0,
    kButtonPushOnPushOff = 1,
    kButtonSwitch = 3,
};

enum EBezelStyle
{
    kBezelRounded = 1,
};

// Only off and on exist; any other state set is taken as on.
enum EButtonState
{
    kButtonStateOff = 0,
    kButtonStateOn = 1,
};

// The one delegate of every button view.
CViewDelegate& ButtonDelegate();

// True when the view has been made a button (any of the setters below, or
// an event through the button delegate).
bool IsButtonView(CView* view);

void SetButtonTitle(CView* view, const char* utf8Title);
std::string GetButtonTitle(CView* view);
// Kinds other than the three above are ignored.
void SetButtonType(CView* view, int type);
int GetButtonType(CView* view);
void SetBezelStyle(CView* view, int style);
int GetBezelStyle(CView* view);
// Changes the state without running the action.
void SetButtonState(CView* view, int state);
int GetButtonState(CView* view);
// Whether the button shows pressed (held down with the pointer on it).
bool IsButtonHighlighted(CView* view);
// What a click runs (after the state of a toggling button flipped). An empty
// function runs nothing.
void SetButtonAction(CView* view, std::function<void()> action);
// Clicks the button as the user would: it shows pressed for a moment, flips
// a toggling state and runs the action. Nothing for a disabled button.
void PerformClick(CView* view);

// The window's default button: drawn with a stronger border and clicked by
// Return. A view that is not a button of that window is refused; null
// leaves the window without one. The entry goes when the view ends or
// leaves the window.
void SetDefaultButton(CWindow* window, CView* view);
CView* GetDefaultButton(CWindow* window);
// A Return key-down (without Control, Option or Command, not a repeat) that
// no view handled: clicks the window's enabled, shown default button. True
// when it clicked one.
bool HandleDefaultButtonKey(CWindow& window, const EventRecord& event);

} // namespace Platform::Display::Controls
