#pragma once

#include <cmath>

#include "Zarvo/Audio/DSP/Filters/BiquadFilter.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{
namespace Filters
{

// The ramped quantities of a shelf: the angular frequency in radians per
// sample (added) and the square root of the amplitude factor A =
// 10^(gain / 40) (multiplied), so the gain moves linearly in dB.
struct CShelfRamp
{
    float omega;
    float sqrtA;
};

namespace Detail
{

// omega from a frequency (or its increment) in Hz and sqrtA from a gain (or
// its increment) in dB: the shelves' reading of values and of steps.
void ReadShelfValues(const IConstParamsValues& values, double invSampleRate, CShelfRamp& ramp);

// The shelf coefficients (shelf slope 1) of `count` records, given the sine
// and cosine of each one's omega, in double precision.
template <bool High>
inline void ComputeShelfCoefficients(const CShelfRamp* ramps, const double* sines, const double* cosines,
                                     int count, CCoefficientRun& out)
{
    const double sqrt2 = 1.4142135623730951;
    for (int t = 0; t < count; ++t)
    {
        const double sqrtA = static_cast<double>(ramps[t].sqrtA);
        const double A = static_cast<double>(ramps[t].sqrtA * ramps[t].sqrtA);
        const double beta = sines[t] * sqrt2 * sqrtA;
        const double c = cosines[t];
        const double ap1 = A + 1.0;
        const double am1 = A - 1.0;
        if (High)
        {
            const double r = 1.0 / (ap1 - am1 * c + beta);
            out.inputCoeff0[t] = A * (ap1 + am1 * c + beta) * r;
            out.inputCoeff1[t] = -2.0 * A * (am1 + ap1 * c) * r;
            out.inputCoeff2[t] = A * (ap1 + am1 * c - beta) * r;
            out.outputCoeff1[t] = -2.0 * (am1 - ap1 * c) * r;
            out.outputCoeff2[t] = -(ap1 - am1 * c - beta) * r;
        }
        else
        {
            const double r = 1.0 / (ap1 + am1 * c + beta);
            out.inputCoeff0[t] = A * (ap1 - am1 * c + beta) * r;
            out.inputCoeff1[t] = 2.0 * A * (am1 - ap1 * c) * r;
            out.inputCoeff2[t] = A * (ap1 - am1 * c - beta) * r;
            out.outputCoeff1[t] = 2.0 * (am1 + ap1 * c) * r;
            out.outputCoeff2[t] = -(ap1 + am1 * c - beta) * r;
        }
    }
}

// The coefficients of one record into `section`.
template <bool High> inline void UpdateShelfSection(const CShelfRamp& ramp, CBiquadSection& section)
{
    const double omega = static_cast<double>(ramp.omega);
    const double sine = std::sin(omega);
    const double cosine = std::cos(omega);
    CCoefficientRun run;
    ComputeShelfCoefficients<High>(&ramp, &sine, &cosine, 1, run);
    section.inputCoeff0 = run.inputCoeff0[0];
    section.inputCoeff1 = run.inputCoeff1[0];
    section.inputCoeff2 = run.inputCoeff2[0];
    section.outputCoeff1 = run.outputCoeff1[0];
    section.outputCoeff2 = run.outputCoeff2[0];
}

} // namespace Detail

// A shelf, low (High false) or high (High true); the two differ only in
// their coefficient formulas. Parameters: 0 "Frequency" in Hz (10 to 22000,
// default 500), 1 "Gain" in dB (-40 to 40, default 0). Values outside the
// ranges are not clamped. Before the first Init (sample rate 0) SetParams
// changes nothing.
template <bool High> class TShelfFilter : public CBiquadFilter
{
public:
    using CRamp = CShelfRamp;

    enum EParam
    {
        kFrequency = 0,
        kGain = 1,
        kParamCount = 2,
    };

    // Sets the current values from (frequency, gain) and computes the
    // coefficients.
    void SetParams(const IConstParamsValues& values) final;
    // The biquad sample loop with this filter's ramps (coefficients after
    // every sample while a ramp runs).
    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) final;

    // The current values (after a ramp: those reached at its end).
    const CShelfRamp& GetCurrent() const { return m_ramps[0]; }

protected:
    friend class CBiquadFilter;
    friend class CEqualiserChain;

    TShelfFilter();
    TShelfFilter(const TShelfFilter& other);
    ~TShelfFilter() override;

    // Coefficients from the current values; sets the changed flag.
    void UpdateCoefficients()
    {
        Detail::UpdateShelfSection<High>(m_ramps[0], m_section);
        m_bCoefficientsChanged = true;
    }
    static void ComputeCoefficients(const CShelfRamp* values, const double* sines, const double* cosines,
                                    int count, CCoefficientRun& out)
    {
        Detail::ComputeShelfCoefficients<High>(values, sines, cosines, count, out);
    }
    void ReadStep(const IConstParamsValues& step, CShelfRamp& ramp) const
    {
        Detail::ReadShelfValues(step, m_dInvSampleRate, ramp);
    }
    static void Combine(CShelfRamp& value, const CShelfRamp& step)
    {
        value.omega += step.omega;
        value.sqrtA *= step.sqrtA;
    }

    CShelfRamp m_ramps[3];
};

extern template class TShelfFilter<false>;
extern template class TShelfFilter<true>;

// A low shelf: gain A^2 = 10^(gain / 20) at 0 Hz, 1 at half the sample rate.
class CLowShelfFilter final : public TShelfFilter<false>
{
public:
    CLowShelfFilter() = default;
    CLowShelfFilter(const CLowShelfFilter& other);
    ~CLowShelfFilter() override;

    IFilter* Clone() const override;
    // "Low Shelf Filter", version "1.0".
    const DataModel::Objects::IConstProductInfo& GetInfo() const override;
};

// A high shelf: gain 1 at 0 Hz, A^2 = 10^(gain / 20) at half the sample rate.
class CHighShelfFilter final : public TShelfFilter<true>
{
public:
    CHighShelfFilter() = default;
    CHighShelfFilter(const CHighShelfFilter& other);
    ~CHighShelfFilter() override;

    IFilter* Clone() const override;
    // "High Shelf Filter", version "1.0".
    const DataModel::Objects::IConstProductInfo& GetInfo() const override;
};

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
