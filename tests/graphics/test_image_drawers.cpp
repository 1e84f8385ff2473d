// The image, film-strip and multi-image drawers, probed on pictures whose
// tiles or frames are flat colours of their own.

#include "PngFixtures.h"

#include "Zarvo/Graphics/ImageDrawers.h"
#include "Zarvo/Graphics/NativeDrawSurface.h"
#include "Zarvo/Graphics/Region.h"

#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

using namespace Zarvo;
using namespace Zarvo::Graphics;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using ZarvoTest::PixelWord;
namespace PG = Platform::Graphics;

std::uint32_t CellColour(int index)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(index * 20 + 10) << 16) |
           (static_cast<std::uint32_t>(255 - index * 20) << 8) | 0x40u;
}

CSharedImage* Picture(int columns, int rows, int cellWidth, int cellHeight)
{
    const std::vector<std::uint32_t> words = ZarvoTest::FlatCells(columns, rows, cellWidth, cellHeight, CellColour);
    const int width = columns * cellWidth;
    return new CSharedImage(PG::CreateImage(words.data(), width, rows * cellHeight, 4 * width));
}

class CRedrawCounter : public Core::TIArgCommand<const C2DRectangle&>
{
public:
    void Execute(const C2DRectangle&) override { ++calls; }
    int calls = 0;
};

