#include "Platform/Display/Window.h"

#include "Platform/Display/Backend.h"
#include "Platform/Display/Controls/Button.h"
#include "Platform/Display/Controls/KeyViewLoop.h"
#include "Platform/Display/Core.h"
#include "Platform/Display/View.h"
#include "Platform/Graphics/Context.h"

#include <algorithm>
#include <cmath>

namespace Platform::Display
{

// A key that no view handled: Return clicks the window's default button, Tab
// and Shift+Tab move the keyboard focus along the key views.
void CWindowDelegate::KeyEvent(CWindow& window, const EventRecord& event)
{
    if (!Controls::HandleDefaultButtonKey(window, event))
        Controls::HandleKeyViewLoopKey(window, event);
}
void CWindowDelegate::MouseEvent(CWindow&, const EventRecord&) {}
bool CWindowDelegate::CanBecomeKeyWindow(CWindow&) { return true; }
void CWindowDelegate::BecameKey(CWindow&) {}
void CWindowDelegate::ResignedKey(CWindow&) {}
void CWindowDelegate::DidResize(CWindow&) {}
void CWindowDelegate::Dealloc(CWindow&) {}

namespace
{

CWindow* g_modalWindow = nullptr;
// Input dispatches in progress (the user-interface thread's; a view's
// handler may start a nested one through a modal run).
int g_inputDispatchDepth = 0;

class CInputDispatchScope
{
public:
    CInputDispatchScope() { ++g_inputDispatchDepth; }
    ~CInputDispatchScope() { --g_inputDispatchDepth; }
    CInputDispatchScope(const CInputDispatchScope&) = delete;
    CInputDispatchScope& operator=(const CInputDispatchScope&) = delete;
};

std::vector<CWindow::EventObserver>& EventObservers()
{
    static std::vector<CWindow::EventObserver> observers;
    return observers;
}

void NotifyEventObservers(CWindow& window, const EventRecord& event)
{
    const std::vector<CWindow::EventObserver> observers = EventObservers();
    for (CWindow::EventObserver observer : observers)
        if (window.IsAlive())
            observer(window, event);
}

CWindow*& InputGrab()
{
    static CWindow* grab = nullptr;
    return grab;
}

CWindowDelegate& DefaultWindowDelegate()
{
    static CWindowDelegate defaults;
    return defaults;
}

SRect Sanitised(const SRect& frame)
{
    return SRect{frame.x, frame.y, std::max(frame.width, 0), std::max(frame.height, 0)};
}

// Where a picture being painted lies: its pixels, their rectangle in window
// coordinates, words per row.
struct Target
{
    uint32_t* pixels;
    SRect area;
    int stride;
};

uint32_t* PixelAt(const Target& target, int x, int y)
{
    return target.pixels + static_cast<size_t>(y - target.area.y) * target.stride + (x - target.area.x);
}

// Source over destination, both premultiplied, the source scaled by alpha.
void BlendInto(const Target& target, const std::vector<uint32_t>& layer, const SRect& area, double alpha)
{
    const uint32_t scale = static_cast<uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    for (int y = 0; y < area.height; ++y)
    {
        uint32_t* row = PixelAt(target, area.x, area.y + y);
        const uint32_t* source = layer.data() + static_cast<size_t>(y) * area.width;
        for (int x = 0; x < area.width; ++x)
        {
            const uint32_t s = source[x];
            const uint32_t d = row[x];
            uint32_t out = 0;
            const uint32_t sa = ((s >> 24) * scale + 127) / 255;
            for (int shift = 0; shift < 32; shift += 8)
            {
                const uint32_t sc = (((s >> shift) & 0xFF) * scale + 127) / 255;
                const uint32_t dc = (d >> shift) & 0xFF;
                const uint32_t c = std::min<uint32_t>(255, sc + (dc * (255 - sa) + 127) / 255);
                out |= c << shift;
            }
            row[x] = out;
        }
    }
}

void PaintView(CView* view, SPoint parentOrigin, const SRect& clip, const Target& target);

void PaintContent(CView* view, SPoint origin, const SRect& area, const Target& target)
{
    Graphics::CNativeContext* context = Graphics::CreateWindowContext(
        PixelAt(target, area.x, area.y), area.width, area.height, target.stride * 4);
    if (context)
    {
        Graphics::Translate(context, origin.x - area.x, origin.y - area.y);
        const SRect local{area.x - origin.x, area.y - origin.y, area.width, area.height};
        Graphics::ClipToRectangle(context, local.x, local.y, local.width, local.height);
        view->GetDelegate() ? view->GetDelegate()->Draw(*view, context, &local, 1)
                            : GetDefaultViewDelegate().Draw(*view, context, &local, 1);
        Graphics::Release(context);
    }
    const std::vector<CView*> subviews = view->GetSubviews();
    for (CView* subview : subviews)
        if (subview->IsAlive() && subview->GetSuperview() == view)
            PaintView(subview, origin, area, target);
}

void PaintView(CView* view, SPoint parentOrigin, const SRect& clip, const Target& target)
{
    if (!view->IsAlive() || view->IsHidden() || view->GetAlpha() <= 0.0)
        return;
    const SRect frame = view->GetFrame();
    const SPoint origin{parentOrigin.x + frame.x, parentOrigin.y + frame.y};
    const SRect area = Intersect(clip, SRect{origin.x, origin.y, frame.width, frame.height});
    if (area.IsEmpty())
        return;
    if (view->GetAlpha() >= 1.0)
    {
        PaintContent(view, origin, area, target);
        return;
    }
    // A translucent view and its subviews are painted apart, then blended.
    std::vector<uint32_t> layer(static_cast<size_t>(area.width) * area.height, 0);
    PaintContent(view, origin, area, Target{layer.data(), area, area.width});
    BlendInto(target, layer, area, view->GetAlpha());
}

} // namespace

// ---- Life -----------------------------------------------------------------

CWindow::CWindow(const SRect& frame, uint32_t flags, CWindowDelegate* delegate, std::uintptr_t parentHandle)
    : m_frame(frame), m_flags(flags), m_delegate(delegate), m_parentHandle(parentHandle),
      m_pixels(static_cast<size_t>(frame.width) * frame.height, 0)
{
}

CWindow::~CWindow() = default;

CWindow* CWindow::Create(const SRect& frameInScreen, uint32_t flags, CWindowDelegate* delegate,
                         std::uintptr_t parentHandle)
{
    IBackend& backend = GetBackend();
    const SRect frame = Sanitised(frameInScreen);
    if (parentHandle)
        flags |= kWindowEmbedded;
    CWindow* window = new CWindow(frame, flags, delegate, parentHandle);
    DisplayCore::Windows().push_back(window);
    DispatchScope scope;
    window->m_contentView = CView::Create(SRect{0, 0, frame.width, frame.height});
    window->m_contentView->SetWindowRecursive(window);
    backend.WindowCreated(*window);
    window->Invalidate(SRect{0, 0, frame.width, frame.height});
    return window;
}

std::vector<CWindow*> CWindow::GetAll() { return DisplayCore::Windows(); }
void CWindow::SetInputGrab(CWindow* window) { InputGrab() = window && window->IsAlive() ? window : nullptr; }
CWindow* CWindow::GetInputGrab() { return InputGrab(); }

namespace
{
// Whether the window holds the input grab or is a child window (or a child's
// child) of the one that does: those get their own input under the grab.
bool WithinGrab(const CWindow* window)
{
    for (const CWindow* w = window; w; w = w->GetParentWindow())
        if (w == InputGrab())
            return true;
    return false;
}
} // namespace
CWindow* CWindow::GetKeyWindow() { return DisplayCore::KeyWindow(); }

void CWindow::SetModalWindow(CWindow* window) { g_modalWindow = window && window->IsAlive() ? window : nullptr; }
CWindow* CWindow::GetModalWindow() { return g_modalWindow; }
bool CWindow::IsDispatchingInput() { return g_inputDispatchDepth > 0; }

CWindowDelegate& CWindow::Delegate() const { return m_delegate ? *m_delegate : DefaultWindowDelegate(); }

CWindowDelegate* CWindow::SetDelegate(CWindowDelegate* delegate)
{
    CWindowDelegate* previous = m_delegate;
    if (!m_ended)
        m_delegate = delegate;
    return previous;
}

void CWindow::Close()
{
    if (m_ended)
        return;
    DispatchScope scope;
    if (g_modalWindow == this)
        g_modalWindow = nullptr;
    if (InputGrab() == this)
        InputGrab() = nullptr;
    OrderOut();
    ResignKeyWindow();
    if (m_parent)
        m_parent->RemoveChildWindow(this);
    for (CWindow* child : std::vector<CWindow*>(m_children))
        RemoveChildWindow(child);
    m_ended = true;
    auto& windows = DisplayCore::Windows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    GetBackend().WindowDestroyed(*this);
    Delegate().Dealloc(*this);
    m_delegate = nullptr;
    CView* content = m_contentView;
    m_contentView = nullptr;
    if (content)
    {
        content->SetWindowRecursive(nullptr);
        content->Release();
    }
    m_firstResponder = nullptr;
    m_pressedView = nullptr;
    m_trackingInside.clear();
    m_dirty.clear();
    DisplayCore::Free(this);
}

void CWindow::ViewEnded(CView* view)
{
    if (m_firstResponder == view)
        m_firstResponder = nullptr;
    if (m_pressedView == view)
    {
        m_pressedView = nullptr;
        m_pressedButtons = 0;
    }
    m_trackingInside.erase(std::remove(m_trackingInside.begin(), m_trackingInside.end(), view),
                           m_trackingInside.end());
}

// ---- Geometry and state ---------------------------------------------------

void CWindow::SetFrame(const SRect& frame)
{
    const SRect f = Sanitised(frame);
    if (m_ended || f == m_frame)
        return;
    DispatchScope scope;
    const bool resized = f.width != m_frame.width || f.height != m_frame.height;
    m_frame = f;
    if (resized)
    {
        m_pixels.assign(static_cast<size_t>(f.width) * f.height, 0);
        m_dirty.clear();
        Invalidate(SRect{0, 0, f.width, f.height});
        if (m_contentView)
            m_contentView->SetFrame(SRect{0, 0, f.width, f.height});
    }
    GetBackend().WindowChanged(*this);
    if (resized && !m_ended)
        Delegate().DidResize(*this);
}

void CWindow::OrderFront()
{
    if (m_ended || m_visible)
        return;
    m_visible = true;
    GetBackend().WindowChanged(*this);
}

void CWindow::OrderOut()
{
    if (m_ended || !m_visible)
        return;
    m_visible = false;
    GetBackend().WindowChanged(*this);
}

void CWindow::SetAlpha(double alpha)
{
    if (m_ended || alpha == m_alpha)
        return;
    m_alpha = alpha;
    GetBackend().WindowChanged(*this);
}

void CWindow::SetLevel(int level)
{
    if (m_ended)
        return;
    m_level = level;
    if (level >= kWindowLevelAboveNormal)
        m_flags |= kWindowAboveNormal;
    else
        m_flags &= ~static_cast<uint32_t>(kWindowAboveNormal);
    GetBackend().WindowChanged(*this);
}

void CWindow::SetFlags(uint32_t flags)
{
    if (m_ended || flags == m_flags)
        return;
    m_flags = flags;
    GetBackend().WindowChanged(*this);
}

void CWindow::SetTitle(const char* title)
{
    if (m_ended)
        return;
    m_title = title ? title : "";
    GetBackend().WindowChanged(*this);
}

void CWindow::AddChildWindow(CWindow* child)
{
    if (!child || child == this || m_ended || !child->IsAlive() || child->m_parent == this)
        return;
    for (CWindow* w = this; w; w = w->m_parent)
        if (w == child)
            return;
    if (child->m_parent)
        child->m_parent->RemoveChildWindow(child);
    m_children.push_back(child);
    child->m_parent = this;
}

void CWindow::RemoveChildWindow(CWindow* child)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    m_children.erase(it);
    child->m_parent = nullptr;
}

