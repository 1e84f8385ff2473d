#pragma once

#include <cmath>

#include "Zarvo/Audio/DSP/Algorithm/BiquadFrequencyResponse.h"
#include "Zarvo/Audio/DSP/Filters/BaseCoreDSPFilter.h"
#include "Zarvo/Containers/PointersValueVector.h"
#include "Zarvo/Core/Dirty.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/Math/FunctionsAggregate.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{
namespace Filters
{

// One second-order recursive section: five coefficients, already divided by
// a0 and with the feedback pair negated, and the four delay values.
//   y = c0 x + c1 x1 + c2 x2 + f1 y1 + f2 y2
// (c0..c2 = inputCoeff0..2, f1, f2 = outputCoeff1, outputCoeff2).
struct CBiquadSection
{
    double inputCoeff0;
    double inputCoeff1;
    double inputCoeff2;
    double outputCoeff1;
    double outputCoeff2;
    double x1;
    double x2;
    double y1;
    double y2;
};

// The abstract biquad section on which the shelves and the peak stand: one
// input and one output channel, the section's coefficients and history, the
// per-sample loop with linear parameter ramps, and three curves describing
// the section: magnitude response, the same in dB, and phase response (in
// turns).
//
// A derived filter supplies its parameters, its coefficient routine and the
// meaning of its ramps: it keeps three ramp records (current values, step
// per sample, step of the step) and gives ProcessBlock four members (see
// there). Every coefficient computation sets the coefficients-changed flag;
// UpdateCurves turns a real change into dirty flags.
//
// Coefficients are 0 until the first effective SetParams, so a section that
// was never initialised outputs silence. One thread at a time; no lock.
class CEqualiserChain;

class CBiquadFilter : public CBaseCoreDSPFilter
{
public:
    enum ECurve
    {
        kGainCurve = 0,   // |H|, linear
        kGaindBCurve = 1, // 20 log10 |H|
        kPhaseCurve = 2,  // phase lag in turns
        kCurveCount = 3,
    };

    // One input and one output channel, shared by every biquad.
    const IProcessInfo& GetProcessInfo() const override;
    // With n > 0 forgets the history (x1, x2, y1, y2 := 0); otherwise nothing.
    void Skip(int n) override;
    const IConstCurveFunctions& GetCurveFunctions() const override { return m_curveFunctions; }
    IDirtyFlags& GetCurveDirtyFlags() override { return m_dirtyFlags; }
    ~CBiquadFilter() override;

    // When a coefficient computation ran since the last call: copies the
    // coefficients into each response whose coefficients differ (exact
    // comparison) and sets that curve's flags (0 and 1 for the magnitude,
    // 2 for the phase).
    void UpdateCurves() override;
    // Inverse sample rate := 1 / sample rate (0 for a rate of 0), also in
    // both responses.
    void Setup(const IConstParamsValues& setupValues) override;
    // x1, x2, y1, y2 := 0.
    void ResetState() override;
    // The inverse sample rate as Setup sets it, and every curve's flag: the
    // responses are functions of the frequency at the new rate. The
    // coefficients follow at the next SetParams.
    void SampleRateChanged() override;

    const CBiquadSection& GetSection() const { return m_section; }
    double GetInverseSampleRate() const { return m_dInvSampleRate; }

    // Value i of `values`, or 0 when the vector holds fewer values.
    static float ReadValue(const IConstParamsValues& values, int index)
    {
        return index < values.GetCount() ? values.GetValue(index) : 0.0f;
    }

protected:
    // Runs the sections of an equaliser in one pass (see there).
    friend class CEqualiserChain;

    CBiquadFilter();
    // Copies the base, the section, the inverse sample rate, both responses
    // and the changed flag (a computation that the source's curves have not
    // taken in yet reaches the copy's curves at its next UpdateCurves); the
    // copy has its own flags (clear), its own dB composition and its own
    // function vector.
    CBiquadFilter(const CBiquadFilter& other);
    CBiquadFilter& operator=(const CBiquadFilter&) = delete;

