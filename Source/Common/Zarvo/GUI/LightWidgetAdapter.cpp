#include "Zarvo/GUI/LightWidgetAdapter.h"

#include "Zarvo/Containers/Iterator.h"
#include "Zarvo/GUI/Native/NativeEvents.h"
#include "Zarvo/Graphics/GraphicsBase.h"

#include <memory>

namespace Zarvo
{
namespace GUI
{

using Core::C2DPoint;
using Core::C2DSize;

namespace
{

// The release that ends a capture whose window went: no button and no
// modifier down, at the pointer's last position.
class CLostCaptureEvent : public virtual IMouseEvent
{
public:
    explicit CLostCaptureEvent(const C2DPoint& position) : m_position(position) {}
    const INativeEvent& GetNativeEvent() const override { return m_record; }
    C2DPoint GetPosition() const override { return m_position; }
    bool IsModifierDown(int) const override { return false; }
    bool IsButtonDown(int) const override { return false; }
    bool IsAnyButtonDown() const override { return false; }

private:
    Private::CDummyEvent m_record;
    C2DPoint m_position;
};

} // namespace

ILightWidget* FindWidgetAt(ILightWidget& widget, const C2DPoint& point)
{
    if (!widget.IsShown())
        return nullptr;
    std::unique_ptr<Containers::TI2WaysIterator<ILightWidget>> it(widget.GetChildrenIterator());
    for (it->Last(); !it->IsEnd(); it->Previous())
    {
        ILightWidget& child = it->Get();
        const C2DPoint position = child.GetPosition();
        const C2DSize size = child.GetGraphics().GetSize();
        if (point.x < position.x || point.y < position.y || point.x >= position.x + size.width ||
            point.y >= position.y + size.height)
            continue;
        if (ILightWidget* found = FindWidgetAt(child, C2DPoint(point.x - position.x, point.y - position.y)))
            return found;
    }
    if (widget.IsEnabled() && widget.IsHitTestEnabled() && widget.HitTest(point))
        return &widget;
    return nullptr;
}

// ---------------------------------------------------------------------------
// CLightWidgetAdapter

CLightWidgetAdapter::CLightWidgetAdapter(ILightWidget* root, bool owned)
    : CWidgetEventsTarget(CWidget::GetEventsTarget()), m_root(root, owned ? 1 : 0), m_inputManager(*this),
      m_mouseTarget(root, m_inputManager), m_keyboardTarget(m_inputManager),
      m_sizeFollower(&CLightWidgetAdapter::OnRootSizeChanged, this),
      m_enableFollower(&CLightWidgetAdapter::OnRootEnableChanged, this)
{
    SetOffscreenType(kOffscreenBuffered);
    root->AttachToNativeHost(this, &m_inputManager);
    root->GetEnableChangedEvent().AddListener(&m_enableFollower);
    root->GetGraphics().GetSizeChangedProvider().AddListener(&m_sizeFollower);
    SetSize(root->GetGraphics().GetSize());
    SetEnabled(root->IsEnabled());
}

CLightWidgetAdapter::~CLightWidgetAdapter()
{
    ILightWidget* root = m_root.Get();
    root->GetGraphics().GetSizeChangedProvider().RemoveListener(&m_sizeFollower);
    root->GetEnableChangedEvent().RemoveListener(&m_enableFollower);
    // The tree must not keep pointers to the adapter and its input manager:
    // a root that stays behind is detached, and an owned one is detached
    // before it goes, so that its destruction redraws nothing here.
    root->AttachToNativeHost(nullptr, nullptr);
    m_root.Reset();
}

void CLightWidgetAdapter::SetHitTestEnabled(bool enabled)
{
    m_root.Get()->SetHitTestEnabled(enabled);
    CWidget::SetHitTestEnabled(enabled);
}

void CLightWidgetAdapter::SetCursor(const ICursor* cursor)
{
    m_root.Get()->SetCursor(cursor);
}

ICursor* CLightWidgetAdapter::GetCursor()
{
    ILightWidget* hovered = m_mouseTarget.GetHovered();
    return hovered != nullptr ? hovered->GetCursor() : nullptr;
}

bool CLightWidgetAdapter::DoCreate(IWidget* parent)
{
    return CreateInParent(parent);
}

bool CLightWidgetAdapter::HitTestContent(const C2DPoint& point)
{
    if (!IsHitTestEnabled())
        return false;
    return FindWidgetAt(*m_root.Get(), point) != nullptr;
}

Graphics::I2DGraphics* CLightWidgetAdapter::GetGraphics()
{
    return &m_root.Get()->GetRecursiveGraphics();
}

void CLightWidgetAdapter::OnSize(const ISizeEvent& event)
{
    m_root.Get()->GetGraphics().SetSize(event.GetSize());
    CWidgetEventsTarget::OnSize(event);
}

void CLightWidgetAdapter::OnEnable(const IEnableEvent& event)
{
    m_root.Get()->SetEnabled(event.IsEnabled());
    CWidgetEventsTarget::OnEnable(event);
}

void CLightWidgetAdapter::OnMovedToWindow(const IEvent& event)
{
    m_mouseTarget.LoseCapture();
    CWidgetEventsTarget::OnMovedToWindow(event);
}

void CLightWidgetAdapter::OnRootSizeChanged()
{
    SetSize(m_root.Get()->GetGraphics().GetSize());
}

void CLightWidgetAdapter::OnRootEnableChanged()
{
    SetEnabled(m_root.Get()->IsEnabled());
}

// ---------------------------------------------------------------------------
// CInputManager

ILightWidget* CLightWidgetAdapter::CInputManager::SetFocusedWidget(ILightWidget* widget)
{
    ILightWidget* previous = m_pFocused;
    m_pFocused = widget;
    if (previous != nullptr && previous != widget)
    {
        Private::CDummyEvent event;
        previous->GetLightKeyboardTarget().OnFocusLost(event);
        // The handler moved the focus on or destroyed the widget: nothing is
        // left to give the focus to.
        if (m_pFocused != widget)
            return previous;
    }
    const bool hostHasFocus = m_pAdapter->HasFocus();
    const bool wanted = widget != nullptr;
    if (hostHasFocus != wanted)
    {
        // The widget hears of it when the view's focus event arrives.
        m_pAdapter->SetFocus(wanted);
    }
    else if (hostHasFocus)
    {
        Private::CDummyEvent event;
        widget->GetLightKeyboardTarget().OnFocusGained(event);
    }
    return previous;
}

ILightWidget* CLightWidgetAdapter::CInputManager::SetCaptured(ILightWidget* widget)
{
    ILightWidget* previous = m_pCaptured;
    m_pCaptured = widget;
    return previous;
}

void CLightWidgetAdapter::CInputManager::ForgetWidget(const ILightWidget* widget)
{
    if (widget == nullptr)
        return;
    if (m_pFocused == widget)
        m_pFocused = nullptr;
    if (m_pCaptured == widget)
        m_pCaptured = nullptr;
    m_pAdapter->m_mouseTarget.ForgetWidget(widget);
}

void CLightWidgetAdapter::CInputManager::ClearFocus()
{
    ILightWidget* previous = m_pFocused;
    m_pFocused = nullptr;
    if (previous != nullptr)
    {
        Private::CDummyEvent event;
        previous->GetLightKeyboardTarget().OnFocusLost(event);
    }
}

// ---------------------------------------------------------------------------
// CMouseTarget

// The record unlinks itself in its destructor, before it leaves the stack;
// GCC cannot see that and warns about the stored address.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
CLightWidgetAdapter::CMouseTarget::SDelivery::SDelivery(CMouseTarget& target, ILightWidget* widget)
    : owner(&target), widget(widget), outer(target.m_pDeliveries)
{
    target.m_pDeliveries = this;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

CLightWidgetAdapter::CMouseTarget::SDelivery::~SDelivery()
{
    owner->m_pDeliveries = outer;
}

CLightWidgetAdapter::CMouseTarget::SHandling::SHandling(CMouseTarget& target, const IMouseEvent* event)
    : owner(&target)
{
    ++target.m_handlingDepth;
    if (event != nullptr)
        target.m_lastPosition = event->GetPosition();
}

CLightWidgetAdapter::CMouseTarget::SHandling::~SHandling()
{
    if (--owner->m_handlingDepth == 0 && owner->m_bCaptureLost)
        owner->ReleaseLostCapture();
}

void CLightWidgetAdapter::CMouseTarget::LoseCapture()
{
    if (m_pInputManager->GetCaptured() == nullptr)
        return;
    if (m_handlingDepth > 0)
    {
        m_bCaptureLost = true;
        return;
    }
    ILightWidget* captured = m_pInputManager->SetCaptured(nullptr);
    if (m_pHovered == captured)
        m_pHovered = nullptr;
}

void CLightWidgetAdapter::CMouseTarget::ReleaseLostCapture()
{
    m_bCaptureLost = false;
    // A release that the handlers made meanwhile ended the capture already.
    SDelivery captured(*this, m_pInputManager->SetCaptured(nullptr));
    if (captured.widget == nullptr || m_captureRelease == nullptr)
        return;
    const CLostCaptureEvent event(m_lastPosition);
    if (m_pHovered == captured.widget)
    {
        m_pHovered = nullptr;
        Deliver(*captured.widget, &IMouseTarget::OnMouseLeave, event);
    }
    if (captured.widget != nullptr)
        Deliver(*captured.widget, m_captureRelease, event);
}

void CLightWidgetAdapter::CMouseTarget::ForgetWidget(const ILightWidget* widget)
{
    if (m_pHovered == widget)
        m_pHovered = nullptr;
    for (SDelivery* delivery = m_pDeliveries; delivery != nullptr; delivery = delivery->outer)
        if (delivery->widget == widget)
            delivery->widget = nullptr;
}

ILightWidget* CLightWidgetAdapter::CMouseTarget::FindAt(const IMouseEvent& event) const
{
    return m_pRoot != nullptr ? FindWidgetAt(*m_pRoot, event.GetPosition()) : nullptr;
}

ILightWidget* CLightWidgetAdapter::CMouseTarget::FindTarget(const IMouseEvent& event) const
{
    ILightWidget* captured = m_pInputManager->GetCaptured();
    return captured != nullptr ? captured : FindAt(event);
}

void CLightWidgetAdapter::CMouseTarget::Deliver(ILightWidget& widget, Handler handler,
                                                const IMouseEvent& event)
{
    const C2DPoint origin = widget.GetAbsolutePosition();
    Private::CTranslatedMouseEvent translated(event);
    translated.SetOffset(C2DPoint(-origin.x, -origin.y));
    (widget.GetLightMouseTarget().*handler)(translated);
}

bool CLightWidgetAdapter::CMouseTarget::Hits(const ILightWidget& widget, const IMouseEvent& event)
{
    const C2DPoint origin = widget.GetAbsolutePosition();
    const C2DPoint position = event.GetPosition();
    return widget.HitTest(C2DPoint(position.x - origin.x, position.y - origin.y));
}

void CLightWidgetAdapter::CMouseTarget::OnButtonDown(Handler handler, Handler release, const IMouseEvent& event)
{
    SHandling handling(*this, &event);
    ILightWidget* target = m_pInputManager->GetCaptured();
    if (target == nullptr)
    {
        // A press on no widget captures nothing.
        target = FindAt(event);
        m_pInputManager->SetCaptured(target);
        m_captureRelease = release;
        // The pressed widget counts itself under the pointer from the press
        // on, even when no move came first (a window clicked into focus):
        // so is it here, so that dragging out of it leaves it.
        if (target != nullptr && m_pHovered == nullptr)
            m_pHovered = target;
    }
    if (target != nullptr)
        Deliver(*target, handler, event);
}

void CLightWidgetAdapter::CMouseTarget::OnButtonUp(Handler handler, Handler click, const IMouseEvent& event)
{
    SHandling handling(*this, &event);
    ILightWidget* target = FindTarget(event);
    if (target != nullptr)
    {
        SDelivery delivery(*this, target);
        Deliver(*target, handler, event);
        // Only the widget that took the press hears a click.
        if (delivery.widget != nullptr && m_pInputManager->IsCaptured(target))
            Deliver(*target, click, event);
    }
    if (!event.IsAnyButtonDown())
        m_pInputManager->SetCaptured(nullptr);
}

void CLightWidgetAdapter::CMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
    OnButtonDown(&IMouseTarget::OnLeftButtonDown, &IMouseTarget::OnLeftButtonUp, event);
}

void CLightWidgetAdapter::CMouseTarget::OnRightButtonDown(const IMouseEvent& event)
{
    OnButtonDown(&IMouseTarget::OnRightButtonDown, &IMouseTarget::OnRightButtonUp, event);
}

void CLightWidgetAdapter::CMouseTarget::OnLeftButtonUp(const IMouseEvent& event)
{
    OnButtonUp(&IMouseTarget::OnLeftButtonUp, &IMouseTarget::OnLeftClick, event);
}

void CLightWidgetAdapter::CMouseTarget::OnRightButtonUp(const IMouseEvent& event)
{
    OnButtonUp(&IMouseTarget::OnRightButtonUp, &IMouseTarget::OnRightClick, event);
}

void CLightWidgetAdapter::CMouseTarget::OnLeftClick(const IMouseEvent&) {}

void CLightWidgetAdapter::CMouseTarget::OnRightClick(const IMouseEvent&) {}

void CLightWidgetAdapter::CMouseTarget::OnLeftDoubleClick(const IMouseEvent& event)
{
    SHandling handling(*this, &event);
    if (ILightWidget* target = FindTarget(event))
        Deliver(*target, &IMouseTarget::OnLeftDoubleClick, event);
}

void CLightWidgetAdapter::CMouseTarget::OnRightDoubleClick(const IMouseEvent& event)
{
    SHandling handling(*this, &event);
    if (ILightWidget* target = FindTarget(event))
        Deliver(*target, &IMouseTarget::OnRightDoubleClick, event);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
    SHandling handling(*this, &event);
    m_pHovered = FindAt(event);
    if (m_pHovered != nullptr)
        Deliver(*m_pHovered, &IMouseTarget::OnMouseEnter, event);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseInside(const IMouseEvent& event)
{
    SHandling handling(*this, &event);
    if (ILightWidget* found = FindAt(event))
        Deliver(*found, &IMouseTarget::OnMouseInside, event);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseLeave(const IMouseEvent& event)
{
    SHandling handling(*this, &event);
    ILightWidget* hovered = m_pHovered;
    m_pHovered = nullptr;
    if (hovered != nullptr)
        Deliver(*hovered, &IMouseTarget::OnMouseLeave, event);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseHover(const IMouseEvent& event)
{
    SHandling handling(*this, &event);
    SDelivery target(*this, FindTarget(event));
    const bool targetCaptured = target.widget != nullptr && m_pInputManager->IsCaptured(target.widget);

    // A captured widget that the pointer left.
    if (targetCaptured && target.widget->IsMouseOver() && !Hits(*target.widget, event))
    {
        m_pHovered = nullptr;
        Deliver(*target.widget, &IMouseTarget::OnMouseLeave, event);
    }

    if (m_pHovered != nullptr)
    {
        if (m_pHovered == target.widget)
        {
            Deliver(*target.widget, &IMouseTarget::OnMouseHover, event);
            return;
        }
        ILightWidget* hovered = m_pHovered;
        m_pHovered = nullptr;
        Deliver(*hovered, &IMouseTarget::OnMouseLeave, event);
    }

    // No target, or it went while the others were told.
    if (target.widget == nullptr)
        return;
    if (targetCaptured && !Hits(*target.widget, event))
    {
        // Outside the captured widget: it follows the pointer without
        // being hovered.
        Deliver(*target.widget, &IMouseTarget::OnMouseHover, event);
        return;
    }
    m_pHovered = target.widget;
    Deliver(*target.widget, &IMouseTarget::OnMouseEnter, event);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseMove(const IMouseEvent& event)
{
    SHandling handling(*this, &event);
    // Drags reach only the widget that took the press.
    ILightWidget* captured = m_pInputManager->GetCaptured();
    if (captured == nullptr)
        return;
    if (m_pHovered == nullptr && Hits(*captured, event))
    {
        m_pHovered = captured;
        Deliver(*captured, &IMouseTarget::OnMouseEnter, event);
        // A handler may have ended the capture or destroyed the widget.
        captured = m_pInputManager->GetCaptured();
        if (captured == nullptr)
            return;
    }
    Deliver(*captured, &IMouseTarget::OnMouseMove, event);
    captured = m_pInputManager->GetCaptured();
    if (captured == nullptr)
        return;
    if (m_pHovered != nullptr && captured->IsMouseOver() && !Hits(*captured, event))
    {
        m_pHovered = nullptr;
        Deliver(*captured, &IMouseTarget::OnMouseLeave, event);
    }
}

void CLightWidgetAdapter::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    SHandling handling(*this, nullptr);
    if (ILightWidget* focused = m_pInputManager->GetFocused())
        focused->GetLightMouseTarget().OnMouseWheel(event);
}

// ---------------------------------------------------------------------------
// CKeyboardTarget

void CLightWidgetAdapter::CKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    if (ILightWidget* focused = m_pInputManager->GetFocused())
        focused->GetLightKeyboardTarget().OnKeyDown(event);
}

void CLightWidgetAdapter::CKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
    if (ILightWidget* focused = m_pInputManager->GetFocused())
        focused->GetLightKeyboardTarget().OnKeyUp(event);
}

void CLightWidgetAdapter::CKeyboardTarget::OnKeyChar(const IKeyEvent& event)
{
    if (ILightWidget* focused = m_pInputManager->GetFocused())
        focused->GetLightKeyboardTarget().OnKeyChar(event);
}

bool CLightWidgetAdapter::CKeyboardTarget::AcceptsKey(const IKeyEvent& event)
{
    ILightWidget* focused = m_pInputManager->GetFocused();
    return focused != nullptr && focused->GetLightKeyboardTarget().AcceptsKey(event);
}

void CLightWidgetAdapter::CKeyboardTarget::OnFocusGained(const IEvent& event)
{
    if (ILightWidget* focused = m_pInputManager->GetFocused())
        focused->GetLightKeyboardTarget().OnFocusGained(event);
}

void CLightWidgetAdapter::CKeyboardTarget::OnFocusLost(const IEvent&)
{
    // The view is losing the focus already: only the tree forgets it.
    m_pInputManager->ClearFocus();
}

} // namespace GUI
} // namespace Zarvo
