#pragma once

#include "Zarvo/Core/DynamicVector.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace Math
{

// A bounded, time-stamped history of curves (functions of x). Its value at
// (x, y) is the value at y of the curve that the history had at the time
// offset x (at or below 0) from its newest point, interpolated linearly
// between the two stored curves around that moment; the default function
// answers (at y) where the history has no curve. It owns its default
// function, which is never null, and every stored curve.
//
// The ring works as CSweptValues's: SetSize gives storage and restarts it,
// AddCurve appends a clone of a curve at a strictly later time. One thread
// at a time.
//
// Stored like CSweptValues, with each "value" item and "defaultValue" as
// polymorphic members; "version" may be missing.
class CSweptCurvesFunction : public virtual IBinaryFunction
{
public:
    // No storage; the default function is a constant function of 0.
    CSweptCurvesFunction();
    CSweptCurvesFunction(const CSweptCurvesFunction&) = delete;
    CSweptCurvesFunction& operator=(const CSweptCurvesFunction&) = delete;
    ~CSweptCurvesFunction() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads every value, then keeps the history only when it is consistent
    // (see CSweptValues). Otherwise the history holds no point, takes none
    // until SetSize, its default becomes a constant function of 0 and the
    // result is false. A default function that cannot be read (or was
    // stored as null) is replaced by a constant function of 0 and makes the
    // result false. A curve slot stored as null answers the default.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override;
    float GetValue(float x, float y) const override;
    IBinaryFunction* Clone() const override;
    // An evaluation reads at most two stored curves (or the default): 1 and
    // twice the largest of their sizes.
    EvaluationSize GetEvaluationSize() const override;

    // As CSweptValues::SetSize; the stored curves are deleted.
    void SetSize(int size);
    void SetDuration(float seconds) { m_fDuration = seconds; }
    float GetDuration() const { return m_fDuration; }
    // Stores a clone of `function` as the default, deleting the former one.
    void SetDefaultValue(const IFunction& function);
    // Appends a clone of `curve` at `time`. False, with nothing changed, when
    // the time is not strictly after the newest point's (or is NaN), or
    // before the history has storage.
    bool AddCurve(const IFunction& curve, float time);

private:
    using CurveVector =
        Core::TDynamicVector<const IFunction*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;
    using FloatVector = Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    bool HasStorage() const;
    // Deletes every stored curve and empties both vectors.
    void DiscardHistory();
    float GetSlotValue(int slot, float y) const;

    const IFunction* m_pDefaultValue;
    CurveVector m_values;
    FloatVector m_times;
    int m_nCurrentIndex;
    int m_nMask;
    int m_nPointsCount;
    float m_fDuration;
    float m_fPointsPerSecond;
};

} // namespace Math
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CSweptCurvesFunction, Zarvo::Math::CSweptCurvesFunction)
