#pragma once

#include "Zarvo/Core/DynamicVector.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace Math
{

// A bounded, time-stamped history of float values. Its value at x, a time
// offset at or below 0 from the newest point, is interpolated linearly
// between the two stored points around that moment; the default value
// answers where the history has no point. At x >= 0 it is the newest value.
//
// The history is a ring of a power-of-two size: SetSize gives it storage
// (and restarts it), AddValue appends points with strictly increasing times
// and overwrites the oldest once the ring is full. One thread at a time.
//
// Stored as "version" (1), "values" (items "value"), "times" (items "time"),
// "currentIndex", "mask", "pointsCount", "duration", "pointsPerSecond" and
// "defaultValue".
class CSweptValues : public virtual IFunction
{
public:
    // No storage: every x gives the default (0) and no point is taken until
    // SetSize.
    CSweptValues();
    CSweptValues(const CSweptValues& other) = default;
    CSweptValues& operator=(const CSweptValues&) = delete;
    ~CSweptValues() override = default;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads every value, then keeps the history only when it is consistent
    // (equal value and time counts, mask + 1 of them, a power of two of at
    // least 2, points count and current slot within the ring). Otherwise the
    // history is emptied, takes no point until SetSize, answers 0 and the
    // result is false. A missing value (also "version") makes the result
    // false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override;
    float GetValue(float x) const override;
    IFunction* Clone() const override;

    // Discards the history and sizes the ring: 0 (or less) gives 1, a power
    // of two of at least 2 stays, anything else the next power of two;
    // sizes above 2^30 are taken as 2^30.
    void SetSize(int size);
    void SetDuration(float seconds) { m_fDuration = seconds; }
    float GetDuration() const { return m_fDuration; }
    void SetDefaultValue(float value) { m_fDefaultValue = value; }
    // Appends the point (time, value). False, with nothing changed, when the
    // time is not strictly after the newest point's (or is NaN), or before
    // the history has storage.
    bool AddValue(float time, float value);

private:
    using FloatVector = Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    bool HasStorage() const;

    float m_fDefaultValue;
    FloatVector m_values;
    FloatVector m_times;
    int m_nCurrentIndex;
    int m_nMask;
    int m_nPointsCount;
    float m_fDuration;
    float m_fPointsPerSecond;
};

} // namespace Math
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CSweptValues, Zarvo::Math::CSweptValues)
