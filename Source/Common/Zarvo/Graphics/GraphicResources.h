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

    ISharedImage* GetImage(const char* path);
    // The image with the mask file's grey as alpha, kept under the key path
    // "<+>" mask path. Without a mask path, GetImage; when the mask file
    // cannot be read, the plain image, and nothing is kept under the key.
    ISharedImage* GetMaskedImage(const char* path, const char* maskPath);
    // The image drawn over black into an 8-bit grey bitmap: the brightness
    // that says where a mask takes the mouse.
    ISharedBitmap* GetMaskBitmap(const char* path);

    // With all, drops every entry; otherwise the entries that nobody else
    // holds and every failed load.
    void ReleaseResources(bool all);

private:
    std::unordered_map<std::string, ISharedBitmap*> m_bitmaps;
    std::unordered_map<std::string, ISharedImage*> m_images;
};

} // namespace Graphics
} // namespace Zarvo