// ---- Key window and first responder ---------------------------------------

bool CWindow::IsKeyWindow() const { return DisplayCore::KeyWindow() == this; }

void CWindow::MakeKeyWindow()
{
    if (m_ended || IsKeyWindow())
        return;
    DispatchScope scope;
    if (!Delegate().CanBecomeKeyWindow(*this) || m_ended)
        return;
    CWindow* previous = DisplayCore::KeyWindow();
    DisplayCore::KeyWindow() = this;
    if (previous)
        previous->Delegate().ResignedKey(*previous);
    if (!m_ended && IsKeyWindow())
        Delegate().BecameKey(*this);
    if (!m_ended && IsKeyWindow())
        GetBackend().WindowMadeKey(*this);
}

void CWindow::ResignKeyWindow()
{
    if (!IsKeyWindow())
        return;
    DispatchScope scope;
    DisplayCore::KeyWindow() = nullptr;
    Delegate().ResignedKey(*this);
}

bool CWindow::MakeFirstResponder(CView* view)
{
    if (m_ended)
        return false;
    if (view == m_firstResponder)
        return true;
    if (view && (!view->IsAlive() || view->GetWindow() != this))
        return false;
    DispatchScope scope;
    if (CView* current = m_firstResponder)
    {
        if (!current->Delegate().ResignFirstResponder(*current))
            return false;
        if (m_firstResponder == current)
            m_firstResponder = nullptr;
    }
    if (!view)
        return true;
    if (!view->AcceptsFirstResponder() || !view->IsAlive() || view->GetWindow() != this)
        return false;
    if (!view->Delegate().BecomeFirstResponder(*view) || !view->IsAlive() || view->GetWindow() != this)
        return false;
    m_firstResponder = view;
    return true;
}

