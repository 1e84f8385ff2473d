#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/GUI/Native/NativeEvents.h"
#include "Zarvo/GUI/Native/ThreadInvoker.h"
#include "Zarvo/GUI/Native/TimerProvider.h"
#include "Zarvo/GUI/Native/ViewClasses.h"
#include "Zarvo/GUI/WidgetRoot.h"

#include <memory>

// The native widget base: a widget object that owns one view of the display
// layer and outlives it. The view's class (a shared delegate, see
// ViewClasses.h) finds the widget again from the view on every call, turns
// the call into a native message record and hands it to the widget's
// OnNative... operations; what the widget does not handle goes to the
// class's superclass through CallNativeDefault.
//
// A view is created by the derived widget (CWidget) or adopted
// (CWidgetAdapter). The widget survives the view: DestroyNative, or the view
// ending when its parent lets it go, leaves the widget usable without one,
// and a new view can be made later.
//
// Every operation runs on the user-interface thread; other threads reach the
// widget only through its thread invoker and timer provider.
namespace Zarvo
{
namespace GUI
{

class CWidgetBase : public CWidgetRoot
{
public:
    // The view class of native widgets: every view method of the widget base.
    class CViewClass : public NativeClasses::CViewClass
    {
    public:
        CViewClass(const char* name, Platform::Display::CViewDelegate* superclass)
            : NativeClasses::CViewClass(name, superclass)
        {
        }

        Platform::Display::CView* HitTest(Platform::Display::CView& view,
                                          Platform::Display::SPoint pointInSuperview) override;
        bool AcceptsFirstResponder(Platform::Display::CView& view) override;
        bool BecomeFirstResponder(Platform::Display::CView& view) override;
        bool ResignFirstResponder(Platform::Display::CView& view) override;
        bool CanBecomeKeyView(Platform::Display::CView& view) override;
        void MouseEvent(Platform::Display::CView& view, const Platform::Display::EventRecord& event) override;
        void KeyEvent(Platform::Display::CView& view, const Platform::Display::EventRecord& event) override;
        void FlagsChanged(Platform::Display::CView& view, const Platform::Display::EventRecord& event) override;
        void ScrollWheel(Platform::Display::CView& view, const Platform::Display::EventRecord& event) override;
        void TrackingEvent(Platform::Display::CView& view, const Platform::Display::EventRecord& event) override;
        void FrameChanged(Platform::Display::CView& view) override;
        void HiddenChanged(Platform::Display::CView& view) override;
        void SetEnabled(Platform::Display::CView& view, bool enabled) override;
        void Dealloc(Platform::Display::CView& view) override;

        // The methods of the superclass, for views without widget.
        void Draw(Platform::Display::CView& view, Platform::Graphics::CNativeContext* context,
                  const Platform::Display::SRect* rects, int count) override;
        bool IsOpaque(Platform::Display::CView& view) override;
        bool AcceptsFirstMouse(Platform::Display::CView& view, const Platform::Display::EventRecord* event) override;
        void MovedToWindow(Platform::Display::CView& view) override;

    protected:
        void Input(Platform::Display::CView& view, const char* selector, const Platform::Display::EventRecord& event);
    };

    CWidgetBase();
    // The view no longer reaches the widget, observation stops, the view
    // leaves its parent; pending invocations are cancelled and timers
    // stopped.
    ~CWidgetBase() override;

    // The widget of a view: the one that made it, else the adapter that
    // adopted it; null for none.
    static CWidgetBase* FindWidget(const Platform::Display::CView* view);

    // ISystemObject.
    System::ITimerProvider& GetTimerProvider() override { return m_timerProvider; }
    System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }
    COSXThreadInvoker& GetOSXThreadInvoker() { return m_invoker; }
    COSXTimerProvider& GetOSXTimerProvider() { return m_timerProvider; }

