#pragma once

#include <type_traits>
#include <utility>

#include "Zarvo/Audio/DSP/AudioStream.h"
#include "Zarvo/Audio/DSP/Filter.h"
#include "Zarvo/Audio/DSP/ProcessInfo.h"
#include "Zarvo/Audio/DSP/StereoMux.h"
#include "Zarvo/Containers/VectorMux.h"
#include "Zarvo/Core/Dirty.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/Math/FunctionValuesMux.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

namespace Detail
{

// Whether the mono class M can run two of its filters over two channels in
// one pass:
//   static bool M::ProcessPair(M& left, M& right, const IConstAudioStreams&,
//                              IAudioStreams&, int n, const IParamsVariations*)
// with the results of left then right, each on one channel; false when it
// did nothing.
template <class M, class = void> struct THasProcessPair : std::false_type
{
};
template <class M>
struct THasProcessPair<M, std::void_t<decltype(M::ProcessPair(
                              std::declval<M&>(), std::declval<M&>(), std::declval<const IConstAudioStreams&>(),
                              std::declval<IAudioStreams&>(), 0, std::declval<const IParamsVariations*>()))>>
    : std::true_type
{
};

} // namespace Detail

// A two-channel filter made of two copies of a one-channel filter class M
// (default- and copy-constructible, an IFilter): channel 0 runs through the
// left copy, channel 1 through the right one. The copies share one set of
// input parameters: the input descriptions are the left copy's, and every
// parameter value, variation and initialisation goes to both, so both
// channels always run with the same settings while each keeps its own
// state. Everything a filter publishes is doubled instead: output
// parameters, output values, curves, curve functions and dirty flags appear
// for the left copy (names ending in " (L)") and then for the right one
// (" (R)"), and the channel counts are twice the mono ones.
//
// Every operation calls the left copy, then the right one, on the caller's
// thread; no lock. Process and ProcessEmptyInput allocate nothing: their
// one-channel stream sets are temporaries. The caller passes at least two
// streams in each set whose channel count is not 0.
template <class M> class TStereoFromMonoFilter : public virtual IFilter
{
public:
    using CParamInfos =
        TMonoToStereoInfo<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;
    using CCurveInfos =
        TMonoToStereoInfo<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>;
    using CDirtyFlagsMux = Containers::TVectorMux<Core::IDirty>;

    TStereoFromMonoFilter()
        : m_left(), m_right(), m_outputParamInfos(m_left.GetOutputParamInfos(), 0, -1),
          m_curveInfos(m_left.GetCurveInfos(), 0, -1),
          m_outputValues(m_left.GetOutputValues(), m_right.GetOutputValues()),
          m_curveFunctions(m_left.GetCurveFunctions(), m_right.GetCurveFunctions()),
          m_dirtyFlags(&m_left.GetCurveDirtyFlags(), &m_right.GetCurveDirtyFlags()),
          m_nInputChannels(2 * m_left.GetProcessInfo().GetInputInfos().GetCount()),
          m_nOutputChannels(2 * m_left.GetProcessInfo().GetOutputInfos().GetCount()),
          m_processInfo(m_nInputChannels, m_nOutputChannels), m_outputDataSync(m_left, m_right)
    {
        // Every stereo channel carries the mono filter's first description.
        const IProcessInfo& mono = m_left.GetProcessInfo();
        auto& inputs = m_processInfo.GetInputInfos().GetVector();
        for (int i = 0; i < inputs.GetCount(); ++i)
            inputs[i].CopyFrom(mono.GetInputInfos().GetAt(0));
        auto& outputs = m_processInfo.GetOutputInfos().GetVector();
        for (int i = 0; i < outputs.GetCount(); ++i)
            outputs[i].CopyFrom(mono.GetOutputInfos().GetAt(0));
    }

    // Copies both filters; the descriptions are doubled anew and every
    // multiplexer refers to the copy's own filters.
    TStereoFromMonoFilter(const TStereoFromMonoFilter& other)
        : IFilter(), m_left(other.m_left), m_right(other.m_right),
          m_outputParamInfos(m_left.GetOutputParamInfos(), 0, -1),
          m_curveInfos(m_left.GetCurveInfos(), 0, -1),
          m_outputValues(m_left.GetOutputValues(), m_right.GetOutputValues()),
          m_curveFunctions(m_left.GetCurveFunctions(), m_right.GetCurveFunctions()),
          m_dirtyFlags(&m_left.GetCurveDirtyFlags(), &m_right.GetCurveDirtyFlags()),
          m_nInputChannels(other.m_nInputChannels), m_nOutputChannels(other.m_nOutputChannels),
          m_processInfo(other.m_processInfo), m_outputDataSync(m_left, m_right)
    {
    }
    TStereoFromMonoFilter& operator=(const TStereoFromMonoFilter&) = delete;
    ~TStereoFromMonoFilter() override = default;

    IFilter* Clone() const override { return new TStereoFromMonoFilter(*this); }
    const DataModel::Objects::IConstProductInfo& GetInfo() const override { return m_left.GetInfo(); }

    const IParamInfos& GetSetupParamInfos() const override { return m_left.GetSetupParamInfos(); }
    IParamInfos& GetSetupParamInfos() override { return m_left.GetSetupParamInfos(); }
    void Init(const IConstParamsValues* setupValues, bool resetParams, double sampleRate) override
    {
        m_left.Init(setupValues, resetParams, sampleRate);
        m_right.Init(setupValues, resetParams, sampleRate);
    }
    void ChangeSampleRate(double sampleRate, const IConstParamsValues& values) override
    {
        m_left.ChangeSampleRate(sampleRate, values);
        m_right.ChangeSampleRate(sampleRate, values);
    }

    const IParamInfos& GetInputParamInfos() const override { return m_left.GetInputParamInfos(); }
    IParamInfos& GetInputParamInfos() override { return m_left.GetInputParamInfos(); }
    void SetParams(const IConstParamsValues& values) override
    {
        m_left.SetParams(values);
        m_right.SetParams(values);
    }
    const ILegacyPresets& GetLegacyPresets() const override { return m_left.GetLegacyPresets(); }
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }

    // A mono class that can run both channels in one pass (ProcessPair) is
    // given the chance first.
    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override
    {
        if constexpr (Detail::THasProcessPair<M>::value)
        {
            if (m_nInputChannels != 0 && m_nOutputChannels != 0 &&
                M::ProcessPair(m_left, m_right, inputs, outputs, n, variations))
                return;
        }
        {
            const CAudioStreamToStreams input(m_nInputChannels != 0 ? &inputs.GetAt(0) : nullptr);
            CAudioStreamToStreams output(m_nOutputChannels != 0 ? &outputs.GetAt(0) : nullptr);
            m_left.Process(input, output, n, variations);
        }
        {
            const CAudioStreamToStreams input(m_nInputChannels != 0 ? &inputs.GetAt(1) : nullptr);
            CAudioStreamToStreams output(m_nOutputChannels != 0 ? &outputs.GetAt(1) : nullptr);
            m_right.Process(input, output, n, variations);
        }
    }
    // Both filters are always called; true when either produced output.
    bool ProcessEmptyInput(IAudioStreams& outputs, int n, const IParamsVariations* variations) override
    {
        bool left;
        bool right;
        {
            CAudioStreamToStreams output(m_nOutputChannels != 0 ? &outputs.GetAt(0) : nullptr);
            left = m_left.ProcessEmptyInput(output, n, variations);
        }
        {
            CAudioStreamToStreams output(m_nOutputChannels != 0 ? &outputs.GetAt(1) : nullptr);
            right = m_right.ProcessEmptyInput(output, n, variations);
        }
        return left || right;
    }
    void Skip(int n) override
    {
        m_left.Skip(n);
        m_right.Skip(n);
    }
    int GetTailSize() const override
    {
        const int left = m_left.GetTailSize();
        const int right = m_right.GetTailSize();
        return left >= right ? left : right;
    }
    int GetLatency() const override
    {
        const int left = m_left.GetLatency();
        const int right = m_right.GetLatency();
        return left >= right ? left : right;
    }
    void ResetTail() override
    {
        m_left.ResetTail();
        m_right.ResetTail();
    }
    // The sync multiplexer when either filter has a sync, else null.
    IOutputDataSync* GetOutputDataSync() override { return m_outputDataSync.GetOutputDataSync(); }
    void UpdateOutputData() override
    {
        m_left.UpdateOutputData();
        m_right.UpdateOutputData();
        m_outputValues.SetSources(m_left.GetOutputValues(), m_right.GetOutputValues());
        m_curveFunctions.SetSources(m_left.GetCurveFunctions(), m_right.GetCurveFunctions());
    }

    const IParamInfos& GetOutputParamInfos() const override { return m_outputParamInfos; }
    IParamInfos& GetOutputParamInfos() override { return m_outputParamInfos; }
    const IConstParamsValues& GetOutputValues() const override { return m_outputValues; }
    const ICurveInfos& GetCurveInfos() const override { return m_curveInfos; }
    ICurveInfos& GetCurveInfos() override { return m_curveInfos; }
    const IConstCurveFunctions& GetCurveFunctions() const override { return m_curveFunctions; }
    IDirtyFlags& GetCurveDirtyFlags() override { return m_dirtyFlags; }

    // The two mono filters.
    const M& GetLeft() const { return m_left; }
    M& GetLeft() { return m_left; }
    const M& GetRight() const { return m_right; }
    M& GetRight() { return m_right; }

private:
    M m_left;
    M m_right;
    CParamInfos m_outputParamInfos;
    CCurveInfos m_curveInfos;
    CConstParamsValuesMux m_outputValues;
    Math::CConstFunctionValuesMux m_curveFunctions;
    CDirtyFlagsMux m_dirtyFlags;
    int m_nInputChannels;
    int m_nOutputChannels;
    CProcessInfo m_processInfo;
    COutputDataSyncMux m_outputDataSync;
};

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
