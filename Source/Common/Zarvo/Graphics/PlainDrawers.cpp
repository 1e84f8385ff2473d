#include "Zarvo/Graphics/PlainDrawers.h"

#include "Zarvo/Graphics/Region.h"

namespace Zarvo
{
namespace Graphics
{

void C2DRectangleGraphics::SetColor(const CColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    RequestRedraw();
}

void C2DRectangleGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion*) const
{
    const Core::C2DSize size = GetSize();
    if (size.width == 0 && size.height == 0)
        return;
    surface.SetTextMode(true);
    surface.SetPenColor(m_color);
    surface.SetPenWidth(m_nLineWidth);
    surface.DrawRectangle(Core::C2DRectangle(0, 0, size.width, size.height));
}

bool C2DRectangleGraphics::HitTest(const Core::C2DPoint&) const
{
    return false;
}

bool C2DRectangleGraphics::IsTransparent() const
{
    return true;
}

CColorDrawer::CColorDrawer(const CColor& color, bool hitTestable) : m_color(color), m_bHitTestable(hitTestable)
{
}

void CColorDrawer::SetColor(const CColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    RequestRedraw();
}

void CColorDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* clip) const
{
    Core::C2DRectangle rect;
    if (clip != nullptr)
    {
        rect = clip->GetBounds();
    }
    else
    {
        const Core::C2DSize size = GetSize();
        rect.Set(0, 0, size.width, size.height);
    }
    surface.SetFillColor(m_color);
    surface.FillRectangle(rect);
}

bool CColorDrawer::HitTest(const Core::C2DPoint&) const
{
    return m_bHitTestable;
}

bool CColorDrawer::IsTransparent() const
{
    return false;
}

void C2DEmptyGraphics::Draw(IDrawSurface&, const ISimple2DRegion*) const
{
}

bool C2DEmptyGraphics::HitTest(const Core::C2DPoint& point) const
{
    const Core::C2DSize size = GetSize();
    return m_bHitTestable && point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height;
}

bool C2DEmptyGraphics::IsTransparent() const
{
    return m_bTransparent;
}

} // namespace Graphics
} // namespace Zarvo
