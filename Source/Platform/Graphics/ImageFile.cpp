#include "Platform/Graphics/CairoObjects.h"
#include "Platform/File/RegularFile.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace Platform::Graphics
{

namespace
{

int g_nFileOpens = 0;

constexpr png_uint_32 kMaxPngDimension = 32767; // cairo's limit for image surfaces
constexpr long kMaxFileSize = 256L * 1024 * 1024;

struct CFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool ReadWholeFile(const char* path, std::vector<unsigned char>& bytes)
{
    ++g_nFileOpens;
    // Only a regular file, opened without blocking: a pipe named by a skin
    // would otherwise keep the host waiting for ever.
    std::unique_ptr<std::FILE, CFileCloser> file(Platform::Files::OpenRegularFileStream(path));
    if (!file)
        return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file.get());
    if (size <= 0 || size > kMaxFileSize || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

// libpng's simplified reader keeps its own error handling (no setjmp here);
// every failure comes back as a zero result.
cairo_surface_t* DecodePng(const std::vector<unsigned char>& bytes,
                           const std::function<bool(unsigned long long)>* admit)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    {
        png_image_free(&image);
        return nullptr;
    }
    // The header alone tells the size: a picture larger than the cap is
    // refused before anything is allocated for its pixels (a 65 KB PNG may
    // declare 23170 x 23170 pixels, 2 GB decoded).
    if (image.width == 0 || image.height == 0 || image.width > kMaxPngDimension ||
        image.height > kMaxPngDimension ||
        static_cast<unsigned long long>(image.width) * image.height > kMaxImagePixels)
    {
        png_image_free(&image);
        return nullptr;
    }
    if (admit != nullptr && *admit && !(*admit)(static_cast<unsigned long long>(image.width) * image.height))
    {
        png_image_free(&image);
        return nullptr;
    }
    // Bytes blue, green, red, alpha: the little-endian word 0xAARRGGBB.
    image.format = PNG_FORMAT_BGRA;
    // 16-bit samples are taken as they are encoded and cut to 8 bits, as the
    // 8-bit samples are; no gamma conversion.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;

    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        png_image_free(&image);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!png_image_finish_read(&image, nullptr, data, stride, nullptr))
    {
        png_image_free(&image);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    png_image_free(&image);

    // Premultiply, rounding to the nearest byte.
    for (int y = 0; y < height; ++y)
    {
        unsigned char* p = data + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x, p += 4)
        {
            const unsigned alpha = p[3];
            if (alpha == 255)
                continue;
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<unsigned char>((p[i] * alpha + 127) / 255);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace

namespace
{

CNativeImage* DecodeFile(const char* path, const std::function<bool(unsigned long long)>* admit)
{
    if (path == nullptr || *path == '\0')
        return nullptr;
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes))
        return nullptr;
    cairo_surface_t* surface = DecodePng(bytes, admit);
    if (surface == nullptr)
        return nullptr;
    return new Detail::CCairoImage(surface);
}

} // namespace

CNativeImage* CreateImageFromFile(const char* path)
{
    return DecodeFile(path, nullptr);
}

CNativeImage* CreateImageFromFile(const char* path, const std::function<bool(unsigned long long)>& admit)
{
    return DecodeFile(path, &admit);
}

int GetImageFileOpenCount()
{
    return g_nFileOpens;
}

} // namespace Platform::Graphics
