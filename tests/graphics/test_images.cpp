// Images from PNG files, image catalogs, masks and their composition.

#include "PngBombSupport.h"
#include "PngFixtures.h"

#include "Zarvo/Graphics/ImageCatalog.h"

#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace
{

using namespace Zarvo::Graphics;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DRectangle;
using Zarvo::Core::C2DSize;
using ZarvoTest::CPngWriter;
using ZarvoTest::CScratchFolder;
namespace PG = Platform::Graphics;

std::uint32_t WordAt(const CNativeImage* image, int x, int y)
{
    return PG::GetImagePixels(image)[static_cast<std::size_t>(y) * (PG::GetImageRowStride(image) / 4) + x];
}

// A new image of one premultiplied colour.
CSharedImage* FlatImage(int width, int height, std::uint32_t word)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, word);
    return new CSharedImage(PG::CreateImage(pixels.data(), width, height, 4 * width));
}

struct CDecodeCase
{
    const char* name;
    ZarvoTest::EPngColorType type;
    int depth;
    std::vector<std::uint8_t> samples; // one row of two pixels
    std::vector<std::uint8_t> palette;
    std::vector<std::uint8_t> transparency;
    std::uint32_t expected[2]; // premultiplied 0xAARRGGBB
};

TEST(ImageFiles, EveryColourTypeLoadsAsPremultipliedThirtyTwoBitPixels)
{
    const CDecodeCase cases[] = {
        {"rgb", ZarvoTest::kPngRGB, 8, {255, 0, 0, 10, 20, 30}, {}, {}, {0xFFFF0000u, 0xFF0A141Eu}},
        {"rgba", ZarvoTest::kPngRGBA, 8, {255, 255, 255, 128, 200, 100, 50, 0}, {}, {}, {0x80808080u, 0u}},
        {"grey", ZarvoTest::kPngGrey, 8, {0, 200}, {}, {}, {0xFF000000u, 0xFFC8C8C8u}},
        {"grey-alpha", ZarvoTest::kPngGreyAlpha, 8, {255, 128, 255, 255}, {}, {}, {0x80808080u, 0xFFFFFFFFu}},
        {"palette", ZarvoTest::kPngPalette, 8, {1, 0}, {1, 2, 3, 0, 255, 0}, {255, 0}, {0u, 0xFF010203u}},
        {"rgb16", ZarvoTest::kPngRGB, 16, {0xFF, 0xFF, 0, 0, 0x80, 0x80, 0, 0, 0, 0, 0xFF, 0xFF},
         {}, {}, {0xFFFF0080u, 0xFF0000FFu}},
        {"rgba16", ZarvoTest::kPngRGBA, 16, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x80, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF},
         {}, {}, {0x80808080u, 0xFF000000u}},
    };
    CScratchFolder folder;
    for (const CDecodeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path =
            folder.Write(std::string(c.name) + ".png",
                         CPngWriter::Encode(2, 1, c.type, c.depth, c.samples, c.palette, c.transparency));
        CSharedImage image(CreateImageFromFile(path.c_str()));
        ASSERT_NE(image.GetNativeImage(), nullptr);
        EXPECT_EQ(image.GetSize(), C2DSize(2, 1));
        EXPECT_EQ(image.GetBitsPerPixel(), 32);
        EXPECT_EQ(WordAt(image.GetNativeImage(), 0, 0), c.expected[0]);
        EXPECT_EQ(WordAt(image.GetNativeImage(), 1, 0), c.expected[1]);
    }
}

TEST(ImageFiles, AnRGBPictureBecomesAThirtyTwoBitImageOfTheSameSize)
{
    CScratchFolder folder;
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(37) * 23 * 3, 0x40);
    const std::string path = folder.Write("odd.png", CPngWriter::Encode(37, 23, ZarvoTest::kPngRGB, 8, samples));
    CSharedImage image(CreateImageFromFile(path.c_str()));
    EXPECT_EQ(image.GetSize(), C2DSize(37, 23));
    EXPECT_EQ(image.GetBitsPerPixel(), 32);
    EXPECT_EQ(WordAt(image.GetNativeImage(), 36, 22), 0xFF404040u);
}

