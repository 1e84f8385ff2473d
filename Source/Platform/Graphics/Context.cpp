#include "Platform/Graphics/CairoObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include <dlfcn.h>

namespace Platform::Graphics
{

using Detail::Cast;
using Detail::CCairoContext;
using Detail::CCairoImage;

namespace Detail
{

namespace
{

// pixman builds its table of drawing implementations once, when it is
// loaded, and never frees it. Unloaded together with a plug-in, that table
// is lost to the host at every unload; pixman stays loaded with the process
// instead, as it is pinned here when this library is loaded.
[[maybe_unused]] const bool pixmanPinned =
    dlopen("libpixman-1.so.0", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;

// Lines one pixel wide with butt caps, on every new cairo context (cairo's
// default width is 2).
void SetLineDefaults(cairo_t* cr)
{
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

inline std::uint32_t Widen5(unsigned v)
{
    return (v << 3) | (v >> 2);
}

} // namespace

CCairoContext::CCairoContext(bool isWindow, void* pixels, bool owns, int w, int h, int bits, int stride)
    : window(isWindow), data(static_cast<unsigned char*>(pixels)), ownsData(owns), width(w), height(h),
      bitsPerPixel(bits), rowStride(stride)
{
    if (window || bitsPerPixel == 32)
    {
        surface = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, rowStride);
    }
    else
    {
        const cairo_rectangle_t extents = {0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
        surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    }
    cr = cairo_create(surface);
    SetLineDefaults(cr);
    cairo_matrix_init_identity(&matrix);
}

void CCairoContext::NoteTransform()
{
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS)
        cairo_get_matrix(cr, &matrix);
}

void CCairoContext::NoteClip(double x, double y, double w, double h)
{
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS)
        clips.push_back({matrix, x, y, w, h});
}

void CCairoContext::NoteSave()
{
    savedLevels.push_back({matrix, clips.size()});
}

void CCairoContext::NoteRestore()
{
    if (savedLevels.empty())
        return;
    matrix = savedLevels.back().matrix;
    clips.resize(std::min(clips.size(), savedLevels.back().clipCount));
    savedLevels.pop_back();
}

bool CCairoContext::Recover()
{
    if (cr == nullptr || cairo_status(cr) == CAIRO_STATUS_SUCCESS)
        return false;
    cairo_destroy(cr);
    cr = cairo_create(surface);
    SetLineDefaults(cr);
    std::size_t applied = 0;
    auto applyClips = [this, &applied](std::size_t count)
    {
        for (; applied < count && applied < clips.size(); ++applied)
        {
            const CClip& clip = clips[applied];
            cairo_set_matrix(cr, &clip.matrix);
            cairo_new_path(cr);
            cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
            cairo_clip(cr);
        }
    };
    for (const CSavedLevel& level : savedLevels)
    {
        applyClips(level.clipCount);
        cairo_set_matrix(cr, &level.matrix);
        cairo_save(cr);
    }
    applyClips(clips.size());
    cairo_set_matrix(cr, &matrix);
    return true;
}

CCairoContext::~CCairoContext()
{
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (ownsData)
        std::free(data);
}

void ReadPixels(const CCairoContext& context, int x, int y, int width, int height, std::uint32_t* pixels,
                int pixelStride)
{
    for (int row = 0; row < height; ++row)
    {
        const unsigned char* line = context.data + static_cast<std::size_t>(y + row) * context.rowStride;
        std::uint32_t* out = pixels + static_cast<std::size_t>(row) * pixelStride;
        switch (context.bitsPerPixel)
        {
        case 8:
            for (int i = 0; i < width; ++i)
            {
                const std::uint32_t v = line[x + i];
                out[i] = 0xFF000000u | (v << 16) | (v << 8) | v;
            }
            break;
        case 16:
            for (int i = 0; i < width; ++i)
            {
                std::uint16_t word;
                std::memcpy(&word, line + 2 * (x + i), 2);
                out[i] = 0xFF000000u | (Widen5((word >> 10) & 31) << 16) | (Widen5((word >> 5) & 31) << 8) |
                         Widen5(word & 31);
            }
            break;
        case 24:
            for (int i = 0; i < width; ++i)
            {
                const unsigned char* p = line + 3 * (x + i);
                out[i] = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
            }
            break;
        default:
            std::memcpy(out, line + 4 * x, 4 * static_cast<std::size_t>(width));
            break;
        }
    }
}

void WritePixels(CCairoContext& context, int x, int y, int width, int height, const std::uint32_t* pixels,
                 int pixelStride)
{
    for (int row = 0; row < height; ++row)
    {
        unsigned char* line = context.data + static_cast<std::size_t>(y + row) * context.rowStride;
        const std::uint32_t* in = pixels + static_cast<std::size_t>(row) * pixelStride;
        for (int i = 0; i < width; ++i)
        {
            const unsigned r = (in[i] >> 16) & 0xFF;
            const unsigned g = (in[i] >> 8) & 0xFF;
            const unsigned b = in[i] & 0xFF;
            switch (context.bitsPerPixel)
            {
            case 8:
                line[x + i] = static_cast<unsigned char>((r + 2 * g + b) >> 2);
                break;
            case 16:
            {
                const std::uint16_t word = static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
                std::memcpy(line + 2 * (x + i), &word, 2);
                break;
            }
            case 24:
                line[3 * (x + i)] = static_cast<unsigned char>(b);
                line[3 * (x + i) + 1] = static_cast<unsigned char>(g);
                line[3 * (x + i) + 2] = static_cast<unsigned char>(r);
                break;
            default:
                std::memcpy(line + 4 * (x + i), &in[i], 4);
                break;
            }
        }
    }
}

cairo_surface_t* CopyToImageSurface(CCairoContext& context, int x, int y, int width, int height)
{
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS)
        return copy;
    cairo_surface_flush(copy);
    ReadPixels(context, x, y, width, height, reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(copy)),
               cairo_image_surface_get_stride(copy) / 4);
    cairo_surface_mark_dirty(copy);
    return copy;
}

} // namespace Detail

