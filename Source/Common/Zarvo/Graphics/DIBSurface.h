#pragma once

#include "Zarvo/Graphics/DIBIterators.h"
#include "Zarvo/Graphics/NativeDrawSurface.h"

namespace Zarvo
{
namespace Graphics
{

// The bitmap surface whose lines and points are computed in software and
// written straight into the pixel memory with the pen colour, one pixel wide.
// Fills, images, bitmaps, transform, clip and state stay with the native
// context, which draws into the same memory; each primitive reads the origin
// and the clip box back from it first. One instance per pixel layout.
//
// Pixels outside the clip are never written, except that an end pixel of an
// anti-aliased line may fall in the row (for a steep line the column) just
// before the clip's top (left) edge.
template <class TIterator> class TDIBSurface : public CBitmapSurface
{
public:
    // Takes over the caller's reference of the bitmap context; its size and
    // pixel memory are read once, here.
    explicit TDIBSurface(CNativeContext* context);
    ~TDIBSurface() override = default;

    void SetPenColor(const CColor& color) override;
    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
    void DrawPolyline(const Core::C2DPoint* points, int count) override;
    void DrawPoint(const Core::C2DPoint& point) override;
    void DrawPoints(const Core::C2DPoint* points, int count) override;
    void DrawLineF(const C2DFloatPoint& from, const C2DFloatPoint& to) override;
    void DrawPolylineF(const C2DFloatPoint* points, int count) override;
    void DrawPointF(const C2DFloatPoint& point) override;
    void DrawPointsF(const C2DFloatPoint* points, int count) override;
    void RestoreState() override;
    CNativeContext* DetachContext() override;

private:
    using Pixel = typename TIterator::Pixel;

    // Reads the origin and the clip box in pixels; false when nothing can be
    // drawn.
    bool Refresh();
    void ClippedLine(long long x1, long long y1, long long x2, long long y2);
    void Point(long long x, long long y);
    void SmoothLine(float x1, float y1, float x2, float y2);
    void SmoothPoint(float x, float y);
    // Blends the pixel (major, minor) of a line, or (minor, major) of a steep
    // one; weights are cut to 0..255 and a weight of 0 leaves the pixel.
    void Plot(bool steep, int major, int minor, float weight);

    TIterator m_iterator;
    CColor m_penColor = {0, 0, 0};
    typename TIterator::PenValue m_penValue;
    Core::C2DPoint m_origin;
    C2DFloatPoint m_originF = {0.0f, 0.0f};
    Core::C2DRectangle m_clip;
    float m_left = 0.0f;
    float m_right = 0.0f;
    float m_top = 0.0f;
    float m_bottom = 0.0f;
    float m_minorLimit = 0.0f;
};

extern template class TDIBSurface<CDIB8MonoIterator>;
extern template class TDIBSurface<CDIB16BGRIterator>;
extern template class TDIBSurface<CDIB24BGRIterator>;
extern template class TDIBSurface<CDIB32BGRIterator>;

} // namespace Graphics
} // namespace Zarvo
