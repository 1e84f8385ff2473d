#pragma once

#include "Zarvo/Graphics/GraphicsBase.h"
#include "Zarvo/Graphics/ImageCatalog.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// A bar that shows a position between 0 and 1: the background image
// everywhere and the filled image, of the same geometry, over the part of the
// bar that the position covers. The range runs left to right on a horizontal
// bar and bottom to top on a vertical one; a reversed bar anchors the filled
// part at the end of the range instead of its start. Fixed margins at both
// ends belong wholly to one image or the other. Each image exists once per
// state index; the owner sizes both catalogs to its number of states, fills
// them and picks the state.
//
// Images are drawn unscaled at the drawer's own coordinates: each piece of
// the bar shows the part of its image that lies inside the piece, and
// nothing where the image is smaller or missing.
class CMultiBitmapLinearDrawer : public Graphics::C2DGraphicsBase
{
public:
    CMultiBitmapLinearDrawer();
    ~CMultiBitmapLinearDrawer() override = default;

    // Each setter stores a changed value and raises one redraw request for
    // the whole drawer; an unchanged value raises nothing. The value is
    // bounded to 0..1 (NaN gives 0).
    void SetValue(float value);
    void SetStateIndex(int index);
    void SetReversed(bool reversed);
    void SetHorizontal(bool horizontal);
    void SetMarginBefore(int margin);
    void SetMarginAfter(int margin);

    float GetValue() const { return m_fValue; }
    int GetStateIndex() const { return m_nStateIndex; }
    bool IsReversed() const { return m_bReversed; }
    bool IsHorizontal() const { return m_bHorizontal; }
    int GetMarginBefore() const { return m_nMarginBefore; }
    int GetMarginAfter() const { return m_nMarginAfter; }

    // The largest width and the largest height over every image of both
    // catalogs (0 x 0 without images).
    void UpdateSize();

    Graphics::CDynamicImageCatalog& GetBackgroundCatalog() { return m_background; }
    Graphics::CDynamicImageCatalog& GetFilledCatalog() { return m_filled; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const override;
    // The filled image below the value (left of it, or under it measured from
    // the bottom; the background image's size gives the scale), the
    // background image elsewhere, each by its mask. Margins and the reversed
    // flag play no part.
    bool HitTest(const Core::C2DPoint& point) const override;
    // True when either image of the state lets what lies behind show.
    bool IsTransparent() const override;

private:
    // The length between the margins along the bar.
    int BarLength() const;
    // Draws the catalog's image of the state into the rectangle, cut to the
    // painted area.
    void DrawPiece(const Graphics::CImageCatalog& catalog, Graphics::IDrawSurface& surface,
                   const Core::C2DRectangle& piece, const Core::C2DRectangle& area) const;

    Graphics::CDynamicImageCatalog m_background;
    Graphics::CDynamicImageCatalog m_filled;
    float m_fValue = 0.0f;
    int m_nStateIndex = 0;
    bool m_bReversed = false;
    bool m_bHorizontal = false;
    int m_nMarginBefore = 0;
    int m_nMarginAfter = 0;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
