#include "Zarvo/GUI/Native/Utilities.h"

#include "Zarvo/GUI/Native/Conversions.h"

#include "Platform/Display/Display.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Platform/Graphics/Cursor.h"

namespace Zarvo
{
namespace GUI
{
namespace Native
{

namespace
{

namespace D = Platform::Display;

D::CWindow* Window(void* handle)
{
    return static_cast<D::CWindow*>(AsNSWindow(handle));
}
D::CView* View(void* handle)
{
    return static_cast<D::CView*>(AsNSView(handle));
}

bool IsContentView(const D::CView* view)
{
    return view->GetWindow() && view->GetWindow()->GetContentView() == view;
}

Core::C2DPoint ToPoint(D::SPoint p)
{
    return Core::C2DPoint(p.x, p.y);
}
D::SPoint FromPoint(const Core::C2DPoint& p)
{
    return D::SPoint{p.x, p.y};
}

} // namespace

IWidget* GetWidgetObject(void* view)
{
    D::CView* v = View(view);
    return v ? static_cast<IWidget*>(v->GetUserData()) : nullptr;
}

void SetWidgetObject(void* view, IWidget* widget)
{
    if (D::CView* v = View(view))
        v->SetUserData(widget);
}

void* GetWindowObject(void* window)
{
    D::CWindow* w = Window(window);
    return w ? w->GetUserData() : nullptr;
}

void SetWindowObject(void* window, void* object)
{
    if (D::CWindow* w = Window(window))
        w->SetUserData(object);
}

// ---- Windows ---------------------------------------------------------------

bool IsKeyWindow(void* window)
{
    D::CWindow* w = Window(window);
    return w && w->IsKeyWindow();
}

void* GetParentWindow(void* window)
{
    D::CWindow* w = Window(window);
    return w ? w->GetParentWindow() : nullptr;
}

bool GetWindowAlpha(void* window)
{
    D::CWindow* w = Window(window);
    return w && w->GetAlpha() == 1.0;
}

bool IsWindowVisible(void* window)
{
    D::CWindow* w = Window(window);
    return w && w->IsVisible();
}

void SetWindowTitle(void* window, const char* title)
{
    if (D::CWindow* w = Window(window))
        w->SetTitle(title ? title : "");
}

void GetWindowTitle(void* window, Core::CCharString& title)
{
    D::CWindow* w = Window(window);
    title = Core::CCharString(w ? w->GetTitle().c_str() : "");
}

void SetWindowAlpha(void* window, float alpha)
{
    if (D::CWindow* w = Window(window))
        w->SetAlpha(alpha);
}

void MakeKeyWindow(void* window)
{
    if (D::CWindow* w = Window(window))
        w->MakeKeyWindow();
}

void OrderFrontAndMakeKey(void* window)
{
    if (D::CWindow* w = Window(window))
    {
        w->OrderFront();
        w->MakeKeyWindow();
    }
}

void RaiseWindow(void* window)
{
    if (D::CWindow* w = Window(window))
    {
        w->SetLevel(D::kWindowLevelAboveNormal);
        OrderFrontAndMakeKey(window);
    }
}

void ShowWindow(void* window, bool show)
{
    if (D::CWindow* w = Window(window))
    {
        if (show)
            w->OrderFront();
        else
            w->OrderOut();
    }
}

void CloseWindow(void* window)
{
    if (D::CWindow* w = Window(window))
    {
        if (D::CWindow* parent = w->GetParentWindow())
            parent->RemoveChildWindow(w);
        w->Close();
    }
}

void MoveWindowBy(void* window, const Core::C2DPoint& offset)
{
    if (D::CWindow* w = Window(window))
    {
        D::SRect frame = w->GetFrame();
        frame.x += offset.x;
        frame.y += offset.y;
        w->SetFrame(frame);
    }
}

void SetWindowPosition(void* window, const Core::C2DPoint& point)
{
    if (D::CWindow* w = Window(window))
    {
        D::SRect frame = w->GetFrame();
        frame.x = point.x;
        frame.y = point.y;
        w->SetFrame(frame);
    }
}

void SetWindowSize(void* window, const Core::C2DSize& size)
{
    if (D::CWindow* w = Window(window))
    {
        D::SRect frame = w->GetFrame();
        frame.width = size.width;
        frame.height = size.height;
        w->SetFrame(frame);
    }
}

Core::C2DSize GetWindowFrameSize(void* window)
{
    D::CWindow* w = Window(window);
    return w ? Core::C2DSize(w->GetFrame().width, w->GetFrame().height) : Core::C2DSize();
}

Core::C2DRectangle GetWindowClientRect(void* window)
{
    D::CWindow* w = Window(window);
    if (!w)
        return Core::C2DRectangle();
    const D::SRect frame = w->GetFrame();
    return Core::C2DRectangle(frame.x, frame.y, frame.width, frame.height);
}

Core::C2DSize GetWindowClientSize(void* window)
{
    const Core::C2DRectangle rect = GetWindowClientRect(window);
    return Core::C2DSize(rect.width, rect.height);
}

Core::C2DPoint WindowToScreen(void* window, const Core::C2DPoint& point)
{
    D::CWindow* w = Window(window);
    return w ? ToPoint(w->ConvertToScreen(FromPoint(point))) : point;
}

Core::C2DPoint GetWindowScreenPosition(void* window)
{
    return WindowToScreen(window, Core::C2DPoint(0, 0));
}

Core::C2DPoint ScreenToWindow(void* window, const Core::C2DPoint& point)
{
    D::CWindow* w = Window(window);
    return w ? ToPoint(w->ConvertFromScreen(FromPoint(point))) : point;
}

void* GetWindowContentView(void* window)
{
    D::CWindow* w = Window(window);
    return w ? w->GetContentView() : nullptr;
}

// ---- Views -----------------------------------------------------------------

bool HasKeyFocus(void* view)
{
    D::CView* v = View(view);
    return v && v->GetWindow() && v->GetWindow()->GetFirstResponder() == v && v->GetWindow()->IsKeyWindow();
}

void* GetViewWindow(void* view)
{
    D::CView* v = View(view);
    return v ? v->GetWindow() : nullptr;
}

void* GetParentView(void* view)
{
    D::CView* v = View(view);
    return v && !IsContentView(v) ? v->GetSuperview() : nullptr;
}

bool IsViewOpaque(void* view)
{
    D::CView* v = View(view);
    return v && v->IsOpaque();
}

bool IsViewShown(void* view)
{
    D::CView* v = View(view);
    return !v || !v->IsHiddenOrHasHiddenAncestor();
}

void FocusView(void* view)
{
    D::CView* v = View(view);
    if (!v || !v->GetWindow())
        return;
    D::CWindow* window = v->GetWindow();
    window->MakeFirstResponder(v);
    window->MakeKeyWindow();
}

void UnfocusView(void* view)
{
    D::CView* v = View(view);
    if (v && v->GetWindow() && v->GetWindow()->GetFirstResponder() == v)
        v->GetWindow()->MakeFirstResponder(nullptr);
}

void SetViewEnabled(void* view, bool enabled)
{
    if (D::CView* v = View(view))
        v->SendSetEnabled(enabled);
}

void SetViewVisible(void* view, bool visible)
{
    if (D::CView* v = View(view))
        v->SetHidden(!visible);
}

void InvalidateView(void* view)
{
    if (D::CView* v = View(view))
        v->SetNeedsDisplay();
}

void InvalidateViewRect(void* view, const Core::C2DRectangle& rect)
{
    if (D::CView* v = View(view))
        v->SetNeedsDisplayInRect(D::SRect{rect.x, rect.y, rect.width, rect.height});
}

bool HitTestView(void* view, const Core::C2DPoint& point)
{
    D::CView* v = View(view);
    if (!v)
        return false;
    // The layer hit-tests in the superview's coordinates.
    const D::SRect frame = v->GetFrame();
    return v->HitTest(D::SPoint{point.x + frame.x, point.y + frame.y}) != nullptr;
}

void RemoveView(void* view)
{
    if (D::CView* v = View(view))
        v->RemoveFromSuperview();
}

void BringViewToFront(void* view)
{
    D::CView* v = View(view);
    if (!v || !v->GetSuperview())
        return;
    v->GetSuperview()->AddSubview(v);
}

void PlaceViewAbove(void* view, void* other)
{
    D::CView* v = View(view);
    D::CView* o = View(other);
    if (!v || !v->GetSuperview() || !o || o == v || o->GetSuperview() != v->GetSuperview())
        return;
    v->GetSuperview()->AddSubview(v, D::kOrderAbove, o);
}

void MoveViewBy(void* view, const Core::C2DPoint& offset)
{
    D::CView* v = View(view);
    if (!v || (offset.x == 0 && offset.y == 0))
        return;
    const D::SRect frame = v->GetFrame();
    v->SetFrameOrigin(D::SPoint{frame.x + offset.x, frame.y + offset.y});
    v->SetNeedsDisplay();
}

Core::C2DPoint GetViewPosition(void* view)
{
    D::CView* v = View(view);
    if (!v || IsContentView(v))
        return Core::C2DPoint(0, 0);
    return Core::C2DPoint(v->GetFrame().x, v->GetFrame().y);
}

void SetViewPosition(void* view, const Core::C2DPoint& point)
{
    D::CView* v = View(view);
    if (!v || IsContentView(v))
        return;
    v->SetFrameOrigin(FromPoint(point));
    v->SetNeedsDisplay();
}

void SetViewSize(void* view, const Core::C2DSize& size)
{
    D::CView* v = View(view);
    if (!v)
        return;
    if (IsContentView(v))
    {
        // The window grows or shrinks by the change asked of its content.
        D::CWindow* window = v->GetWindow();
        const D::SRect frame = v->GetFrame();
        const Core::C2DSize windowSize = GetWindowFrameSize(window);
        SetWindowSize(window, Core::C2DSize(windowSize.width + size.width - frame.width,
                                            windowSize.height + size.height - frame.height));
    }
    else
    {
        v->SetFrameSize(D::SSize{size.width, size.height});
    }
    v->SetNeedsDisplay();
}

void SetViewParent(void* view, void* parent)
{
    D::CView* v = View(view);
    D::CView* p = View(parent);
    if (!v || !p || v->GetSuperview() == p || p == v || p->IsDescendantOf(v))
        return;
    const Core::C2DPoint position = GetViewPosition(v);
    // The old superview lets go of its reference: hold one across the move.
    v->Retain();
    if (D::CView* old = v->GetSuperview())
    {
        v->RemoveFromSuperview();
        old->SetNeedsDisplay();
    }
    p->AddSubview(v);
    v->Release();
    SetViewPosition(v, position);
    p->SetNeedsDisplay();
    v->SetNeedsDisplay();
}

Core::C2DSize GetViewFrame(void* view)
{
    D::CView* v = View(view);
    return v ? Core::C2DSize(v->GetFrame().width, v->GetFrame().height) : Core::C2DSize();
}

Core::C2DRectangle GetViewClientRect(void* view)
{
    const Core::C2DSize size = GetViewFrame(view);
    return Core::C2DRectangle(0, 0, size.width, size.height);
}

Core::C2DPoint ViewToScreen(void* view, const Core::C2DPoint& point)
{
    D::CView* v = View(view);
    if (!v || !v->GetWindow())
        return point;
    return ToPoint(v->GetWindow()->ConvertToScreen(v->ConvertToWindow(FromPoint(point))));
}

Core::C2DPoint GetViewScreenPosition(void* view)
{
    return ViewToScreen(view, Core::C2DPoint(0, 0));
}

Core::C2DPoint ScreenToView(void* view, const Core::C2DPoint& point)
{
    D::CView* v = View(view);
    if (!v || !v->GetWindow())
        return point;
    return ToPoint(v->ConvertFromWindow(v->GetWindow()->ConvertFromScreen(FromPoint(point))));
}

// ---- Cursors, pointer, message boxes -----------------------------------------

void* GetSystemCursor(int kind)
{
    return Platform::Graphics::CreateSystemCursor(kind);
}

void* GetCurrentCursor()
{
    return D::GetCurrentCursor();
}

void SetCursor(void* cursor)
{
    auto* c = static_cast<Platform::Graphics::CNativeCursor*>(cursor);
    if (c != D::GetCurrentCursor())
        D::SetCursor(c);
}

void* LoadCursor(const char*)
{
    return nullptr;
}

Core::C2DPoint GetMouseLocation()
{
    return ToPoint(D::GetPointerLocation());
}

bool IsViewInWindow(void* view)
{
    D::CView* shown = View(view);
    return shown != nullptr && shown->GetWindow() != nullptr;
}

void ShowMessageBox(int style, const char* title, const char* text, void* parentView)
{
    D::CView* view = View(parentView);
    D::ShowMessageBox(style, title, text, view != nullptr ? view->GetWindow() : nullptr);
}

bool OpenDocument(const char* path)
{
    return D::OpenDocument(path);
}

void CreateAutoreleasePool(void*& pool)
{
    pool = nullptr;
}

void ReleaseAutoreleasePool(void*& pool)
{
    pool = nullptr;
}

} // namespace Native
} // namespace GUI
} // namespace Zarvo
