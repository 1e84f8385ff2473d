#include "Zarvo/DataModel/GUIWidgets/ParamSlider.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

using Core::C2DPoint;

// ---------------------------------------------------------------------------
// CParamSliderMouseTarget

CParamSliderMouseTarget::CParamSliderMouseTarget(GUI::IMouseTarget* target, GUI::ILightWidget& widget,
                                                 CPushableWidgetState* state, Controls::IParamControl& control,
                                                 const CSkinParamLinearSliderGraphics& graphics)
    : CParamKnobMouseControl(target, widget, state, control), m_pGraphics(&graphics)
{
}

void CParamSliderMouseTarget::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    const C2DPoint point = event.GetPosition();
    if (!m_pGraphics->HitsThumb(point) && !event.IsModifierDown(GUI::kModifierAlternate))
    {
        // A jump to the point, in the gesture that the drag goes on with.
        Controls::IParamControl& control = GetControl();
        control.StartCapture();
        const CMultiBitmapLinearDrawer& bar = m_pGraphics->GetBar();
        const Core::C2DSize size = bar.GetSize();
        const C2DPoint origin = m_pGraphics->GetBarOrigin();
        const int before = bar.GetMarginBefore();
        const int after = bar.GetMarginAfter();
        const int length = (bar.IsHorizontal() ? size.width : size.height) - before - after;
        float position = 0.0f;
        if (length > 0)
        {
            if (bar.IsHorizontal())
                position = static_cast<float>(point.x - before - origin.x) / static_cast<float>(length);
            else
                position = 1.0f - static_cast<float>(point.y - after - origin.y) / static_cast<float>(length);
        }
        control.SetNormalizedValue(position);
    }
    CParamKnobMouseControl::OnLeftButtonDown(event);
}

// ---------------------------------------------------------------------------
// CSkinLinearParamSlider

CSkinLinearParamSlider::CSkinLinearParamSlider(TICaptureObject<float, Objects::IConstParamInfo>& param)
    : m_control(param), m_state(*this), m_graphics(m_control, GetStateValue()),
      m_mouseControl(&CLightWidget::GetMouseTarget(), *this, &m_state, m_control, m_graphics),
      m_keyboardControl(&CLightWidget::GetKeyboardTarget(), *this, m_control),
      m_barSizeCommand(&CSkinLinearParamSlider::OnBarSizeChanged, this)
{
    m_state.Update();
    m_graphics.RefreshState();
    m_graphics.RefreshValue();
    m_keyboardControl.SetMouseControl(&m_mouseControl);
    SetAutoFocus(true);
    ConnectGraphics();
    m_graphics.GetBar().GetSizeChangedProvider().AddListener(&m_barSizeCommand);
}

CSkinLinearParamSlider::~CSkinLinearParamSlider()
{
    m_graphics.GetBar().GetSizeChangedProvider().RemoveListener(&m_barSizeCommand);
    DisconnectGraphics();
}

void CSkinLinearParamSlider::SetHorizontal(bool horizontal)
{
    m_graphics.GetBar().SetHorizontal(horizontal);
    m_mouseControl.SetHorizontal(horizontal);
}

void CSkinLinearParamSlider::SetPixelRange(int pixels)
{
    m_mouseControl.SetPixelRange(pixels);
    m_keyboardControl.SetPixelRange(pixels);
}

void CSkinLinearParamSlider::OnBarSizeChanged()
{
    UpdatePixelRange(m_graphics.GetBar().GetSize());
}

void CSkinLinearParamSlider::UpdatePixelRange(const Core::C2DSize& barSize)
{
    const CMultiBitmapLinearDrawer& bar = m_graphics.GetBar();
    SetPixelRange((bar.IsHorizontal() ? barSize.width : barSize.height) - bar.GetMarginBefore() -
                  bar.GetMarginAfter());
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
