#include "Zarvo/Graphics/Image.h"

namespace Zarvo
{
namespace Graphics
{

namespace
{

CNativeImage* ImageOf(const CSharedNativeRef* record)
{
    return static_cast<CNativeImage*>(record->GetNative());
}

} // namespace

CImage::~CImage()
{
    m_pRecord->Release();
}

const CNativeImage* CImage::GetNativeImage() const
{
    return ImageOf(m_pRecord);
}

CNativeImage* CImage::GetNativeImage()
{
    return ImageOf(m_pRecord);
}

Core::C2DSize CImage::GetSize() const
{
    return GetNativeImageSize(ImageOf(m_pRecord));
}

int CImage::GetBitsPerPixel() const
{
    return Platform::Graphics::GetImageBitsPerPixel(ImageOf(m_pRecord));
}

CSharedImage::CSharedImage(CNativeImage* image) : CImage(CSharedNativeRef::Create(image))
{
}

CSharedImage::CSharedImage(CSharedNativeRef& record) : CImage(record.Share())
{
}

ISharedImage* CSharedImage::Clone()
{
    return new CSharedImage(*m_pRecord);
}

ISharedImage* CSharedImage::Clone() const
{
    return new CSharedImage(*m_pRecord);
}

int CSharedImage::GetReferenceCount() const
{
    return m_pRecord->GetReferenceCount();
}

Core::C2DSize GetNativeImageSize(const CNativeImage* image)
{
    return Core::C2DSize(Platform::Graphics::GetImageWidth(image), Platform::Graphics::GetImageHeight(image));
}

CNativeImage* CreateImageFromFile(const char* path)
{
    return Platform::Graphics::CreateImageFromFile(path);
}

CNativeImage* CreateImageFromFile(const char* path, const std::function<bool(unsigned long long)>& admit)
{
    return Platform::Graphics::CreateImageFromFile(path, admit);
}

} // namespace Graphics
} // namespace Zarvo
