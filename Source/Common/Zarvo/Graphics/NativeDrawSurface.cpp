#include "Zarvo/Graphics/NativeDrawSurface.h"

#include "Zarvo/Graphics/DIBSurface.h"
#include "Zarvo/Graphics/Font.h"
#include "Zarvo/Graphics/Image.h"

#include "Platform/Graphics/Font.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Zarvo
{
namespace Graphics
{

namespace PG = Platform::Graphics;

namespace
{

double Component(std::uint8_t byte)
{
    return static_cast<double>(byte * kColorByteScale);
}

constexpr float kPi = 3.14159265358979323846f;

// The angle in radians, rounded to single precision, with |cos| and |sin|
// computed in single precision.
void AngleTerms(float angle, float& radians, double& c, double& s)
{
    radians = angle * (1.0f / 180.0f) * kPi;
    c = std::fabs(std::cos(radians));
    s = std::fabs(std::sin(radians));
}

float FontAngle(const IFont* font)
{
    if (font == nullptr)
        return 0.0f;
    // A non-finite angle would give a non-finite rotation and sizes that no
    // int holds: it counts as 0.
    const float angle = font->GetAngle();
    return std::isfinite(angle) ? angle : 0.0f;
}

} // namespace

CTextRotation ComputeTextRotation(float angle, int width, int height, double inkHeight)
{
    const double W = width;
    const double H = height;
    CTextRotation r = {W, H, 0.0, 0.0, 0.0};
    if (!std::isfinite(angle) || angle == 0.0f)
        return r;
    float a;
    double c, s;
    AngleTerms(angle, a, c, s);
    if (std::fabs(c - s) >= 1e-6)
    {
        r.boxWidth = (c * W - s * H) / (c * c - s * s);
        r.boxHeight = (c * H - s * W) / (c * c - s * s);
    }
    else
    {
        r.boxHeight = inkHeight;
        r.boxWidth = H / c - r.boxHeight;
    }
    const float t = std::fmod(angle + 360.0f, 360.0f);
    if (t <= 90.0f)
    {
        r.translateY = r.boxWidth * s;
    }
    else if (t <= 180.0f)
    {
        r.translateX = r.boxWidth * c;
        r.translateY = H;
    }
    else if (t <= 270.0f)
    {
        r.translateX = W;
        r.translateY = H - s * r.boxWidth;
    }
    else if (t <= 360.0f)
    {
        r.translateX = W - r.boxWidth * c;
    }
    // Counter-clockwise on the screen, whose y runs downwards.
    r.radians = static_cast<double>(angle * (-1.0f / 180.0f) * kPi);
    return r;
}

CDrawSurface::CDrawSurface(CNativeContext* context) : m_pContext(context)
{
}

CDrawSurface::~CDrawSurface()
{
    DestroyBitmapView();
    PG::Release(m_pContext);
    delete m_pFont;
}

void CDrawSurface::AttachContext(CNativeContext* context)
{
    DestroyBitmapView();
    PG::Release(m_pContext);
    m_pContext = context;
}

void CDrawSurface::DestroyBitmapView()
{
    if (m_pBitmapView == nullptr)
        return;
    m_pBitmapView->DetachContext();
    delete m_pBitmapView;
    m_pBitmapView = nullptr;
}

CNativeContext* CDrawSurface::GetNativeContext()
{
    return m_pContext;
}

void CDrawSurface::SetPenColor(const CColor& color)
{
    PG::SetStrokeColor(m_pContext, Component(color.red), Component(color.green), Component(color.blue), 1.0);
    m_penColor = color;
}

void CDrawSurface::SetPenWidth(int)
{
}

void CDrawSurface::SetPenStyle(int)
{
}

void CDrawSurface::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to)
{
    PG::StrokeLineSegment(m_pContext, from.x + 0.5, from.y + 0.5, to.x + 0.5, to.y + 0.5);
}

void CDrawSurface::DrawPolyline(const Core::C2DPoint* points, int count)
{
    if (points == nullptr)
        return;
    for (int i = 0; i + 1 < count; ++i)
        DrawLine(points[i], points[i + 1]);
}

void CDrawSurface::DrawPoint(const Core::C2DPoint& point)
{
    // Half a pixel long across the pixel's centre.
    PG::StrokeLineSegment(m_pContext, point.x + 1.0, point.y + 0.5, point.x + 0.5, point.y + 0.5);
}

void CDrawSurface::DrawPoints(const Core::C2DPoint* points, int count)
{
    if (points == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        DrawPoint(points[i]);
}

void CDrawSurface::DrawRectangle(const Core::C2DRectangle& rect)
{
    if (rect.width == 0 || rect.height == 0)
        return;
    const int right = rect.x + rect.width - 1;
    const int bottom = rect.y + rect.height - 1;
    DrawLine(Core::C2DPoint(rect.x, rect.y), Core::C2DPoint(right, rect.y));
    DrawLine(Core::C2DPoint(right, rect.y), Core::C2DPoint(right, bottom));
    DrawLine(Core::C2DPoint(right, bottom), Core::C2DPoint(rect.x, bottom));
    DrawLine(Core::C2DPoint(rect.x, bottom), Core::C2DPoint(rect.x, rect.y));
}

void CDrawSurface::DrawLineF(const C2DFloatPoint& from, const C2DFloatPoint& to)
{
    PG::StrokeLineSegment(m_pContext, double(from.x) + 0.5, double(from.y) + 0.5, double(to.x) + 0.5,
                          double(to.y) + 0.5);
}

void CDrawSurface::DrawPolylineF(const C2DFloatPoint* points, int count)
{
    if (points == nullptr)
        return;
    for (int i = 0; i + 1 < count; ++i)
        DrawLineF(points[i], points[i + 1]);
}

void CDrawSurface::DrawPointF(const C2DFloatPoint& point)
{
    PG::StrokeLineSegment(m_pContext, double(point.x) + 1.0, double(point.y) + 0.5, double(point.x) + 0.5,
                          double(point.y) + 0.5);
}

void CDrawSurface::DrawPointsF(const C2DFloatPoint* points, int count)
{
    if (points == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        DrawPointF(points[i]);
}

void CDrawSurface::SetFillColor(const CColor& color)
{
    PG::SetFillColor(m_pContext, Component(color.red), Component(color.green), Component(color.blue), 1.0);
}

void CDrawSurface::FillRectangle(const Core::C2DRectangle& rect)
{
    PG::FillRectangle(m_pContext, rect.x, rect.y, rect.width, rect.height);
}

void CDrawSurface::DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                             const Core::C2DSize& size)
{
    PG::DrawImage(m_pContext, image.GetNativeImage(), source.x, source.y, size.width, size.height, destination.x,
                  destination.y, size.width, size.height);
}

void CDrawSurface::DrawImageAlpha(const IImage& image, const Core::C2DPoint& source,
                                  const Core::C2DPoint& destination, const Core::C2DSize& size, unsigned char alpha)
{
    SaveState();
    PG::SetAlpha(m_pContext, static_cast<double>(alpha * kColorByteScale));
    DrawImage(image, source, destination, size);
    RestoreState();
}

void CDrawSurface::DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
                                      const Core::C2DRectangle& destination)
{
    PG::DrawImage(m_pContext, image.GetNativeImage(), source.x, source.y, source.width, source.height,
                  destination.x, destination.y, destination.width, destination.height);
}

void CDrawSurface::DrawBitmap(IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                              const Core::C2DSize& size)
{
    PG::DrawBitmap(m_pContext, bitmap.GetNativeContext(), source.x, source.y, size.width, size.height,
                   destination.x, destination.y, size.width, size.height);
}

void CDrawSurface::DrawBitmapAlpha(IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                                   const Core::C2DSize& size, unsigned char alpha)
{
    SaveState();
    PG::SetAlpha(m_pContext, static_cast<double>(alpha * kColorByteScale));
    DrawBitmap(bitmap, source, destination, size);
    RestoreState();
}

void CDrawSurface::DrawBitmapStretched(IBitmap& bitmap, const Core::C2DRectangle& source,
                                       const Core::C2DRectangle& destination)
{
    PG::DrawBitmap(m_pContext, bitmap.GetNativeContext(), source.x, source.y, source.width, source.height,
                   destination.x, destination.y, destination.width, destination.height);
}

void CDrawSurface::DrawText(const char* text, const Core::C2DPoint& topLeft)
{
    if (m_pFont == nullptr || m_pContext == nullptr)
        return;
    PG::CTextMetrics metrics;
    if (!PG::MeasureTextLine(m_pFont->GetNativeFont(), text, metrics))
        return;
    if (!m_bTransparentText)
        FillRectangle(Core::C2DRectangle(topLeft.x, topLeft.y, static_cast<int>(std::ceil(metrics.width)),
                                         static_cast<int>(std::ceil(metrics.ascent + metrics.descent))));
    PG::DrawTextLine(m_pContext, m_pFont->GetNativeFont(), text, m_pFont->IsUnderline(),
                     m_pFont->GetQuality() != 3, topLeft.x, topLeft.y + metrics.ascent);
}

void CDrawSurface::DrawTextBlockInRect(const char* text, const Core::C2DRectangle& rect, const CTextFormat& format)
{
    const CNativeFont* font = m_pFont->GetNativeFont();
    const double wrap = (format.flags & CTextFormat::kWordBreak) != 0 ? std::max(rect.width, 0) : 0.0;
    double width, height;
    if (!PG::MeasureTextBlock(font, text, wrap, width, height))
        return;
    if (!m_bTransparentText)
        FillRectangle(rect);
    double top;
    switch (format.verticalAlign)
    {
    case 0:
        top = 0.0;
        break;
    case 2:
        top = rect.height - height;
        break;
    default:
        top = (rect.height - height) * 0.5;
        break;
    }
    // Wrapped lines are aligned inside the cell's width; unwrapped ones
    // inside the widest line, which is placed in the cell.
    double left = 0.0;
    if (wrap <= 0.0)
    {
        switch (format.horizontalAlign)
        {
        case 0:
            break;
        case 2:
            left = rect.width - width;
            break;
        default:
            left = (rect.width - width) * 0.5;
            break;
        }
    }
    PG::SaveState(m_pContext);
    PG::ClipToRectangle(m_pContext, rect.x, rect.y, rect.width, rect.height);
    PG::DrawTextBlock(m_pContext, font, text, m_pFont->IsUnderline(), m_pFont->GetQuality() != 3, rect.x + left,
                      rect.y + top, wrap, format.horizontalAlign);
    PG::RestoreState(m_pContext);
}

void CDrawSurface::DrawTextInRect(const char* text, const Core::C2DRectangle& rect, const CTextFormat& format)
{
    if (m_pFont == nullptr || m_pContext == nullptr)
        return;
    if ((format.flags & CTextFormat::kSingleLine) == 0)
    {
        DrawTextBlockInRect(text, rect, format);
        return;
    }
    const CNativeFont* font = m_pFont->GetNativeFont();
    PG::CTextMetrics metrics;
    if (!PG::MeasureTextLine(font, text, metrics))
        return;
    if (!m_bTransparentText)
        FillRectangle(rect);

    PG::SaveState(m_pContext);
    PG::Translate(m_pContext, rect.x, rect.y);
    const CTextRotation rotation = ComputeTextRotation(FontAngle(m_pFont), rect.width, rect.height,
                                                       metrics.inkHeight);
    if (rotation.radians != 0.0)
    {
        PG::Translate(m_pContext, rotation.translateX, rotation.translateY);
        PG::Rotate(m_pContext, rotation.radians);
    }
    double vertical;
    switch (format.verticalAlign)
    {
    case 0:
        vertical = metrics.ascent;
        break;
    case 2:
        vertical = rotation.boxHeight - metrics.descent;
        break;
    default:
        vertical = (rotation.boxHeight - metrics.ascent - metrics.descent) * 0.5 + metrics.ascent;
        break;
    }
    double horizontal;
    switch (format.horizontalAlign)
    {
    case 0:
        horizontal = 0.0;
        break;
    case 2:
        horizontal = rotation.boxWidth - metrics.width;
        break;
    default:
        horizontal = (rotation.boxWidth - metrics.width) * 0.5;
        break;
    }
    PG::DrawTextLine(m_pContext, font, text, m_pFont->IsUnderline(), m_pFont->GetQuality() != 3, horizontal,
                     vertical);
    PG::RestoreState(m_pContext);
}

void CDrawSurface::SetFont(const IFont& font)
{
    IFont* clone = font.Clone();
    delete m_pFont;
    m_pFont = clone;
}

void CDrawSurface::SetTextMode(bool transparent)
{
    m_bTransparentText = transparent;
}

Core::C2DSize CDrawSurface::MeasureText(const char* text)
{
    const Core::C2DSize size = MeasureTextUnrotated(text);
    const float angle = FontAngle(m_pFont);
    if (angle == 0.0f)
        return size;
    float a;
    double c, s;
    AngleTerms(angle, a, c, s);
    const double w = size.width;
    const double h = size.height;
    return Core::C2DSize(static_cast<int>(w * c + h * s + 0.5), static_cast<int>(w * s + h * c + 0.5));
}

Core::C2DSize CDrawSurface::MeasureText(const char* text, const CTextFormat& format, int maxWidth)
{
    if ((format.flags & CTextFormat::kSingleLine) != 0)
        return MeasureText(text);
    // Several lines: broken at line breaks and, with word break and a
    // width to wrap at, between words.
    if (m_pFont == nullptr)
        return Core::C2DSize();
    const double wrap = (format.flags & CTextFormat::kWordBreak) != 0 && maxWidth > 0 ? maxWidth : 0.0;
    double width, height;
    if (!PG::MeasureTextBlock(m_pFont->GetNativeFont(), text, wrap, width, height))
        return Core::C2DSize();
    return Core::C2DSize(static_cast<int>(std::min(std::ceil(width), 1.0e6)),
                         static_cast<int>(std::min(std::ceil(height), 1.0e6)));
}

// Measuring needs no context: a surface whose context was taken back still
// measures.
Core::C2DSize CDrawSurface::MeasureTextUnrotated(const char* text)
{
    if (m_pFont == nullptr)
        return Core::C2DSize();
    PG::CTextMetrics metrics;
    if (!PG::MeasureTextLine(m_pFont->GetNativeFont(), text, metrics))
        return Core::C2DSize();
    return Core::C2DSize(static_cast<int>(std::ceil(metrics.width)),
                         static_cast<int>(std::ceil(metrics.ascent + metrics.descent)));
}

void CDrawSurface::Translate(const Core::C2DPoint& offset)
{
    PG::Translate(m_pContext, offset.x, offset.y);
}

Core::C2DPoint CDrawSurface::GetOrigin()
{
    double tx, ty;
    PG::GetTranslation(m_pContext, tx, ty);
    // Rounded to the nearest pixel also below zero: truncating tx + 0.5
    // would put a translation of -1 at 0, and the software primitives one
    // pixel beside the clip.
    return Core::C2DPoint(static_cast<int>(std::floor(tx + 0.5)), static_cast<int>(std::floor(ty + 0.5)));
}

Core::C2DRectangle CDrawSurface::GetClipBox()
{
    double x1, y1, x2, y2;
    PG::GetClipExtents(m_pContext, x1, y1, x2, y2);
    return Core::C2DRectangle(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1 + 0.5),
                              static_cast<int>(y2 - y1 + 0.5));
}

