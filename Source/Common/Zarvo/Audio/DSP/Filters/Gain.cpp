#include "Zarvo/Audio/DSP/Filters/Gain.h"

#include "Zarvo/Audio/DSP/CopyrightNotice.h"
#include "Zarvo/Audio/DSP/FrequencyResponseAxes.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/ParamValueToText.h"
#include "Zarvo/DataModel/Objects/ProductInfo.h"
#include "Zarvo/Math/FunctionsLibrary.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{
namespace Filters
{

namespace
{

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstParamInfo;

// The gain's parameter and curve descriptions, built on the first
// construction and kept until process exit.
const CoreUtilities::TCollection<CParamInfo, IConstParamInfo>& GainParamInfos()
{
    static const CoreUtilities::TCollection<CParamInfo, IConstParamInfo> infos = []
    {
        const CParamInfo params[] = {
            CParamInfo(2, "Gain", "dB", "", new CParamValueToText("%+.1f", false, "{value}"), -60.0f, 60.0f,
                       0.0f, 1),
        };
        return CoreUtilities::TCollection<CParamInfo, IConstParamInfo>(params, 1);
    }();
    return infos;
}

const CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo>& GainCurveInfos()
{
    static const CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo> infos = []
    {
        const CFrequencyResponseAxes axes("dB");
        const CCurveInfo curves[] = {
            CCurveInfo("Frequency Response (Gain)", "", axes.frequency, axes.gain, nullptr),
            CCurveInfo("Frequency Response (Phase)", "", axes.frequency, axes.phase, nullptr),
        };
        return CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo>(curves, 2);
    }();
    return infos;
}

} // namespace

CGain::CGain() : m_gains{0.0f, 1.0f, 1.0f}, m_gainCurve(0.0f), m_phaseCurve(0.0f)
{
    m_curveFunctions.GetPointers().SetSize(kCurveCount, true);
    m_dirtyFlags.GetVector().SetSize(kCurveCount, true);
    SetInputParamInfos(GainParamInfos());
    SetCurveInfos(GainCurveInfos());
    BindCurves();
}

CGain::CGain(const CGain& other)
    : IFilter(), CBaseCoreDSPFilter(other), m_gains{other.m_gains[0], other.m_gains[1], other.m_gains[2]},
      m_gainCurve(0.0f), m_phaseCurve(0.0f)
{
    m_curveFunctions.GetPointers().SetSize(kCurveCount, true);
    m_dirtyFlags.GetVector().SetSize(kCurveCount, true);
    BindCurves();
}

CGain::~CGain() = default;

void CGain::BindCurves()
{
    m_curveFunctions.GetPointers()[kGainCurve] = &m_gainCurve;
    m_curveFunctions.GetPointers()[kPhaseCurve] = &m_phaseCurve;
}

IFilter* CGain::Clone() const
{
    return new CGain(*this);
}

const DataModel::Objects::IConstProductInfo& CGain::GetInfo() const
{
    static const DataModel::Objects::CProductInfo info("Gain", "1", kCopyrightNotice, "");
    return info;
}

void CGain::SetParams(const IConstParamsValues& values)
{
    if (GetSampleRate() == 0.0)
        return;
    if (values.GetCount() != 1)
        return;
    m_gains[0] = Math::FunctionsLibrary::FromdB(values.GetValue(0));
}

const IProcessInfo& CGain::GetProcessInfo() const
{
    static const CProcessInfo info(1, 1);
    return info;
}

void CGain::Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                    const IParamsVariations* variations)
{
    if (inputs.GetCount() < 1 || outputs.GetCount() < 1)
        return;
    const int m = BeginBlock(variations);

    const IAudioStream& input = inputs.GetAt(0);
    IAudioStream& output = outputs.GetAt(0);
    const float* source = input.GetData();
    float* destination = output.GetData();
    if (source == nullptr || destination == nullptr)
        return;
    const int inStep = input.GetStep();
    const int outStep = output.GetStep();

    if (m < 2)
    {
        const float gain = m_gains[0];
        if (inStep == 1 && outStep == 1)
        {
            for (int i = 0; i < n; ++i)
                destination[i] = source[i] * gain;
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                *destination = *source * gain;
                source += inStep;
                destination += outStep;
            }
        }
        return;
    }

    float gain = m_gains[0];
    float step = m_gains[1];
    const float stepOfStep = m_gains[2];
    for (int i = 0; i < n; ++i)
    {
        *destination = *source * gain;
        source += inStep;
        destination += outStep;
        if (m == 3)
            step *= stepOfStep;
        gain *= step;
    }
    m_gains[0] = gain;
    m_gains[1] = step;
}

int CGain::BeginBlock(const IParamsVariations* variations)
{
    int m = 0;
    if (variations != nullptr)
    {
        m = variations->GetCount();
        if (m > 3)
            m = 3;
    }
    for (int j = 0; j < m; ++j)
    {
        const IConstParamsValues& values = variations->Get(j);
        if (values.GetCount() == 1)
            m_gains[j] = Math::FunctionsLibrary::FromdB(values.GetValue(0));
    }
    return m;
}

void CGain::UpdateCurves()
{
    if (m_gainCurve.GetStoredValue() != m_gains[0])
    {
        m_gainCurve.SetValue(m_gains[0]);
        m_dirtyFlags.GetVector()[kGainCurve].SetDirty();
    }
    m_phaseCurve.SetValue(0.0f);
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
