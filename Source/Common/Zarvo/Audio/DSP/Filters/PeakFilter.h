#pragma once

#include "Zarvo/Audio/DSP/Filters/BiquadFilter.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{
namespace Filters
{

// The ramped quantities of the peak: the angular frequency in radians per
// sample (added), half the bandwidth in octaves (added) and the amplitude
// factor A = 10^(gain / 40) (multiplied).
struct CPeakRamp
{
    float omega;
    float halfBandwidth;
    float A;
};

// A peaking section: gain A^2 = 10^(gain / 20) at its centre frequency, 1
// far from it. The damping term is alpha = halfBandwidth * sin(omega): the
// bandwidth in octaves enters linearly.
//
// Parameters: 0 "Frequency" in Hz (20 to 16000, default 500), 1 "Bandwidth"
// in "Octave" (0.01 to 5, default 1), 2 "Gain" in dB (-40 to 40, default
// 0). Values outside the ranges are not clamped. Before the first Init
// (sample rate 0) SetParams changes nothing.
class CPeakFilter final : public CBiquadFilter
{
public:
    using CRamp = CPeakRamp;

    enum EParam
    {
        kFrequency = 0,
        kBandwidth = 1,
        kGain = 2,
        kParamCount = 3,
    };

    CPeakFilter();
    CPeakFilter(const CPeakFilter& other);
    ~CPeakFilter() override;

    IFilter* Clone() const override;
    // "Peak Filter", version "1.0".
    const DataModel::Objects::IConstProductInfo& GetInfo() const override;
    // Sets the current values from (frequency, bandwidth, gain) and computes
    // the coefficients.
    void SetParams(const IConstParamsValues& values) override;
    // The biquad sample loop with this filter's ramps (coefficients after
    // every sample while a ramp runs).
    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override;

    // The current values (after a ramp: those reached at its end).
    const CPeakRamp& GetCurrent() const { return m_ramps[0]; }

protected:
    friend class CBiquadFilter;
    friend class CEqualiserChain;

    // Coefficients from the current values, in double precision; sets the
    // changed flag.
    void UpdateCoefficients();
    // The coefficients of `count` records, given the sine and cosine of each
    // one's omega.
    static void ComputeCoefficients(const CPeakRamp* values, const double* sines, const double* cosines,
                                    int count, CCoefficientRun& out)
    {
        for (int t = 0; t < count; ++t)
        {
            const double A = static_cast<double>(values[t].A);
            const double alpha = static_cast<double>(values[t].halfBandwidth) * sines[t];
            const double c = cosines[t];
            const double alphaOverA = alpha / A;
            const double r = 1.0 / (1.0 + alphaOverA);
            out.inputCoeff0[t] = (1.0 + alpha * A) * r;
            out.inputCoeff1[t] = -2.0 * c * r;
            out.inputCoeff2[t] = (1.0 - alpha * A) * r;
            out.outputCoeff1[t] = 2.0 * c * r;
            out.outputCoeff2[t] = (alphaOverA - 1.0) * r;
        }
    }
    void ReadStep(const IConstParamsValues& step, CPeakRamp& ramp) const;
    static void Combine(CPeakRamp& value, const CPeakRamp& step)
    {
        value.omega += step.omega;
        value.halfBandwidth += step.halfBandwidth;
        value.A *= step.A;
    }

    CPeakRamp m_ramps[3];
};

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
