#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/GUI/Events.h"
#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/GUI/Native/Widget.h"

// The native widget that hosts one tree of light widgets. Its view draws the
// root's recursive graphics through the buffered bitmap cache, turns the
// tree's redraw requests into invalidation of the view, and routes mouse and
// keyboard input to the light widget concerned: the one under the pointer,
// the one that took the mouse with a button press (capture, until the last
// button is released, or until the view leaves the window the press was made
// in) or the focused one (keys and wheel).
namespace Zarvo
{
namespace GUI
{

// The light widget under a point of `widget` (its coordinates), topmost
// first; null for none. A hidden widget hides its subtree; a disabled widget,
// one with hit testing off or one whose graphics do not hit at the point lets
// the point through to its children, then to what lies below it. A child
// covers its position up to, not including, its position plus its size.
ILightWidget* FindWidgetAt(ILightWidget& widget, const Core::C2DPoint& point);

class CLightWidgetAdapter : public CWidget, public CWidgetEventsTarget
{
public:
    class CMouseTarget;

    // The focus and capture of the tree. It owns neither widget; a widget
    // that leaves the tree or is destroyed is forgotten (ForgetWidget).
    class CInputManager : public IInputManager
    {
    public:
        explicit CInputManager(CLightWidgetAdapter& adapter) : m_pAdapter(&adapter) {}
        CInputManager(const CInputManager&) = delete;
        CInputManager& operator=(const CInputManager&) = delete;
        ~CInputManager() override = default;

        // Tells the widget losing the focus, then gives the view the keyboard
        // focus (or takes it away) as the tree needs it. When the view has it
        // already, the widget is told at once, also when it was focused
        // before; otherwise it is told when the view gains the focus.
        ILightWidget* SetFocusedWidget(ILightWidget* widget) override;
        ILightWidget* GetFocused() const override { return m_pFocused; }
        ILightWidget* SetCaptured(ILightWidget* widget) override;
        ILightWidget* GetCaptured() const override { return m_pCaptured; }
        bool IsCaptured(const ILightWidget* widget) const override { return widget == m_pCaptured; }
        // Also drops the widget as the mouse target's hovered widget.
        void ForgetWidget(const ILightWidget* widget) override;

        // The view lost the keyboard focus: the focused widget is told and
        // forgotten; the view is not asked again.
        void ClearFocus();

    private:
        ILightWidget* m_pFocused = nullptr;
        ILightWidget* m_pCaptured = nullptr;
        CLightWidgetAdapter* m_pAdapter;
    };

    // Finds the light widget concerned by a mouse event and hands it the
    // event in its own coordinates.
    class CMouseTarget : public virtual IMouseTarget
    {
    public:
        CMouseTarget(ILightWidget* root, IInputManager& inputManager)
            : m_pRoot(root), m_pInputManager(&inputManager)
        {
        }
        CMouseTarget(const CMouseTarget&) = delete;
        CMouseTarget& operator=(const CMouseTarget&) = delete;
        ~CMouseTarget() override = default;

        void OnLeftButtonDown(const IMouseEvent& event) override;
        void OnLeftButtonUp(const IMouseEvent& event) override;
        // Ignored: clicks are made from the releases.
        void OnLeftClick(const IMouseEvent& event) override;
        void OnLeftDoubleClick(const IMouseEvent& event) override;
        void OnRightButtonDown(const IMouseEvent& event) override;
        void OnRightButtonUp(const IMouseEvent& event) override;
        // Ignored: clicks are made from the releases.
        void OnRightClick(const IMouseEvent& event) override;
        void OnRightDoubleClick(const IMouseEvent& event) override;
        void OnMouseEnter(const IMouseEvent& event) override;
        // The pointer moved with no button held.
        void OnMouseHover(const IMouseEvent& event) override;
        void OnMouseInside(const IMouseEvent& event) override;
        void OnMouseLeave(const IMouseEvent& event) override;
        // The pointer moved with a button held: only the captured widget
        // hears of it, wherever the pointer is.
        void OnMouseMove(const IMouseEvent& event) override;
        // To the focused widget, wherever the pointer is.
        void OnMouseWheel(const IMouseWheelEvent& event) override;

        // The light widget that last received OnMouseEnter, or null.
        ILightWidget* GetHovered() const { return m_pHovered; }
        // Drops every reference to the widget, also from deliveries under way.
        void ForgetWidget(const ILightWidget* widget);
        // The view left the window that the capturing press was made in: its
        // release will never come. When a handler of this target runs (the
        // handler moved the views), the captured widget is released once the
        // outermost handler returns, as a window system ends a grab whose
        // window goes: it leaves the widget (when hovered) and receives the
        // release of the button that took the capture, with no button or
        // modifier down and no click, so that its gesture and pressed state
        // end. Otherwise the views leave with the tree's end, and the capture
        // is only forgotten.
        void LoseCapture();

