#pragma once

#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/GUI/Events.h"
#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/Graphics/PlainDrawers.h"

// The XY pad: an invisible zone whose pointer position, while no button is
// held, sets an x and a y parameter (positions 0 to 1, left to right and
// bottom to top). It draws nothing, takes no focus and opens no gesture:
// the parameters change as plain value changes.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// Maps the pointer to the two positions on every move without a button
// (the GUI core's hover); a press, a drag and a release change nothing.
// Points outside the size source's rectangle set nothing; an axis only one
// pixel long is never set. Every event is passed on.
class CMouseCoordinatesMouseControl : public GUI::CMouseTarget
{
public:
    // None is owned; the size source gives the widget's size.
    CMouseCoordinatesMouseControl(GUI::IMouseTarget* target, const Graphics::IConst2DSize& size,
                                  Controls::IParamControl& x, Controls::IParamControl& y);
    ~CMouseCoordinatesMouseControl() override = default;

    CMouseCoordinatesMouseControl(const CMouseCoordinatesMouseControl&) = delete;
    CMouseCoordinatesMouseControl& operator=(const CMouseCoordinatesMouseControl&) = delete;

    void OnMouseHover(const GUI::IMouseEvent& event) override;

protected:
    // Sets both positions from the event's point (widget coordinates).
    void MapPointer(const GUI::IMouseEvent& event);
    Core::C2DSize GetSourceSize() const { return m_pSize->GetSize(); }

private:
    const Graphics::IConst2DSize* m_pSize;
    Controls::IParamControl* m_pX;
    Controls::IParamControl* m_pY;
};

class CGUIParamMouseCoordinates : public GUI::CLightWidget
{
public:
    // The parameters are not owned; each control follows its parameter until
    // connected to another one.
    CGUIParamMouseCoordinates(TICaptureObject<float, Objects::IConstParamInfo>& x,
                              TICaptureObject<float, Objects::IConstParamInfo>& y);
    ~CGUIParamMouseCoordinates() override;

    Controls::CParamControl& GetXControl() { return m_x; }
    Controls::CParamControl& GetYControl() { return m_y; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    GUI::IMouseTarget& GetMouseTarget() override { return m_mouseControl; }

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Graphics::C2DEmptyGraphics m_graphics;
    CMouseCoordinatesMouseControl m_mouseControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
