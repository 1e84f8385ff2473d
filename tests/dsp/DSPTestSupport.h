#pragma once

// Helpers for the section and equaliser suites: running blocks of samples
// through a filter, building change lists, test signals, exact float
// comparison and the curves' dirty flags.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "Zarvo/Audio/DSP/AudioStream.h"
#include "Zarvo/Audio/DSP/Filter.h"
#include "Zarvo/Audio/DSP/ParamsValues.h"
#include "Zarvo/Audio/DSP/ParamsVariations.h"

namespace ZarvoTest
{

using namespace Zarvo;
using namespace Zarvo::Audio::DSP;

using Signal = std::vector<float>;
using Channels = std::vector<Signal>;

constexpr double kRate = 44100.0;

inline std::uint32_t FloatBits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Exact equality of two signals, +0 told from -0, any NaN equal to a NaN.
inline ::testing::AssertionResult SameSignal(const Signal& actual, const Signal& expected)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "lengths " << actual.size() << " and " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i)
    {
        const bool same =
            std::isnan(expected[i]) ? std::isnan(actual[i]) : FloatBits(actual[i]) == FloatBits(expected[i]);
        if (!same)
            return ::testing::AssertionFailure()
                   << "sample " << i << ": " << actual[i] << " instead of " << expected[i];
    }
    return ::testing::AssertionSuccess();
}

// A change list with the given entries (each a vector of values).
inline std::unique_ptr<CDynamicParamsVariations> Variations(std::initializer_list<std::vector<float>> entries)
{
    auto result = std::make_unique<CDynamicParamsVariations>();
    result->GetEntries().SetSize(static_cast<int>(entries.size()), false);
    int i = 0;
    for (const std::vector<float>& entry : entries)
    {
        CDynamicParamsValues& values = result->GetEntry(i++);
        values.SetSize(static_cast<int>(entry.size()), false);
        for (size_t j = 0; j < entry.size(); ++j)
            values.SetValue(static_cast<int>(j), entry[j]);
    }
    return result;
}

inline CParamsValues Values(std::initializer_list<float> values)
{
    const std::vector<float> copy(values);
    return CParamsValues(static_cast<int>(copy.size()), copy.data());
}

// Runs one block of the given channels through `filter` into new buffers
// (all -7 before the call) and answers them.
inline Channels RunBlock(IFilter& filter, const Channels& inputs,
                         const IParamsVariations* variations = nullptr)
{
    const int n = inputs.empty() ? 0 : static_cast<int>(inputs[0].size());
    Channels in = inputs;
    Channels out(inputs.size(), Signal(static_cast<size_t>(n), -7.0f));
    std::vector<CAudioStream> inViews;
    std::vector<CAudioStream> outViews;
    for (size_t c = 0; c < inputs.size(); ++c)
    {
        inViews.emplace_back(in[c].data(), n);
        outViews.emplace_back(out[c].data(), n);
    }
    CAudioStreams inSet(static_cast<int>(inViews.size()), inViews.data());
    CAudioStreams outSet(static_cast<int>(outViews.size()), outViews.data());
    filter.Process(inSet, outSet, n, variations);
    return out;
}

// One channel.
inline Signal RunMono(IFilter& filter, const Signal& input, const IParamsVariations* variations = nullptr)
{
    return RunBlock(filter, Channels{input}, variations)[0];
}

// ProcessEmptyInput on `channels` buffers of n samples (all -7 before);
// `result` receives the answer.
inline Channels RunSilent(IFilter& filter, int channels, int n, bool& result,
                          const IParamsVariations* variations = nullptr)
{
    Channels out(static_cast<size_t>(channels), Signal(static_cast<size_t>(n), -7.0f));
    std::vector<CAudioStream> outViews;
    for (int c = 0; c < channels; ++c)
        outViews.emplace_back(out[c].data(), n);
    CAudioStreams outSet(channels, outViews.data());
    result = filter.ProcessEmptyInput(outSet, n, variations);
    return out;
}

// Deterministic white noise in [-amplitude, amplitude).
inline Signal Noise(int n, std::uint32_t seed, float amplitude = 0.5f)
{
    Signal result(static_cast<size_t>(n));
    std::uint32_t state = seed * 2654435761u + 12345u;
    for (float& sample : result)
    {
        state = state * 1664525u + 1013904223u;
        sample = amplitude * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
    }
    return result;
}

inline Signal Sine(int n, double frequency, double sampleRate, float amplitude = 0.5f, int start = 0)
{
    Signal result(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        result[i] = amplitude *
                    static_cast<float>(std::sin(6.283185307179586 * frequency * (start + i) / sampleRate));
    return result;
}

inline Signal Impulse(int n, float value = 1.0f)
{
    Signal result(static_cast<size_t>(n), 0.0f);
    if (n > 0)
        result[0] = value;
    return result;
}

inline float Peak(const Signal& signal, size_t from = 0)
{
    float peak = 0.0f;
    for (size_t i = from; i < signal.size(); ++i)
        peak = std::fabs(signal[i]) > peak ? std::fabs(signal[i]) : peak;
    return peak;
}

inline bool AllFinite(const Signal& signal)
{
    for (float sample : signal)
    {
        if (!std::isfinite(sample))
            return false;
    }
    return true;
}

inline double dB(double gain)
{
    return 20.0 * std::log10(gain);
}

// The dirty flag of each of the filter's curves.
inline std::vector<bool> CurveDirtyFlags(IFilter& filter)
{
    std::vector<bool> result;
    for (int i = 0; i < filter.GetCurveDirtyFlags().GetCount(); ++i)
        result.push_back(filter.GetCurveDirtyFlags().GetAt(i).IsDirty());
    return result;
}

inline void ClearCurveDirtyFlags(IFilter& filter)
{
    for (int i = 0; i < filter.GetCurveDirtyFlags().GetCount(); ++i)
        filter.GetCurveDirtyFlags().GetAt(i).ClearDirty();
}

} // namespace ZarvoTest
