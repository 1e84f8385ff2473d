#include "Zarvo/DataModel/GUIWidgets/ScratchPad.h"

#include "Zarvo/DataModel/GUIWidgets/FineEditDialog.h"
#include "Zarvo/DataModel/GUIWidgets/ParamKnob.h"
#include "Zarvo/GUI/WidgetLayoutCell.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

using Core::C2DPoint;

int RoundPixelRange(float range)
{
    return static_cast<int>(range + 0.5f);
}

// ---------------------------------------------------------------------------
// CScratchPadMouseControl

CScratchPadMouseControl::CScratchPadMouseControl(GUI::IMouseTarget* target, GUI::ILightWidget& widget,
                                                 Controls::IParamControl& x, Controls::IParamControl& y,
                                                 Controls::IParamControl& z)
    : GUI::CMouseTarget(target), m_pWidget(&widget), m_pX(&x), m_pY(&y), m_pZ(&z)
{
}

CScratchPadMouseControl::~CScratchPadMouseControl()
{
    delete m_pDialog;
}

void CScratchPadMouseControl::SetXPixelRange(int pixels)
{
    m_fXPixelRange = PixelRangeOf(pixels);
}

void CScratchPadMouseControl::SetYPixelRange(int pixels)
{
    m_fYPixelRange = PixelRangeOf(pixels);
}

void CScratchPadMouseControl::SetZPixelRange(int pixels)
{
    m_fZPixelRange = PixelRangeOf(pixels);
}

void CScratchPadMouseControl::SetDragFineMode(const GUI::IMouseEvent& event)
{
    const bool fine = event.IsModifierDown(GUI::kModifierShift);
    m_pX->SetFineMode(fine);
    m_pY->SetFineMode(fine);
}

void CScratchPadMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    if (event.IsModifierDown(GUI::kModifierAlternate))
    {
        // A reset of all three axes, each a gesture of its own; no drag.
        for (Controls::IParamControl* control : {m_pX, m_pY, m_pZ})
            control->StartCapture();
        for (Controls::IParamControl* control : {m_pX, m_pY, m_pZ})
            control->ResetToDefault();
        for (Controls::IParamControl* control : {m_pX, m_pY, m_pZ})
            control->StopCapture();
    }
    else
    {
        m_bDragging = true;
        m_fXReference = m_pX->GetDisplayedValue();
        m_fYReference = m_pY->GetDisplayedValue();
        m_referencePoint = event.GetPosition();
        m_lastPoint = m_referencePoint;
        // The first drag event re-bases the drag when the fine mode differs
        // from the one the reference was taken in.
        SetDragFineMode(event);
        m_pX->StartCapture();
        m_pY->StartCapture();
    }
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CScratchPadMouseControl::OnMouseMove(const GUI::IMouseEvent& event)
{
    if (!m_bDragging)
    {
        GUI::CMouseTarget::OnMouseMove(event);
        return;
    }
    SetDragFineMode(event);
    const bool fine = m_pX->IsFineMode() || m_pY->IsFineMode();
    if (fine != m_bFineAtReference)
    {
        // The drag goes on from where the axes stand, at the new speed.
        m_referencePoint = m_lastPoint;
        m_fXReference = m_pX->GetDisplayedValue();
        m_fYReference = m_pY->GetDisplayedValue();
    }
    // Either axis in fine mode makes both fine.
    const auto scaleOf = [fine](const Controls::IParamControl& control) {
        const int ratio = control.GetFineRatio();
        return fine && ratio > 0 ? 1.0f / static_cast<float>(ratio) : 1.0f;
    };
    const float xScale = scaleOf(*m_pX);
    const float yScale = scaleOf(*m_pY);
    const C2DPoint point = event.GetPosition();
    if (m_fXPixelRange > 0.0f)
        m_pX->SetNormalizedValue(m_fXReference +
                                 xScale * static_cast<float>(point.x - m_referencePoint.x) / m_fXPixelRange);
    if (m_fYPixelRange > 0.0f)
        m_pY->SetNormalizedValue(m_fYReference +
                                 yScale * static_cast<float>(m_referencePoint.y - point.y) / m_fYPixelRange);
    m_lastPoint = point;
    m_bFineAtReference = fine;
    GUI::CMouseTarget::OnMouseMove(event);
}

void CScratchPadMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    if (m_bDragging)
    {
        m_bDragging = false;
        m_pX->StopCapture();
        m_pY->StopCapture();
    }
    SetDragFineMode(event);
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CScratchPadMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    if (m_bZEnabled)
        CGUISysParamFineEditDialog::Open(m_pDialog, *m_pZ, *m_pWidget,
                                         GUI::ToHostCoordinates(*m_pWidget, event.GetPosition()));
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CScratchPadMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    for (Controls::IParamControl* control : {m_pX, m_pY, m_pZ})
    {
        // x and y reset inside a drag's gesture (one of their own would end
        // the drag's); z, which no drag moves, in one of its own.
        if (!m_bDragging || control == m_pZ)
            control->StartCapture();
        control->ResetToDefault();
    }
    if (m_bDragging)
    {
        // The drag goes on from the defaults.
        m_referencePoint = m_lastPoint;
        m_fXReference = m_pX->GetDisplayedValue();
        m_fYReference = m_pY->GetDisplayedValue();
    }
    GUI::CMouseTarget::OnRightButtonDown(event);
}

void CScratchPadMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    // A drag's gestures on x and y end only at the drag's release.
    for (Controls::IParamControl* control : {m_pX, m_pY, m_pZ})
        if (!m_bDragging || control == m_pZ)
            control->StopCapture();
    GUI::CMouseTarget::OnRightButtonUp(event);
}

void CScratchPadMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
    m_pZ->StartCapture();
    m_pZ->SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    const float step = StepOf(*m_pZ, m_fZPixelRange, static_cast<float>(event.GetDelta()));
    m_pZ->SetNormalizedValue(m_pZ->GetDisplayedValue() + step);
    m_pZ->SetFineMode(false);
    m_pZ->StopCapture();
    GUI::CMouseTarget::OnMouseWheel(event);
}

// ---------------------------------------------------------------------------
// CScratchPadKeyboardControl

CScratchPadKeyboardControl::CScratchPadKeyboardControl(GUI::IKeyboardTarget* target, GUI::ILightWidget& widget,
                                                       Controls::IParamControl& x, Controls::IParamControl& y,
                                                       Controls::IParamControl& z)
    : GUI::CKeyboardTarget(target), m_pWidget(&widget), m_pControls{&x, &y, &z}
{
}

CScratchPadKeyboardControl::~CScratchPadKeyboardControl()
{
    delete m_pDialog;
}

void CScratchPadKeyboardControl::SetXPixelRange(int pixels)
{
    m_fXPixelRange = PixelRangeOf(pixels);
}

void CScratchPadKeyboardControl::SetYPixelRange(int pixels)
{
    m_fYPixelRange = PixelRangeOf(pixels);
}

void CScratchPadKeyboardControl::SetZPixelRange(int pixels)
{
    m_fZPixelRange = PixelRangeOf(pixels);
}

float CScratchPadKeyboardControl::GetStep(const Controls::IParamControl& control, float pixelRange)
{
    return StepOf(control, pixelRange, 1.0f);
}

void CScratchPadKeyboardControl::StartKeyCapture(EAxis axis)
{
    Controls::IParamControl& control = Control(axis);
    if (!control.IsCapturing())
    {
        control.StartCapture();
        m_bKeyGesture[axis] = control.IsCapturing();
    }
}

void CScratchPadKeyboardControl::Step(EAxis axis, float steps, float pixelRange)
{
    Controls::IParamControl& control = Control(axis);
    StartKeyCapture(axis);
    control.SetNormalizedValue(control.GetDisplayedValue() + steps * GetStep(control, pixelRange));
}

void CScratchPadKeyboardControl::StepPage(Controls::IParamControl& control, int count, float pixelRange)
{
    bool ours = false;
    for (int axis = 0; axis < kAxisCount; ++axis)
    {
        if (m_pControls[axis] == &control)
        {
            StartKeyCapture(static_cast<EAxis>(axis));
            ours = true;
        }
    }
    if (!ours)
        control.StartCapture();
    control.SetNormalizedValue(control.GetDisplayedValue() +
                               static_cast<float>(count) * (control.GetPageStepFactor() * GetStep(control, pixelRange)));
}

void CScratchPadKeyboardControl::SetFineMode(bool fine)
{
    for (Controls::IParamControl* control : m_pControls)
        control->SetFineMode(fine);
}

bool CScratchPadKeyboardControl::IsPadKey(const GUI::IKeyEvent& event)
{
    // The knob's step keys, the reset key and the dialog key; not Shift.
    if (CParamKnobKeyboardControl::IsStepKey(event))
        return true;
    if (event.GetKeyCode() != GUI::kKeyCharacter)
        return false;
    const int character = event.GetCharacter();
    return character == 'D' || character == 'd' || character == 'E' || character == 'e';
}

bool CScratchPadKeyboardControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    return IsPadKey(event) || GUI::CKeyboardTarget::AcceptsKey(event);
}

void CScratchPadKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    // A key event carries no repeat count: every key down steps once.
    SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    switch (event.GetKeyCode())
    {
    case GUI::kKeyUp:
        Step(kAxisY, 1.0f, m_fYPixelRange);
        break;
    case GUI::kKeyDown:
        Step(kAxisY, -1.0f, m_fYPixelRange);
        break;
    case GUI::kKeyRight:
        Step(kAxisX, 1.0f, m_fXPixelRange);
        break;
    case GUI::kKeyLeft:
        Step(kAxisX, -1.0f, m_fXPixelRange);
        break;
    case GUI::kKeyPageUp:
        StepPage(Control(kAxisY), 1, m_fYPixelRange);
        break;
    case GUI::kKeyPageDown:
        StepPage(Control(kAxisY), -1, m_fYPixelRange);
        break;
    case GUI::kKeyCharacter:
        switch (event.GetCharacter())
        {
        case '+':
        case '-':
        {
            // The value's direction, whichever way z's view runs.
            float steps = event.GetCharacter() == '+' ? 1.0f : -1.0f;
            if (Control(kAxisZ).IsReversed())
                steps = -steps;
            Step(kAxisZ, steps, m_fZPixelRange);
            break;
        }
        case 'D':
        case 'd':
            for (Controls::IParamControl* control : m_pControls)
                control->ResetToDefault();
            break;
        case 'E':
        case 'e':
            if (m_bZEnabled)
            {
                const Core::C2DSize size = m_pWidget->GetGraphics().GetSize();
                C2DPoint centre = GUI::GetHostPosition(*m_pWidget);
                centre.x += size.width / 2;
                centre.y += size.height / 2;
                CGUISysParamFineEditDialog::Open(m_pDialog, Control(kAxisZ), *m_pWidget, centre);
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CScratchPadKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (AcceptsKey(event))
    {
        // Only the gestures that the keys opened end here; an axis that a
        // drag took over ends at the drag's release.
        const bool dragging = m_pMouse != nullptr && m_pMouse->IsDragging();
        for (int axis = 0; axis < kAxisCount; ++axis)
        {
            if (!m_bKeyGesture[axis])
                continue;
            m_bKeyGesture[axis] = false;
            if (dragging && axis != kAxisZ)
                continue;
            m_pControls[axis]->StopCapture();
        }
    }
    SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    GUI::CKeyboardTarget::OnKeyUp(event);
}

// ---------------------------------------------------------------------------
// CParamPadWidget

CParamPadWidget::CParamPadWidget(TICaptureObject<float, Objects::IConstParamInfo>& x,
                                 TICaptureObject<float, Objects::IConstParamInfo>& y,
                                 TICaptureObject<float, Objects::IConstParamInfo>& z)
    : m_x(x), m_y(y), m_z(z), m_mouseControl(&CLightWidget::GetMouseTarget(), *this, m_x, m_y, m_z),
      m_keyboardControl(&CLightWidget::GetKeyboardTarget(), *this, m_x, m_y, m_z)
{
    m_keyboardControl.SetMouseControl(&m_mouseControl);
    SetAutoFocus(true);
}

CParamPadWidget::~CParamPadWidget() = default;

void CParamPadWidget::SetXPixelRange(int pixels)
{
    m_mouseControl.SetXPixelRange(pixels);
    m_keyboardControl.SetXPixelRange(pixels);
}

void CParamPadWidget::SetYPixelRange(int pixels)
{
    m_mouseControl.SetYPixelRange(pixels);
    m_keyboardControl.SetYPixelRange(pixels);
}

void CParamPadWidget::SetZPixelRange(int pixels)
{
    m_mouseControl.SetZPixelRange(pixels);
    m_keyboardControl.SetZPixelRange(pixels);
}

int CParamPadWidget::GetXPixelRange() const
{
    return RoundPixelRange(m_mouseControl.GetXPixelRange());
}

int CParamPadWidget::GetYPixelRange() const
{
    return RoundPixelRange(m_mouseControl.GetYPixelRange());
}

int CParamPadWidget::GetZPixelRange() const
{
    return RoundPixelRange(m_mouseControl.GetZPixelRange());
}

void CParamPadWidget::EnableZ(bool enabled)
{
    m_mouseControl.EnableZ(enabled);
    m_keyboardControl.EnableZ(enabled);
}

// ---------------------------------------------------------------------------
// CParamScratchPad

CParamScratchPad::CParamScratchPad(TICaptureObject<float, Objects::IConstParamInfo>& x,
                                   TICaptureObject<float, Objects::IConstParamInfo>& y,
                                   TICaptureObject<float, Objects::IConstParamInfo>& z)
    : CParamPadWidget(x, y, z)
{
    // The whole rectangle takes the mouse; nothing is drawn, so the widget
    // need not hear of its graphics.
    m_graphics.SetTransparent(true);
    m_graphics.SetHitTestable(true);
}

CParamScratchPad::~CParamScratchPad() = default;

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
