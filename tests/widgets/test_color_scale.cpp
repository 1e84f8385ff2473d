// Colour scale: bands per position or per pixel, orientation, reversal,
// degenerate ranges and counts, the first drawing of an opaque strip, and
// redraws. Probed on the pixels of a bitmap surface.

#include "CurveTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/ColorScale.h"
#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/HSVGradient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CColorScaleGraphics;
using Zarvo::DataModel::GUIWidgets::CGUIColorScaleViewer;
using Zarvo::DataModel::GUIWidgets::kMaxColorScaleBands;

namespace
{

const CColor kRed{255, 0, 0};
const CColor kGreen{0, 255, 0};
const CColor kBlue{0, 0, 255};

// The pixels of a bitmap that starts a colour no scale draws.
struct SScalePicture
{
    int width;
    int height;
    std::vector<std::uint32_t> pixels;

    CColor At(int x, int y) const
    {
        const std::uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        EXPECT_EQ(p >> 24, 0xFFu) << "not opaque at " << x << ", " << y;
        return CColor{static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                      static_cast<unsigned char>(p)};
    }
};

SScalePicture RenderScale(Gr::I2DGraphics& graphics)
{
    const C2DSize size = graphics.GetSize();
    Gr::CDIBBitmap bitmap(size, 32);
    std::unique_ptr<Gr::IDrawSurface> surface(bitmap.GetDrawSurface());
    surface->SetFillColor(CColor{1, 2, 3});
    surface->FillRectangle(C2DRectangle(0, 0, size.width, size.height));
    graphics.Draw(*surface, nullptr);
    surface.reset();
    SScalePicture picture{size.width, size.height, {}};
    const auto* data = static_cast<const std::uint32_t*>(bitmap.GetData());
    picture.pixels.assign(data, data + static_cast<size_t>(size.width) * size.height);
    return picture;
}

CColor Gradient(const CColor& low, const CColor& high, float fraction)
{
    Gr::CHSVGradient gradient;
    gradient.SetStartColor(low);
    gradient.SetEndColor(high);
    CColor color;
    gradient.ColorBytesAt(fraction, color);
    return color;
}

// A colour scale widget over its own description, red to blue.
struct SScale
{
    CParamInfo info;
    CGUIColorScaleViewer widget;

    SScale(const CParamInfo& axis, int positions, C2DSize size) : info(axis), widget(info)
    {
        widget.GetViewerConfig().SetPositionsCount(positions);
        widget.SetSize(size);
        Scale().SetLowColor(kRed);
        Scale().SetHighColor(kBlue);
    }
    CColorScaleGraphics& Scale() { return widget.GetGraphics(); }
    SScalePicture Draw() { return RenderScale(Scale()); }
};

} // namespace

TEST(ColorScale, ThreePositionsGiveThreeEqualBandsAtAnySize)
{
    // Red to blue through green: the middle band is green.
    ASSERT_EQ(Gradient(kRed, kBlue, 0.5f), kGreen);
    const CColor bands[] = {kRed, kGreen, kBlue};
    for (const C2DSize size : {C2DSize(30, 10), C2DSize(100, 7), C2DSize(31, 3), C2DSize(299, 20), C2DSize(4, 2)})
    {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        SScale scale(Axis(0, 2, 0, kTypeInteger), 3, size);

        const SScalePicture picture = scale.Draw();

        int counts[3] = {0, 0, 0};
        for (int x = 0; x < size.width; ++x)
        {
            // Each column lies in one band, the bands in order.
            const int band = (3 * (2 * x + 1)) / (2 * size.width);
            for (int y = 0; y < size.height; ++y)
                ASSERT_EQ(picture.At(x, y), bands[band]) << x << ", " << y;
            ++counts[band];
        }
        // Equal to within a pixel.
        EXPECT_LE(std::max({counts[0], counts[1], counts[2]}) - std::min({counts[0], counts[1], counts[2]}), 1);
    }
}

TEST(ColorScale, AContinuousParameterGivesOneColourPerPixel)
{
    SScale scale(Axis(0, 1), -1, C2DSize(64, 5));
    scale.Scale().SetLowColor(CColor{0, 0, 0});
    scale.Scale().SetHighColor(CColor{255, 255, 255});

    const SScalePicture picture = scale.Draw();

    for (int x = 0; x < 64; ++x)
    {
        const CColor expected = Gradient(CColor{0, 0, 0}, CColor{255, 255, 255}, x / 63.0f);
        EXPECT_EQ(picture.At(x, 0), expected) << x;
        EXPECT_EQ(picture.At(x, 4), expected) << x;
        if (x > 0)
        {
            EXPECT_NE(picture.At(x, 2), picture.At(x - 1, 2)) << x;
        }
    }
}

