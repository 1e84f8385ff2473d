#pragma once

#include "Platform/Display/Window.h"
#include "Zarvo/GUI/Native/NativeEvents.h"
#include "Zarvo/GUI/Native/ThreadInvoker.h"
#include "Zarvo/GUI/Native/TimerProvider.h"
#include "Zarvo/GUI/Window.h"

#include <memory>
#include <thread>

// Native windows: a window object bound to one window of the display layer.
// The layer window's delegate (the window class, shared by every window)
// finds the window object again through the window's user data on every
// call, wraps the call in a native message record and hands it to the
// object's OnNative... operations; what the object does not handle goes to
// the class's superclass, the layer's default window behaviour, through
// CallNativeDefault.
//
// The window object outlives its native window: DestroyNative, the layer
// closing the window or the user closing it leave the object without one,
// and it can be created again.
//
// User-interface thread only; other threads reach a window through its
// thread invoker and timer provider.
namespace Zarvo
{
namespace GUI
{

namespace Private
{

// A message to a layer window: the receiver is the window, the native class
// a Platform::Display::CWindowDelegate whose handling of the message
// CallDefault runs. Key messages carry their input record.
class COSXNativeWindowEvent : public COSXNativeNSEvent
{
public:
    COSXNativeWindowEvent(Platform::Display::CWindow* window, const char* selector,
                          const Platform::Display::EventRecord* event = nullptr)
        : COSXNativeNSEvent(window, selector, event)
    {
    }
    void CallDefault(void* nativeClass) const override;
    Platform::Display::CWindow* GetWindow() const
    {
        return static_cast<Platform::Display::CWindow*>(GetReceiver());
    }
};

// A window message answering a bool: false until a handler or the default
// sets it.
class COSXNativeWindowBoolReturnEvent : public COSXNativeWindowEvent
{
public:
    COSXNativeWindowBoolReturnEvent(Platform::Display::CWindow* window, const char* selector)
        : COSXNativeWindowEvent(window, selector)
    {
    }
    void CallDefault(void* nativeClass) const override;
    bool GetResult() const { return m_result; }
    void SetResult(bool result) const { m_result = result; }

private:
    mutable bool m_result = false;
};

} // namespace Private

class CWindowBase : public CWindowRoot
{
public:
    // The class of every native window: the layer window's delegate.
    class CWindowClass : public Platform::Display::CWindowDelegate
    {
    public:
        explicit CWindowClass(Platform::Display::CWindowDelegate& superclass) : m_superclass(&superclass) {}

        Platform::Display::CWindowDelegate* GetSuperclass() const { return m_superclass; }

        void KeyEvent(Platform::Display::CWindow& window, const Platform::Display::EventRecord& event) override;
        bool CanBecomeKeyWindow(Platform::Display::CWindow& window) override;
        void BecameKey(Platform::Display::CWindow& window) override;
        void ResignedKey(Platform::Display::CWindow& window) override;
        void DidResize(Platform::Display::CWindow& window) override;
        void Dealloc(Platform::Display::CWindow& window) override;

    private:
        Platform::Display::CWindowDelegate* m_superclass;
    };

    // The timer provider and the invoker belong to the constructing thread.
    CWindowBase();
    // A native window that still exists no longer reaches the object and is
    // closed; then pending invocations are cancelled and timers stopped.
    ~CWindowBase() override;

    // The window object of a layer window; null for none.
    static CWindowBase* FindWindow(const void* window);
    // The class every native window is made of.
    static CWindowClass& GetWindowClass();

    // ISystemObject.
    System::ITimerProvider& GetTimerProvider() override { return m_timerProvider; }
    System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }
    COSXThreadInvoker& GetOSXThreadInvoker() { return m_invoker; }
    // Closes the native window: the closing event is raised once and the
    // destroy handling runs, however the window ends.
    void DestroyNative() override;

    // IWindow.
    // The held content widget; else the widget of the window's content view
    // (adopted on demand); null without either.
    IWidget* GetContentWidget() override;
    // Holds the widget and keeps the window's client area its size; when
    // both have native objects, the widget's view goes into the window's
    // content view at (0, 0) and takes the client area's size.
    void SetContentWidget(IWidget* widget, bool owned) override;

    // IWindowProc: the superclass's handling.
    void WindowProc(const INativeEvent& event) override { CallNativeDefault(event); }