void CDrawSurface::ClipToRectangle(const Core::C2DRectangle& rect)
{
    PG::ClipToRectangle(m_pContext, rect.x, rect.y, rect.width, rect.height);
}

void CDrawSurface::SaveState()
{
    PG::SaveState(m_pContext);
    m_penStack.push_back(m_penColor);
}

void CDrawSurface::RestoreState()
{
    PG::RestoreState(m_pContext);
    if (!m_penStack.empty())
    {
        m_penColor = m_penStack.back();
        m_penStack.pop_back();
    }
}

IBitmap* CDrawSurface::GetBitmap()
{
    if (PG::GetBitmapData(m_pContext) == nullptr)
        return nullptr;
    if (m_pBitmapView != nullptr && m_pBitmapView->GetNativeContext() != m_pContext)
    {
        m_pBitmapView->DetachContext();
        m_pBitmapView->AttachContext(m_pContext);
    }
    if (m_pBitmapView == nullptr)
        m_pBitmapView = new CBitmapAdapter(m_pContext);
    return m_pBitmapView;
}

const IBitmap* CDrawSurface::GetBitmap() const
{
    return const_cast<CDrawSurface*>(this)->GetBitmap();
}

CNativeContext* CDrawSurface::DetachContext()
{
    CNativeContext* context = m_pContext;
    m_pContext = nullptr;
    DestroyBitmapView();
    return context;
}

