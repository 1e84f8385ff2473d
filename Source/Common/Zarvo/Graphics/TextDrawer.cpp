#include "Zarvo/Graphics/TextDrawer.h"

#include "Zarvo/Graphics/NativeDrawSurface.h"

namespace Zarvo
{
namespace Graphics
{

CTextDrawer::CTextDrawer(Core::TIConstValue<const char*>* text)
    : m_pText(text), m_pFont(CFont::GetDefaultFont().Clone()), m_textChanged(&CTextDrawer::OnTextChanged, this)
{
    m_pText->GetValueChangedEvent().AddListener(&m_textChanged);
    UpdateSize();
}

CTextDrawer::~CTextDrawer()
{
    m_pText->GetValueChangedEvent().RemoveListener(&m_textChanged);
    delete m_pFont;
}

void CTextDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion*) const
{
    const Core::C2DSize size = GetSize();
    const Core::C2DRectangle rect(0, 0, size.width, size.height);
    surface.SaveState();
    surface.SetPenColor(m_textColor);
    surface.SetTextMode(m_bTransparent);
    surface.SetFont(*m_pFont);
    if (!m_bTransparent)
    {
        surface.SetFillColor(m_backgroundColor);
        surface.FillRectangle(rect);
    }
    surface.DrawTextInRect(m_pText->GetValue(), rect, m_format);
    surface.RestoreState();
}

bool CTextDrawer::HitTest(const Core::C2DPoint&) const
{
    return true;
}

bool CTextDrawer::IsTransparent() const
{
    return m_bTransparent;
}

void CTextDrawer::SetFont(const IFont& font)
{
    IFont* clone = font.Clone();
    delete m_pFont;
    m_pFont = clone;
    RequestRedraw();
    UpdateSize();
}

void CTextDrawer::SetTextColor(const CColor& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    RequestRedraw();
}

void CTextDrawer::SetBackgroundColor(const CColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    RequestRedraw();
}

void CTextDrawer::SetTransparent(bool transparent)
{
    if (transparent == m_bTransparent)
        return;
    m_bTransparent = transparent;
    RequestRedraw();
}

int CTextDrawer::GetTextColor() const
{
    return m_textColor.red | (m_textColor.green << 8) | (m_textColor.blue << 16);
}

void CTextDrawer::SetTextFormat(const CTextFormat& format)
{
    m_format = format;
    RequestRedraw();
    UpdateSize();
}

void CTextDrawer::SetAutoSize(bool autoWidth, bool autoHeight)
{
    if (autoWidth == m_bAutoWidth && autoHeight == m_bAutoHeight)
        return;
    m_bAutoWidth = autoWidth;
    m_bAutoHeight = autoHeight;
    UpdateSize();
}

void CTextDrawer::SetAutoSize(bool autoSize)
{
    if (autoSize == m_bAutoWidth && m_bAutoWidth == m_bAutoHeight)
        return;
    m_bAutoWidth = autoSize;
    m_bAutoHeight = autoSize;
    UpdateSize();
}

Core::C2DSize CTextDrawer::MeasureText(int maxWidth, IDrawSurface* surface) const
{
    return MeasureTextWithFont(m_pText->GetValue(), m_format, maxWidth, m_pFont, surface);
}

void CTextDrawer::UpdateSize()
{
    if (!m_bAutoWidth && !m_bAutoHeight)
        return;
    const Core::C2DSize current = GetSize();
    Core::C2DSize size = MeasureText(m_bAutoWidth ? 0 : current.width, nullptr);
    if (!m_bAutoHeight)
        size.height = current.height;
    if (!m_bAutoWidth)
        size.width = current.width;
    SetSize(size);
}

void CTextDrawer::OnTextChanged()
{
    RequestRedraw();
    UpdateSize();
}

} // namespace Graphics
} // namespace Zarvo
