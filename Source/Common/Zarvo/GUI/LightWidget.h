#pragma once

#include "Zarvo/Containers/Iterator.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/Core/Value.h"
#include "Zarvo/GUI/Events.h"
#include "Zarvo/GUI/GUIObject.h"

#include <list>
#include <unordered_map>

namespace Zarvo
{
namespace Graphics
{
class IBitmap;
}

namespace GUI
{

class ILightWidget;

// The focus and mouse capture of one tree of light widgets; every widget of
// the tree reaches it through GetInputManager.
class IInputManager
{
public:
    // Answers the previously focused widget.
    virtual ILightWidget* SetFocusedWidget(ILightWidget* widget) = 0;
    virtual ILightWidget* GetFocused() const = 0;
    // Answers the previously captured widget; no notification.
    virtual ILightWidget* SetCaptured(ILightWidget* widget) = 0;
    virtual ILightWidget* GetCaptured() const = 0;
    virtual bool IsCaptured(const ILightWidget* widget) const = 0;
    virtual ~IInputManager() = default;
    // Drops every reference the manager keeps to the widget (as focused,
    // captured or hovered) without calling any of its handlers. A widget
    // calls it when it leaves the tree or is destroyed.
    virtual void ForgetWidget(const ILightWidget* widget) = 0;
};

// A widget without a native view: it draws through its graphics object into
// the surface of the native widget that hosts its tree and receives its
// input through its light targets.
class ILightWidget : public virtual IWidgetBase
{
public:
    ~ILightWidget() override = default;

    // The host and input manager of the tree (the root's), or null.
    virtual IWidget* GetNativeHost() const = 0;
    virtual IInputManager* GetInputManager() const = 0;
    // Makes the widget the hosted root of a tree, leaving its parent first.
    virtual void AttachToNativeHost(IWidget* host, IInputManager* inputManager) = 0;
    virtual ILightWidget* GetParent() const = 0;
    virtual void SetParent(ILightWidget* parent, bool owned) = 0;
    virtual void AddChild(ILightWidget& child, bool owned) = 0;
    // Answers whether the parent owned the child; the child is never deleted.
    virtual bool RemoveChild(ILightWidget& child) = 0;
    virtual void RemoveAllChildren() = 0;
    // A new iterator over the children, bottom first; the caller deletes it.
    virtual Containers::TI2WaysIterator<ILightWidget>* GetChildrenIterator() = 0;
    virtual Graphics::I2DGraphics& GetGraphics() = 0;
    virtual const Graphics::I2DGraphics& GetGraphics() const = 0;
    // Draws the widget with its visible subtree.
    virtual Graphics::I2DGraphics& GetRecursiveGraphics() = 0;
    virtual IKeyboardTarget& GetLightKeyboardTarget() = 0;
    virtual IMouseTarget& GetLightMouseTarget() = 0;
    virtual Core::TIValue<EWidgetState>& GetStateValue() = 0;
    virtual void SetBitmapCache(bool enabled) = 0;
    virtual bool GetBitmapCache() const = 0;
};

// The base of every light widget: children with ownership, parent and host
// links, visibility, enabling, state, position, opacity, focus, cursor,
// redraw requests and events. A concrete widget supplies GetGraphics and
// calls ConnectGraphics last in its constructor and DisconnectGraphics first
// in its destructor.
//
// The root's position is not used by drawing, hit testing or redraw
// requests: the root's coordinates are its host's.
class CLightWidget : public virtual ILightWidget
{
public:
    // Draws a widget and its visible subtree, clipped and translated, through
    // an optional bitmap cache that also carries the widget's opacity.
    class CRecursiveGraphics : public virtual Graphics::I2DGraphics
    {
    public:
        explicit CRecursiveGraphics(CLightWidget& owner);
        CRecursiveGraphics(const CRecursiveGraphics&) = delete;
        CRecursiveGraphics& operator=(const CRecursiveGraphics&) = delete;
        ~CRecursiveGraphics() override;