// ---- Painting -------------------------------------------------------------

void CWindow::Invalidate(const SRect& rect)
{
    if (m_ended)
        return;
    const SRect dirty = Intersect(rect, SRect{0, 0, m_frame.width, m_frame.height});
    if (dirty.IsEmpty())
        return;
    for (const SRect& r : m_dirty)
        if (r.Contains(dirty))
            return;
    m_dirty.erase(std::remove_if(m_dirty.begin(), m_dirty.end(), [&](const SRect& r) { return dirty.Contains(r); }),
                  m_dirty.end());
    m_dirty.push_back(dirty);
    if (m_dirty.size() <= kMaxDirtyRects)
        return;
    int left = dirty.x;
    int top = dirty.y;
    int right = dirty.x + dirty.width;
    int bottom = dirty.y + dirty.height;
    for (const SRect& r : m_dirty)
    {
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    m_dirty.assign(1, SRect{left, top, right - left, bottom - top});
}

void CWindow::DisplayIfNeeded()
{
    if (m_ended || m_dirty.empty())
        return;
    DispatchScope scope;
    // A view that fits its layout while it paints (a scroll view whose
    // document changed size) marks more to paint: that is painted in this
    // pass as well, in a few rounds at most.
    for (int round = 0; round < 3 && !m_dirty.empty(); ++round)
    {
        std::vector<SRect> dirty;
        dirty.swap(m_dirty);
        for (const SRect& rect : dirty)
        {
            if (m_ended)
                return;
            PaintRect(rect);
            GetBackend().WindowPainted(*this, rect);
        }
    }
}

void CWindow::PaintRect(const SRect& rect)
{
    const Target target{m_pixels.data(), SRect{0, 0, m_frame.width, m_frame.height}, m_frame.width};
    // A titled window (a dialog, a panel) has the controls' face behind its
    // views, as a desktop's dialogs do; other windows start transparent.
    const uint32_t background = (m_flags & kWindowTitled) ? kTitledWindowBackground : 0u;
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        std::fill_n(PixelAt(target, rect.x, y), rect.width, background);
    if (m_contentView)
        PaintView(m_contentView, SPoint{0, 0}, rect, target);
}

// ---- Input ----------------------------------------------------------------

namespace
{

void CollectTracking(CView* view, std::vector<CView*>& out)
{
    if (!view->IsAlive() || view->IsHidden())
        return;
    if (view->IsTracking())
        out.push_back(view);
    for (CView* subview : view->GetSubviews())
        CollectTracking(subview, out);
}

int ButtonBit(const EventRecord& event)
{
    switch (event.type)
    {
    case kEventLeftMouseDown:
    case kEventLeftMouseUp:
    case kEventLeftMouseDragged:
        return 1;
    case kEventRightMouseDown:
    case kEventRightMouseUp:
    case kEventRightMouseDragged:
        return 2;
    default:
        return 4;
    }
}

} // namespace

void CWindow::UpdateTracking(const EventRecord& event, bool pointerInside)
{
    const SPoint p{static_cast<int>(std::floor(event.windowX)), static_cast<int>(std::floor(event.windowY))};
    std::vector<CView*> tracking;
    if (m_contentView)
        CollectTracking(m_contentView, tracking);
    std::vector<CView*> inside;
    for (CView* view : tracking)
        if (pointerInside && view->GetVisibleRectInWindow().Contains(p))
            inside.push_back(view);
    EventRecord tracked = event;
    // Exits first, then entries and moves, each view still alive and here.
    for (CView* view : std::vector<CView*>(m_trackingInside))
    {
        if (std::find(inside.begin(), inside.end(), view) != inside.end())
            continue;
        m_trackingInside.erase(std::remove(m_trackingInside.begin(), m_trackingInside.end(), view),
                               m_trackingInside.end());
        if (view->IsAlive() && view->GetWindow() == this)
        {
            tracked.type = kEventMouseExited;
            view->Delegate().TrackingEvent(*view, tracked);
        }
    }
    for (CView* view : inside)
    {
        if (m_ended || !view->IsAlive() || view->GetWindow() != this)
            continue;
        const bool entered =
            std::find(m_trackingInside.begin(), m_trackingInside.end(), view) == m_trackingInside.end();
        if (entered)
            m_trackingInside.push_back(view);
        // With a button held (presses, drags, releases) only entries and
        // exits are tracked: moves then belong to the pressed view.
        if (!entered && event.type != kEventMouseMoved && event.type != kEventMouseEntered)
            continue;
        tracked.type = entered ? kEventMouseEntered : kEventMouseMoved;
        view->Delegate().TrackingEvent(*view, tracked);
    }
}

void CWindow::AddEventObserver(EventObserver observer)
{
    auto& observers = EventObservers();
    if (observer && std::find(observers.begin(), observers.end(), observer) == observers.end())
        observers.push_back(observer);
}

void CWindow::RemoveEventObserver(EventObserver observer)
{
    auto& observers = EventObservers();
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

void CWindow::DispatchPointerLeft()
{
    if (m_ended)
        return;
    DispatchScope scope;
    CInputDispatchScope input;
    EventRecord event;
    event.window = this;
    event.type = kEventMouseExited;
    NotifyEventObservers(*this, event);
    if (m_ended)
        return;
    event.type = kEventNone;
    UpdateTracking(event, false);
}

void CWindow::DispatchEvent(const EventRecord& input)
{
    if (m_ended)
        return;
    // During a modal run only the modal window, its children and a window
    // that holds the input grab (a menu opened from the modal one, with its
    // sub-menus) get input.
    if (g_modalWindow && g_modalWindow != this && !WithinGrab(this))
    {
        const CWindow* w = m_parent;
        while (w && w != g_modalWindow)
            w = w->m_parent;
        if (!w)
            return;
    }
    DispatchScope scope;
    CInputDispatchScope inputScope;
    EventRecord event = input;
    event.window = this;
    const SPoint p{static_cast<int>(std::floor(event.windowX)), static_cast<int>(std::floor(event.windowY))};
    const int type = event.type;

    CWindow* grab = InputGrab();
    const bool ownPress = m_pressedButtons != 0 && (IsMouseDragType(type) || IsMouseUpType(type));
    if (grab && !WithinGrab(this) && grab->IsAlive() && type != kEventMouseEntered && type != kEventMouseExited &&
        !ownPress)
    {
        EventRecord redirected = event;
        redirected.windowX += m_frame.x - grab->m_frame.x;
        redirected.windowY += m_frame.y - grab->m_frame.y;
        grab->DispatchEvent(redirected);
        return;
    }

    NotifyEventObservers(*this, event);
    if (m_ended)
        return;

    if (IsKeyType(type) || type == kEventFlagsChanged)
    {
        CView* responder = m_firstResponder;
        if (!responder)
        {
            Delegate().KeyEvent(*this, event);
            return;
        }
        if (type == kEventFlagsChanged)
            responder->Delegate().FlagsChanged(*responder, event);
        else
            responder->Delegate().KeyEvent(*responder, event);
        return;
    }

    if (type == kEventScrollWheel)
    {
        CView* hit = m_contentView ? m_contentView->HitTest(p) : nullptr;
        if (hit)
            hit->Delegate().ScrollWheel(*hit, event);
        else
            Delegate().MouseEvent(*this, event);
        return;
    }

    if (type == kEventMouseExited)
    {
        UpdateTracking(event, false);
        return;
    }

    const bool inside = SRect{0, 0, m_frame.width, m_frame.height}.Contains(p);
    if (type == kEventMouseMoved || type == kEventMouseEntered)
    {
        UpdateTracking(event, inside);
        return;
    }

    CView* target = nullptr;
    if (IsMouseDownType(type))
    {
        target = m_contentView ? m_contentView->HitTest(p) : nullptr;
        if (target && m_pressedButtons == 0)
            m_pressedView = target;
        m_pressedButtons |= ButtonBit(event);
    }
    else if (IsMouseDragType(type) || IsMouseUpType(type))
    {
        // The pressed view gets the drags and the release wherever they are.
        target = m_pressedView;
        if (IsMouseUpType(type))
        {
            m_pressedButtons &= ~ButtonBit(event);
            if (m_pressedButtons == 0)
                m_pressedView = nullptr;
        }
    }
    if (m_ended)
        return;
    UpdateTracking(event, inside);
    if (m_ended)
        return;
    if (target && target->IsAlive() && target->GetWindow() == this)
        target->Delegate().MouseEvent(*target, event);
    else if (!target)
        Delegate().MouseEvent(*this, event);
}

} // namespace Platform::Display