    // The sample loop of the biquad family, for a filter of class F with
    //   typename F::CRamp          a record of float quantities, among them
    //                              omega (the angular frequency per sample),
    //   F::CRamp m_ramps[3]        current values, step, step of the step,
    //   void ReadStep(const IConstParamsValues&, CRamp&) const
    //                              a step from a variation,
    //   static void Combine(CRamp& value, const CRamp& step)
    //                              one step forward,
    //   void UpdateCoefficients()  the section's coefficients from m_ramps[0]
    //                              (and the changed flag),
    //   static void ComputeCoefficients(const CRamp* values, const double* sines,
    //                              const double* cosines, int count, CCoefficientRun& out)
    //                              the same coefficients for `count` records,
    //                              given the sine and cosine of each omega,
    // all reachable from here (F befriends CBiquadFilter).
    //
    // Variation 0 goes through SetParams (virtually); variations 1 and 2 give
    // the steps; later ones are ignored. Sample i is computed with the
    // coefficients of the parameters reached after i steps; while a ramp runs
    // the coefficients are recomputed after every 2^k samples. Only channel 0
    // of each set is used; the sets may be the same (in place). Before the
    // first Init (sample rate 0) no ramp runs. Results whose float is zero or
    // subnormal are written as 0 and reset the fed-back value. A history that
    // is no longer finite at the end of the block is cleared.
    template <class F>
    static void ProcessBlock(F& filter, CBiquadSection& section, const IConstAudioStreams& inputs,
                             IAudioStreams& outputs, int n, const IParamsVariations* variations, int k);
    // What ProcessBlock does with the variations before its sample loop:
    // the steps into ramp records 1 and 2, variation 0 through SetParams.
    // Answers how many variations the loop uses (0 to 3; at most 1 before
    // the first Init).
    template <class F> static int BeginBlock(F& filter, const IParamsVariations* variations);

    CBiquadSection m_section;
    double m_dInvSampleRate;
    bool m_bCoefficientsChanged;

private:
    using CDirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;

    void BindResponses();
    // m_dInvSampleRate and both responses' from the stored sample rate.
    void TakeInverseSampleRate();