        void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const override;
        // The owner's graphics, then each child's subtree at the point moved
        // into the child's coordinates.
        bool HitTest(const Core::C2DPoint& point) const override;
        Graphics::IRedrawRequestProvider& GetRedrawRequestProvider() const override;
        // The owner's graphics' answer; the opacity is not consulted.
        bool IsTransparent() const override;
        void SetSize(const Core::C2DSize& size) override;
        Core::C2DSize GetSize() const override;
        Core::IEventProvider& GetSizeChangedProvider() const override;

        void SetCacheEnabled(bool enabled);
        bool IsCacheEnabled() const { return m_bCacheEnabled; }

    private:
        friend class CLightWidget;

        void OnRedrawRequest(const Core::C2DRectangle& rect);
        void DrawWidgetAndChildren(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region) const;

        CLightWidget* m_pOwner;
        mutable Core::TArgEventProvider<const Core::C2DRectangle&> m_redrawRequest;
        Core::TArgCommand<CRecursiveGraphics, const Core::C2DRectangle&> m_redrawListener;
        bool m_bCacheEnabled = false;
        mutable Graphics::IBitmap* m_pBitmap = nullptr;
        mutable bool m_bDirty = true;
    };

    // Keeps the widget's mouse-over state, hands every mouse event to the
    // user target and raises the widget's input event.
    class CLightMouseTarget : public virtual IMouseTarget
    {
    public:
        explicit CLightMouseTarget(CLightWidget& owner) : m_pOwner(&owner) {}
        ~CLightMouseTarget() override = default;

        void OnLeftButtonDown(const IMouseEvent& event) override;
        void OnLeftButtonUp(const IMouseEvent& event) override;
        void OnLeftClick(const IMouseEvent& event) override;
        void OnLeftDoubleClick(const IMouseEvent& event) override;
        void OnRightButtonDown(const IMouseEvent& event) override;
        void OnRightButtonUp(const IMouseEvent& event) override;
        void OnRightClick(const IMouseEvent& event) override;
        void OnRightDoubleClick(const IMouseEvent& event) override;
        void OnMouseEnter(const IMouseEvent& event) override;
        void OnMouseHover(const IMouseEvent& event) override;
        void OnMouseInside(const IMouseEvent& event) override;
        void OnMouseLeave(const IMouseEvent& event) override;
        void OnMouseMove(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;

    private:
        friend class CLightWidget;

        // Each answers false when a handler or listener destroyed the widget
        // (and this target with it): the caller then touches nothing more.
        bool OnButtonDown(void (IMouseTarget::*handler)(const IMouseEvent&), const IMouseEvent& event);
        bool Pass(void (IMouseTarget::*handler)(const IMouseEvent&), const IMouseEvent& event);

        CLightWidget* m_pOwner;
        bool m_bMouseOver = false;
        bool m_bAutoFocus = false;
    };

    // Keeps the widget's focus state, hands every keyboard event to the user
    // target and raises the widget's input event.
    class CLightKeyboardTarget : public virtual IKeyboardTarget
    {
    public:
        explicit CLightKeyboardTarget(CLightWidget& owner) : m_pOwner(&owner) {}
        ~CLightKeyboardTarget() override = default;

        void OnKeyDown(const IKeyEvent& event) override;
        void OnKeyUp(const IKeyEvent& event) override;
        void OnKeyChar(const IKeyEvent& event) override;
        bool AcceptsKey(const IKeyEvent& event) override;
        void OnFocusGained(const IEvent& event) override;
        void OnFocusLost(const IEvent& event) override;

    private:
        void OnFocusChange(void (IKeyboardTarget::*handler)(const IEvent&), const IEvent& event);

        CLightWidget* m_pOwner;
    };

