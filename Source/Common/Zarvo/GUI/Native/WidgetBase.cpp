#include "Zarvo/GUI/Native/WidgetBase.h"

#include "Zarvo/GUI/Native/Utilities.h"
#include "Zarvo/GUI/Native/WidgetAdapter.h"
#include "Zarvo/Graphics/Cursor.h"

#include "Platform/Display/View.h"

#include <algorithm>
#include <cmath>

namespace Zarvo
{
namespace GUI
{

namespace D = Platform::Display;
using Private::COSXNativeBoolEvent;
using Private::COSXNativeBoolReturnEvent;
using Private::COSXNativeEvent;
using Private::COSXNativeHitTestEvent;
using Private::COSXNativeNSEvent;
namespace Selectors = Private::Selectors;

namespace
{

const char* MouseSelector(int type)
{
    switch (type)
    {
    case D::kEventLeftMouseDown:
        return Selectors::kMouseDown;
    case D::kEventLeftMouseUp:
        return Selectors::kMouseUp;
    case D::kEventLeftMouseDragged:
        return Selectors::kMouseDragged;
    case D::kEventRightMouseDown:
        return Selectors::kRightMouseDown;
    case D::kEventRightMouseUp:
        return Selectors::kRightMouseUp;
    case D::kEventRightMouseDragged:
        return Selectors::kRightMouseDragged;
    case D::kEventOtherMouseDown:
        return Selectors::kOtherMouseDown;
    case D::kEventOtherMouseUp:
        return Selectors::kOtherMouseUp;
    default:
        return Selectors::kOtherMouseDragged;
    }
}

const char* TrackingSelector(int type)
{
    switch (type)
    {
    case D::kEventMouseEntered:
        return Selectors::kMouseEntered;
    case D::kEventMouseExited:
        return Selectors::kMouseExited;
    default:
        return Selectors::kMouseMoved;
    }
}

} // namespace

// ---- View class -------------------------------------------------------------

D::CView* CWidgetBase::CViewClass::HitTest(D::CView& view, D::SPoint pointInSuperview)
{
    CWidgetBase* widget = FindWidget(&view);
    if (!widget)
        return nullptr;
    COSXNativeHitTestEvent event(&view, Selectors::kHitTest, pointInSuperview);
    widget->OnNativeHitTest(event);
    return event.GetResult();
}

bool CWidgetBase::CViewClass::AcceptsFirstResponder(D::CView& view)
{
    CWidgetBase* widget = FindWidget(&view);
    if (!widget)
        return false;
    COSXNativeBoolReturnEvent event(&view, Selectors::kAcceptsFirstResponder);
    widget->OnNativeAcceptsFirstResponder(event);
    return event.GetResult();
}

bool CWidgetBase::CViewClass::BecomeFirstResponder(D::CView& view)
{
    CWidgetBase* widget = FindWidget(&view);
    if (!widget)
        return true;
    const std::weak_ptr<int> alive = widget->GetLifeToken();
    COSXNativeBoolReturnEvent event(&view, Selectors::kBecomeFirstResponder);
    widget->OnNativeBecomeFirstResponder(event);
    if (event.GetResult() && !alive.expired())
        widget->SetHasFocusFlag(true);
    return event.GetResult();
}

bool CWidgetBase::CViewClass::ResignFirstResponder(D::CView& view)
{
    CWidgetBase* widget = FindWidget(&view);
    if (!widget)
        return true;
    const std::weak_ptr<int> alive = widget->GetLifeToken();
    COSXNativeBoolReturnEvent event(&view, Selectors::kResignFirstResponder);
    widget->OnNativeResignFirstResponder(event);
    if (event.GetResult() && !alive.expired())
        widget->SetHasFocusFlag(false);
    return event.GetResult();
}

bool CWidgetBase::CViewClass::CanBecomeKeyView(D::CView& view)
{
    CWidgetBase* widget = FindWidget(&view);
    return widget ? widget->m_canBecomeKeyView : true;
}

void CWidgetBase::CViewClass::Input(D::CView& view, const char* selector, const D::EventRecord& record)
{
    CWidgetBase* widget = FindWidget(&view);
    if (!widget)
        return;
    const std::weak_ptr<int> alive = widget->GetLifeToken();
    COSXNativeNSEvent event(&view, selector, &record);
    const INativeEvent* outerEvent = widget->m_input;
    const bool outerDefaulted = widget->m_inputDefaulted;
    widget->m_input = &event;
    widget->m_inputDefaulted = false;
    widget->OnNativeInputEvent(event);
    if (alive.expired())
        return;
    widget->m_input = outerEvent;
    widget->m_inputDefaulted = outerDefaulted;
    widget->NotifyInput(event);
}

void CWidgetBase::CViewClass::MouseEvent(D::CView& view, const D::EventRecord& event)
{
    Input(view, MouseSelector(event.type), event);
}

void CWidgetBase::CViewClass::KeyEvent(D::CView& view, const D::EventRecord& event)
{
    Input(view, event.type == D::kEventKeyUp ? Selectors::kKeyUp : Selectors::kKeyDown, event);
}

void CWidgetBase::CViewClass::FlagsChanged(D::CView& view, const D::EventRecord& event)
{
    Input(view, Selectors::kFlagsChanged, event);
}

void CWidgetBase::CViewClass::ScrollWheel(D::CView& view, const D::EventRecord& event)
{
    Input(view, Selectors::kScrollWheel, event);
}

void CWidgetBase::CViewClass::TrackingEvent(D::CView& view, const D::EventRecord& event)
{
    CWidgetBase* widget = FindWidget(&view);
    if (widget && widget->GetView() == &view && widget->m_observing)
        widget->HandleTracking(event);
}

void CWidgetBase::CViewClass::FrameChanged(D::CView& view)
{
    CWidgetBase* widget = FindWidget(&view);
    if (widget && widget->GetView() == &view && widget->m_observing)
        widget->HandleFrameChanged();
}

void CWidgetBase::CViewClass::HiddenChanged(D::CView& view)
{
    if (CWidgetBase* widget = FindWidget(&view))
        widget->SetVisibleFlag(!view.IsHidden());
}

void CWidgetBase::CViewClass::SetEnabled(D::CView& view, bool enabled)
{
    CWidgetBase* widget = FindWidget(&view);
    if (!widget)
        return;
    const std::weak_ptr<int> alive = widget->GetLifeToken();
    COSXNativeBoolEvent event(&view, Selectors::kSetEnabled, enabled);
    widget->CallNativeDefault(event);
    if (alive.expired())
        return;
    widget->OnNativeEnable(event);
    if (!alive.expired())
        widget->SetEnabledFlag(enabled);
}

void CWidgetBase::CViewClass::Dealloc(D::CView& view)
{
    COSXNativeEvent event(&view, Selectors::kDealloc);
    if (CWidgetBase* widget = FindWidget(&view))
        widget->OnNativeDealloc(event);
    else
        event.CallDefault(GetSuperclass());
}

void CWidgetBase::CViewClass::Draw(D::CView& view, Platform::Graphics::CNativeContext* context,
                                   const D::SRect* rects, int count)
{
    GetSuperclass()->Draw(view, context, rects, count);
}

bool CWidgetBase::CViewClass::IsOpaque(D::CView& view)
{
    return GetSuperclass()->IsOpaque(view);
}

bool CWidgetBase::CViewClass::AcceptsFirstMouse(D::CView& view, const D::EventRecord* event)
{
    return GetSuperclass()->AcceptsFirstMouse(view, event);
}

void CWidgetBase::CViewClass::MovedToWindow(D::CView& view)
{
    GetSuperclass()->MovedToWindow(view);
}

// ---- Widget base --------------------------------------------------------------

CWidgetBase::CWidgetBase()
    : m_timerProvider(), m_invoker(), m_redrawCommand(&CWidgetBase::Display, this),
      m_lifeToken(std::make_shared<int>(0))
{
}

CWidgetBase::~CWidgetBase()
{
    if (D::CView* view = GetView())
    {
        // From here on the view's methods no longer reach this widget.
        if (Native::GetWidgetObject(view) == static_cast<IWidget*>(this))
            Native::SetWidgetObject(view, nullptr);
        StopNativeObservation();
        ForgetView();
        view->RemoveFromSuperview();
    }
    m_invoker.CancelAll();
}

CWidgetBase* CWidgetBase::FindWidget(const D::CView* view)
{
    if (view == nullptr)
        return nullptr;
    if (auto* widget = static_cast<IWidget*>(view->GetUserData()))
    {
        if (auto* base = dynamic_cast<CWidgetBase*>(widget))
            return base;
    }
    return CWidgetAdapter::FindAdapter(view);
}

NativeClasses::CViewClass* CWidgetBase::CreateNativeClass(D::CViewDelegate* superclass, const char* name)
{
    return new CViewClass(name, superclass);
}

NativeClasses::CViewClass* CWidgetBase::GetViewClass(D::CViewDelegate* superclass, const char* baseName)
{
    if (superclass == nullptr)
        superclass = &D::GetDefaultViewDelegate();
    m_superclass = superclass;
    const std::string name = NativeClasses::MakeClassName(baseName, superclass);
    if (NativeClasses::CViewClass* existing = NativeClasses::GetClassByName(name.c_str()))
        return existing;
    NativeClasses::CViewClass* made = CreateNativeClass(superclass, name.c_str());
    NativeClasses::RegisterClass(made);
    return NativeClasses::GetClassByName(name.c_str());
}

void CWidgetBase::StartNativeObservation()
{
    D::CView* view = GetView();
    if (!view)
        return;
    view->SetTracking(true);
    m_observing = true;
}

void CWidgetBase::StopNativeObservation()
{
    D::CView* view = GetView();
    if (m_observing && view && view->IsAlive())
        view->SetTracking(false);
    m_observing = false;
}

void CWidgetBase::OnNativeDealloc(const INativeEvent& event)
{
    const std::weak_ptr<int> alive = GetLifeToken();
    NotifyClosing();
    if (alive.expired())
        return;
    OnNativeDestroy(event);
    if (alive.expired())
        return;
    StopNativeObservation();
    if (auto* asEvent = dynamic_cast<const IEvent*>(&event))
        NotifyInput(*asEvent);
    if (alive.expired())
        return;
    CallNativeDefault(event);
    ForgetView();
}

void CWidgetBase::CallNativeDefault(const INativeEvent& event)
{
    // A release gives the targets two handlers (button up, then click) that
    // both hand the same message to the default: it runs once.
    if (&event == m_input)
    {
        if (m_inputDefaulted)
            return;
        m_inputDefaulted = true;
    }
    if (GetView() && m_superclass)
        event.CallDefault(m_superclass);
}

void CWidgetBase::OnNativeInputEvent(const INativeEvent& event)
{
    CallNativeDefault(event);
}

void CWidgetBase::OnNativeTrackingEvent(const INativeEvent&) {}

void CWidgetBase::OnNativeDestroy(const INativeEvent&)
{
    m_invoker.SetThread(std::thread::id());
    m_invoker.CancelAll();
    m_redrawPosted = false;
}

void CWidgetBase::OnNativeFrameChanged() {}

void CWidgetBase::OnNativeHitTest(const COSXNativeHitTestEvent& event)
{
    CallNativeDefault(event);
}

void CWidgetBase::OnNativeAcceptsFirstResponder(const COSXNativeBoolReturnEvent& event)
{
    CallNativeDefault(event);
}

void CWidgetBase::OnNativeBecomeFirstResponder(const COSXNativeBoolReturnEvent& event)
{
    CallNativeDefault(event);
}

void CWidgetBase::OnNativeResignFirstResponder(const COSXNativeBoolReturnEvent& event)
{
    CallNativeDefault(event);
}

void CWidgetBase::OnNativeEnable(const COSXNativeBoolEvent&) {}

void CWidgetBase::SetOpacity(float opacity)
{
    const float clamped = std::isnan(opacity) ? 1.0f : std::min(1.0f, std::max(0.0f, opacity));
    if (D::CView* view = GetView())
        view->SetAlpha(clamped);
    CWidgetRoot::SetOpacity(clamped);
}

void CWidgetBase::InvalidateAll()
{
    Native::InvalidateView(GetView());
    if (m_immediateRedraw && !m_redrawPosted && GetView())
        m_redrawPosted = m_invoker.InvokeAsync(&m_redrawCommand, false);
}

void CWidgetBase::Invalidate(const Core::C2DRectangle& rect)
{
    Native::InvalidateViewRect(GetView(), rect);
    if (m_immediateRedraw && !m_redrawPosted && GetView())
        m_redrawPosted = m_invoker.InvokeAsync(&m_redrawCommand, false);
}

void CWidgetBase::RefreshArea(const Core::C2DRectangle&, bool) {}

Containers::TIIterator<IWidget>* CWidgetBase::GetChildrenIterator()
{
    return new CWidgetIterator(*this);
}

IWidget* CWidgetBase::GetParent()
{
    return GetWidgetOfView(Native::GetParentView(GetView()));
}

bool CWidgetBase::CanBecomeKeyView() const
{
    D::CView* view = GetView();
    return view && view->GetDelegate() && view->GetDelegate()->CanBecomeKeyView(*view);
}

void CWidgetBase::DestroyNative()
{
    D::CView* view = GetView();
    if (!view)
        return;
    const std::weak_ptr<int> alive = GetLifeToken();
    // Taking the view out of its parent ends it when the parent held the
    // only reference; its end (OnNativeDealloc) then forgets it.
    view->RemoveFromSuperview();
    if (alive.expired() || GetView() != view)
        return;
    NotifyClosing();
    if (alive.expired())
        return;
    OnNativeDestroy(COSXNativeEvent(nullptr, nullptr));
    if (Native::GetWidgetObject(view) == static_cast<IWidget*>(this))
        Native::SetWidgetObject(view, nullptr);
    StopNativeObservation();
    ForgetView();
}

void CWidgetBase::ForgetView()
{
    SetNativeView(nullptr);
    m_superclass = nullptr;
    m_shouldNotMoveWhileResize = false;
    m_observing = false;
}

void CWidgetBase::HandleFrameChanged()
{
    const std::weak_ptr<int> alive = GetLifeToken();
    const Core::C2DSize size = GetSize();
    const bool changed = size != m_lastSize;
    // The layer measures from the top-left corner: children keep their
    // distance from the top edge without being moved.
    m_lastSize = size;
    OnNativeFrameChanged();
    if (alive.expired())
        return;
    if (changed)
        NotifySizeChanged();
    if (alive.expired())
        return;
    const Private::CDummyEvent dummy;
    NotifyInput(dummy);
}

void CWidgetBase::HandleTracking(const D::EventRecord& record)
{
    D::CView* view = GetView();
    if (!view)
        return;
    const std::weak_ptr<int> alive = GetLifeToken();
    const int type = record.type;
    COSXNativeNSEvent event(view, TrackingSelector(type), &record);
    if (type == D::kEventMouseMoved || type == D::kEventMouseEntered)
    {
        D::CView* top = view;
        while (top->GetSuperview())
            top = top->GetSuperview();
        const D::SPoint point{static_cast<int>(std::floor(record.windowX)),
                              static_cast<int>(std::floor(record.windowY))};
        if (top->HitTest(point) != view)
        {
            // Over a child view or another view: the pointer is no longer
            // over this one.
            if (type == D::kEventMouseEntered || !IsMouseOver())
                return;
            OnNativeTrackingEvent(event);
            if (!alive.expired() && IsMouseOver())
            {
                SetMouseOverFlag(false);
                NotifyMouseOverChanged();
            }
            return;
        }
        ICursor* cursor = GetCursor();
        if (cursor && cursor->GetNativeCursor())
            Native::SetCursor(cursor->GetNativeCursor());
        else
        {
            const std::unique_ptr<CCursor> arrow(CCursor::CreateSystemCursor(0));
            Native::SetCursor(arrow->GetNativeCursor());
        }
    }
    OnNativeTrackingEvent(event);
    if (!alive.expired())
        NotifyInput(event);
}

void CWidgetBase::SetHasFocusFlag(bool focus)
{
    if (focus == m_hasFocus)
        return;
    m_hasFocus = focus;
    NotifyFocusChanged();
}

void CWidgetBase::Display()
{
    m_redrawPosted = false;
    if (D::CView* view = GetView())
        view->DisplayIfNeeded();
}

} // namespace GUI
} // namespace Zarvo
