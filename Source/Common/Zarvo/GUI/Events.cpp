#include "Zarvo/GUI/Events.h"

namespace Zarvo
{
namespace GUI
{

#define ZARVO_FORWARD_MOUSE(Handler, Event)                                                                      \
    void CMouseTarget::Handler(const Event& event)                                                               \
    {                                                                                                            \
        if (m_pTarget != nullptr)                                                                                \
            m_pTarget->Handler(event);                                                                           \
    }

ZARVO_FORWARD_MOUSE(OnLeftButtonDown, IMouseEvent)
ZARVO_FORWARD_MOUSE(OnLeftButtonUp, IMouseEvent)
ZARVO_FORWARD_MOUSE(OnLeftClick, IMouseEvent)
ZARVO_FORWARD_MOUSE(OnLeftDoubleClick, IMouseEvent)
ZARVO_FORWARD_MOUSE(OnRightButtonDown, IMouseEvent)
ZARVO_FORWARD_MOUSE(OnRightButtonUp, IMouseEvent)
ZARVO_FORWARD_MOUSE(OnRightClick, IMouseEvent)
ZARVO_FORWARD_MOUSE(OnRightDoubleClick, IMouseEvent)
ZARVO_FORWARD_MOUSE(OnMouseEnter, IMouseEvent)
ZARVO_FORWARD_MOUSE(OnMouseHover, IMouseEvent)
ZARVO_FORWARD_MOUSE(OnMouseInside, IMouseEvent)
ZARVO_FORWARD_MOUSE(OnMouseLeave, IMouseEvent)
ZARVO_FORWARD_MOUSE(OnMouseMove, IMouseEvent)
ZARVO_FORWARD_MOUSE(OnMouseWheel, IMouseWheelEvent)

#undef ZARVO_FORWARD_MOUSE

#define ZARVO_FORWARD_KEY(Handler, Event)                                                                        \
    void CKeyboardTarget::Handler(const Event& event)                                                            \
    {                                                                                                            \
        if (m_pTarget != nullptr)                                                                                \
            m_pTarget->Handler(event);                                                                           \
    }

ZARVO_FORWARD_KEY(OnKeyDown, IKeyEvent)
ZARVO_FORWARD_KEY(OnKeyUp, IKeyEvent)
ZARVO_FORWARD_KEY(OnKeyChar, IKeyEvent)
ZARVO_FORWARD_KEY(OnFocusGained, IEvent)
ZARVO_FORWARD_KEY(OnFocusLost, IEvent)

#undef ZARVO_FORWARD_KEY

bool CKeyboardTarget::AcceptsKey(const IKeyEvent& event)
{
    return m_pTarget != nullptr && m_pTarget->AcceptsKey(event);
}

void CWidgetEventsTarget::OnSize(const ISizeEvent& event)
{
    m_pTarget->OnSize(event);
}

void CWidgetEventsTarget::OnPosition(const IPositionEvent& event)
{
    m_pTarget->OnPosition(event);
}

void CWidgetEventsTarget::OnEnable(const IEnableEvent& event)
{
    m_pTarget->OnEnable(event);
}

void CWidgetEventsTarget::OnWidgetEvent(const IEvent& event)
{
    m_pTarget->OnWidgetEvent(event);
}

bool CWidgetEventsTarget::OnCreate(const IWindowCreateEvent& event)
{
    return m_pTarget->OnCreate(event);
}

void CWidgetEventsTarget::OnDestroy(const IEvent& event)
{
    m_pTarget->OnDestroy(event);
}

void CWidgetEventsTarget::OnMovedToWindow(const IEvent& event)
{
    m_pTarget->OnMovedToWindow(event);
}

#define ZARVO_NATIVE_MOUSE(Handler, Event)                                                                       \
    void CNativeMouseTarget::Handler(const Event& event)                                                         \
    {                                                                                                            \
        m_pOwner->WindowProc(event.GetNativeEvent());                                                            \
    }

ZARVO_NATIVE_MOUSE(OnLeftButtonDown, IMouseEvent)
ZARVO_NATIVE_MOUSE(OnLeftButtonUp, IMouseEvent)
ZARVO_NATIVE_MOUSE(OnLeftClick, IMouseEvent)
ZARVO_NATIVE_MOUSE(OnLeftDoubleClick, IMouseEvent)
ZARVO_NATIVE_MOUSE(OnRightButtonDown, IMouseEvent)
ZARVO_NATIVE_MOUSE(OnRightButtonUp, IMouseEvent)
ZARVO_NATIVE_MOUSE(OnRightDoubleClick, IMouseEvent)
ZARVO_NATIVE_MOUSE(OnMouseInside, IMouseEvent)
ZARVO_NATIVE_MOUSE(OnMouseMove, IMouseEvent)
ZARVO_NATIVE_MOUSE(OnMouseWheel, IMouseWheelEvent)

#undef ZARVO_NATIVE_MOUSE

// The native class has no handling of its own for these.
void CNativeMouseTarget::OnRightClick(const IMouseEvent&) {}
void CNativeMouseTarget::OnMouseEnter(const IMouseEvent&) {}
void CNativeMouseTarget::OnMouseHover(const IMouseEvent&) {}
void CNativeMouseTarget::OnMouseLeave(const IMouseEvent&) {}

void CNativeKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    m_pOwner->WindowProc(event.GetNativeEvent());
}

void CNativeKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
    m_pOwner->WindowProc(event.GetNativeEvent());
}

void CNativeKeyboardTarget::OnKeyChar(const IKeyEvent& event)
{
    m_pOwner->WindowProc(event.GetNativeEvent());
}

bool CNativeKeyboardTarget::AcceptsKey(const IKeyEvent&)
{
    return false;
}

void CNativeKeyboardTarget::OnFocusGained(const IEvent& event)
{
    m_pOwner->WindowProc(event.GetNativeEvent());
}

void CNativeKeyboardTarget::OnFocusLost(const IEvent& event)
{
    m_pOwner->WindowProc(event.GetNativeEvent());
}

void CNativeWidgetEventsHandler::OnSize(const ISizeEvent&) {}
void CNativeWidgetEventsHandler::OnPosition(const IPositionEvent&) {}
void CNativeWidgetEventsHandler::OnEnable(const IEnableEvent&) {}
void CNativeWidgetEventsHandler::OnWidgetEvent(const IEvent&) {}

bool CNativeWidgetEventsHandler::OnCreate(const IWindowCreateEvent&)
{
    return true;
}

void CNativeWidgetEventsHandler::OnDestroy(const IEvent&) {}

void CNativeWidgetEventsHandler::OnMovedToWindow(const IEvent& event)
{
    m_pOwner->WindowProc(event.GetNativeEvent());
}

void CNativeWidgetEventsHandler::OnNativeEvent(const IEvent& event)
{
    m_pOwner->WindowProc(event.GetNativeEvent());
}

namespace Private
{

Core::C2DPoint CTranslatedMouseEvent::GetPosition() const
{
    Core::C2DPoint position = m_pEvent->GetPosition();
    position += m_offset;
    return position;
}

} // namespace Private

} // namespace GUI
} // namespace Zarvo
