#pragma once

// The key-view loop of a window: Tab and Shift+Tab move the keyboard focus
// along the views that can take it (the delegate's CanBecomeKeyView and
// AcceptsFirstResponder, shown and enabled), in reading order by their
// top-left corners in window coordinates (top to bottom, then left to right,
// then the order of the view tree), wrapping around at either end.
namespace Platform::Display
{
class CWindow;
struct EventRecord;
} // namespace Platform::Display

namespace Platform::Display::Controls
{

// Makes the next (or previous) key view after the first responder the first
// responder, skipping views that refuse; from the window's start (or end)
// when there is no first responder. False when no view took the focus.
bool SelectNextKeyView(CWindow& window, bool backwards);

// The window's handling of a key that no view took: a key down of Tab
// (forwards) or Shift+Tab (backwards), without Command or Option, moves the
// focus. True when the key was one of those.
bool HandleKeyViewLoopKey(CWindow& window, const EventRecord& event);

} // namespace Platform::Display::Controls
