#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/GUI/Events.h"
#include "Zarvo/GUI/GUIObject.h"
#include "Zarvo/GUI/GUIUtilities.h"

// Top-level windows as the rest of the framework sees them, and the root that
// implements them once for every window: it keeps every property in the
// object, so that properties can be set before the native window exists,
// applies them to the native window when there is one, and raises the change
// events. The native window itself (creation, notifications, keys,
// destruction) is the native window class's (Native/NativeWindow.h).
//
// User-interface thread only; listeners run synchronously.
namespace Zarvo
{
namespace GUI
{

class CDefaultButtonManager;

class IWindow : public virtual IObject, public virtual ISystemObject
{
public:
    ~IWindow() override = default;

    // The display layer's window; null before creation and after destruction.
    virtual NativeWindowHandle GetNativeHandle() const = 0;
    // Above normal windows, shown and made the key window.
    virtual void MakeTopMost() = 0;
    // UTF-8; null shows an empty title.
    virtual void SetTitle(const char* title) = 0;
    virtual const char* GetTitle() const = 0;
    // The widget whose view fills the window.
    virtual IWidget* GetContentWidget() = 0;
    virtual void SetContentWidget(IWidget* widget, bool owned) = 0;
    virtual CDefaultButtonManager& GetDefaultButtonManager() = 0;
    // When set, the Escape key closes the window.
    virtual void SetCloseOnEscape(bool close) = 0;
};

// A window that can be made inside a light widget, a widget or a window.
class ICreatableWindow : public virtual IWindow, public virtual IChildCreate
{
public:
    ~ICreatableWindow() override = default;
};

class CWindowRoot : public virtual IWindow, public virtual IWindowProc
{
public:
    CWindowRoot();
    // Raises the destroying event, stops following the content widget and
    // deletes it when owned.
    ~CWindowRoot() override;
    CWindowRoot(const CWindowRoot&) = delete;
    CWindowRoot& operator=(const CWindowRoot&) = delete;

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
    // Screen coordinates: the top-left corner of the main screen is (0, 0).
    void SetPosition(const Core::C2DPoint& position) override;
    void Move(const Core::C2DPoint& offset) override;
    Core::C2DPoint GetPosition() const override;
    void BringToFront() override;
    // True unless the native window is fully opaque; true without one.
    bool IsTransparent() const override;
    // True makes the window the key window; false does nothing.
    void SetFocus(bool focus) override;
    bool HasFocus() const override;
    // Raised when the window becomes or stops being the key window.
    Core::IEventProvider& GetFocusChangedProvider() override { return m_focusEvent; }
    // Clamped to 0..1 (NaN gives 1).
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_opacity; }
    Core::IEventProvider& GetOpacityChangedProvider() override { return m_opacityEvent; }
    Core::TIArgEventProvider<const IEvent&>& GetInputEventProvider() override { return m_inputEvent; }

    // IWindow.
    NativeWindowHandle GetNativeHandle() const override { return m_handle; }
    void MakeTopMost() override;
    void SetTitle(const char* title) override;
    const char* GetTitle() const override;
    CDefaultButtonManager& GetDefaultButtonManager() override { return m_defaultButtonManager; }
    void SetCloseOnEscape(bool close) override { m_closeOnEscape = close; }
    bool IsCloseOnEscape() const { return m_closeOnEscape; }

    // I2DSize, on the window's frame.
    void SetSize(const Core::C2DSize& size) override;
    // The native frame's size; (0, 0) without a native window, whatever
    // size is stored.
    Core::C2DSize GetSize() const override;
    Core::IEventProvider& GetSizeChangedProvider() const override { return m_sizeEvent; }

    // ISystemObject.
    // Closes the native window.
    void DestroyNative() override;
    // Raised when the native window goes away.
    Core::IEventProvider& GetClosingProvider() override { return m_closingEvent; }
    bool HasNativeHandle() const override { return m_handle != nullptr; }
    Core::C2DSize GetClientSize() const override;
    Core::C2DRectangle GetClientRect() const override;

    // Raised first thing when the window object is destroyed.
    Core::IEventProvider& GetDestroyingProvider() { return m_destroyingEvent; }

protected:
    void SetNativeHandle(NativeWindowHandle handle) { m_handle = handle; }
    // The stored values, as the native window's creation uses them.
    Core::C2DSize GetStoredSize() const { return m_size; }
    Core::C2DPoint GetStoredPosition() const { return m_position; }
    const char* GetStoredTitle() const { return m_title.GetString(); }
    // Refreshes the stored size from the native frame.
    void RefreshStoredSize() const { GetSize(); }
    // The held content widget (null for none) and its ownership.
    IWidget* GetHeldContentWidget() const { return m_contentWidget.Get(); }
    // Holds the widget and follows its size changes (the previous one is
    // let go, and deleted when it was owned).
    void HoldContentWidget(IWidget* widget, bool owned);
    Core::ICommand& GetResizeCommand() { return m_resizeCommand; }

    void NotifyClosing() { m_closingEvent.Notify(); }
    void NotifySizeChanged() { m_sizeEvent.Notify(); }
    void NotifyFocusChanged() { m_focusEvent.Notify(); }
    void NotifyInput(const IEvent& event) { m_inputEvent.Notify(event); }

    // The window's frame follows the content widget: the client area becomes
    // exactly the widget's size, whatever the frame's decorations are.
    void OnContentSizeChanged();

private:
    // A content widget destroyed by its owner while held is let go, so that
    // the window never touches it again.
    void OnContentDestroying();
    void StopFollowingContent();

private:
    NativeWindowHandle m_handle = nullptr;
    Core::CEventProvider m_destroyingEvent;
    Core::CEventProvider m_closingEvent;
    mutable Core::CEventProvider m_sizeEvent;
    Core::CEventProvider m_focusEvent;
    Core::CEventProvider m_opacityEvent;
    Core::CEventProvider m_enableEvent;
    Core::CEventProvider m_visibilityEvent;
    Core::TArgEventProvider<const IEvent&> m_inputEvent;
    mutable Core::CCharString m_title;
    bool m_enabled = true;
    mutable Core::C2DSize m_size;
    bool m_visible = true;
    mutable Core::C2DPoint m_position;
    float m_opacity = 1.0f;
    Core::TOwnership<IWidget> m_contentWidget;
    Core::TCommand<CWindowRoot> m_resizeCommand;
    Core::TCommand<CWindowRoot> m_contentDestroyingCommand;
    CDefaultButtonManager m_defaultButtonManager;
    bool m_closeOnEscape = false;
};

} // namespace GUI
} // namespace Zarvo
