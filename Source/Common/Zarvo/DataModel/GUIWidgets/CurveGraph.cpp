#include "Zarvo/DataModel/GUIWidgets/CurveGraph.h"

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
using Graphics::IDrawSurface;

// Where one drawing samples the curve: `count` samples `step` pixels apart
// along the sampling direction (x across, or down when vertical), the first
// at 0, over a graphics of `width` x `height`.
struct CCurveGraphics::SSampling
{
    int width = 0;
    int height = 0;
    bool vertical = false;
    int count = 0;
    double step = 0.0;
};

namespace
{

void Polyline(IDrawSurface& surface, const C2DPoint* points, int count)
{
    surface.DrawPolyline(points, count);
}

void Polyline(IDrawSurface& surface, const C2DFloatPoint* points, int count)
{
    surface.DrawPolylineF(points, count);
}

void Point(IDrawSurface& surface, const C2DPoint& point)
{
    surface.DrawPoint(point);
}

void Point(IDrawSurface& surface, const C2DFloatPoint& point)
{
    surface.DrawPointF(point);
}

void Line(IDrawSurface& surface, const C2DPoint& from, const C2DPoint& to)
{
    surface.DrawLine(from, to);
}

void Line(IDrawSurface& surface, const C2DFloatPoint& from, const C2DFloatPoint& to)
{
    surface.DrawLineF(from, to);
}

// The line through the samples: one polyline per run of finite samples (a
// run of one sample is a point), then the segment from the last sample to
// the far edge when the samples stop short of it and both ends are finite.
// `place` turns (coordinate along the sampling direction, finite curve
// position) into a point.
template <class TPoint, class TPlace>
void DrawRuns(IDrawSurface& surface, const Controls::ICurveViewer& viewer, int count, double step, int length,
              TPlace place)
{
    const double last = length - 1;
    std::vector<TPoint> points;
    points.reserve(static_cast<size_t>(count));
    size_t runStart = 0;
    const auto flush = [&](bool joined) {
        const size_t run = points.size() - runStart;
        if (run >= 2)
            Polyline(surface, points.data() + runStart, static_cast<int>(run));
        else if (run == 1 && !joined)
            Point(surface, points[runStart]);
        runStart = points.size();
    };
    bool lastFinite = false;
    for (int k = 0; k < count; ++k)
    {
        const double coordinate = k * step;
        const float value = viewer.ValueAt(false, static_cast<float>(coordinate / last));
        lastFinite = std::isfinite(value);
        if (lastFinite)
            points.push_back(place(coordinate, value));
        else
            flush(false);
    }
    bool closing = false;
    TPoint end{};
    if ((count - 1) * step < last && lastFinite)
    {
        const float value = viewer.ValueAt(false, 1.0f);
        if (std::isfinite(value))
        {
            closing = true;
            end = place(last, value);
        }
    }
    flush(closing);
    if (closing)
        Line(surface, points.back(), end);
}

} // namespace

CCurveGraphics::CCurveGraphics(Controls::ICurveViewer& viewer) : m_pViewer(&viewer)
{
    RedrawOn(m_pViewer->GetChangedEvent());
    AnnounceOffsetRangeOn(m_pViewer->GetZoomChangedEvent());
}

CCurveGraphics::~CCurveGraphics() = default;

bool CCurveGraphics::GetSampling(SSampling& sampling) const
{
    const Core::C2DSize size = GetSize();
    if (size.width < 1 || size.height < 1)
        return false;
    sampling.width = size.width;
    sampling.height = size.height;
    sampling.vertical = m_pViewer->IsVertical();
    const int length = sampling.vertical ? size.height : size.width;
    // One pixel: no span to spread samples over (positions divide by it).
    if (length <= 1)
        return false;

    const float visible = m_pViewer->GetXViewerConfig().GetVisiblePositionsCount();
    if (visible < 0.0f)
    {
        // Continuous: the sample rate per pixel.
        const float rate = m_fSampleRate;
        if (!(rate > 0.0f) || !std::isfinite(rate))
            return false;
        const double samples = std::trunc(length * static_cast<double>(rate) + 0.5);
        if (samples > kMaxPlotCount)
        {
            sampling.count = kMaxPlotCount;
            sampling.step = (length - 1) / static_cast<double>(kMaxPlotCount - 1);
        }
        else
        {
            sampling.count = static_cast<int>(samples);
            sampling.step = 1.0 / rate;
        }
        return sampling.count >= 2 && sampling.step > 0.0;
    }
    // Positions: one sample on each visible position, edge to edge. Both
    // steps must be positive, whichever is used.
    sampling.count = visible >= kMaxPlotCount ? kMaxPlotCount : static_cast<int>(visible);
    if (sampling.count < 2 || size.width <= 1 || size.height <= 1)
        return false;
    sampling.step = (length - 1) / static_cast<double>(sampling.count - 1);
    return true;
}

