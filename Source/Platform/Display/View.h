#pragma once

#include "Platform/Display/Event.h"
#include "Platform/Display/Geometry.h"

#include <memory>
#include <vector>

namespace Platform::Graphics
{
class CNativeContext;
}

// In-process views. A view is a rectangle inside its superview (frame in the
// superview's coordinates, top-left origin); the views of one window form a
// tree under the window's content view. Subviews are painted in order, the
// last one topmost. What a view does is decided by its delegate; the default
// of every call is this class's (the delegate's base implementation).
//
// Views are reference counted: Create gives one reference to the caller; a
// superview holds one on each subview. The last Release ends the view
// (delegate's Dealloc, subviews released). A view ended while the layer is
// dispatching to it is freed when that dispatch has returned; until then
// every call on it does nothing.
//
// All calls run on the user-interface thread (the thread that pumps the run
// loop).
namespace Platform::Display
{

class CView;
class CWindow;

class CViewDelegate
{
public:
    virtual ~CViewDelegate() = default;

    // Paints the given rectangles (view coordinates; the context is clipped
    // to them and its origin is the view's top-left corner).
    virtual void Draw(CView& view, Graphics::CNativeContext* context, const SRect* rects, int count);
    // The deepest visible view under the point (the superview's coordinates),
    // topmost first; null when the point is outside.
    virtual CView* HitTest(CView& view, SPoint pointInSuperview);
    // Whether the view paints every pixel of its frame opaquely.
    virtual bool IsOpaque(CView& view);
    virtual bool AcceptsFirstResponder(CView& view);
    virtual bool BecomeFirstResponder(CView& view);
    virtual bool ResignFirstResponder(CView& view);
    virtual bool CanBecomeKeyView(CView& view);
    virtual bool AcceptsFirstMouse(CView& view, const EventRecord* event);
    // Mouse presses, drags and releases; key downs and ups; modifier
    // changes; wheel events. The default hands the event to the superview's
    // delegate, and from the content view to the window's delegate.
    virtual void MouseEvent(CView& view, const EventRecord& event);
    virtual void KeyEvent(CView& view, const EventRecord& event);
    virtual void FlagsChanged(CView& view, const EventRecord& event);
    virtual void ScrollWheel(CView& view, const EventRecord& event);
    // Pointer tracking of a view with tracking on: entered, moved, exited.
    virtual void TrackingEvent(CView& view, const EventRecord& event);
    // After the frame's size or position changed.
    virtual void FrameChanged(CView& view);
    // After the view became hidden or shown (itself or by an ancestor).
    virtual void HiddenChanged(CView& view);
    // The default stores the state (CView::IsEnabled) and, when it changed,
    // marks the view for painting.
    virtual void SetEnabled(CView& view, bool enabled);
    // After the view entered or left a window.
    virtual void MovedToWindow(CView& view);
    // The view is ending; it calls its delegate no more afterwards.
    virtual void Dealloc(CView& view);
};

// A delegate with the layer's defaults only.
CViewDelegate& GetDefaultViewDelegate();

// The state a control that the layer draws (Controls/) keeps per view.
class CControlData
{
public:
    virtual ~CControlData() = default;
};

enum EOrder
{
    kOrderAbove = 1,
    kOrderBelow = -1,
};

class CView
{
public:
    // A new view with one reference for the caller; a null delegate means
    // the default one. The delegate is not owned and must outlive the view's
    // Dealloc call (or be replaced first).
    static CView* Create(const SRect& frame, CViewDelegate* delegate = nullptr);
    // True when the handle is a view that has not ended.
    static bool IsView(const void* handle);

    void Retain();
    void Release();
    int GetRetainCount() const { return m_retainCount; }
    // False once the view has ended (it may still be waiting to be freed).
    bool IsAlive() const { return !m_ended; }