    // Extension operations.
    // Follows the window's resizes and its closing.
    virtual void StartNativeObservation() { m_observing = true; }
    virtual void StopNativeObservation() { m_observing = false; }
    // The native window is ending: closing event, destroy handling, input
    // listeners, the superclass's handling; the object forgets the window.
    virtual void OnNativeDealloc(const INativeEvent& event);
    // Key messages go to OnNativeKeyDown.
    virtual void OnNativeInputEvent(const INativeEvent& event);
    // The superclass's handling of the message, when there is a window.
    virtual void CallNativeDefault(const INativeEvent& event);
    // The invoker loses its thread and its pending work.
    virtual void OnNativeDestroy(const INativeEvent& event);
    virtual void OnNativeKeyDown(const INativeEvent& event) { CallNativeDefault(event); }
    virtual void OnNativeResized(const Core::C2DSize&) {}
    virtual void OnNativeCanBecomeKeyWindow(const Private::COSXNativeWindowBoolReturnEvent& event)
    {
        CallNativeDefault(event);
    }
    // The window is closing (before OnNativeDealloc).
    virtual void OnNativeWillClose() {}
    virtual void SetInvokerThread(std::thread::id thread) { m_invoker.SetThread(thread); }

    bool IsObserving() const { return m_observing; }

protected:
    // Makes the native window from the stored position and size with the
    // layer's window flags, inside the parent window when it is one (the
    // window then takes the parent's level when that is higher). The events
    // target's OnCreate runs once the window exists; its refusal destroys
    // the window again. Then the stored visibility, title, opacity and
    // default button are applied. True when a native window exists.
    bool CreateWindowOfClass(void* parentWindow, uint32_t flags);
    // The events target asked whether the new window may stay.
    virtual bool OnNativeCreate(const IWindowCreateEvent& event) = 0;
    Platform::Display::CWindow* GetLayerWindow() const
    {
        return static_cast<Platform::Display::CWindow*>(GetNativeHandle());
    }
    // Lives as long as the object: code that calls out to handlers which may
    // delete the object holds a weak copy and stops once it expired.
    std::weak_ptr<int> GetLifeToken() const { return m_lifeToken; }

private:
    friend class CWindowClass;
    // The resize notification: stored size, size event, input listeners.
    void HandleResize();
    // Forgets the window and the superclass.
    void ForgetWindow();

    Platform::Display::CWindowDelegate* m_superclass = nullptr;
    COSXTimerProvider m_timerProvider;
    COSXThreadInvoker m_invoker;
    bool m_observing = false;
    std::shared_ptr<int> m_lifeToken;
};

class CWindow : public CWindowBase, public virtual ICreatableWindow
{
public:
    CWindow();
    ~CWindow() override;

    // Centres the window's native window on the main screen; nothing without
    // a native window.
    static void Center(IWindow& window);

    // IChildCreate.
    bool CreateInLightWidget(ILightWidget* parent) override { return DoCreateInLightWidget(parent); }
    bool Create(IWidget* parent) override { return DoCreate(parent); }
    bool CreateInWindow(IWindow* parent) override { return DoCreateInWindow(parent); }

    // With the parent window (or none) as the window's parent.
    virtual bool CreateWithParent(void* parentWindow) { return CreateNative(parentWindow); }
    // Moved by the light widget's absolute position, in its native host's
    // window; false when the light widget has no host.
    virtual bool DoCreateInLightWidget(ILightWidget* parent);
    virtual bool DoCreateInWindow(IWindow* parent);
    // In the widget's window.
    virtual bool DoCreate(IWidget* parent);
    // The concrete window makes itself with CreatePanel or CreateWindow.
    virtual bool CreateNative(void* parentWindow) = 0;
    virtual IWidgetEventsTarget& GetEventsTarget() { return m_eventsHandler; }
    virtual IKeyboardTarget& GetKeyboardTarget() { return m_keyboardTarget; }

    // Runs the run loop in its modal mode until the window closes: posted
    // work runs, ordinary timers do not, and input to other windows is
    // dropped. Nothing without a native window.
    void RunModal();
    bool IsModal() const { return m_modal; }

    // Overrides.
    void OnNativeDestroy(const INativeEvent& event) override;
    // Escape closes the window when close-on-Escape is set.
    void OnNativeKeyDown(const INativeEvent& event) override;
    void OnNativeCanBecomeKeyWindow(const Private::COSXNativeWindowBoolReturnEvent& event) override;
    // Ends a modal run.
    void OnNativeWillClose() override;

protected:
    // A utility panel: titled, without minimise and zoom buttons, and
    // without parent window.
    bool CreatePanel(void* parentWindow);
    // A titled window with a close button.
    bool CreateWindow(void* parentWindow);
    bool OnNativeCreate(const IWindowCreateEvent& event) override { return GetEventsTarget().OnCreate(event); }

private:
    CNativeWidgetEventsHandler m_eventsHandler;
    CNativeKeyboardTarget m_keyboardTarget;
    bool m_modal = false;
    bool m_stopModal = false;
};

} // namespace GUI
} // namespace Zarvo
