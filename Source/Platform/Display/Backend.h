#pragma once

#include "Platform/Display/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform::Graphics
{
class CNativeCursor;
}

// What a display back end (headless, X11) provides to the layer. The layer
// keeps views, windows, dispatch, painting and the run loop; a back end
// brings the screen, the pointer, native windows that show the layer's
// pictures, and input, which it turns into EventRecords and hands to
// CWindow::DispatchEvent while the run loop pumps.
namespace Platform::Display
{

class CWindow;
struct FileDialogRequest;

class IBackend
{
public:
    virtual ~IBackend() = default;

    virtual SRect GetScreenFrame() = 0;
    virtual SPoint GetPointerLocation() = 0;
    virtual void ShowCursor(Graphics::CNativeCursor* cursor) = 0;
    // A message box is about to show, owned by `owner` (null for none): true
    // when the back end dealt with it itself; false lets the layer show its
    // own box.
    virtual bool ShowMessageBox(int style, const char* title, const char* text, CWindow* owner) = 0;
    // Told of every document handed to the opener.
    virtual void DocumentOpening(const char* path) = 0;
    // A file dialog is about to run: true when the back end answered it
    // itself (`chosen`, and the path when chosen, set); false lets the layer
    // show the dialog. The default answers nothing.
    virtual bool AnswerFileDialog(const FileDialogRequest&, bool& /*chosen*/, std::string& /*path*/)
    {
        return false;
    }
    // The native window (the platform's id) that a dialog of another
    // program belongs to: that of `owner` (for an embedded window its host's
    // top-level; 0 once it is gone), or with no owner given that of the key
    // window. 0 for none (the default).
    virtual uint64_t GetDialogOwner(CWindow* /*owner*/) { return 0; }

    // A descriptor that becomes readable when events wait, polled beside
    // the run loop's wake descriptor; -1 for none.
    virtual int GetEventFd() = 0;
    // Dispatches the events that wait (never blocks).
    virtual void ProcessEvents() = 0;

    // Window life and changes.
    virtual void WindowCreated(CWindow& window) = 0;
    virtual void WindowDestroyed(CWindow& window) = 0;
    // Frame, visibility, alpha, level, flags or title changed.
    virtual void WindowChanged(CWindow& window) = 0;
    // The rectangle (window coordinates) of the window's picture was painted.
    virtual void WindowPainted(CWindow& window, const SRect& rect) = 0;
    // The program made the window the key window: a back end gives its
    // native window the keyboard focus (a back end's own following of the
    // platform's focus does not come here again). The default does nothing.
    virtual void WindowMadeKey(CWindow&) {}
};

// Makes the back end the layer's; false (and the back end is dropped) once
// the layer is in use, or for null. Without a selection, first use selects
// the headless back end.
bool SelectBackend(std::unique_ptr<IBackend> backend);
// The layer's back end (selecting the headless one when none is).
IBackend& GetBackend();
// Whether a back end was selected or taken into use already: a program that
// chose one (or used the layer) before, as opposed to nobody yet.
bool IsBackendChosen();

// Waits for every opener started by OpenDocument and reaps it.
void WaitForStartedChildren();

} // namespace Platform::Display
