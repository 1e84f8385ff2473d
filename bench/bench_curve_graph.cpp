// One redraw of the equaliser's frequency-response view: a 400 x 200 curve
// graph over a peak section's response in dB (1 kHz, one octave, +12 dB at
// 44.1 kHz) on a logarithmic 20 Hz .. 22 kHz axis, drawn into a 32-bit
// bitmap. Each redraw samples the curve once per pixel column; the editor
// redraws it up to 20 times a second while the curve changes.
//
// Arguments: anti-aliasing (0 off, 1 on), bars (0 line, 1 bars).
//
// BM_CurveGraphOfLargestFormula: one redraw of a full-width (1000 px)
// curve graph over the largest formula curve a skin may build: formulas
// that call the formula before them, as close below Math::kMaxFormulaSize
// function objects per evaluation as they get (the counter "objects" says
// how close). One sample per pixel column, as a skin's curve graph draws
// by default.

#include "Zarvo/Audio/DSP/Filters/PeakFilter.h"
#include "Zarvo/Audio/DSP/FrequencyResponseAxes.h"
#include "Zarvo/Audio/DSP/ParamsValues.h"
#include "Zarvo/DataModel/GUIWidgets/CurveGraph.h"
#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Math/Formula/FormulaBuilders.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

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

// Formulas that each call the one before: "f(x) + f(x)" while the next
// level fits, then one formula calling the last level as often as fits.
// The parametrised functions own what they built and keep the calls' shared
// targets alive.
std::vector<std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>>> LargestFormulaCurve()
{
    std::vector<std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>>> levels;
    std::unique_ptr<Math::IFunction> base(Math::FormulaToFunction("x * 0.001", "x"));
    const Math::IFunction* below = base.get();
    const auto add = [&](const std::string& text)
    {
        levels.emplace_back(Math::FormulaToParametrizedFunction(text.c_str(), "x"));
        levels.back()->SetFunctionParameter("f", *below);
        below = levels.back()->GetObject();
    };
    for (;;)
    {
        const Math::EvaluationSize size = below->GetEvaluationSize();
        if (2 * (size + 1) + 1 > Math::kMaxFormulaSize / 2)
            break;
        add("f(x) + f(x)");
    }
    const Math::EvaluationSize calls = Math::kMaxFormulaSize / (below->GetEvaluationSize() + 2);
    std::string text = "f(x)";
    for (Math::EvaluationSize i = 1; i < calls; ++i)
        text += " + f(x)";
    add(text);
    // The base is copied into the first level's binding.
    return levels;
}

void BM_CurveGraphOfLargestFormula(benchmark::State& state)
{
    const auto levels = LargestFormulaCurve();
    const Math::IFunction& formula = *levels.back()->GetObject();
    DataModel::Objects::CCaptureCurve curve;
    curve.GetEditableInfo().GetEditableXInfo().SetMin(0.0f);
    curve.GetEditableInfo().GetEditableXInfo().SetMax(1.0f);
    curve.GetEditableInfo().GetEditableYInfo().SetMin(0.0f);
    curve.GetEditableInfo().GetEditableYInfo().SetMax(1.0f);
    curve.SetValue(formula);

    const C2DSize size(1000, 200);
    DataModel::GUIWidgets::CGUICurveViewer graph(curve);
    graph.SetSize(size);
    Graphics::CDIBBitmap target(size, 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(target.GetDrawSurface());
    for (auto _ : state)
    {
        graph.GetGraphics().Draw(*surface, nullptr);
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = static_cast<double>(curve.GetValue().GetEvaluationSize());
    state.counters["bound"] = static_cast<double>(Math::kMaxFormulaSize);
}
BENCHMARK(BM_CurveGraphOfLargestFormula)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
