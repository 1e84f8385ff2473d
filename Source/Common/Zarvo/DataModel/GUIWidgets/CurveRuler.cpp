#include "Zarvo/DataModel/GUIWidgets/CurveRuler.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

CGUICurveRuler::CGUICurveRuler(Objects::IConstCaptureCurve& curve, bool yAxis)
    : m_viewer(curve), m_graphics(yAxis ? m_viewer.GetYViewerConfig() : m_viewer.GetXViewerConfig())
{
    m_graphics.SetOrientation(yAxis ? 1 : 0);
    SetHitTestEnabled(false);
    ConnectGraphics();
}

CGUICurveRuler::~CGUICurveRuler()
{
    DisconnectGraphics();
}

CGUIRulerGraphics& CGUICurveRuler::GetGraphics()
{
    return m_graphics;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
