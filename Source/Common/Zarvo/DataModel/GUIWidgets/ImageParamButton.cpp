#include "Zarvo/DataModel/GUIWidgets/ImageParamButton.h"

#include "Zarvo/DataModel/GUIWidgets/WidgetInput.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// ---------------------------------------------------------------------------
// CButtonUserControl

CButtonUserControl::CButtonUserControl(GUI::IMouseTarget* mouseTarget, GUI::IKeyboardTarget* keyboardTarget,
                                       GUI::ILightWidget& widget, Controls::IParamControl& control,
                                       CPushableWidgetState& state)
    : GUI::CMouseTarget(mouseTarget), GUI::CKeyboardTarget(keyboardTarget), m_pWidget(&widget),
      m_pControl(&control), m_pState(&state)
{
}

void CButtonUserControl::Step()
{
    const int count = static_cast<int>(m_pControl->GetVisiblePositionsCount());
    if (count <= 1)
        return;
    const int steps = count - 1;
    const int index = static_cast<int>(m_pControl->GetDisplayedValue() * static_cast<float>(steps) + 0.5f);
    if (index < steps)
        m_pControl->SetNormalizedValue(static_cast<float>(index + 1) / static_cast<float>(steps));
    else if (m_bLoop)
        m_pControl->SetNormalizedValue(0.0f);
}

void CButtonUserControl::SetPushed(bool pushed, bool apply)
{
    // The state object's own flag, not its value, says whether a press is
    // open: a button disabled while held shows state 0, and its release
    // must still end the gesture and let go of the flag.
    if (pushed == m_pState->IsPushed())
        return;
    if (pushed)
    {
        m_pControl->StartCapture();
    }
    else
    {
        // Only a push that showed as one (the button enabled) steps.
        if (apply && m_pState->GetValue() == PushableWidget::kPushed)
            Step();
        m_pControl->StopCapture();
    }
    m_pState->SetPushed(pushed);
}

void CButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    m_pControl->SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    if (event.IsModifierDown(GUI::kModifierAlternate))
        ResetToDefaultInGesture(*m_pControl);
    else
        SetPushed(true, true);
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    m_pControl->SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    SetPushed(false, m_pWidget->IsMouseOver());
    m_bWasPushedWhenLeft = false;
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // The second press of a double click sends no button-down: the double
    // click is a whole click of its own.
    OnLeftButtonDown(event);
    OnLeftButtonUp(event);
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CButtonUserControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    m_pControl->StartCapture();
    m_pControl->ResetToDefault();
    GUI::CMouseTarget::OnRightButtonDown(event);
}

void CButtonUserControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    m_pControl->StopCapture();
    GUI::CMouseTarget::OnRightButtonUp(event);
}

void CButtonUserControl::OnMouseLeave(const GUI::IMouseEvent& event)
{
    m_bWasPushedWhenLeft = m_pState->IsPushed();
    SetPushed(false, false);
    GUI::CMouseTarget::OnMouseLeave(event);
}

void CButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    SetPushed(m_bWasPushedWhenLeft, false);
    GUI::CMouseTarget::OnMouseEnter(event);
}

bool CButtonUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    if (IsPushKey(event))
        return true;
    if (event.GetKeyCode() == GUI::kKeyCharacter && event.GetCharacter() == 'd')
        return true;
    return GUI::CKeyboardTarget::AcceptsKey(event);
}

void CButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (event.GetKeyCode() == GUI::kKeyCharacter && event.GetCharacter() == 'd')
        m_pControl->ResetToDefault();
    else if (IsPushKey(event))
        SetPushed(true, true);
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (IsPushKey(event))
    {
        SetPushed(false, true);
        // A push that the pointer took away by leaving is over too: coming
        // back must not press again.
        m_bWasPushedWhenLeft = false;
    }
    GUI::CKeyboardTarget::OnKeyUp(event);
}

// ---------------------------------------------------------------------------
// CParamButtonBase

CParamButtonBase::CParamButtonBase(TICaptureObject<float, Objects::IConstParamInfo>& param)
    : m_control(param), m_state(*this),
      m_userControl(&CLightWidget::GetMouseTarget(), &CLightWidget::GetKeyboardTarget(), *this, m_control,
                    m_state)
{
}

void CParamButtonBase::Start()
{
    m_state.Update();
    SetAutoFocus(true);
    ConnectGraphics();
}

// ---------------------------------------------------------------------------
// CGUIImageParamButton

CGUIImageParamButton::CGUIImageParamButton(TICaptureObject<float, Objects::IConstParamInfo>& param)
    : CParamButtonBase(param), m_graphics(GetControl(), GetPushableState())
{
    m_graphics.SetImagesCount(2);
    Start();
}

CGUIImageParamButton::~CGUIImageParamButton()
{
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
