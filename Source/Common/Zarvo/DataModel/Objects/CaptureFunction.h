#pragma once

#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/SurfaceInfo.h"
#include "Zarvo/Math/Function.h"
#include "Zarvo/Math/SharedDefaults.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// A stored function-valued object (a curve, a surface), read-only: it
// always holds a function, which GetValue answers until the next change.
// The description (Info, seen as ConstInfo) is a member that the owner
// fills through GetEditableInfo; the value never changes it. Default gives
// the shared function whose owned copy is held when none is given.
template <class Function, class ConstInfo, class Info, const Function* (*Default)()>
class TConstCaptureFunction : public virtual TIConstCaptureObject<const Function&, ConstInfo>
{
public:
    // Holds `function` with its ownership flag (1: the object deletes it).
    explicit TConstCaptureFunction(const Function* function = nullptr, int owned = 1)
    {
        if (function != nullptr)
            m_function.Set(function, owned);
        else
            m_function.Set(Default()->Clone(), 1);
    }
    ~TConstCaptureFunction() override = default;

    TConstCaptureFunction(const TConstCaptureFunction&) = delete;
    TConstCaptureFunction& operator=(const TConstCaptureFunction&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }
    const Function& GetValue() const override { return *m_function.Get(); }
    const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const ConstInfo& GetInfo() const override { return m_info; }
    Core::IEventProvider& GetCaptureStartedEvent() override { return m_captureStartedEvent; }
    Core::IEventProvider& GetCaptureEndedEvent() override { return m_captureEndedEvent; }
    bool IsCapturing() const override { return m_bCaptured; }

    Info& GetEditableInfo() { return m_info; }

protected:
    Info m_info;
    Core::TOwnershipWithClone<const Function> m_function;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    bool m_bCaptured = false;
};

// The stored function-valued object that can be set: SetValue keeps its own
// copy (Clone) of the function and raises value-changed on every call; the
// caller keeps the function it passed.
template <class Function, class ConstInfo, class Info, const Function* (*Default)()>
class TCaptureFunction : public TConstCaptureFunction<Function, ConstInfo, Info, Default>,
                         public virtual TICaptureObject<const Function&, ConstInfo>
{
    using Base = TConstCaptureFunction<Function, ConstInfo, Info, Default>;

public:
    TCaptureFunction() : Base(nullptr, 1) {}
    ~TCaptureFunction() override = default;

    Core::IEventProvider& GetValueChangedEvent() override { return Base::GetValueChangedEvent(); }
    const Function& GetValue() const override { return Base::GetValue(); }
    const IConstObjectInfo& GetObjectInfo() const override { return Base::GetObjectInfo(); }
    const ConstInfo& GetInfo() const override { return Base::GetInfo(); }
    Core::IEventProvider& GetCaptureStartedEvent() override { return Base::GetCaptureStartedEvent(); }
    Core::IEventProvider& GetCaptureEndedEvent() override { return Base::GetCaptureEndedEvent(); }
    bool IsCapturing() const override { return Base::IsCapturing(); }

    void SetValue(const Function& function) override
    {
        // The copy is made before the held function goes: `function` may be it.
        const Function* copy = function.Clone();
        this->m_function.Set(copy, 1);
        this->m_valueChangedEvent.Notify();
    }

    void StartCapture() override
    {
        if (this->m_bCaptured)
            return;
        this->m_bCaptured = true;
        this->m_captureStartedEvent.Notify();
    }

    void StopCapture() override
    {
        if (!this->m_bCaptured)
            return;
        this->m_bCaptured = false;
        this->m_captureEndedEvent.Notify();
    }
};

// The stored curve and surface (CaptureCurve.h, CaptureSurface.h), compiled
// once, in CaptureFunction.cpp.
extern template class TConstCaptureFunction<Math::IFunction, IConstCurveInfo, CCurveInfo,
                                            &Math::Detail::SharedIdentity>;
extern template class TCaptureFunction<Math::IFunction, IConstCurveInfo, CCurveInfo,
                                       &Math::Detail::SharedIdentity>;
extern template class TConstCaptureFunction<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo,
                                            &Math::Detail::SharedAverage>;
extern template class TCaptureFunction<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo,
                                       &Math::Detail::SharedAverage>;

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
