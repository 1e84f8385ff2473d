#include "Zarvo/DataModel/GUIWidgets/CurveGridViewer.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

CGUICurveGridViewer::CGUICurveGridViewer(Objects::IConstCaptureCurve& curve)
    : m_viewer(curve), m_grid(m_viewer.GetXViewerConfig(), m_viewer.GetYViewerConfig())
{
    ConnectGraphics();
    SetHitTestEnabled(false);
}

CGUICurveGridViewer::~CGUICurveGridViewer()
{
    DisconnectGraphics();
}

CGridGraphics& CGUICurveGridViewer::GetGraphics()
{
    return m_grid;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
