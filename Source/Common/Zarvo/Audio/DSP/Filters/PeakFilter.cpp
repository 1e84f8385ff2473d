#include "Zarvo/Audio/DSP/Filters/PeakFilter.h"

#include <cmath>

#include "Zarvo/Audio/DSP/CopyrightNotice.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/ProductInfo.h"
#include "Zarvo/Math/FunctionsLibrary.h"
#include "Zarvo/Math/TwoPi.h"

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

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using CParamInfoTable = CoreUtilities::TCollection<CParamInfo, IConstParamInfo>;

using Math::kTwoPi;

// The peak's parameter descriptions, built on the first construction of a
// peak and kept until process exit.
const CParamInfoTable& PeakParamInfos()
{
    static const CParamInfoTable infos = []
    {
        const CParamInfo params[] = {
            CParamInfo(2, "Frequency", "Hz", "", nullptr, 20.0f, 16000.0f, 500.0f),
            CParamInfo(2, "Bandwidth", "Octave", "", nullptr, 0.01f, 5.0f, 1.0f),
            CParamInfo(2, "Gain", "dB", "", nullptr, -40.0f, 40.0f, 0.0f),
        };
        return CParamInfoTable(params, 3);
    }();
    return infos;
}

// omega, halfBandwidth and A from values (or increments) in Hz, octaves and
// dB.
void ReadPeakValues(const IConstParamsValues& values, double invSampleRate, CPeakRamp& ramp)
{
    const float frequency = CBiquadFilter::ReadValue(values, CPeakFilter::kFrequency);
    const float bandwidth = CBiquadFilter::ReadValue(values, CPeakFilter::kBandwidth);
    const float gain = CBiquadFilter::ReadValue(values, CPeakFilter::kGain);
    ramp.omega = static_cast<float>(kTwoPi * invSampleRate * static_cast<double>(frequency));
    ramp.halfBandwidth = bandwidth * 0.5f;
    ramp.A = Math::FunctionsLibrary::FromdB(gain * 0.5f);
}

} // namespace

CPeakFilter::CPeakFilter() : m_ramps{}
{
    SetInputParamInfos(PeakParamInfos());
}

CPeakFilter::CPeakFilter(const CPeakFilter& other)
    : IFilter(), CBiquadFilter(other), m_ramps{other.m_ramps[0], other.m_ramps[1], other.m_ramps[2]}
{
}

CPeakFilter::~CPeakFilter() = default;

IFilter* CPeakFilter::Clone() const
{
    return new CPeakFilter(*this);
}

const DataModel::Objects::IConstProductInfo& CPeakFilter::GetInfo() const
{
    static const DataModel::Objects::CProductInfo info("Peak Filter", "1.0", kCopyrightNotice, "");
    return info;
}

void CPeakFilter::SetParams(const IConstParamsValues& values)
{
    if (GetSampleRate() == 0.0)
        return;
    ReadPeakValues(values, m_dInvSampleRate, m_ramps[0]);
    UpdateCoefficients();
}

void CPeakFilter::Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                          const IParamsVariations* variations)
{
    ProcessBlock(*this, m_section, inputs, outputs, n, variations, 0);
}

void CPeakFilter::UpdateCoefficients()
{
    const double omega = static_cast<double>(m_ramps[0].omega);
    const double sine = std::sin(omega);
    const double cosine = std::cos(omega);
    CCoefficientRun run;
    ComputeCoefficients(&m_ramps[0], &sine, &cosine, 1, run);
    m_section.inputCoeff0 = run.inputCoeff0[0];
    m_section.inputCoeff1 = run.inputCoeff1[0];
    m_section.inputCoeff2 = run.inputCoeff2[0];
    m_section.outputCoeff1 = run.outputCoeff1[0];
    m_section.outputCoeff2 = run.outputCoeff2[0];
    m_bCoefficientsChanged = true;
}

void CPeakFilter::ReadStep(const IConstParamsValues& step, CPeakRamp& ramp) const
{
    ReadPeakValues(step, m_dInvSampleRate, ramp);
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
