#include "Zarvo/DataModel/Objects/CaptureCurveTimerProxy.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

namespace
{

using CProxyCommand = Core::TCommand<CConstCaptureCurveTimerProxy>;

} // namespace

CConstCaptureCurveTimerProxy::CConstCaptureCurveTimerProxy(IConstCaptureCurveFactory* source,
                                                           System::ITimerProvider* timerProvider)
    : m_pSource(source), m_pTimerProvider(timerProvider)
{
    m_pCaptureStartedListener =
        new CProxyCommand(&CConstCaptureCurveTimerProxy::OnSourceCaptureStarted, this);
    m_pSource->GetCaptureStartedEvent().AddListener(m_pCaptureStartedListener);
    m_pCaptureEndedListener = new CProxyCommand(&CConstCaptureCurveTimerProxy::OnSourceCaptureEnded, this);
    m_pSource->GetCaptureEndedEvent().AddListener(m_pCaptureEndedListener);
    m_pValueListener = new CProxyCommand(&CConstCaptureCurveTimerProxy::OnSourceValueChanged, this);
    m_pSource->GetFunctionChangedEvent().AddListener(m_pValueListener);

    m_pTimerCommand = new CProxyCommand(&CConstCaptureCurveTimerProxy::OnTimer, this);
    m_pTimerProvider->StartTimer(kDefaultRefreshTime, m_pTimerCommand);
    m_nRefreshTime = kDefaultRefreshTime;

    m_pFunctionCopy = CopySourceFunction();

    const bool capturing = m_pSource->IsCapturing();
    m_bPublishedCapturing = capturing;
    m_bNotedCapturing = capturing;
}

CConstCaptureCurveTimerProxy::~CConstCaptureCurveTimerProxy()
{
    m_pSource->GetCaptureStartedEvent().RemoveListener(m_pCaptureStartedListener, true);
    m_pSource->GetCaptureEndedEvent().RemoveListener(m_pCaptureEndedListener, true);
    m_pSource->GetFunctionChangedEvent().RemoveListener(m_pValueListener, true);
    m_pTimerProvider->StopTimer(m_pTimerCommand, true);
    delete m_pFunctionCopy;
}

Core::IEventProvider& CConstCaptureCurveTimerProxy::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

const Math::IFunction& CConstCaptureCurveTimerProxy::GetValue() const
{
    return *m_pFunctionCopy;
}

const IConstObjectInfo& CConstCaptureCurveTimerProxy::GetObjectInfo() const
{
    return m_pSource->GetInfo();
}

const IConstCurveInfo& CConstCaptureCurveTimerProxy::GetInfo() const
{
    return m_pSource->GetInfo();
}

Core::IEventProvider& CConstCaptureCurveTimerProxy::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CConstCaptureCurveTimerProxy::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

void CConstCaptureCurveTimerProxy::SetRefreshTime(int milliseconds)
{
    m_pTimerProvider->StopTimer(m_pTimerCommand, true);
    m_pTimerCommand = new CProxyCommand(&CConstCaptureCurveTimerProxy::OnTimer, this);
    m_pTimerProvider->StartTimer(milliseconds, m_pTimerCommand);
    m_nRefreshTime = milliseconds;
}

int CConstCaptureCurveTimerProxy::GetRefreshTime() const
{
    return m_nRefreshTime;
}

bool CConstCaptureCurveTimerProxy::IsCapturing() const
{
    return m_bPublishedCapturing;
}

void CConstCaptureCurveTimerProxy::UpdateValue()
{
    // The flag is cleared before the copy is taken, so a replacement that the
    // factory reports meanwhile is either in this copy or noted for the next
    // tick.
    if (!m_bValueChangePending.exchange(false))
        return;
    Math::IFunction* copy = CopySourceFunction();
    delete m_pFunctionCopy;
    m_pFunctionCopy = copy;
    m_valueChangedEvent.Notify();
}

void CConstCaptureCurveTimerProxy::OnTimer()
{
    if (!m_bActive)
        return;
    const bool capturing = m_bNotedCapturing;
    const bool wasCapturing = m_bPublishedCapturing.exchange(capturing);
    if (wasCapturing == capturing)
    {
        UpdateValue();
        return;
    }
    if (capturing)
    {
        m_captureStartedEvent.Notify();
        UpdateValue();
        return;
    }
    UpdateValue();
    if (!m_bPublishedCapturing)
        m_captureEndedEvent.Notify();
}

void CConstCaptureCurveTimerProxy::SetPaused(bool paused)
{
    m_bActive = !paused;
}

bool CConstCaptureCurveTimerProxy::IsPaused() const
{
    return !m_bActive;
}

void CConstCaptureCurveTimerProxy::OnSourceValueChanged()
{
    m_bValueChangePending = true;
}

void CConstCaptureCurveTimerProxy::OnSourceCaptureStarted()
{
    m_bNotedCapturing = true;
}

void CConstCaptureCurveTimerProxy::OnSourceCaptureEnded()
{
    m_bNotedCapturing = false;
}

Math::IFunction* CConstCaptureCurveTimerProxy::CopySourceFunction() const
{
    Math::IFunction* copy = m_pSource->CreateFunction();
    if (copy == nullptr)
        copy = m_pSource->GetInfo().GetDefaultFunction().Clone();
    return copy;
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
