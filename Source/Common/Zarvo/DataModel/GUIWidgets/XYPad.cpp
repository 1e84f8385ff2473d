#include "Zarvo/DataModel/GUIWidgets/XYPad.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// ---------------------------------------------------------------------------
// CMouseCoordinatesMouseControl

CMouseCoordinatesMouseControl::CMouseCoordinatesMouseControl(GUI::IMouseTarget* target,
                                                             const Graphics::IConst2DSize& size,
                                                             Controls::IParamControl& x, Controls::IParamControl& y)
    : GUI::CMouseTarget(target), m_pSize(&size), m_pX(&x), m_pY(&y)
{
}

void CMouseCoordinatesMouseControl::MapPointer(const GUI::IMouseEvent& event)
{
    const Core::C2DSize size = m_pSize->GetSize();
    const Core::C2DPoint point = event.GetPosition();
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return;
    if (size.width > 1)
        m_pX->SetNormalizedValue(static_cast<float>(point.x) / static_cast<float>(size.width - 1));
    if (size.height > 1)
        m_pY->SetNormalizedValue(static_cast<float>(size.height - 1 - point.y) / static_cast<float>(size.height - 1));
}

void CMouseCoordinatesMouseControl::OnMouseHover(const GUI::IMouseEvent& event)
{
    MapPointer(event);
    GUI::CMouseTarget::OnMouseHover(event);
}

// ---------------------------------------------------------------------------
// CGUIParamMouseCoordinates

CGUIParamMouseCoordinates::CGUIParamMouseCoordinates(TICaptureObject<float, Objects::IConstParamInfo>& x,
                                                     TICaptureObject<float, Objects::IConstParamInfo>& y)
    : m_x(x), m_y(y), m_mouseControl(&CLightWidget::GetMouseTarget(), m_graphics, m_x, m_y)
{
    m_graphics.SetTransparent(true);
    m_graphics.SetHitTestable(true);
    ConnectGraphics();
}

CGUIParamMouseCoordinates::~CGUIParamMouseCoordinates()
{
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