CBitmapSurface::CBitmapSurface(CNativeContext* context) : CDrawSurface(nullptr), m_bitmap(context)
{
    AttachContext(context);
}

CBitmapSurface::~CBitmapSurface()
{
    m_bitmap.DetachContext();
}

IBitmap* CBitmapSurface::GetBitmap()
{
    // The view lives as long as the surface holds the context.
    return GetNativeContext() != nullptr ? &m_bitmap : nullptr;
}

const IBitmap* CBitmapSurface::GetBitmap() const
{
    return const_cast<CBitmapSurface*>(this)->GetBitmap();
}

CBitmapSurface* CreateBitmapSurface(CNativeContext* context)
{
    if (PG::GetBitmapData(context) == nullptr)
        return nullptr;
    switch (PG::GetBitmapBitsPerPixel(context))
    {
    case 8:
        return new TDIBSurface<CDIB8MonoIterator>(context);
    case 16:
        return new TDIBSurface<CDIB16BGRIterator>(context);
    case 24:
        return new TDIBSurface<CDIB24BGRIterator>(context);
    case 32:
        return new TDIBSurface<CDIB32BGRIterator>(context);
    default:
        return new CBitmapSurface(context);
    }
}

IDrawSurface* CreateDrawSurface(CNativeContext* context)
{
    if (context == nullptr)
        return nullptr;
    if (CBitmapSurface* surface = CreateBitmapSurface(context))
        return surface;
    return new CDrawSurface(context);
}

Core::C2DSize GetBitmapContextSize(CNativeContext* context)
{
    return Core::C2DSize(PG::GetContextWidth(context), PG::GetContextHeight(context));
}

Core::C2DSize MeasureTextWithFont(const char* text, const CTextFormat& format, int maxWidth, const IFont* font,
                                  IDrawSurface* surface)
{
    std::unique_ptr<CDIBBitmap> scratch;
    std::unique_ptr<IDrawSurface> scratchSurface;
    if (surface == nullptr)
    {
        scratch.reset(new CDIBBitmap(Core::C2DSize(2, 2), 32));
        scratchSurface.reset(scratch->GetDrawSurface());
        surface = scratchSurface.get();
        if (surface == nullptr)
            return Core::C2DSize();
    }
    surface->SaveState();
    if (font != nullptr)
        surface->SetFont(*font);
    const Core::C2DSize size = surface->MeasureText(text, format, maxWidth);
    surface->RestoreState();
    return size;
}

} // namespace Graphics
} // namespace Zarvo
