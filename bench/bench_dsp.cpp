// Cost of the per-block audio paths of the DSP building blocks: stream
// operations, the plug-in core's filling of a variations record and its
// conversion into a trimmed growable record, and the bypass manager per
// block in each of its states. Blocks of 512 samples on two channels unless
// the argument says otherwise.

#include "Zarvo/Audio/DSP/Filters/BaseCoreDSPFilter.h"
#include "Zarvo/Audio/DSP/Filters/FilterBypassManager.h"
#include "Zarvo/Audio/DSP/ParamsVariations.h"
#include "Zarvo/Audio/DSP/StreamOperations.h"
#include "Zarvo/DataModel/Objects/ProductInfo.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

using namespace Zarvo::Audio::DSP;

constexpr int kChannels = 2;

// Two channels of host-like buffers and the views over them.
struct SBlock
{
    explicit SBlock(int n) : n(n)
    {
        for (int c = 0; c < kChannels; ++c)
        {
            std::vector<float> samples(static_cast<size_t>(n));
            for (int k = 0; k < n; ++k)
                samples[k] = std::sin(0.01f * static_cast<float>(k + c));
            buffers.push_back(samples);
        }
        for (int c = 0; c < kChannels; ++c)
            views.emplace_back(buffers[c].data(), n);
    }

    CAudioStreams Set() { return CAudioStreams(kChannels, views.data()); }

    int n;
    std::vector<std::vector<float>> buffers;
    std::vector<CAudioStream> views;
};

void CopyStreamsBlock(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    SBlock in(n);
    SBlock out(n);
    for (auto _ : state)
    {
        CAudioStreams inSet = in.Set();
        CAudioStreams outSet = out.Set();
        CopyStreams(inSet, outSet, n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n * kChannels);
}
BENCHMARK(CopyStreamsBlock)->Arg(64)->Arg(512)->Arg(4096);

void AddStreamsBlock(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    SBlock in(n);
    SBlock out(n);
    for (auto _ : state)
    {
        CAudioStreams inSet = in.Set();
        CAudioStreams outSet = out.Set();
        AddStreams(inSet, outSet, n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n * kChannels);
}
BENCHMARK(AddStreamsBlock)->Arg(512);

void ClearStreamsBlock(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    SBlock out(n);
    for (auto _ : state)
    {
        CAudioStreams outSet = out.Set();
        ClearStreams(outSet);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n * kChannels);
}
BENCHMARK(ClearStreamsBlock)->Arg(512);

void CrossFadeStreamsBlock(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    SBlock dry(n);
    SBlock wet(n);
    SBlock out(n);
    float step = 1.0f / 441.0f;
    float position = 0.5f;
    for (auto _ : state)
    {
        CAudioStreams drySet = dry.Set();
        CAudioStreams wetSet = wet.Set();
        CAudioStreams outSet = out.Set();
        if (!CrossFadeStreams(drySet, wetSet, outSet, n, position, step))
            step = -step;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n * kChannels);
}
BENCHMARK(CrossFadeStreamsBlock)->Arg(64)->Arg(512)->Arg(4096);

// The plug-in core's record for six parameters: a change before every other
// block, so that blocks alternate between a ramp (2 entries) and the target
// (1 entry).
void FillVariationsRecord(benchmark::State& state)
{
    constexpr int kParams = 6;
    const int n = 512;
    CParamsValues current(kParams);
    CParamsValues previous(kParams);
    CParamsValues step(kParams);
    CParamsVariations record(2, kParams);
    bool previousChanged = false;
    float value = 0.0f;
    long blocks = 0;
    for (auto _ : state)
    {
        if ((blocks++ & 1) == 0)
            current.SetValue(1, value += 1.0f);
        if (current.Equals(previous))
        {
            record.SetCount(previousChanged ? 1 : 0);
            if (previousChanged)
                record.SetValues(0, current);
            previousChanged = false;
        }
        else
        {
            step.CopyFrom(current);
            step.ToRampStep(previous, n);
            record.SetCount(2);
            record.SetValues(0, previous);
            record.SetValues(1, step);
            previous.CopyFrom(current);
            previousChanged = true;
        }
        benchmark::DoNotOptimize(record.GetCount());
    }
}
BENCHMARK(FillVariationsRecord);

// A section's record built from the block's record: copy the entries, then
// drop the entries that do not move (the growable record keeps its storage).
void ConvertAndTrimVariations(benchmark::State& state)
{
    constexpr int kParams = 3;
    CParamsVariations source(2, kParams);
    const float start[kParams] = {650.0f, 1.0f, 0.0f};
    const float ramp[kParams] = {0.0f, 0.0f, 0.0f};
    source.SetValues(0, CParamsValues(kParams, start));
    source.SetValues(1, CParamsValues(kParams, ramp));
    CDynamicParamsVariations section;
    for (auto _ : state)
    {
        section.GetEntries().SetSize(source.GetCount(), false);
        section.SetValuesCount(kParams, false);
        for (int e = 0; e < source.GetCount(); ++e)
        {
            for (int i = 0; i < kParams; ++i)
                section.GetEntry(e).SetValue(i, source.Get(e).GetValue(i));
        }
        section.Trim();
        benchmark::DoNotOptimize(section.GetCount());
    }
}
BENCHMARK(ConvertAndTrimVariations);

// A pass-through filter of two channels: what the bypass manager costs on
// top of the filter's own work.
class CPassThrough : public CBaseCoreDSPFilter
{
public:
    CPassThrough() : m_info(kChannels, kChannels) {}
    IFilter* Clone() const override { return new CPassThrough(*this); }
    const Zarvo::DataModel::Objects::IConstProductInfo& GetInfo() const override
    {
        static const Zarvo::DataModel::Objects::CProductInfo info("Pass", "1", "", "");
        return info;
    }
    const IProcessInfo& GetProcessInfo() const override { return m_info; }
    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations*) override
    {
        CopyStreams(inputs, outputs, n);
    }

private:
    CProcessInfo m_info;
};

enum EBypassState
{
    kActive,
    kBypassed,
    kFading,
};

void BypassManagerBlock(benchmark::State& state)
{
    const int n = 512;
    const EBypassState mode = static_cast<EBypassState>(state.range(0));
    const bool silent = state.range(1) != 0;
    SBlock in(n);
    SBlock out(n);
    CPassThrough filter;
    filter.Init(nullptr, true, 44100.0);
    CFilterBypassManager manager;
    manager.SetSampleRate(44100.0);
    manager.SetFadeTime(10.0f);
    bool bypass = mode == kBypassed;
    manager.SetBypass(bypass);
    manager.SetSampleRate(44100.0); // at rest in the wanted state
    for (auto _ : state)
    {
        if (mode == kFading)
        {
            // Reversing every block keeps the fade under way.
            bypass = !bypass;
            manager.SetBypass(bypass);
        }
        CAudioStreams inSet = in.Set();
        CAudioStreams outSet = out.Set();
        if (silent)
            benchmark::DoNotOptimize(manager.ProcessEmptyInput(filter, outSet, n, nullptr));
        else
            manager.Process(filter, inSet, outSet, n, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n * kChannels);
}
BENCHMARK(BypassManagerBlock)
    ->ArgNames({"state", "silent"})
    ->Args({kActive, 0})
    ->Args({kBypassed, 0})
    ->Args({kFading, 0})
    ->Args({kActive, 1})
    ->Args({kBypassed, 1})
    ->Args({kFading, 1});

} // namespace

BENCHMARK_MAIN();
