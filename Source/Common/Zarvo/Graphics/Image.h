#pragma once

#include "Zarvo/Core/Geometry.h"
#include "Zarvo/Graphics/SharedNativeRef.h"

#include "Platform/Graphics/Image.h"

namespace Zarvo
{
namespace Graphics
{

using CNativeImage = Platform::Graphics::CNativeImage;

// An immutable picture.
class IImage
{
public:
    // Not retained for the caller; null for an empty image.
    virtual const CNativeImage* GetNativeImage() const = 0;
    virtual CNativeImage* GetNativeImage() = 0;
    // (0, 0) for an empty image.
    virtual Core::C2DSize GetSize() const = 0;
    // 0 for an empty image.
    virtual int GetBitsPerPixel() const = 0;
    virtual ~IImage() = default;
};

// An image whose native picture several image objects share.
class ISharedImage : public virtual IImage
{
public:
    ~ISharedImage() override = default;
    // A new image on the same picture, owned by the caller.
    virtual ISharedImage* Clone() = 0;
    virtual ISharedImage* Clone() const = 0;
    virtual int GetReferenceCount() const = 0;
};

// The image on a shared record.
class CImage : public virtual IImage
{
public:
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;
    ~CImage() override;

    const CNativeImage* GetNativeImage() const override;
    CNativeImage* GetNativeImage() override;
    Core::C2DSize GetSize() const override;
    int GetBitsPerPixel() const override;

protected:
    // Takes one count of the record.
    explicit CImage(CSharedNativeRef* record) : m_pRecord(record) {}

    CSharedNativeRef* m_pRecord;
};

class CSharedImage : public CImage, public virtual ISharedImage
{
public:
    // Adopts the caller's reference of the native image (which may be null).
    explicit CSharedImage(CNativeImage* image);
    // Shares the record.
    explicit CSharedImage(CSharedNativeRef& record);
    ~CSharedImage() override = default;

    ISharedImage* Clone() override;
    ISharedImage* Clone() const override;
    int GetReferenceCount() const override;
};

// The pixel size of a native image, (0, 0) for null.
Core::C2DSize GetNativeImageSize(const CNativeImage* image);
// A new native image, owned by the caller, decoded from a PNG file (the path
// in UTF-8); every picture becomes a 32-bit image. Null when the file is
// missing, unreadable or not a valid PNG picture.
CNativeImage* CreateImageFromFile(const char* path);
// The same, with `admit` asked the picture's pixel count (from the file's
// header) before the pixels are decoded: false refuses the picture.
CNativeImage* CreateImageFromFile(const char* path, const std::function<bool(unsigned long long)>& admit);

} // namespace Graphics
} // namespace Zarvo
