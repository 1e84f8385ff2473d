// The software surface: lines and points written into the four pixel layouts.

#include "GraphicsTestSupport.h"

#include "Zarvo/Graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace Zarvo;
using namespace Zarvo::Graphics;
using Core::C2DPoint;
using Core::C2DRectangle;
using ZarvoTest::CPixelSet;
using ZarvoTest::TCanvas;

namespace PG = Platform::Graphics;

namespace
{

using ZarvoTest::kRed;
using ZarvoTest::kWhite;

template <class TIterator> class DIBSurfaceTest : public ::testing::Test
{
};
TYPED_TEST_SUITE(DIBSurfaceTest, ZarvoTest::CAllIterators);

TYPED_TEST(DIBSurfaceTest, IntegerLinesSetTheSamePixelsInBothDirectionsAndAreClipped)
{
    TCanvas<TypeParam> canvas(8, 8);
    IDrawSurface& surface = canvas.Surface();
    surface.SetPenColor(kRed);
    const auto blank = canvas.Snapshot();

    surface.DrawLine(C2DPoint(0, 0), C2DPoint(4, 2));
    const CPixelSet expected = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}};
    EXPECT_EQ(canvas.ChangedSince(blank), expected);
    for (const auto& pixel : expected)
        EXPECT_EQ(canvas.Pixel(pixel.first, pixel.second), TCanvas<TypeParam>::Written(kRed));

    TCanvas<TypeParam> reverse(8, 8);
    reverse.Surface().SetPenColor(kRed);
    reverse.Surface().DrawLine(C2DPoint(4, 2), C2DPoint(0, 0));
    EXPECT_EQ(reverse.ChangedSince(blank), expected);

    TCanvas<TypeParam> across(8, 8);
    across.Surface().SetPenColor(kRed);
    across.Surface().DrawLine(C2DPoint(-10, 5), C2DPoint(10, 5));
    across.Surface().DrawLine(C2DPoint(-3, -2), C2DPoint(12, -1)); // above the bitmap
    CPixelSet row5;
    for (int x = 0; x < 8; ++x)
        row5.insert({x, 5});
    EXPECT_EQ(across.ChangedSince(blank), row5);
}

TYPED_TEST(DIBSurfaceTest, TranslationAndClipComeFromTheNativeState)
{
    TCanvas<TypeParam> canvas(8, 8);
    IDrawSurface& surface = canvas.Surface();
    surface.SetPenColor(kRed);
    const auto blank = canvas.Snapshot();

    surface.SaveState();
    surface.Translate(C2DPoint(2, 3));
    surface.DrawPoint(C2DPoint(0, 0));
    surface.RestoreState();
    EXPECT_EQ(canvas.ChangedSince(blank), (CPixelSet{{2, 3}}));

    // Translations below zero round to the nearest pixel as well.
    TCanvas<TypeParam> back(8, 8);
    back.Surface().SetPenColor(kRed);
    back.Surface().Translate(C2DPoint(-1, -2));
    back.Surface().ClipToRectangle(C2DRectangle(3, 3, 1, 1));
    back.Surface().DrawLine(C2DPoint(0, 0), C2DPoint(7, 7));
    back.Surface().DrawPoint(C2DPoint(1, 2));
    EXPECT_EQ(back.ChangedSince(blank), (CPixelSet{{2, 1}}));

    TCanvas<TypeParam> clipped(8, 8);
    clipped.Surface().SetPenColor(kRed);
    clipped.Surface().ClipToRectangle(C2DRectangle(1, 1, 2, 2));
    clipped.Surface().DrawLine(C2DPoint(0, 0), C2DPoint(5, 5));
    EXPECT_EQ(clipped.ChangedSince(blank), (CPixelSet{{1, 1}, {2, 2}}));
}

