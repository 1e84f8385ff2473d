// One redraw of the equaliser's frequency-response view: a 400 x 200 curve
// graph over a peak section's response in dB (1 kHz, one octave, +12 dB at
// 44.1 kHz) on a logarithmic 20 Hz .. 22 kHz axis, drawn into a 32-bit
// bitmap. Each redraw samples the curve once per pixel column; the editor
// redraws it up to 20 times a second while the curve changes.
//
// Arguments: anti-aliasing (0 off, 1 on), bars (0 line, 1 bars).

#include "Zarvo/Audio/DSP/Filters/PeakFilter.h"
#include "Zarvo/Audio/DSP/FrequencyResponseAxes.h"
#include "Zarvo/Audio/DSP/ParamsValues.h"
#include "Zarvo/DataModel/GUIWidgets/CurveGraph.h"
#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/Graphics/Bitmap.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using namespace Zarvo;
using Audio::DSP::Filters::CBiquadFilter;
using Audio::DSP::Filters::CPeakFilter;
using Core::C2DSize;

void BM_CurveGraphRedraw(benchmark::State& state)
{
    CPeakFilter peak;
    peak.Init(nullptr, true, 44100.0);
    const float params[] = {1000.0f, 1.0f, 12.0f};
    peak.SetParams(Audio::DSP::CParamsValues(3, params));

    const Audio::DSP::CFrequencyResponseAxes axes("");
    DataModel::Objects::CCaptureCurve curve;
    curve.GetEditableInfo().SetXInfo(axes.frequency);
    curve.GetEditableInfo().SetYInfo(axes.gaindB);
    curve.SetValue(peak.GetCurveFunctions().GetValue(CBiquadFilter::kGaindBCurve));

    const C2DSize size(400, 200);
    DataModel::GUIWidgets::CGUICurveViewer graph(curve);
    graph.SetSize(size);
    graph.GetCurveViewer().GetXViewerConfig().SetLogScale(true);
    graph.GetGraphics().SetAntiAlias(state.range(0) != 0);
    graph.GetGraphics().SetBarGraph(state.range(1) != 0);

    Graphics::CDIBBitmap target(size, 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(target.GetDrawSurface());
    for (auto _ : state)
    {
        graph.GetGraphics().Draw(*surface, nullptr);
        benchmark::ClobberMemory();
    }
    state.counters["samples"] = 400;
}
BENCHMARK(BM_CurveGraphRedraw)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
