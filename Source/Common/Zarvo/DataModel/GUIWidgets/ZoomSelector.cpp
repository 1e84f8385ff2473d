#include "Zarvo/DataModel/GUIWidgets/ZoomSelector.h"

#include "Zarvo/DataModel/Controls/Counts.h"
#include "Zarvo/Graphics/DrawSurface.h"

#include <cstdlib>

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace
{

// The rectangle between two points, of non-negative size: a press and a
// release on one pixel make an empty one.
C2DRectangle Between(const C2DPoint& a, const C2DPoint& b)
{
    return C2DRectangle(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// trunc(value + 0.5), saturated to the int range.
int RoundPixel(float value)
{
    return Controls::SaturateToInt(static_cast<double>(value) + 0.5);
}

int Limit(int value, int low, int high)
{
    if (value < low)
        value = low;
    if (value > high)
        value = high;
    return value;
}

// Writes a value (not a position) through an enabled control; the parameter
// limits it to its range.
void WriteValue(Controls::IParamControl& control, float value)
{
    if (control.IsEnabled())
        control.GetEditedParam().SetValue(value);
}

} // namespace

// ---------------------------------------------------------------------------
// CGUIXYZoomSelectorGraphics

CGUIXYZoomSelectorGraphics::CGUIXYZoomSelectorGraphics()
    : m_relayCommand(&CGUIXYZoomSelectorGraphics::OnRectangleRedraw, this)
{
    m_rectangle.GetRedrawRequestProvider().AddListener(&m_relayCommand);
}

CGUIXYZoomSelectorGraphics::~CGUIXYZoomSelectorGraphics()
{
    m_rectangle.GetRedrawRequestProvider().RemoveListener(&m_relayCommand);
}

void CGUIXYZoomSelectorGraphics::OnRectangleRedraw(const C2DRectangle& rect)
{
    RequestRedraw(C2DRectangle(rect.x + m_position.x, rect.y + m_position.y, rect.width, rect.height));
}

C2DRectangle CGUIXYZoomSelectorGraphics::GetSelection() const
{
    const C2DSize size = m_rectangle.GetSize();
    return C2DRectangle(m_position.x, m_position.y, size.width, size.height);
}

void CGUIXYZoomSelectorGraphics::SetSelection(const C2DRectangle& selection)
{
    const C2DRectangle old = GetSelection();
    const C2DSize size(selection.width > 0 ? selection.width : 0, selection.height > 0 ? selection.height : 0);
    if (old.x == selection.x && old.y == selection.y && old.width == size.width && old.height == size.height)
        return;
    m_position = C2DPoint(selection.x, selection.y);
    m_rectangle.SetSize(size);
    RequestRedraw(old);
    RequestRedraw(GetSelection());
}

void CGUIXYZoomSelectorGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const
{
    surface.SaveState();
    surface.Translate(m_position);
    m_rectangle.Draw(surface, clip);
    surface.RestoreState();
}

bool CGUIXYZoomSelectorGraphics::HitTest(const C2DPoint&) const
{
    return true;
}

bool CGUIXYZoomSelectorGraphics::IsTransparent() const
{
    return true;
}

// ---------------------------------------------------------------------------
// CGUIXYZoomSelectorMouseControl

CGUIXYZoomSelectorMouseControl::CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* target,
                                                               CGUIXYZoomSelector& widget)
    : CMouseCoordinatesMouseControl(target, widget.GetSelectorGraphics(), widget.GetXControl(),
                                    widget.GetYControl()),
      m_pWidget(&widget)
{
}

void CGUIXYZoomSelectorMouseControl::StartViewCapture()
{
    m_pWidget->GetXZoomControl().StartCapture();
    m_pWidget->GetYZoomControl().StartCapture();
    m_pWidget->GetXOffsetControl().StartCapture();
    m_pWidget->GetYOffsetControl().StartCapture();
}

void CGUIXYZoomSelectorMouseControl::ResetView()
{
    m_pWidget->GetXZoomControl().ResetToDefault();
    m_pWidget->GetYZoomControl().ResetToDefault();
    m_pWidget->GetXOffsetControl().ResetToDefault();
    m_pWidget->GetYOffsetControl().ResetToDefault();
}

void CGUIXYZoomSelectorMouseControl::StopViewCapture()
{
    m_pWidget->GetXZoomControl().StopCapture();
    m_pWidget->GetYZoomControl().StopCapture();
    m_pWidget->GetXOffsetControl().StopCapture();
    m_pWidget->GetYOffsetControl().StopCapture();
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    if (event.IsModifierDown(GUI::kModifierAlternate))
    {
        StartViewCapture();
        ResetView();
        StopViewCapture();
    }
    else
    {
        m_bDragging = true;
        m_start = event.GetPosition();
        m_pWidget->GetSelectorGraphics().SetSelection(C2DRectangle(m_start.x, m_start.y, 0, 0));
        StartViewCapture();
    }
    CMouseCoordinatesMouseControl::OnLeftButtonDown(event);
}

void CGUIXYZoomSelectorMouseControl::OnMouseMove(const GUI::IMouseEvent& event)
{
    if (m_bDragging)
        m_pWidget->GetSelectorGraphics().SetSelection(Between(m_start, event.GetPosition()));
    MapPointer(event);
    CMouseCoordinatesMouseControl::OnMouseMove(event);
}

C2DPoint CGUIXYZoomSelectorMouseControl::Zoom(C2DPoint point)
{
    const C2DSize size = GetSourceSize();
    const float width = static_cast<float>(size.width);
    const float height = static_cast<float>(size.height);
    const float lastColumn = width - 1.0f;
    const float lastRow = height - 1.0f;
    const Controls::CParamControl& x = m_pWidget->GetXControl();
    const Controls::CParamControl& y = m_pWidget->GetYControl();
    const float zx = x.GetZoom();
    const float ox = x.GetOffset();
    const float zy = y.GetZoom();
    const float oy = y.GetOffset();

    // The pointer stays inside what the whole ranges cover in the current
    // view (beyond the widget while zoomed in).
    point.x = Limit(point.x, RoundPixel(lastColumn * (1.0f - zx) * ox),
                    RoundPixel(((1.0f - zx) * ox + zx) * lastColumn));
    point.y = Limit(point.y, RoundPixel((1.0f - zy) * (1.0f - oy) * lastRow),
                    RoundPixel(((1.0f - zy) * (1.0f - oy) + zy) * lastRow));

    const C2DRectangle band = Between(m_start, point);
    m_pWidget->GetSelectorGraphics().SetSelection(band);
    const float w = static_cast<float>(band.width);
    const float h = static_cast<float>(band.height);
    const float cx = static_cast<float>(band.x) + w / 2.0f;
    const float cy = static_cast<float>(band.y) + h / 2.0f;
    const float kx = band.width > 1 ? width / w : 1.0f;
    const float ky = band.height > 1 ? height / h : 1.0f;

    Controls::IParamControl& xZoom = m_pWidget->GetXZoomControl();
    Controls::IParamControl& yZoom = m_pWidget->GetYZoomControl();
    WriteValue(xZoom, zx * kx);
    WriteValue(yZoom, zy * ky);
    // The zooms as the parameters limited them.
    const float newZx = xZoom.GetEditedParam().GetValue();
    const float newZy = yZoom.GetEditedParam().GetValue();

    // The band's centre, as a position of the whole range, goes to the
    // middle of the new view; an axis back at zoom 1 keeps its offset.
    if (newZx != 1.0f)
    {
        const float qx = ((zx - 1.0f) * ox + cx / lastColumn) / zx;
        WriteValue(m_pWidget->GetXOffsetControl(), (qx * newZx - 0.5f) / (newZx - 1.0f));
    }
    if (newZy != 1.0f)
    {
        const float qy = ((zy - 1.0f) * oy + 1.0f - cy / lastRow) / zy;
        WriteValue(m_pWidget->GetYOffsetControl(), (qy * newZy - 0.5f) / (newZy - 1.0f));
    }
    return point;
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    if (m_bDragging)
    {
        m_bDragging = false;
        C2DPoint point = event.GetPosition();
        const C2DSize size = GetSourceSize();
        if (size.width > 1 && size.height > 1)
            point = Zoom(point);
        StopViewCapture();
        m_pWidget->GetSelectorGraphics().SetSelection(C2DRectangle(point.x, point.y, 0, 0));
    }
    CMouseCoordinatesMouseControl::OnLeftButtonUp(event);
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonDown(const GUI::IMouseEvent&)
{
    StartViewCapture();
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonUp(const GUI::IMouseEvent&)
{
    ResetView();
    StopViewCapture();
}

// ---------------------------------------------------------------------------
// CGUIXYZoomSelector

CGUIXYZoomSelector::CGUIXYZoomSelector(TICaptureObject<float, Objects::IConstParamInfo>& x,
                                       TICaptureObject<float, Objects::IConstParamInfo>& y,
                                       TICaptureObject<float, Objects::IConstParamInfo>& xZoom,
                                       TICaptureObject<float, Objects::IConstParamInfo>& yZoom,
                                       TICaptureObject<float, Objects::IConstParamInfo>& xOffset,
                                       TICaptureObject<float, Objects::IConstParamInfo>& yOffset)
    : m_x(x), m_y(y), m_xZoom(xZoom), m_yZoom(yZoom), m_xOffset(xOffset), m_yOffset(yOffset),
      m_mouseControl(&CLightWidget::GetMouseTarget(), *this)
{
    ConnectGraphics();
}

CGUIXYZoomSelector::~CGUIXYZoomSelector()
{
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
