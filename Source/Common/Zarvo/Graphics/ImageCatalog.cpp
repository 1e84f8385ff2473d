#include "Zarvo/Graphics/ImageCatalog.h"

#include "Platform/Graphics/Context.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zarvo
{
namespace Graphics
{

namespace PG = Platform::Graphics;

namespace
{

constexpr float kMaskByteToUnit = 0.003921569f;

Core::C2DRectangle Intersect(const Core::C2DRectangle& a, const Core::C2DRectangle& b)
{
    const long long left = std::max<long long>(a.x, b.x);
    const long long top = std::max<long long>(a.y, b.y);
    const long long right = std::min<long long>(static_cast<long long>(a.x) + a.width, static_cast<long long>(b.x) + b.width);
    const long long bottom =
        std::min<long long>(static_cast<long long>(a.y) + a.height, static_cast<long long>(b.y) + b.height);
    return Core::C2DRectangle(static_cast<int>(left), static_cast<int>(top),
                              static_cast<int>(std::max<long long>(right - left, 0)),
                              static_cast<int>(std::max<long long>(bottom - top, 0)));
}

} // namespace

CImageElement::~CImageElement()
{
    delete m_pImage;
    delete m_pMask;
}

Core::C2DRectangle CImageElement::ClipToImage(const Core::C2DRectangle& source) const
{
    const Core::C2DSize size = m_pImage->GetSize();
    return Intersect(Core::C2DRectangle(0, 0, size.width, size.height), source);
}

bool CImageElement::DrawTiled(IDrawSurface& surface, const Core::C2DRectangle& area) const
{
    CNativeContext* context = surface.GetNativeContext();
    if (context == nullptr)
        return false;
    PG::DrawImageTiled(context, m_pImage->GetNativeImage(), 0.0, 0.0, area.x, area.y, area.width, area.height);
    return true;
}

void CNormalImageElement::Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const
{
    surface.DrawImage(GetImage(), Core::C2DPoint(0, 0), destination, GetImage().GetSize());
}

void CNormalImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                   const Core::C2DPoint& destination) const
{
    const Core::C2DRectangle part = ClipToImage(source);
    surface.DrawImage(GetImage(), Core::C2DPoint(part.x, part.y), destination,
                      Core::C2DSize(part.width, part.height));
}

bool CNormalImageElement::IsTransparent() const
{
    return false;
}

void CAlphaImageElement::Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const
{
    surface.DrawImageAlpha(GetImage(), Core::C2DPoint(0, 0), destination, GetImage().GetSize(), m_alpha);
}

void CAlphaImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                  const Core::C2DPoint& destination) const
{
    const Core::C2DRectangle part = ClipToImage(source);
    surface.DrawImageAlpha(GetImage(), Core::C2DPoint(part.x, part.y), destination,
                           Core::C2DSize(part.width, part.height), m_alpha);
}

bool CAlphaImageElement::IsTransparent() const
{
    return true;
}

bool CAlphaImageElement::DrawTiled(IDrawSurface& surface, const Core::C2DRectangle& area) const
{
    // The opacity replaces the context's for this drawing, as DrawImageAlpha
    // sets it.
    CNativeContext* context = surface.GetNativeContext();
    if (context == nullptr)
        return false;
    PG::SaveState(context);
    PG::SetAlpha(context, static_cast<double>(m_alpha * kColorByteScale));
    const bool drawn = CImageElement::DrawTiled(surface, area);
    PG::RestoreState(context);
    return drawn;
}

CImageCatalog::CImageCatalog(int count) : m_elements(Core::CStepGrowthStrategy())
{
    m_elements.SetSize(count, false);
    for (int i = 0; i < m_elements.GetCount(); ++i)
        m_elements[i] = nullptr;
}

CImageCatalog::~CImageCatalog()
{
    for (int i = 0; i < m_elements.GetCount(); ++i)
        delete m_elements[i];
}

const CImageElement* CImageCatalog::Element(int index) const
{
    return index >= 0 && index < m_elements.GetCount() ? m_elements[index] : nullptr;
}

void CImageCatalog::Replace(int index, CImageElement* element)
{
    delete m_elements[index];
    m_elements[index] = element;
}

void CImageCatalog::SetMaskedImage(int index, const ISharedImage& image, const ISharedBitmap* mask)
{
    if (index < 0 || index >= m_elements.GetCount())
        return;
    Replace(index, new CNormalImageElement(image.Clone(), mask != nullptr ? mask->Clone() : nullptr));
}

void CImageCatalog::SetAlphaImage(int index, const ISharedImage& image, const ISharedBitmap* mask,
                                  unsigned char alpha)
{
    if (index < 0 || index >= m_elements.GetCount())
        return;
    Replace(index, new CAlphaImageElement(image.Clone(), mask != nullptr ? mask->Clone() : nullptr, alpha));
}

Core::C2DSize CImageCatalog::GetImageSize(int index) const
{
    const CImageElement* element = Element(index);
    return element != nullptr ? element->GetImage().GetSize() : Core::C2DSize();
}

