#include "Zarvo/DataModel/GUIWidgets/ImageGroupBox.h"

#include "Zarvo/Graphics/Region.h"

#include <algorithm>
#include <memory>

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using namespace GroupBox;

CImageGroupBoxGraphics::CImageGroupBoxGraphics()
{
    for (int i = kTop; i <= kCenter; ++i)
        m_pieces[i].SetDrawMode(Graphics::CImageGraphics::kTiled);
}

CImageGroupBoxGraphics::~CImageGroupBoxGraphics() = default;

void CImageGroupBoxGraphics::SetPieceImage(int index, const Graphics::ISharedImage& image,
                                           const Graphics::ISharedBitmap* mask)
{
    if (!IsPiece(index))
        return;
    m_pieces[index].SetMaskedImage(image, mask);
    RequestRedraw();
}

void CImageGroupBoxGraphics::SetPieceAlphaImage(int index, const Graphics::ISharedImage& image,
                                                const Graphics::ISharedBitmap* mask, unsigned char alpha)
{
    if (!IsPiece(index))
        return;
    m_pieces[index].SetAlphaImage(image, mask, alpha);
    RequestRedraw();
}

void CImageGroupBoxGraphics::SetSize(const C2DSize& size)
{
    Graphics::C2DGraphicsBase::SetSize(size);
    LayOut();
}

void CImageGroupBoxGraphics::LayOut()
{
    C2DSize s[kPieceCount];
    for (int i = 0; i < kPieceCount; ++i)
        s[i] = m_pieces[i].GetImageSize();
    const C2DSize box = GetSize();
    const int W = box.width;
    const int H = box.height;
    auto cell = [this](int i, C2DPoint position, C2DSize size)
    {
        m_positions[i] = position;
        m_sizes[i] = size;
        m_pieces[i].SetSize(size);
    };
    cell(kTopLeft, C2DPoint(0, 0), s[kTopLeft]);
    cell(kTopRight, C2DPoint(W - s[kTopRight].width, 0), s[kTopRight]);
    cell(kBottomLeft, C2DPoint(0, H - s[kBottomLeft].height), s[kBottomLeft]);
    cell(kBottomRight, C2DPoint(W - s[kBottomRight].width, H - s[kBottomRight].height), s[kBottomRight]);
    cell(kTop, C2DPoint(s[kTopLeft].width, 0),
         C2DSize(std::max(0, W - s[kTopLeft].width - s[kTopRight].width), s[kTop].height));
    cell(kLeft, C2DPoint(0, s[kTopLeft].height),
         C2DSize(s[kLeft].width, std::max(0, H - s[kTopLeft].height - s[kBottomLeft].height)));
    cell(kRight, C2DPoint(W - s[kRight].width, s[kTopRight].height),
         C2DSize(s[kRight].width, std::max(0, H - s[kTopRight].height - s[kBottomRight].height)));
    cell(kBottom, C2DPoint(s[kBottomLeft].width, H - s[kBottom].height),
         C2DSize(std::max(0, W - s[kBottomLeft].width - s[kBottomRight].width), s[kBottom].height));
    cell(kCenter, C2DPoint(s[kLeft].width, s[kTop].height),
         C2DSize(std::max(0, W - s[kLeft].width - s[kRight].width),
                 std::max(0, H - s[kTop].height - s[kBottom].height)));
}

C2DRectangle CImageGroupBoxGraphics::GetCell(int index) const
{
    if (!IsPiece(index))
        return C2DRectangle();
    return C2DRectangle(m_positions[index].x, m_positions[index].y, m_sizes[index].width, m_sizes[index].height);
}

void CImageGroupBoxGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const
{
    const C2DSize box = GetSize();
    std::unique_ptr<Graphics::ISimple2DRegion> region(
        clip != nullptr ? clip->Clone() : new Graphics::CSimple2DRegion(C2DRectangle(0, 0, box.width, box.height)));
    for (int i = 0; i < kPieceCount; ++i)
    {
        const C2DRectangle cell = GetCell(i);
        std::unique_ptr<Graphics::ISimple2DRegion> part(region->Clone());
        part->Intersect(cell);
        if (part->IsEmpty())
            continue;
        const C2DPoint position = m_positions[i];
        part->Offset(C2DPoint(-position.x, -position.y));
        // The piece paints only its own cell, so a corner larger than its
        // place cannot spill over its neighbours.
        surface.SaveState();
        surface.Translate(position);
        surface.ClipToRectangle(part->GetBounds());
        m_pieces[i].Draw(surface, part.get());
        surface.RestoreState();
    }
}

bool CImageGroupBoxGraphics::HitTest(const C2DPoint& point) const
{
    for (int i = 0; i < kPieceCount; ++i)
    {
        const C2DPoint local(point.x - m_positions[i].x, point.y - m_positions[i].y);
        if (local.x < 0 || local.y < 0 || local.x >= m_sizes[i].width || local.y >= m_sizes[i].height)
            continue;
        if (m_pieces[i].HitTest(local))
            return true;
    }
    return false;
}

bool CImageGroupBoxGraphics::IsTransparent() const
{
    for (const Graphics::CImageGraphics& piece : m_pieces)
    {
        if (piece.IsTransparent())
            return true;
    }
    return LeavesGaps();
}

bool CImageGroupBoxGraphics::LeavesGaps() const
{
    int filled = 0;
    for (const Graphics::CImageGraphics& piece : m_pieces)
    {
        const C2DSize size = piece.GetImageSize();
        if (size.width > 0 && size.height > 0)
            ++filled;
    }
    const C2DSize centre = m_pieces[kCenter].GetImageSize();
    const bool centreOnly = filled == 1 && centre.width > 0 && centre.height > 0;
    return !(filled == kPieceCount || centreOnly);
}

CGUIImageGroupBox::CGUIImageGroupBox()
{
    ConnectGraphics();
    SetHitTestEnabled(false);
}

CGUIImageGroupBox::~CGUIImageGroupBox()
{
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
