#pragma once

#include "Platform/Display/Geometry.h"

namespace Platform::Graphics
{
class CNativeCursor;
}

// What the display layer offers beside views, windows and the run loop: the
// screen, the pointer, the cursor, message boxes and opening documents.
// User-interface thread only, except where noted.
namespace Platform::Display
{

class CWindow;

// A screen of the layer. There is one, the main screen; it lives as long as
// the process.
class CScreen
{
public:
    // Its frame (top-left origin).
    SRect GetFrame() const;
};
// The first screen: the main screen. Never null.
CScreen* GetMainScreen();

// The main screen's frame (top-left origin).
SRect GetScreenFrame();
// The pointer in screen coordinates.
SPoint GetPointerLocation();

// The cursor shown over the layer's windows. SetCursor keeps a reference to
// the cursor until another replaces it; null shows the arrow.
void SetCursor(Graphics::CNativeCursor* cursor);
// The cursor set last (null before any), not retained for the caller.
Graphics::CNativeCursor* GetCurrentCursor();

enum EMessageBoxStyle
{
    kMessageBoxWarning = 0,
    kMessageBoxInformation = 1,
    kMessageBoxCritical = 2,
};
// A modal message box with a headline (title) and a text; null texts show
// empty. Unless the back end deals with it, the layer's own box shows
// (application-modal, Controls/MessageBoxWindow.h), a dialog of `owner` when
// one is given (a child window of it, kept with the owner's top-level by the
// window manager). Returns when it is dismissed.
void ShowMessageBox(int style, const char* title, const char* text, CWindow* owner = nullptr);

// Opens a document or web address with the desktop's opener (xdg-open),
// started directly with the path as its one argument (no shell) and not
// waited for; the finished opener is reaped at a later pump. True when the
// opener started; false for a null or empty path or when it cannot start.
bool OpenDocument(const char* path);

} // namespace Platform::Display
