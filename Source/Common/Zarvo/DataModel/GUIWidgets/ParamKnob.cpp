#include "Zarvo/DataModel/GUIWidgets/ParamKnob.h"

#include "Zarvo/DataModel/GUIWidgets/FineEditDialog.h"
#include "Zarvo/DataModel/GUIWidgets/WidgetInput.h"
#include "Zarvo/GUI/WidgetLayoutCell.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

using Core::C2DPoint;

float PixelRangeOf(int pixels)
{
    return pixels > 0 ? static_cast<float>(pixels) : 0.0f;
}

float FineScaleOf(const Controls::IParamControl& control)
{
    const int ratio = control.GetFineRatio();
    return control.IsFineMode() && ratio > 0 ? 1.0f / static_cast<float>(ratio) : 1.0f;
}

float StepOf(const Controls::IParamControl& control, float pixelRange, float units)
{
    const float positions = control.GetVisiblePositionsCount();
    if (positions > 0.0f)
        return positions > 1.0f ? units / (positions - 1.0f) : 0.0f;
    if (pixelRange <= 0.0f)
        return 0.0f;
    return units / pixelRange * FineScaleOf(control);
}

// ---------------------------------------------------------------------------
// CParamKnobMouseControl

CParamKnobMouseControl::CParamKnobMouseControl(GUI::IMouseTarget* target, GUI::ILightWidget& widget,
                                               CPushableWidgetState* state, Controls::IParamControl& control)
    : GUI::CMouseTarget(target), m_pWidget(&widget), m_pControl(&control), m_pState(state)
{
}

CParamKnobMouseControl::~CParamKnobMouseControl()
{
    delete m_pDialog;
}

void CParamKnobMouseControl::SetPixelRange(int pixels)
{
    m_fPixelRange = PixelRangeOf(pixels);
}

float CParamKnobMouseControl::GetScale() const
{
    return FineScaleOf(*m_pControl);
}

void CParamKnobMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    m_pControl->SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    if (event.IsModifierDown(GUI::kModifierAlternate))
    {
        // No drag starts.
        ResetToDefaultInGesture(*m_pControl);
    }
    else
    {
        m_bDragging = true;
        m_fReferencePosition = m_pControl->GetDisplayedValue();
        m_referencePoint = event.GetPosition();
        m_lastPoint = m_referencePoint;
        m_bFineAtReference = m_pControl->IsFineMode();
        m_pControl->StartCapture();
        if (m_pState != nullptr)
            m_pState->SetPushed(true);
    }
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CParamKnobMouseControl::OnMouseMove(const GUI::IMouseEvent& event)
{
    if (!m_bDragging)
    {
        GUI::CMouseTarget::OnMouseMove(event);
        return;
    }
    m_pControl->SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    const bool fine = m_pControl->IsFineMode();
    if (fine != m_bFineAtReference)
    {
        // The drag goes on from where the knob stands, at the new speed.
        m_referencePoint = m_lastPoint;
        m_fReferencePosition = m_pControl->GetDisplayedValue();
    }
    const C2DPoint point = event.GetPosition();
    if (m_fPixelRange > 0.0f)
    {
        const int travel = m_bHorizontal ? point.x - m_referencePoint.x : m_referencePoint.y - point.y;
        m_pControl->SetNormalizedValue(m_fReferencePosition +
                                       GetScale() * static_cast<float>(travel) / m_fPixelRange);
    }
    m_lastPoint = point;
    m_bFineAtReference = fine;
    GUI::CMouseTarget::OnMouseMove(event);
}

void CParamKnobMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    m_pControl->SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    m_bDragging = false;
    m_pControl->StopCapture();
    if (m_pState != nullptr)
        m_pState->SetPushed(false);
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CParamKnobMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    CGUISysParamFineEditDialog::Open(m_pDialog, *m_pControl, *m_pWidget,
                                     GUI::ToHostCoordinates(*m_pWidget, event.GetPosition()));
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CParamKnobMouseControl::RebaseDrag()
{
    m_referencePoint = m_lastPoint;
    m_fReferencePosition = m_pControl->GetDisplayedValue();
}

void CParamKnobMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    if (m_bDragging)
    {
        // During a drag the reset is one more change of the drag's gesture
        // (a gesture of its own would end the drag's), and the drag goes on
        // from the default.
        m_pControl->ResetToDefault();
        RebaseDrag();
    }
    else
    {
        m_pControl->StartCapture();
        m_pControl->ResetToDefault();
    }
    GUI::CMouseTarget::OnRightButtonDown(event);
}

void CParamKnobMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    // A drag's gesture ends only at the drag's release.
    if (!m_bDragging)
        m_pControl->StopCapture();
    GUI::CMouseTarget::OnRightButtonUp(event);
}

void CParamKnobMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
    m_pControl->SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    const float step = StepOf(*m_pControl, m_fPixelRange, static_cast<float>(event.GetDelta()));
    if (m_bDragging)
    {
        // Inside the drag's gesture; the drag goes on from the new value
        // (and in the fine mode the drag's own events set).
        m_pControl->SetNormalizedValue(m_pControl->GetDisplayedValue() + step);
        RebaseDrag();
        m_pControl->SetFineMode(m_bFineAtReference);
    }
    else
    {
        m_pControl->StartCapture();
        m_pControl->SetNormalizedValue(m_pControl->GetDisplayedValue() + step);
        m_pControl->StopCapture();
        m_pControl->SetFineMode(false);
    }
    GUI::CMouseTarget::OnMouseWheel(event);
}

