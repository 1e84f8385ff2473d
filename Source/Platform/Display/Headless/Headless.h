#pragma once

#include "Platform/Display/Event.h"
#include "Platform/Display/FileDialog.h"
#include "Platform/Display/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Graphics
{
class CNativeCursor;
}

// The headless back end: no display at all. One 1920 x 1080 screen at (0, 0),
// a pointer that tests set, input that tests inject (delivered at the next
// pump, as a display's events would be), windows whose pictures tests read,
// and records of the cursor, message boxes and opened documents.
namespace Platform::Display::Headless
{

// Makes the headless back end the layer's; call before anything else of the
// layer. True when it is the layer's back end afterwards.
bool Select();

void SetPointerLocation(SPoint screenPoint);

// Queues an event for the window, delivered at the next pump; the pointer
// moves to the event's location for mouse events.
void InjectEvent(CWindow* window, const EventRecord& event);
// A mouse event of the type at a point of the window (its coordinates).
void InjectMouse(CWindow* window, int type, SPoint windowPoint, uint32_t modifierFlags = 0, int clickCount = 1);
void InjectKey(CWindow* window, int type, const std::u16string& characters,
               const std::u16string& charactersIgnoringModifiers, uint32_t modifierFlags = 0);
void InjectFlagsChanged(CWindow* window, uint32_t modifierFlags);
void InjectWheel(CWindow* window, SPoint windowPoint, double deltaY, double deltaX = 0.0, uint32_t modifierFlags = 0);
// The pointer leaves the window.
void InjectPointerLeft(CWindow* window);
// The window becomes active (key) or inactive.
void InjectActivation(CWindow* window, bool active);
// Events injected and not yet delivered.
size_t GetPendingEventCount();

// A pixel of the window's picture (premultiplied 0xAARRGGBB) after painting
// what is dirty; 0 outside the picture or for null.
uint32_t GetPixel(CWindow* window, int x, int y);

Graphics::CNativeCursor* GetShownCursor();
// How often a cursor was shown.
int GetCursorShowCount();

struct MessageBoxRecord
{
    int style;
    std::string title;
    std::string text;
    // The window that owns the box (null for none).
    CWindow* owner = nullptr;
};
std::vector<MessageBoxRecord> GetMessageBoxes();
// What a message box does: every box is recorded; in the show mode the
// layer then shows its own box (which a test closes with injected input),
// in the record mode (the default) nothing shows and the call returns at
// once.
enum EMessageBoxMode
{
    kMessageBoxRecord = 0,
    kMessageBoxShow = 1,
};
void SetMessageBoxMode(EMessageBoxMode mode);
EMessageBoxMode GetMessageBoxMode();
std::vector<std::string> GetOpenedDocuments();

// File dialogs: every request that reaches the back end is recorded. A
// queued answer, oldest first, answers the next request: a path chooses it,
// null cancels. Without a queued answer the layer shows the dialog itself
// (dialog program or its own window).
void QueueFileDialogAnswer(const char* path);
std::vector<FileDialogRequest> GetFileDialogRequests();

// Forgets the message boxes, documents and file dialog requests recorded so
// far, and the file dialog answers still queued; message boxes are recorded
// only again.
void ClearRecords();

} // namespace Platform::Display::Headless
