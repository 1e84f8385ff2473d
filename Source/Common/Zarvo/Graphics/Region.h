#pragma once

#include "Zarvo/Core/Geometry.h"

namespace Platform::Graphics
{
class CNativeRegion;
}

namespace Zarvo
{
namespace Graphics
{

// The area a drawer may paint in one pass: whole pixels made of axis-aligned
// rectangles, in the drawer's coordinates.
class ISimple2DRegion
{
public:
    virtual Core::C2DRectangle GetBounds() const = 0;
    virtual bool IsEmpty() const = 0;
    // A new region with the same pixels, owned by the caller.
    virtual ISimple2DRegion* Clone() const = 0;
    virtual void Intersect(const Core::C2DRectangle& rect) = 0;
    virtual void Offset(const Core::C2DPoint& offset) = 0;
    // The bounding box of the region's intersection with the rectangle; the
    // region is unchanged.
    virtual Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rect) const = 0;
    virtual ~ISimple2DRegion() = default;
};

// A true union of rectangles: the pixels between two rectangles that were
// added are not in it. A region the platform could not make behaves as an
// empty one that nothing changes.
class CSimple2DRegion : public virtual ISimple2DRegion
{
public:
    // A rectangle of zero width or height gives an empty region.
    explicit CSimple2DRegion(const Core::C2DRectangle& rect);
    CSimple2DRegion(const CSimple2DRegion&) = delete;
    CSimple2DRegion& operator=(const CSimple2DRegion&) = delete;
    ~CSimple2DRegion() override;

    Core::C2DRectangle GetBounds() const override;
    bool IsEmpty() const override;
    ISimple2DRegion* Clone() const override;
    void Intersect(const Core::C2DRectangle& rect) override;
    void Offset(const Core::C2DPoint& offset) override;
    Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rect) const override;

    // The region becomes its union with the rectangle.
    virtual void AddRectangle(const Core::C2DRectangle& rect);

private:
    explicit CSimple2DRegion(Platform::Graphics::CNativeRegion* shape) : m_pShape(shape) {}

    Platform::Graphics::CNativeRegion* m_pShape;
};

} // namespace Graphics
} // namespace Zarvo
