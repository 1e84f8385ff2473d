#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/Image.h"

#include <string>
#include <unordered_map>

namespace Zarvo
{
namespace Graphics
{

// What the pictures made for one piece of work (a skin's load) may still
// take, in decoded pixels. The cache asks it before it makes a picture:
// before it decodes a file (with the size the file's header tells), before
// it composes an image with its mask and before it makes a hit-test mask;
// never for a picture that it holds already, which whoever made it paid.
class IImagePixelBudget
{
public:
    // Takes the pixels of the picture about to be made for the file at
    // `path`; false when they do not fit: the picture is not made.
    virtual bool TakePixels(unsigned long long pixels, const char* path) = 0;
    // Whether a picture was refused: no file is read any more.
    virtual bool IsSpent() const = 0;

protected:
    ~IImagePixelBudget() = default;
};

// Loads each image file once, composes each image with its mask file once,
// makes each grey hit-test bitmap once, and hands out shares of what it
// keeps. A file that failed to load is remembered as null and not tried
// again until the entry is released: every release drops the failures, so a
// failure is remembered only while the skin that met it is being built (a
// skin window releases what it no longer needs once it is built and when it
// goes), and the next skin reads a repaired file again. Every Get returns a new object owned by
// the caller, or null.
class CGraphicResourcesManager
{
public:
    CGraphicResourcesManager();
    CGraphicResourcesManager(const CGraphicResourcesManager&) = delete;
    CGraphicResourcesManager& operator=(const CGraphicResourcesManager&) = delete;
    virtual ~CGraphicResourcesManager();

    // With a budget, each picture that is not held yet is made only when
    // the budget takes its pixels; a picture refused is not remembered as a
    // failure (a later load, with a budget of its own, may make it).
    ISharedImage* GetImage(const char* path, IImagePixelBudget* budget = nullptr);
    // The image with the mask file's grey as alpha, kept under the key path
    // "<+>" mask path. Without a mask path, GetImage; when the mask file
    // cannot be read, the plain image, and nothing is kept under the key.
    ISharedImage* GetMaskedImage(const char* path, const char* maskPath, IImagePixelBudget* budget = nullptr);
    // The image drawn over black into an 8-bit grey bitmap: the brightness
    // that says where a mask takes the mouse.
    ISharedBitmap* GetMaskBitmap(const char* path, IImagePixelBudget* budget = nullptr);

    // With all, drops every entry; otherwise the entries that nobody else
    // holds and every failed load.
    void ReleaseResources(bool all);

private:
    std::unordered_map<std::string, ISharedBitmap*> m_bitmaps;
    std::unordered_map<std::string, ISharedImage*> m_images;
};

} // namespace Graphics
} // namespace Zarvo
