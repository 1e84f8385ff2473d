#include "Zarvo/Graphics/NativeDrawSurface.h"

#include "Zarvo/Graphics/DIBSurface.h"
#include "Zarvo/Graphics/Image.h"

#include <cmath>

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

} // namespace

CDrawSurface::CDrawSurface(CNativeContext* context) : m_pContext(context)
{
}

CDrawSurface::~CDrawSurface()
{
    DestroyBitmapView();
    PG::Release(m_pContext);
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

// Text needs a font; the surface holds none yet, so text draws nothing and
// measures (0, 0).
void CDrawSurface::DrawText(const char*, const Core::C2DPoint&)
{
}

void CDrawSurface::DrawTextInRect(const char*, const Core::C2DRectangle&, const CTextFormat&)
{
}

void CDrawSurface::SetFont(const IFont&)
{
}

void CDrawSurface::SetTextMode(bool transparent)
{
    m_bTransparentText = transparent;
}

Core::C2DSize CDrawSurface::MeasureText(const char* text)
{
    return MeasureTextUnrotated(text);
}

Core::C2DSize CDrawSurface::MeasureText(const char* text, const CTextFormat& format, int)
{
    if ((format.flags & CTextFormat::kSingleLine) == 0)
        return Core::C2DSize();
    return MeasureText(text);
}

Core::C2DSize CDrawSurface::MeasureTextUnrotated(const char*)
{
    return Core::C2DSize();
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

} // namespace Graphics
} // namespace Zarvo
