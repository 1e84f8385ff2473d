// PNG files as a skin names them (images, masks, state pictures): the bytes
// of an input, written as a file, decoded as the skin builder decodes its
// pictures and drawn by the image drawer once, tiled and stretched, plain
// and at half opacity, onto a 32-bit and an 8-bit bitmap.

#include "FuzzSupport.h"

#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/Image.h"
#include "Zarvo/Graphics/ImageDrawers.h"

#include <cstdint>
#include <memory>
#include <string>

using namespace Zarvo;
using namespace Zarvo::Graphics;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = ZarvoFuzz::CScratchFolder::Path() + "/picture.png";
    if (!ZarvoFuzz::WriteBytes(path, data, size))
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
