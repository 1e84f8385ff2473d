#pragma once

#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/GUIWidgets/FilmStripGraphics.h"
#include "Zarvo/DataModel/GUIWidgets/InactiveWidgetState.h"
#include "Zarvo/GUI/LightWidget.h"

// A display-only film strip: a parameter's position shown as one frame, like
// a knob that cannot be turned, with a normal and a disabled strip. It takes
// no input and lets the pointer through to what lies beneath.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// The frame nearest to the view's position in the strip of the state (0
// disabled, 1 normal), 2 frames until told otherwise. The frames count does
// not change the view's positions: a continuous value shows the nearest
// frame.
class CGUIImageParamMeterGraphics : public TParamFilmStripGraphics<InactiveWidget::EStateValue, 2>
{
public:
    // Neither is owned; both must outlive the graphics.
    CGUIImageParamMeterGraphics(Controls::IParamViewer& view,
                                Core::TIConstValue<InactiveWidget::EStateValue>& state)
        : TParamFilmStripGraphics(view, state)
    {
        SetImagesCount(2);
    }
    ~CGUIImageParamMeterGraphics() override = default;
};

class CGUIImageParamMeter : public GUI::CLightWidget
{
public:
    // The parameter is not owned; the viewer follows it until connected to
    // another one.
    explicit CGUIImageParamMeter(TIConstCaptureObject<float, Objects::IConstParamInfo>& param);
    ~CGUIImageParamMeter() override;

    Controls::CParamViewer& GetViewer() { return m_viewer; }
    CInactiveWidgetState& GetInactiveState() { return m_state; }
    CGUIImageParamMeterGraphics& GetMeterGraphics() { return m_graphics; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;

private:
    Controls::CParamViewer m_viewer;
    CInactiveWidgetState m_state;
    CGUIImageParamMeterGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