TEST(ImageFiles, APathWithNonAsciiCharactersLoads)
{
    CScratchFolder folder;
    const std::string path =
        folder.Write("kn\xC3\xB6pfe \xE2\x80\x94 \xE6\x97\xA5.png", CPngWriter::EncodeRGBA(1, 1, {0xFF102030u}));
    CSharedImage image(CreateImageFromFile(path.c_str()));
    ASSERT_NE(image.GetNativeImage(), nullptr);
    EXPECT_EQ(WordAt(image.GetNativeImage(), 0, 0), 0xFF102030u);
}

TEST(ImageFiles, MissingTruncatedAndForeignFilesGiveNull)
{
    CScratchFolder folder;
    const std::vector<std::uint8_t> good = CPngWriter::EncodeRGBA(8, 8, std::vector<std::uint32_t>(64, 0xFF00FF00u));
    std::vector<std::uint8_t> corrupt = good;
    corrupt[good.size() / 2] ^= 0x5A; // breaks the data chunk's checksum
    const std::string paths[] = {
        folder.Path("missing.png"),
        folder.Write("truncated.png", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)),
        folder.Write("signature-only.png", std::vector<std::uint8_t>(good.begin(), good.begin() + 8)),
        folder.Write("corrupt.png", corrupt),
        folder.Write("text.png", {'h', 'e', 'l', 'l', 'o', '\n'}),
        folder.Write("empty.png", {}),
        folder.Path(""),
    };
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(CreateImageFromFile(path.c_str()), nullptr);
    }
    EXPECT_EQ(CreateImageFromFile(nullptr), nullptr);
    EXPECT_EQ(CreateImageFromFile(""), nullptr);
}

TEST(ImageFiles, ADecompressionBombIsRefusedFromItsHeaderAtOnceAndWithoutMemory)
{
    // 65 KB on disk, 23170 x 23170 pixels of 1-bit grey: 2 GB decoded, which
    // would take 8 s and 2.1 GB inside effEditGetRect. The size in the
    // header refuses it before any pixel is read.
    CScratchFolder folder;
    const std::vector<std::uint8_t> bomb = ZarvoTest::MakePngBomb(23170, 23170);
    ASSERT_FALSE(bomb.empty());
    EXPECT_LT(bomb.size(), 100u * 1024);
    const std::string path = folder.Write("bomb.png", bomb);

    ZarvoTest::CPeakMemoryProbe memory;
    const auto start = std::chrono::steady_clock::now();
    CNativeImage* image = CreateImageFromFile(path.c_str());
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long growth = memory.GrowthKB();
    EXPECT_EQ(image, nullptr);
    EXPECT_LT(milliseconds, 50.0);
    if (memory.CanMeasure())
    {
        EXPECT_LT(growth, 4 * 1024) << "KB more at the peak";
    }
    std::printf("bomb of %zu bytes refused in %.3f ms, peak memory +%ld KB\n", bomb.size(), milliseconds, growth);
    if (image != nullptr)
        PG::Release(image);
}

TEST(ImageFiles, PicturesAreCappedByPixelCountNotOnlyBySide)
{
    // Each side within cairo's 32767, whole valid pictures, the count just
    // above the cap: refused.
    CScratchFolder folder;
    EXPECT_EQ(PG::kMaxImagePixels, 16ull * 1024 * 1024);
    const std::string over = folder.Write("over.png", ZarvoTest::MakePngBomb(4097, 4096));
    const std::string wide = folder.Write("wide.png", ZarvoTest::MakePngBomb(32767, 513));
    EXPECT_EQ(CreateImageFromFile(over.c_str()), nullptr);
    EXPECT_EQ(CreateImageFromFile(wide.c_str()), nullptr);
    // At the cap: read.
    const std::string square = folder.Write("square.png", ZarvoTest::MakePngBomb(4096, 4096));
    CNativeImage* largest = CreateImageFromFile(square.c_str());
    EXPECT_NE(largest, nullptr);
    if (largest != nullptr)
        PG::Release(largest);
    // A long film strip under the cap loads: 64 x 32000 pixels.
    const std::string strip = folder.Write("strip.png", ZarvoTest::MakePngBomb(64, 32000));
    CNativeImage* image = CreateImageFromFile(strip.c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PG::GetImageWidth(image), 64);
    EXPECT_EQ(PG::GetImageHeight(image), 32000);
    EXPECT_EQ(WordAt(image, 63, 31999), 0xFF000000u);
    PG::Release(image);
}

