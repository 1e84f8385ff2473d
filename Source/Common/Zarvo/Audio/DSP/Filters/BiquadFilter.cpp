#include "Zarvo/Audio/DSP/Filters/BiquadFilter.h"

#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/Math/FunctionsLibrary.h"
#include "Zarvo/Math/UnaryFunctions.h"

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
using DataModel::Objects::IConstCurveInfo;
using CCurveInfoTable = CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo>;

// The three curve descriptions of every biquad, built on the first
// construction of any biquad and kept until process exit.
const CCurveInfoTable& SharedCurveInfos()
{
    static const CCurveInfoTable infos = []
    {
        const float minGain = Math::FunctionsLibrary::FromdB(-40.0f);
        const float maxGain = Math::FunctionsLibrary::FromdB(40.0f);
        const float unitGain = Math::FunctionsLibrary::FromdB(0.0f);
        const CParamInfo frequency(2, "Frequency", "Hz", "", nullptr, 20.0f, 22000.0f, 20.0f);
        const CParamInfo gain(2, "Gain", "dB", "", nullptr, minGain, maxGain, unitGain);
        const CParamInfo gaindB(2, "Gain", "dB", "", nullptr, -40.0f, 40.0f, 0.0f);
        const CParamInfo phase(2, "Phase", "", "", nullptr, 0.0f, 1.0f, 0.0f);
        const CCurveInfo curves[] = {
            CCurveInfo("Frequency Response (Gain)", "", frequency, gain, nullptr),
            CCurveInfo("Frequency Response (Gain dB)", "", frequency, gaindB, nullptr),
            CCurveInfo("Frequency Response (Phase)", "", frequency, phase, nullptr),
        };
        return CCurveInfoTable(curves, 3);
    }();
    return infos;
}

} // namespace

CBiquadFilter::CBiquadFilter()
    : m_section{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, m_dInvSampleRate(0.0),
      m_bCoefficientsChanged(false), m_dBResponse(2, 0)
{
    m_dirtyFlags.GetVector().SetSize(kCurveCount, true);
    m_curveFunctions.GetPointers().SetSize(kCurveCount, true);
    SetCurveInfos(SharedCurveInfos());
    BindResponses();
}

CBiquadFilter::CBiquadFilter(const CBiquadFilter& other)
    : IFilter(), CBaseCoreDSPFilter(other), m_section(other.m_section),
      m_dInvSampleRate(other.m_dInvSampleRate), m_bCoefficientsChanged(other.m_bCoefficientsChanged),
      m_gainResponse(other.m_gainResponse), m_dBResponse(2, 0), m_phaseResponse(other.m_phaseResponse)
{
    m_dirtyFlags.GetVector().SetSize(kCurveCount, true);
    m_curveFunctions.GetPointers().SetSize(kCurveCount, true);
    BindResponses();
}

CBiquadFilter::~CBiquadFilter() = default;

void CBiquadFilter::BindResponses()
{
    m_curveFunctions.GetPointers()[kGainCurve] = &m_gainResponse;
    m_curveFunctions.GetPointers()[kGaindBCurve] = &m_dBResponse;
    m_curveFunctions.GetPointers()[kPhaseCurve] = &m_phaseResponse;
    m_dBResponse.SetOperand(0, &m_gainResponse);
    m_dBResponse.SetOperand(1, &Math::TFunction<&Math::FunctionsLibrary::TodB>::Instance());
    for (int i = 0; i < m_dirtyFlags.GetCount(); ++i)
        m_dirtyFlags.GetVector()[i].ClearDirty();
}

const IProcessInfo& CBiquadFilter::GetProcessInfo() const
{
    static const CProcessInfo info(1, 1);
    return info;
}

void CBiquadFilter::Skip(int n)
{
    if (n > 0)
        ResetState();
}

void CBiquadFilter::UpdateCurves()
{
    if (!m_bCoefficientsChanged)
        return;
    m_bCoefficientsChanged = false;

    const CBiquadSection& s = m_section;
    if (!m_gainResponse.HasCoefficients(s.inputCoeff0, s.inputCoeff1, s.inputCoeff2, s.outputCoeff1,
                                        s.outputCoeff2))
    {
        m_gainResponse.SetCoefficients(s.inputCoeff0, s.inputCoeff1, s.inputCoeff2, s.outputCoeff1,
                                       s.outputCoeff2);
        m_dirtyFlags.GetVector()[kGainCurve].SetDirty();
        m_dirtyFlags.GetVector()[kGaindBCurve].SetDirty();
    }
    if (!m_phaseResponse.HasCoefficients(s.inputCoeff0, s.inputCoeff1, s.inputCoeff2, s.outputCoeff1,
                                         s.outputCoeff2))
    {
        m_phaseResponse.SetCoefficients(s.inputCoeff0, s.inputCoeff1, s.inputCoeff2, s.outputCoeff1,
                                        s.outputCoeff2);
        m_dirtyFlags.GetVector()[kPhaseCurve].SetDirty();
    }
}

void CBiquadFilter::Setup(const IConstParamsValues&)
{
    const double sampleRate = GetSampleRate();
    m_dInvSampleRate = sampleRate != 0.0 ? 1.0 / sampleRate : 0.0;
    m_gainResponse.SetInvSampleRate(m_dInvSampleRate);
    m_phaseResponse.SetInvSampleRate(m_dInvSampleRate);
}

void CBiquadFilter::ResetState()
{
    m_section.x1 = 0.0;
    m_section.x2 = 0.0;
    m_section.y1 = 0.0;
    m_section.y2 = 0.0;
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