namespace
{

constexpr int kMaxSurfaceDimension = 32767; // cairo's limit for image surfaces

// True when the context can draw; a context left in error by an earlier
// operation is made again first.
bool Ready(CCairoContext* c)
{
    if (c == nullptr)
        return false;
    c->Recover();
    return c->IsDrawable();
}

// Runs paint on a cairo context that draws into the target, limited to the
// device box (x1, y1)-(x2, y2). Contexts that cairo draws directly paint in
// place; the others paint into a 32-bit copy of the box cut to the clip and
// the target, with the same transform and clip, written back afterwards.
template <class Paint> void PaintInto(CCairoContext* c, double x1, double y1, double x2, double y2, Paint&& paint)
{
    if (c == nullptr || !c->IsDrawable())
        return;
    if (c->DrawsDirectly())
    {
        cairo_save(c->cr);
        paint(c->cr);
        cairo_restore(c->cr);
        // A paint that failed (a font its back end could not make) leaves
        // the context in error: made again, the next paint draws.
        c->Recover();
        return;
    }

    double cx1, cy1, cx2, cy2;
    cairo_save(c->cr);
    cairo_identity_matrix(c->cr);
    cairo_clip_extents(c->cr, &cx1, &cy1, &cx2, &cy2);
    cairo_restore(c->cr);
    if (!(cx2 > cx1 && cy2 > cy1))
        return;
    const double left = std::max({std::floor(x1), std::floor(cx1), 0.0});
    const double top = std::max({std::floor(y1), std::floor(cy1), 0.0});
    const double right = std::min({std::ceil(x2), std::ceil(cx2), static_cast<double>(c->width)});
    const double bottom = std::min({std::ceil(y2), std::ceil(cy2), static_cast<double>(c->height)});
    if (!(right > left && bottom > top))
        return;
    const int sx = static_cast<int>(left);
    const int sy = static_cast<int>(top);
    const int sw = static_cast<int>(right) - sx;
    const int sh = static_cast<int>(bottom) - sy;

    cairo_surface_t* scratch = Detail::CopyToImageSurface(*c, sx, sy, sw, sh);
    if (cairo_surface_status(scratch) == CAIRO_STATUS_SUCCESS)
    {
        cairo_t* cr = cairo_create(scratch);
        cairo_rectangle(cr, cx1 - sx, cy1 - sy, cx2 - cx1, cy2 - cy1);
        cairo_clip(cr);
        cairo_matrix_t user, shift, combined;
        cairo_get_matrix(c->cr, &user);
        cairo_matrix_init_translate(&shift, -sx, -sy);
        cairo_matrix_multiply(&combined, &user, &shift);
        cairo_set_matrix(cr, &combined);
        cairo_set_line_width(cr, cairo_get_line_width(c->cr));
        cairo_set_line_cap(cr, cairo_get_line_cap(c->cr));
        cairo_set_antialias(cr, cairo_get_antialias(c->cr));
        paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(scratch);
        Detail::WritePixels(*c, sx, sy, sw, sh, reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(scratch)),
                            cairo_image_surface_get_stride(scratch) / 4);
    }
    cairo_surface_destroy(scratch);
}

