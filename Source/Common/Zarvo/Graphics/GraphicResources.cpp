#include "Zarvo/Graphics/GraphicResources.h"

#include "Zarvo/Graphics/ImageCatalog.h"

#include <memory>
#include <vector>

namespace Zarvo
{
namespace Graphics
{

namespace
{

bool IsEmpty(const char* text)
{
    return text == nullptr || *text == '\0';
}

template <class T> T* CloneOrNull(T* object)
{
    return object != nullptr ? object->Clone() : nullptr;
}

// Without all: the entries that nobody else holds, and every failed load (a
// null entry), so that a file repaired since is read again by the next skin
// that asks for it.
template <class Map> void Release(Map& map, bool all)
{
    std::vector<typename Map::key_type> doomed;
    for (const auto& entry : map)
        if (all || entry.second == nullptr || entry.second->GetReferenceCount() == 1)
            doomed.push_back(entry.first);
    for (const auto& key : doomed)
    {
        auto found = map.find(key);
        delete found->second;
        map.erase(found);
    }
}

} // namespace

CGraphicResourcesManager::CGraphicResourcesManager()
{
    m_bitmaps.reserve(100);
    m_images.reserve(100);
}

CGraphicResourcesManager::~CGraphicResourcesManager()
{
    ReleaseResources(true);
}

ISharedImage* CGraphicResourcesManager::GetImage(const char* path, IImagePixelBudget* budget)
{
    if (IsEmpty(path))
        return nullptr;
    auto found = m_images.find(path);
    if (found != m_images.end())
        return CloneOrNull(found->second);
    if (budget != nullptr && budget->IsSpent())
        return nullptr;
    bool refused = false;
    CNativeImage* native = budget == nullptr
                               ? CreateImageFromFile(path)
                               : CreateImageFromFile(path,
                                                     [budget, path, &refused](unsigned long long pixels)
                                                     {
                                                         refused = !budget->TakePixels(pixels, path);
                                                         return !refused;
                                                     });
    if (native == nullptr)
    {
        if (!refused)
            m_images.emplace(path, nullptr);
        return nullptr;
    }
    ISharedImage* image = new CSharedImage(native);
    m_images.emplace(path, image->Clone());
    return image;
}

ISharedImage* CGraphicResourcesManager::GetMaskedImage(const char* path, const char* maskPath,
                                                       IImagePixelBudget* budget)
{
    if (IsEmpty(maskPath))
        return GetImage(path, budget);
    if (IsEmpty(path))
        return nullptr;
    std::string key(path);
    key += "<+>";
    key += maskPath;
    auto found = m_images.find(key);
    if (found != m_images.end())
        return CloneOrNull(found->second);

    std::unique_ptr<ISharedImage> image(GetImage(path, budget));
    if (!image)
    {
        // A picture refused by the budget is no failure of the file.
        if (budget == nullptr || !budget->IsSpent())
            m_images.emplace(key, nullptr);
        return nullptr;
    }
    std::unique_ptr<ISharedImage> mask(GetImage(maskPath, budget));
    if (!mask)
        return image.release();
    const Core::C2DSize size = image->GetSize();
    if (budget != nullptr &&
        !budget->TakePixels(static_cast<unsigned long long>(size.width) * size.height, path))
        return image.release();
    ISharedImage* masked = CreateMaskedImage(*image, *mask);
    m_images.emplace(key, masked->Clone());
    return masked;
}

ISharedBitmap* CGraphicResourcesManager::GetMaskBitmap(const char* path, IImagePixelBudget* budget)
{
    if (IsEmpty(path))
        return nullptr;
    auto found = m_bitmaps.find(path);
    if (found != m_bitmaps.end())
        return found->second != nullptr ? found->second->Clone() : nullptr;
    std::unique_ptr<ISharedImage> image(GetImage(path, budget));
    if (!image)
        return nullptr;
    const Core::C2DSize size = image->GetSize();
    if (budget != nullptr &&
        !budget->TakePixels(static_cast<unsigned long long>(size.width) * size.height, path))
        return nullptr;
    // Requested with 1 bit per pixel: the 8-bit grey layout, all zeros.
    CDIBBitmap* bitmap = new CDIBBitmap(image->GetSize(), 1);
    DrawImageInBitmap(*image, *bitmap, Core::C2DPoint(0, 0));
    m_bitmaps.emplace(path, bitmap->Clone());
    return bitmap;
}

void CGraphicResourcesManager::ReleaseResources(bool all)
{
    Release(m_bitmaps, all);
    Release(m_images, all);
}

} // namespace Graphics
} // namespace Zarvo
