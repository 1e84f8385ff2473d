#pragma once

#include "Zarvo/Containers/NamedAttributes.h"
#include "Zarvo/Core/Geometry.h"

#include "Platform/Graphics/Context.h"

namespace Zarvo
{
namespace Graphics
{

class IBitmap;
class IFont;
class IImage;

// The three colour bytes red, green and blue, without alpha: the colour that
// named attributes read.
using CColor = Containers::CColor;

// The native 2-D context under a drawing surface.
using CNativeContext = Platform::Graphics::CNativeContext;

// A sub-pixel point.
struct C2DFloatPoint
{
    float x;
    float y;
};

// How text is laid out in a rectangle.
struct CTextFormat
{
    enum : unsigned char
    {
        kSingleLine = 1,
        kWordBreak = 2,
    };

    unsigned char flags = kSingleLine;
    // 0 top, 1 centre, 2 bottom; other values count as centre.
    int verticalAlign = 1;
    // 0 left, 1 centre, 2 right; other values count as centre.
    int horizontalAlign = 1;
};

// Colour bytes become native components by this single-precision factor.
constexpr float kColorByteScale = 1.0f / 255.0f;

// The immediate-mode drawing interface through which everything is painted.
//
// User coordinates are pixels, the origin at the top left of the target, y
// downwards. Pixel (x, y) is the square from (x, y) to (x + 1, y + 1); integer
// lines join pixel centres. A rectangle covers the pixels x to x + width - 1
// and y to y + height - 1. Translate and ClipToRectangle act on the native
// state and follow SaveState and RestoreState.
class IDrawSurface
{
public:
    // Not retained for the caller.
    virtual CNativeContext* GetNativeContext() = 0;
    // The colour of lines, points, outlines and text; saved by SaveState.
    virtual void SetPenColor(const CColor& color) = 0;
    // Accepted and ignored: lines are one pixel wide.
    virtual void SetPenWidth(int width) = 0;
    virtual void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) = 0;
    // Lines from each point to the next, not closed; nothing below 2 points.
    virtual void DrawPolyline(const Core::C2DPoint* points, int count) = 0;
    virtual void DrawPoint(const Core::C2DPoint& point) = 0;
    virtual void DrawPoints(const Core::C2DPoint* points, int count) = 0;
    // The outline through the four corner pixels, as four DrawLine calls;
    // nothing for a width or height of 0.
    virtual void DrawRectangle(const Core::C2DRectangle& rect) = 0;
    virtual void DrawLineF(const C2DFloatPoint& from, const C2DFloatPoint& to) = 0;
    virtual void DrawPolylineF(const C2DFloatPoint* points, int count) = 0;
    virtual void DrawPointF(const C2DFloatPoint& point) = 0;
    virtual void DrawPointsF(const C2DFloatPoint* points, int count) = 0;
    // The colour of FillRectangle and of opaque text backgrounds; native
    // state only.
    virtual void SetFillColor(const CColor& color) = 0;
    virtual void FillRectangle(const Core::C2DRectangle& rect) = 0;
    // Copies the part of the image at source, of the given size, upright to
    // the same size at destination.
    virtual void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                           const Core::C2DSize& size) = 0;
    // The same with the constant opacity alpha / 255; the state is unchanged
    // afterwards.
    virtual void DrawImageAlpha(const IImage& image, const Core::C2DPoint& source,
                                const Core::C2DPoint& destination, const Core::C2DSize& size,
                                unsigned char alpha) = 0;
    virtual void DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
                                    const Core::C2DRectangle& destination) = 0;
    // As the image operations, from the current pixels of a bitmap.
    virtual void DrawBitmap(IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                            const Core::C2DSize& size) = 0;
    virtual void DrawBitmapAlpha(IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                                 const Core::C2DSize& size, unsigned char alpha) = 0;
    virtual void DrawBitmapStretched(IBitmap& bitmap, const Core::C2DRectangle& source,
                                     const Core::C2DRectangle& destination) = 0;
    // One line of text in the pen colour and the current font, its line box
    // at the point; nothing while no font is set.
    virtual void DrawText(const char* text, const Core::C2DPoint& topLeft) = 0;
    // One line aligned in the rectangle. Without the single-line flag,
    // several lines: broken at line breaks and, with the word-break flag,
    // wrapped between words at the rectangle's width, each line aligned as
    // the format says, the block placed by the vertical alignment and
    // clipped to the rectangle.
    virtual void DrawTextInRect(const char* text, const Core::C2DRectangle& rect, const CTextFormat& format) = 0;
    virtual void SetFont(const IFont& font) = 0;
    // true (the initial mode) draws text over what is there; false fills its
    // box with the fill colour first.
    virtual void SetTextMode(bool transparent) = 0;
    virtual Core::C2DSize MeasureText(const char* text) = 0;
    // As the one-argument form for a single-line format; for several lines
    // the size of the block, wrapped at maxWidth when the format breaks
    // words and maxWidth is above 0.
    virtual Core::C2DSize MeasureText(const char* text, const CTextFormat& format, int maxWidth) = 0;
    virtual void Translate(const Core::C2DPoint& offset) = 0;
    // The pixel position of the user origin.
    virtual Core::C2DPoint GetOrigin() = 0;
    // The bounding box of the clip in user coordinates.
    virtual Core::C2DRectangle GetClipBox() = 0;
    virtual void ClipToRectangle(const Core::C2DRectangle& rect) = 0;
    // Saves the native state and the pen colour.
    virtual void SaveState() = 0;
    // Pops both; without a saved pen colour only the native state.
    virtual void RestoreState() = 0;
    // The target as a bitmap when it has pixel memory, else null; the view
    // belongs to the surface.
    virtual IBitmap* GetBitmap() = 0;
    virtual const IBitmap* GetBitmap() const = 0;
    virtual ~IDrawSurface() = default;
    // Accepted and ignored: the widget library's pen styles (0 solid to 4
    // dash-dot-dot).
    virtual void SetPenStyle(int style) = 0;
};

// A surface on a native context that the caller may take back.
class IAdaptedDrawSurface : public virtual IDrawSurface
{
public:
    ~IAdaptedDrawSurface() override = default;
    // Returns the context without releasing it; the surface draws nothing
    // afterwards.
    virtual CNativeContext* DetachContext() = 0;
    virtual Core::C2DSize MeasureTextUnrotated(const char* text) = 0;
};

} // namespace Graphics
} // namespace Zarvo
