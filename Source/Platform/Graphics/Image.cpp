#include "Platform/Graphics/CairoObjects.h"

#include <cstring>

namespace Platform::Graphics
{

using Detail::Cast;

CNativeImage* CreateImage(const std::uint32_t* pixels, int width, int height, int rowStride)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || rowStride < 4 * width)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* out = cairo_image_surface_get_data(surface);
    const int outStride = cairo_image_surface_get_stride(surface);
    const unsigned char* in = reinterpret_cast<const unsigned char*>(pixels);
    for (int row = 0; row < height; ++row)
        std::memcpy(out + static_cast<std::size_t>(row) * outStride, in + static_cast<std::size_t>(row) * rowStride,
                    4 * static_cast<std::size_t>(width));
    cairo_surface_mark_dirty(surface);
    return new Detail::CCairoImage(surface);
}

CNativeImage* CreateImageFromBitmap(CNativeContext* context)
{
    Detail::CCairoContext* c = Cast(context);
    if (c == nullptr || c->window || c->data == nullptr)
        return nullptr;
    if (c->bitsPerPixel == 32)
        cairo_surface_flush(c->surface);
    cairo_surface_t* surface = Detail::CopyToImageSurface(*c, 0, 0, c->width, c->height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return new Detail::CCairoImage(surface);
}

int GetImageWidth(const CNativeImage* image)
{
    return image != nullptr ? cairo_image_surface_get_width(Cast(image)->surface) : 0;
}

int GetImageHeight(const CNativeImage* image)
{
    return image != nullptr ? cairo_image_surface_get_height(Cast(image)->surface) : 0;
}

int GetImageBitsPerPixel(const CNativeImage* image)
{
    return image != nullptr ? 32 : 0;
}

const std::uint32_t* GetImagePixels(const CNativeImage* image)
{
    if (image == nullptr)
        return nullptr;
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(Cast(image)->surface));
}

int GetImageRowStride(const CNativeImage* image)
{
    return image != nullptr ? cairo_image_surface_get_stride(Cast(image)->surface) : 0;
}

} // namespace Platform::Graphics
