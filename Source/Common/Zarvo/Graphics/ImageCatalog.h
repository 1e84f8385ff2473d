#pragma once

#include "Zarvo/Core/DynamicVector.h"
#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/Image.h"

namespace Zarvo
{
namespace Graphics
{

// One entry of an image catalog: a share of an image and, optionally, a
// share of a grey hit-test mask whose brightness says where the entry takes
// the mouse.
class CImageElement
{
public:
    CImageElement(const CImageElement&) = delete;
    CImageElement& operator=(const CImageElement&) = delete;
    virtual ~CImageElement();

    // The whole image with its top-left corner at the point.
    virtual void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const = 0;
    // The part of the image inside the source rectangle, that part's
    // top-left corner at the point.
    virtual void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                          const Core::C2DPoint& destination) const = 0;
    virtual bool IsTransparent() const = 0;
    // The image repeated over the area, one copy's top-left corner at the
    // surface's origin, painted at once through the surface's native
    // context; false, with nothing drawn, for a surface without one.
    virtual bool DrawTiled(IDrawSurface& surface, const Core::C2DRectangle& area) const;

    ISharedImage& GetImage() const { return *m_pImage; }
    const ISharedBitmap* GetMask() const { return m_pMask; }

protected:
    // Takes ownership of both (the mask may be null).
    CImageElement(ISharedImage* image, ISharedBitmap* mask) : m_pImage(image), m_pMask(mask) {}

    // The source rectangle cut to the image.
    Core::C2DRectangle ClipToImage(const Core::C2DRectangle& source) const;

private:
    ISharedImage* m_pImage;
    ISharedBitmap* m_pMask;
};

// An opaque entry, drawn as it is.
class CNormalImageElement : public CImageElement
{
public:
    CNormalImageElement(ISharedImage* image, ISharedBitmap* mask) : CImageElement(image, mask) {}
    ~CNormalImageElement() override = default;

    void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const override;
    void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                  const Core::C2DPoint& destination) const override;
    // Always false.
    bool IsTransparent() const override;
};

// An entry drawn with a constant opacity (0 transparent to 255 opaque).
class CAlphaImageElement : public CImageElement
{
public:
    CAlphaImageElement(ISharedImage* image, ISharedBitmap* mask, unsigned char alpha)
        : CImageElement(image, mask), m_alpha(alpha)
    {
    }
    ~CAlphaImageElement() override = default;

    void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const override;
    void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                  const Core::C2DPoint& destination) const override;
    // Always true.
    bool IsTransparent() const override;
    // At the entry's opacity.
    bool DrawTiled(IDrawSurface& surface, const Core::C2DRectangle& area) const override;

private:
    unsigned char m_alpha;
};

// A numbered set of pictures. A slot is empty or owns one element; indexes
// are never negative, and an index at or beyond the count, or an empty slot,
// gives the neutral answer of each operation. The catalog keeps shares of
// the images and masks it is given, never the caller's objects.
class CImageCatalog
{
public:
    explicit CImageCatalog(int count);
    CImageCatalog(const CImageCatalog&) = delete;
    CImageCatalog& operator=(const CImageCatalog&) = delete;
    virtual ~CImageCatalog();

    // Replaces the slot's element with a plain one; the mask may be null.
    void SetMaskedImage(int index, const ISharedImage& image, const ISharedBitmap* mask);
    // Replaces the slot's element with one drawn at the constant opacity.
    void SetAlphaImage(int index, const ISharedImage& image, const ISharedBitmap* mask, unsigned char alpha);

    // (0, 0) for an empty slot.
    Core::C2DSize GetImageSize(int index) const;
    // True for an empty slot.
    bool IsTransparent(int index) const;
    void DrawPart(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
                  const Core::C2DPoint& destination) const;
    // CImageElement::DrawTiled of the slot; false for an empty slot.
    bool DrawTiled(int index, IDrawSurface& surface, const Core::C2DRectangle& area) const;
    // Whether the point, taken relative to the origin, hits the slot: by the
    // mask's grey above the threshold (0 to 1) when the slot has a mask, else
    // anywhere on the image.
    bool HitTest(int index, const Core::C2DPoint& point, const Core::C2DPoint& origin, float threshold) const;
    // Whether both slots show the same native image.
    bool SameImage(int first, int second) const;
    // The slot's image, not a share; the slot must hold an element.
    ISharedImage& GetImage(int index) const;
    int GetCount() const { return m_elements.GetCount(); }

protected:
    const CImageElement* Element(int index) const;
    void Replace(int index, CImageElement* element);

    Core::TDynamicVector<CImageElement*, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_elements;
};

// A catalog whose number of slots changes.
class CDynamicImageCatalog : public CImageCatalog
{
public:
    explicit CDynamicImageCatalog(int count) : CImageCatalog(count) {}
    ~CDynamicImageCatalog() override = default;

    // Deletes the elements of the slots cut off; new slots are empty.
    void SetCount(int count);
};

// A new image (owned by the caller) with the image's colours and the mask
// image's grey as alpha, premultiplied, of the image's size. The image's own
// alpha is not used.
ISharedImage* CreateMaskedImage(const IImage& image, const IImage& mask);
// Draws the whole image into the bitmap at the point; nothing when the bitmap
// has no pixels.
void DrawImageInBitmap(const IImage& image, IBitmap& bitmap, const Core::C2DPoint& destination);
// The colour of the bitmap's pixel; (0, 0, 0) outside it or without pixels.
CColor GetPixelColor(const IBitmap& bitmap, const Core::C2DPoint& point);

} // namespace Graphics
} // namespace Zarvo
