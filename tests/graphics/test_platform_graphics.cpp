// The platform's graphics layer: layouts, context kinds and state.

#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/Region.h"

#include <gtest/gtest.h>

#include <cstdint>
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

} // namespace