bool CImageCatalog::IsTransparent(int index) const
{
    const CImageElement* element = Element(index);
    return element == nullptr || element->IsTransparent();
}

void CImageCatalog::DrawPart(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
                             const Core::C2DPoint& destination) const
{
    if (const CImageElement* element = Element(index))
        element->DrawPart(surface, source, destination);
}

bool CImageCatalog::DrawTiled(int index, IDrawSurface& surface, const Core::C2DRectangle& area) const
{
    const CImageElement* element = Element(index);
    return element != nullptr && element->DrawTiled(surface, area);
}

bool CImageCatalog::HitTest(int index, const Core::C2DPoint& point, const Core::C2DPoint& origin,
                            float threshold) const
{
    const CImageElement* element = Element(index);
    if (element == nullptr)
        return false;
    const Core::C2DPoint local(point.x - origin.x, point.y - origin.y);
    if (const ISharedBitmap* mask = element->GetMask())
    {
        const Core::C2DSize size = mask->GetSize();
        if (local.x < 0 || local.y < 0 || local.x >= size.width || local.y >= size.height)
            return false;
        const CColor colour = GetPixelColor(*mask, local);
        const int grey = (colour.red + 2 * colour.green + colour.blue) >> 2;
        return static_cast<float>(grey) * kMaskByteToUnit > threshold;
    }
    const Core::C2DSize size = element->GetImage().GetSize();
    return local.x >= 0 && local.y >= 0 && local.x < size.width && local.y < size.height;
}

bool CImageCatalog::SameImage(int first, int second) const
{
    const CImageElement* a = Element(first);
    const CImageElement* b = Element(second);
    return a != nullptr && b != nullptr && a->GetImage().GetNativeImage() == b->GetImage().GetNativeImage();
}

ISharedImage& CImageCatalog::GetImage(int index) const
{
    return m_elements[index]->GetImage();
}

void CDynamicImageCatalog::SetCount(int count)
{
    if (count < 0)
        count = 0;
    const int old = m_elements.GetCount();
    for (int i = count; i < old; ++i)
    {
        delete m_elements[i];
        m_elements[i] = nullptr;
    }
    m_elements.SetSize(count, true);
    for (int i = old; i < count; ++i)
        m_elements[i] = nullptr;
}

ISharedImage* CreateMaskedImage(const IImage& image, const IImage& mask)
{
    const Core::C2DSize size = image.GetSize();
    CDIBBitmap colours(size, 32);
    CDIBBitmap grey(size, 32);
    DrawImageInBitmap(image, colours, Core::C2DPoint(0, 0));
    DrawImageInBitmap(mask, grey, Core::C2DPoint(0, 0));
    const auto* c = static_cast<const unsigned char*>(colours.GetData());
    const auto* m = static_cast<const unsigned char*>(grey.GetData());
    if (c == nullptr || m == nullptr)
        return new CSharedImage(nullptr);

    const int stride = PG::GetBitmapRowStride(colours.GetNativeContext());
    std::vector<std::uint32_t> result(static_cast<std::size_t>(size.width) * size.height);
    for (int y = 0; y < size.height; ++y)
    {
        const std::uint32_t* crow = reinterpret_cast<const std::uint32_t*>(c + static_cast<std::size_t>(y) * stride);
        const std::uint32_t* mrow = reinterpret_cast<const std::uint32_t*>(m + static_cast<std::size_t>(y) * stride);
        std::uint32_t* out = result.data() + static_cast<std::size_t>(y) * size.width;
        for (int x = 0; x < size.width; ++x)
        {
            const std::uint32_t mp = mrow[x];
            const std::uint32_t cp = crow[x];
            const std::uint32_t g = (((mp >> 16) & 0xFF) + 2 * ((mp >> 8) & 0xFF) + (mp & 0xFF)) >> 2;
            const std::uint32_t r = ((cp >> 16) & 0xFF) * g / 255;
            const std::uint32_t gr = ((cp >> 8) & 0xFF) * g / 255;
            const std::uint32_t b = (cp & 0xFF) * g / 255;
            out[x] = (g << 24) | (r << 16) | (gr << 8) | b;
        }
    }
    return new CSharedImage(PG::CreateImage(result.data(), size.width, size.height, 4 * size.width));
}

void DrawImageInBitmap(const IImage& image, IBitmap& bitmap, const Core::C2DPoint& destination)
{
    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    if (surface)
        surface->DrawImage(image, Core::C2DPoint(0, 0), destination, image.GetSize());
}

CColor GetPixelColor(const IBitmap& bitmap, const Core::C2DPoint& point)
{
    const Core::C2DSize size = bitmap.GetSize();
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return CColor{0, 0, 0};
    std::unique_ptr<const IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    if (!access)
        return CColor{0, 0, 0};
    return access->GetPixel(point);
}

} // namespace Graphics
} // namespace Zarvo
