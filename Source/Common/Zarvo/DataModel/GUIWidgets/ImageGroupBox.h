#pragma once

#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/Graphics/GraphicsBase.h"
#include "Zarvo/Graphics/ImageDrawers.h"

// A decorative frame drawn from nine images, four corners, four edges and a
// centre, that stretches to any size by tiling the edges and the centre. It
// has no value and takes no pointer: widgets laid over it get the clicks.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

namespace GroupBox
{
// The pieces, by index.
enum EPiece
{
    kTopLeft = 0,
    kTopRight = 1,
    kBottomLeft = 2,
    kBottomRight = 3,
    kTop = 4,
    kLeft = 5,
    kRight = 6,
    kBottom = 7,
    kCenter = 8,
    kPieceCount = 9,
};
} // namespace GroupBox

// The nine pieces and the cell each one fills. Corners draw their image
// once at their cell's origin; edges and the centre repeat theirs over
// their cell. Every SetSize lays the cells out again from the pieces' image
// sizes; corners are not clamped, so in a box smaller than two corners they
// overlap (the later piece on top) or reach outside.
class CImageGroupBoxGraphics : public Graphics::C2DGraphicsBase
{
public:
    CImageGroupBoxGraphics();
    ~CImageGroupBoxGraphics() override;

    // The image of one piece (0 .. 8; others are ignored), then a redraw of
    // the whole box. The cells follow at the next SetSize.
    void SetPieceImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
    void SetPieceAlphaImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                            unsigned char alpha);

    // Stores the size (as the base does) and lays the cells out, also when
    // the size is unchanged.
    void SetSize(const Core::C2DSize& size) override;
    using Graphics::C2DGraphicsBase::GetSize;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const override;
    bool HitTest(const Core::C2DPoint& point) const override;
    // Any transparent piece (an empty one included) makes the box
    // transparent; otherwise LeavesGaps decides.
    bool IsTransparent() const override;
    // False when all nine pieces have an image, or when the centre is the
    // only one that has; true otherwise.
    bool LeavesGaps() const;

    // The cell of a piece, in the box's coordinates.
    Core::C2DRectangle GetCell(int index) const;
    Graphics::CImageGraphics& GetPiece(int index) { return m_pieces[index]; }

private:
    static bool IsPiece(int index) { return index >= 0 && index < GroupBox::kPieceCount; }
    void LayOut();

    Graphics::CImageGraphics m_pieces[GroupBox::kPieceCount];
    Core::C2DPoint m_positions[GroupBox::kPieceCount];
    Core::C2DSize m_sizes[GroupBox::kPieceCount];
};

class CGUIImageGroupBox : public GUI::CLightWidget
{
public:
    // Not mouse-sensitive: the pointer's search passes the box by.
    CGUIImageGroupBox();
    ~CGUIImageGroupBox() override;

    CImageGroupBoxGraphics& GetBoxGraphics() { return m_graphics; }
    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;

private:
    CImageGroupBoxGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
