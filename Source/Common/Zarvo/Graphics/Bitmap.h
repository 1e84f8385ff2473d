#pragma once

#include "Zarvo/Core/Geometry.h"
#include "Zarvo/Graphics/DIBIterators.h"
#include "Zarvo/Graphics/DrawSurface.h"
#include "Zarvo/Graphics/SharedNativeRef.h"

#include <cassert>

namespace Zarvo
{
namespace Graphics
{

class ISharedImage;

// Reads and writes one pixel as a colour. Coordinates are not checked: they
// must lie inside the bitmap.
class IRGBPixelAccess
{
public:
    virtual CColor GetPixel(const Core::C2DPoint& point) const = 0;
    virtual void SetPixel(const Core::C2DPoint& point, const CColor& color) = 0;
    virtual ~IRGBPixelAccess() = default;
};

// A block of pixels in memory on a native bitmap context, in one of the
// layouts 8 (grey), 16, 24 or 32 bits per pixel.
class IBitmap
{
public:
    // Not retained; null for a bitmap without pixels.
    virtual CNativeContext* GetNativeContext() const = 0;
    virtual Core::C2DSize GetSize() const = 0;
    virtual int GetBitsPerPixel() const = 0;
    virtual const void* GetData() const = 0;
    virtual void* GetPixels() = 0;
    // A new surface drawing into the pixels, owned by the caller and deleted
    // before the bitmap; null without pixel memory.
    virtual IDrawSurface* GetDrawSurface() = 0;
    virtual IDrawSurface* GetDrawSurface() const = 0;
    // Sets every byte of the pixels to 0.
    virtual void Clear() = 0;
    // A snapshot of the current pixels, owned by the caller.
    virtual ISharedImage* CreateImage() const = 0;
    // Owned by the caller; null without pixels.
    virtual IRGBPixelAccess* CreatePixelAccess() = 0;
    virtual const IRGBPixelAccess* CreatePixelAccess() const = 0;
    virtual ~IBitmap() = default;
};

// A bitmap whose pixels several bitmap objects share.
class ISharedBitmap : public virtual IBitmap
{
public:
    ~ISharedBitmap() override = default;
    // A new bitmap on the same pixels, owned by the caller.
    virtual ISharedBitmap* Clone() = 0;
    virtual ISharedBitmap* Clone() const = 0;
    virtual int GetReferenceCount() const = 0;
};

// The bitmap on a shared record. The last bitmap object on a record frees the
// pixel memory of its context, then releases the record.
class CBitmap : public virtual IBitmap
{
public:
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    ~CBitmap() override;

    CNativeContext* GetNativeContext() const override;
    Core::C2DSize GetSize() const override;
    int GetBitsPerPixel() const override;
    const void* GetData() const override;
    void* GetPixels() override;
    IDrawSurface* GetDrawSurface() override;
    IDrawSurface* GetDrawSurface() const override;
    void Clear() override;
    ISharedImage* CreateImage() const override;
    IRGBPixelAccess* CreatePixelAccess() override;
    const IRGBPixelAccess* CreatePixelAccess() const override;

    // Lets go of the record and takes a new one on the context, adopting one
    // reference of it.
    virtual void AttachContext(CNativeContext* context);

    // A new context of the size (all zeros) in the current layout; the old
    // pixels are not kept. Nothing when the size is unchanged; an empty size
    // leaves the bitmap without pixels.
    void SetSize(const Core::C2DSize& size);

protected:
    explicit CBitmap(CSharedNativeRef* record) : m_pRecord(record) {}

    void LetGo();

    CSharedNativeRef* m_pRecord;
};

class CSharedBitmap : public CBitmap, public virtual ISharedBitmap
{
public:
    // Adopts the caller's reference of the context (which may be null).
    explicit CSharedBitmap(CNativeContext* context);
    ~CSharedBitmap() override = default;

    ISharedBitmap* Clone() override;
    ISharedBitmap* Clone() const override;
    int GetReferenceCount() const override;

protected:
    explicit CSharedBitmap(CSharedNativeRef& record);
};

// A bitmap made for a size and a bits-per-pixel value: 1 and 8 give grey,
// 16 the 16-bit layout, 24 and 32 the 32-bit layout. An empty size or another
// value gives no pixels; an empty bitmap keeps the requested value for a
// later SetSize.
class CDIBBitmap : public CSharedBitmap
{
public:
    CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel);
    ~CDIBBitmap() override = default;

    int GetBitsPerPixel() const override;

private:
    mutable int m_nBitsPerPixel;
};

// A bitmap view on a context that belongs to someone else: it never retains
// the context, and its owner detaches the context before destroying it.
class CBitmapAdapter : public CBitmap
{
public:
    explicit CBitmapAdapter(CNativeContext* context);
    ~CBitmapAdapter() override = default;

    virtual CNativeContext* DetachContext();
};

// The per-pixel access for one layout.
template <class TIterator> class TDIBPixelAccess : public virtual IRGBPixelAccess
{
public:
    TDIBPixelAccess(void* data, int width, int height) : m_iterator(data, width, height) {}

    CColor GetPixel(const Core::C2DPoint& point) const override
    {
        assert(Inside(point));
        return TIterator::GetColor(m_iterator.Address(point.x, point.y));
    }
    void SetPixel(const Core::C2DPoint& point, const CColor& color) override
    {
        assert(Inside(point));
        TIterator::SetColor(m_iterator.Address(point.x, point.y), color);
    }

private:
    bool Inside(const Core::C2DPoint& point) const
    {
        return point.x >= 0 && point.y >= 0 && point.x < m_iterator.GetWidth() && point.y < m_iterator.GetHeight();
    }

    TIterator m_iterator;
};

// A new native bitmap context of the size, all zeros: 1 and 8 bits per pixel
// give grey, 16 the 16-bit layout, 24 and 32 the 32-bit layout. Null for an
// empty size or another value.
CNativeContext* CreateBitmapContext(const Core::C2DSize& size, int bitsPerPixel);

} // namespace Graphics
} // namespace Zarvo
