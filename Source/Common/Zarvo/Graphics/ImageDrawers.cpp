#include "Zarvo/Graphics/ImageDrawers.h"

#include "Zarvo/Graphics/Region.h"

#include <algorithm>
#include <memory>

namespace Zarvo
{
namespace Graphics
{

namespace
{

constexpr float kHitThreshold = 0.2f;

// The part to paint: the clip's bounding box, or the whole object.
Core::C2DRectangle DrawingRect(const C2DGraphicsBase& graphics, const ISimple2DRegion* clip)
{
    if (clip != nullptr)
        return clip->GetBounds();
    const Core::C2DSize size = graphics.GetSize();
    return Core::C2DRectangle(0, 0, size.width, size.height);
}

// The remainder of a division that is never negative, so that tiles left of
// or above the origin line up too.
int PositiveModulo(int value, int divisor)
{
    const int r = value % divisor;
    return r < 0 ? r + divisor : r;
}

Core::C2DSize MaxImageSize(const CImageCatalog& catalog)
{
    Core::C2DSize result;
    for (int i = 0; i < catalog.GetCount(); ++i)
    {
        const Core::C2DSize size = catalog.GetImageSize(i);
        result.width = std::max(result.width, size.width);
        result.height = std::max(result.height, size.height);
    }
    return result;
}

} // namespace

// CImageGraphics

CImageGraphics::CImageGraphics() : m_catalog(1), m_cache(Core::C2DSize(0, 0), 32)
{
}

void CImageGraphics::SetMaskedImage(const ISharedImage& image, const ISharedBitmap* mask)
{
    m_catalog.SetMaskedImage(0, image, mask);
    m_bStale = true;
}

void CImageGraphics::SetAlphaImage(const ISharedImage& image, const ISharedBitmap* mask, unsigned char alpha)
{
    m_catalog.SetAlphaImage(0, image, mask, alpha);
    m_bStale = true;
}

void CImageGraphics::SetDrawMode(int mode)
{
    if (mode == m_nDrawMode)
        return;
    m_nDrawMode = mode;
    RequestRedraw();
}

Core::C2DSize CImageGraphics::GetImageSize() const
{
    return m_catalog.GetImageSize(0);
}

void CImageGraphics::SetSizeFromImage()
{
    SetSize(GetImageSize());
}

void CImageGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion* clip) const
{
    const Core::C2DRectangle r = DrawingRect(*this, clip);
    switch (m_nDrawMode)
    {
    case kTiled:
    {
        const Core::C2DSize image = GetImageSize();
        if (image.width <= 0 || image.height <= 0 || r.width <= 0 || r.height <= 0)
            return;
        // One paint of a repeating pattern; a surface without a native
        // context gets the copies one by one.
        if (m_catalog.DrawTiled(0, surface, r))
            break;
        const int ox = PositiveModulo(r.x, image.width);
        const int oy = PositiveModulo(r.y, image.height);
        int y = r.y;
        int sourceY = oy;
        int rowHeight = std::min(image.height - oy, r.height);
        while (y < r.y + r.height)
        {
            int x = r.x;
            int sourceX = ox;
            int pieceWidth = std::min(image.width - ox, r.width);
            while (x < r.x + r.width)
            {
                m_catalog.DrawPart(0, surface, Core::C2DRectangle(sourceX, sourceY, pieceWidth, rowHeight),
                                   Core::C2DPoint(x, y));
                x += pieceWidth;
                sourceX = 0;
                pieceWidth = std::min(r.x + r.width - x, image.width);
            }
            y += rowHeight;
            sourceY = 0;
            rowHeight = std::min(r.y + r.height - y, image.height);
        }
        break;
    }
    case kStretched:
        UpdateStretchedCache();
        if (m_catalog.IsTransparent(0))
            surface.DrawBitmapAlpha(m_cache, Core::C2DPoint(r.x, r.y), Core::C2DPoint(r.x, r.y),
                                    Core::C2DSize(r.width, r.height), 255);
        else
            surface.DrawBitmap(m_cache, Core::C2DPoint(r.x, r.y), Core::C2DPoint(r.x, r.y),
                               Core::C2DSize(r.width, r.height));
        break;
    default:
        m_catalog.DrawPart(0, surface, r, Core::C2DPoint(r.x, r.y));
        break;
    }
}

void CImageGraphics::UpdateStretchedCache() const
{
    const Core::C2DSize size = GetSize();
    if (size != m_cache.GetSize())
    {
        m_cache.SetSize(size);
        m_bStale = true;
    }
    if (!m_bStale)
        return;
    RenderStretchedCache();
}

void CImageGraphics::RenderStretchedCache() const
{
    // Without pixels (an empty size) or without an image the cache cannot be
    // rendered; it stays stale until it can.
    if (m_catalog.GetImageSize(0).width == 0 && m_catalog.GetImageSize(0).height == 0)
        return;
    std::unique_ptr<IDrawSurface> surface(m_cache.GetDrawSurface());
    if (!surface)
        return;
    const Core::C2DSize image = GetImageSize();
    const Core::C2DSize size = m_cache.GetSize();
    surface->DrawImageStretched(m_catalog.GetImage(0), Core::C2DRectangle(0, 0, image.width, image.height),
                                Core::C2DRectangle(0, 0, size.width, size.height));
    m_bStale = false;
}

bool CImageGraphics::HitTest(const Core::C2DPoint& point) const
{
    switch (m_nDrawMode)
    {
    case kTiled:
    {
        const Core::C2DSize image = GetImageSize();
        if (image.width <= 0 || image.height <= 0)
            return false;
        return m_catalog.HitTest(
            0, Core::C2DPoint(PositiveModulo(point.x, image.width), PositiveModulo(point.y, image.height)),
            Core::C2DPoint(0, 0), kHitThreshold);
    }
    case kStretched:
        UpdateStretchedCache();
        return true;
    default:
        return m_catalog.HitTest(0, point, Core::C2DPoint(0, 0), kHitThreshold);
    }
}

bool CImageGraphics::IsTransparent() const
{
    return m_catalog.IsTransparent(0);
}

// CMultiFilmStripDrawer

CMultiFilmStripDrawer::CMultiFilmStripDrawer() : m_catalog(0)
{
}

void CMultiFilmStripDrawer::SetStrip(int index)
{
    if (index == m_nStrip)
        return;
    const bool same = m_catalog.SameImage(index, m_nStrip);
    m_nStrip = index;
    if (!same)
        RequestRedraw();
}

void CMultiFilmStripDrawer::SetFrame(int index)
{
    if (index == m_nFrame)
        return;
    m_nFrame = index;
    RequestRedraw();
}

void CMultiFilmStripDrawer::UpdateSize()
{
    Core::C2DSize size = MaxImageSize(m_catalog);
    if (m_nOrientation != 0)
        size.height /= FrameCount();
    else
        size.width /= FrameCount();
    SetSize(size);
}

Core::C2DPoint CMultiFilmStripDrawer::GetFrameOffset() const
{
    const Core::C2DSize strip = m_catalog.GetImageSize(m_nStrip);
    if (m_nOrientation != 0)
        return Core::C2DPoint(0, static_cast<int>(static_cast<long long>(strip.height) * m_nFrame / FrameCount()));
    return Core::C2DPoint(static_cast<int>(static_cast<long long>(strip.width) * m_nFrame / FrameCount()), 0);
}

void CMultiFilmStripDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* clip) const
{
    const Core::C2DRectangle r = DrawingRect(*this, clip);
    const Core::C2DPoint offset = GetFrameOffset();
    m_catalog.DrawPart(m_nStrip, surface, Core::C2DRectangle(r.x + offset.x, r.y + offset.y, r.width, r.height),
                       Core::C2DPoint(r.x, r.y));
}