TYPED_TEST(DIBSurfaceTest, PolylinesArePairsOfPointsAndStayOpen)
{
    TCanvas<TypeParam> canvas(8, 8);
    IDrawSurface& surface = canvas.Surface();
    surface.SetPenColor(kRed);
    const auto blank = canvas.Snapshot();

    const C2DPoint one[] = {{3, 3}};
    surface.DrawPolyline(one, 1);
    EXPECT_TRUE(canvas.ChangedSince(blank).empty());

    const C2DPoint three[] = {{0, 0}, {3, 0}, {3, 3}};
    surface.DrawPolyline(three, 3);
    const CPixelSet expected = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}};
    EXPECT_EQ(canvas.ChangedSince(blank), expected); // no closing segment from (3, 3) to (0, 0)
}

TYPED_TEST(DIBSurfaceTest, SubPixelPointsSpreadOverFourPixelsInsideTheClipBorder)
{
    using Canvas = TCanvas<TypeParam>;
    Canvas canvas(8, 8);
    IDrawSurface& surface = canvas.Surface();
    surface.SetPenColor(kWhite);
    const auto blank = canvas.Snapshot();

    surface.DrawPointF(C2DFloatPoint{2.0f, 3.0f});
    EXPECT_EQ(canvas.Pixel(2, 3), Canvas::BlendedIntoZero(kWhite, 255));
    for (const auto& other : CPixelSet{{3, 3}, {2, 4}, {3, 4}})
        EXPECT_EQ(canvas.Pixel(other.first, other.second), Canvas::BlendedIntoZero(kWhite, 0));

    Canvas quarter(8, 8);
    quarter.Surface().SetPenColor(kWhite);
    quarter.Surface().DrawPointF(C2DFloatPoint{2.25f, 3.0f});
    EXPECT_EQ(quarter.Pixel(2, 3), Canvas::BlendedIntoZero(kWhite, 191));
    EXPECT_EQ(quarter.Pixel(3, 3), Canvas::BlendedIntoZero(kWhite, 63));

    // Column 0 is the clip's border: never touched, although the point lies in it.
    Canvas edge(8, 8);
    edge.Surface().SetPenColor(kWhite);
    edge.Surface().DrawPointF(C2DFloatPoint{0.0f, 5.0f});
    EXPECT_EQ(edge.Pixel(0, 5), blank[5 * 8 + 0]);
    EXPECT_EQ(edge.Pixel(1, 5), Canvas::BlendedIntoZero(kWhite, 0));
}

TYPED_TEST(DIBSurfaceTest, HorizontalSmoothLineHasHalfWeightEndsAndAnUnblendedInside)
{
    using Canvas = TCanvas<TypeParam>;
    Canvas canvas(16, 16);
    IDrawSurface& surface = canvas.Surface();
    surface.SetPenColor(kWhite);
    const auto blank = canvas.Snapshot();

    surface.DrawLineF(C2DFloatPoint{0.0f, 2.0f}, C2DFloatPoint{8.0f, 2.0f});
    CPixelSet expected;
    for (int x = 0; x <= 8; ++x)
        expected.insert({x, 2});
    EXPECT_EQ(canvas.ChangedSince(blank), expected);
    EXPECT_EQ(canvas.Pixel(0, 2), Canvas::BlendedIntoZero(kWhite, 127));
    EXPECT_EQ(canvas.Pixel(8, 2), Canvas::BlendedIntoZero(kWhite, 127));
    for (int x = 1; x <= 7; ++x)
        EXPECT_EQ(canvas.Pixel(x, 2), Canvas::Written(kWhite)) << "x " << x;
}

