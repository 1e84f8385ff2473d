// Cost of the position mappings that run on every mouse move and of the
// surface look-up that runs once per grid sample on every redraw.

#include "Zarvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zarvo/DataModel/Controls/SurfaceViewer.h"
#include "Zarvo/DataModel/Objects/CaptureSurface.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

#include <benchmark/benchmark.h>

namespace
{

using Zarvo::DataModel::Controls::CParamViewerConfig;
using Zarvo::DataModel::Controls::CSurfaceViewer;
using Zarvo::DataModel::Objects::CCaptureSurface;
using Zarvo::DataModel::Objects::CParamInfo;

// range(0): 0 linear, 1 logarithmic with a response curve; range(1): the
// positions count (-1 continuous).
void ConfigureAxis(CParamViewerConfig& config, const benchmark::State& state)
{
    if (state.range(0) != 0)
    {
        config.SetLogScale(true);
        config.SetResponseCurve(5);
    }
    config.SetPositionsCount(static_cast<int>(state.range(1)));
    config.SetZoom(2.0f);
    config.SetOffset(0.25f);
}

void PositionToValue(benchmark::State& state)
{
    CParamInfo info(2, "freq", "Hz", "", nullptr, 20.0f, 20000.0f, 1000.0f);
    CParamViewerConfig config(info);
    ConfigureAxis(config, state);
    float position = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(config.PositionToValue(position));
        position = position < 1.0f ? position + 0.001f : 0.0f;
    }
}

void ValueToPosition(benchmark::State& state)
{
    CParamInfo info(2, "freq", "Hz", "", nullptr, 20.0f, 20000.0f, 1000.0f);
    CParamViewerConfig config(info);
    ConfigureAxis(config, state);
    float value = 20.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(config.ValueToPosition(true, value));
        value = value < 20000.0f ? value + 7.0f : 20.0f;
    }
}

BENCHMARK(PositionToValue)->Args({0, -1})->Args({0, 101})->Args({1, -1})->Args({1, 101});
BENCHMARK(ValueToPosition)->Args({0, -1})->Args({0, 101})->Args({1, -1})->Args({1, 101});

// A 64 x 64 grid over the default surface (the average of x and y).
void SurfaceValueAtGrid(benchmark::State& state)
{
    CCaptureSurface surface;
    surface.GetEditableInfo().SetXInfo(CParamInfo(2, "x", "", "", nullptr, 0.0f, 1.0f, 0.0f));
    surface.GetEditableInfo().SetYInfo(CParamInfo(2, "y", "", "", nullptr, 0.0f, 1.0f, 0.0f));
    surface.GetEditableInfo().SetZInfo(CParamInfo(2, "z", "", "", nullptr, 0.0f, 1.0f, 0.0f));
    CSurfaceViewer viewer(surface);
    constexpr int kSide = 64;
    for (auto _ : state)
    {
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i)
                benchmark::DoNotOptimize(viewer.ValueAt(true, i / float(kSide - 1), j / float(kSide - 1)));
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

BENCHMARK(SurfaceValueAtGrid);

} // namespace
BENCHMARK_MAIN();