TEST(ColorScale, VerticalPutsTheHighColourOnTopAndReversalSwapsTheEnds)
{
    struct SCase
    {
        bool vertical;
        bool reversed;
        // The colours at the first and the last pixel along the strip (left
        // to right, or top to bottom).
        CColor first;
        CColor last;
    };
    const std::vector<SCase> cases = {{false, false, kRed, kBlue},
                                      {false, true, kBlue, kRed},
                                      {true, false, kBlue, kRed},
                                      {true, true, kRed, kBlue}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "vertical " << c.vertical << " reversed " << c.reversed);
        for (int positions : {-1, 5})
        {
            SCOPED_TRACE(positions);
            SScale scale(Axis(-1, 1), positions, c.vertical ? C2DSize(6, 50) : C2DSize(50, 6));
            scale.Scale().SetOrientation(c.vertical ? 1 : 0);
            scale.widget.GetViewerConfig().SetReverse(c.reversed);

            const SScalePicture picture = scale.Draw();

            // Along the strip at `along`, across it at `across`.
            const auto at = [&](int along, int across) {
                return c.vertical ? picture.At(across, along) : picture.At(along, across);
            };
            for (int across : {0, 3, 5})
            {
                EXPECT_EQ(at(0, across), c.first);
                EXPECT_EQ(at(49, across), c.last);
            }
            // The middle band of five is the middle value's colour.
            if (positions == 5)
            {
                EXPECT_EQ(at(25, 3), kGreen);
            }
        }
    }
}

TEST(ColorScale, AnEmptyRangeDrawsWithoutDividingByZero)
{
    // Every value is the minimum: the fraction value - minimum is 0.
    SScale scale(Axis(5, 5, 5), -1, C2DSize(20, 4));
    const SScalePicture picture = scale.Draw();
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(picture.At(x, 1), kRed) << x;

    // Positions beyond the bound on bands: at most that many, each pixel
    // showing the band under its centre.
    SScale many(Axis(0, 1), 1 << 30, C2DSize(40, 4));
    const SScalePicture bands = many.Draw();
    for (int x : {0, 20, 39})
    {
        const int band = ((2 * x + 1) * kMaxColorScaleBands) / 80;
        EXPECT_EQ(bands.At(x, 0), Gradient(kRed, kBlue, static_cast<float>(band / (kMaxColorScaleBands - 1.0))));
    }
}

TEST(ColorScale, TooFewBandsShowTheLowColourFirstAndThenTheLastStrip)
{
    // One position before any strip: the low colour fills the rectangle.
    SScale scale(Axis(0, 2, 0, kTypeInteger), 1, C2DSize(30, 6));
    SScalePicture picture = scale.Draw();
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(picture.At(x, 3), kRed) << x;

    // After a strip of three bands, one position shows that strip again.
    scale.widget.GetViewerConfig().SetPositionsCount(3);
    scale.Draw();
    scale.widget.GetViewerConfig().SetPositionsCount(1);
    picture = scale.Draw();
    EXPECT_EQ(picture.At(2, 3), kRed);
    EXPECT_EQ(picture.At(15, 3), kGreen);
    EXPECT_EQ(picture.At(28, 3), kBlue);

    // A widget without area draws nothing and does not fail.
    CRecordingSurface surface;
    scale.widget.SetSize(C2DSize(0, 0));
    scale.Scale().Draw(surface, nullptr);
    EXPECT_EQ(surface.Count("bitmap") + surface.Count("fill"), 0);
}

TEST(ColorScale, ChangesAskForAFullRedrawAndTheWidgetIsAnOpaqueDisplay)
{
    SScale scale(Axis(0, 1), -1, C2DSize(40, 8));
    CColorScaleGraphics& graphics = scale.Scale();
    ExpectRedrawOnlyOnChange(graphics, {[&] { graphics.SetLowColor(CColor{9, 9, 9}); },
                                        [&] { graphics.SetHighColor(CColor{8, 8, 8}); },
                                        [&] { graphics.SetOrientation(1); },
                                        [&] { scale.widget.GetViewerConfig().SetReverse(true); }});
    EXPECT_FALSE(graphics.IsTransparent());
    EXPECT_TRUE(graphics.HitTest(C2DPoint(1, 1)));
    EXPECT_FALSE(scale.widget.IsHitTestEnabled());

    // The strip is clipped to the graphics.
    CRecordingSurface surface;
    graphics.Draw(surface, nullptr);
    EXPECT_EQ(surface.Count("clip"), 1);
    EXPECT_EQ(surface.Count("save"), surface.Count("restore"));
}
