#pragma once

#include "Zarvo/Graphics/GraphicsBase.h"
#include "Zarvo/Graphics/ImageCatalog.h"

namespace Zarvo
{
namespace Graphics
{

// One image drawn once at the top-left corner, tiled from the top-left
// corner, or stretched to the object's size. Every draw paints only the part
// inside the clip's bounding box; a stretched image is rendered into a cache
// bitmap, again only after the size or the image changed.
class CImageGraphics : public C2DGraphicsBase
{
public:
    enum EDrawMode
    {
        kOnce = 0,
        kTiled = 1,
        kStretched = 2,
    };

    CImageGraphics();
    ~CImageGraphics() override = default;

    // Neither raises a redraw request.
    void SetMaskedImage(const ISharedImage& image, const ISharedBitmap* mask);
    void SetAlphaImage(const ISharedImage& image, const ISharedBitmap* mask, unsigned char alpha);
    void SetDrawMode(int mode);
    // (0, 0) without an image.
    Core::C2DSize GetImageSize() const;
    void SetSizeFromImage();

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) const override;
    // Tiled: the image at the point taken modulo its size; stretched: always;
    // otherwise the image at the point.
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

protected:
    // Renders the image stretched into the cache bitmap.
    virtual void RenderStretchedCache() const;

private:
    void UpdateStretchedCache() const;

    CImageCatalog m_catalog;
    int m_nDrawMode = kOnce;
    mutable CDIBBitmap m_cache;
    mutable bool m_bStale = false;
};

// One frame of a film strip: an image of equally sized frames stacked from
// top to bottom (orientation not 0) or from left to right (0). The catalog
// holds one strip per slot; the owner fills it and then calls UpdateSize.
class CMultiFilmStripDrawer : public C2DGraphicsBase
{
public:
    CMultiFilmStripDrawer();
    ~CMultiFilmStripDrawer() override = default;

    // No redraw when the new strip shows the same native image.
    void SetStrip(int index);
    void SetFrame(int index);
    // The largest strip reduced to one frame.
    void UpdateSize();
    // Where the current frame starts in the current strip.
    Core::C2DPoint GetFrameOffset() const;

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) const override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

    CDynamicImageCatalog& GetCatalog() { return m_catalog; }
    const CDynamicImageCatalog& GetCatalog() const { return m_catalog; }

    // The number of frames in every strip (a count below 1 counts as 1), and
    // the orientation; written by the owner directly, without a redraw.
    int m_nFrameCount = 1;
    int m_nOrientation = 1;

private:
    int FrameCount() const { return m_nFrameCount < 1 ? 1 : m_nFrameCount; }

    CDynamicImageCatalog m_catalog;
    int m_nStrip = 0;
    int m_nFrame = 0;
};

// One image of a catalog, chosen by index.
class CMultiImageDrawer : public C2DGraphicsBase
{
public:
    CMultiImageDrawer();
    ~CMultiImageDrawer() override = default;

    void SetIndex(int index);
    // The largest width and height over all slots, taken independently.
    Core::C2DSize GetMaxImageSize() const;
    void UpdateSize();

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) const override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

    CDynamicImageCatalog& GetCatalog() { return m_catalog; }
    const CDynamicImageCatalog& GetCatalog() const { return m_catalog; }

private:
    CDynamicImageCatalog m_catalog;
    int m_nIndex = 0;
};

} // namespace Graphics
} // namespace Zarvo
