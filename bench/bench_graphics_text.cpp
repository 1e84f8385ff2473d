// Measuring and drawing a short value text in the default font on an
// editor-sized 32-bit bitmap: one layout per call.

#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/Font.h"
#include "Zarvo/Graphics/NativeDrawSurface.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using namespace Zarvo::Graphics;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DRectangle;
using Zarvo::Core::C2DSize;

const char* const kValueText = "-12.5 dB";

void BM_MeasureText(benchmark::State& state)
{
    CDIBBitmap bitmap(C2DSize(800, 500), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    surface->SetFont(CFont::GetDefaultFont());
    for (auto _ : state)
        benchmark::DoNotOptimize(surface->MeasureText(kValueText));
}
BENCHMARK(BM_MeasureText);

void BM_DrawText(benchmark::State& state)
{
    CDIBBitmap bitmap(C2DSize(800, 500), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    surface->SetFont(CFont::GetDefaultFont());
    surface->SetPenColor(CColor{230, 230, 230});
    for (auto _ : state)
        surface->DrawText(kValueText, C2DPoint(100, 100));
}
BENCHMARK(BM_DrawText);

void BM_DrawTextInRectCentred(benchmark::State& state)
{
    CDIBBitmap bitmap(C2DSize(800, 500), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    surface->SetFont(CFont::GetDefaultFont());
    surface->SetPenColor(CColor{230, 230, 230});
    surface->SetTextMode(false);
    surface->SetFillColor(CColor{20, 20, 20});
    for (auto _ : state)
        surface->DrawTextInRect(kValueText, C2DRectangle(100, 100, 80, 24), CTextFormat());
}
BENCHMARK(BM_DrawTextInRectCentred);

} // namespace

BENCHMARK_MAIN();