    // How many siblings above a widget an invalidation looks at, from the
    // topmost down, to trim the rectangle by the opaque ones: a redraw
    // request costs the same in a parent of thousands of children. A widget
    // lower than that still redraws correctly, only without that trimming.
    static constexpr int kMaxOccludingSiblings = 32;

    CLightWidget();
    CLightWidget(const CLightWidget&) = delete;
    CLightWidget& operator=(const CLightWidget&) = delete;
    // Leaves the input manager and the parent's list, then removes the
    // children (deleting the owned ones).
    ~CLightWidget() override;

    // IEnable
    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEvent() override;
    void SetEnabled(bool enabled) override;

    // IObject
    NativeWindowHandle GetParentWindow() const override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    // Its own flag and its host's IsShown; the light ancestors' flags are
    // not consulted (a hidden ancestor stops drawing and redraws itself).
    bool IsShown() const override;
    Core::IEventProvider& GetVisibilityChangedProvider() override;
    void SetPosition(const Core::C2DPoint& position) override;
    void Move(const Core::C2DPoint& offset) override;
    Core::C2DPoint GetPosition() const override;
    void BringToFront() override;
    // The graphics' answer, or true while the opacity is below 1.
    bool IsTransparent() const override;
    void SetFocus(bool focus) override;
    bool HasFocus() const override;
    Core::IEventProvider& GetFocusChangedProvider() override;
    // Stored unclamped; drawing clamps it to [0, 1].
    void SetOpacity(float opacity) override;
    float GetOpacity() const override;
    Core::IEventProvider& GetOpacityChangedProvider() override;
    Core::TIArgEventProvider<const IEvent&>& GetInputEventProvider() override;

    // IWidgetBase
    void SetAutoFocus(bool autoFocus) override;
    bool IsAutoFocus() const override;
    bool IsMouseOver() const override;
    bool HitTest(const Core::C2DPoint& point) const override;
    Core::TIArgEventProvider<const Core::C2DPoint&>& GetMousePositionProvider() override;
    Core::IEventProvider& GetMouseOverChangedProvider() override;
    void SetHitTestEnabled(bool enabled) override;
    bool IsHitTestEnabled() const override;
    void Invalidate(const Core::C2DRectangle& rect) override;
    void InvalidateAll() override;
    void SetCursor(const ICursor* cursor) override;
    ICursor* GetCursor() override;
    Core::C2DPoint GetAbsolutePosition() const override;

    // ILightWidget
    IWidget* GetNativeHost() const override;
    IInputManager* GetInputManager() const override;
    void AttachToNativeHost(IWidget* host, IInputManager* inputManager) override;
    ILightWidget* GetParent() const override;
    void SetParent(ILightWidget* parent, bool owned) override;
    void AddChild(ILightWidget& child, bool owned) override;
    bool RemoveChild(ILightWidget& child) override;
    void RemoveAllChildren() override;
    Containers::TI2WaysIterator<ILightWidget>* GetChildrenIterator() override;
    Graphics::I2DGraphics& GetGraphics() override = 0;
    const Graphics::I2DGraphics& GetGraphics() const override;
    Graphics::I2DGraphics& GetRecursiveGraphics() override;
    IKeyboardTarget& GetLightKeyboardTarget() override;
    IMouseTarget& GetLightMouseTarget() override;
    Core::TIValue<EWidgetState>& GetStateValue() override;
    void SetBitmapCache(bool enabled) override;
    bool GetBitmapCache() const override;