// A sloped line gives each column two pixels: the one the line's centre lies
// in gets the larger share (255 minus the fraction's weight), the next one
// the fraction's weight; a share below 1 is not drawn. Gradient 1/4 from
// y = 1.25 puts the centre at 1.5, 1.75, 2.0, ... in the inner columns.
TYPED_TEST(DIBSurfaceTest, SlopedSmoothLineSharesEachColumnBetweenTheTwoPixelsByTheCentresFraction)
{
    using Canvas = TCanvas<TypeParam>;
    struct SShare
    {
        int major;
        int minor;
        int weight;
    };
    const SShare shares[] = {
        {1, 1, 128}, {1, 2, 127}, {2, 1, 64},  {2, 2, 191}, {3, 2, 255}, {4, 2, 192},
        {4, 3, 63},  {5, 2, 128}, {5, 3, 127}, {6, 2, 64},  {6, 3, 191}, {7, 3, 255},
    };
    for (const bool steep : {false, true})
    {
        SCOPED_TRACE(steep ? "steep" : "flat");
        Canvas canvas(16, 16);
        IDrawSurface& surface = canvas.Surface();
        surface.SetPenColor(kWhite);
        const auto blank = canvas.Snapshot();
        if (steep)
            surface.DrawLineF(C2DFloatPoint{1.25f, 0.0f}, C2DFloatPoint{3.25f, 8.0f});
        else
            surface.DrawLineF(C2DFloatPoint{0.0f, 1.25f}, C2DFloatPoint{8.0f, 3.25f});
        const auto changed = canvas.ChangedSince(blank);
        for (const SShare& share : shares)
        {
            const int x = steep ? share.minor : share.major;
            const int y = steep ? share.major : share.minor;
            EXPECT_EQ(canvas.Pixel(x, y), Canvas::BlendedIntoZero(kWhite, share.weight)) << x << "," << y;
        }
        // Whole-pixel centres (columns 3 and 7) leave the next pixel untouched.
        for (const std::pair<int, int>& next : {std::pair<int, int>{3, 3}, {7, 4}})
            EXPECT_EQ(changed.count(steep ? std::make_pair(next.second, next.first) : next), 0u)
                << next.first << "," << next.second;
    }
}

TYPED_TEST(DIBSurfaceTest, PenColourFollowsSaveAndRestore)
{
    TCanvas<TypeParam> canvas(8, 8);
    IDrawSurface& surface = canvas.Surface();
    const CColor first = {1, 2, 3};
    surface.SetPenColor(first);
    surface.SaveState();
    surface.SetPenColor(CColor{9, 9, 9});
    surface.RestoreState();
    surface.DrawPoint(C2DPoint(4, 4));
    EXPECT_EQ(canvas.Pixel(4, 4), TCanvas<TypeParam>::Written(first));

    // A surplus restore keeps the pen.
    surface.RestoreState();
    surface.DrawPoint(C2DPoint(5, 5));
    EXPECT_EQ(canvas.Pixel(5, 5), TCanvas<TypeParam>::Written(first));
}

TYPED_TEST(DIBSurfaceTest, NothingIsDrawnAfterDetachContext)
{
    TCanvas<TypeParam> canvas(8, 8);
    IAdaptedDrawSurface& surface = canvas.Surface();
    surface.SetPenColor(kWhite);
    const auto blank = canvas.Snapshot();
    EXPECT_EQ(surface.DetachContext(), canvas.Context());
    surface.DrawLine(C2DPoint(0, 0), C2DPoint(7, 7));
    surface.DrawPoint(C2DPoint(1, 1));
    surface.DrawLineF(C2DFloatPoint{0.0f, 1.0f}, C2DFloatPoint{7.0f, 1.0f});
    surface.DrawPointF(C2DFloatPoint{3.5f, 3.5f});
    EXPECT_TRUE(canvas.ChangedSince(blank).empty());
    EXPECT_EQ(surface.GetBitmap(), nullptr);
    // The detached context is the surface's reference now ours to release;
    // the canvas holds one more.
    PG::Release(canvas.Context());
}

