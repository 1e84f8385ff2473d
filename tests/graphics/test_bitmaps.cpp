// Bitmaps: layouts, sharing, resizing, pixel access and snapshots.

#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/DIBSurface.h"
#include "Zarvo/Graphics/Image.h"

#include "Platform/Graphics/Context.h"
#include "PngBombSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace Zarvo;
using namespace Zarvo::Graphics;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace PG = Platform::Graphics;

namespace
{

struct CLayoutCase
{
    int requested;
    C2DSize size;
    int reported;
    int rowStride; // 0: no pixels
};

TEST(Bitmaps, LayoutsByRequestedBitsPerPixel)
{
    const CLayoutCase cases[] = {
        {8, {3, 2}, 8, 4},    {16, {3, 2}, 16, 8}, {32, {3, 2}, 32, 12}, {24, {10, 10}, 32, 40},
        {1, {5, 3}, 8, 8},    {12, {4, 4}, 12, 0}, {32, {0, 5}, 32, 0},  {8, {5, 0}, 8, 0},
    };
    for (const CLayoutCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.requested << " bits, " << c.size.width << " x " << c.size.height);
        CDIBBitmap bitmap(c.size, c.requested);
        EXPECT_EQ(bitmap.GetBitsPerPixel(), c.reported);
        EXPECT_EQ(PG::GetBitmapRowStride(bitmap.GetNativeContext()), c.rowStride);
        if (c.rowStride == 0)
        {
            EXPECT_EQ(bitmap.GetNativeContext(), nullptr);
            EXPECT_EQ(bitmap.GetSize(), C2DSize(0, 0));
            EXPECT_EQ(bitmap.GetPixels(), nullptr);
            EXPECT_EQ(bitmap.GetDrawSurface(), nullptr);
            EXPECT_EQ(bitmap.CreatePixelAccess(), nullptr);
            bitmap.Clear();
            continue;
        }
        EXPECT_EQ(bitmap.GetSize(), c.size);
        // A new bitmap is all zeros; Clear zeroes exactly stride x height bytes.
        const std::size_t bytes = static_cast<std::size_t>(c.rowStride) * c.size.height;
        std::memset(bitmap.GetPixels(), 0x5A, bytes);
        bitmap.Clear();
        const unsigned char* data = static_cast<const unsigned char*>(bitmap.GetData());
        for (std::size_t i = 0; i < bytes; ++i)
            ASSERT_EQ(data[i], 0) << "byte " << i;
        std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
        ASSERT_NE(surface, nullptr);
        if (c.reported == 32)
        {
            EXPECT_NE(dynamic_cast<TDIBSurface<CDIB32BGRIterator>*>(surface.get()), nullptr);
        }
        std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
        EXPECT_NE(access, nullptr);
    }
}

TEST(Bitmaps, ALargeBitmapTakesMemoryOnlyWhereItIsWritten)
{
    // 8192 x 8192 32-bit pixels: 256 MB of fresh pages, read as zeros, that
    // take memory only once written; zeros filled in would commit them all
    // at once.
    ZarvoTest::CPeakMemoryProbe memory;
    CDIBBitmap bitmap(C2DSize(8192, 8192), 32);
    ASSERT_NE(bitmap.GetData(), nullptr);
    const auto* pixels = static_cast<const std::uint32_t*>(bitmap.GetData());
    EXPECT_EQ(pixels[0], 0u);
    EXPECT_EQ(pixels[static_cast<std::size_t>(8192) * 8192 - 1], 0u);
    const long growth = memory.GrowthKB();
    if (memory.CanMeasure())
    {
        EXPECT_LT(growth, 4 * 1024 + ZarvoTest::UntouchedAllocationKB(8192LL * 8192 * 4)) << "KB more at the peak";
    }
}

TEST(Bitmaps, EmptyBitmapKeepsItsFormatForALaterResize)
{
    CDIBBitmap bitmap(C2DSize(0, 5), 32);
    bitmap.SetSize(C2DSize(4, 4));
    EXPECT_EQ(bitmap.GetSize(), C2DSize(4, 4));
    EXPECT_EQ(PG::GetBitmapBitsPerPixel(bitmap.GetNativeContext()), 32);

    // The same size keeps the pixels; another size gives zeros; an empty
    // size empties the bitmap.
    std::memset(bitmap.GetPixels(), 7, 4 * 4 * 4);
    bitmap.SetSize(C2DSize(4, 4));
    EXPECT_EQ(static_cast<const unsigned char*>(bitmap.GetData())[5], 7);
    bitmap.SetSize(C2DSize(5, 4));
    EXPECT_EQ(static_cast<const unsigned char*>(bitmap.GetData())[5], 0);
    bitmap.SetSize(C2DSize(0, 4));
    EXPECT_EQ(bitmap.GetPixels(), nullptr);
    EXPECT_EQ(bitmap.GetBitsPerPixel(), 32);
}

