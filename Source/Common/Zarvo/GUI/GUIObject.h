#pragma once

#include "Zarvo/Containers/Iterator.h"
#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Geometry.h"
#include "Zarvo/Graphics/Graphics2D.h"

// The contracts every object of the widget toolkit offers: anything on screen
// (IObject), what native and light widgets share (IWidgetBase), a widget
// backed by a native view (IWidget) and the native side of an object
// (ISystemObject, IChildCreate). Native objects are passed as opaque handles.

namespace Zarvo
{
namespace System
{
class ITimerProvider;
class IThreadInvoker;
} // namespace System

namespace GUI
{

class ICursor;
class IEvent;
class INativeEvent;
class ILightWidget;
class IWindow;

// An opaque native window handle; null when there is none.
using NativeWindowHandle = void*;
// An opaque native view handle; null when there is none.
using NativeViewHandle = void*;

// Anything on screen: a native widget, a light widget or a window. Positions
// are relative to the parent; rectangles passed to an object are in its own
// coordinates. Setters store the value and raise their event only on change.
class IObject : public virtual Core::IEnable, public virtual Graphics::I2DSize
{
public:
    ~IObject() override = default;

    // The window that contains the object; null when there is none.
    virtual NativeWindowHandle GetParentWindow() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // The object's own flag.
    virtual bool IsVisible() const = 0;
    // Visible and on screen through all its ancestors.
    virtual bool IsShown() const = 0;
    virtual Core::IEventProvider& GetVisibilityChangedProvider() = 0;
    virtual void SetPosition(const Core::C2DPoint& position) = 0;
    // Moves by an offset; (0, 0) does nothing.
    virtual void Move(const Core::C2DPoint& offset) = 0;
    virtual Core::C2DPoint GetPosition() const = 0;
    // Above all its siblings.
    virtual void BringToFront() = 0;
    // True when the object does not paint every pixel of its area.
    virtual bool IsTransparent() const = 0;
    // True takes the keyboard focus; false gives it up, only when the object has it.
    virtual void SetFocus(bool focus) = 0;
    virtual bool HasFocus() const = 0;
    virtual Core::IEventProvider& GetFocusChangedProvider() = 0;
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
    virtual Core::IEventProvider& GetOpacityChangedProvider() = 0;
    // Raised with every mouse and keyboard event the object received, after
    // its own handling.
    virtual Core::TIArgEventProvider<const IEvent&>& GetInputEventProvider() = 0;
};

// What native and light widgets share.
class IWidgetBase : public virtual IObject
{
public:
    // The visual state; mouse over wins over focus, disabled over everything.
    enum EWidgetState
    {
        kWidgetStateDisabled = 0,
        kWidgetStateNormal = 1,
        kWidgetStateFocused = 2,
        kWidgetStateMouseOver = 3,
    };

    // How a native widget draws: straight into its view (none, card) or
    // through a cached bitmap (buffered).
    enum EOffscreenType
    {
        kOffscreenNone = 0,
        kOffscreenCard = 1,
        kOffscreenBuffered = 2,
    };

    ~IWidgetBase() override = default;

    // Takes the focus as soon as the pointer comes over the widget, provided
    // its window is the key window.
    virtual void SetAutoFocus(bool autoFocus) = 0;
    virtual bool IsAutoFocus() const = 0;
    virtual bool IsMouseOver() const = 0;
    // The point is in widget coordinates.
    virtual bool HitTest(const Core::C2DPoint& point) const = 0;
    virtual Core::TIArgEventProvider<const Core::C2DPoint&>& GetMousePositionProvider() = 0;
    virtual Core::IEventProvider& GetMouseOverChangedProvider() = 0;
    // With false the widget never reports a hit and lets the pointer through.
    virtual void SetHitTestEnabled(bool enabled) = 0;
    virtual bool IsHitTestEnabled() const = 0;
    // Marks a rectangle of the widget's coordinates for redraw.
    virtual void Invalidate(const Core::C2DRectangle& rect) = 0;
    virtual void InvalidateAll() = 0;
    // The widget keeps a clone; null removes its cursor.
    virtual void SetCursor(const ICursor* cursor) = 0;
    // The widget's own copy, or null.
    virtual ICursor* GetCursor() = 0;
    // The position relative to the native view that hosts the widget.
    virtual Core::C2DPoint GetAbsolutePosition() const = 0;
};

// The part of an object that owns a native object.
class ISystemObject
{
public:
    // Ends the native object; the framework object survives.
    virtual void DestroyNative() = 0;
    // Raised when the native object is going away.
    virtual Core::IEventProvider& GetClosingProvider() = 0;
    virtual bool HasNativeHandle() const = 0;
    virtual Core::C2DSize GetClientSize() const = 0;
    virtual Core::C2DRectangle GetClientRect() const = 0;
    virtual System::ITimerProvider& GetTimerProvider() = 0;
    virtual System::IThreadInvoker& GetThreadInvoker() = 0;
    virtual ~ISystemObject() = default;
};

// A widget backed by a native view.
class IWidget : public virtual IWidgetBase, public virtual ISystemObject
{
public:
    ~IWidget() override = default;

    // Null before creation and after destruction.
    virtual NativeViewHandle GetNativeHandle() const = 0;
    virtual void RefreshArea(const Core::C2DRectangle& rect, bool immediate) = 0;
    virtual IWidget* GetParent() = 0;
    // Moves the native view under the parent's view, keeping its position.
    virtual void SetParent(IWidget& parent) = 0;
    // A new iterator over the child views; the caller deletes it.
    virtual Containers::TIIterator<IWidget>* GetChildrenIterator() = 0;
    // Z-order: just above the sibling.
    virtual void PlaceAbove(IWidget& sibling) = 0;
    virtual bool CanBecomeKeyView() const = 0;
    virtual void SetCanBecomeKeyView(bool can) = 0;
    virtual Core::C2DPoint GetNativePosition() const = 0;
    virtual Core::C2DPoint GetScreenPosition() const = 0;
    virtual void Reserved() = 0;
    // EOffscreenType.
    virtual void SetOffscreenType(int type) = 0;
    virtual void SetImmediateRedraw(bool immediate) = 0;
};

// Creates the native object inside a parent. A false answer leaves no
// native object.
class IChildCreate
{
public:
    // In the light widget's native host, at the light widget's absolute
    // position plus the object's own.
    virtual bool CreateInLightWidget(ILightWidget* parent) = 0;
    virtual bool Create(IWidget* parent) = 0;
    // Inside the window's content, then made the window's content.
    virtual bool CreateInWindow(IWindow* parent) = 0;
    virtual ~IChildCreate() = default;
};

class ICreatableWidget : public virtual IWidget, public virtual IChildCreate
{
public:
    ~ICreatableWidget() override = default;
};

// A widget wrapped around a native view that it did not create.
class IObjectAdapter
{
public:
    // Gives the wrapped view back as it was.
    virtual void Detach() = 0;
    virtual ~IObjectAdapter() = default;
};

// The native default handling of a message that no handler consumed.
class IWindowProc
{
public:
    virtual void WindowProc(const INativeEvent& event) = 0;
    virtual ~IWindowProc() = default;
};

} // namespace GUI
} // namespace Zarvo
