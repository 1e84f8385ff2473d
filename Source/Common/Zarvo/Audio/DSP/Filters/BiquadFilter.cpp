#include "Zarvo/Audio/DSP/Filters/BiquadFilter.h"

#include "Zarvo/Audio/DSP/FrequencyResponseAxes.h"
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
using DataModel::Objects::IConstCurveInfo;
using CCurveInfoTable = CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo>;

// The three curve descriptions of every biquad, built on the first
// construction of any biquad and kept until process exit.
const CCurveInfoTable& SharedCurveInfos()
{
    static const CCurveInfoTable infos = []
    {
        const CFrequencyResponseAxes axes("dB");
        const CCurveInfo curves[] = {
            CCurveInfo("Frequency Response (Gain)", "", axes.frequency, axes.gain, nullptr),
            CCurveInfo("Frequency Response (Gain dB)", "", axes.frequency, axes.gaindB, nullptr),
            CCurveInfo("Frequency Response (Phase)", "", axes.frequency, axes.phase, nullptr),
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
    TakeInverseSampleRate();
}

void CBiquadFilter::TakeInverseSampleRate()
{
    const double sampleRate = GetSampleRate();
    m_dInvSampleRate = sampleRate != 0.0 ? 1.0 / sampleRate : 0.0;
    m_gainResponse.SetInvSampleRate(m_dInvSampleRate);
    m_phaseResponse.SetInvSampleRate(m_dInvSampleRate);
}

void CBiquadFilter::SampleRateChanged()
{
    TakeInverseSampleRate();
    for (int i = 0; i < m_dirtyFlags.GetCount(); ++i)
        m_dirtyFlags.GetVector()[i].SetDirty();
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