// A 2 x 2 image of four colours, one per quarter, tiled.
TEST(ImageGraphics, TilesAreAnchoredAtTheOriginAndCutToTheClip)
{
    // 30 x 20 made of 15 x 10 quarters: the pieces of the clip (45, 10, 20, 20)
    // start at source (15, 10) and wrap at 30 and 20.
    std::unique_ptr<CSharedImage> image(Picture(2, 2, 15, 10));
    CImageGraphics graphics;
    graphics.SetMaskedImage(*image, nullptr);
    graphics.SetDrawMode(CImageGraphics::kTiled);
    graphics.SetSize(C2DSize(100, 50));

    CDIBBitmap bitmap(C2DSize(100, 50), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    CSimple2DRegion clip(C2DRectangle(45, 10, 20, 20));
    surface->ClipToRectangle(clip.GetBounds());
    graphics.Draw(*surface, &clip);

    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
        {
            const bool inside = x >= 45 && x < 65 && y >= 10 && y < 30;
            const int quarter = ((y % 20) / 10) * 2 + (x % 30) / 15;
            ASSERT_EQ(PixelWord(bitmap, x, y), inside ? CellColour(quarter) : 0u) << x << "," << y;
        }
}

// A native surface on a bitmap's context that does not hand out the
// context, as a surface without one: the drawers paint on it through its
// image operations alone.
class CContextHidingSurface : public CDrawSurface
{
public:
    explicit CContextHidingSurface(CDIBBitmap& bitmap) : CDrawSurface(bitmap.GetNativeContext()) {}
    ~CContextHidingSurface() override { DetachContext(); }
    CNativeContext* GetNativeContext() override { return nullptr; }
};

// Tiling gives the pixels of painting every copy by itself, cut at the
// image's edges, the first copy starting at the remainder of the area's
// corner (never negative), whatever the translation, the clip, the layout
// and the opacity: painted as one repeating pattern on a surface with a
// native context, copy by copy on a surface without one.
TEST(ImageGraphics, TilingPaintsTheSamePixelsAsCopiesOneByOne)
{
    constexpr int kW = 7, kH = 5;
    std::vector<std::uint32_t> words(kW * kH);
    for (int i = 0; i < kW * kH; ++i)
    {
        // Premultiplied, some pixels half transparent.
        const std::uint32_t a = i % 3 == 0 ? 0x80u : 0xFFu;
        const std::uint32_t r = (i * 37u) % (a + 1), g = (i * 91u) % (a + 1), b = (i * 53u) % (a + 1);
        words[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    auto positiveModulo = [](int value, int divisor)
    {
        const int r = value % divisor;
        return r < 0 ? r + divisor : r;
    };
    // The copies one by one.
    auto oneByOne = [&](IDrawSurface& surface, const IImage& image, const C2DRectangle& r, int alpha)
    {
        int y = r.y;
        int sourceY = positiveModulo(r.y, kH);
        int rowHeight = std::min(kH - sourceY, r.height);
        const int ox = positiveModulo(r.x, kW);
        while (y < r.y + r.height)
        {
            int x = r.x;
            int sourceX = ox;
            int pieceWidth = std::min(kW - ox, r.width);
            while (x < r.x + r.width)
            {
                if (alpha < 0)
                    surface.DrawImage(image, C2DPoint(sourceX, sourceY), C2DPoint(x, y), C2DSize(pieceWidth, rowHeight));
                else
                    surface.DrawImageAlpha(image, C2DPoint(sourceX, sourceY), C2DPoint(x, y),
                                           C2DSize(pieceWidth, rowHeight), static_cast<unsigned char>(alpha));
                x += pieceWidth;
                sourceX = 0;
                pieceWidth = std::min(r.x + r.width - x, kW);
            }
            y += rowHeight;
            sourceY = 0;
            rowHeight = std::min(r.y + r.height - y, kH);
        }
    };
    struct CCase
    {
        C2DPoint translation;
        C2DRectangle clip; // in the translated coordinates; empty: the whole drawer
    };
    const CCase cases[] = {
        {C2DPoint(0, 0), C2DRectangle()},
        {C2DPoint(-13, -9), C2DRectangle()},
        {C2DPoint(6, 4), C2DRectangle()},
        {C2DPoint(20, 15), C2DRectangle(-17, -11, 30, 23)},
        {C2DPoint(-3, 2), C2DRectangle(9, 3, 25, 31)},
    };
    for (int bits : {32, 16, 8})
        for (int alpha : {-1, 128})
            for (const CCase& c : cases)
            {
                SCOPED_TRACE(::testing::Message() << bits << " bits, alpha " << alpha << ", origin "
                                                  << c.translation.x << "," << c.translation.y << ", clip "
                                                  << c.clip.x << "," << c.clip.y);
                CSharedImage image(PG::CreateImage(words.data(), kW, kH, 4 * kW));
                CImageGraphics graphics;
                if (alpha < 0)
                    graphics.SetMaskedImage(image, nullptr);
                else
                    graphics.SetAlphaImage(image, nullptr, static_cast<unsigned char>(alpha));
                graphics.SetDrawMode(CImageGraphics::kTiled);
                graphics.SetSize(C2DSize(41, 37));
                // The drawer on a surface with a native context, the copies
                // one by one, and the drawer on a surface without one.
                std::vector<std::uint8_t> pixels[3];
                for (int pass = 0; pass < 3; ++pass)
                {
                    CDIBBitmap bitmap(C2DSize(60, 50), bits);
                    std::unique_ptr<IDrawSurface> surface(pass == 2 ? new CContextHidingSurface(bitmap)
                                                                    : bitmap.GetDrawSurface());
                    surface->SetFillColor(CColor{30, 90, 150});
                    surface->FillRectangle(C2DRectangle(0, 0, 60, 50));
                    surface->Translate(c.translation);
                    const bool clipped = c.clip.width > 0;
                    CSimple2DRegion clip(c.clip);
                    if (clipped)
                        surface->ClipToRectangle(c.clip);
                    if (pass == 1)
                        oneByOne(*surface, image, clipped ? c.clip : C2DRectangle(0, 0, 41, 37), alpha);
                    else
                        graphics.Draw(*surface, clipped ? &clip : nullptr);
                    const auto* data = static_cast<const std::uint8_t*>(bitmap.GetData());
                    pixels[pass].assign(data, data + PG::GetBitmapRowStride(bits, 60) * 50);
                }
                EXPECT_EQ(pixels[0], pixels[1]);
                EXPECT_EQ(pixels[2], pixels[1]);
            }
}

TEST(ImageGraphics, HitTestsFollowTheDrawMode)
{
    std::unique_ptr<CSharedImage> image(Picture(1, 1, 30, 20));
    CImageGraphics graphics;
    graphics.SetSize(C2DSize(100, 50));
    EXPECT_FALSE(graphics.HitTest(C2DPoint(1, 1)));
    graphics.SetMaskedImage(*image, nullptr);
    EXPECT_TRUE(graphics.HitTest(C2DPoint(29, 19)));
    EXPECT_FALSE(graphics.HitTest(C2DPoint(30, 19)));

    // Tiled: (65, 45) tests the image at (5, 5), here masked to that pixel.
    CDIBBitmap mask(C2DSize(30, 20), 8);
    std::unique_ptr<IRGBPixelAccess> access(mask.CreatePixelAccess());
    access->SetPixel(C2DPoint(5, 5), CColor{255, 255, 255});
    graphics.SetMaskedImage(*image, &mask);
    graphics.SetDrawMode(CImageGraphics::kTiled);
    // Left of and above the origin the copies line up too: (-25, -15) and
    // (-55, -35) test (5, 5).
    struct CHit
    {
        C2DPoint point;
        bool hit;
    };
    const CHit hits[] = {
        {C2DPoint(65, 45), true},    {C2DPoint(66, 45), false},   {C2DPoint(-25, -15), true},
        {C2DPoint(-55, -35), true},  {C2DPoint(-25, 45), true},   {C2DPoint(65, -15), true},
        {C2DPoint(-24, -15), false}, {C2DPoint(-25, -14), false}, {C2DPoint(-5, -5), false},
    };
    for (const CHit& h : hits)
        EXPECT_EQ(graphics.HitTest(h.point), h.hit) << h.point.x << "," << h.point.y;

    graphics.SetDrawMode(CImageGraphics::kStretched);
    EXPECT_TRUE(graphics.HitTest(C2DPoint(66, 45)));
    EXPECT_TRUE(graphics.HitTest(C2DPoint(500, -3)));
}

TEST(ImageGraphics, SettingTheImageRaisesNoRedrawButTheModeDoes)
{
    std::unique_ptr<CSharedImage> image(Picture(1, 1, 4, 4));
    CImageGraphics graphics;
    CRedrawCounter redraws;
    graphics.GetRedrawRequestProvider().AddListener(&redraws);
    graphics.SetMaskedImage(*image, nullptr);
    graphics.SetAlphaImage(*image, nullptr, 128);
    EXPECT_EQ(redraws.calls, 0);
    graphics.SetDrawMode(CImageGraphics::kTiled);
    graphics.SetDrawMode(CImageGraphics::kTiled);
    EXPECT_EQ(redraws.calls, 1);
    graphics.SetSizeFromImage();
    EXPECT_EQ(graphics.GetSize(), C2DSize(4, 4));
    graphics.GetRedrawRequestProvider().RemoveListener(static_cast<Core::TIArgCommand<const C2DRectangle&>*>(&redraws));
}

// Counts the renders of the stretch cache.
class CCountingImageGraphics : public CImageGraphics
{
public:
    mutable int renders = 0;

protected:
    void RenderStretchedCache() const override
    {
        ++renders;
        CImageGraphics::RenderStretchedCache();
    }
};

TEST(ImageGraphics, TheStretchCacheIsRenderedAgainOnlyAfterASizeOrImageChange)
{
    std::unique_ptr<CSharedImage> image(Picture(2, 1, 5, 10)); // two colours side by side
    CCountingImageGraphics graphics;
    graphics.SetMaskedImage(*image, nullptr);
    graphics.SetDrawMode(CImageGraphics::kStretched);
    graphics.SetSize(C2DSize(40, 20));

    CDIBBitmap bitmap(C2DSize(40, 20), 32);
    auto draw = [&]
    {
        std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
        graphics.Draw(*surface, nullptr);
    };
    draw();
    EXPECT_EQ(graphics.renders, 1);
    EXPECT_EQ(PixelWord(bitmap, 2, 2), CellColour(0));
    EXPECT_EQ(PixelWord(bitmap, 37, 17), CellColour(1));
    draw();
    graphics.HitTest(C2DPoint(0, 0));
    EXPECT_EQ(graphics.renders, 1);

    graphics.SetSize(C2DSize(30, 20));
    draw();
    EXPECT_EQ(graphics.renders, 2);
    graphics.SetMaskedImage(*image, nullptr);
    graphics.HitTest(C2DPoint(0, 0));
    EXPECT_EQ(graphics.renders, 3);
    draw();
    EXPECT_EQ(graphics.renders, 3);
}

// Ten frames of 64 x 64, one colour each.
TEST(FilmStrip, AVerticalStripShowsTheFrameAtItsIndex)
{
    std::unique_ptr<CSharedImage> strip(Picture(1, 10, 64, 64));
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(1);
    drawer.GetCatalog().SetMaskedImage(0, *strip, nullptr);
    drawer.m_nFrameCount = 10;
    drawer.UpdateSize();
    EXPECT_EQ(drawer.GetSize(), C2DSize(64, 64));
    drawer.SetFrame(3);
    EXPECT_EQ(drawer.GetFrameOffset(), C2DPoint(0, 192));

    CDIBBitmap bitmap(C2DSize(64, 64), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    drawer.Draw(*surface, nullptr);
    EXPECT_EQ(PixelWord(bitmap, 0, 0), CellColour(3));
    EXPECT_EQ(PixelWord(bitmap, 63, 63), CellColour(3));
    EXPECT_TRUE(drawer.HitTest(C2DPoint(63, 63)));
    EXPECT_TRUE(drawer.HitTest(C2DPoint(0, 0)));
    // The neighbouring frames of the strip are not this drawer's.
    for (const C2DPoint outside : {C2DPoint(0, -1), C2DPoint(0, 64), C2DPoint(-1, 0), C2DPoint(64, 0)})
        EXPECT_FALSE(drawer.HitTest(outside)) << outside.x << "," << outside.y;
    EXPECT_FALSE(drawer.IsTransparent());
}

TEST(FilmStrip, AHorizontalStripOffsetsAlongItsWidth)
{
    std::unique_ptr<CSharedImage> strip(Picture(10, 1, 32, 32));
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(1);
    drawer.GetCatalog().SetMaskedImage(0, *strip, nullptr);
    drawer.m_nFrameCount = 10;
    drawer.m_nOrientation = 0;
    drawer.UpdateSize();
    EXPECT_EQ(drawer.GetSize(), C2DSize(32, 32));
    drawer.SetFrame(9);
    EXPECT_EQ(drawer.GetFrameOffset(), C2DPoint(288, 0));
}

TEST(FilmStrip, AFrameCountBelowOneCountsAsOne)
{
    std::unique_ptr<CSharedImage> strip(Picture(1, 4, 8, 8));
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(1);
    drawer.GetCatalog().SetMaskedImage(0, *strip, nullptr);
    for (int count : {0, -3})
    {
        drawer.m_nFrameCount = count;
        drawer.UpdateSize();
        EXPECT_EQ(drawer.GetSize(), C2DSize(8, 32));
        drawer.SetFrame(count == 0 ? 1 : 0);
        EXPECT_EQ(drawer.GetFrameOffset(), C2DPoint(0, count == 0 ? 32 : 0));
    }
}

TEST(FilmStrip, SwitchingToAStripOfTheSameImageRaisesNoRedraw)
{
    std::unique_ptr<CSharedImage> a(Picture(1, 2, 8, 8));
    std::unique_ptr<CSharedImage> b(Picture(1, 2, 8, 8));
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(3);
    drawer.GetCatalog().SetMaskedImage(0, *a, nullptr);
    drawer.GetCatalog().SetMaskedImage(1, *a, nullptr);
    drawer.GetCatalog().SetMaskedImage(2, *b, nullptr);
    CRedrawCounter redraws;
    drawer.GetRedrawRequestProvider().AddListener(&redraws);
    drawer.SetStrip(1);
    EXPECT_EQ(redraws.calls, 0);
    drawer.SetStrip(2);
    EXPECT_EQ(redraws.calls, 1);
    drawer.SetStrip(2);
    EXPECT_EQ(redraws.calls, 1);
    drawer.SetStrip(5); // an empty slot: nothing drawn or hit, transparent
    EXPECT_EQ(redraws.calls, 2);
    EXPECT_TRUE(drawer.IsTransparent());
    EXPECT_FALSE(drawer.HitTest(C2DPoint(0, 0)));
    drawer.GetRedrawRequestProvider().RemoveListener(static_cast<Core::TIArgCommand<const C2DRectangle&>*>(&redraws));
}

TEST(MultiImage, ShowsTheImageAtTheIndexAndSizesToTheLargest)
{
    std::unique_ptr<CSharedImage> wide(Picture(1, 1, 20, 5));
    std::unique_ptr<CSharedImage> tall(Picture(2, 1, 3, 12));
    CMultiImageDrawer drawer;
    EXPECT_EQ(drawer.GetMaxImageSize(), C2DSize(0, 0));
    drawer.GetCatalog().SetCount(2);
    drawer.GetCatalog().SetMaskedImage(0, *wide, nullptr);
    drawer.GetCatalog().SetAlphaImage(1, *tall, nullptr, 255);
    drawer.UpdateSize();
    EXPECT_EQ(drawer.GetSize(), C2DSize(20, 12));

    drawer.SetIndex(1);
    EXPECT_TRUE(drawer.IsTransparent());
    CDIBBitmap bitmap(C2DSize(20, 12), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    drawer.Draw(*surface, nullptr);
    EXPECT_EQ(PixelWord(bitmap, 4, 11), CellColour(1));
    EXPECT_EQ(PixelWord(bitmap, 6, 0), 0u);
    EXPECT_TRUE(drawer.HitTest(C2DPoint(5, 11)));
    EXPECT_FALSE(drawer.HitTest(C2DPoint(6, 0)));
}

} // namespace
