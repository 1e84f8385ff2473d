#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/GUIWidgets/BarAndThumbGraphics.h"
#include "Zarvo/DataModel/GUIWidgets/ParamKnob.h"
#include "Zarvo/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Zarvo/GUI/LightWidget.h"

// The slider: a bar image with a thumb that moves along it, bound to a
// parameter. The thumb is dragged like a knob; a click on the bar beside the
// thumb jumps there and goes on as a drag; the keys, the wheel, the resets
// and the fine-edit dialog are the knob's. By default one pixel of pointer
// travel moves the thumb by about one pixel: the pixel range follows the
// length of the bar between its margins.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// The slider's bar and thumb, one image per widget state (disabled, normal,
// focus, hover).
class CSkinParamLinearSliderGraphics
    : public TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 4, GUI::IWidgetBase::EWidgetState>
{
public:
    CSkinParamLinearSliderGraphics(Controls::IParamViewer& view,
                                   Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state)
        : TGUISkinParamLinearMeterGraphics(view, state)
    {
    }
    ~CSkinParamLinearSliderGraphics() override = default;

    // The widget's state is the image index.
    int MapState(GUI::IWidgetBase::EWidgetState state) const override { return static_cast<int>(state); }
};

// The knob's mouse logic with the slider's press: on the thumb (or with
// Option, which resets) it is the knob's; elsewhere on the bar it first
// moves the position to the point, inside the gesture that the drag then
// continues.
class CParamSliderMouseTarget : public CParamKnobMouseControl
{
public:
    // The graphics are not owned and must outlive the target.
    CParamSliderMouseTarget(GUI::IMouseTarget* target, GUI::ILightWidget& widget, CPushableWidgetState* state,
                            Controls::IParamControl& control, const CSkinParamLinearSliderGraphics& graphics);
    ~CParamSliderMouseTarget() override = default;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;

private:
    const CSkinParamLinearSliderGraphics* m_pGraphics;
};

class CSkinLinearParamSlider : public GUI::CLightWidget
{
public:
    // The parameter is not owned; the control follows it until connected to
    // another one. The slider is vertical until set horizontal.
    explicit CSkinLinearParamSlider(TICaptureObject<float, Objects::IConstParamInfo>& param);
    ~CSkinLinearParamSlider() override;

    // The bar's orientation and the drag's direction.
    void SetHorizontal(bool horizontal);
    // Replaces the pixel range until the bar is resized again.
    void SetPixelRange(int pixels);
    // The pixel range becomes the bar's length between its margins (0 when
    // the margins take it all).
    virtual void OnBarSizeChanged();
    void UpdatePixelRange(const Core::C2DSize& barSize);

    Controls::CParamControl& GetControl() { return m_control; }
    CPushableWidgetState& GetPushableState() { return m_state; }
    CSkinParamLinearSliderGraphics& GetSliderGraphics() { return m_graphics; }
    CParamSliderMouseTarget& GetMouseControl() { return m_mouseControl; }
    CParamKnobKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    GUI::IMouseTarget& GetMouseTarget() override { return m_mouseControl; }
    GUI::IKeyboardTarget& GetKeyboardTarget() override { return m_keyboardControl; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
    CSkinParamLinearSliderGraphics m_graphics;
    CParamSliderMouseTarget m_mouseControl;
    CParamKnobKeyboardControl m_keyboardControl;
    Core::TCommand<CSkinLinearParamSlider> m_barSizeCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
