#include "Zarvo/DataModel/GUIWidgets/ToggleSwitch.h"

#include "Zarvo/DataModel/GUIWidgets/WidgetInput.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// ---------------------------------------------------------------------------
// CToggleSwitchUserControl

CToggleSwitchUserControl::CToggleSwitchUserControl(GUI::IMouseTarget* mouseTarget,
                                                   GUI::IKeyboardTarget* keyboardTarget,
                                                   GUI::ILightWidget& widget,
                                                   Controls::IParamControl& control,
                                                   CPushableWidgetState& state)
    : GUI::CMouseTarget(mouseTarget), GUI::CKeyboardTarget(keyboardTarget), m_pWidget(&widget),
      m_pControl(&control), m_pState(&state)
{
}

void CToggleSwitchUserControl::SetPushed(bool pushed)
{
    if (pushed == m_bPushed)
        return;
    m_bPushed = pushed;
    if (pushed)
    {
        m_pControl->StartCapture();
        m_pControl->SetNormalizedValue(1.0f);
    }
    else
    {
        m_pControl->SetNormalizedValue(0.0f);
        m_pControl->StopCapture();
    }
    m_pState->SetPushed(pushed);
}

void CToggleSwitchUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    SetPushed(true);
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CToggleSwitchUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    SetPushed(false);
    m_bWasPushedWhenLeft = false;
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CToggleSwitchUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // The second press of a double click sends no button-down: the double
    // click is a whole press and release of its own.
    SetPushed(true);
    GUI::CMouseTarget::OnLeftButtonDown(event);
    SetPushed(false);
    m_bWasPushedWhenLeft = false;
    GUI::CMouseTarget::OnLeftButtonUp(event);
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CToggleSwitchUserControl::OnMouseLeave(const GUI::IMouseEvent& event)
{
    m_bWasPushedWhenLeft = m_bPushed;
    SetPushed(false);
    GUI::CMouseTarget::OnMouseLeave(event);
}

void CToggleSwitchUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    SetPushed(m_bWasPushedWhenLeft);
    GUI::CMouseTarget::OnMouseEnter(event);
}

bool CToggleSwitchUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    return IsPushKey(event) || GUI::CKeyboardTarget::AcceptsKey(event);
}

void CToggleSwitchUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (IsPushKey(event))
        SetPushed(true);
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CToggleSwitchUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (IsPushKey(event))
    {
        SetPushed(false);
        // A hold that the pointer took away by leaving is over too: coming
        // back must not hold again.
        m_bWasPushedWhenLeft = false;
    }
    GUI::CKeyboardTarget::OnKeyUp(event);
}

// ---------------------------------------------------------------------------
// CParamToggleSwitchBase

CParamToggleSwitchBase::CParamToggleSwitchBase(TICaptureObject<float, Objects::IConstParamInfo>& param)
    : m_control(param), m_state(*this),
      m_userControl(&CLightWidget::GetMouseTarget(), &CLightWidget::GetKeyboardTarget(), *this, m_control,
                    m_state)
{
}

void CParamToggleSwitchBase::Start()
{
    m_state.Update();
    SetAutoFocus(true);
    m_control.SetPositionsCount(2);
    ConnectGraphics();
}

void CParamToggleSwitchBase::Stop()
{
    m_userControl.SetPushed(false);
    DisconnectGraphics();
}

// ---------------------------------------------------------------------------
// CGUIImageParamToggleSwitch

CGUIImageParamToggleSwitch::CGUIImageParamToggleSwitch(
    TICaptureObject<float, Objects::IConstParamInfo>& param)
    : CParamToggleSwitchBase(param), m_graphics(GetPushableState())
{
    Start();
}

CGUIImageParamToggleSwitch::~CGUIImageParamToggleSwitch()
{
    Stop();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
