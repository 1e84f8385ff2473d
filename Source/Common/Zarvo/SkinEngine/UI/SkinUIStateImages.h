#pragma once

#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/Image.h"
#include "Zarvo/Graphics/ImageCatalog.h"
#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"

#include <initializer_list>
#include <memory>

// Filling the per-state image slots of image widgets from a skin's image
// attributes.
namespace Zarvo
{
namespace SkinEngine
{

// One catalog of a graphics (a slider's track, selected track or thumb)
// seen as the slots SetStateImage fills.
class CCatalogSlots
{
public:
    explicit CCatalogSlots(Graphics::CImageCatalog& catalog) : m_catalog(catalog) {}
    void SetStateImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask)
    {
        m_catalog.SetMaskedImage(index, image, mask);
    }
    void SetStateAlphaImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                            unsigned char alpha)
    {
        m_catalog.SetAlphaImage(index, image, mask, alpha);
    }

private:
    Graphics::CImageCatalog& m_catalog;
};

template <class Target>
bool CSkinUIElementsHandler::SetStateImage(Target& graphics, const IConstNamedAttributes& attributes,
                                           const CFileNameParts& parts, int index)
{
    Graphics::ISharedImage* image = nullptr;
    Graphics::ISharedBitmap* mouseMask = nullptr;
    const bool masked = LoadImageWithMasks(attributes, parts, image, mouseMask);
    // The slot keeps a reference of its own.
    const std::unique_ptr<Graphics::ISharedImage> imageHolder(image);
    const std::unique_ptr<Graphics::ISharedBitmap> maskHolder(mouseMask);
    if (image == nullptr)
        return false;
    if (masked)
        graphics.SetStateAlphaImage(index, *image, mouseMask, 255);
    else
        graphics.SetStateImage(index, *image, mouseMask);
    return true;
}

// The name parts of an image attribute: "image", "_selected", "_hover".
CFileNameParts ImageParts(std::initializer_list<const char*> names);

// A state and the suffix that names its image: the normal state (1) has
// none, then disabled (0), hover (3), focus (2) and pushed (4).
struct CStateSuffix
{
    int state;
    const char* suffix;
};
constexpr CStateSuffix kStateSuffixes[] = {
    {1, nullptr}, {0, "_disabled"}, {3, "_hover"}, {2, "_focus"}, {4, "_pushed"}};

// Fills `count` states in the order above (5: all; 4: no pushed image; 2:
// normal and disabled) from `base` and `variant` (null for none) followed
// by each state's suffix.
template <class Target>
void SetStateImages(CSkinUIElementsHandler& handler, Target& graphics,
                    const Containers::IConstNamedAttributes& attributes, const char* base, const char* variant,
                    int count)
{
    for (int i = 0; i < count; ++i)
    {
        const char* suffix = kStateSuffixes[i].suffix;
        const CFileNameParts parts = variant == nullptr
                                         ? (suffix == nullptr ? ImageParts({base}) : ImageParts({base, suffix}))
                                         : (suffix == nullptr ? ImageParts({base, variant})
                                                              : ImageParts({base, variant, suffix}));
        handler.SetStateImage(graphics, attributes, parts, kStateSuffixes[i].state);
    }
}

} // namespace SkinEngine
} // namespace Zarvo
