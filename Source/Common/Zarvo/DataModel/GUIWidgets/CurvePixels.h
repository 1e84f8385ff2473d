#pragma once

#include "Zarvo/Graphics/DrawSurface.h"

#include <cmath>

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// What the plotting views (curve graph, grid, XY curves) share: the bound on
// the work of one drawing and the conversion of plotted coordinates into
// surface coordinates.

// The most samples, points or lines of one kind that one drawing takes,
// whatever the sample rate or positions count asks for: counts come from
// skin attributes and published values and must not make a drawing allocate
// or loop without bound.
constexpr int kMaxPlotCount = 65536;

// Coordinates are not clamped to the widget (the surface's clip cuts what
// lies outside), but far-away ones are brought within this many pixels of
// the origin so that they stay representable by the surfaces' integer and
// fixed-point arithmetic. Beyond the clip the difference does not show.
constexpr int kFarPixel = 1 << 22;

// Truncates a coordinate toward zero, with far values (infinities included)
// held at kFarPixel. False for NaN.
inline bool TruncToPixel(double a, int& pixel)
{
    if (std::isnan(a))
        return false;
    if (a > kFarPixel)
        pixel = kFarPixel;
    else if (a < -kFarPixel)
        pixel = -kFarPixel;
    else
        pixel = static_cast<int>(a);
    return true;
}

// Rounds a coordinate to its pixel as the views do, trunc(a + 0.5), with
// far values held at kFarPixel. False for NaN.
inline bool RoundToPixel(double a, int& pixel)
{
    return TruncToPixel(a + 0.5, pixel);
}

// A sub-pixel coordinate held within kFarPixel of the origin; NaN stays NaN.
inline float NearCoordinate(float a)
{
    if (a > static_cast<float>(kFarPixel))
        return static_cast<float>(kFarPixel);
    if (a < -static_cast<float>(kFarPixel))
        return -static_cast<float>(kFarPixel);
    return a;
}

// Stores a value that differs from the field's; true when it did.
template <class T> bool StoreChanged(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// Sets the surface's pen: colour and style.
inline void SetPen(Graphics::IDrawSurface& surface, const Graphics::CColor& color, int style)
{
    surface.SetPenColor(color);
    surface.SetPenStyle(style);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
