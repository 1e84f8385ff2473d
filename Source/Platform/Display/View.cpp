#include "Platform/Display/View.h"

#include "Platform/Display/Core.h"
#include "Platform/Display/Tooltips.h"
#include "Platform/Display/Window.h"
#include "Platform/Module/LibraryRegistry.h"

#include <algorithm>
#include <unordered_set>

namespace Platform::Display
{

// ---- The layer's defaults -------------------------------------------------

void CViewDelegate::Draw(CView&, Graphics::CNativeContext*, const SRect*, int) {}
CView* CViewDelegate::HitTest(CView& view, SPoint pointInSuperview)
{
    return CView::DefaultHitTest(view, pointInSuperview);
}
bool CViewDelegate::IsOpaque(CView&) { return false; }
bool CViewDelegate::AcceptsFirstResponder(CView&) { return false; }
bool CViewDelegate::BecomeFirstResponder(CView&) { return true; }
bool CViewDelegate::ResignFirstResponder(CView&) { return true; }
bool CViewDelegate::CanBecomeKeyView(CView&) { return true; }
bool CViewDelegate::AcceptsFirstMouse(CView&, const EventRecord*) { return false; }
void CViewDelegate::MouseEvent(CView& view, const EventRecord& event) { CView::PassToNextResponder(view, event); }
void CViewDelegate::KeyEvent(CView& view, const EventRecord& event) { CView::PassToNextResponder(view, event); }
void CViewDelegate::FlagsChanged(CView& view, const EventRecord& event) { CView::PassToNextResponder(view, event); }
void CViewDelegate::ScrollWheel(CView& view, const EventRecord& event) { CView::PassToNextResponder(view, event); }
void CViewDelegate::TrackingEvent(CView&, const EventRecord&) {}
void CViewDelegate::FrameChanged(CView&) {}
void CViewDelegate::HiddenChanged(CView&) {}
void CViewDelegate::SetEnabled(CView& view, bool enabled)
{
    if (view.m_enabled == enabled)
        return;
    view.m_enabled = enabled;
    // Controls draw their disabled look from the state: the change shows.
    view.SetNeedsDisplay();
}
void CViewDelegate::MovedToWindow(CView&) {}
void CViewDelegate::Dealloc(CView&) {}

CViewDelegate& GetDefaultViewDelegate()
{
    static CViewDelegate defaults;
    return defaults;
}

CView* CView::DefaultHitTest(CView& view, SPoint p)
{
    if (!view.IsAlive() || view.m_hidden || !view.m_frame.Contains(p))
        return nullptr;
    const SPoint local{p.x - view.m_frame.x, p.y - view.m_frame.y};
    // Topmost first; a copy, as a delegate may change the tree.
    const std::vector<CView*> subviews = view.m_subviews;
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
    {
        if (CView* hit = (*it)->HitTest(local))
            return hit;
    }
    return &view;
}

void CView::PassToNextResponder(CView& view, const EventRecord& event)
{
    if (CView* next = view.m_superview)
    {
        if (!next->IsAlive())
            return;
        CViewDelegate& delegate = next->Delegate();
        if (IsKeyType(event.type))
            delegate.KeyEvent(*next, event);
        else if (event.type == kEventFlagsChanged)
            delegate.FlagsChanged(*next, event);
        else if (event.type == kEventScrollWheel)
            delegate.ScrollWheel(*next, event);
        else
            delegate.MouseEvent(*next, event);
        return;
    }
    CWindow* window = view.m_window;
    if (!window || !window->IsAlive() || window->GetContentView() != &view)
        return;
    if (IsKeyType(event.type) || event.type == kEventFlagsChanged)
        window->Delegate().KeyEvent(*window, event);
    else
        window->Delegate().MouseEvent(*window, event);
}

// ---- Life -----------------------------------------------------------------

namespace
{

// Every view in memory, for the class tests on opaque handles. Views freed
// late (after the library's statics) still find it: it lives until the
// library is unloaded and the last view has gone
// (Platform/Module/LibraryRegistry.h).
struct SViews
{
    std::unordered_set<const void*> views;
    bool IsIdle() const { return views.empty(); }
};

TLibraryRegistry<SViews> g_views;
const TLibraryRegistryUnload<SViews> g_viewsUnload(g_views);

} // namespace

CView::CView(const SRect& frame, CViewDelegate* delegate) : m_frame(frame), m_delegate(delegate)
{
    g_views.Get()->views.insert(this);
}

CView::~CView()
{
    // Leaving the registry frees it when the library is being unloaded and
    // this was the last view.
    if (const auto all = g_views.Find())
        all->views.erase(this);
}

bool CView::IsView(const void* handle)
{
    if (!handle)
        return false;
    const auto all = g_views.Find();
    return all && all->views.count(handle) != 0 && static_cast<const CView*>(handle)->IsAlive();
}

CView* CView::Create(const SRect& frame, CViewDelegate* delegate)
{
    SRect f = frame;
    f.width = std::max(f.width, 0);
    f.height = std::max(f.height, 0);
    return new CView(f, delegate);
}

CViewDelegate& CView::Delegate() const { return m_delegate ? *m_delegate : GetDefaultViewDelegate(); }

CViewDelegate* CView::SetDelegate(CViewDelegate* delegate)
{
    CViewDelegate* previous = m_delegate;
    if (!m_ended)
        m_delegate = delegate;
    return previous;
}

void CView::SetControlData(std::unique_ptr<CControlData> data)
{
    if (m_ended)
        return;
    // Swapped first: the old state's destructor may look at the view.
    std::unique_ptr<CControlData> previous = std::move(m_controlData);
    m_controlData = std::move(data);
}

void CView::Retain()
{
    if (!m_ended)
        ++m_retainCount;
}

void CView::Release()
{
    if (m_ended || m_retainCount <= 0)
        return;
    if (--m_retainCount > 0)
        return;
    DispatchScope scope;
    End();
    DisplayCore::Free(this);
}

void CView::End()
{
    // The delegate hears of the end first, while the view is still whole.
    Delegate().Dealloc(*this);
    m_ended = true;
    m_delegate = nullptr;
    m_controlData.reset();
    const std::vector<CView*> subviews = m_subviews;
    m_subviews.clear();
    for (CView* subview : subviews)
    {
        subview->m_superview = nullptr;
        subview->SetWindowRecursive(nullptr);
        subview->Release();
    }
    // Its tooltip rectangles go with it: no later view at this address finds them.
    RemoveAllTooltips(this);
    if (m_window)
        m_window->ViewEnded(this);
    m_window = nullptr;
}

// ---- The tree -------------------------------------------------------------

bool CView::IsDescendantOf(const CView* ancestor) const
{
    for (const CView* v = this; v; v = v->m_superview)
        if (v == ancestor)
            return true;
    return false;
}

void CView::AddSubview(CView* view) { AddSubview(view, kOrderAbove, nullptr); }

void CView::AddSubview(CView* view, EOrder order, CView* relativeTo)
{
    if (!view || view == this || m_ended || !view->IsAlive() || IsDescendantOf(view))
        return;
    if (relativeTo && (relativeTo->m_superview != this || relativeTo == view))
        relativeTo = nullptr;
    DispatchScope scope;
    view->Retain();
    if (view->m_superview)
    {
        view->SetNeedsDisplay();
        auto& siblings = view->m_superview->m_subviews;
        siblings.erase(std::find(siblings.begin(), siblings.end(), view));
        if (view->m_superview != this)
            view->Release();
        else
            view->m_retainCount--; // the same superview keeps its one reference
    }
    auto position = m_subviews.end();
    if (relativeTo)
    {
        position = std::find(m_subviews.begin(), m_subviews.end(), relativeTo);
        if (order == kOrderAbove)
            ++position;
    }
    else if (order == kOrderBelow)
        position = m_subviews.begin();
    m_subviews.insert(position, view);
    view->m_superview = this;
    view->SetWindowRecursive(m_window);
    view->SetNeedsDisplay();
}

void CView::RemoveFromSuperview()
{
    if (!m_superview)
        return;
    DispatchScope scope;
    SetNeedsDisplay();
    auto& siblings = m_superview->m_subviews;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    m_superview = nullptr;
    SetWindowRecursive(nullptr);
    Release();
}

void CView::SetWindowRecursive(CWindow* window)
{
    if (m_ended)
        return;
    if (m_window != window)
    {
        if (m_window)
            m_window->ViewEnded(this);
        m_window = window;
        Delegate().MovedToWindow(*this);
    }
    const std::vector<CView*> subviews = m_subviews;
    for (CView* subview : subviews)
        if (subview->m_superview == this)
            subview->SetWindowRecursive(window);
}

// ---- Geometry -------------------------------------------------------------

void CView::SetFrame(const SRect& frame)
{
    SRect f = frame;
    f.width = std::max(f.width, 0);
    f.height = std::max(f.height, 0);
    if (m_ended || f == m_frame)
        return;
    DispatchScope scope;
    SetNeedsDisplay();
    m_frame = f;
    SetNeedsDisplay();
    Delegate().FrameChanged(*this);
}

SPoint CView::ConvertToWindow(SPoint point) const
{
    for (const CView* v = this; v; v = v->m_superview)
    {
        point.x += v->m_frame.x;
        point.y += v->m_frame.y;
    }
    return point;
}

SPoint CView::ConvertFromWindow(SPoint point) const
{
    const SPoint origin = ConvertToWindow(SPoint{0, 0});
    return SPoint{point.x - origin.x, point.y - origin.y};
}

SRect CView::GetVisibleRectInWindow() const
{
    if (!m_window || m_ended || IsHiddenOrHasHiddenAncestor())
        return SRect{};
    const SPoint origin = ConvertToWindow(SPoint{0, 0});
    SRect visible{origin.x, origin.y, m_frame.width, m_frame.height};
    for (const CView* v = m_superview; v; v = v->m_superview)
    {
        const SPoint o = v->ConvertToWindow(SPoint{0, 0});
        visible = Intersect(visible, SRect{o.x, o.y, v->m_frame.width, v->m_frame.height});
    }
    return visible;
}

// ---- State ----------------------------------------------------------------

bool CView::IsHiddenOrHasHiddenAncestor() const
{
    for (const CView* v = this; v; v = v->m_superview)
        if (v->m_hidden)
            return true;
    return false;
}

void CView::SetHidden(bool hidden)
{
    if (m_ended || hidden == m_hidden)
        return;
    DispatchScope scope;
    if (hidden)
        SetNeedsDisplay();
    m_hidden = hidden;
    if (!hidden)
        SetNeedsDisplay();
    NotifyHiddenRecursive();
}

void CView::NotifyHiddenRecursive()
{
    if (m_ended)
        return;
    Delegate().HiddenChanged(*this);
    const std::vector<CView*> subviews = m_subviews;
    for (CView* subview : subviews)
        if (subview->m_superview == this && !subview->m_hidden)
            subview->NotifyHiddenRecursive();
}

void CView::SetAlpha(double alpha)
{
    if (m_ended || alpha == m_alpha)
        return;
    m_alpha = alpha;
    SetNeedsDisplay();
}

void CView::SendSetEnabled(bool enabled)
{
    if (m_ended)
        return;
    DispatchScope scope;
    Delegate().SetEnabled(*this, enabled);
}

bool CView::IsOpaque()
{
    if (m_ended)
        return false;
    DispatchScope scope;
    return Delegate().IsOpaque(*this);
}

CView* CView::HitTest(SPoint pointInSuperview)
{
    if (m_ended)
        return nullptr;
    DispatchScope scope;
    CView* hit = Delegate().HitTest(*this, pointInSuperview);
    return hit && hit->IsAlive() ? hit : nullptr;
}

bool CView::AcceptsFirstResponder()
{
    if (m_ended)
        return false;
    DispatchScope scope;
    return Delegate().AcceptsFirstResponder(*this);
}

// ---- Painting -------------------------------------------------------------

void CView::SetNeedsDisplay() { SetNeedsDisplayInRect(GetBounds()); }

void CView::SetNeedsDisplayInRect(const SRect& rect)
{
    if (m_ended || !m_window)
        return;
    const SRect visible = GetVisibleRectInWindow();
    const SPoint origin = ConvertToWindow(SPoint{0, 0});
    const SRect dirty = Intersect(visible, SRect{rect.x + origin.x, rect.y + origin.y, rect.width, rect.height});
    if (!dirty.IsEmpty())
        m_window->Invalidate(dirty);
}

void CView::DisplayIfNeeded()
{
    if (m_window && !m_ended)
        m_window->DisplayIfNeeded();
}

} // namespace Platform::Display