void CCurveGraphics::Draw(IDrawSurface& surface, const Graphics::ISimple2DRegion*) const
{
    SSampling sampling;
    if (!GetSampling(sampling))
        return;
    UsePen(surface);
    if (m_bBarGraph)
    {
        if (m_bAntiAlias)
            DrawBarsF(surface, sampling);
        else
            DrawBars(surface, sampling);
    }
    else if (m_bAntiAlias)
        DrawLineF(surface, sampling);
    else
        DrawLine(surface, sampling);
}

void CCurveGraphics::DrawLine(IDrawSurface& surface, const SSampling& sampling) const
{
    const int lastX = sampling.width - 1;
    const int lastY = sampling.height - 1;
    if (sampling.vertical)
    {
        DrawRuns<C2DPoint>(surface, *m_pViewer, sampling.count, sampling.step, sampling.height,
                           [lastX](double y, float value) {
                               C2DPoint point;
                               RoundToPixel(static_cast<double>(value) * lastX, point.x);
                               RoundToPixel(y, point.y);
                               return point;
                           });
    }
    else
    {
        DrawRuns<C2DPoint>(surface, *m_pViewer, sampling.count, sampling.step, sampling.width,
                           [lastY](double x, float value) {
                               C2DPoint point;
                               RoundToPixel(x, point.x);
                               RoundToPixel(static_cast<double>(value) * lastY, point.y);
                               point.y = lastY - point.y;
                               return point;
                           });
    }
}

void CCurveGraphics::DrawLineF(IDrawSurface& surface, const SSampling& sampling) const
{
    const float lastX = static_cast<float>(sampling.width - 1);
    const float lastY = static_cast<float>(sampling.height - 1);
    if (sampling.vertical)
    {
        DrawRuns<C2DFloatPoint>(surface, *m_pViewer, sampling.count, sampling.step, sampling.height,
                                [lastX](double y, float value) {
                                    return C2DFloatPoint{NearCoordinate(value * lastX), static_cast<float>(y)};
                                });
    }
    else
    {
        DrawRuns<C2DFloatPoint>(surface, *m_pViewer, sampling.count, sampling.step, sampling.width,
                                [lastY](double x, float value) {
                                    return C2DFloatPoint{static_cast<float>(x), NearCoordinate(lastY - value * lastY)};
                                });
    }
}

void CCurveGraphics::DrawBars(IDrawSurface& surface, const SSampling& sampling) const
{
    const float base = m_pViewer->GetYViewerConfig().GetDefaultPosition(false);
    const int lastX = sampling.width - 1;
    const int lastY = sampling.height - 1;
    if (sampling.vertical)
    {
        int baseX;
        if (!RoundToPixel(static_cast<double>(base) * lastX, baseX))
            return;
        for (int k = 0; k < sampling.count; ++k)
        {
            int y = 0;
            RoundToPixel(k * sampling.step, y);
            const float value = m_pViewer->ValueAt(false, static_cast<float>(y / static_cast<double>(lastY)));
            int x;
            if (!std::isfinite(value) || !RoundToPixel(static_cast<double>(value) * lastX, x))
                continue;
            if (x == baseX)
                surface.DrawPoint(C2DPoint(baseX, y));
            else
                surface.DrawLine(C2DPoint(baseX, y), C2DPoint(x, y));
        }
        return;
    }
    // The base row is truncated, the curve's row rounded. The columns run
    // up to the right edge, which may take one sample more than the line.
    int baseRow;
    if (!TruncToPixel(static_cast<double>(base) * lastY, baseRow))
        return;
    baseRow = lastY - baseRow;
    for (int k = 0; k <= sampling.count; ++k)
    {
        const double x = k * sampling.step;
        if (x >= sampling.width)
            break;
        int column = 0;
        RoundToPixel(x, column);
        const float value = m_pViewer->ValueAt(false, static_cast<float>(column / static_cast<double>(lastX)));
        int row;
        if (!std::isfinite(value) || !RoundToPixel(static_cast<double>(value) * lastY, row))
            continue;
        row = lastY - row;
        if (row == baseRow)
            surface.DrawPoint(C2DPoint(column, baseRow));
        else
            surface.DrawLine(C2DPoint(column, baseRow), C2DPoint(column, row));
    }
}

