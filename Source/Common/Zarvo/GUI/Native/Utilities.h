#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Geometry.h"

// The free functions through which the framework's widgets, windows and
// utility calls talk to the display layer about one window or view at a
// time. Handles are opaque: a window handle is narrowed with AsNSWindow and a
// view handle with AsNSView, and a handle of another kind acts as null, for
// which setters do nothing and readers answer null, false, zero or (0, 0)
// (except where noted).
//
// Coordinates are the framework's (top-left, y downwards) throughout: the
// layer measures the same way, so positions pass unchanged.
//
// User-interface thread only.
namespace Zarvo
{
namespace GUI
{

class IWidget;

namespace Native
{

// Links between a view or window and the framework object that owns it.
IWidget* GetWidgetObject(void* view);
void SetWidgetObject(void* view, IWidget* widget);
void* GetWindowObject(void* window);
void SetWindowObject(void* window, void* object);

// Windows.
bool IsKeyWindow(void* window);
void* GetParentWindow(void* window);
// True when the alpha value is exactly 1.
bool GetWindowAlpha(void* window);
bool IsWindowVisible(void* window);
void SetWindowTitle(void* window, const char* title);
void GetWindowTitle(void* window, Core::CCharString& title);
// Unclamped.
void SetWindowAlpha(void* window, float alpha);
void MakeKeyWindow(void* window);
void OrderFrontAndMakeKey(void* window);
// Above normal windows, shown and made key.
void RaiseWindow(void* window);
void ShowWindow(void* window, bool show);
// Out of its parent window first, then closed.
void CloseWindow(void* window);
void MoveWindowBy(void* window, const Core::C2DPoint& offset);
// The top-left corner to the point (screen coordinates); the size stays.
void SetWindowPosition(void* window, const Core::C2DPoint& point);
// The top-left corner stays.
void SetWindowSize(void* window, const Core::C2DSize& size);
Core::C2DSize GetWindowFrameSize(void* window);
// The content area in screen coordinates (the whole frame: windows have no
// decoration).
Core::C2DRectangle GetWindowClientRect(void* window);
Core::C2DSize GetWindowClientSize(void* window);
// Window coordinates to screen coordinates and back; unchanged for null.
Core::C2DPoint WindowToScreen(void* window, const Core::C2DPoint& point);
Core::C2DPoint GetWindowScreenPosition(void* window);
Core::C2DPoint ScreenToWindow(void* window, const Core::C2DPoint& point);
// The view that fills the window (a Platform::Display::CView), in which the
// window's widgets are made.
void* GetWindowContentView(void* window);

// Views.
// The view is its window's first responder and the window is the key window.
bool HasKeyFocus(void* view);
void* GetViewWindow(void* view);
// Null for a window's content view.
void* GetParentView(void* view);
bool IsViewOpaque(void* view);
// Neither hidden nor under a hidden ancestor; true for null.
bool IsViewShown(void* view);
// The view becomes its window's first responder and the window the key
// window; nothing without a window.
void FocusView(void* view);
// The view gives up first responder when it has it.
void UnfocusView(void* view);
void SetViewEnabled(void* view, bool enabled);
void SetViewVisible(void* view, bool visible);
void InvalidateView(void* view);
void InvalidateViewRect(void* view, const Core::C2DRectangle& rect);
// A visible view answers at the point (view coordinates).
bool HitTestView(void* view, const Core::C2DPoint& point);
void RemoveView(void* view);
void BringViewToFront(void* view);
void PlaceViewAbove(void* view, void* other);
// Nothing for (0, 0); else moves and redraws.
void MoveViewBy(void* view, const Core::C2DPoint& offset);
// The top-left corner in the superview; (0, 0) for a content view.
Core::C2DPoint GetViewPosition(void* view);
// Nothing for a window's content view; else moves and redraws.
void SetViewPosition(void* view, const Core::C2DPoint& point);
// A window's content view resizes its window by the same change (top edge
// kept); another view keeps its top-left corner.
void SetViewSize(void* view, const Core::C2DSize& size);
// Nothing when the parent already is the superview; else the view moves
// under the parent keeping its position, and both are redrawn.
void SetViewParent(void* view, void* parent);
Core::C2DSize GetViewFrame(void* view);
Core::C2DRectangle GetViewClientRect(void* view);
// View coordinates to screen coordinates and back; unchanged for null or a
// view outside a window.
Core::C2DPoint ViewToScreen(void* view, const Core::C2DPoint& point);
Core::C2DPoint GetViewScreenPosition(void* view);
Core::C2DPoint ScreenToView(void* view, const Core::C2DPoint& point);

// Cursors, pointer, message boxes.
// A new cursor of the kind for the caller (Platform::Graphics::Release).
void* GetSystemCursor(int kind);
// Not retained for the caller.
void* GetCurrentCursor();
// Nothing when it already is the current one.
void SetCursor(void* cursor);
// Cursors from files are not made: null.
void* LoadCursor(const char* fileName);
// Screen coordinates, top-left of the main screen.
Core::C2DPoint GetMouseLocation();
// Style 2 for errors, 0 warnings, 1 information. The box is a dialog of the
// window that shows `parentView` (a native view handle; none for null, a
// view in no window or anything that is no view).
void ShowMessageBox(int style, const char* title, const char* text, void* parentView = nullptr);
// Whether the handle is a view that a window shows.
bool IsViewInWindow(void* view);

// Opens a document or web address with the desktop's opener; true when the
// opener started.
bool OpenDocument(const char* path);

// Empty: the layer needs no pools; kept for callers that bracket their work.
void CreateAutoreleasePool(void*& pool);
void ReleaseAutoreleasePool(void*& pool);

} // namespace Native
} // namespace GUI
} // namespace Zarvo
