#pragma once

#include "Zarvo/GUI/GUIObject.h"

// The common implementation of IWidget for widgets backed by a view of the
// display layer. It keeps the widget's properties while no view exists,
// applies each to the view when there is one, and owns the widget's events.
// Invalidating a rectangle, refreshing, the key-view, offscreen and timer
// operations, the thread invoker, the child iterator and WindowProc are the
// derived widget's.
namespace Zarvo
{
namespace GUI
{

class CWidgetRoot : public virtual IWidget, public virtual IWindowProc
{
public:
    CWidgetRoot() = default;
    // Raises the destroying event first; the view is not ended here (the
    // derived widget has already detached it).
    ~CWidgetRoot() override;
    CWidgetRoot(const CWidgetRoot&) = delete;
    CWidgetRoot& operator=(const CWidgetRoot&) = delete;

    // IEnable.
    bool IsEnabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override;
    Core::IEventProvider& GetEnableChangedEvent() override { return m_enableEvent; }

    // IObject.
    NativeWindowHandle GetParentWindow() const override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_visible; }
    bool IsShown() const override;
    Core::IEventProvider& GetVisibilityChangedProvider() override { return m_visibilityEvent; }
    void SetPosition(const Core::C2DPoint& position) override;
    void Move(const Core::C2DPoint& offset) override;
    Core::C2DPoint GetPosition() const override;
    void BringToFront() override;
    bool IsTransparent() const override;
    // False gives up the keyboard focus when the widget has it.
    void SetFocus(bool focus) override;
    bool HasFocus() const override;
    Core::IEventProvider& GetFocusChangedProvider() override { return m_focusEvent; }
    // Clamped to 0..1.
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_opacity; }
    Core::IEventProvider& GetOpacityChangedProvider() override { return m_opacityEvent; }
    Core::TIArgEventProvider<const IEvent&>& GetInputEventProvider() override { return m_inputEvent; }

    // IWidgetBase.
    void SetAutoFocus(bool autoFocus) override { m_autoFocus = autoFocus; }
    bool IsAutoFocus() const override { return m_autoFocus; }
    bool IsMouseOver() const override { return m_mouseOver; }
    bool HitTest(const Core::C2DPoint& point) const override;
    Core::TIArgEventProvider<const Core::C2DPoint&>& GetMousePositionProvider() override
    {
        return m_mousePositionEvent;
    }
    Core::IEventProvider& GetMouseOverChangedProvider() override { return m_mouseOverEvent; }
    void SetHitTestEnabled(bool enabled) override { m_hitTestEnabled = enabled; }
    bool IsHitTestEnabled() const override { return m_hitTestEnabled; }
    void InvalidateAll() override;
    void SetCursor(const ICursor* cursor) override;
    ICursor* GetCursor() override { return m_cursor; }
    Core::C2DPoint GetAbsolutePosition() const override { return GetNativePosition(); }

    // IWidget.
    NativeViewHandle GetNativeHandle() const override { return m_view; }
    IWidget* GetParent() override;
    void SetParent(IWidget& parent) override;
    void PlaceAbove(IWidget& sibling) override;
    Core::C2DPoint GetNativePosition() const override;
    Core::C2DPoint GetScreenPosition() const override;

    // ISystemObject and I2DSize.
    void DestroyNative() override;
    Core::IEventProvider& GetClosingProvider() override { return m_closingEvent; }
    bool HasNativeHandle() const override { return m_view != nullptr; }
    void SetSize(const Core::C2DSize& size) override;
    Core::C2DSize GetSize() const override;
    Core::IEventProvider& GetSizeChangedProvider() const override { return m_sizeEvent; }
    Core::C2DSize GetClientSize() const override;
    Core::C2DRectangle GetClientRect() const override;

    // Raised first thing when the widget is destroyed.
    Core::IEventProvider& GetDestroyingProvider() { return m_destroyingEvent; }

protected:
    // The derived widget sets the view it made (or null once it has gone).
    void SetNativeView(NativeViewHandle view) { m_view = view; }
    // Maintained by the derived widget from the pointer's tracking.
    void SetMouseOverFlag(bool mouseOver) { m_mouseOver = mouseOver; }
    // Raised by the derived widget when its view gains or loses the focus.
    void NotifyFocusChanged() { m_focusEvent.Notify(); }
    // For the derived widget when the view changed a state by itself: the
    // flag is stored and the event raised only on a change.
    void SetVisibleFlag(bool visible);
    void SetEnabledFlag(bool enabled);
    void NotifyMouseOverChanged() { m_mouseOverEvent.Notify(); }
    void NotifySizeChanged() { m_sizeEvent.Notify(); }
    void NotifyClosing() { m_closingEvent.Notify(); }
    void NotifyInput(const IEvent& event) { m_inputEvent.Notify(event); }

private:
    NativeViewHandle m_view = nullptr;
    ICursor* m_cursor = nullptr;
    Core::CEventProvider m_mouseOverEvent;
    bool m_mouseOver = false;
    Core::CEventProvider m_destroyingEvent;
    Core::CEventProvider m_closingEvent;
    mutable Core::CEventProvider m_sizeEvent;
    Core::CEventProvider m_focusEvent;
    Core::TArgEventProvider<const Core::C2DPoint&> m_mousePositionEvent;
    Core::TArgEventProvider<const IEvent&> m_inputEvent;
    Core::CEventProvider m_opacityEvent;
    Core::CEventProvider m_enableEvent;
    Core::CEventProvider m_visibilityEvent;
    bool m_enabled = true;
    mutable Core::C2DSize m_size;
    bool m_visible = true;
    mutable Core::C2DPoint m_position;
    float m_opacity = 1.0f;
    bool m_hitTestEnabled = true;
    bool m_autoFocus = false;
};

} // namespace GUI
} // namespace Zarvo
