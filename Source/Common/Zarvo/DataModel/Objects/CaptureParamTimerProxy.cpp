#include "Zarvo/DataModel/Objects/CaptureParamTimerProxy.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

namespace
{

// Whether two parameter values differ; NaN on either side counts as equal.
bool ValuesDiffer(float a, float b)
{
    return a < b || a > b;
}

} // namespace

template class TConstCaptureObjectTimerProxy<
    float, IConstParamInfo, TIConstCaptureObject<float, IConstParamInfo>, Detail::CPublishedParamSource>;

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
    if (ValuesDiffer(m_pWritableSource->GetValue(), value))
        m_bValueChangePending = true;
    if (ValuesDiffer(oldValue, value) || wasPending)
        m_valueChangedEvent.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
