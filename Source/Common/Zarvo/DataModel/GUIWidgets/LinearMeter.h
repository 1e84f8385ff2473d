#pragma once

#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/GUIWidgets/BarAndThumbGraphics.h"
#include "Zarvo/DataModel/GUIWidgets/InactiveWidgetState.h"
#include "Zarvo/GUI/LightWidget.h"

// A display-only bar: a parameter's position shown as the filled part of a
// bar image, with an optional thumb riding on the value. It takes no input
// and lets the pointer through to what lies beneath.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// The meter's bar and thumb with two images per set: the normal one while
// the widget is enabled (whether focused or hovered or not) and the disabled
// one.
class CGUIImageParamLinearMeterGraphics
    : public TGUISkinParamLinearMeterGraphics<InactiveWidget::EStateValue, 2, GUI::IWidgetBase::EWidgetState>
{
public:
    CGUIImageParamLinearMeterGraphics(Controls::IParamViewer& view,
                                      Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state)
        : TGUISkinParamLinearMeterGraphics(view, state)
    {
    }
    ~CGUIImageParamLinearMeterGraphics() override = default;

    int MapState(GUI::IWidgetBase::EWidgetState state) const override
    {
        return state == GUI::IWidgetBase::kWidgetStateDisabled ? InactiveWidget::kDisabled : InactiveWidget::kNormal;
    }
};

class CGUIImageParamLinearMeter : public GUI::CLightWidget
{
public:
    // The parameter is not owned; the viewer follows it until connected to
    // another one.
    explicit CGUIImageParamLinearMeter(TIConstCaptureObject<float, Objects::IConstParamInfo>& param);
    ~CGUIImageParamLinearMeter() override;

    Controls::CParamViewer& GetViewer() { return m_viewer; }
    CGUIImageParamLinearMeterGraphics& GetMeterGraphics() { return m_graphics; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;

private:
    Controls::CParamViewer m_viewer;
    CGUIImageParamLinearMeterGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
