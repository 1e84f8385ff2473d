#pragma once

#include "Zarvo/DataModel/Controls/CurveViewer.h"
#include "Zarvo/DataModel/GUIWidgets/Grid.h"
#include "Zarvo/GUI/LightWidget.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// A grid whose axes are those of a curve: the grid is drawn on the x and y
// configurations of its own curve viewer, so its lines follow the curve's
// axis descriptions, positions, scales, zoom and offset exactly as a curve
// graph over the same curve with the same settings. The viewer's
// orientation does not turn the grid: its vertical lines always follow the
// curve's x axis. Display-only: the pointer passes through. The curve is
// not owned; rebind it with GetCurveViewer().Connect.
class CGUICurveGridViewer : public GUI::CLightWidget
{
public:
    explicit CGUICurveGridViewer(Objects::IConstCaptureCurve& curve);
    ~CGUICurveGridViewer() override;

    CGridGraphics& GetGraphics() override;
    using GUI::CLightWidget::GetGraphics;
    Controls::CCurveViewer& GetCurveViewer() { return m_viewer; }

private:
    Controls::CCurveViewer m_viewer;
    CGridGraphics m_grid;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
