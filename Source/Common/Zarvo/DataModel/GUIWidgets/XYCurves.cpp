#include "Zarvo/DataModel/GUIWidgets/XYCurves.h"

#include "Zarvo/DataModel/GUIWidgets/CurvePixels.h"

#include <cmath>
#include <vector>

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

using Core::C2DPoint;
using Graphics::C2DFloatPoint;

CXYCurvesGraphics::CXYCurvesGraphics(Controls::ICurveViewer& xCurve, Controls::ICurveViewer& yCurve)
    : m_pXCurve(&xCurve), m_pYCurve(&yCurve), m_offsetRangeCommand(&CXYCurvesGraphics::OnOffsetRangeChanged, this),
      m_redrawCommand(&CXYCurvesGraphics::OnViewerChanged, this)
{
    for (Controls::ICurveViewer* viewer : {m_pXCurve, m_pYCurve})
    {
        viewer->GetZoomChangedEvent().AddListener(static_cast<Core::ICommand*>(&m_offsetRangeCommand));
        viewer->GetChangedEvent().AddListener(static_cast<Core::ICommand*>(&m_redrawCommand));
    }
    GetSizeChangedProvider().AddListener(static_cast<Core::ICommand*>(&m_offsetRangeCommand));
}

CXYCurvesGraphics::~CXYCurvesGraphics()
{
    for (Controls::ICurveViewer* viewer : {m_pXCurve, m_pYCurve})
    {
        viewer->GetZoomChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_offsetRangeCommand));
        viewer->GetChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_redrawCommand));
    }
    GetSizeChangedProvider().RemoveListener(static_cast<Core::ICommand*>(&m_offsetRangeCommand));
}

void CXYCurvesGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const
{
    const int count = m_nPointsCount > kMaxPlotCount ? kMaxPlotCount : m_nPointsCount;
    if (count <= 1)
        return;
    const Core::C2DSize size = GetSize();
    surface.SaveState();
    surface.SetTextMode(true);
    SetPen(surface, m_color, m_nPenStyle);

    const float lastX = static_cast<float>(size.width - 1);
    const float lastY = static_cast<float>(size.height - 1);
    const double lastIndex = count - 1;
    std::vector<C2DPoint> points;
    std::vector<C2DFloatPoint> floatPoints;
    if (m_bAntiAlias)
        floatPoints.reserve(static_cast<size_t>(count));
    else
        points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i / lastIndex);
        const float vx = m_pXCurve->ValueAt(false, t);
        const float vy = m_pYCurve->ValueAt(false, t);
        if (!std::isfinite(vx) || !std::isfinite(vy))
            continue;
        if (m_bAntiAlias)
        {
            floatPoints.push_back(C2DFloatPoint{NearCoordinate(vx * lastX), NearCoordinate(lastY - vy * lastY)});
        }
        else
        {
            C2DPoint point;
            RoundToPixel(static_cast<double>(vx) * lastX, point.x);
            RoundToPixel(static_cast<double>(vy) * lastY, point.y);
            point.y = static_cast<int>(lastY) - point.y;
            points.push_back(point);
        }
    }
    const int drawn = static_cast<int>(m_bAntiAlias ? floatPoints.size() : points.size());
    if (drawn > 0)
    {
        if (m_eGraphStyle == kCurve)
        {
            if (m_bAntiAlias)
                surface.DrawPolylineF(floatPoints.data(), drawn);
            else
                surface.DrawPolyline(points.data(), drawn);
        }
        else if (m_bAntiAlias)
            surface.DrawPointsF(floatPoints.data(), drawn);
        else
            surface.DrawPoints(points.data(), drawn);
    }
    surface.RestoreState();
}

bool CXYCurvesGraphics::HitTest(const C2DPoint&) const
{
    return true;
}

bool CXYCurvesGraphics::IsTransparent() const
{
    return true;
}

void CXYCurvesGraphics::SetColor(const Graphics::CColor& color)
{
    if (StoreChanged(m_color, color))
        RequestRedraw();
}

void CXYCurvesGraphics::SetPenStyle(int style)
{
    if (StoreChanged(m_nPenStyle, style))
        RequestRedraw();
}

void CXYCurvesGraphics::SetGraphStyle(EGraphStyle style)
{
    if (StoreChanged(m_eGraphStyle, style))
        RequestRedraw();
}

void CXYCurvesGraphics::SetAntiAlias(bool antiAlias)
{
    if (StoreChanged(m_bAntiAlias, antiAlias))
        RequestRedraw();
}

void CXYCurvesGraphics::SetPointsCount(int count)
{
    if (StoreChanged(m_nPointsCount, count))
        RequestRedraw();
}

float CXYCurvesGraphics::GetXOffsetRange() const
{
    return (m_pXCurve->GetYViewerConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().width);
}

float CXYCurvesGraphics::GetYOffsetRange() const
{
    return (m_pYCurve->GetYViewerConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().height);
}

void CXYCurvesGraphics::OnViewerChanged()
{
    RequestRedraw();
}

void CXYCurvesGraphics::OnOffsetRangeChanged()
{
    m_offsetRangeEvent.Notify();
}

// ---------------------------------------------------------------------------
// CXYCurvesViewer

CXYCurvesViewer::CXYCurvesViewer(Objects::IConstCaptureCurve& xCurve, Objects::IConstCaptureCurve& yCurve)
    : m_xViewer(xCurve), m_yViewer(yCurve), m_graphics(m_xViewer, m_yViewer)
{
    ConnectGraphics();
    SetHitTestEnabled(false);
}

CXYCurvesViewer::~CXYCurvesViewer()
{
    DisconnectGraphics();
}

CXYCurvesGraphics& CXYCurvesViewer::GetGraphics()
{
    return m_graphics;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