TEST(DIBSurfaceValues, PenValuesOfEachLayout)
{
    const CColor pen = {255, 128, 7};
    TCanvas<CDIB16BGRIterator> canvas16(4, 4);
    canvas16.Surface().SetPenColor(pen);
    canvas16.Surface().DrawLine(C2DPoint(0, 0), C2DPoint(1, 0));
    canvas16.Surface().DrawPoint(C2DPoint(2, 2));
    for (const auto& pixel : CPixelSet{{0, 0}, {1, 0}, {2, 2}})
    {
        std::uint16_t word;
        std::memcpy(&word, canvas16.PixelBytes(pixel.first, pixel.second), 2);
        EXPECT_EQ(word, 0x7E00);
    }

    TCanvas<CDIB8MonoIterator> canvas8(4, 4);
    canvas8.Surface().SetPenColor(kRed);
    canvas8.Surface().DrawPoint(C2DPoint(1, 1));
    EXPECT_EQ(*canvas8.PixelBytes(1, 1), 63);

    TCanvas<CDIB32BGRIterator> canvas32(8, 8);
    canvas32.Surface().SetPenColor(kRed);
    canvas32.Surface().DrawLine(C2DPoint(0, 0), C2DPoint(4, 2));
    EXPECT_EQ(canvas32.Pixel(2, 1), (std::vector<std::uint8_t>{0, 0, 255, 255}));

    // White on black at full weight stops one step short; weight 0 makes
    // the pixel opaque and leaves its colour.
    TCanvas<CDIB32BGRIterator> points(8, 8);
    points.Surface().SetPenColor(kWhite);
    points.Surface().DrawPointF(C2DFloatPoint{2.0f, 3.0f});
    points.Surface().DrawLineF(C2DFloatPoint{0.0f, 6.0f}, C2DFloatPoint{5.0f, 6.0f});
    EXPECT_EQ(points.Pixel(2, 3), (std::vector<std::uint8_t>{254, 254, 254, 255}));
    EXPECT_EQ(points.Pixel(3, 3), (std::vector<std::uint8_t>{0, 0, 0, 255}));
    EXPECT_EQ(points.Pixel(0, 6), (std::vector<std::uint8_t>{126, 126, 126, 255}));
    EXPECT_EQ(points.Pixel(3, 6), (std::vector<std::uint8_t>{255, 255, 255, 255}));
}

