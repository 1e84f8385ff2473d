#include "Zarvo/DataModel/Objects/CaptureParamTimerProxy.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

namespace
{

using CProxyCommand = Core::TCommand<CConstCaptureParamTimerProxy>;

// Whether two parameter values differ; NaN on either side counts as equal.
bool Differ(float a, float b)
{
    return a < b || a > b;
}

} // namespace

CConstCaptureParamTimerProxy::CConstCaptureParamTimerProxy(
    TIConstCaptureObject<float, IConstParamInfo>* source, System::ITimerProvider* timerProvider)
    : m_pSource(source), m_pTimerProvider(timerProvider)
{
    m_pCaptureStartedListener =
        new CProxyCommand(&CConstCaptureParamTimerProxy::OnSourceCaptureStarted, this);
    m_pSource->GetCaptureStartedEvent().AddListener(m_pCaptureStartedListener);
    m_pCaptureEndedListener = new CProxyCommand(&CConstCaptureParamTimerProxy::OnSourceCaptureEnded, this);
    m_pSource->GetCaptureEndedEvent().AddListener(m_pCaptureEndedListener);
    m_pValueListener = new CProxyCommand(&CConstCaptureParamTimerProxy::OnSourceValueChanged, this);
    m_pSource->GetValueChangedEvent().AddListener(m_pValueListener);

    m_pTimerCommand = new CProxyCommand(&CConstCaptureParamTimerProxy::OnTimer, this);
    m_pTimerProvider->StartTimer(kDefaultRefreshTime, m_pTimerCommand);

    const bool capturing = m_pSource->IsCapturing();
    m_bPublishedCapturing = capturing;
    m_bNotedCapturing = capturing;
    m_nRefreshTime = kDefaultRefreshTime;
}

CConstCaptureParamTimerProxy::~CConstCaptureParamTimerProxy()
{
    m_pSource->GetCaptureStartedEvent().RemoveListener(m_pCaptureStartedListener, true);
    m_pSource->GetCaptureEndedEvent().RemoveListener(m_pCaptureEndedListener, true);
    m_pSource->GetValueChangedEvent().RemoveListener(m_pValueListener, true);
    m_pTimerProvider->StopTimer(m_pTimerCommand, true);
}

Core::IEventProvider& CConstCaptureParamTimerProxy::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

float CConstCaptureParamTimerProxy::GetValue() const
{
    return m_pSource->GetValue();
}

const IConstObjectInfo& CConstCaptureParamTimerProxy::GetObjectInfo() const
{
    return m_pSource->GetInfo();
}

const IConstParamInfo& CConstCaptureParamTimerProxy::GetInfo() const
{
    return m_pSource->GetInfo();
}

Core::IEventProvider& CConstCaptureParamTimerProxy::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CConstCaptureParamTimerProxy::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CConstCaptureParamTimerProxy::IsCapturing() const
{
    return m_bPublishedCapturing;
}

void CConstCaptureParamTimerProxy::SetRefreshTime(int milliseconds)
{
    m_pTimerProvider->StopTimer(m_pTimerCommand, true);
    m_pTimerCommand = new CProxyCommand(&CConstCaptureParamTimerProxy::OnTimer, this);
    m_pTimerProvider->StartTimer(milliseconds, m_pTimerCommand);
    m_nRefreshTime = milliseconds;
}

int CConstCaptureParamTimerProxy::GetRefreshTime() const
{
    return m_nRefreshTime;
}

void CConstCaptureParamTimerProxy::UpdateValue()
{
    // Listeners read the source afterwards, so a change that the source
    // reports while the flag is cleared is either seen by them or noted for
    // the next tick.
    if (m_bValueChangePending.exchange(false))
        m_valueChangedEvent.Notify();
}

void CConstCaptureParamTimerProxy::OnTimer()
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
    // A listener of value-changed may have started a gesture of its own
    // meanwhile; then the gesture has not ended.
    if (!m_bPublishedCapturing)
        m_captureEndedEvent.Notify();
}

void CConstCaptureParamTimerProxy::SetPaused(bool paused)
{
    m_bActive = !paused;
}

bool CConstCaptureParamTimerProxy::IsPaused() const
{
    return !m_bActive;
}

void CConstCaptureParamTimerProxy::OnSourceValueChanged()
{
    m_bValueChangePending = true;
}

void CConstCaptureParamTimerProxy::OnSourceCaptureStarted()
{
    m_bNotedCapturing = true;
}

void CConstCaptureParamTimerProxy::OnSourceCaptureEnded()
{
    m_bNotedCapturing = false;
}

CCaptureParamTimerProxy::CCaptureParamTimerProxy(TICaptureObject<float, IConstParamInfo>* source,
                                                 System::ITimerProvider* timerProvider)
    : CConstCaptureParamTimerProxy(source, timerProvider), m_pWritableSource(source)
{
}

CCaptureParamTimerProxy::~CCaptureParamTimerProxy() = default;

void CCaptureParamTimerProxy::StartCapture()
{
    const bool wasCapturing = m_bPublishedCapturing.exchange(true);
    m_pWritableSource->StartCapture();
    if (!wasCapturing)
        m_captureStartedEvent.Notify();
}

void CCaptureParamTimerProxy::StopCapture()
{
    const bool wasCapturing = m_bPublishedCapturing.exchange(false);
    m_pWritableSource->StopCapture();
    if (wasCapturing)
        m_captureEndedEvent.Notify();
}

void CCaptureParamTimerProxy::SetValue(float value)
{
    const float oldValue = m_pWritableSource->GetValue();
    const bool wasPending = m_bValueChangePending;
    m_pWritableSource->SetValue(value);
    m_bValueChangePending = false;
    // The source may have changed again on another thread between the write
    // and the clearing of the flag; such a change is left to the next tick
    // instead of being lost.
    if (Differ(m_pWritableSource->GetValue(), value))
        m_bValueChangePending = true;
    if (Differ(oldValue, value) || wasPending)
        m_valueChangedEvent.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
