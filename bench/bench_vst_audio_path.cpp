// Cost of publishing the equaliser's response curves, as the effect does on
// the audio thread at each publication: the stereo equaliser's parameters
// change, its output data (curves included) is updated, and the curve store
// takes every changed curve under the core lock. Two ways of taking a curve
// are measured side by side: the store's own (its held copy takes the new
// curve in place) and a fresh clone per changed curve (which allocates on
// the audio thread). A third case runs whole
// 512-sample blocks of the stereo effect with a parameter change before
// every block and a publication every block.
//
// Run it from a release build:
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVO_BUILD_BENCH=ON
//   cmake --build build-release --target bench_vst_audio_path
//   build-release/bench/bench_vst_audio_path

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BrannelEQ/BrannelEQ.h"
#include "Zarvo/Audio/DSP/ParamsValues.h"
#include "Zarvo/Audio/DSP/StereoFromMonoFilter.h"
#include "Zarvo/Audio/Plugin/MTCaptureCurveFactory.h"
#include "Zarvo/System/CriticalSection.h"
#include "ZarvoExt/VSTPlugin/VSTPlug.h"

namespace
{

using namespace Zarvo;
using PluginsFilters::CBrannelEQ;
using CStereoEQ = Audio::DSP::TStereoFromMonoFilter<CBrannelEQ>;

const float kSettingsA[CBrannelEQ::kParamCount] = {-3.0f, 1000.0f, 1.5f, 6.0f, -4.0f, 3.0f};
const float kSettingsB[CBrannelEQ::kParamCount] = {-2.0f, 1300.0f, 2.0f, 5.0f, -2.0f, 4.5f};

// The equaliser with alternating settings, each change updating its curves.
struct SChangingEQ
{
    SChangingEQ() : a(CBrannelEQ::kParamCount), b(CBrannelEQ::kParamCount)
    {
        for (int i = 0; i < CBrannelEQ::kParamCount; ++i)
        {
            a.SetValue(i, kSettingsA[i]);
            b.SetValue(i, kSettingsB[i]);
        }
        eq.Init(nullptr, true, 44100.0);
    }
    void Change()
    {
        eq.SetParams(flip ? a : b);
        flip = !flip;
        eq.UpdateOutputData();
    }

    CStereoEQ eq;
    Audio::DSP::CParamsValues a;
    Audio::DSP::CParamsValues b;
    bool flip = false;
};

void BM_CurvePublicationInPlace(benchmark::State& state)
{
    SChangingEQ source;
    System::CCriticalSection lock;
    Audio::Plugin::CConstMTCaptureCurveFactories store(source.eq.GetCurveInfos(), source.eq.GetCurveFunctions(),
                                                       lock);
    for (auto _ : state)
    {
        source.Change();
        store.TryPublish(source.eq.GetCurveFunctions(), source.eq.GetCurveDirtyFlags());
    }
}
BENCHMARK(BM_CurvePublicationInPlace);

void BM_CurvePublicationByClone(benchmark::State& state)
{
    SChangingEQ source;
    System::CCriticalSection lock;
    Audio::Plugin::CConstMTCaptureCurveFactories store(source.eq.GetCurveInfos(), source.eq.GetCurveFunctions(),
                                                       lock);
    const auto& functions = source.eq.GetCurveFunctions();
    auto& flags = source.eq.GetCurveDirtyFlags();
    std::vector<std::unique_ptr<Math::IFunction>> copies(static_cast<size_t>(functions.GetCount()));
    for (auto _ : state)
    {
        source.Change();
        Core::CAutoLock hold(lock);
        for (int i = 0; i < functions.GetCount(); ++i)
        {
            if (!flags.GetAt(i).IsDirty())
                continue;
            copies[static_cast<size_t>(i)].reset(functions.GetValue(i).Clone());
        }
        for (int i = 0; i < functions.GetCount(); ++i)
        {
            if (!flags.GetAt(i).IsDirty())
                continue;
            flags.GetAt(i).ClearDirty();
            store.GetFactory(i).NotifyValueChanged();
        }
    }
}
BENCHMARK(BM_CurvePublicationByClone);

// The parameter change and curve update alone, common to both ways.
void BM_CurveChangeOnly(benchmark::State& state)
{
    SChangingEQ source;
    auto& flags = source.eq.GetCurveDirtyFlags();
    for (auto _ : state)
    {
        source.Change();
        for (int i = 0; i < flags.GetCount(); ++i)
            flags.GetAt(i).ClearDirty();
    }
}
BENCHMARK(BM_CurveChangeOnly);

intptr_t QuietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

void BM_StereoEffectBlockWithChangeAndPublication(benchmark::State& state)
{
    constexpr int kBlock = 512;
    // A publication rate above the block rate: every block publishes.
    ZarvoExt::VSTPlugin::CVSTPlug* effect = ZarvoExt::VSTPlugin::CreatePlugin(
        &QuietHost, 0x62656e63, new CStereoEQ(), nullptr, nullptr, nullptr, 1000.0);
    AEffect* record = effect->getAeffect();
    record->dispatcher(record, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    record->dispatcher(record, effSetBlockSize, 0, kBlock, nullptr, 0.0f);
    record->dispatcher(record, effMainsChanged, 0, 1, nullptr, 0.0f);
    std::vector<float> in[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
    std::vector<float> out[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
    for (int k = 0; k < kBlock; ++k)
        in[0][k] = in[1][k] = 0.3f * std::sin(0.01f * static_cast<float>(k));
    float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    int block = 0;
    for (auto _ : state)
    {
        record->setParameter(record, 2, (block & 1) != 0 ? 0.4f : 0.6f);
        record->processReplacing(record, inputs, outputs, kBlock);
        benchmark::DoNotOptimize(out[0].data());
        ++block;
    }
    record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
}
BENCHMARK(BM_StereoEffectBlockWithChangeAndPublication);

} // namespace

BENCHMARK_MAIN();
