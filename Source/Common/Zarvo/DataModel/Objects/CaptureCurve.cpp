#include "Zarvo/DataModel/Objects/CaptureCurve.h"

#include "Zarvo/Math/SharedDefaults.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

CConstCaptureCurve::CConstCaptureCurve(const Math::IFunction* function, int owned)
{
    if (function != nullptr)
        m_function.Set(function, owned);
    else
        m_function.Set(Math::Detail::SharedIdentity()->Clone(), 1);
}

CConstCaptureCurve::~CConstCaptureCurve() = default;

Core::IEventProvider& CConstCaptureCurve::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

const Math::IFunction& CConstCaptureCurve::GetValue() const
{
    return *m_function.Get();
}

const IConstObjectInfo& CConstCaptureCurve::GetObjectInfo() const
{
    return m_info;
}

const IConstCurveInfo& CConstCaptureCurve::GetInfo() const
{
    return m_info;
}

Core::IEventProvider& CConstCaptureCurve::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CConstCaptureCurve::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CConstCaptureCurve::IsCapturing() const
{
    return m_bCaptured;
}

CCurveInfo& CConstCaptureCurve::GetEditableInfo()
{
    return m_info;
}

CCaptureCurve::CCaptureCurve() : CConstCaptureCurve(nullptr, 1) {}

CCaptureCurve::~CCaptureCurve() = default;

Core::IEventProvider& CCaptureCurve::GetValueChangedEvent()
{
    return CConstCaptureCurve::GetValueChangedEvent();
}

const Math::IFunction& CCaptureCurve::GetValue() const
{
    return CConstCaptureCurve::GetValue();
}

const IConstObjectInfo& CCaptureCurve::GetObjectInfo() const
{
    return CConstCaptureCurve::GetObjectInfo();
}

const IConstCurveInfo& CCaptureCurve::GetInfo() const
{
    return CConstCaptureCurve::GetInfo();
}

Core::IEventProvider& CCaptureCurve::GetCaptureStartedEvent()
{
    return CConstCaptureCurve::GetCaptureStartedEvent();
}

Core::IEventProvider& CCaptureCurve::GetCaptureEndedEvent()
{
    return CConstCaptureCurve::GetCaptureEndedEvent();
}

bool CCaptureCurve::IsCapturing() const
{
    return CConstCaptureCurve::IsCapturing();
}

void CCaptureCurve::SetValue(const Math::IFunction& function)
{
    // The copy is made before the held function goes: `function` may be it.
    const Math::IFunction* copy = function.Clone();
    m_function.Set(copy, 1);
    m_valueChangedEvent.Notify();
}

void CCaptureCurve::StartCapture()
{
    if (m_bCaptured)
        return;
    m_bCaptured = true;
    m_captureStartedEvent.Notify();
}

void CCaptureCurve::StopCapture()
{
    if (!m_bCaptured)
        return;
    m_bCaptured = false;
    m_captureEndedEvent.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
