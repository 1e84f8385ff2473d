#pragma once

#include "Zarvo/Core/Geometry.h"
#include "Zarvo/Graphics/DrawSurface.h"

#include <cstdint>

// Crossing between the display layer's objects and the framework's values:
// class tests on opaque handles, colours, the main screen and coordinates.
//
// The layer's views, windows and screen all measure from the top-left corner
// with y downwards, as the framework does, so the coordinate conversions only
// truncate toward zero (sizes read from the layer are rounded to nearest);
// a framework value converted to the layer's and back is unchanged. Values
// outside the int range (and NaN) are pinned to the range (NaN gives 0)
// instead of overflowing.
//
// User-interface thread only; no state.
namespace Zarvo
{
namespace GUI
{
namespace Native
{

// The layer's geometry in doubles.
struct NSPoint
{
    double x = 0.0;
    double y = 0.0;
};

struct NSSize
{
    double width = 0.0;
    double height = 0.0;
};

struct NSRect
{
    NSPoint origin;
    NSSize size;
};

// A colour of the layer: components 0..1.
struct NSColor
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
};

// The handle when it is a live object of that kind, else null; null stays null.
// Events are the layer's input records (Platform::Display::EventRecord),
// cursors and fonts the native cursors and fonts of Platform::Graphics.
void* AsNSView(void* handle);
void* AsNSWindow(void* handle);
void* AsNSEvent(void* handle);
void* AsNSCursor(void* handle);
void* AsNSFont(void* handle);

// The layer's first screen (a Platform::Display::CScreen); never null.
void* GetMainScreen();
// The frame of that screen.
NSRect GetMainScreenFrame();

// A new colour for the caller (who deletes it): each byte times 1/255 (a
// single-precision factor), alpha 1.
NSColor* NewNSColor(const Graphics::CColor& colour);
// The colour packed with R in the lowest byte, then G, then B: each component
// times 255, truncated and reduced to its low byte. Black for null.
std::uint32_t GetColorFromNSColor(const NSColor* colour);

// Points: truncated toward zero. The view or object may be null.
Core::C2DPoint FromNativeViewPoint(void* view, const NSPoint& point);
Core::C2DPoint FromNativePoint(void* object, const NSPoint& point);
NSPoint ToNativeViewPoint(void* view, const Core::C2DPoint& point);
NSPoint ToNativePoint(void* object, const Core::C2DPoint& point);

// Rectangles: the origin truncated, width and height rounded to nearest
// (trunc(size + 0.5)).
Core::C2DRectangle FromNativeViewRect(void* view, const NSRect& rect);
// The container's height does not matter on top-left coordinates.
Core::C2DRectangle FromNativeRect(const NSRect& rect, double containerHeight);
NSRect ToNativeViewRect(void* view, const Core::C2DRectangle& rect);
NSRect ToNativeRect(void* object, const Core::C2DRectangle& rect);

} // namespace Native
} // namespace GUI
} // namespace Zarvo
