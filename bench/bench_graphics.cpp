// Cost of the drawing paths that every editor redraw takes on a 32-bit
// bitmap of editor size: software lines (whole-pixel and anti-aliased), fills,
// bitmap copies and tiled images.

#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/DrawSurface.h"
#include "Zarvo/Graphics/ImageDrawers.h"

#include "Platform/Graphics/Image.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DRectangle;
using Zarvo::Core::C2DSize;
using Zarvo::Graphics::C2DFloatPoint;
using Zarvo::Graphics::CColor;
using Zarvo::Graphics::CDIBBitmap;
using Zarvo::Graphics::CImageGraphics;
using Zarvo::Graphics::CSharedImage;
using Zarvo::Graphics::IDrawSurface;

constexpr int kWidth = 800;
constexpr int kHeight = 500;

// A curve across the whole width, as the equaliser's response display draws.
std::vector<C2DFloatPoint> Curve()
{
    std::vector<C2DFloatPoint> points;
    for (int x = 0; x < kWidth; x += 4)
        points.push_back(C2DFloatPoint{static_cast<float>(x), 250.0f + 180.0f * static_cast<float>((x % 97) - 48) / 48.0f});
    return points;
}

void IntegerLines(benchmark::State& state)
{
    CDIBBitmap bitmap(C2DSize(kWidth, kHeight), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    surface->SetPenColor(CColor{200, 220, 40});
    for (auto _ : state)
    {
        // A grid of horizontal and vertical lines plus diagonals.
        for (int y = 0; y < kHeight; y += 25)
            surface->DrawLine(C2DPoint(0, y), C2DPoint(kWidth - 1, y));
        for (int x = 0; x < kWidth; x += 25)
            surface->DrawLine(C2DPoint(x, 0), C2DPoint(x, kHeight - 1));
        surface->DrawLine(C2DPoint(0, 0), C2DPoint(kWidth - 1, kHeight - 1));
        surface->DrawLine(C2DPoint(kWidth - 1, 0), C2DPoint(0, kHeight - 1));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(IntegerLines);

void SmoothPolyline(benchmark::State& state)
{
    CDIBBitmap bitmap(C2DSize(kWidth, kHeight), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    surface->SetPenColor(CColor{255, 255, 255});
    const std::vector<C2DFloatPoint> curve = Curve();
    for (auto _ : state)
    {
        surface->DrawPolylineF(curve.data(), static_cast<int>(curve.size()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(curve.size() - 1));
}
BENCHMARK(SmoothPolyline);

// range(0): the rectangle's side.
void FillRectangle(benchmark::State& state)
{
    CDIBBitmap bitmap(C2DSize(kWidth, kHeight), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    surface->SetFillColor(CColor{30, 40, 50});
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        surface->FillRectangle(C2DRectangle(10, 10, side, side * kHeight / kWidth));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FillRectangle)->Arg(16)->Arg(kWidth);

// range(0): bits per pixel of the source bitmap.
void DrawBitmap(benchmark::State& state)
{
    CDIBBitmap target(C2DSize(kWidth, kHeight), 32);
    CDIBBitmap source(C2DSize(kWidth, kHeight), static_cast<int>(state.range(0)));
    std::unique_ptr<IDrawSurface> surface(target.GetDrawSurface());
    for (auto _ : state)
    {
        surface->DrawBitmap(source, C2DPoint(0, 0), C2DPoint(0, 0), C2DSize(kWidth, kHeight));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DrawBitmap)->Arg(32)->Arg(8);

// range(0): the side of the square tile, drawn tiled over the whole bitmap
// (a background pattern of the skin).
void TiledImage(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    std::vector<std::uint32_t> words(static_cast<std::size_t>(side) * side);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    CSharedImage image(Platform::Graphics::CreateImage(words.data(), side, side, 4 * side));
    CImageGraphics graphics;
    graphics.SetMaskedImage(image, nullptr);
    graphics.SetDrawMode(CImageGraphics::kTiled);
    graphics.SetSize(C2DSize(kWidth, kHeight));
    CDIBBitmap bitmap(C2DSize(kWidth, kHeight), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    for (auto _ : state)
    {
        graphics.Draw(*surface, nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TiledImage)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