    // Extension operations.
    // A new view class over the superclass, not registered.
    virtual NativeClasses::CViewClass* CreateNativeClass(Platform::Display::CViewDelegate* superclass,
                                                         const char* name);
    // Frame changes and pointer tracking of the view.
    virtual void StartNativeObservation();
    virtual void StopNativeObservation();
    // The view is ending: closing event, destroy handling, publication, the
    // superclass's handling; the widget forgets the view.
    virtual void OnNativeDealloc(const INativeEvent& event);
    // The superclass's handling of the message.
    virtual void CallNativeDefault(const INativeEvent& event);
    virtual void OnNativeInputEvent(const INativeEvent& event);
    virtual void OnNativeTrackingEvent(const INativeEvent& event);
    // The invoker loses its thread and its pending work.
    virtual void OnNativeDestroy(const INativeEvent& event);
    virtual void OnNativeFrameChanged();
    virtual void OnNativeHitTest(const Private::COSXNativeHitTestEvent& event);
    virtual void OnNativeAcceptsFirstResponder(const Private::COSXNativeBoolReturnEvent& event);
    virtual void OnNativeBecomeFirstResponder(const Private::COSXNativeBoolReturnEvent& event);
    virtual void OnNativeResignFirstResponder(const Private::COSXNativeBoolReturnEvent& event);
    virtual void OnNativeEnable(const Private::COSXNativeBoolEvent& event);

    // IObject, IWidgetBase and IWidget operations with their final behaviour.
    bool HasFocus() const override { return m_hasFocus; }
    void SetOpacity(float opacity) override;
    void InvalidateAll() override;
    void Invalidate(const Core::C2DRectangle& rect) override;
    void RefreshArea(const Core::C2DRectangle& rect, bool immediate) override;
    Containers::TIIterator<IWidget>* GetChildrenIterator() override;
    // The widget of the parent view, adopting a foreign one.
    IWidget* GetParent() override;
    bool CanBecomeKeyView() const override;
    void SetCanBecomeKeyView(bool can) override { m_canBecomeKeyView = can; }
    void SetImmediateRedraw(bool immediate) override { m_immediateRedraw = immediate; }
    void DestroyNative() override;
    void WindowProc(const INativeEvent& event) override { CallNativeDefault(event); }

    bool IsObserving() const { return m_observing; }
    bool IsRedrawPosted() const { return m_redrawPosted; }

protected:
    // The registered view class of the kind over the superclass, made on
    // first use; the superclass is stored in the widget.
    NativeClasses::CViewClass* GetViewClass(Platform::Display::CViewDelegate* superclass, const char* baseName);
    Platform::Display::CViewDelegate* GetNativeSuperclass() const { return m_superclass; }
    void SetNativeSuperclass(Platform::Display::CViewDelegate* superclass) { m_superclass = superclass; }
    Platform::Display::CView* GetView() const
    {
        return static_cast<Platform::Display::CView*>(GetNativeHandle());
    }
    // Forgets the view and the superclass, clears the should-not-move flag.
    void ForgetView();
    // The frame-change handling: size event on a change, then the input
    // event with a dummy record.
    void HandleFrameChanged();
    void HandleTracking(const Platform::Display::EventRecord& event);
    // Lives as long as the widget: a view method holds a weak copy while it
    // dispatches, so that it stops touching a widget that a handler deleted.
    std::weak_ptr<int> GetLifeToken() const { return m_lifeToken; }
    void SetHasFocusFlag(bool focus);
    void SetLastSize(const Core::C2DSize& size) { m_lastSize = size; }
    void SetShouldNotMoveWhileResize(bool flag) { m_shouldNotMoveWhileResize = flag; }

private:
    friend class CViewClass;
    void Display();

    Platform::Display::CViewDelegate* m_superclass = nullptr;
    COSXTimerProvider m_timerProvider;
    COSXThreadInvoker m_invoker;
    bool m_hasFocus = false;
    bool m_observing = false;
    Core::C2DSize m_lastSize;
    bool m_canBecomeKeyView = false;
    bool m_shouldNotMoveWhileResize = false;
    bool m_redrawPosted = false;
    bool m_immediateRedraw = false;
    Core::TCommand<CWidgetBase> m_redrawCommand;
    std::shared_ptr<int> m_lifeToken;
    // The input message under dispatch, and whether its default ran.
    const INativeEvent* m_input = nullptr;
    bool m_inputDefaulted = false;
};

} // namespace GUI
} // namespace Zarvo