    private:
        // A widget an event is being delivered to. Handlers may destroy
        // widgets; a destroyed widget is cleared here, so that the rest of
        // the delivery skips it.
        struct SDelivery
        {
            SDelivery(CMouseTarget& target, ILightWidget* widget);
            ~SDelivery();
            SDelivery(const SDelivery&) = delete;
            SDelivery& operator=(const SDelivery&) = delete;

            CMouseTarget* owner;
            ILightWidget* widget;
            SDelivery* outer;
        };

        // A handler of this target under way; the outermost one, when it
        // ends, releases a capture lost meanwhile.
        struct SHandling
        {
            SHandling(CMouseTarget& target, const IMouseEvent* event);
            ~SHandling();
            SHandling(const SHandling&) = delete;
            SHandling& operator=(const SHandling&) = delete;

            CMouseTarget* owner;
        };

        using Handler = void (IMouseTarget::*)(const IMouseEvent&);

        // The captured widget, else the one under the event's position.
        ILightWidget* FindTarget(const IMouseEvent& event) const;
        ILightWidget* FindAt(const IMouseEvent& event) const;
        void OnButtonDown(Handler handler, Handler release, const IMouseEvent& event);
        void OnButtonUp(Handler handler, Handler click, const IMouseEvent& event);
        // The widget's light target receives the event in its coordinates.
        static void Deliver(ILightWidget& widget, Handler handler, const IMouseEvent& event);
        // Whether the widget's graphics hit at the event's position.
        static bool Hits(const ILightWidget& widget, const IMouseEvent& event);
        // The captured widget's release after LoseCapture.
        void ReleaseLostCapture();

        ILightWidget* m_pRoot;
        ILightWidget* m_pHovered = nullptr;
        IInputManager* m_pInputManager;
        SDelivery* m_pDeliveries = nullptr;
        int m_handlingDepth = 0;
        bool m_bCaptureLost = false;
        // The release handler of the button that took the capture.
        Handler m_captureRelease = nullptr;
        // The position of the last event, in the view's coordinates.
        Core::C2DPoint m_lastPosition{0, 0};
    };

    // Hands keyboard events to the focused light widget; without one it
    // accepts no key.
    class CKeyboardTarget : public virtual IKeyboardTarget
    {
    public:
        explicit CKeyboardTarget(CInputManager& inputManager) : m_pInputManager(&inputManager) {}
        ~CKeyboardTarget() override = default;

        void OnKeyDown(const IKeyEvent& event) override;
        void OnKeyUp(const IKeyEvent& event) override;
        void OnKeyChar(const IKeyEvent& event) override;
        bool AcceptsKey(const IKeyEvent& event) override;
        void OnFocusGained(const IEvent& event) override;
        // The view lost the keyboard focus: the tree has no focused widget.
        void OnFocusLost(const IEvent& event) override;

    private:
        CInputManager* m_pInputManager;
    };

    // Hosts the tree under `root` (not null), deleting it with the adapter
    // when owned. A root that is not owned must outlive the adapter; it is
    // detached when the adapter goes. The view is made later by Create.
    CLightWidgetAdapter(ILightWidget* root, bool owned);
    CLightWidgetAdapter(const CLightWidgetAdapter&) = delete;
    CLightWidgetAdapter& operator=(const CLightWidgetAdapter&) = delete;
    ~CLightWidgetAdapter() override;

    // The root of the hosted tree.
    virtual ILightWidget* GetLightWidget() const { return m_root.Get(); }

    // The root's and the view's.
    void SetHitTestEnabled(bool enabled) override;
    // Passed to the root; the adapter keeps no cursor of its own.
    void SetCursor(const ICursor* cursor) override;
    // The cursor of the hovered light widget, or null.
    ICursor* GetCursor() override;

    // CWidget.
    // A plain view of the framework's class in the parent's view.
    bool DoCreate(IWidget* parent) override;
    // True where a light widget takes the pointer, so that the rest of the
    // view lets clicks through; false with hit testing off.
    bool HitTestContent(const Core::C2DPoint& point) override;
    Graphics::I2DGraphics* GetGraphics() override;
    IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    IMouseTarget& GetMouseTarget() override { return m_mouseTarget; }
    IKeyboardTarget& GetKeyboardTarget() override { return m_keyboardTarget; }

    // CWidgetEventsTarget: the view's size and enabled state go to the root.
    void OnSize(const ISizeEvent& event) override;
    void OnEnable(const IEnableEvent& event) override;
    // The view moved into another window, or out of its window: a capture
    // taken in the old one is lost (CMouseTarget::LoseCapture).
    void OnMovedToWindow(const IEvent& event) override;

private:
    void OnRootSizeChanged();
    void OnRootEnableChanged();

    Core::TOwnership<ILightWidget> m_root;
    CInputManager m_inputManager;
    CMouseTarget m_mouseTarget;
    CKeyboardTarget m_keyboardTarget;
    Core::TCommand<CLightWidgetAdapter> m_sizeFollower;
    Core::TCommand<CLightWidgetAdapter> m_enableFollower;
};

} // namespace GUI
} // namespace Zarvo
