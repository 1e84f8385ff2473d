#pragma once

#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/DrawSurface.h"

#include <deque>

namespace Zarvo
{
namespace Graphics
{

// The drawing surface on a native context: lines, fills, images and bitmaps
// drawn by the context. Only the pen colour is stacked by the surface; every
// other piece of state lives in the context.
class CDrawSurface : public virtual IAdaptedDrawSurface
{
public:
    // Holds the context as given, without retaining it: the caller either
    // hands over a reference or takes the context back with DetachContext
    // before deleting the surface.
    explicit CDrawSurface(CNativeContext* context);
    CDrawSurface(const CDrawSurface&) = delete;
    CDrawSurface& operator=(const CDrawSurface&) = delete;
    ~CDrawSurface() override;

    // Forgets the bitmap view, releases the context held so far and holds
    // the new one.
    void AttachContext(CNativeContext* context);

    CNativeContext* GetNativeContext() override;
    void SetPenColor(const CColor& color) override;
    void SetPenWidth(int width) override;
    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
    void DrawPolyline(const Core::C2DPoint* points, int count) override;
    void DrawPoint(const Core::C2DPoint& point) override;
    void DrawPoints(const Core::C2DPoint* points, int count) override;
    void DrawRectangle(const Core::C2DRectangle& rect) override;
    void DrawLineF(const C2DFloatPoint& from, const C2DFloatPoint& to) override;
    void DrawPolylineF(const C2DFloatPoint* points, int count) override;
    void DrawPointF(const C2DFloatPoint& point) override;
    void DrawPointsF(const C2DFloatPoint* points, int count) override;
    void SetFillColor(const CColor& color) override;
    void FillRectangle(const Core::C2DRectangle& rect) override;
    void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                   const Core::C2DSize& size) override;
    void DrawImageAlpha(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                        const Core::C2DSize& size, unsigned char alpha) override;
    void DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
                            const Core::C2DRectangle& destination) override;
    void DrawBitmap(IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                    const Core::C2DSize& size) override;
    void DrawBitmapAlpha(IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                         const Core::C2DSize& size, unsigned char alpha) override;
    void DrawBitmapStretched(IBitmap& bitmap, const Core::C2DRectangle& source,
                             const Core::C2DRectangle& destination) override;
    void DrawText(const char* text, const Core::C2DPoint& topLeft) override;
    void DrawTextInRect(const char* text, const Core::C2DRectangle& rect, const CTextFormat& format) override;
    void SetFont(const IFont& font) override;
    void SetTextMode(bool transparent) override;
    Core::C2DSize MeasureText(const char* text) override;
    Core::C2DSize MeasureText(const char* text, const CTextFormat& format, int maxWidth) override;
    void Translate(const Core::C2DPoint& offset) override;
    Core::C2DPoint GetOrigin() override;
    Core::C2DRectangle GetClipBox() override;
    void ClipToRectangle(const Core::C2DRectangle& rect) override;
    void SaveState() override;
    void RestoreState() override;
    IBitmap* GetBitmap() override;
    const IBitmap* GetBitmap() const override;
    void SetPenStyle(int style) override;

    CNativeContext* DetachContext() override;
    Core::C2DSize MeasureTextUnrotated(const char* text) override;

protected:
    const CColor& GetPenColor() const { return m_penColor; }

private:
    void DestroyBitmapView();
    // Text of several lines in the rectangle, clipped to it.
    void DrawTextBlockInRect(const char* text, const Core::C2DRectangle& rect, const CTextFormat& format);

    CNativeContext* m_pContext;
    mutable CBitmapAdapter* m_pBitmapView = nullptr;
    std::deque<CColor> m_penStack;
    CColor m_penColor = {0, 0, 0};
    // The surface's own clone of the last font set; null until then.
    IFont* m_pFont = nullptr;
    bool m_bTransparentText = true;
};

// The native surface on a bitmap context, with the bitmap as its view.
class CBitmapSurface : public CDrawSurface
{
public:
    // Takes over the caller's reference of the context.
    explicit CBitmapSurface(CNativeContext* context);
    ~CBitmapSurface() override;

    IBitmap* GetBitmap() override;
    const IBitmap* GetBitmap() const override;

private:
    CBitmapAdapter m_bitmap;
};

// The surface for a bitmap context with pixel memory, holding the caller's
// reference: the software surface for 8, 16, 24 and 32 bits per pixel, the
// native one otherwise. Null for null or a context without pixel memory.
CBitmapSurface* CreateBitmapSurface(CNativeContext* context);
// The surface for any context: CreateBitmapSurface's when it gives one, else
// a CDrawSurface. The caller takes the context back with DetachContext
// before deleting the surface. Null for null.
IDrawSurface* CreateDrawSurface(CNativeContext* context);
// (0, 0) for null.
Core::C2DSize GetBitmapContextSize(CNativeContext* context);

// The size of the text in the format and the font, measured on the surface
// (which keeps the font afterwards) or, without one, on a scratch bitmap.
Core::C2DSize MeasureTextWithFont(const char* text, const CTextFormat& format, int maxWidth, const IFont* font,
                                  IDrawSurface* surface);

// How a line of text is placed to run at an angle inside a rectangle of
// width W and height H: the line's box (boxWidth along the text, boxHeight
// across it) is the one whose rotated outline has the rectangle as its
// bounding box; the user space is translated by (translateX, translateY) and
// then rotated by the given radians before the line is laid out in the box.
// Near 45 degrees the box cannot be solved for; the line's ink height is
// taken as its height then. A NaN or infinite angle counts as 0.
struct CTextRotation
{
    double boxWidth;
    double boxHeight;
    double translateX;
    double translateY;
    double radians;
};
CTextRotation ComputeTextRotation(float angle, int width, int height, double inkHeight);

} // namespace Graphics
} // namespace Zarvo