TEST(Bitmaps, PixelAccessConvertsEachLayout)
{
    struct CCase
    {
        int bits;
        CColor set;
        unsigned char bytes[4];
        CColor get;
    };
    const CCase cases[] = {
        {16, {255, 128, 7}, {0x00, 0x7E}, {31, 16, 0}},
        {8, {255, 0, 0}, {63}, {63, 63, 63}},
        {32, {1, 2, 3}, {3, 2, 1, 255}, {1, 2, 3}},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.bits);
        CDIBBitmap bitmap(C2DSize(3, 2), c.bits);
        std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
        ASSERT_NE(access, nullptr);
        access->SetPixel(C2DPoint(1, 1), c.set);
        const int stride = PG::GetBitmapRowStride(bitmap.GetNativeContext());
        const unsigned char* pixel =
            static_cast<const unsigned char*>(bitmap.GetData()) + stride + (c.bits / 8) * 1;
        EXPECT_EQ(std::memcmp(pixel, c.bytes, static_cast<std::size_t>(c.bits / 8)), 0);
        EXPECT_EQ(access->GetPixel(C2DPoint(1, 1)), c.get);
    }
}

TEST(Bitmaps, ClonesSharePixelsAndTheLastHolderFreesThem)
{
    auto* bitmap = new CDIBBitmap(C2DSize(4, 4), 32);
    PG::CNativeContext* context = bitmap->GetNativeContext();
    PG::Retain(context); // watch the context after the bitmaps are gone

    ISharedBitmap* clone = bitmap->Clone();
    EXPECT_EQ(bitmap->GetReferenceCount(), 2);
    EXPECT_EQ(clone->GetReferenceCount(), 2);
    EXPECT_EQ(clone->GetData(), bitmap->GetData());
    static_cast<unsigned char*>(clone->GetPixels())[0] = 42;

    delete bitmap;
    EXPECT_EQ(clone->GetReferenceCount(), 1);
    ASSERT_NE(PG::GetBitmapData(context), nullptr);
    EXPECT_EQ(static_cast<const unsigned char*>(clone->GetData())[0], 42);

    delete clone;
    EXPECT_EQ(PG::GetBitmapData(context), nullptr);
    EXPECT_EQ(PG::GetRetainCount(context), 1);
    PG::Release(context);
}

TEST(Bitmaps, SurfaceKeptAfterItsBitmapDrawsNothing)
{
    auto* bitmap = new CDIBBitmap(C2DSize(8, 8), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap->GetDrawSurface());
    delete bitmap;
    surface->SetPenColor(CColor{255, 255, 255});
    surface->DrawLine(C2DPoint(0, 0), C2DPoint(7, 7));
    surface->DrawPointF(C2DFloatPoint{3.5f, 3.5f});
    surface->SetFillColor(CColor{255, 255, 255});
    surface->FillRectangle(C2DRectangle(0, 0, 8, 8));
    EXPECT_EQ(surface->GetBitmap()->GetPixels(), nullptr);
}

TEST(Bitmaps, SnapshotImageIsNotChangedByLaterDrawing)
{
    CDIBBitmap bitmap(C2DSize(4, 3), 32);
    std::unique_ptr<ISharedImage> image(bitmap.CreateImage());
    ASSERT_NE(image->GetNativeImage(), nullptr);
    EXPECT_EQ(image->GetSize(), C2DSize(4, 3));
    EXPECT_EQ(image->GetBitsPerPixel(), 32);

    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    surface->SetFillColor(CColor{255, 255, 255});
    surface->FillRectangle(C2DRectangle(0, 0, 4, 3));
    surface->SetPenColor(CColor{255, 0, 0});
    surface->DrawLine(C2DPoint(0, 0), C2DPoint(3, 2));
    surface.reset();
    EXPECT_EQ(static_cast<const std::uint32_t*>(bitmap.GetData())[0], 0xFFFF0000u);

    const std::uint32_t* pixels = PG::GetImagePixels(image->GetNativeImage());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pixels[i], 0u);

    // An empty bitmap gives an empty image.
    CDIBBitmap empty(C2DSize(0, 0), 32);
    std::unique_ptr<ISharedImage> none(empty.CreateImage());
    EXPECT_EQ(none->GetNativeImage(), nullptr);
    EXPECT_EQ(none->GetSize(), C2DSize(0, 0));
    EXPECT_EQ(none->GetBitsPerPixel(), 0);
}

TEST(Images, ClonesShareOneNativeImageReleasedOnce)
{
    const std::uint32_t pixels[2] = {0xFF000000u, 0xFFFFFFFFu};
    PG::CNativeImage* native = PG::CreateImage(pixels, 2, 1, 8);
    PG::Retain(native); // watch it
    auto* image = new CSharedImage(native);
    ISharedImage* first = image->Clone();
    ISharedImage* second = first->Clone();
    EXPECT_EQ(second->GetReferenceCount(), 3);
    delete image;
    EXPECT_EQ(first->GetReferenceCount(), 2);
    EXPECT_EQ(first->GetNativeImage(), native);
    delete first;
    delete second;
    EXPECT_EQ(PG::GetRetainCount(native), 1);
    PG::Release(native);
}

} // namespace
