#pragma once

#include <cstdint>

// The X11 back end of the display layer. It talks to the X server through
// xcb on a connection of its own, made when the first window is created and
// closed when the last one ends, so that a library that never shows a window
// never connects. Embedded windows (a parent handle) are child windows of
// the host's X window; other windows are top-levels (dialogs, utility panels)
// or, flagged as pop-ups, override-redirect windows that take the pointer
// and the keyboard while they hold the layer's input grab. Events are read
// when the run loop pumps; errors arrive as replies and events and are
// tolerated (a host may destroy its window before ours).
namespace Platform::Display
{
class CWindow;
}

namespace Platform::Display::X11
{

// True when DISPLAY is set and a connection to it can be made.
bool IsAvailable();
// Makes the X11 back end the layer's; call before anything else of the
// layer. True when it is the layer's back end afterwards.
bool Select();

// Whether the back end holds a connection to the X server now.
bool IsConnected();
// The X window that shows the layer's window; 0 when it has none (no
// connection, or the window could not be made, as under a dead parent).
uint32_t GetWindowId(const CWindow* window);
// The cursor kind set on the window's X window (-1 for none yet).
int GetWindowCursorKind(const CWindow* window);

} // namespace Platform::Display::X11
