#pragma once

#include "Zarvo/DataModel/Controls/CurveViewer.h"
#include "Zarvo/DataModel/GUIWidgets/Ruler.h"
#include "Zarvo/GUI/LightWidget.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// The labels of one axis of a curve: a curve viewer over the curve and a
// ruler on one of the viewer's axis configurations. Given the same mapping
// settings (positions, zoom, offset) as a curve graph over the same curve,
// the labels line up with the graph; when the viewer is connected to
// another curve, its configurations follow the new axis descriptions and so
// do the labels' texts. The viewer's orientation has no effect on the
// ruler's layout. Display-only: the pointer passes through. The curve is
// not owned; rebind it with GetCurveViewer().Connect.
class CGUICurveRuler : public GUI::CLightWidget
{
public:
    ~CGUICurveRuler() override;

    CGUIRulerGraphics& GetGraphics() override;
    using GUI::CLightWidget::GetGraphics;
    Controls::CCurveViewer& GetCurveViewer() { return m_viewer; }

protected:
    // Labels the curve's y axis along the height when `yAxis`, else its x
    // axis along the width.
    CGUICurveRuler(Objects::IConstCaptureCurve& curve, bool yAxis);

private:
    Controls::CCurveViewer m_viewer;
    CGUIRulerGraphics m_graphics;
};

// The texts of the curve's x-axis positions along the width.
class CGUIXCurveRuler : public CGUICurveRuler
{
public:
    explicit CGUIXCurveRuler(Objects::IConstCaptureCurve& curve) : CGUICurveRuler(curve, false) {}
};

// The texts of the curve's y-axis positions along the height.
class CGUIYCurveRuler : public CGUICurveRuler
{
public:
    explicit CGUIYCurveRuler(Objects::IConstCaptureCurve& curve) : CGUICurveRuler(curve, true) {}
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
