#pragma once

// A small filter on the base filter that records every call it receives,
// for the base filter's and the bypass manager's tests. Process writes
// gain * input + offset into every output channel (as many as both sets
// hold), so that the filter's output is told apart from the dry input.

#include <string>
#include <vector>

#include "Zarvo/Audio/DSP/Filters/BaseCoreDSPFilter.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/ProductInfo.h"

namespace ZarvoTest
{

using namespace Zarvo;
using namespace Zarvo::Audio::DSP;

inline std::vector<float> ToVector(const IConstParamsValues& values)
{
    std::vector<float> result;
    for (int i = 0; i < values.GetCount(); ++i)
        result.push_back(values.GetValue(i));
    return result;
}

class CRecordingFilter : public CBaseCoreDSPFilter
{
public:
    // Two input parameters (defaults 650 and -3) and one curve.
    explicit CRecordingFilter(int channels = 1) : m_processInfo(channels, channels)
    {
        const DataModel::Objects::CParamInfo params[] = {
            DataModel::Objects::CParamInfo(2, "Frequency", "Hz", "", nullptr, 20.0f, 22000.0f, 650.0f),
            DataModel::Objects::CParamInfo(2, "Gain", "dB", "", nullptr, -40.0f, 40.0f, -3.0f),
        };
        CoreUtilities::TCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>
            paramInfos(params, 2);
        SetInputParamInfos(paramInfos);

        const DataModel::Objects::CCurveInfo curves[] = {DataModel::Objects::CCurveInfo("Response", "")};
        CoreUtilities::TCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>
            curveInfos(curves, 1);
        SetCurveInfos(curveInfos);
    }

    CRecordingFilter(const CRecordingFilter& other) = default;

    IFilter* Clone() const override { return new CRecordingFilter(*this); }

    const DataModel::Objects::IConstProductInfo& GetInfo() const override
    {
        static const DataModel::Objects::CProductInfo info("Recorder", "1.0", "", "");
        return info;
    }

    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }

    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override
    {
        calls.push_back("Process");
        processCounts.push_back(n);
        processInputCounts.push_back(inputs.GetCount());
        processVariationCounts.push_back(variations != nullptr ? variations->GetCount() : -1);
        if (inputs.GetCount() > 0 && n > 0)
        {
            const IAudioStream& in = inputs.GetAt(0);
            firstInputSamples.push_back(in.GetData() != nullptr ? in.GetData()[0] : -1.0f);
        }
        int channels = inputs.GetCount() < outputs.GetCount() ? inputs.GetCount() : outputs.GetCount();
        for (int c = 0; c < channels; ++c)
        {
            const IAudioStream& in = inputs.GetAt(c);
            IAudioStream& out = outputs.GetAt(c);
            const float* source = in.GetData();
            float* target = out.GetData();
            for (int k = 0; k < n; ++k)
                target[k * out.GetStep()] = source[k * in.GetStep()] * gain + offset;
        }
    }

    bool ProcessEmptyInput(IAudioStreams& outputs, int n, const IParamsVariations* variations) override
    {
        calls.push_back("ProcessEmptyInput");
        return CBaseCoreDSPFilter::ProcessEmptyInput(outputs, n, variations);
    }

    void SetParams(const IConstParamsValues& values) override
    {
        calls.push_back("SetParams");
        params = ToVector(values);
        paramsHistory.push_back(params);
    }

    void Skip(int n) override
    {
        calls.push_back("Skip");
        skips.push_back(n);
    }

    int GetTailSize() const override { return ownTail >= 0 ? ownTail : CBaseCoreDSPFilter::GetTailSize(); }

    void ResetTail() override
    {
        calls.push_back("ResetTail");
        CBaseCoreDSPFilter::ResetTail();
    }

    void UpdateOutputValues() override { calls.push_back("UpdateOutputValues"); }
    void UpdateCurves() override { calls.push_back("UpdateCurves"); }
    void Setup(const IConstParamsValues& values) override
    {
        calls.push_back("Setup");
        setupValues = ToVector(values);
    }
    void ResetState() override { calls.push_back("ResetState"); }

    // The base's protected state, for the tests.
    using CBaseCoreDSPFilter::GetOutputParamInfoCollection;
    using CBaseCoreDSPFilter::GetSampleRate;
    using CBaseCoreDSPFilter::GetSetupParamInfoCollection;
    using CBaseCoreDSPFilter::GetSilenceCount;
    using CBaseCoreDSPFilter::SetLatency;
    using CBaseCoreDSPFilter::SetSilenceCount;
    using CBaseCoreDSPFilter::SetTailSize;

    std::vector<std::string> calls;
    std::vector<float> params;
    std::vector<std::vector<float>> paramsHistory;
    std::vector<float> setupValues;
    std::vector<int> skips;
    std::vector<int> processCounts;
    std::vector<int> processInputCounts;
    std::vector<int> processVariationCounts;
    std::vector<float> firstInputSamples;
    // A tail of the derived filter's own; -1 keeps the base's.
    int ownTail = -1;
    float gain = 1.0f;
    float offset = 0.0f;

private:
    CProcessInfo m_processInfo;
};

} // namespace ZarvoTest