    // The widget's origin on the screen; (0, 0) without a host.
    virtual Core::C2DPoint GetScreenPosition() const;
    // Raised after every accepted redraw request.
    virtual Core::IEventProvider& GetInvalidatedProvider();
    // Raised with every accepted redraw request, in widget coordinates.
    virtual Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawRequestProvider();
    // The size is the graphics' size.
    void SetSize(const Core::C2DSize& size) override;
    Core::C2DSize GetSize() const override;
    // The widget's own size event, never raised: size changes are observed
    // on the graphics' event.
    Core::IEventProvider& GetSizeChangedProvider() const override;
    // The user targets; the defaults forward to nothing.
    virtual IKeyboardTarget& GetKeyboardTarget();
    virtual IMouseTarget& GetMouseTarget();

protected:
    // Redraws what the graphics asks and everything when its size changes.
    void ConnectGraphics();
    void DisconnectGraphics();

private:
    // A record on the stack of a call into code that may destroy the widget
    // (an input handler that deletes its own widget): the widget's destructor
    // marks every open record, and the caller checks IsAlive before it
    // touches the widget again. Records nest as the calls do.
    class CLifeWatch
    {
    public:
        explicit CLifeWatch(CLightWidget& widget);
        ~CLifeWatch();
        CLifeWatch(const CLifeWatch&) = delete;
        CLifeWatch& operator=(const CLifeWatch&) = delete;
        bool IsAlive() const { return m_pWidget != nullptr; }

    private:
        friend class CLightWidget;
        CLightWidget* m_pWidget;
        CLifeWatch* m_pOuter;
    };

    using CChildHolder = Core::TOwnership<ILightWidget>;
    using CChildList = std::list<CChildHolder*>;
    // Where each child stands in the list: adding, finding, moving and
    // removing one child costs the same however many siblings it has.
    using CChildIndex = std::unordered_map<const ILightWidget*, CChildList::iterator>;

    void UpdateState();
    // The child's rectangle in this widget's coordinates.
    static Core::C2DRectangle ChildRect(const ILightWidget& child);
    // True when the widget is this one or one of its descendants.
    bool IsInSubtree(const ILightWidget* widget) const;
    // Makes the input manager of the tree drop this widget and its
    // descendants as focused, captured or whatever else it keeps of them.
    void ForgetSubtree(IInputManager* inputManager) const;
    void ForgetEachWidget(IInputManager& inputManager) const;
    // Takes a child out of the list without redrawing or deleting it.
    void UnlinkChild(const ILightWidget* child);
    // The child's entry in the list, or the list's end.
    CChildList::iterator FindChild(const ILightWidget* child);
    // Moves a listed child to the top, keeping its ownership.
    bool MoveChildToTop(const ILightWidget* child);

    CChildList m_children;
    CChildIndex m_childIndex;
    bool m_bVisible = true;
    bool m_bEnabled = true;
    bool m_bHitTestEnabled = true;
    Core::C2DPoint m_position;
    float m_fOpacity = 1.0f;
    Core::TValue<EWidgetState> m_state;
    ICursor* m_pCursor;
    ILightWidget* m_pParent = nullptr;
    IWidget* m_pNativeHost = nullptr;
    IInputManager* m_pInputManager = nullptr;
    CLifeWatch* m_pLifeWatches = nullptr;

    Core::CEventProvider m_visibilityChanged;
    Core::CEventProvider m_enableChanged;
    Core::CEventProvider m_positionChanged;
    Core::CEventProvider m_invalidated;
    Core::TArgEventProvider<const Core::C2DRectangle&> m_redrawRequest;
    mutable Core::CEventProvider m_sizeChanged;
    Core::CEventProvider m_mouseOverChanged;
    Core::CEventProvider m_focusChanged;
    Core::CEventProvider m_opacityChanged;
    Core::TArgEventProvider<const Core::C2DPoint&> m_mousePosition;
    Core::TArgEventProvider<const IEvent&> m_inputEvent;

    CKeyboardTarget m_userKeyboardTarget;
    CMouseTarget m_userMouseTarget;
    CLightMouseTarget m_lightMouseTarget;
    CLightKeyboardTarget m_lightKeyboardTarget;
    CRecursiveGraphics m_recursiveGraphics;
    Core::TArgCommand<CLightWidget, const Core::C2DRectangle&> m_invalidateCommand;
    Core::TCommand<CLightWidget> m_invalidateAllCommand;
};

} // namespace GUI
} // namespace Zarvo
