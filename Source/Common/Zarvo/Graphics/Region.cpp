#include "Zarvo/Graphics/Region.h"

#include "Platform/Graphics/Region.h"

namespace Zarvo
{
namespace Graphics
{

namespace PG = Platform::Graphics;

CSimple2DRegion::CSimple2DRegion(const Core::C2DRectangle& rect)
    : m_pShape(PG::CreateRegion(rect.x, rect.y, rect.width, rect.height))
{
}

CSimple2DRegion::~CSimple2DRegion()
{
    PG::DestroyRegion(m_pShape);
}

Core::C2DRectangle CSimple2DRegion::GetBounds() const
{
    Core::C2DRectangle bounds;
    PG::GetRegionBounds(m_pShape, bounds.x, bounds.y, bounds.width, bounds.height);
    return bounds;
}

bool CSimple2DRegion::IsEmpty() const
{
    return PG::IsRegionEmpty(m_pShape);
}

ISimple2DRegion* CSimple2DRegion::Clone() const
{
    if (m_pShape == nullptr)
        return new CSimple2DRegion(Core::C2DRectangle());
    return new CSimple2DRegion(PG::CopyRegion(m_pShape));
}

void CSimple2DRegion::Intersect(const Core::C2DRectangle& rect)
{
    PG::IntersectRegion(m_pShape, rect.x, rect.y, rect.width, rect.height);
}

void CSimple2DRegion::Offset(const Core::C2DPoint& offset)
{
    PG::OffsetRegion(m_pShape, offset.x, offset.y);
}

Core::C2DRectangle CSimple2DRegion::GetIntersectionBounds(const Core::C2DRectangle& rect) const
{
    if (m_pShape == nullptr)
        return Core::C2DRectangle();
    CSimple2DRegion intersection(PG::CopyRegion(m_pShape));
    intersection.Intersect(rect);
    return intersection.GetBounds();
}

void CSimple2DRegion::AddRectangle(const Core::C2DRectangle& rect)
{
    PG::UniteRegion(m_pShape, rect.x, rect.y, rect.width, rect.height);
}

} // namespace Graphics
} // namespace Zarvo
