#include "Zarvo/Audio/DSP/Filters/BaseCoreDSPFilter.h"

#include <limits>

#include "Zarvo/Audio/DSP/StreamOperations.h"
#include "Zarvo/Containers/PointersValueVector.h"
#include "Zarvo/Core/Dirty.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

namespace
{

// The empty objects that every filter keeping a base implementation shares;
// made on first use, never changed, destroyed at process exit.

const CParamsValues& EmptyValues()
{
    static const CParamsValues values;
    return values;
}

const CLegacyPresets& EmptyPresets()
{
    static const CLegacyPresets presets(0, nullptr);
    return presets;
}

const Containers::TPointersValueVector<Math::IFunction>& EmptyFunctions()
{
    static const Containers::TPointersValueVector<Math::IFunction> functions;
    return functions;
}

CoreUtilities::TCollection<Core::CDirty, Core::IDirty>& EmptyDirtyFlags()
{
    static CoreUtilities::TCollection<Core::CDirty, Core::IDirty> flags(0);
    return flags;
}

} // namespace

CBaseCoreDSPFilter::CBaseCoreDSPFilter()
    : m_dSampleRate(0.0), m_nTailSize(0), m_nLatency(0), m_nSilenceCount(0)
{
}

CBaseCoreDSPFilter::CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other)
    : IFilter(), m_dSampleRate(other.m_dSampleRate), m_nTailSize(other.m_nTailSize),
      m_nLatency(other.m_nLatency), m_setupParamInfos(other.m_setupParamInfos),
      m_inputParamInfos(other.m_inputParamInfos), m_outputParamInfos(other.m_outputParamInfos),
      m_curveInfos(other.m_curveInfos), m_nSilenceCount(other.m_nSilenceCount)
{
}

CBaseCoreDSPFilter::~CBaseCoreDSPFilter() = default;

void CBaseCoreDSPFilter::Init(const IConstParamsValues* setupValues, bool resetParams, double sampleRate)
{
    m_dSampleRate = sampleRate;

    IParamInfos& setupInfos = GetSetupParamInfos();
    CParamsValues defaults(setupInfos.GetCount());
    if (setupValues == nullptr)
    {
        for (int i = 0; i < defaults.GetCount(); ++i)
            defaults.SetValue(i, setupInfos.GetAt(i).GetDefault());
        setupValues = &defaults;
    }
    Setup(*setupValues);

    if (resetParams)
    {
        IParamInfos& inputInfos = GetInputParamInfos();
        CParamsValues values(inputInfos.GetCount());
        for (int i = 0; i < values.GetCount(); ++i)
            values.SetValue(i, inputInfos.GetAt(i).GetDefault());
        SetParams(values);
    }

    ResetTail();
    ResetState();
    UpdateOutputValues();
    UpdateCurves();
}

void CBaseCoreDSPFilter::ChangeSampleRate(double sampleRate, const IConstParamsValues& values)
{
    TakeSampleRate(sampleRate);
    SetParams(values);
}

void CBaseCoreDSPFilter::TakeSampleRate(double sampleRate)
{
    m_dSampleRate = sampleRate;
    SampleRateChanged();
}

void CBaseCoreDSPFilter::SetParams(const IConstParamsValues&) {}

const ILegacyPresets& CBaseCoreDSPFilter::GetLegacyPresets() const
{
    return EmptyPresets();
}

bool CBaseCoreDSPFilter::ProcessEmptyInput(IAudioStreams& outputs, int n, const IParamsVariations* variations)
{
    const int tailSize = GetTailSize();
    if (m_nSilenceCount < tailSize)
    {
        m_nSilenceCount += n;
        CEmptyStreams silence(GetProcessInfo().GetInputInfos().GetCount(), n);
        Process(silence, outputs, n, variations);
        return true;
    }

    if (variations != nullptr && variations->GetCount() > 0)
        SetParams(variations->Get(0));
    Skip(n);
    ClearStreams(outputs);
    // The counter saturates below the largest value instead of wrapping.
    if (n > 0 && m_nSilenceCount < std::numeric_limits<std::int64_t>::max() - n)
        m_nSilenceCount += n;
    return false;
}

void CBaseCoreDSPFilter::Skip(int) {}

void CBaseCoreDSPFilter::UpdateOutputData()
{
    UpdateOutputValues();
    UpdateCurves();
}

const IConstParamsValues& CBaseCoreDSPFilter::GetOutputValues() const
{
    return EmptyValues();
}

const IConstCurveFunctions& CBaseCoreDSPFilter::GetCurveFunctions() const
{
    return EmptyFunctions();
}

IDirtyFlags& CBaseCoreDSPFilter::GetCurveDirtyFlags()
{
    return EmptyDirtyFlags();
}

void CBaseCoreDSPFilter::UpdateOutputValues() {}

void CBaseCoreDSPFilter::UpdateCurves() {}

void CBaseCoreDSPFilter::Setup(const IConstParamsValues&) {}

void CBaseCoreDSPFilter::ResetState() {}

void CBaseCoreDSPFilter::SampleRateChanged() {}

void CBaseCoreDSPFilter::SetInputParamInfos(const IConstParamInfos& infos)
{
    m_inputParamInfos.CopyFrom(infos);
}

void CBaseCoreDSPFilter::SetCurveInfos(const IConstCurveInfos& infos)
{
    m_curveInfos.CopyFrom(infos);
}

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