TEST(SharedImages, ClonesShareOneRecordAndTheLastReleasesTheNativeImageOnce)
{
    const std::uint32_t pixel = 0xFF000000u;
    CNativeImage* native = PG::CreateImage(&pixel, 1, 1, 4);
    // The image adopts one reference; ours watches the native image.
    std::unique_ptr<ISharedImage> first(new CSharedImage(native));
    PG::Retain(native);
    std::unique_ptr<ISharedImage> a(first->Clone());
    std::unique_ptr<ISharedImage> b(static_cast<const ISharedImage&>(*first).Clone());
    first.reset();
    EXPECT_EQ(a->GetReferenceCount(), 2);
    EXPECT_EQ(a->GetNativeImage(), native);
    a.reset();
    EXPECT_EQ(PG::GetRetainCount(native), 2);
    b.reset();
    EXPECT_EQ(PG::GetRetainCount(native), 1);
    PG::Release(native);
}

TEST(SharedImages, AnEmptyImageHasNoSizeAndNoDepth)
{
    CSharedImage empty(nullptr);
    EXPECT_EQ(empty.GetSize(), C2DSize(0, 0));
    EXPECT_EQ(empty.GetBitsPerPixel(), 0);
}

class ImageCatalogs : public ::testing::Test
{
protected:
    std::unique_ptr<CSharedImage> m_image{FlatImage(10, 6, 0xFFFFFFFFu)};
};

TEST_F(ImageCatalogs, SlotsKeepSharesAndOutOfRangeIndexesGiveNeutralAnswers)
{
    CImageCatalog catalog(2);
    catalog.SetMaskedImage(2, *m_image, nullptr);
    EXPECT_EQ(m_image->GetReferenceCount(), 1);
    EXPECT_EQ(catalog.GetCount(), 2);

    catalog.SetMaskedImage(0, *m_image, nullptr);
    catalog.SetAlphaImage(1, *m_image, nullptr, 100);
    EXPECT_EQ(m_image->GetReferenceCount(), 3);
    EXPECT_FALSE(catalog.IsTransparent(0));
    EXPECT_TRUE(catalog.IsTransparent(1));
    EXPECT_TRUE(catalog.IsTransparent(2));
    EXPECT_EQ(catalog.GetImageSize(0), C2DSize(10, 6));
    EXPECT_EQ(catalog.GetImageSize(5), C2DSize(0, 0));
    EXPECT_TRUE(catalog.SameImage(0, 1));
    EXPECT_FALSE(catalog.SameImage(0, 2));
    EXPECT_NE(&catalog.GetImage(0), m_image.get());

    catalog.SetMaskedImage(1, *m_image, nullptr); // replaces, releasing the old share
    EXPECT_EQ(m_image->GetReferenceCount(), 3);
}

TEST_F(ImageCatalogs, HitTestWithoutMaskCoversExactlyTheImage)
{
    CImageCatalog catalog(2);
    catalog.SetMaskedImage(0, *m_image, nullptr);
    const C2DPoint origin(3, 4);
    EXPECT_TRUE(catalog.HitTest(0, C2DPoint(3, 4), origin, 0.2f));
    EXPECT_TRUE(catalog.HitTest(0, C2DPoint(3 + 9, 4 + 5), origin, 0.2f));
    EXPECT_FALSE(catalog.HitTest(0, C2DPoint(3 + 10, 4), origin, 0.2f));
    EXPECT_FALSE(catalog.HitTest(0, C2DPoint(3, 4 + 6), origin, 0.2f));
    EXPECT_FALSE(catalog.HitTest(0, C2DPoint(2, 4), origin, 0.2f));
    EXPECT_FALSE(catalog.HitTest(1, C2DPoint(3, 4), origin, 0.2f));
    EXPECT_FALSE(catalog.HitTest(7, C2DPoint(3, 4), origin, 0.2f));
}

