#include "Zarvo/GUI/Native/Conversions.h"

#include "Platform/Display/Display.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Platform/Graphics/NativeObject.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Zarvo
{
namespace GUI
{
namespace Native
{

namespace
{

namespace D = Platform::Display;

// Toward zero, pinned to the int range; NaN gives 0.
int Truncate(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

int RoundSize(double value)
{
    return Truncate(value + 0.5);
}

std::uint32_t ComponentByte(double component)
{
    // The low byte of the truncated product, computed on 64 bits so that
    // components outside 0..1 do not overflow; products too large to hold
    // exactly (and NaN) answer 0.
    if (std::isnan(component))
        return 0;
    const double product = std::trunc(255.0 * component);
    if (std::fabs(product) >= 9.0e15)
        return 0;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(product) & 0xFF);
}

} // namespace

void* AsNSView(void* handle)
{
    return handle && D::CView::IsView(handle) ? handle : nullptr;
}

void* AsNSWindow(void* handle)
{
    if (!handle)
        return nullptr;
    for (D::CWindow* window : D::CWindow::GetAll())
        if (window == handle)
            return handle;
    return nullptr;
}

void* AsNSEvent(void* handle)
{
    return D::EventRecord::IsEventRecord(handle) ? handle : nullptr;
}

void* AsNSCursor(void* handle)
{
    return Platform::Graphics::AsNativeObject(handle, Platform::Graphics::ENativeObjectKind::kCursor);
}

void* AsNSFont(void* handle)
{
    return Platform::Graphics::AsNativeObject(handle, Platform::Graphics::ENativeObjectKind::kFont);
}

void* GetMainScreen()
{
    return D::GetMainScreen();
}

NSRect GetMainScreenFrame()
{
    const D::SRect frame = static_cast<D::CScreen*>(GetMainScreen())->GetFrame();
    return NSRect{NSPoint{static_cast<double>(frame.x), static_cast<double>(frame.y)},
                  NSSize{static_cast<double>(frame.width), static_cast<double>(frame.height)}};
}

NSColor* NewNSColor(const Graphics::CColor& colour)
{
    const float factor = 1.0f / 255.0f;
    return new NSColor{colour.red * factor, colour.green * factor, colour.blue * factor, 1.0};
}

std::uint32_t GetColorFromNSColor(const NSColor* colour)
{
    if (!colour)
        return 0;
    return ComponentByte(colour->red) | (ComponentByte(colour->green) << 8) |
           (ComponentByte(colour->blue) << 16);
}

Core::C2DPoint FromNativeViewPoint(void*, const NSPoint& point)
{
    return Core::C2DPoint(Truncate(point.x), Truncate(point.y));
}

Core::C2DPoint FromNativePoint(void* object, const NSPoint& point)
{
    return FromNativeViewPoint(object, point);
}

NSPoint ToNativeViewPoint(void*, const Core::C2DPoint& point)
{
    return NSPoint{static_cast<double>(point.x), static_cast<double>(point.y)};
}

NSPoint ToNativePoint(void* object, const Core::C2DPoint& point)
{
    return ToNativeViewPoint(object, point);
}

Core::C2DRectangle FromNativeViewRect(void*, const NSRect& rect)
{
    return Core::C2DRectangle(Truncate(rect.origin.x), Truncate(rect.origin.y), RoundSize(rect.size.width),
                              RoundSize(rect.size.height));
}

Core::C2DRectangle FromNativeRect(const NSRect& rect, double)
{
    return FromNativeViewRect(nullptr, rect);
}

NSRect ToNativeViewRect(void*, const Core::C2DRectangle& rect)
{
    return NSRect{NSPoint{static_cast<double>(rect.x), static_cast<double>(rect.y)},
                  NSSize{static_cast<double>(rect.width), static_cast<double>(rect.height)}};
}

NSRect ToNativeRect(void* object, const Core::C2DRectangle& rect)
{
    return ToNativeViewRect(object, rect);
}

} // namespace Native
} // namespace GUI
} // namespace Zarvo
