#pragma once

#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/DynamicVector.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

// A filter's parameter values: one float per input parameter, in parameter
// order and in the parameters' own units.
using IConstParamsValues = Containers::TIConstValueVector<float>;
using IParamsValues = Containers::TIValueVector<float>;

// A value vector of fixed length. Reads past the end answer 0.0 and writes
// past the end are ignored. Only the constructors and the assignment
// allocate; Equals, CopyFrom and ToRampStep are audio-thread calls.
class CParamsValues : public IParamsValues
{
public:
    // `count` values copied from `values`, or all 0.0 when it is null.
    explicit CParamsValues(int count = 0, const float* values = nullptr);
    // The other vector's count and values (count 0 for a null pointer).
    explicit CParamsValues(const IConstParamsValues& other);
    explicit CParamsValues(const IConstParamsValues* other);
    CParamsValues(const CParamsValues& other);
    // Takes the other vector's count and values (reallocating).
    CParamsValues& operator=(const CParamsValues& other);

    int GetCount() const override { return m_nCount; }
    ~CParamsValues() override;
    float GetValue(int index) const override
    {
        return m_pValues != nullptr && index >= 0 && index < m_nCount ? m_pValues[index] : 0.0f;
    }
    void SetValue(int index, float value) override
    {
        if (m_pValues != nullptr && index >= 0 && index < m_nCount)
            m_pValues[index] = value;
    }

    // False when this vector is empty or the counts differ; otherwise
    // whether every value compares equal (a NaN never does).
    bool Equals(const IConstParamsValues& other) const;
    // Value i := other's value i, when the counts are equal and not 0.
    void CopyFrom(const IConstParamsValues& other);
    // Value i := (value i - other's value i) * (1 / n), when the counts are
    // equal and not 0; a factor of 0 when n is 0. Turns a copy of the new
    // values into the per-sample increment from `other` over n samples.
    void ToRampStep(const IConstParamsValues& other, int n);

private:
    void Assign(const IConstParamsValues* other);

    float* m_pValues = nullptr;
    int m_nCount = 0;
};

// A growable value vector (growth step 1). The owner changes its count
// through SetSize; values survive up to the smaller of the old count and the
// new capacity. Get and Set do not test the index.
class CDynamicParamsValues : public IParamsValues
{
public:
    using CValues = Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier>;

    // `count` values copied from `values`, or all 0.0 when it is null.
    explicit CDynamicParamsValues(int count = 0, const float* values = nullptr);
    CDynamicParamsValues(const CDynamicParamsValues& other) = default;
    // Takes the other vector's count and values; the storage never shrinks.
    CDynamicParamsValues& operator=(const CDynamicParamsValues& other) = default;

    int GetCount() const override { return m_values.GetCount(); }
    ~CDynamicParamsValues() override = default;
    float GetValue(int index) const override { return m_values[index]; }
    void SetValue(int index, float value) override { m_values[index] = value; }

    // Values that come into existence are not initialised.
    void SetSize(int count, bool allowShrink) { m_values.SetSize(count, allowShrink); }
    CValues& GetValues() { return m_values; }
    const CValues& GetValues() const { return m_values; }

private:
    CValues m_values;
};

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
