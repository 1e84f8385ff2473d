#include "Platform/Display/Controls/Look.h"

#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/NativeObject.h"

#include <cmath>
#include <memory>

namespace Platform::Display::Controls
{

namespace
{

struct SFontHolder
{
    Graphics::CNativeFont* font = Graphics::CreateDefaultFont();
    ~SFontHolder()
    {
        if (font)
            Graphics::Release(font);
    }
};

double Component(uint32_t colour, int shift)
{
    return ((colour >> shift) & 0xFF) / 255.0;
}

void SetFill(Graphics::CNativeContext* context, uint32_t colour)
{
    Graphics::SetFillColor(context, Component(colour, 16), Component(colour, 8), Component(colour, 0),
                           Component(colour, 24));
}

} // namespace

Graphics::CNativeFont* GetControlFont()
{
    static SFontHolder holder;
    return holder.font;
}

void FillRect(Graphics::CNativeContext* context, const SRect& rect, uint32_t colour)
{
    if (!context || rect.width <= 0 || rect.height <= 0)
        return;
    SetFill(context, colour);
    Graphics::FillRectangle(context, rect.x, rect.y, rect.width, rect.height);
}

void FrameRect(Graphics::CNativeContext* context, const SRect& rect, uint32_t colour, int width)
{
    if (!context || rect.width <= 0 || rect.height <= 0 || width <= 0)
        return;
    const int w = std::min(width, std::min(rect.width, rect.height));
    FillRect(context, SRect{rect.x, rect.y, rect.width, w}, colour);
    FillRect(context, SRect{rect.x, rect.y + rect.height - w, rect.width, w}, colour);
    FillRect(context, SRect{rect.x, rect.y + w, w, rect.height - 2 * w}, colour);
    FillRect(context, SRect{rect.x + rect.width - w, rect.y + w, w, rect.height - 2 * w}, colour);
}

int MeasureLabel(Graphics::CNativeFont* font, const char* text)
{
    Graphics::CTextMetrics metrics;
    if (!font || !text || !Graphics::MeasureTextLine(font, text, metrics))
        return 0;
    return static_cast<int>(std::ceil(metrics.width));
}

int DrawLabel(Graphics::CNativeContext* context, Graphics::CNativeFont* font, const char* text, const SRect& rect,
              uint32_t colour, EAlign align)
{
    Graphics::CTextMetrics metrics;
    if (!context || !font || !text || !Graphics::MeasureTextLine(font, text, metrics))
        return 0;
    const int width = static_cast<int>(std::ceil(metrics.width));
    double x = rect.x;
    if (align == kAlignCentre)
        x = rect.x + std::floor((rect.width - width) / 2.0);
    else if (align == kAlignRight)
        x = rect.x + rect.width - width;
    const double lineHeight = metrics.ascent + metrics.descent;
    const double baseline = rect.y + std::round((rect.height - lineHeight) / 2.0 + metrics.ascent);
    Graphics::SaveState(context);
    Graphics::ClipToRectangle(context, rect.x, rect.y, rect.width, rect.height);
    Graphics::SetStrokeColor(context, Component(colour, 16), Component(colour, 8), Component(colour, 0),
                             Component(colour, 24));
    Graphics::DrawTextLine(context, font, text, false, true, x, baseline);
    Graphics::RestoreState(context);
    return width;
}

} // namespace Platform::Display::Controls