void CCurveGraphics::DrawBarsF(IDrawSurface& surface, const SSampling& sampling) const
{
    const float base = m_pViewer->GetYViewerConfig().GetDefaultPosition(false);
    if (std::isnan(base))
        return;
    const float lastX = static_cast<float>(sampling.width - 1);
    const float lastY = static_cast<float>(sampling.height - 1);
    if (sampling.vertical)
    {
        const float baseX = NearCoordinate(base * lastX);
        for (int k = 0; k < sampling.count; ++k)
        {
            const float y = static_cast<float>(k * sampling.step);
            const float value = m_pViewer->ValueAt(false, y / lastY);
            if (!std::isfinite(value))
                continue;
            const float x = NearCoordinate(value * lastX);
            if (std::fabs(x - baseX) < 1.0f)
                surface.DrawPointF(C2DFloatPoint{x, y});
            else
                surface.DrawLineF(C2DFloatPoint{baseX, y}, C2DFloatPoint{x, y});
        }
        return;
    }
    const float baseY = NearCoordinate(lastY - base * lastY);
    for (int k = 0; k < sampling.count; ++k)
    {
        const float x = static_cast<float>(k * sampling.step);
        const float value = m_pViewer->ValueAt(false, x / lastX);
        if (!std::isfinite(value))
            continue;
        const float y = NearCoordinate(lastY - value * lastY);
        if (std::fabs(y - baseY) < 1.0f)
            surface.DrawPointF(C2DFloatPoint{x, y});
        else
            surface.DrawLineF(C2DFloatPoint{x, baseY}, C2DFloatPoint{x, y});
    }
}

bool CCurveGraphics::HitTest(const C2DPoint& point) const
{
    const Core::C2DSize size = GetSize();
    if (size.width <= 1 || size.height < 1 || (m_pViewer->IsVertical() && size.height <= 1))
        return false;
    const int lastY = size.height - 1;
    const float value = m_pViewer->ValueAt(false, static_cast<float>(point.x / static_cast<double>(size.width - 1)));
    int curveRow;
    if (!std::isfinite(value) || !RoundToPixel((1.0 - value) * lastY, curveRow))
        return false;
    if (!m_bBarGraph)
        return curveRow - 2 <= point.y && point.y < curveRow + 2;
    const float base = m_pViewer->GetYViewerConfig().GetDefaultPosition(false);
    int baseRow;
    if (!RoundToPixel((1.0 - base) * lastY, baseRow))
        return false;
    if (point.y < baseRow)
        return point.y > curveRow - 1;
    return point.y < curveRow + 1;
}

void CCurveGraphics::SetBarGraph(bool barGraph)
{
    Change(m_bBarGraph, barGraph);
}

void CCurveGraphics::SetSampleRate(float rate)
{
    // NaN is not equal to itself: a second NaN is no change either.
    if (!(std::isnan(rate) && std::isnan(m_fSampleRate)))
        Change(m_fSampleRate, rate);
}

void CCurveGraphics::SetAntiAlias(bool antiAlias)
{
    Change(m_bAntiAlias, antiAlias);
}

float CCurveGraphics::GetXOffsetRange() const
{
    return OffsetRange(m_pViewer->GetXViewerConfig(), GetSize().width);
}

float CCurveGraphics::GetYOffsetRange() const
{
    return OffsetRange(m_pViewer->GetYViewerConfig(), GetSize().height);
}

// ---------------------------------------------------------------------------
// CGUICurveViewer

CGUICurveViewer::CGUICurveViewer(Objects::IConstCaptureCurve& curve) : m_viewer(curve), m_graphics(m_viewer)
{
    ConnectGraphics();
    SetHitTestEnabled(false);
}

CGUICurveViewer::~CGUICurveViewer()
{
    DisconnectGraphics();
}

CCurveGraphics& CGUICurveViewer::GetGraphics()
{
    return m_graphics;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
