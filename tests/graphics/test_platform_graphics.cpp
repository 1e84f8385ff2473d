// The platform's graphics layer: layouts, context kinds and state.

#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/Region.h"

#include "Platform/Graphics/CairoObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace PG = Platform::Graphics;

namespace
{

TEST(PlatformGraphics, RowStridesOfTheLayouts)
{
    struct CCase
    {
        int bits;
        int width;
        int stride;
    };
    const CCase cases[] = {{8, 3, 4},   {8, 4, 4},   {8, 5, 8},   {16, 3, 8},  {16, 4, 8}, {24, 3, 12},
                           {24, 5, 16}, {32, 3, 12}, {12, 3, 0},  {1, 3, 0},   {32, 0, 0}, {32, -1, 0}};
    for (const CCase& c : cases)
        EXPECT_EQ(PG::GetBitmapRowStride(c.bits, c.width), c.stride) << c.bits << " bits, width " << c.width;
}

TEST(PlatformGraphics, ContextKindsAndRejectedArguments)
{
    std::vector<std::uint32_t> picture(6 * 4);
    PG::CNativeContext* window = PG::CreateWindowContext(picture.data(), 6, 4, 24);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(PG::GetBitmapData(window), nullptr);
    EXPECT_EQ(PG::GetBitmapBitsPerPixel(window), 0);
    EXPECT_EQ(PG::GetContextWidth(window), 6);
    EXPECT_EQ(PG::CreateImageFromBitmap(window), nullptr);
    PG::FreeBitmapData(window); // not a bitmap: nothing
    PG::SetFillColor(window, 0.0, 1.0, 0.0, 1.0);
    PG::FillRectangle(window, 0, 0, 1, 1);
    EXPECT_EQ(picture[0], 0xFF00FF00u);
    PG::Release(window);

    EXPECT_EQ(PG::CreateWindowContext(picture.data(), 6, 4, 20), nullptr); // stride too small
    EXPECT_EQ(PG::CreateWindowContext(nullptr, 6, 4, 24), nullptr);
    EXPECT_EQ(PG::CreateBitmapContext(4, 4, 12), nullptr);
    EXPECT_EQ(PG::CreateBitmapContext(0, 4, 32), nullptr);
    EXPECT_EQ(PG::CreateBitmapContextForData(nullptr, 4, 4, 8), nullptr);

    // Operations on null do nothing.
    PG::SaveState(nullptr);
    PG::RestoreState(nullptr);
    PG::FillRectangle(nullptr, 0, 0, 1, 1);
    EXPECT_EQ(PG::GetContextWidth(nullptr), 0);
}

TEST(PlatformGraphics, FreedBitmapDrawsNothingAndBorrowedMemoryIsKept)
{
    PG::CNativeContext* context = PG::CreateBitmapContext(4, 4, 32);
    PG::FreeBitmapData(context);
    EXPECT_EQ(PG::GetBitmapData(context), nullptr);
    PG::SetFillColor(context, 1.0, 1.0, 1.0, 1.0);
    PG::FillRectangle(context, 0, 0, 4, 4);
    double x1, y1, x2, y2;
    PG::GetClipExtents(context, x1, y1, x2, y2);
    EXPECT_EQ(x2 - x1, 0.0);
    PG::Release(context);

    std::vector<std::uint8_t> memory(4 * 3, 0);
    PG::CNativeContext* borrowed = PG::CreateBitmapContextForData(memory.data(), 3, 3, 8);
    PG::FreeBitmapData(borrowed);
    EXPECT_EQ(PG::GetBitmapData(borrowed), memory.data());
    PG::Release(borrowed);
}

TEST(PlatformGraphics, PackedLayoutRoundTripsThroughImages)
{
    // A 24-bit bitmap: filled through a 32-bit copy, read back as an image.
    PG::CNativeContext* context = PG::CreateBitmapContext(3, 2, 24);
    PG::SetFillColor(context, 10 / 255.0, 20 / 255.0, 30 / 255.0, 1.0);
    PG::FillRectangle(context, 1, 0, 1, 1);
    const auto* bytes = static_cast<const std::uint8_t*>(PG::GetBitmapData(context));
    EXPECT_EQ(bytes[3], 30);
    EXPECT_EQ(bytes[4], 20);
    EXPECT_EQ(bytes[5], 10);
    EXPECT_EQ(bytes[0], 0);
    PG::CNativeImage* image = PG::CreateImageFromBitmap(context);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PG::GetImageWidth(image), 3);
    EXPECT_EQ(PG::GetImagePixels(image)[1], 0xFF0A141Eu);
    EXPECT_EQ(PG::GetImagePixels(image)[0], 0xFF000000u); // opaque black
    PG::Release(image);
    PG::Release(context);
}