// The device bounding box of a user rectangle.
void DeviceBounds(const CCairoContext* c, double x, double y, double w, double h, double& x1, double& y1, double& x2,
                  double& y2)
{
    double xs[4] = {x, x + w, x, x + w};
    double ys[4] = {y, y, y + h, y + h};
    for (int i = 0; i < 4; ++i)
        cairo_user_to_device(c->cr, &xs[i], &ys[i]);
    x1 = std::min({xs[0], xs[1], xs[2], xs[3]});
    x2 = std::max({xs[0], xs[1], xs[2], xs[3]});
    y1 = std::min({ys[0], ys[1], ys[2], ys[3]});
    y2 = std::max({ys[0], ys[1], ys[2], ys[3]});
}

void SetSource(cairo_t* cr, const double (&colour)[4], double alpha)
{
    cairo_set_source_rgba(cr, colour[0], colour[1], colour[2], colour[3] * alpha);
}

// Paints the source rectangle of a picture scaled into the destination
// rectangle. Only the part of the source rectangle inside the picture is
// painted; its edges are padded, so scaling never fades them.
void PaintPicture(cairo_t* cr, cairo_surface_t* picture, int pictureWidth, int pictureHeight, int sx, int sy, int sw,
                  int sh, double x, double y, double w, double h, double alpha)
{
    const int px1 = std::max(sx, 0);
    const int py1 = std::max(sy, 0);
    const int px2 = static_cast<int>(std::min<long long>(static_cast<long long>(sx) + sw, pictureWidth));
    const int py2 = static_cast<int>(std::min<long long>(static_cast<long long>(sy) + sh, pictureHeight));
    if (px2 <= px1 || py2 <= py1)
        return;
    const double scaleX = w / sw;
    const double scaleY = h / sh;
    const double partX = x + (px1 - sx) * scaleX;
    const double partY = y + (py1 - sy) * scaleY;
    const double partW = (px2 - px1) * scaleX;
    const double partH = (py2 - py1) * scaleY;

    cairo_surface_t* part = cairo_surface_create_for_rectangle(picture, px1, py1, px2 - px1, py2 - py1);
    cairo_rectangle(cr, partX, partY, partW, partH);
    cairo_clip(cr);
    cairo_translate(cr, partX, partY);
    cairo_scale(cr, scaleX, scaleY);
    cairo_set_source_surface(cr, part, 0.0, 0.0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, scaleX == 1.0 && scaleY == 1.0 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_surface_destroy(part);
}

bool ValidBitmapSize(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxSurfaceDimension && height <= kMaxSurfaceDimension;
}

} // namespace

void Detail::PaintArea(CCairoContext* context, double x1, double y1, double x2, double y2,
                       const std::function<void(cairo_t*)>& paint)
{
    PaintInto(context, x1, y1, x2, y2, paint);
}

void Detail::GetDeviceBounds(const CCairoContext* context, double x, double y, double width, double height,
                             double& x1, double& y1, double& x2, double& y2)
{
    DeviceBounds(context, x, y, width, height, x1, y1, x2, y2);
}