bool CMultiFilmStripDrawer::HitTest(const Core::C2DPoint& point) const
{
    // A point outside the frame shown would land in a neighbouring frame of
    // the strip: it is not over this drawer (a drag that leaves a knob
    // upward or downward must leave it).
    const Core::C2DSize size = GetSize();
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return false;
    const Core::C2DPoint offset = GetFrameOffset();
    return m_catalog.HitTest(m_nStrip, Core::C2DPoint(point.x + offset.x, point.y + offset.y), Core::C2DPoint(0, 0),
                             kHitThreshold);
}

bool CMultiFilmStripDrawer::IsTransparent() const
{
    return m_catalog.IsTransparent(m_nStrip);
}

// CMultiImageDrawer

CMultiImageDrawer::CMultiImageDrawer() : m_catalog(0)
{
}

void CMultiImageDrawer::SetIndex(int index)
{
    if (index == m_nIndex)
        return;
    m_nIndex = index;
    RequestRedraw();
}

Core::C2DSize CMultiImageDrawer::GetMaxImageSize() const
{
    return MaxImageSize(m_catalog);
}

void CMultiImageDrawer::UpdateSize()
{
    SetSize(GetMaxImageSize());
}

void CMultiImageDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* clip) const
{
    const Core::C2DRectangle r = DrawingRect(*this, clip);
    m_catalog.DrawPart(m_nIndex, surface, r, Core::C2DPoint(r.x, r.y));
}

bool CMultiImageDrawer::HitTest(const Core::C2DPoint& point) const
{
    return m_catalog.HitTest(m_nIndex, point, Core::C2DPoint(0, 0), kHitThreshold);
}

bool CMultiImageDrawer::IsTransparent() const
{
    return m_catalog.IsTransparent(m_nIndex);
}

} // namespace Graphics
} // namespace Zarvo