// Random lines, polylines and sub-pixel points, many far outside, on a
// bitmap whose pixel memory sits between guard bands: no byte outside the
// memory changes, and no pixel outside the clip, except the row above its top
// and the column left of its left edge, where the end of an anti-aliased line
// may fall.
template <class TIterator> void CheckRandomPrimitivesStayInside(unsigned seed)
{
    constexpr int kWidth = 13;
    constexpr int kHeight = 11;
    constexpr std::size_t kGuard = 64;
    constexpr std::uint8_t kGuardByte = 0xA5;
    const int stride = PG::GetBitmapRowStride(TIterator::kBitsPerPixel, kWidth);
    const std::size_t size = static_cast<std::size_t>(stride) * kHeight;
    std::vector<std::uint8_t> memory(size + 2 * kGuard, kGuardByte);
    std::uint8_t* pixels = memory.data() + kGuard;
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < size; ++i)
        pixels[i] = static_cast<std::uint8_t>(random());
    TIterator iterator(pixels, kWidth, kHeight);
    const std::size_t pixelBytes = ZarvoTest::BytesPerPixel<TIterator>();

    auto coordinate = [&random](int extent) -> int
    {
        switch (random() % 8)
        {
        case 0:
            return static_cast<int>(random()) ; // anywhere in the int range
        case 1:
            return -extent * 3 + static_cast<int>(random() % (extent * 7));
        default:
            return -2 + static_cast<int>(random() % (extent + 4));
        }
    };
    auto floatCoordinate = [&random](int extent) -> float
    {
        switch (random() % 10)
        {
        case 0:
            return (random() % 2 ? 1.0f : -1.0f) * 1e30f;
        case 1:
            return (random() % 2 ? 1.0f : -1.0f) * static_cast<float>(random() % 100000);
        default:
            return -3.0f + static_cast<float>(random() % 10000) / 10000.0f * (extent + 6);
        }
    };

    for (int round = 0; round < 300; ++round)
    {
        PG::CNativeContext* context = PG::CreateBitmapContextForData(pixels, kWidth, kHeight, TIterator::kBitsPerPixel);
        ASSERT_NE(context, nullptr);
        std::unique_ptr<CBitmapSurface> surface(CreateBitmapSurface(context));
        ASSERT_NE(surface, nullptr);
        const int cx = static_cast<int>(random() % kWidth);
        const int cy = static_cast<int>(random() % kHeight);
        const C2DRectangle clip(cx, cy, 1 + static_cast<int>(random() % (kWidth - cx)),
                                1 + static_cast<int>(random() % (kHeight - cy)));
        surface->ClipToRectangle(clip);
        const C2DPoint shift(static_cast<int>(random() % 7) - 3, static_cast<int>(random() % 7) - 3);
        surface->Translate(shift);
        surface->SetPenColor(CColor{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                                    static_cast<std::uint8_t>(random())});
        const std::vector<std::uint8_t> before(memory);

        C2DPoint points[4];
        C2DFloatPoint floats[4];
        for (int i = 0; i < 4; ++i)
        {
            points[i].Set(coordinate(kWidth), coordinate(kHeight));
            floats[i] = C2DFloatPoint{floatCoordinate(kWidth), floatCoordinate(kHeight)};
        }
        switch (round % 6)
        {
        case 0:
            surface->DrawLine(points[0], points[1]);
            break;
        case 1:
            surface->DrawPolyline(points, 4);
            break;
        case 2:
            surface->DrawLineF(floats[0], floats[1]);
            break;
        case 3:
            surface->DrawPolylineF(floats, 4);
            break;
        case 4:
            surface->DrawPointsF(floats, 4);
            break;
        default:
            surface->DrawPoints(points, 4);
            surface->DrawRectangle(C2DRectangle(points[2].x % 40, points[2].y % 40, points[3].x % 40,
                                                points[3].y % 40));
            break;
        }
        surface.reset();

        for (std::size_t i = 0; i < kGuard; ++i)
        {
            ASSERT_EQ(memory[i], kGuardByte) << "before the pixels, round " << round;
            ASSERT_EQ(memory[kGuard + size + i], kGuardByte) << "after the pixels, round " << round;
        }
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const bool inside = x >= clip.x && x < clip.x + clip.width && y >= clip.y && y < clip.y + clip.height;
                const bool rowAbove = y == clip.y - 1 && x >= clip.x && x < clip.x + clip.width;
                const bool columnLeft = x == clip.x - 1 && y >= clip.y && y < clip.y + clip.height;
                if (inside || rowAbove || columnLeft)
                    continue;
                const std::size_t at =
                    kGuard + static_cast<std::size_t>(reinterpret_cast<std::uint8_t*>(iterator.Address(x, y)) - pixels);
                for (std::size_t b = 0; b < pixelBytes; ++b)
                    ASSERT_EQ(memory[at + b], before[at + b])
                        << "pixel (" << x << ", " << y << ") outside the clip (" << clip.x << ", " << clip.y << ", "
                        << clip.width << ", " << clip.height << ") shifted by (" << shift.x << ", " << shift.y
                        << "), round " << round << ": points (" << points[0].x << ", " << points[0].y << ") ("
                        << points[1].x << ", " << points[1].y << ") (" << points[2].x << ", " << points[2].y << ") ("
                        << points[3].x << ", " << points[3].y << "), floats (" << floats[0].x << ", " << floats[0].y
                        << ") (" << floats[1].x << ", " << floats[1].y << ") (" << floats[2].x << ", "
                        << floats[2].y << ") (" << floats[3].x << ", " << floats[3].y << ")";
            }
    }
}

TYPED_TEST(DIBSurfaceTest, RandomPrimitivesNeverWriteOutsideTheClipOrTheMemory)
{
    CheckRandomPrimitivesStayInside<TypeParam>(0x5EED + TypeParam::kBitsPerPixel);
}

} // namespace