    CViewDelegate* GetDelegate() const { return m_delegate; }
    // Installs another delegate and answers the previous one, to which the
    // new one may chain.
    CViewDelegate* SetDelegate(CViewDelegate* delegate);
    // A pointer that the layer keeps for the view's owner.
    void* GetUserData() const { return m_userData; }
    void SetUserData(void* data) { m_userData = data; }
    // The state of the control that draws the view, owned by the view and
    // deleted when it ends (after the delegate heard of the end); setting
    // another deletes the previous one.
    CControlData* GetControlData() const { return m_controlData.get(); }
    void SetControlData(std::unique_ptr<CControlData> data);

    // The tree.
    CView* GetSuperview() const { return m_superview; }
    const std::vector<CView*>& GetSubviews() const { return m_subviews; }
    CWindow* GetWindow() const { return m_window; }
    // Adds the view on top of the subviews (or moves it there); with a
    // position and a sibling, just above or below that sibling.
    void AddSubview(CView* view);
    void AddSubview(CView* view, EOrder order, CView* relativeTo);
    // Takes the view out of its superview, which gives up its reference.
    void RemoveFromSuperview();
    bool IsDescendantOf(const CView* ancestor) const;

    // Geometry.
    SRect GetFrame() const { return m_frame; }
    SRect GetBounds() const { return SRect{0, 0, m_frame.width, m_frame.height}; }
    void SetFrame(const SRect& frame);
    void SetFrameOrigin(SPoint origin) { SetFrame(SRect{origin.x, origin.y, m_frame.width, m_frame.height}); }
    void SetFrameSize(SSize size) { SetFrame(SRect{m_frame.x, m_frame.y, size.width, size.height}); }
    // A point in this view's coordinates to the window's and back; the
    // origin of the window's coordinates is its content view's top-left.
    SPoint ConvertToWindow(SPoint point) const;
    SPoint ConvertFromWindow(SPoint point) const;
    // The part of the view that its ancestors leave visible, in window
    // coordinates (empty outside a window or when hidden).
    SRect GetVisibleRectInWindow() const;

    // State.
    bool IsHidden() const { return m_hidden; }
    bool IsHiddenOrHasHiddenAncestor() const;
    void SetHidden(bool hidden);
    double GetAlpha() const { return m_alpha; }
    void SetAlpha(double alpha);
    bool IsEnabled() const { return m_enabled; }
    // Asks the delegate to take the state (SetEnabled).
    void SendSetEnabled(bool enabled);
    // Entered, moved and exited events for the pointer over the visible view.
    void SetTracking(bool tracking) { m_tracking = tracking; }
    bool IsTracking() const { return m_tracking; }

    // Delegate calls through the view (nothing once ended).
    bool IsOpaque();
    CView* HitTest(SPoint pointInSuperview);
    bool AcceptsFirstResponder();

    // Painting: marks the whole view or a rectangle (view coordinates) to be
    // painted again at the window's next display pass.
    void SetNeedsDisplay();
    void SetNeedsDisplayInRect(const SRect& rect);
    // Paints the window's dirty areas now.
    void DisplayIfNeeded();

    // The layer's defaults, for delegates that chain to them.
    static CView* DefaultHitTest(CView& view, SPoint pointInSuperview);
    static void PassToNextResponder(CView& view, const EventRecord& event);

private:
    friend class CWindow;
    friend class CViewDelegate;
    friend struct DisplayCore;
    CView(const SRect& frame, CViewDelegate* delegate);
    ~CView();
    void End();
    void SetWindowRecursive(CWindow* window);
    void NotifyHiddenRecursive();
    CViewDelegate& Delegate() const;

    SRect m_frame;
    CViewDelegate* m_delegate;
    void* m_userData = nullptr;
    std::unique_ptr<CControlData> m_controlData;
    CView* m_superview = nullptr;
    std::vector<CView*> m_subviews;
    CWindow* m_window = nullptr;
    int m_retainCount = 1;
    double m_alpha = 1.0;
    bool m_hidden = false;
    bool m_enabled = true;
    bool m_tracking = false;
    bool m_ended = false;
};

} // namespace Platform::Display