// ---------------------------------------------------------------------------
// CParamKnobKeyboardControl

CParamKnobKeyboardControl::CParamKnobKeyboardControl(GUI::IKeyboardTarget* target, GUI::ILightWidget& widget,
                                                     Controls::IParamControl& control)
    : GUI::CKeyboardTarget(target), m_pControl(&control), m_pWidget(&widget)
{
}

CParamKnobKeyboardControl::~CParamKnobKeyboardControl()
{
    delete m_pDialog;
}

void CParamKnobKeyboardControl::SetPixelRange(int pixels)
{
    m_fPixelRange = PixelRangeOf(pixels);
}

float CParamKnobKeyboardControl::GetStep() const
{
    return StepOf(*m_pControl, m_fPixelRange, 1.0f);
}

bool CParamKnobKeyboardControl::IsKnobKey(const GUI::IKeyEvent& event)
{
    if (IsStepKey(event) || event.GetKeyCode() == GUI::kKeyShift)
        return true;
    if (event.GetKeyCode() != GUI::kKeyCharacter)
        return false;
    const int character = event.GetCharacter();
    return character == 'D' || character == 'd' || character == 'E' || character == 'e';
}

bool CParamKnobKeyboardControl::IsStepKey(const GUI::IKeyEvent& event)
{
    if (event.GetKeyCode() == GUI::kKeyCharacter)
        return event.GetCharacter() == '+' || event.GetCharacter() == '-';
    return IsArrowOrPageKey(event);
}

bool CParamKnobKeyboardControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    return IsKnobKey(event) || GUI::CKeyboardTarget::AcceptsKey(event);
}

void CParamKnobKeyboardControl::StartKeyCapture()
{
    if (!m_pControl->IsCapturing())
    {
        m_pControl->StartCapture();
        m_bKeyGesture = m_pControl->IsCapturing();
    }
}

void CParamKnobKeyboardControl::Step(float steps)
{
    StartKeyCapture();
    m_pControl->SetNormalizedValue(m_pControl->GetDisplayedValue() + steps * GetStep());
}

void CParamKnobKeyboardControl::StepPage(int count)
{
    StartKeyCapture();
    m_pControl->SetNormalizedValue(m_pControl->GetDisplayedValue() +
                                   static_cast<float>(count) * (m_pControl->GetPageStepFactor() * GetStep()));
}

void CParamKnobKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    // A key event carries no repeat count: every step counts once.
    m_pControl->SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    switch (event.GetKeyCode())
    {
    case GUI::kKeyCharacter:
        switch (event.GetCharacter())
        {
        case '+':
        case '-':
        {
            // The value's direction, whichever way the view runs.
            float steps = event.GetCharacter() == '+' ? 1.0f : -1.0f;
            if (m_pControl->IsReversed())
                steps = -steps;
            Step(steps);
            break;
        }
        case 'D':
        case 'd':
            m_pControl->ResetToDefault();
            break;
        case 'E':
        case 'e':
            CGUISysParamFineEditDialog::Open(m_pDialog, *m_pControl, *m_pWidget, GUI::GetHostPosition(*m_pWidget));
            break;
        default:
            break;
        }
        break;
    case GUI::kKeyUp:
    case GUI::kKeyRight:
        Step(1.0f);
        break;
    case GUI::kKeyDown:
    case GUI::kKeyLeft:
        Step(-1.0f);
        break;
    case GUI::kKeyPageUp:
        StepPage(1);
        break;
    case GUI::kKeyPageDown:
        StepPage(-1);
        break;
    default:
        break;
    }
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CParamKnobKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    m_pControl->SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    // Only the gesture that a step key opened ends here; a drag that took it
    // over ends it at its own release.
    if (IsStepKey(event) && m_bKeyGesture)
    {
        m_bKeyGesture = false;
        if (m_pMouse == nullptr || !m_pMouse->IsDragging())
            m_pControl->StopCapture();
    }
    GUI::CKeyboardTarget::OnKeyUp(event);
}

// ---------------------------------------------------------------------------
// CParamKnobGraphics

void CParamKnobGraphics::SetImagesCount(int count)
{
    GetView().SetPositionsCount(count < 1 ? 1 : count);
    TParamFilmStripGraphics::SetImagesCount(count);
}

// ---------------------------------------------------------------------------
// CGUIImageParamKnob

CGUIImageParamKnob::CGUIImageParamKnob(TICaptureObject<float, Objects::IConstParamInfo>& param)
    : m_control(param), m_state(*this), m_graphics(m_control, m_state),
      m_mouseControl(&CLightWidget::GetMouseTarget(), *this, &m_state, m_control),
      m_keyboardControl(&CLightWidget::GetKeyboardTarget(), *this, m_control)
{
    m_state.Update();
    m_graphics.SetImagesCount(2);
    m_keyboardControl.SetMouseControl(&m_mouseControl);
    SetAutoFocus(true);
    ConnectGraphics();
}

CGUIImageParamKnob::~CGUIImageParamKnob()
{
    DisconnectGraphics();
}

void CGUIImageParamKnob::SetPixelRange(int pixels)
{
    m_mouseControl.SetPixelRange(pixels);
    m_keyboardControl.SetPixelRange(pixels);
}

void CGUIImageParamKnob::SetHorizontal(bool horizontal)
{
    m_mouseControl.SetHorizontal(horizontal);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
