#include "Zarvo/Audio/DSP/Algorithm/BiquadFrequencyResponse.h"

#include <cmath>

#include "Zarvo/Math/TwoPi.h"
#include "Zarvo/Serialization/DataStream.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{
namespace Algorithm
{

namespace
{

using Math::kTwoPi;
const double kInvTwoPi = 0.15915494309189535;

const char kInputCoeff0[] = "inputCoeff0";
const char kInputCoeff1[] = "inputCoeff1";
const char kInputCoeff2[] = "inputCoeff2";
const char kOutputCoeff1[] = "outputCoeff1";
const char kOutputCoeff2[] = "outputCoeff2";
const char kInvSampleRate[] = "invSampleRate";

// The angle of r + jq measured so that a positive q gives a value in
// (0, 0.5), in turns within [0, 1); 0 for the origin.
double Turns(double r, double q)
{
    const double m = std::sqrt(q * q + r * r);
    if (m == 0.0)
        return 0.0;
    double p = std::acos(r / m) * kInvTwoPi;
    if (q < 0.0)
        p = 1.0 - p;
    return p;
}

} // namespace

bool CBiquadFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteDouble(kInputCoeff0, m_dInputCoeff0);
    ok = stream.WriteDouble(kInputCoeff1, m_dInputCoeff1) && ok;
    ok = stream.WriteDouble(kInputCoeff2, m_dInputCoeff2) && ok;
    ok = stream.WriteDouble(kOutputCoeff1, m_dOutputCoeff1) && ok;
    ok = stream.WriteDouble(kOutputCoeff2, m_dOutputCoeff2) && ok;
    ok = stream.WriteDouble(kInvSampleRate, m_dInvSampleRate) && ok;
    return ok;
}

bool CBiquadFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool ok = stream.ReadDouble(kInputCoeff0, m_dInputCoeff0);
    ok = stream.ReadDouble(kInputCoeff1, m_dInputCoeff1) && ok;
    ok = stream.ReadDouble(kInputCoeff2, m_dInputCoeff2) && ok;
    ok = stream.ReadDouble(kOutputCoeff1, m_dOutputCoeff1) && ok;
    ok = stream.ReadDouble(kOutputCoeff2, m_dOutputCoeff2) && ok;
    ok = stream.ReadDouble(kInvSampleRate, m_dInvSampleRate) && ok;
    return ok;
}

const char* CBiquadGain::GetTypeId() const
{
    return Runtime::TIdentifier<CBiquadGain>::Get();
}

float CBiquadGain::GetValue(float frequency) const
{
    const double t = static_cast<double>(frequency) * m_dInvSampleRate;
    if (t > 0.5)
        return 0.0f;
    const double w = kTwoPi * t;
    const double cos1 = std::cos(w);
    const double sin1 = std::sin(w);
    const double cos2 = std::cos(2.0 * w);
    const double sin2 = std::sin(2.0 * w);

    const double nr = m_dInputCoeff0 + m_dInputCoeff1 * cos1 + m_dInputCoeff2 * cos2;
    const double ni = m_dInputCoeff1 * sin1 + m_dInputCoeff2 * sin2;
    const double dr = 1.0 - m_dOutputCoeff1 * cos1 - m_dOutputCoeff2 * cos2;
    const double di = m_dOutputCoeff1 * sin1 + m_dOutputCoeff2 * sin2;
    return static_cast<float>(std::sqrt(nr * nr + ni * ni) / std::sqrt(dr * dr + di * di));
}

bool CBiquadFrequencyResponse::AssignFrom(const Math::IFunction& source)
{
    // The derived responses hold nothing beyond the six values.
    const CBiquadFrequencyResponse* other = Math::AsExactClass(source, *this);
    if (other == nullptr)
        return false;
    CBiquadFrequencyResponse::operator=(*other);
    return true;
}

Math::IFunction* CBiquadGain::Clone() const
{
    return new CBiquadGain(*this);
}

const char* CBiquadPhaseShift::GetTypeId() const
{
    return Runtime::TIdentifier<CBiquadPhaseShift>::Get();
}

float CBiquadPhaseShift::GetValue(float frequency) const
{
    const double t = static_cast<double>(frequency) * m_dInvSampleRate;
    if (t > 0.5)
        return 0.0f;
    const double w = static_cast<double>(static_cast<float>(kTwoPi * t));
    const double cos1 = std::cos(w);
    const double sin1 = std::sin(w);
    const double cos2 = std::cos(2.0 * w);
    const double sin2 = std::sin(2.0 * w);

    // Real part and negated imaginary part of numerator and denominator.
    const double nr = m_dInputCoeff0 + m_dInputCoeff1 * cos1 + m_dInputCoeff2 * cos2;
    const double nq = m_dInputCoeff1 * sin1 + m_dInputCoeff2 * sin2;
    const double dr = 1.0 - m_dOutputCoeff1 * cos1 - m_dOutputCoeff2 * cos2;
    const double dq = -(m_dOutputCoeff1 * sin1 + m_dOutputCoeff2 * sin2);
    return static_cast<float>(Turns(nr, nq) - Turns(dr, dq));
}

Math::IFunction* CBiquadPhaseShift::Clone() const
{
    return new CBiquadPhaseShift(*this);
}

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
