#pragma once

// The cairo objects behind the native contexts and images; private to this
// folder.

#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Image.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace Platform::Graphics::Detail
{

// The state that cairo does not keep itself: it has one source, where a
// context has a stroke colour, a fill colour and a constant opacity.
struct CPaintState
{
    double stroke[4] = {0.0, 0.0, 0.0, 1.0};
    double fill[4] = {0.0, 0.0, 0.0, 1.0};
    double alpha = 1.0;
};

// A window context or a bitmap context. 32-bit bitmaps and windows are drawn
// by cairo directly (cairo's ARGB32 is the 32-bit layout); cairo has no grey,
// 1-5-5-5 or packed 24-bit format, so the cairo context of those bitmaps sits
// on a bounded recording surface that only carries the state, and every
// operation paints into a 32-bit copy of the area it touches, written back
// afterwards.
class CCairoContext final : public CNativeContext
{
public:
    CCairoContext(bool window, void* data, bool ownsData, int width, int height, int bitsPerPixel,
                  int rowStride);
    ~CCairoContext() override;

    bool IsDrawable() const { return cr != nullptr && (window || data != nullptr); }
    bool DrawsDirectly() const { return window || bitsPerPixel == 32; }

    // Keeps the record below in step with cairo's state: after a change of
    // the transform, a clip, a save and a restore.
    void NoteTransform();
    void NoteClip(double x, double y, double width, double height);
    void NoteSave();
    void NoteRestore();
    // cairo puts a context that failed once (an invalid transform, a font
    // that its back end could not make) into an error state for good, and it
    // draws nothing after. A context found in error is made again on the
    // same surface, with the transform, clips and saved levels recorded
    // while it was sound. True when the context was in error.
    bool Recover();

    bool window;
    unsigned char* data;
    bool ownsData;
    int width;
    int height;
    int bitsPerPixel;
    int rowStride;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    CPaintState state;
    std::vector<CPaintState> savedStates;

    // What cairo's state holds, recorded to make a failed context again:
    // the transform, every clip in force with the transform it was made
    // under, and, per saved level, the transform and the number of clips.
    struct CClip
    {
        cairo_matrix_t matrix;
        double x, y, width, height;
    };
    struct CSavedLevel
    {
        cairo_matrix_t matrix;
        std::size_t clipCount;
    };
    cairo_matrix_t matrix;
    std::vector<CClip> clips;
    std::vector<CSavedLevel> savedLevels;
};

class CCairoImage final : public CNativeImage
{
public:
    explicit CCairoImage(cairo_surface_t* picture) : surface(picture) {}
    ~CCairoImage() override { cairo_surface_destroy(surface); }

    cairo_surface_t* surface;
};

inline CCairoContext* Cast(CNativeContext* context)
{
    return static_cast<CCairoContext*>(context);
}
inline const CCairoContext* Cast(const CNativeContext* context)
{
    return static_cast<const CCairoContext*>(context);
}
inline const CCairoImage* Cast(const CNativeImage* image)
{
    return static_cast<const CCairoImage*>(image);
}

// Copies the area (x, y, width, height) of a bitmap context, which must lie
// inside it, into opaque or premultiplied 32-bit pixels; 8-bit grey gives
// red = green = blue, 5-bit fields widen as (v << 3) | (v >> 2).
void ReadPixels(const CCairoContext& context, int x, int y, int width, int height, std::uint32_t* pixels,
                int pixelStride);
// Writes 32-bit pixels back into the area of a bitmap context in its layout:
// grey = (r + 2 g + b) >> 2, 5-bit fields keep the top bits.
void WritePixels(CCairoContext& context, int x, int y, int width, int height, const std::uint32_t* pixels,
                 int pixelStride);
// A new 32-bit image surface holding the area of a bitmap context.
cairo_surface_t* CopyToImageSurface(CCairoContext& context, int x, int y, int width, int height);
// Runs paint on a cairo context that draws into the context's target with
// its transform and clip, limited to the device box (x1, y1)-(x2, y2).
void PaintArea(CCairoContext* context, double x1, double y1, double x2, double y2,
               const std::function<void(cairo_t*)>& paint);
// The device bounding box of a user rectangle.
void GetDeviceBounds(const CCairoContext* context, double x, double y, double width, double height, double& x1,
                     double& y1, double& x2, double& y2);

} // namespace Platform::Graphics::Detail