TEST_F(ImageCatalogs, MaskGreyDecidesTheHitAgainstTheThreshold)
{
    struct CCase
    {
        int bits;
        CColor colour;
        bool hit;
    };
    const CCase cases[] = {
        {32, {0, 255, 0}, true},   // grey 127
        {32, {0, 0, 150}, false},  // grey 37
        {32, {0, 120, 0}, true},   // grey 60: green counts twice (a plain mean gives 40)
        {32, {200, 0, 0}, false},  // grey 50: red counts once (a plain mean gives 66)
        {8, {50, 50, 50}, false},  // exactly 0.196
        {8, {51, 51, 51}, true},   // just above 0.2
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.colour.blue * 1000 + c.colour.red);
        CDIBBitmap mask(C2DSize(4, 4), c.bits);
        std::unique_ptr<IRGBPixelAccess> access(mask.CreatePixelAccess());
        access->SetPixel(C2DPoint(2, 1), c.colour);
        CImageCatalog catalog(1);
        catalog.SetMaskedImage(0, *m_image, &mask);
        EXPECT_EQ(catalog.HitTest(0, C2DPoint(2, 1), C2DPoint(0, 0), 0.2f), c.hit);
        EXPECT_FALSE(catalog.HitTest(0, C2DPoint(0, 0), C2DPoint(0, 0), 0.2f)); // black
        EXPECT_FALSE(catalog.HitTest(0, C2DPoint(4, 1), C2DPoint(0, 0), 0.2f)); // outside the mask
    }
}

TEST_F(ImageCatalogs, SetCountCutsElementsAndGrowsWithEmptySlots)
{
    CDynamicImageCatalog catalog(0);
    catalog.SetCount(3);
    for (int i = 0; i < 3; ++i)
        catalog.SetMaskedImage(i, *m_image, nullptr);
    EXPECT_EQ(m_image->GetReferenceCount(), 4);
    catalog.SetCount(1);
    EXPECT_EQ(m_image->GetReferenceCount(), 2);
    catalog.SetCount(3);
    EXPECT_EQ(catalog.GetCount(), 3);
    EXPECT_EQ(catalog.GetImageSize(0), C2DSize(10, 6));
    EXPECT_EQ(catalog.GetImageSize(1), C2DSize(0, 0));
    EXPECT_EQ(catalog.GetImageSize(2), C2DSize(0, 0));
    EXPECT_EQ(m_image->GetReferenceCount(), 2);
}

TEST(ImageComposition, TheMaskGreyBecomesThePremultipliedAlpha)
{
    std::unique_ptr<CSharedImage> white(FlatImage(3, 2, 0xFFFFFFFFu));
    std::unique_ptr<CSharedImage> grey(FlatImage(2, 2, 0xFF808080u)); // narrower: column 2 stays 0
    std::unique_ptr<ISharedImage> masked(CreateMaskedImage(*white, *grey));
    ASSERT_EQ(masked->GetSize(), C2DSize(3, 2));
    EXPECT_EQ(WordAt(masked->GetNativeImage(), 0, 0), 0x80808080u);
    EXPECT_EQ(WordAt(masked->GetNativeImage(), 1, 1), 0x80808080u);
    EXPECT_EQ(WordAt(masked->GetNativeImage(), 2, 0), 0u);

    // Green counts twice: (0, 255, 0) gives 127; the image's colour scales.
    std::unique_ptr<CSharedImage> red(FlatImage(1, 1, 0xFFC80000u));
    std::unique_ptr<CSharedImage> green(FlatImage(1, 1, 0xFF00FF00u));
    std::unique_ptr<ISharedImage> composed(CreateMaskedImage(*red, *green));
    EXPECT_EQ(WordAt(composed->GetNativeImage(), 0, 0), (127u << 24) | ((200u * 127 / 255) << 16));
}

TEST(ImageComposition, PixelColourOutsideTheBitmapIsBlack)
{
    CDIBBitmap bitmap(C2DSize(2, 2), 32);
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    access->SetPixel(C2DPoint(1, 1), CColor{1, 2, 3});
    EXPECT_EQ(GetPixelColor(bitmap, C2DPoint(1, 1)), (CColor{1, 2, 3}));
    for (const C2DPoint& p : {C2DPoint(-1, 0), C2DPoint(0, -1), C2DPoint(2, 0), C2DPoint(0, 2)})
        EXPECT_EQ(GetPixelColor(bitmap, p), (CColor{0, 0, 0}));
    CDIBBitmap empty(C2DSize(0, 0), 32);
    EXPECT_EQ(GetPixelColor(empty, C2DPoint(0, 0)), (CColor{0, 0, 0}));
}

} // namespace
