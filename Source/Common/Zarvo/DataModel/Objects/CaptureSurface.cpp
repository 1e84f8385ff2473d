#include "Zarvo/DataModel/Objects/CaptureSurface.h"

#include "Zarvo/Math/SharedDefaults.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

CConstCaptureSurface::CConstCaptureSurface(const Math::IBinaryFunction* function, int owned)
{
    if (function != nullptr)
        m_function.Set(function, owned);
    else
        m_function.Set(Math::Detail::SharedAverage()->Clone(), 1);
}

CConstCaptureSurface::~CConstCaptureSurface() = default;

Core::IEventProvider& CConstCaptureSurface::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

const Math::IBinaryFunction& CConstCaptureSurface::GetValue() const
{
    return *m_function.Get();
}

const IConstObjectInfo& CConstCaptureSurface::GetObjectInfo() const
{
    return m_info;
}

const IConstSurfaceInfo& CConstCaptureSurface::GetInfo() const
{
    return m_info;
}

Core::IEventProvider& CConstCaptureSurface::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CConstCaptureSurface::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CConstCaptureSurface::IsCapturing() const
{
    return m_bCaptured;
}

CSurfaceInfo& CConstCaptureSurface::GetEditableInfo()
{
    return m_info;
}

CCaptureSurface::CCaptureSurface() : CConstCaptureSurface(nullptr, 1) {}

CCaptureSurface::~CCaptureSurface() = default;

Core::IEventProvider& CCaptureSurface::GetValueChangedEvent()
{
    return CConstCaptureSurface::GetValueChangedEvent();
}

const Math::IBinaryFunction& CCaptureSurface::GetValue() const
{
    return CConstCaptureSurface::GetValue();
}

const IConstObjectInfo& CCaptureSurface::GetObjectInfo() const
{
    return CConstCaptureSurface::GetObjectInfo();
}

const IConstSurfaceInfo& CCaptureSurface::GetInfo() const
{
    return CConstCaptureSurface::GetInfo();
}

Core::IEventProvider& CCaptureSurface::GetCaptureStartedEvent()
{
    return CConstCaptureSurface::GetCaptureStartedEvent();
}

Core::IEventProvider& CCaptureSurface::GetCaptureEndedEvent()
{
    return CConstCaptureSurface::GetCaptureEndedEvent();
}

bool CCaptureSurface::IsCapturing() const
{
    return CConstCaptureSurface::IsCapturing();
}

void CCaptureSurface::SetValue(const Math::IBinaryFunction& function)
{
    // The copy is made before the held function goes: `function` may be it.
    const Math::IBinaryFunction* copy = function.Clone();
    m_function.Set(copy, 1);
    m_valueChangedEvent.Notify();
}

void CCaptureSurface::StartCapture()
{
    if (m_bCaptured)
        return;
    m_bCaptured = true;
    m_captureStartedEvent.Notify();
}

void CCaptureSurface::StopCapture()
{
    if (!m_bCaptured)
        return;
    m_bCaptured = false;
    m_captureEndedEvent.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