TEST(PlatformGraphics, ConstantAlphaFollowsTheStateStack)
{
    PG::CNativeContext* context = PG::CreateBitmapContext(2, 1, 32);
    PG::SetFillColor(context, 1.0, 1.0, 1.0, 1.0);
    PG::SaveState(context);
    PG::SetAlpha(context, 0.5);
    PG::FillRectangle(context, 0, 0, 1, 1);
    PG::RestoreState(context);
    PG::FillRectangle(context, 1, 0, 1, 1);
    const auto* pixels = static_cast<const std::uint32_t*>(PG::GetBitmapData(context));
    EXPECT_NEAR(static_cast<int>(pixels[0] >> 24), 128, 1);
    EXPECT_EQ(pixels[1], 0xFFFFFFFFu);
    PG::Release(context);
}

// A context that cairo put into its error state (here an invalid transform,
// as a non-invertible matrix or a font its back end cannot make leaves it)
// is made again: the next fill draws, with the translation, clip and saved
// levels it had, on every kind of context.
TEST(PlatformGraphics, AContextInErrorIsMadeAgainAndTheNextFillDraws)
{
    struct CKind
    {
        const char* name;
        bool window;
        int bits;
    };
    for (const CKind& kind : {CKind{"window", true, 32}, CKind{"32-bit", false, 32}, CKind{"8-bit", false, 8}})
    {
        SCOPED_TRACE(kind.name);
        std::vector<std::uint32_t> picture(20 * 20, 0u);
        PG::CNativeContext* context = kind.window ? PG::CreateWindowContext(picture.data(), 20, 20, 80)
                                                  : PG::CreateBitmapContext(20, 20, kind.bits);
        ASSERT_NE(context, nullptr);
        auto lit = [&](int x, int y)
        {
            if (kind.window)
                return picture[y * 20 + x] != 0u;
            const auto* bytes = static_cast<const std::uint8_t*>(PG::GetBitmapData(context));
            return kind.bits == 8 ? bytes[y * PG::GetBitmapRowStride(context) + x] != 0
                                  : reinterpret_cast<const std::uint32_t*>(bytes)[y * 20 + x] != 0u;
        };
        cairo_t* const& cr = Platform::Graphics::Detail::Cast(context)->cr;
        PG::SetFillColor(context, 1.0, 1.0, 1.0, 1.0);
        PG::SaveState(context);
        PG::Translate(context, 5.0, 5.0);
        PG::ClipToRectangle(context, 0.0, 0.0, 4.0, 4.0);
        cairo_scale(cr, 0.0, 0.0);
        ASSERT_EQ(cairo_status(cr), CAIRO_STATUS_INVALID_MATRIX);
        double tx, ty;
        PG::GetTranslation(context, tx, ty);
        EXPECT_EQ(tx, 5.0);

        PG::FillRectangle(context, 0.0, 0.0, 10.0, 10.0);
        EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
        EXPECT_TRUE(lit(5, 5));
        EXPECT_TRUE(lit(8, 8));
        EXPECT_FALSE(lit(9, 9)); // the clip holds
        EXPECT_FALSE(lit(4, 4)); // the translation holds

        // The saved level came back too: the restore lifts clip and
        // translation.
        PG::RestoreState(context);
        PG::FillRectangle(context, 0.0, 0.0, 1.0, 1.0);
        EXPECT_TRUE(lit(0, 0));

        // A paint that leaves its context in error: the next fill draws.
        Platform::Graphics::Detail::PaintArea(Platform::Graphics::Detail::Cast(context), 0.0, 0.0, 20.0, 20.0,
                                              [](cairo_t* painting) { cairo_scale(painting, 0.0, 0.0); });
        PG::FillRectangle(context, 19.0, 19.0, 1.0, 1.0);
        EXPECT_TRUE(lit(19, 19));
        PG::Release(context);
    }
}

// A translation or rotation that is not finite counts as none.
TEST(PlatformGraphics, NonFiniteTranslationsAndAnglesCountAsNone)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PG::CNativeContext* context = PG::CreateBitmapContext(4, 4, 32);
    PG::Rotate(context, inf);
    PG::Rotate(context, -inf);
    PG::Rotate(context, nan);
    PG::Translate(context, inf, 1.0);
    PG::Translate(context, 1.0, nan);
    EXPECT_EQ(cairo_status(Platform::Graphics::Detail::Cast(context)->cr), CAIRO_STATUS_SUCCESS);
    double tx, ty;
    PG::GetTranslation(context, tx, ty);
    EXPECT_EQ(tx, 1.0);
    EXPECT_EQ(ty, 1.0);
    PG::SetFillColor(context, 1.0, 1.0, 1.0, 1.0);
    PG::FillRectangle(context, 0.0, 0.0, 1.0, 1.0);
    EXPECT_EQ(static_cast<const std::uint32_t*>(PG::GetBitmapData(context))[4 + 1], 0xFFFFFFFFu);
    PG::Release(context);
}

} // namespace
