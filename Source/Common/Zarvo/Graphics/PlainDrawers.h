#pragma once

#include "Zarvo/Graphics/DrawSurface.h"
#include "Zarvo/Graphics/GraphicsBase.h"

namespace Zarvo
{
namespace Graphics
{

// The outline of the object's rectangle in one colour (white at first). It
// never takes the mouse and leaves its inside unpainted.
class C2DRectangleGraphics : public C2DGraphicsBase
{
public:
    C2DRectangleGraphics() = default;
    ~C2DRectangleGraphics() override = default;

    void SetColor(const CColor& color);

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) const override;
    // Always false.
    bool HitTest(const Core::C2DPoint& point) const override;
    // Always true.
    bool IsTransparent() const override;

private:
    CColor m_color = {255, 255, 255};
    int m_nLineWidth = 0;
};

// A solid fill in one colour, covering the whole rectangle.
class CColorDrawer : public C2DGraphicsBase
{
public:
    CColorDrawer(const CColor& color, bool hitTestable);
    ~CColorDrawer() override = default;

    void SetColor(const CColor& color);

    // Fills the clip's bounding box when given, else the whole rectangle.
    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) const override;
    // The hit-testable flag, wherever the point.
    bool HitTest(const Core::C2DPoint& point) const override;
    // Always false.
    bool IsTransparent() const override;

private:
    CColor m_color;
    const bool m_bHitTestable;
};

// Draws nothing: the graphics of widgets that are zones over whatever lies
// behind them. Both flags are off until the owner sets them.
class C2DEmptyGraphics : public C2DGraphicsBase
{
public:
    C2DEmptyGraphics() = default;
    ~C2DEmptyGraphics() override = default;

    void SetTransparent(bool transparent) { m_bTransparent = transparent; }
    void SetHitTestable(bool hitTestable) { m_bHitTestable = hitTestable; }

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) const override;
    // When hit-testable: whether the point lies inside (0, 0, size), the
    // right and bottom edges excluded; otherwise false.
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

private:
    bool m_bTransparent = false;
    bool m_bHitTestable = false;
};

} // namespace Graphics
} // namespace Zarvo
