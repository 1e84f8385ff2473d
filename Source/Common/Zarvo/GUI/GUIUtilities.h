#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Geometry.h"
#include "Zarvo/Graphics/DrawSurface.h"

#include <list>
#include <string>
#include <vector>

// Free functions the framework calls without knowing the platform: system
// colours and cursors, the pointer, message boxes, a native window's opacity
// and the re-parenting of native views. Native objects are opaque handles:
// the display layer's views, windows and cursors. A handle that belongs to a
// framework object goes through that object.
//
// User-interface thread only.
namespace Zarvo
{
namespace GUI
{

class IButton;

// A colour of the system's palette: kind 0 text, kinds 1 and 2 the text
// background; any other kind black.
Graphics::CColor GetSystemColor(int kind);
// A new system cursor of the kind for the caller (other kinds: the arrow).
void* GetSystemCursor(int kind);
// Cursors from files are not made: always null.
void* LoadCursor(const char* fileName);
// The pointer in screen coordinates (top-left of the main screen).
Core::C2DPoint GetMouseLocation();
// Makes the cursor the current one unless it already is.
void SetCursor(void* cursor);
// The current cursor, not retained for the caller.
void* GetCurrentCursor();
// Modal message boxes with the title as headline and the text below it
// (null texts show empty), dialogs of the window that shows the parent (a
// native view handle, such as a widget's GetNativeHandle; none for null or a
// view in no window).
void ShowErrorMessage(void* parent, const char* text, const char* title);
void ShowWarningMessage(void* parent, const char* text, const char* title);
void ShowInformationMessage(void* parent, const char* text, const char* title);

// A message box that was asked for and kept (see CMessageKeeper): style 2
// for errors, 0 warnings, 1 information.
struct SKeptMessage
{
    int style = 1;
    std::string title;
    std::string text;
};

// While a keeper lives, the message boxes asked for on its thread are not
// shown but appended to its list (a nested keeper takes them from the outer
// one while it lives). For work done where no one can answer a box: an
// editor built before any window of the host shows it.
class CMessageKeeper
{
public:
    explicit CMessageKeeper(std::vector<SKeptMessage>& kept);
    ~CMessageKeeper();
    CMessageKeeper(const CMessageKeeper&) = delete;
    CMessageKeeper& operator=(const CMessageKeeper&) = delete;

    // Whether boxes asked for on this thread are kept now.
    static bool IsKeeping();

private:
    std::vector<SKeptMessage>* m_pKept;
    CMessageKeeper* m_pPrevious;
};

// While an owner scope lives, the boxes asked for on its thread with a
// parent that no window shows (a widget whose views are not made yet, such
// as a skin window reporting its pre-parse) belong to the scope's parent.
class CMessageOwnerScope
{
public:
    explicit CMessageOwnerScope(void* parent);
    ~CMessageOwnerScope();
    CMessageOwnerScope(const CMessageOwnerScope&) = delete;
    CMessageOwnerScope& operator=(const CMessageOwnerScope&) = delete;

private:
    void* m_pParent;
    CMessageOwnerScope* m_pPrevious;
    friend struct SMessageRouting;
};

// Shows the kept boxes, oldest first, as dialogs of the window that shows
// the parent, and empties the list.
void ShowKeptMessages(void* parent, std::vector<SKeptMessage>& kept);

// Whether the native view is shown in a window (a view of no window, or no
// view, is not).
bool IsViewInWindow(void* view);
// True when the window's opacity is exactly 1.
bool IsWindowOpaque(void* window);
// The window's opacity, unclamped.
void SetWindowOpacity(void* window, float opacity);
// Moves the view under the parent view keeping its position: through the
// child widget's SetParent when both belong to widgets.
void SetWidgetParent(void* view, void* parentView);
// A point in screen coordinates into the view's; unchanged when the view has
// no window.
void ScreenToView(void* view, Core::C2DPoint& point);

// Which button of a window is the default one. A registered button becomes
// the default whenever its focus changes, so the button that gains the focus
// ends as the default (its window reports the loss before the gain). A
// registered button that is a widget root is forgotten when it is destroyed
// (and stops being the default), so the manager may outlive it.
class CDefaultButtonManager
{
public:
    CDefaultButtonManager() = default;
    // Stops listening to the living buttons' focus; the buttons are not told.
    virtual ~CDefaultButtonManager();
    CDefaultButtonManager(const CDefaultButtonManager&) = delete;
    CDefaultButtonManager& operator=(const CDefaultButtonManager&) = delete;

    // Null forgets the current default (no button is told). Otherwise
    // registers the button once, tells the current default to stop being it,
    // then the button to become it.
    void SetDefaultButton(IButton* button);
    IButton* GetDefaultButton() const { return m_defaultButton; }

private:
    class CButtonFocusCommand : public Core::ICommand
    {
    public:
        CButtonFocusCommand(CDefaultButtonManager& manager, IButton& button)
            : m_manager(manager), m_button(button)
        {
        }
        void Execute() override { m_manager.SetDefaultButton(&m_button); }

    private:
        CDefaultButtonManager& m_manager;
        IButton& m_button;
    };

    // Forgets its button when the button is being destroyed.
    class CButtonGoneCommand : public Core::ICommand
    {
    public:
        CButtonGoneCommand(CDefaultButtonManager& manager, IButton& button)
            : m_manager(manager), m_button(button)
        {
        }
        // Deletes this command: nothing of it is touched after the call.
        void Execute() override { m_manager.ForgetButton(&m_button); }

    private:
        CDefaultButtonManager& m_manager;
        IButton& m_button;
    };

    // The button's events are kept from its registration on, so that a
    // button in the middle of its destruction is not called.
    struct SEntry
    {
        IButton* button;
        Core::ICommand* focusCommand;
        Core::IEventProvider* focusEvent;
        // Both null for a button whose destruction cannot be observed.
        Core::ICommand* goneCommand;
        Core::IEventProvider* destroyingEvent;
    };

    void AddButton(IButton* button);
    // Stops listening to the button and drops it (and the default when it is
    // the button); the button is not told.
    void ForgetButton(IButton* button);

    IButton* m_defaultButton = nullptr;
    std::list<SEntry> m_buttons;
};

} // namespace GUI
} // namespace Zarvo
