#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Value.h"
#include "Zarvo/Graphics/DrawSurface.h"
#include "Zarvo/Graphics/Font.h"
#include "Zarvo/Graphics/GraphicsBase.h"

namespace Zarvo
{
namespace Graphics
{

// The current text of an observable text value, drawn in the object's
// rectangle in a font, a text colour, an optional opaque background and a
// text format. It follows the value: a change of the text redraws it and,
// with auto width or auto height on, sizes it to the text.
class CTextDrawer : public C2DGraphicsBase
{
public:
    // The value must outlive the drawer. Starts with a clone of the default
    // font, black text on an opaque black background, a single centred line,
    // and auto width and height on.
    explicit CTextDrawer(Core::TIConstValue<const char*>* text);
    ~CTextDrawer() override;

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) const override;
    // Always true.
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

    // The drawer keeps the font.
    IFont& GetFont() const { return *m_pFont; }
    // Keeps a clone; always redraws, then sizes.
    void SetFont(const IFont& font);
    void SetTextColor(const CColor& color);
    void SetBackgroundColor(const CColor& color);
    void SetTransparent(bool transparent);
    // R | G << 8 | B << 16.
    int GetTextColor() const;
    // Always redraws, then sizes.
    void SetTextFormat(const CTextFormat& format);
    CTextFormat GetTextFormat() const { return m_format; }
    void SetAutoSize(bool autoWidth, bool autoHeight);
    void SetAutoSize(bool autoSize);

    // The size of the current text in the drawer's font and format, on the
    // surface or, without one, on a scratch bitmap.
    Core::C2DSize MeasureText(int maxWidth, IDrawSurface* surface) const;
    // Sizes the drawer to the text in the directions that follow it.
    void UpdateSize();

private:
    void OnTextChanged();

    Core::TIConstValue<const char*>* m_pText;
    IFont* m_pFont;
    CTextFormat m_format;
    CColor m_textColor = {0, 0, 0};
    CColor m_backgroundColor = {0, 0, 0};
    bool m_bTransparent = false;
    bool m_bAutoWidth = true;
    bool m_bAutoHeight = true;
    Core::TCommand<CTextDrawer> m_textChanged;
};

} // namespace Graphics
} // namespace Zarvo