    Algorithm::CBiquadGain m_gainResponse;
    Math::CFunctionsComposition m_dBResponse;
    Algorithm::CBiquadPhaseShift m_phaseResponse;
    CDirtyFlags m_dirtyFlags;
    Containers::TPointersValueVector<Math::IFunction> m_curveFunctions;
};

namespace Detail
{

// The largest magnitude whose float rounding is zero or subnormal:
// 2^-126 - 2^-150 and above round to the smallest normal float (the tie goes
// to the even significand of 2^-126). So |y| < kFlushLimit exactly when the
// exponent field of (float)y is zero, tested without the conversion.
constexpr double kFlushLimit = 0x1.fffffep-127;

// Samples whose ramped coefficients are computed ahead of the recursion.
constexpr int kRampChunk = 16;

} // namespace Detail

// The coefficients of up to Detail::kRampChunk consecutive samples.
struct CCoefficientRun
{
    double inputCoeff0[Detail::kRampChunk];
    double inputCoeff1[Detail::kRampChunk];
    double inputCoeff2[Detail::kRampChunk];
    double outputCoeff1[Detail::kRampChunk];
    double outputCoeff2[Detail::kRampChunk];
};

namespace Detail
{

// One step of the recursion, in the order of additions that the section's
// results depend on; writes the output sample and moves the history.
inline float BiquadStep(double x, double c0, double c1, double c2, double f1, double f2, double& x1,
                        double& x2, double& y1, double& y2)
{
    double y = x2 * c2 + x1 * c1 + y1 * f1 + y2 * f2 + x * c0;
    float h = static_cast<float>(y);
    if (__builtin_expect(std::fabs(y) < kFlushLimit, 0))
    {
        h = 0.0f;
        y = 0.0;
    }
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return h;
}

} // namespace Detail

template <class F> int CBiquadFilter::BeginBlock(F& filter, const IParamsVariations* variations)
{
    int m = 0;
    if (variations != nullptr)
    {
        m = variations->GetCount();
        if (m > 3)
            m = 3;
        // Ramp records hold values only from the first effective SetParams
        // on: before the first Init a ramp would compute coefficients from
        // nothing, so the section stays as it is (silent).
        if (m > 1 && filter.GetSampleRate() == 0.0)
            m = 1;
    }
    for (int j = 1; j < m; ++j)
        filter.ReadStep(variations->Get(j), filter.m_ramps[j]);
    if (m >= 1)
        filter.SetParams(variations->Get(0));
    return m;
}

template <class F>
void CBiquadFilter::ProcessBlock(F& filter, CBiquadSection& section, const IConstAudioStreams& inputs,
                                 IAudioStreams& outputs, int n, const IParamsVariations* variations, int k)
{
    if (inputs.GetCount() < 1 || outputs.GetCount() < 1)
        return;

    const int m = BeginBlock(filter, variations);

    const IAudioStream& input = inputs.GetAt(0);
    IAudioStream& output = outputs.GetAt(0);
    const float* source = input.GetData();
    float* destination = output.GetData();
    if (source == nullptr || destination == nullptr)
        return;
    const int inStep = input.GetStep();
    const int outStep = output.GetStep();

    double x1 = section.x1;
    double x2 = section.x2;
    double y1 = section.y1;
    double y2 = section.y2;

    if (m < 2)
    {
        const double c0 = section.inputCoeff0;
        const double c1 = section.inputCoeff1;
        const double c2 = section.inputCoeff2;
        const double f1 = section.outputCoeff1;
        const double f2 = section.outputCoeff2;
        for (int i = 0; i < n; ++i)
        {
            *destination =
                Detail::BiquadStep(static_cast<double>(*source), c0, c1, c2, f1, f2, x1, x2, y1, y2);
            source += inStep;
            destination += outStep;
        }
    }
    else if (k != 0)
    {
        const int mask = (1 << k) - 1;
        typename F::CRamp* ramps = filter.m_ramps;
        for (int i = 0; i < n; ++i)
        {
            *destination = Detail::BiquadStep(static_cast<double>(*source), section.inputCoeff0,
                                              section.inputCoeff1, section.inputCoeff2, section.outputCoeff1,
                                              section.outputCoeff2, x1, x2, y1, y2);
            source += inStep;
            destination += outStep;
            for (int j = m - 2; j >= 0; --j)
                F::Combine(ramps[j], ramps[j + 1]);
            if ((i & mask) == 0)
                filter.UpdateCoefficients();
        }
    }
    else
    {
        // Sample i uses the coefficients of the values reached after i
        // steps. They do not depend on the signal, so they are computed a
        // chunk ahead: while the recursion runs over one chunk, the sines and
        // cosines of the next chunk are taken (that work fills the time in
        // which the recursion waits for its previous result), then the
        // coefficient formulas run over the whole next chunk. Each value is
        // computed as UpdateCoefficients computes it. The records stay in
        // locals while the block runs.
        typename F::CRamp value = filter.m_ramps[0];
        typename F::CRamp step = filter.m_ramps[1];
        const typename F::CRamp stepOfStep = filter.m_ramps[2];
        const bool secondOrder = m > 2;
        typename F::CRamp values[Detail::kRampChunk];
        double sines[Detail::kRampChunk];
        double cosines[Detail::kRampChunk];
        CCoefficientRun runs[2];

        // Fills `values` with the next `count` records (the first is the
        // current one) and leaves `value` at the last of them.
        auto nextValues = [&](int count)
        {
            values[0] = value;
            for (int t = 1; t < count; ++t)
            {
                if (secondOrder)
                    F::Combine(step, stepOfStep);
                F::Combine(value, step);
                values[t] = value;
            }
        };
        // The step after the last sample of a chunk.
        auto stepOnce = [&]
        {
            if (secondOrder)
                F::Combine(step, stepOfStep);
            F::Combine(value, step);
        };

        int count = n < Detail::kRampChunk ? n : Detail::kRampChunk;
        if (count > 0)
        {
            nextValues(count);
            for (int t = 0; t < count; ++t)
            {
                const double omega = static_cast<double>(values[t].omega);
                sines[t] = std::sin(omega);
                cosines[t] = std::cos(omega);
            }
            F::ComputeCoefficients(values, sines, cosines, count, runs[0]);
        }
        int current = 0;
        for (int start = 0; start < n; start += Detail::kRampChunk)
        {
            const int rest = n - start - count;
            const int nextCount = rest < Detail::kRampChunk ? rest : Detail::kRampChunk;
            stepOnce();
            if (nextCount > 0)
                nextValues(nextCount);
            const CCoefficientRun& run = runs[current];
            for (int t = 0; t < count; ++t)
            {
                *destination = Detail::BiquadStep(static_cast<double>(*source), run.inputCoeff0[t],
                                                  run.inputCoeff1[t], run.inputCoeff2[t], run.outputCoeff1[t],
                                                  run.outputCoeff2[t], x1, x2, y1, y2);
                source += inStep;
                destination += outStep;
                if (t < nextCount)
                {
                    const double omega = static_cast<double>(values[t].omega);
                    sines[t] = std::sin(omega);
                    cosines[t] = std::cos(omega);
                }
            }
            if (nextCount > 0)
                F::ComputeCoefficients(values, sines, cosines, nextCount, runs[1 - current]);
            current = 1 - current;
            count = nextCount;
        }
        filter.m_ramps[0] = value;
        filter.m_ramps[1] = step;
        // The section holds the coefficients of the block's end.
        filter.UpdateCoefficients();
    }

    if (std::isfinite(x1) && std::isfinite(x2) && std::isfinite(y1) && std::isfinite(y2))
    {
        section.x1 = x1;
        section.x2 = x2;
        section.y1 = y1;
        section.y2 = y2;
    }
    else
    {
        section.x1 = 0.0;
        section.x2 = 0.0;
        section.y1 = 0.0;
        section.y2 = 0.0;
    }
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
