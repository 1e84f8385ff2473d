#pragma once

#include "Platform/Graphics/NativeObject.h"

#include <cstdint>
#include <functional>

// The native image: an immutable picture of premultiplied 32-bit pixels
// (the word 0xAARRGGBB), shared by reference counting.
namespace Platform::Graphics
{

class CNativeContext;

class CNativeImage : public CNativeObject
{
protected:
    CNativeImage() = default;
    ~CNativeImage() override = default;
};

// A copy of the picture (rowStride bytes per row); null for an empty size.
CNativeImage* CreateImage(const std::uint32_t* pixels, int width, int height, int rowStride);
// A snapshot of a bitmap context's current pixels; null for a context
// without pixel memory.
CNativeImage* CreateImageFromBitmap(CNativeContext* context);

int GetImageWidth(const CNativeImage* image);
int GetImageHeight(const CNativeImage* image);
// 32 for every image; 0 for null.
int GetImageBitsPerPixel(const CNativeImage* image);
// The pixels, read only; null for null.
const std::uint32_t* GetImagePixels(const CNativeImage* image);
int GetImageRowStride(const CNativeImage* image);

// The most pixels a decoded picture may have (16 M, 64 MB decoded; the knob
// strips of the factory skin have a quarter of a million). The cap is
// checked from the PNG header, before any memory is taken for the pixels.
constexpr unsigned long long kMaxImagePixels = 16ull * 1024 * 1024;

// Decodes a PNG file (the path is UTF-8 bytes, used as given) into a
// premultiplied 32-bit image; every colour type and depth is expanded to
// 8 bits per channel. Null for a null or empty path, a file that is not a
// regular file or cannot be read, a picture of more than kMaxImagePixels
// pixels (or wider or taller than 32767), or anything that is not a whole,
// valid PNG picture.
CNativeImage* CreateImageFromFile(const char* path);
// The same, with `admit` asked the picture's pixel count, read from the
// header, before any memory is taken for the pixels: a false answer refuses
// the picture (null). Not asked for a file that is not a PNG picture within
// the limits above.
CNativeImage* CreateImageFromFile(const char* path, const std::function<bool(unsigned long long)>& admit);
// How many times CreateImageFromFile has opened a file in this process, for
// tests that check that a file is read only once.
int GetImageFileOpenCount();

} // namespace Platform::Graphics