int GetBitmapRowStride(int bitsPerPixel, int width)
{
    if (width <= 0 || width > kMaxSurfaceDimension)
        return 0;
    switch (bitsPerPixel)
    {
    case 8:
        return ((8 * width + 31) >> 5) * 4;
    case 16:
        return 2 * (width + (width & 1));
    case 24:
        return ((24 * width + 31) >> 5) * 4;
    case 32:
        return 4 * width;
    default:
        return 0;
    }
}

CNativeContext* CreateBitmapContext(int width, int height, int bitsPerPixel)
{
    const int stride = GetBitmapRowStride(bitsPerPixel, width);
    if (stride == 0 || !ValidBitmapSize(width, height))
        return nullptr;
    // calloc: a large block comes as fresh zero pages from the system, which
    // take memory only once they are written (a zero-filling new[] would
    // commit every byte at once).
    unsigned char* data = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(stride) * height, 1));
    if (data == nullptr)
        return nullptr;
    return new CCairoContext(false, data, true, width, height, bitsPerPixel, stride);
}

CNativeContext* CreateBitmapContextForData(void* data, int width, int height, int bitsPerPixel)
{
    const int stride = GetBitmapRowStride(bitsPerPixel, width);
    if (data == nullptr || stride == 0 || !ValidBitmapSize(width, height))
        return nullptr;
    return new CCairoContext(false, data, false, width, height, bitsPerPixel, stride);
}

CNativeContext* CreateWindowContext(void* pixels, int width, int height, int rowStride)
{
    if (pixels == nullptr || !ValidBitmapSize(width, height) || rowStride < 4 * width || rowStride % 4 != 0)
        return nullptr;
    return new CCairoContext(true, pixels, false, width, height, 32, rowStride);
}

void FreeBitmapData(CNativeContext* context)
{
    CCairoContext* c = Cast(context);
    if (c == nullptr || c->window || !c->ownsData)
        return;
    // cairo must not touch the memory again: a finished surface draws nothing.
    cairo_surface_finish(c->surface);
    std::free(c->data);
    c->data = nullptr;
    c->ownsData = false;
}

void* GetBitmapData(CNativeContext* context)
{
    CCairoContext* c = Cast(context);
    return c != nullptr && !c->window ? c->data : nullptr;
}

int GetContextWidth(const CNativeContext* context)
{
    return context != nullptr ? Cast(context)->width : 0;
}

int GetContextHeight(const CNativeContext* context)
{
    return context != nullptr ? Cast(context)->height : 0;
}

int GetBitmapBitsPerPixel(const CNativeContext* context)
{
    const CCairoContext* c = Cast(context);
    return c != nullptr && !c->window ? c->bitsPerPixel : 0;
}

int GetBitmapRowStride(const CNativeContext* context)
{
    const CCairoContext* c = Cast(context);
    return c != nullptr && !c->window ? c->rowStride : 0;
}

void SaveState(CNativeContext* context)
{
    CCairoContext* c = Cast(context);
    if (c == nullptr)
        return;
    cairo_save(c->cr);
    c->savedStates.push_back(c->state);
    c->NoteSave();
}

void RestoreState(CNativeContext* context)
{
    CCairoContext* c = Cast(context);
    // cairo would enter an error state on a restore without a save, and draw
    // nothing from then on.
    if (c == nullptr || c->savedStates.empty())
        return;
    cairo_restore(c->cr);
    c->state = c->savedStates.back();
    c->savedStates.pop_back();
    c->NoteRestore();
}

// A non-finite translation or angle would put cairo's context in error; it
// counts as none.
void Translate(CNativeContext* context, double dx, double dy)
{
    CCairoContext* c = Cast(context);
    if (c == nullptr)
        return;
    cairo_translate(c->cr, std::isfinite(dx) ? dx : 0.0, std::isfinite(dy) ? dy : 0.0);
    c->NoteTransform();
}

void Rotate(CNativeContext* context, double radians)
{
    CCairoContext* c = Cast(context);
    if (c == nullptr || !std::isfinite(radians))
        return;
    cairo_rotate(c->cr, radians);
    c->NoteTransform();
}

