// Surface colour map: samples per pixel and per position, bands, clamping
// to the value axis, the bottom-up rows, too few samples, the first drawing
// of an opaque map, extra pixels and their event, settings and redraws.
// Evaluations are counted on a test surface; colours are probed on the
// pixels of a bitmap surface.

#include "../support/LambdaFunctions.h"
#include "CurveTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Zarvo/DataModel/Objects/CaptureSurface.h"
#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/HSVGradient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CGUISurfaceColorMap;
using Zarvo::DataModel::GUIWidgets::CGUISurfaceColorMapDrawer;
using Zarvo::DataModel::GUIWidgets::kMaxColorMapSamples;
using Zarvo::DataModel::Objects::CCaptureSurface;

namespace
{

const CColor kLow{0, 0, 0};
const CColor kHigh{255, 255, 255};

// A function of two variables given by a callable that counts its
// evaluations; its clones share the count.
using CCountingSurfaceFunction = ZarvoTest::CLambdaSurface;

// A counting surface over x 0..1, y 0..1, values 0..1, and a colour map of
// it, black to white.
struct SMap
{
    CCaptureSurface surface;
    std::shared_ptr<int> evaluations = std::make_shared<int>(0);
    std::unique_ptr<CGUISurfaceColorMap> widget;

    SMap(C2DSize size, std::function<float(float, float)> f)
    {
        surface.GetEditableInfo().SetXInfo(Axis(0, 1));
        surface.GetEditableInfo().SetYInfo(Axis(0, 1));
        surface.GetEditableInfo().SetZInfo(Axis(0, 1));
        surface.SetValue(CCountingSurfaceFunction(std::move(f), evaluations));
        widget.reset(new CGUISurfaceColorMap(surface));
        widget->SetSize(size);
    }
    CGUISurfaceColorMapDrawer& Drawer() { return widget->GetGraphics(); }
    int Evaluations()
    {
        const int count = *evaluations;
        *evaluations = 0;
        return count;
    }
};

struct SPicture
{
    int width = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

SPicture Render(Gr::I2DGraphics& graphics)
{
    const C2DSize size = graphics.GetSize();
    Gr::CDIBBitmap bitmap(size, 32);
    std::unique_ptr<Gr::IDrawSurface> surface(bitmap.GetDrawSurface());
    graphics.Draw(*surface, nullptr);
    surface.reset();
    SPicture picture;
    picture.width = size.width;
    const auto* data = static_cast<const std::uint32_t*>(bitmap.GetData());
    picture.pixels.assign(data, data + static_cast<size_t>(size.width) * size.height);
    return picture;
}

std::uint32_t Opaque(const CColor& color)
{
    return 0xFF000000u | (std::uint32_t(color.red) << 16) | (std::uint32_t(color.green) << 8) | color.blue;
}

std::uint32_t GreyAt(float fraction)
{
    Gr::CHSVGradient gradient;
    CColor color;
    gradient.ColorBytesAt(fraction, color);
    return Opaque(color);
}

} // namespace

TEST(SurfaceColorMap, TheResolutionSetsTheSamplesPerPixel)
{
    SMap map(C2DSize(100, 50), [](float x, float y) { return (x + y) / 2.0f; });

    Render(map.Drawer());
    EXPECT_EQ(map.Evaluations(), 100 * 50);

    // Half the resolution: 50 x 25 samples, each a block of 2 x 2 pixels.
    map.Drawer().SetResolution(0.5f);
    const SPicture picture = Render(map.Drawer());
    EXPECT_EQ(map.Evaluations(), 50 * 25);
    for (int j : {0, 17, 49})
    {
        for (int r : {0, 11, 24})
        {
            const std::uint32_t expected = GreyAt((j / 49.0f + r / 24.0f) / 2.0f);
            const int x = 2 * j;
            const int y = 49 - 2 * r;
            EXPECT_EQ(picture.At(x, y), expected) << j << ", " << r;
            EXPECT_EQ(picture.At(x + 1, y - 1), expected) << j << ", " << r;
        }
    }

    // Twice the resolution, and far beyond the bound on samples per axis.
    map.Drawer().SetResolution(2.0f);
    Render(map.Drawer());
    EXPECT_EQ(map.Evaluations(), 200 * 100);
    map.Drawer().SetResolution(1000.0f);
    Render(map.Drawer());
    EXPECT_EQ(map.Evaluations(), kMaxColorMapSamples * kMaxColorMapSamples);
}

TEST(SurfaceColorMap, FourXPositionsGiveFourVerticalBands)
{
    for (const C2DSize size : {C2DSize(100, 20), C2DSize(37, 9)})
    {
        SCOPED_TRACE(size.width);
        SMap map(size, [](float x, float) { return x; });
        map.widget->GetSurfaceViewer().GetXViewerConfig().SetPositionsCount(4);

        const SPicture picture = Render(map.Drawer());

        EXPECT_EQ(map.Evaluations(), 4 * size.height);
        for (int x = 0; x < size.width; ++x)
        {
            const int band = (4 * (2 * x + 1)) / (2 * size.width);
            for (int y = 0; y < size.height; ++y)
                ASSERT_EQ(picture.At(x, y), GreyAt(band / 3.0f)) << x << ", " << y;
        }
    }
}

TEST(SurfaceColorMap, ValuesAtOrBeyondTheMaximumTakeTheHighColourAndRowZeroIsAtTheBottom)
{
    // The value rises with y, from below the value axis to beyond it.
    SMap map(C2DSize(20, 30), [](float, float y) { return 3.0f * y - 1.0f; });
    map.Drawer().SetLowColor(CColor{255, 0, 0});
    map.Drawer().SetHighColor(CColor{0, 0, 255});

    const SPicture picture = Render(map.Drawer());

    for (int x : {0, 10, 19})
    {
        // The bottom row is y = 0 (value -1, clamped to the low end), the
        // top row y = 1 (value 2, clamped to the high end).
        EXPECT_EQ(picture.At(x, 29), Opaque(CColor{255, 0, 0}));
        EXPECT_EQ(picture.At(x, 0), Opaque(CColor{0, 0, 255}));
        // Every row from where the value reaches the maximum upwards.
        for (int row = 0; row < 30; ++row)
        {
            const float y = (29 - row) / 29.0f;
            if (3.0f * y - 1.0f >= 1.0f)
            {
                EXPECT_EQ(picture.At(x, row), Opaque(CColor{0, 0, 255})) << row;
            }
        }
    }
}

TEST(SurfaceColorMap, TooFewSamplesComputeNothingNewAndTheFirstDrawingIsTheLowColour)
{
    SMap map(C2DSize(40, 1), [](float x, float) { return x; });
    map.Drawer().SetLowColor(CColor{10, 20, 30});

    // One row of samples, before any samples: the low colour.
    SPicture picture = Render(map.Drawer());
    EXPECT_EQ(map.Evaluations(), 0);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(picture.At(x, 0), Opaque(CColor{10, 20, 30})) << x;

    // After a drawing with samples, too few show the last samples again.
    map.widget->SetSize(C2DSize(40, 10));
    const SPicture full = Render(map.Drawer());
    EXPECT_EQ(map.Evaluations(), 400);
    for (float resolution : {0.04f, 0.0f, -1.0f, kNotANumber, kInfinity})
    {
        SCOPED_TRACE(resolution);
        map.Drawer().SetResolution(resolution);
        picture = Render(map.Drawer());
        EXPECT_EQ(map.Evaluations(), resolution == kInfinity ? kMaxColorMapSamples * kMaxColorMapSamples : 0);
        if (resolution != kInfinity)
        {
            EXPECT_EQ(picture.pixels, full.pixels);
        }
    }
}

TEST(SurfaceColorMap, ExtraPixelsFollowTheZoomAndTheSizeAndAreAnnounced)
{
    SMap map(C2DSize(100, 50), [](float, float) { return 0.5f; });
    CGUISurfaceColorMapDrawer& drawer = map.Drawer();
    CEventCounter announced(drawer.GetExtraPixelsEvent());
    EXPECT_FLOAT_EQ(drawer.GetXExtraPixels(), 0.0f);
    EXPECT_FLOAT_EQ(drawer.GetYExtraPixels(), 0.0f);

    map.widget->GetSurfaceViewer().GetXViewerConfig().SetZoom(2.0f);
    EXPECT_EQ(announced.count, 1);
    EXPECT_FLOAT_EQ(drawer.GetXExtraPixels(), 100.0f);
    map.widget->GetSurfaceViewer().GetYViewerConfig().SetZoom(3.0f);
    EXPECT_EQ(announced.count, 2);
    EXPECT_FLOAT_EQ(drawer.GetYExtraPixels(), 100.0f);

    map.widget->SetSize(C2DSize(60, 50));
    EXPECT_EQ(announced.count, 3);
    EXPECT_FLOAT_EQ(drawer.GetXExtraPixels(), 60.0f);

    // Drawing and redrawing announce nothing.
    Render(drawer);
    map.surface.SetValue(CCountingSurfaceFunction([](float, float) { return 0.1f; }, map.evaluations));
    EXPECT_EQ(announced.count, 3);
}

TEST(SurfaceColorMap, SettingsAreAnnouncedAndRedrawnAndTheSurfaceRedrawsTheMap)
{
    SMap map(C2DSize(30, 20), [](float, float) { return 0.5f; });
    CGUISurfaceColorMapDrawer& drawer = map.Drawer();
    CEventCounter settings(drawer.GetSettingsChangedEvent());
    ExpectRedrawOnlyOnChange(drawer, {[&] { drawer.SetLowColor(CColor{1, 1, 1}); },
                                      [&] { drawer.SetHighColor(CColor{2, 2, 2}); },
                                      [&] { drawer.SetResolution(0.5f); },
                                      [&] { drawer.SetAntiAlias(true); }});
    EXPECT_EQ(settings.count, 4);
    EXPECT_TRUE(drawer.GetAntiAlias());

    CRedrawCounter redraws(drawer);
    map.surface.SetValue(CCountingSurfaceFunction([](float, float) { return 0.2f; }, map.evaluations));
    EXPECT_EQ(redraws.count, 1);
    map.widget->GetSurfaceViewer().GetZViewerConfig().SetReverse(true);
    EXPECT_EQ(redraws.count, 2);
    EXPECT_EQ(settings.count, 4);

    EXPECT_FALSE(drawer.IsTransparent());
    EXPECT_TRUE(drawer.HitTest(C2DPoint(0, 0)));
    EXPECT_FALSE(map.widget->IsHitTestEnabled());
}
