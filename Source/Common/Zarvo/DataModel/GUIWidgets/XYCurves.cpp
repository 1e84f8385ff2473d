#include "Zarvo/DataModel/GUIWidgets/XYCurves.h"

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
    : m_pXCurve(&xCurve), m_pYCurve(&yCurve)
{
    for (Controls::ICurveViewer* viewer : {m_pXCurve, m_pYCurve})
    {
        AnnounceOffsetRangeOn(viewer->GetZoomChangedEvent());
        RedrawOn(viewer->GetChangedEvent());
    }
}

CXYCurvesGraphics::~CXYCurvesGraphics() = default;

void CXYCurvesGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const
{
    const int count = m_nPointsCount > kMaxPlotCount ? kMaxPlotCount : m_nPointsCount;
    if (count <= 1)
        return;
    const Core::C2DSize size = GetSize();
    surface.SaveState();
    UsePen(surface);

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

void CXYCurvesGraphics::SetGraphStyle(EGraphStyle style)
{
    Change(m_eGraphStyle, style);
}

void CXYCurvesGraphics::SetAntiAlias(bool antiAlias)
{
    Change(m_bAntiAlias, antiAlias);
}

void CXYCurvesGraphics::SetPointsCount(int count)
{
    Change(m_nPointsCount, count);
}

float CXYCurvesGraphics::GetXOffsetRange() const
{
    return OffsetRange(m_pXCurve->GetYViewerConfig(), GetSize().width);
}

float CXYCurvesGraphics::GetYOffsetRange() const
{
    return OffsetRange(m_pYCurve->GetYViewerConfig(), GetSize().height);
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