void GetTranslation(const CNativeContext* context, double& tx, double& ty)
{
    tx = 0.0;
    ty = 0.0;
    if (context == nullptr)
        return;
    // The recorded transform: the same as cairo's, also while its context is
    // in error.
    const cairo_matrix_t& matrix = Cast(context)->matrix;
    tx = matrix.x0;
    ty = matrix.y0;
}

void ClipToRectangle(CNativeContext* context, double x, double y, double width, double height)
{
    if (context == nullptr)
        return;
    CCairoContext* c = Cast(context);
    cairo_new_path(c->cr);
    cairo_rectangle(c->cr, x, y, width, height);
    cairo_clip(c->cr);
    c->NoteClip(x, y, width, height);
}

void GetClipExtents(const CNativeContext* context, double& x1, double& y1, double& x2, double& y2)
{
    x1 = y1 = x2 = y2 = 0.0;
    // Asking is no change of the context: a context in error is made again
    // to answer.
    CCairoContext* c = const_cast<CCairoContext*>(Cast(context));
    if (!Ready(c))
        return;
    cairo_clip_extents(c->cr, &x1, &y1, &x2, &y2);
    // Keep the box inside the target, in user coordinates.
    double left = 0.0, top = 0.0, right = c->width, bottom = c->height;
    cairo_device_to_user(c->cr, &left, &top);
    cairo_device_to_user(c->cr, &right, &bottom);
    x1 = std::max(x1, std::min(left, right));
    y1 = std::max(y1, std::min(top, bottom));
    x2 = std::min(x2, std::max(left, right));
    y2 = std::min(y2, std::max(top, bottom));
    if (x2 < x1 || y2 < y1)
        x1 = y1 = x2 = y2 = 0.0;
}

void SetStrokeColor(CNativeContext* context, double red, double green, double blue, double alpha)
{
    if (context != nullptr)
    {
        double(&stroke)[4] = Cast(context)->state.stroke;
        stroke[0] = red;
        stroke[1] = green;
        stroke[2] = blue;
        stroke[3] = alpha;
    }
}

void SetFillColor(CNativeContext* context, double red, double green, double blue, double alpha)
{
    if (context != nullptr)
    {
        double(&fill)[4] = Cast(context)->state.fill;
        fill[0] = red;
        fill[1] = green;
        fill[2] = blue;
        fill[3] = alpha;
    }
}

void SetAlpha(CNativeContext* context, double alpha)
{
    if (context != nullptr)
        Cast(context)->state.alpha = std::clamp(alpha, 0.0, 1.0);
}

void StrokeLineSegment(CNativeContext* context, double x1, double y1, double x2, double y2)
{
    CCairoContext* c = Cast(context);
    if (!Ready(c))
        return;
    double bx1, by1, bx2, by2;
    DeviceBounds(c, std::min(x1, x2) - 1.0, std::min(y1, y2) - 1.0, std::fabs(x2 - x1) + 2.0,
                 std::fabs(y2 - y1) + 2.0, bx1, by1, bx2, by2);
    PaintInto(c, bx1, by1, bx2, by2,
              [c, x1, y1, x2, y2](cairo_t* cr)
              {
                  SetSource(cr, c->state.stroke, c->state.alpha);
                  cairo_new_path(cr);
                  cairo_move_to(cr, x1, y1);
                  cairo_line_to(cr, x2, y2);
                  cairo_stroke(cr);
              });
}

void FillRectangle(CNativeContext* context, double x, double y, double width, double height)
{
    CCairoContext* c = Cast(context);
    if (!Ready(c))
        return;
    double bx1, by1, bx2, by2;
    DeviceBounds(c, x, y, width, height, bx1, by1, bx2, by2);
    PaintInto(c, bx1, by1, bx2, by2,
              [c, x, y, width, height](cairo_t* cr)
              {
                  SetSource(cr, c->state.fill, c->state.alpha);
                  cairo_new_path(cr);
                  cairo_rectangle(cr, x, y, width, height);
                  cairo_fill(cr);
              });
}

