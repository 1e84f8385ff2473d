#include "Zarvo/Graphics/DIBSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace Zarvo
{
namespace Graphics
{

namespace PG = Platform::Graphics;

namespace
{

// Below this a line counts as parallel to its major axis (the float nearest
// to 1 / 255).
constexpr float kFlat = 1.0f / 255.0f;
constexpr float kAlpha = 255.0f;
// Cohen-Sutherland moves each end point at most twice; a few more rounds
// only guard against float rounding.
constexpr int kMaxClipRounds = 8;

// The part after the point, taken from the truncated value (negative for a
// negative value).
inline float Fraction(float v)
{
    return v - static_cast<float>(static_cast<int>(v));
}

inline double Fraction(double v)
{
    return v - static_cast<double>(static_cast<long long>(v));
}

template <class T> int OutCode(T x, T y, T left, T right, T top, T bottom)
{
    int code = 0;
    if (y > bottom)
        code = 1;
    else if (y < top)
        code = 2;
    if (x > right)
        code |= 4;
    else if (x < left)
        code |= 8;
    return code;
}

} // namespace

template <class TIterator>
TDIBSurface<TIterator>::TDIBSurface(CNativeContext* context)
    : CBitmapSurface(context),
      m_iterator(PG::GetBitmapData(context), PG::GetContextWidth(context), PG::GetContextHeight(context)),
      m_penValue(TIterator::MakePen(m_penColor))
{
}

template <class TIterator> void TDIBSurface<TIterator>::SetPenColor(const CColor& color)
{
    CBitmapSurface::SetPenColor(color);
    m_penColor = color;
    m_penValue = TIterator::MakePen(color);
}

template <class TIterator> void TDIBSurface<TIterator>::RestoreState()
{
    CBitmapSurface::RestoreState();
    m_penColor = GetPenColor();
    m_penValue = TIterator::MakePen(m_penColor);
}

template <class TIterator> CNativeContext* TDIBSurface<TIterator>::DetachContext()
{
    m_iterator.SetData(nullptr);
    return CBitmapSurface::DetachContext();
}

template <class TIterator> bool TDIBSurface<TIterator>::Refresh()
{
    // A context whose bitmap has let go of its pixels draws nothing, also
    // when this surface outlived the bitmap.
    if (m_iterator.GetData() == nullptr || PG::GetBitmapData(GetNativeContext()) == nullptr)
        return false;
    m_origin = GetOrigin();
    m_originF = C2DFloatPoint{static_cast<float>(m_origin.x), static_cast<float>(m_origin.y)};
    Core::C2DRectangle box = GetClipBox();
    box.x += m_origin.x;
    box.y += m_origin.y;
    // The context keeps its clip inside the bitmap; cutting it again keeps
    // every write inside the pixel memory whatever it reports.
    m_clip = box.Intersection(Core::C2DRectangle(0, 0, m_iterator.GetWidth(), m_iterator.GetHeight()));
    if (m_clip.width <= 0 || m_clip.height <= 0)
        return false;
    m_left = static_cast<float>(m_clip.x);
    m_right = static_cast<float>(m_clip.x + m_clip.width - 1);
    m_top = static_cast<float>(m_clip.y);
    m_bottom = static_cast<float>(m_clip.y + m_clip.height - 1);
    return true;
}

template <class TIterator> void TDIBSurface<TIterator>::Point(long long x, long long y)
{
    if (x >= m_clip.x && x < m_clip.x + m_clip.width && y >= m_clip.y && y < m_clip.y + m_clip.height)
        TIterator::Write(m_iterator.Address(static_cast<int>(x), static_cast<int>(y)), m_penValue);
}

template <class TIterator> void TDIBSurface<TIterator>::DrawPoint(const Core::C2DPoint& point)
{
    if (Refresh())
        Point(static_cast<long long>(point.x) + m_origin.x, static_cast<long long>(point.y) + m_origin.y);
}

template <class TIterator> void TDIBSurface<TIterator>::DrawPoints(const Core::C2DPoint* points, int count)
{
    if (points == nullptr || count < 1 || !Refresh())
        return;
    for (int i = 0; i < count; ++i)
        Point(static_cast<long long>(points[i].x) + m_origin.x, static_cast<long long>(points[i].y) + m_origin.y);
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to)
{
    if (Refresh())
        ClippedLine(static_cast<long long>(from.x) + m_origin.x, static_cast<long long>(from.y) + m_origin.y,
                    static_cast<long long>(to.x) + m_origin.x, static_cast<long long>(to.y) + m_origin.y);
}

template <class TIterator> void TDIBSurface<TIterator>::DrawPolyline(const Core::C2DPoint* points, int count)
{
    if (points == nullptr || count < 2 || !Refresh())
        return;
    for (int i = 0; i + 1 < count; ++i)
        ClippedLine(static_cast<long long>(points[i].x) + m_origin.x, static_cast<long long>(points[i].y) + m_origin.y,
                    static_cast<long long>(points[i + 1].x) + m_origin.x,
                    static_cast<long long>(points[i + 1].y) + m_origin.y);
}

// Cohen-Sutherland clipping against the inclusive bounds, then Bresenham's
// line with both end points included. The arithmetic is wide enough for any
// pair of int points.
template <class TIterator>
void TDIBSurface<TIterator>::ClippedLine(long long x1, long long y1, long long x2, long long y2)
{
    const long long left = m_clip.x;
    const long long right = static_cast<long long>(m_clip.x) + m_clip.width - 1;
    const long long top = m_clip.y;
    const long long bottom = static_cast<long long>(m_clip.y) + m_clip.height - 1;
    int code1 = OutCode(x1, y1, left, right, top, bottom);
    int code2 = OutCode(x2, y2, left, right, top, bottom);
    for (int round = 0; (code1 | code2) != 0; ++round)
    {
        if ((code1 & code2) != 0 || round == kMaxClipRounds)
            return;
        const int code = code1 != 0 ? code1 : code2;
        long long x, y;
        if (code & 1)
        {
            y = bottom;
            x = x1 + static_cast<long long>(static_cast<__int128>(y - y1) * (x2 - x1) / (y2 - y1));
        }
        else if (code & 2)
        {
            y = top;
            x = x1 + static_cast<long long>(static_cast<__int128>(y - y1) * (x2 - x1) / (y2 - y1));
        }
        else if (code & 4)
        {
            x = right;
            y = y1 + static_cast<long long>(static_cast<__int128>(x - x1) * (y2 - y1) / (x2 - x1));
        }
        else
        {
            x = left;
            y = y1 + static_cast<long long>(static_cast<__int128>(x - x1) * (y2 - y1) / (x2 - x1));
        }
        if (code == code1)
        {
            x1 = x;
            y1 = y;
            code1 = OutCode(x1, y1, left, right, top, bottom);
        }
        else
        {
            x2 = x;
            y2 = y;
            code2 = OutCode(x2, y2, left, right, top, bottom);
        }
    }

    // Both ends now lie inside the clip, so every coordinate fits an int.
    int ax = static_cast<int>(x1), ay = static_cast<int>(y1), bx = static_cast<int>(x2), by = static_cast<int>(y2);
    const bool steep = std::abs(bx - ax) < std::abs(by - ay);
    if (steep)
    {
        std::swap(ax, ay);
        std::swap(bx, by);
    }
    if (ax > bx)
    {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const int dmajor = bx - ax;
    const int dminor = std::abs(by - ay);
    int error = dmajor / 2;
    const std::ptrdiff_t majorStep = steep ? m_iterator.YStep() : m_iterator.XStep();
    const std::ptrdiff_t minorStep = (steep ? m_iterator.XStep() : m_iterator.YStep()) * (ay < by ? 1 : -1);
    Pixel* const first = steep ? m_iterator.Address(ay, ax) : m_iterator.Address(ax, ay);
    const typename TIterator::PenValue pen = m_penValue;
    std::ptrdiff_t offset = 0;
#pragma GCC unroll 4
    for (int x = ax; x <= bx; ++x)
    {
        TIterator::Write(first + offset, pen);
        offset += majorStep;
        error -= dminor;
        if (error < 0)
        {
            offset += minorStep;
            error += dmajor;
        }
    }
}

template <class TIterator> void TDIBSurface<TIterator>::Plot(bool steep, int major, int minor, float weight)
{
    // Weights outside 0..255 arise near the clip's edges from negative
    // fractions; cut them rather than wrap.
    if (!(weight >= 1.0f) || minor < 0 || static_cast<float>(minor) > m_minorLimit)
        return;
    const int w = weight >= kAlpha ? 255 : static_cast<int>(weight);
    Pixel* p = steep ? m_iterator.Address(minor, major) : m_iterator.Address(major, minor);
    TIterator::Blend(p, m_penValue, w);
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawLineF(const C2DFloatPoint& from, const C2DFloatPoint& to)
{
    if (Refresh())
        SmoothLine(from.x + m_originF.x, from.y + m_originF.y, to.x + m_originF.x, to.y + m_originF.y);
}

template <class TIterator> void TDIBSurface<TIterator>::DrawPolylineF(const C2DFloatPoint* points, int count)
{
    if (points == nullptr || count < 2 || !Refresh())
        return;
    for (int i = 0; i + 1 < count; ++i)
        SmoothLine(points[i].x + m_originF.x, points[i].y + m_originF.y, points[i + 1].x + m_originF.x,
                   points[i + 1].y + m_originF.y);
}

// Xiaolin Wu's anti-aliased line, after clipping in floats.
template <class TIterator> void TDIBSurface<TIterator>::SmoothLine(float x1, float y1, float x2, float y2)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    int code1 = OutCode(x1, y1, m_left, m_right, m_top, m_bottom);
    int code2 = OutCode(x2, y2, m_left, m_right, m_top, m_bottom);
    for (int round = 0; (code1 | code2) != 0; ++round)
    {
        if ((code1 & code2) != 0 || round == kMaxClipRounds)
            return;
        const int code = code1 != 0 ? code1 : code2;
        float x, y;
        if (code & 1)
        {
            y = m_bottom;
            x = x1 + (m_bottom - y1) * (x2 - x1) / (y2 - y1);
        }
        else if (code & 2)
        {
            y = m_top;
            x = x1 + (m_top - y1) * (x2 - x1) / (y2 - y1);
        }
        else if (code & 4)
        {
            x = m_right;
            y = y1 + (m_right - x1) * (y2 - y1) / (x2 - x1);
        }
        else
        {
            x = m_left;
            y = y1 + (m_left - x1) * (y2 - y1) / (x2 - x1);
        }
        // Products of far-away coordinates overflow to infinity.
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        if (code == code1)
        {
            x1 = x;
            y1 = y;
            code1 = OutCode(x1, y1, m_left, m_right, m_top, m_bottom);
        }
        else
        {
            x2 = x;
            y2 = y;
            code2 = OutCode(x2, y2, m_left, m_right, m_top, m_bottom);
        }
    }

    const bool steep = std::fabs(y2 - y1) > std::fabs(x2 - x1);
    m_minorLimit = steep ? m_right : m_bottom;
    if (steep)
    {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x1 > x2)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float gradient = dx == 0.0f ? 0.0f : dy / dx;

    // First end.
    const int xpxl1 = static_cast<int>(x1 + 0.5f);
    float yend = y1 + gradient * (static_cast<float>(xpxl1) - x1);
    float xgap = 1.0f - Fraction(x1 + 0.5f);
    int ypxl = static_cast<int>(yend);
    Plot(steep, xpxl1, ypxl, (1.0f - Fraction(yend)) * xgap * kAlpha);
    Plot(steep, xpxl1, ypxl + 1, Fraction(yend) * xgap * kAlpha);
    double intercept = static_cast<double>(yend) + gradient;

    // Second end.
    const int xpxl2 = static_cast<int>(x2 + 0.5f);
    yend = y2 + gradient * (static_cast<float>(xpxl2) - x2);
    xgap = Fraction(x2 + 0.5f);
    ypxl = static_cast<int>(yend);
    Plot(steep, xpxl2, ypxl, (1.0f - Fraction(yend)) * xgap * kAlpha);
    Plot(steep, xpxl2, ypxl + 1, Fraction(yend) * xgap * kAlpha);

    if (std::fabs(dy) >= kFlat)
    {
        for (int x = xpxl1 + 1; x < xpxl2; ++x)
        {
            const int i = static_cast<int>(intercept);
            const int w = static_cast<int>(kAlpha * Fraction(intercept));
            Plot(steep, x, i + 1, static_cast<float>(w));
            Plot(steep, x, i, static_cast<float>(255 - w));
            intercept += gradient;
        }
        return;
    }

    // Parallel to the major axis within rounding.
    const float m = y1;
    const int r = static_cast<int>(m + 0.5f);
    if (std::fabs(m - static_cast<float>(r)) < kFlat)
    {
        // On a whole pixel: the run is written without reading the pixels.
        if (xpxl2 - xpxl1 < 2 || r < 0 || static_cast<float>(r) > m_minorLimit)
            return;
        Pixel* const first = steep ? m_iterator.Address(r, xpxl1 + 1) : m_iterator.Address(xpxl1 + 1, r);
        const std::ptrdiff_t step = steep ? m_iterator.YStep() : m_iterator.XStep();
        const typename TIterator::PenValue pen = m_penValue;
        const int count = xpxl2 - xpxl1 - 1;
#pragma GCC unroll 8
        for (int n = 0; n < count; ++n)
            TIterator::Write(first + n * step, pen);
        return;
    }
    const int i = static_cast<int>(m);
    const int w = static_cast<int>(kAlpha * (m - static_cast<float>(i)));
    for (int x = xpxl1 + 1; x < xpxl2; ++x)
    {
        Plot(steep, x, i + 1, static_cast<float>(w));
        Plot(steep, x, i, static_cast<float>(255 - w));
    }
}

template <class TIterator> void TDIBSurface<TIterator>::DrawPointF(const C2DFloatPoint& point)
{
    if (Refresh())
        SmoothPoint(point.x + m_originF.x, point.y + m_originF.y);
}

template <class TIterator> void TDIBSurface<TIterator>::DrawPointsF(const C2DFloatPoint* points, int count)
{
    if (points == nullptr || count < 1 || !Refresh())
        return;
    for (int i = 0; i < count; ++i)
        SmoothPoint(points[i].x + m_originF.x, points[i].y + m_originF.y);
}

// Spreads the point over the four pixels around it. Only pixels strictly
// inside the clip's bounds are touched, so the clip's outermost columns and
// rows never are; inside them a pixel is blended even with weight 0.
template <class TIterator> void TDIBSurface<TIterator>::SmoothPoint(float px, float py)
{
    // Far away (or not a number): no pixel of the four can be inside.
    if (!(px > m_left - 2.0f && px < m_right + 1.0f && py > m_top - 2.0f && py < m_bottom + 1.0f))
        return;
    const int ix = static_cast<int>(px);
    const int iy = static_cast<int>(py);
    const float fx = px - static_cast<float>(ix);
    const float fy = py - static_cast<float>(iy);
    const float weights[4] = {kAlpha * (1.0f - fx) * (1.0f - fy), kAlpha * fx * (1.0f - fy),
                              kAlpha * (1.0f - fx) * fy, kAlpha * fx * fy};
    for (int n = 0; n < 4; ++n)
    {
        const int x = ix + (n & 1);
        const int y = iy + (n >> 1);
        const float fxp = static_cast<float>(x);
        const float fyp = static_cast<float>(y);
        if (!(fxp > m_left && fxp < m_right && fyp > m_top && fyp < m_bottom))
            continue;
        const float weight = weights[n];
        // Negative fractions (points left of or above column and row 0) give
        // weights outside 0..255: cut them.
        const int w = weight >= kAlpha ? 255 : (weight > 0.0f ? static_cast<int>(weight) : 0);
        TIterator::Blend(m_iterator.Address(x, y), m_penValue, w);
    }
}

template class TDIBSurface<CDIB8MonoIterator>;
template class TDIBSurface<CDIB16BGRIterator>;
template class TDIBSurface<CDIB24BGRIterator>;
template class TDIBSurface<CDIB32BGRIterator>;

} // namespace Graphics
} // namespace Zarvo
