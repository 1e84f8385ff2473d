// PNG files as a skin names them (images, masks, state pictures): the bytes
// of an input, with its chunks' checksums made right, written as a file, decoded as the skin builder decodes its
// pictures and drawn by the image drawer once, tiled and stretched, plain
// and at half opacity, onto a 32-bit and an 8-bit bitmap.

#include "FuzzSupport.h"

#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/Image.h"
#include "Zarvo/Graphics/ImageDrawers.h"

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace Zarvo;
using namespace Zarvo::Graphics;

namespace
{

// The bytes with the checksum of every whole chunk after the signature made
// right: a mutation inside a chunk would otherwise fail libpng's checksum
// test and never reach the decoder. A cut last chunk stays as it is.
std::vector<std::uint8_t> WithChunkChecksums(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    std::size_t at = 8;
    while (at + 12 <= bytes.size())
    {
        const std::uint32_t length = (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
                                     (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
        if (length > bytes.size() - at - 12)
            break;
        const std::uint32_t crc =
            static_cast<std::uint32_t>(crc32(0, bytes.data() + at + 4, static_cast<uInt>(length + 4)));
        std::uint8_t* out = bytes.data() + at + 8 + length;
        out[0] = static_cast<std::uint8_t>(crc >> 24);
        out[1] = static_cast<std::uint8_t>(crc >> 16);
        out[2] = static_cast<std::uint8_t>(crc >> 8);
        out[3] = static_cast<std::uint8_t>(crc);
        at += 12 + length;
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = ZarvoFuzz::CScratchFolder::Path() + "/picture.png";
    const std::vector<std::uint8_t> bytes = WithChunkChecksums(data, size);
    if (!ZarvoFuzz::WriteBytes(path, bytes.data(), bytes.size()))
        return 0;
    CNativeImage* native = CreateImageFromFile(path.c_str());
    if (native == nullptr)
        return 0;
    CSharedImage image(native);
    const Core::C2DSize imageSize = image.GetSize();
    ZARVO_FUZZ_CHECK(imageSize.width > 0 && imageSize.height > 0, "a decoded picture has pixels");
    for (int bits : {32, 8})
    {
        CDIBBitmap bitmap(Core::C2DSize(48, 32), bits);
        std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
        ZARVO_FUZZ_CHECK(surface != nullptr, "a bitmap has a surface");
        for (int mode : {CImageGraphics::kOnce, CImageGraphics::kTiled, CImageGraphics::kStretched})
            for (bool half : {false, true})
            {
                CImageGraphics graphics;
                if (half)
                    graphics.SetAlphaImage(image, nullptr, 128);
                else
                    graphics.SetMaskedImage(image, nullptr);
                graphics.SetDrawMode(mode);
                graphics.SetSize(Core::C2DSize(48, 32));
                surface->SaveState();
                surface->Translate(Core::C2DPoint(-3, 5));
                graphics.Draw(*surface, nullptr);
                (void)graphics.HitTest(Core::C2DPoint(7, 3));
                surface->RestoreState();
            }
    }
    return 0;
}