void DrawImage(CNativeContext* context, const CNativeImage* image, int sourceX, int sourceY, int sourceWidth,
               int sourceHeight, double x, double y, double width, double height)
{
    CCairoContext* c = Cast(context);
    if (c == nullptr || image == nullptr || sourceWidth <= 0 || sourceHeight <= 0 || !(width > 0.0) ||
        !(height > 0.0) || !Ready(c))
        return;
    cairo_surface_t* picture = Cast(image)->surface;
    const int pictureWidth = cairo_image_surface_get_width(picture);
    const int pictureHeight = cairo_image_surface_get_height(picture);
    double bx1, by1, bx2, by2;
    DeviceBounds(c, x, y, width, height, bx1, by1, bx2, by2);
    PaintInto(c, bx1, by1, bx2, by2,
              [&](cairo_t* cr)
              {
                  PaintPicture(cr, picture, pictureWidth, pictureHeight, sourceX, sourceY, sourceWidth,
                               sourceHeight, x, y, width, height, c->state.alpha);
              });
}

void DrawImageTiled(CNativeContext* context, const CNativeImage* image, double originX, double originY, double x,
                    double y, double width, double height)
{
    CCairoContext* c = Cast(context);
    if (c == nullptr || image == nullptr || !(width > 0.0) || !(height > 0.0) || !std::isfinite(originX) ||
        !std::isfinite(originY) || !Ready(c))
        return;
    cairo_surface_t* picture = Cast(image)->surface;
    if (cairo_image_surface_get_width(picture) <= 0 || cairo_image_surface_get_height(picture) <= 0)
        return;
    double bx1, by1, bx2, by2;
    DeviceBounds(c, x, y, width, height, bx1, by1, bx2, by2);
    PaintInto(c, bx1, by1, bx2, by2,
              [&](cairo_t* cr)
              {
                  cairo_new_path(cr);
                  cairo_rectangle(cr, x, y, width, height);
                  cairo_clip(cr);
                  cairo_set_source_surface(cr, picture, originX, originY);
                  cairo_pattern_t* pattern = cairo_get_source(cr);
                  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
                  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
                  cairo_paint_with_alpha(cr, c->state.alpha);
              });
}

void DrawBitmap(CNativeContext* context, CNativeContext* source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, double x, double y, double width, double height)
{
    CCairoContext* c = Cast(context);
    CCairoContext* s = Cast(source);
    if (c == nullptr || s == nullptr || s->window || s->data == nullptr || sourceWidth <= 0 ||
        sourceHeight <= 0 || !(width > 0.0) || !(height > 0.0) || !Ready(c))
        return;
    // A 32-bit source is read in place; other layouts, and a bitmap drawn
    // into itself, are read from a 32-bit copy of the part that is drawn.
    const int px1 = std::max(sourceX, 0);
    const int py1 = std::max(sourceY, 0);
    const int px2 = static_cast<int>(std::min<long long>(static_cast<long long>(sourceX) + sourceWidth, s->width));
    const int py2 = static_cast<int>(std::min<long long>(static_cast<long long>(sourceY) + sourceHeight, s->height));
    if (px2 <= px1 || py2 <= py1)
        return;
    cairo_surface_t* picture;
    int offsetX = 0;
    int offsetY = 0;
    if (s->bitsPerPixel == 32 && s != c)
    {
        picture = cairo_surface_reference(s->surface);
        cairo_surface_mark_dirty(picture);
    }
    else
    {
        picture = Detail::CopyToImageSurface(*s, px1, py1, px2 - px1, py2 - py1);
        offsetX = px1;
        offsetY = py1;
    }
    if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS)
    {
        const int pictureWidth = cairo_image_surface_get_width(picture);
        const int pictureHeight = cairo_image_surface_get_height(picture);
        double bx1, by1, bx2, by2;
        DeviceBounds(c, x, y, width, height, bx1, by1, bx2, by2);
        PaintInto(c, bx1, by1, bx2, by2,
                  [&](cairo_t* cr)
                  {
                      PaintPicture(cr, picture, pictureWidth, pictureHeight, sourceX - offsetX, sourceY - offsetY,
                                   sourceWidth, sourceHeight, x, y, width, height, c->state.alpha);
                  });
    }
    cairo_surface_destroy(picture);
}

} // namespace Platform::Graphics
