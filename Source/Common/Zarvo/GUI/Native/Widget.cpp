#include "Zarvo/GUI/Native/Widget.h"

#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/GUI/Native/Conversions.h"
#include "Zarvo/GUI/Native/Utilities.h"
#include "Zarvo/GUI/Native/WidgetAdapter.h"
#include "Zarvo/GUI/Window.h"
#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/Cursor.h"
#include "Zarvo/Graphics/Graphics2D.h"
#include "Zarvo/Graphics/NativeDrawSurface.h"
#include "Zarvo/Graphics/Region.h"

#include "Platform/Display/View.h"

#include <memory>
#include <thread>

namespace Zarvo
{
namespace GUI
{

namespace D = Platform::Display;
using Private::COSXMouseEvent;
using Private::COSXNativeBoolEvent;
using Private::COSXNativeBoolReturnEvent;
using Private::COSXNativeEvent;
using Private::COSXNativeHitTestEvent;
using Private::COSXNativeNSEvent;
namespace Selectors = Private::Selectors;

namespace
{

CWidget* FindChildWidget(const D::CView& view)
{
    return dynamic_cast<CWidget*>(CWidgetBase::FindWidget(&view));
}

} // namespace

// ---- View class -------------------------------------------------------------

void CWidget::CViewClass::Draw(D::CView& view, Platform::Graphics::CNativeContext* context, const D::SRect* rects,
                               int count)
{
    if (CWidget* widget = FindChildWidget(view))
    {
        Private::COSXNativeDrawEvent event(&view, Selectors::kDrawRect, context, rects, count);
        widget->Draw(event);
    }
}

bool CWidget::CViewClass::IsOpaque(D::CView& view)
{
    if (CWidget* widget = FindChildWidget(view))
        return !widget->IsTransparent();
    return GetSuperclass()->IsOpaque(view);
}

void CWidget::CViewClass::MovedToWindow(D::CView& view)
{
    if (CWidget* widget = FindChildWidget(view))
        widget->OnNativeMovedToWindow(COSXNativeEvent(&view, Selectors::kViewDidMoveToWindow));
    else
        GetSuperclass()->MovedToWindow(view);
}

bool CWidget::CViewClass::AcceptsFirstMouse(D::CView& view, const D::EventRecord*)
{
    return FindChildWidget(view) != nullptr;
}

// ---- Child widget -------------------------------------------------------------

CWidget::CWidget() : m_eventsTarget(*this), m_mouseTarget(*this), m_keyboardTarget(*this)
{
    const std::unique_ptr<CCursor> arrow(CCursor::CreateSystemCursor(0));
    CWidgetRoot::SetCursor(arrow.get());
}

CWidget::~CWidget()
{
    delete m_bitmapCache;
    m_bitmapCache = nullptr;
}

NativeClasses::CViewClass* CWidget::CreateNativeClass(D::CViewDelegate* superclass, const char* name)
{
    return new CViewClass(name, superclass);
}

bool CWidget::DoCreateInLightWidget(ILightWidget* parent)
{
    IWidget* host = parent ? parent->GetNativeHost() : nullptr;
    if (!host)
        return false;
    Move(parent->GetAbsolutePosition());
    return Create(host);
}

bool CWidget::DoCreateInWindow(IWindow* parent)
{
    if (!parent)
        return false;
    // A window's handle leads to its content view, in which the widget is made.
    IWidget* content = GetWidgetOfView(Native::GetWindowContentView(parent->GetNativeHandle()));
    const bool created = content && Create(content);
    parent->SetContentWidget(this, false);
    return created;
}

bool CWidget::CreateNativeView(void* parentView)
{
    return CreateViewOfClass(parentView, &D::GetDefaultViewDelegate(), "CWidget");
}

bool CWidget::CreateInParent(IWidget* parent)
{
    return CreateNativeView(parent ? parent->GetNativeHandle() : nullptr);
}

bool CWidget::CreateViewOfClass(void* parentView, D::CViewDelegate* superclass, const char* baseName)
{
    if (GetNativeHandle())
        DestroyNative();
    auto* parent = static_cast<D::CView*>(Native::AsNSView(parentView));
    if (!parent)
        return false;
    const std::weak_ptr<int> alive = GetLifeToken();
    const Core::C2DPoint position = GetNativePosition();
    const Core::C2DSize size = GetSize();
    NativeClasses::CViewClass* viewClass = GetViewClass(superclass, baseName);

    D::CView* view = D::CView::Create(D::SRect{position.x, position.y, size.width, size.height}, viewClass);
    Native::SetWidgetObject(view, this);
    view->SetHidden(!IsVisible());
    // The superclass takes the stored state (the view is not the widget's yet).
    viewClass->GetSuperclass()->SetEnabled(*view, IsEnabled());
    parent->AddSubview(view);
    if (alive.expired())
    {
        view->Release();
        return false;
    }
    SetNativeView(view);
    SetOpacity(GetOpacity());
    GetOSXThreadInvoker().SetThread(std::this_thread::get_id());

    const Private::COSXOpenEvent create(Core::C2DRectangle(position.x, position.y, size.width, size.height));
    if (!OnNativeCreate(create))
    {
        if (!alive.expired())
            DestroyNative();
        view->Release();
        return false;
    }
    if (alive.expired())
    {
        view->Release();
        return false;
    }
    if (GetNativeHandle() == view)
    {
        StartNativeObservation();
        SetLastSize(GetSize());
        HandleFrameChanged();
        if (!alive.expired())
            NotifySizeChanged();
    }
    view->Release();
    return !alive.expired() && HasNativeHandle();
}

bool CWidget::HitTestContent(const Core::C2DPoint& point)
{
    if (!IsHitTestEnabled())
        return false;
    if (!IsTransparent())
        return true;
    Graphics::I2DGraphics* graphics = GetGraphics();
    return graphics ? graphics->HitTest(point) : true;
}

bool CWidget::OnNativeCreate(const IWindowCreateEvent& event)
{
    return GetEventsTarget().OnCreate(event);
}

void CWidget::Draw(const Private::COSXNativeDrawEvent& event)
{
    Graphics::I2DGraphics* graphics = GetGraphics();
    if (!graphics)
    {
        CallNativeDefault(event);
        return;
    }
    auto* context = static_cast<Platform::Graphics::CNativeContext*>(event.GetContext());
    Graphics::IDrawSurface* surface = Graphics::CreateDrawSurface(context);
    if (!surface)
        return;
    const auto* rects = static_cast<const D::SRect*>(event.GetData());
    const int count = event.GetRectCount();
    Graphics::CSimple2DRegion region(Core::C2DRectangle(0, 0, 0, 0));
    for (int i = 0; i < count; ++i)
        region.AddRectangle(Core::C2DRectangle(rects[i].x, rects[i].y, rects[i].width, rects[i].height));

    if (m_offscreenType == kOffscreenBuffered)
    {
        if (Graphics::IBitmap* bitmap = GetBitmapCache())
        {
            if (IsTransparent())
                bitmap->Clear();
            if (Graphics::IDrawSurface* bitmapSurface = bitmap->GetDrawSurface())
            {
                graphics->Draw(*bitmapSurface, &region);
                delete bitmapSurface;
            }
            // Only what is dirty goes to the window.
            for (int i = 0; i < count; ++i)
            {
                const Core::C2DPoint at(rects[i].x, rects[i].y);
                surface->DrawBitmapAlpha(*bitmap, at, at, Core::C2DSize(rects[i].width, rects[i].height), 255);
            }
        }
    }
    else
        graphics->Draw(*surface, &region);

    if (auto* adapted = dynamic_cast<Graphics::IAdaptedDrawSurface*>(surface))
        adapted->DetachContext();
    delete surface;
}

void CWidget::OnNativeMovedToWindow(const INativeEvent& event)
{
    m_leftDown = false;
    m_middleDown = false;
    m_rightDown = false;
    GetEventsTarget().OnMovedToWindow(Private::CEvent(event));
}

bool CWidget::IsTransparent() const
{
    if (GetOpacity() < 1.0f)
        return true;
    auto* self = const_cast<CWidget*>(this);
    if (Graphics::I2DGraphics* graphics = self->GetGraphics())
        return graphics->IsTransparent();
    D::CView* view = GetView();
    if (!view)
        return true;
    D::CViewDelegate* superclass = GetNativeSuperclass() ? GetNativeSuperclass() : &D::GetDefaultViewDelegate();
    return !superclass->IsOpaque(*view);
}

void CWidget::SetSize(const Core::C2DSize& size)
{
    if (!GetNativeHandle())
    {
        if (Graphics::I2DGraphics* graphics = GetGraphics())
            graphics->SetSize(size);
    }
    CWidgetRoot::SetSize(size);
}

void CWidget::SetOffscreenType(int type)
{
    if (type == m_offscreenType)
        return;
    m_offscreenType = type;
    if (type != kOffscreenBuffered)
    {
        delete m_bitmapCache;
        m_bitmapCache = nullptr;
    }
}

Graphics::IBitmap* CWidget::GetBitmapCache()
{
    const Core::C2DSize size = GetSize();
    if (m_bitmapCache && m_bitmapCache->GetSize() != size)
    {
        delete m_bitmapCache;
        m_bitmapCache = nullptr;
    }
    if (m_bitmapCache)
        return m_bitmapCache;
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    // 24 bits per pixel ask for the 32-bit layout.
    m_bitmapCache = new Graphics::CDIBBitmap(size, 24);
    return m_bitmapCache;
}

void CWidget::OnNativeInputEvent(const INativeEvent& native)
{
    const auto* event = dynamic_cast<const COSXNativeNSEvent*>(&native);
    const D::EventRecord* record = event ? event->GetRecord() : nullptr;
    if (!record)
        return;
    const std::weak_ptr<int> alive = GetLifeToken();
    IMouseTarget& mouse = GetMouseTarget();
    switch (record->type)
    {
    case D::kEventLeftMouseDown:
    {
        m_leftDown = true;
        const COSXMouseEvent mouseEvent(*event, m_leftDown, m_middleDown, m_rightDown);
        if (record->clickCount <= 1)
            mouse.OnLeftButtonDown(mouseEvent);
        break;
    }
    case D::kEventLeftMouseUp:
    {
        const bool wasDown = m_leftDown;
        m_leftDown = false;
        const COSXMouseEvent mouseEvent(*event, m_leftDown, m_middleDown, m_rightDown);
        mouse.OnLeftButtonUp(mouseEvent);
        if (!wasDown || alive.expired())
            break;
        if (record->clickCount <= 1)
            mouse.OnLeftClick(mouseEvent);
        else if (record->clickCount == 2)
            mouse.OnLeftDoubleClick(mouseEvent);
        break;
    }
    case D::kEventRightMouseDown:
    {
        // Built before the flag is set: it reports the right button as up.
        const COSXMouseEvent mouseEvent(*event, m_leftDown, m_middleDown, m_rightDown);
        m_rightDown = true;
        if (record->clickCount <= 1)
            mouse.OnRightButtonDown(mouseEvent);
        break;
    }
    case D::kEventRightMouseUp:
    {
        const bool wasDown = m_rightDown;
        m_rightDown = false;
        const COSXMouseEvent mouseEvent(*event, m_leftDown, m_middleDown, m_rightDown);
        mouse.OnRightButtonUp(mouseEvent);
        if (!wasDown || alive.expired())
            break;
        if (record->clickCount <= 1)
            mouse.OnRightClick(mouseEvent);
        else if (record->clickCount == 2)
            mouse.OnRightDoubleClick(mouseEvent);
        break;
    }
    case D::kEventLeftMouseDragged:
    case D::kEventRightMouseDragged:
    case D::kEventOtherMouseDragged:
    {
        const COSXMouseEvent mouseEvent(*event, m_leftDown, m_middleDown, m_rightDown);
        mouse.OnMouseMove(mouseEvent);
        break;
    }
    case D::kEventKeyDown:
    case D::kEventKeyUp:
    {
        const Private::COSXKeyEvent keyEvent(*event);
        IKeyboardTarget& keyboard = GetKeyboardTarget();
        if (!keyboard.AcceptsKey(keyEvent))
        {
            if (!alive.expired())
                CallNativeDefault(native);
        }
        else if (record->type == D::kEventKeyDown)
            keyboard.OnKeyDown(keyEvent);
        else
            keyboard.OnKeyUp(keyEvent);
        break;
    }
    case D::kEventFlagsChanged:
        Private::DispatchModifierKeys(m_lastModifierFlags, *event, GetKeyboardTarget());
        if (!alive.expired())
            CallNativeDefault(native);
        break;
    case D::kEventScrollWheel:
    {
        const Private::COSXMouseWheelEvent wheelEvent(*event);
        mouse.OnMouseWheel(wheelEvent);
        break;
    }
    default:
        if (GetNativeHandle())
            CallNativeDefault(native);
        break;
    }
}

void CWidget::OnNativeTrackingEvent(const INativeEvent& native)
{
    const auto* event = dynamic_cast<const COSXNativeNSEvent*>(&native);
    const D::EventRecord* record = event ? event->GetRecord() : nullptr;
    if (!record)
        return;
    const std::weak_ptr<int> alive = GetLifeToken();
    const COSXMouseEvent mouseEvent(*event, m_leftDown, m_middleDown, m_rightDown);
    IMouseTarget& mouse = GetMouseTarget();
    if (record->type == D::kEventMouseMoved)
    {
        if (HitTestContent(mouseEvent.GetPosition()))
        {
            if (!IsMouseOver())
            {
                SetMouseOverFlag(true);
                mouse.OnMouseEnter(mouseEvent);
                if (alive.expired())
                    return;
                NotifyMouseOverChanged();
                if (alive.expired())
                    return;
            }
            mouse.OnMouseHover(mouseEvent);
        }
        else if (IsMouseOver())
        {
            SetMouseOverFlag(false);
            mouse.OnMouseLeave(mouseEvent);
            if (!alive.expired())
                NotifyMouseOverChanged();
        }
    }
    else if (record->type == D::kEventMouseExited && IsMouseOver())
    {
        SetMouseOverFlag(false);
        mouse.OnMouseLeave(mouseEvent);
        if (!alive.expired())
            NotifyMouseOverChanged();
    }
}

void CWidget::OnNativeDestroy(const INativeEvent& event)
{
    const std::weak_ptr<int> alive = GetLifeToken();
    GetEventsTarget().OnDestroy(Private::CEvent(event));
    if (!alive.expired())
        CWidgetBase::OnNativeDestroy(event);
}

void CWidget::OnNativeFrameChanged()
{
    D::CView* view = GetView();
    if (!view)
        return;
    const std::weak_ptr<int> alive = GetLifeToken();
    const Private::COSXSizeEvent sizeEvent(GetSize());
    const D::SRect frame = view->GetFrame();
    const Private::COSXPositionEvent positionEvent(Core::C2DPoint(frame.x, frame.y));
    GetEventsTarget().OnSize(sizeEvent);
    if (!alive.expired())
        GetEventsTarget().OnPosition(positionEvent);
}

void CWidget::OnNativeHitTest(const COSXNativeHitTestEvent& event)
{
    CallNativeDefault(event);
    D::CView* view = GetView();
    if (!view || event.GetResult() != view)
        return;
    const auto* data = static_cast<const COSXNativeHitTestEvent::SData*>(event.GetData());
    const D::SRect frame = view->GetFrame();
    const Core::C2DPoint point(data->point.x - frame.x, data->point.y - frame.y);
    // Where the content does not take the pointer, the click falls through.
    if (!HitTestContent(point))
        event.SetResult(nullptr);
}

void CWidget::OnNativeAcceptsFirstResponder(const COSXNativeBoolReturnEvent& event)
{
    if (&GetKeyboardTarget() == &m_keyboardTarget && &GetMouseTarget() == &m_mouseTarget)
        CallNativeDefault(event);
    else
        event.SetResult(true);
}

void CWidget::OnNativeBecomeFirstResponder(const COSXNativeBoolReturnEvent& event)
{
    const bool ownTargets = &GetKeyboardTarget() == &m_keyboardTarget && &GetMouseTarget() == &m_mouseTarget;
    GetKeyboardTarget().OnFocusGained(Private::CEvent(event));
    if (!ownTargets)
        event.SetResult(true);
}

void CWidget::OnNativeResignFirstResponder(const COSXNativeBoolReturnEvent& event)
{
    const bool ownTargets = &GetKeyboardTarget() == &m_keyboardTarget && &GetMouseTarget() == &m_mouseTarget;
    GetKeyboardTarget().OnFocusLost(Private::CEvent(event));
    if (!ownTargets)
        event.SetResult(true);
}

void CWidget::OnNativeEnable(const COSXNativeBoolEvent& event)
{
    const Private::COSXEnableEvent enableEvent(event);
    GetEventsTarget().OnEnable(enableEvent);
}

} // namespace GUI
} // namespace Zarvo
