#pragma once

#include "Zarvo/Containers/Iterator.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Value.h"
#include "Zarvo/DataModel/MultipleCaptureObjectLink.h"
#include "Zarvo/DataModel/Objects/CaptureObjectTypes.h"
#include "Zarvo/DataModel/Reverse.h"
#include "Zarvo/Math/FunctionsAggregate.h"

#include <memory>

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// The values that a mux function combines, in source order.
using IMuxValues = Containers::TIConstIterator<Core::TIConstValue<float>>;
// Combines the values into one.
using MuxFunction = float (*)(IMuxValues& values);

// The mux functions of the multiple-source parameter link, offered by the
// skin model as "max", "min", "mean", "-max", "-min", "-mean", "<", "<=", ">",
// ">=" and "=". The first six give 0 without values. The order tests compare
// neighbours only, stop at the first pair that fails, and give 1 for a
// single value (and for none) and 0 otherwise.
float MuxMax(IMuxValues& values);
float MuxMin(IMuxValues& values);
float MuxMean(IMuxValues& values);
float MuxNegMax(IMuxValues& values);
float MuxNegMin(IMuxValues& values);
float MuxNegMean(IMuxValues& values);
float MuxIncreasing(IMuxValues& values);
float MuxNonDecreasing(IMuxValues& values);
float MuxDecreasing(IMuxValues& values);
float MuxNonIncreasing(IMuxValues& values);
float MuxEqual(IMuxValues& values);

// Writes the mux function of its sources' values into every target.
//
// Normalized mode reads each source as 0..1 of its own range, clamps the
// result to 0..1 (NaN gives 1) and writes it into each target's range.
// Reversed gives 1 minus the result, normalized or not. A trigger range,
// each bound enabled on its own, passes on only the changes of a source
// whose value (normalized in normalized mode) lies inside it; a write not
// caused by a source (switch-on, a new target, a setting) then goes only to
// the targets whose own value lies outside it. A target is never written by
// its own change as a source.
class CMultipleCaptureParamLink : public TMultipleCaptureObjectLink<IConstCaptureParam, ICaptureParam>,
                                  public virtual IReverse
{
public:
    // The mux function starts as MuxMax.
    CMultipleCaptureParamLink();
    ~CMultipleCaptureParamLink() override;

    // Rewrites the targets when enabled and not modify-only, also while
    // paused. Null is allowed: the link then writes nothing.
    void SetMuxFunction(MuxFunction function);
    void SetNormalized(bool normalized);
    void SetReverse(bool reverse) override;
    bool IsReversed() const override;
    Core::IEventProvider& GetReverseChangedEvent() override;
    // Plain stores: nothing is recomputed.
    void SetTriggerMin(float min);
    void SetTriggerMax(float max);
    void SetTriggerMinEnabled(bool enabled);
    void SetTriggerMaxEnabled(bool enabled);

    // Presents a source record as the value of its source.
    struct CItemToValue
    {
        const Core::TIConstValue<float>& operator()(const CItem& item) const { return *item.source; }
    };

protected:
    void Update(IConstCaptureParam* source) override;

private:
    bool IsTriggered(const IConstCaptureParam* object) const;
    float ComputeValue() const;
    void UpdateSettings();

    bool m_bReversed = false;
    MuxFunction m_pMuxFunction;
    Core::CEventProvider m_reverseChangedEvent;
    bool m_bNormalized = false;
    float m_fTriggerMin = 0.0f;
    float m_fTriggerMax = 0.0f;
    bool m_bTriggerMinEnabled = false;
    bool m_bTriggerMaxEnabled = false;
};

// Writes into every target one function that combines copies of all source
// curves with one operation (sum at first); with no source the targets
// receive the operation without operand, which is 0 everywhere.
class CMultipleCaptureCurveLink : public TMultipleCaptureObjectLink<IConstCaptureCurve, ICaptureCurve>
{
public:
    CMultipleCaptureCurveLink();
    ~CMultipleCaptureCurveLink() override;

    // The operation becomes an empty one of the prototype's kind (the
    // prototype stays the caller's); rewrites the targets when enabled and
    // not modify-only.
    void SetMuxFunction(const Math::TNFunctionsAggregate<Math::IFunction>& prototype);

protected:
    void Update(IConstCaptureCurve* source) override;

private:
    std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> m_operation;
};

// Writes into every target, the sources included, the source texts joined
// in source order with the separator between two of them.
class CMultipleCaptureStringLink : public TMultipleCaptureObjectLink<IConstCaptureString, ICaptureString>
{
public:
    // The separator starts empty.
    CMultipleCaptureStringLink();
    ~CMultipleCaptureStringLink() override;

    // A null text counts as empty; a changed separator rewrites the targets
    // when enabled and not modify-only.
    void SetSeparator(const char* separator);

protected:
    void Update(IConstCaptureString* source) override;

private:
    Core::CCharString m_separator;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
