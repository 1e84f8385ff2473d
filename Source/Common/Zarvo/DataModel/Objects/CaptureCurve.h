#pragma once

#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// A stored curve, read-only: it always holds a function, which GetValue
// answers until the next change. The description is a member that the
// owner fills through GetEditableInfo; the value never changes it.
class CConstCaptureCurve : public virtual TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>
{
public:
    // Holds `function` with its ownership flag (1: the curve deletes it).
    // Without a function the curve holds an owned copy of the shared
    // identity, so that it reads as y = x.
    explicit CConstCaptureCurve(const Math::IFunction* function = nullptr, int owned = 1);
    ~CConstCaptureCurve() override;

    CConstCaptureCurve(const CConstCaptureCurve&) = delete;
    CConstCaptureCurve& operator=(const CConstCaptureCurve&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override;
    const Math::IFunction& GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstCurveInfo& GetInfo() const override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;

    CCurveInfo& GetEditableInfo();

protected:
    CCurveInfo m_info;
    Core::TOwnershipWithClone<const Math::IFunction> m_function;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    bool m_bCaptured = false;
};

// A stored curve that can be set: SetValue keeps its own copy (Clone) of
// the function and raises value-changed on every call; the caller keeps the
// function it passed.
class CCaptureCurve : public CConstCaptureCurve,
                      public virtual TICaptureObject<const Math::IFunction&, IConstCurveInfo>
{
public:
    CCaptureCurve();
    ~CCaptureCurve() override;

    Core::IEventProvider& GetValueChangedEvent() override;
    const Math::IFunction& GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstCurveInfo& GetInfo() const override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;
    void SetValue(const Math::IFunction& function) override;
    void StartCapture() override;
    void StopCapture() override;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
