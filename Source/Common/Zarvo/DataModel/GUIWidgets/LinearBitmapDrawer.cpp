#include "Zarvo/DataModel/GUIWidgets/LinearBitmapDrawer.h"

#include "Zarvo/Graphics/Region.h"

#include <algorithm>

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace
{

constexpr float kHitThreshold = 0.2f;

// round(length * value), half up, in double precision as the thumb of a
// bar-and-thumb widget computes it.
int Covered(int length, float value)
{
    return static_cast<int>(static_cast<double>(static_cast<float>(length) * value) + 0.5);
}

} // namespace

CMultiBitmapLinearDrawer::CMultiBitmapLinearDrawer() : m_background(0), m_filled(0)
{
}

void CMultiBitmapLinearDrawer::SetValue(float value)
{
    // A position outside 0..1 would reach past the margins.
    if (!(value > 0.0f))
        value = 0.0f;
    else if (value > 1.0f)
        value = 1.0f;
    if (value == m_fValue)
        return;
    m_fValue = value;
    RequestRedraw();
}

void CMultiBitmapLinearDrawer::SetStateIndex(int index)
{
    if (index == m_nStateIndex)
        return;
    m_nStateIndex = index;
    RequestRedraw();
}

void CMultiBitmapLinearDrawer::SetReversed(bool reversed)
{
    if (reversed == m_bReversed)
        return;
    m_bReversed = reversed;
    RequestRedraw();
}

void CMultiBitmapLinearDrawer::SetHorizontal(bool horizontal)
{
    if (horizontal == m_bHorizontal)
        return;
    m_bHorizontal = horizontal;
    RequestRedraw();
}

void CMultiBitmapLinearDrawer::SetMarginBefore(int margin)
{
    if (margin == m_nMarginBefore)
        return;
    m_nMarginBefore = margin;
    RequestRedraw();
}

void CMultiBitmapLinearDrawer::SetMarginAfter(int margin)
{
    if (margin == m_nMarginAfter)
        return;
    m_nMarginAfter = margin;
    RequestRedraw();
}

void CMultiBitmapLinearDrawer::UpdateSize()
{
    C2DSize size;
    for (const Graphics::CImageCatalog* catalog : {static_cast<const Graphics::CImageCatalog*>(&m_background),
                                                    static_cast<const Graphics::CImageCatalog*>(&m_filled)})
        for (int i = 0; i < catalog->GetCount(); ++i)
        {
            const C2DSize image = catalog->GetImageSize(i);
            size.width = std::max(size.width, image.width);
            size.height = std::max(size.height, image.height);
        }
    SetSize(size);
}

int CMultiBitmapLinearDrawer::BarLength() const
{
    const C2DSize size = GetSize();
    return (m_bHorizontal ? size.width : size.height) - m_nMarginBefore - m_nMarginAfter;
}

void CMultiBitmapLinearDrawer::DrawPiece(const Graphics::CImageCatalog& catalog, Graphics::IDrawSurface& surface,
                                         const C2DRectangle& piece, const C2DRectangle& area) const
{
    if (piece.width <= 0 || piece.height <= 0)
        return;
    const C2DRectangle part = piece.Intersection(area);
    if (part.width <= 0 || part.height <= 0)
        return;
    catalog.DrawPart(m_nStateIndex, surface, part, C2DPoint(part.x, part.y));
}

void CMultiBitmapLinearDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const
{
    const C2DSize size = GetSize();
    const C2DRectangle area = clip != nullptr ? clip->GetBounds() : C2DRectangle(0, 0, size.width, size.height);
    const int before = m_nMarginBefore;
    const int after = m_nMarginAfter;
    const int length = BarLength();
    const int covered = Covered(length, m_fValue);
    const bool empty = m_fValue == 0.0f;
    const bool full = m_fValue == 1.0f;

    // Which image each piece shows, from the start of the range to its end.
    const Graphics::CImageCatalog& background = m_background;
    const Graphics::CImageCatalog& filled = m_filled;
    const Graphics::CImageCatalog& beforeMargin = (empty == m_bReversed) ? filled : background;
    const Graphics::CImageCatalog& firstPart = m_bReversed ? background : filled;
    const Graphics::CImageCatalog& secondPart = m_bReversed ? filled : background;
    const Graphics::CImageCatalog& afterMargin = (full != m_bReversed) ? filled : background;

    if (m_bHorizontal)
    {
        const int height = size.height;
        DrawPiece(beforeMargin, surface, C2DRectangle(0, 0, before, height), area);
        DrawPiece(firstPart, surface, C2DRectangle(before, 0, covered, height), area);
        DrawPiece(secondPart, surface, C2DRectangle(before + covered, 0, length - covered, height), area);
        DrawPiece(afterMargin, surface, C2DRectangle(size.width - after, 0, after, height), area);
    }
    else
    {
        // The range runs upwards: the after margin is at the top.
        const int width = size.width;
        DrawPiece(afterMargin, surface, C2DRectangle(0, 0, width, after), area);
        DrawPiece(secondPart, surface, C2DRectangle(0, after, width, length - covered), area);
        DrawPiece(firstPart, surface, C2DRectangle(0, after + length - covered, width, covered), area);
        DrawPiece(beforeMargin, surface, C2DRectangle(0, size.height - before, width, before), area);
    }
}

bool CMultiBitmapLinearDrawer::HitTest(const C2DPoint& point) const
{
    const C2DSize image = m_background.GetImageSize(m_nStateIndex);
    bool inFilled;
    if (m_bHorizontal)
        inFilled = point.x < Covered(image.width, m_fValue);
    else
        inFilled = point.y >= image.height - Covered(image.height, m_fValue);
    const Graphics::CImageCatalog& catalog = inFilled ? static_cast<const Graphics::CImageCatalog&>(m_filled)
                                                      : static_cast<const Graphics::CImageCatalog&>(m_background);
    return catalog.HitTest(m_nStateIndex, point, C2DPoint(0, 0), kHitThreshold);
}

bool CMultiBitmapLinearDrawer::IsTransparent() const
{
    return m_background.IsTransparent(m_nStateIndex) || m_filled.IsTransparent(m_nStateIndex);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
