#pragma once

#include "Zarvo/Math/AssignableFunction.h"
#include "Zarvo/Math/Function.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/Identifier.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{
namespace Algorithm
{

// The response of one biquad section as a function of the frequency in Hz.
// The section's transfer function is
//   H(z) = (c0 + c1 z^-1 + c2 z^-2) / (1 - f1 z^-1 - f2 z^-2)
// with c0..c2 the input coefficients and f1, f2 the (negated, normalised)
// output coefficients, the convention of the sections' recursion. Above half
// the sample rate the response is 0; at exactly half the rate it is
// evaluated.
//
// Stored as six doubles by name: "inputCoeff0", "inputCoeff1",
// "inputCoeff2", "outputCoeff1", "outputCoeff2", "invSampleRate". A new
// object holds six zeros.
class CBiquadFrequencyResponse : public virtual Math::IFunction, public virtual Math::IAssignableFunction
{
public:
    CBiquadFrequencyResponse() = default;
    CBiquadFrequencyResponse(const CBiquadFrequencyResponse& other) = default;
    CBiquadFrequencyResponse& operator=(const CBiquadFrequencyResponse& other) = default;
    ~CBiquadFrequencyResponse() override = default;

    // Writes the six values; true when every write succeeded.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads all six values (a missing one stays as it was); true only when
    // every read succeeded.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // Takes the six values of a response of exactly this class.
    bool AssignFrom(const Math::IFunction& source) override;

    double GetInputCoeff0() const { return m_dInputCoeff0; }
    double GetInputCoeff1() const { return m_dInputCoeff1; }
    double GetInputCoeff2() const { return m_dInputCoeff2; }
    double GetOutputCoeff1() const { return m_dOutputCoeff1; }
    double GetOutputCoeff2() const { return m_dOutputCoeff2; }
    double GetInvSampleRate() const { return m_dInvSampleRate; }

    // Whether the five coefficients equal the given ones exactly.
    bool HasCoefficients(double c0, double c1, double c2, double f1, double f2) const
    {
        return m_dInputCoeff0 == c0 && m_dInputCoeff1 == c1 && m_dInputCoeff2 == c2 &&
               m_dOutputCoeff1 == f1 && m_dOutputCoeff2 == f2;
    }
    void SetCoefficients(double c0, double c1, double c2, double f1, double f2)
    {
        m_dInputCoeff0 = c0;
        m_dInputCoeff1 = c1;
        m_dInputCoeff2 = c2;
        m_dOutputCoeff1 = f1;
        m_dOutputCoeff2 = f2;
    }
    void SetInvSampleRate(double invSampleRate) { m_dInvSampleRate = invSampleRate; }

protected:
    double m_dInputCoeff0 = 0.0;
    double m_dInputCoeff1 = 0.0;
    double m_dInputCoeff2 = 0.0;
    double m_dOutputCoeff1 = 0.0;
    double m_dOutputCoeff2 = 0.0;
    double m_dInvSampleRate = 0.0;
};

// The magnitude |H| at a frequency, computed in double precision and
// rounded to float. A denominator of magnitude 0 is not guarded.
class CBiquadGain : public CBiquadFrequencyResponse
{
public:
    CBiquadGain() = default;
    CBiquadGain(const CBiquadGain& other) = default;
    CBiquadGain& operator=(const CBiquadGain& other) = default;
    ~CBiquadGain() override = default;

    const char* GetTypeId() const override;
    float GetValue(float frequency) const override;
    Math::IFunction* Clone() const override;
};

// The phase lag of the section at a frequency, in turns (1 = a full
// period): the phase of the numerator minus that of the denominator, each
// taken clockwise in [0, 1), so the result lies between -1 and 1. The
// angular frequency is rounded to single precision first.
class CBiquadPhaseShift : public CBiquadFrequencyResponse
{
public:
    CBiquadPhaseShift() = default;
    CBiquadPhaseShift(const CBiquadPhaseShift& other) = default;
    CBiquadPhaseShift& operator=(const CBiquadPhaseShift& other) = default;
    ~CBiquadPhaseShift() override = default;

    const char* GetTypeId() const override;
    float GetValue(float frequency) const override;
    Math::IFunction* Clone() const override;
};

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CBiquadGain, Zarvo::Audio::DSP::Algorithm::CBiquadGain)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CBiquadPhaseShift,
                         Zarvo::Audio::DSP::Algorithm::CBiquadPhaseShift)
