#include "Zarvo/DataModel/GUIWidgets/ActionButton.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// ---------------------------------------------------------------------------
// CActionButtonUserControl

CActionButtonUserControl::CActionButtonUserControl(GUI::IMouseTarget* mouseTarget,
                                                   GUI::IKeyboardTarget* keyboardTarget,
                                                   GUI::ILightWidget& widget, CActionHolder& action,
                                                   CPushableWidgetState& state)
    : GUI::CMouseTarget(mouseTarget), GUI::CKeyboardTarget(keyboardTarget), m_pWidget(&widget),
      m_pAction(&action), m_pState(&state)
{
}

void CActionButtonUserControl::Press()
{
    if (m_pState->GetValue() != PushableWidget::kPushed)
        m_pState->SetPushed(true);
}

bool CActionButtonUserControl::Release()
{
    // A disabled button shows state 0 even with the flag set: it never
    // counts as pushed, but the flag is let go all the same, so that it does
    // not show pushed once enabled again.
    const bool pushed = m_pState->GetValue() == PushableWidget::kPushed;
    m_pState->SetPushed(false);
    return pushed;
}

void CActionButtonUserControl::Run()
{
    if (Objects::IConstAction* action = m_pAction->GetPointer())
        action->Execute();
}

void CActionButtonUserControl::ReleaseAndRun(bool pointerOver)
{
    m_bWasPushedWhenLeft = false;
    if (Release() && pointerOver)
        Run();
}

void CActionButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    Press();
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

// The action runs last: it may delete the button, and this control with it.

void CActionButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    const bool pointerOver = m_pWidget->IsMouseOver();
    GUI::CMouseTarget::OnLeftButtonUp(event);
    ReleaseAndRun(pointerOver);
}

void CActionButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // The second press of a double click sends no button-down: the double
    // click is a whole click of its own.
    Press();
    const bool pointerOver = m_pWidget->IsMouseOver();
    GUI::CMouseTarget::OnLeftButtonDown(event);
    GUI::CMouseTarget::OnLeftButtonUp(event);
    GUI::CMouseTarget::OnLeftDoubleClick(event);
    ReleaseAndRun(pointerOver);
}

void CActionButtonUserControl::OnMouseLeave(const GUI::IMouseEvent& event)
{
    m_bWasPushedWhenLeft = m_pState->GetValue() == PushableWidget::kPushed;
    if (m_bWasPushedWhenLeft)
        m_pState->SetPushed(false);
    GUI::CMouseTarget::OnMouseLeave(event);
}

void CActionButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    if (m_bWasPushedWhenLeft != (m_pState->GetValue() == PushableWidget::kPushed))
        m_pState->SetPushed(m_bWasPushedWhenLeft);
    GUI::CMouseTarget::OnMouseEnter(event);
}

bool CActionButtonUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    return event.GetKeyCode() == GUI::kKeyReturn || GUI::CKeyboardTarget::AcceptsKey(event);
}

void CActionButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (event.GetKeyCode() == GUI::kKeyReturn)
        Press();
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CActionButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    GUI::CKeyboardTarget::OnKeyUp(event);
    if (event.GetKeyCode() == GUI::kKeyReturn)
        ReleaseAndRun(true);
}

// ---------------------------------------------------------------------------
// CActionButtonBase

CActionButtonBase::CActionButtonBase(Objects::IConstAction& action)
    : m_state(*this), m_userControl(&CLightWidget::GetMouseTarget(), &CLightWidget::GetKeyboardTarget(),
                                    *this, m_action, m_state),
      m_connectedCommand(&CActionButtonBase::OnActionConnected, this),
      m_connectingCommand(&CActionButtonBase::OnActionConnecting, this),
      m_enableChangedCommand(&CActionButtonBase::OnActionEnableChanged, this)
{
    m_action.Connect(action);
}

void CActionButtonBase::Start()
{
    m_state.Update();
    ConnectGraphics();
    Objects::IConstAction& action = *m_action.GetPointer();
    action.GetEnableChangedEvent().AddListener(&m_enableChangedCommand);
    SetEnabled(action.IsEnabled());
    SetAutoFocus(true);
    m_action.GetConnectedEvent().AddListener(&m_connectedCommand);
    m_action.GetConnectingEvent().AddListener(&m_connectingCommand);
}

CActionButtonBase::~CActionButtonBase()
{
    m_action.GetConnectingEvent().RemoveListener(&m_connectingCommand);
    m_action.GetConnectedEvent().RemoveListener(&m_connectedCommand);
    m_action.GetPointer()->GetEnableChangedEvent().RemoveListener(&m_enableChangedCommand);
}

void CActionButtonBase::OnActionConnected()
{
    Objects::IConstAction& action = *m_action.GetPointer();
    action.GetEnableChangedEvent().AddListener(&m_enableChangedCommand);
    SetEnabled(action.IsEnabled());
}

void CActionButtonBase::OnActionConnecting()
{
    m_action.GetPointer()->GetEnableChangedEvent().RemoveListener(&m_enableChangedCommand);
}

void CActionButtonBase::OnActionEnableChanged()
{
    SetEnabled(m_action.GetPointer()->IsEnabled());
}

// ---------------------------------------------------------------------------
// CGUIImageActionButton

CGUIImageActionButton::CGUIImageActionButton(Objects::IConstAction& action)
    : CActionButtonBase(action), m_graphics(GetPushableState())
{
    Start();
}

CGUIImageActionButton::~CGUIImageActionButton()
{
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
