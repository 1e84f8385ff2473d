#include "Zarvo/DataModel/Objects/CaptureParamAnimation.h"

#include "Zarvo/Core/Value.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

CCaptureParamAnimation::CCaptureParamAnimation(System::ITimerProvider* timerProvider, ICaptureParam* target)
    : m_link(timerProvider, nullptr, nullptr),
      m_targetValueCommand(&CCaptureParamAnimation::OnTargetValueChanged, this),
      m_targetInfoCommand(&CCaptureParamAnimation::OnTargetInfoChanged, this)
{
    m_link.SetEnabled(true);
    if (target != nullptr)
        Connect(*target);
}

CCaptureParamAnimation::~CCaptureParamAnimation()
{
    Disconnect();
}

void CCaptureParamAnimation::Disconnect()
{
    if (m_pTarget != nullptr)
    {
        m_pTarget->GetValueChangedEvent().RemoveListener(&m_targetValueCommand);
        m_pTarget->GetInfo().GetInfoChangedEvent().RemoveListener(&m_targetInfoCommand);
        m_pTarget = nullptr;
    }
    m_link.SetDestination(nullptr);
    m_link.SetSource(nullptr);
}

void CCaptureParamAnimation::Connect(ICaptureParam& target)
{
    Disconnect();
    m_info.CopyFrom(target.GetInfo());
    // Without a source yet the link animates nothing.
    m_link.SetDestination(&target);
    SetValue(target.GetValue());
    // Start and goal are equal: nothing moves.
    m_link.SetSource(this);
    m_pTarget = &target;
    target.GetValueChangedEvent().AddListener(&m_targetValueCommand);
    target.GetInfo().GetInfoChangedEvent().AddListener(&m_targetInfoCommand);
}

const IConstObjectInfo& CCaptureParamAnimation::GetObjectInfo() const
{
    return m_info;
}

const IConstParamInfo& CCaptureParamAnimation::GetInfo() const
{
    return m_info;
}

float CCaptureParamAnimation::GetValue() const
{
    return m_fValue;
}

void CCaptureParamAnimation::SetValue(float value)
{
    if (!Core::IsValueChange(m_fValue, value))
        return;
    const bool wasSetting = m_bSettingValue;
    m_bSettingValue = true;
    m_fValue = value;
    if (value > m_info.GetMax())
        m_fValue = m_info.GetMax();
    else if (!(m_fValue >= m_info.GetMin()))
        m_fValue = m_info.GetMin();
    // The link hears this and starts the glide of the target.
    m_valueChangedEvent.Notify();
    m_bSettingValue = wasSetting;
}

void CCaptureParamAnimation::StartCapture()
{
    if (m_bCapturing)
        return;
    m_bCapturing = true;
    m_captureStartedEvent.Notify();
}

void CCaptureParamAnimation::StopCapture()
{
    if (!m_bCapturing)
        return;
    m_bCapturing = false;
    m_captureEndedEvent.Notify();
}

Core::IEventProvider& CCaptureParamAnimation::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

Core::IEventProvider& CCaptureParamAnimation::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CCaptureParamAnimation::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CCaptureParamAnimation::IsCapturing() const
{
    return m_bCapturing;
}

void CCaptureParamAnimation::SetEnabled(bool enabled)
{
    if (enabled == m_bEnabled)
        return;
    m_bEnabled = enabled;
    m_link.SetDurationMs(enabled ? m_nDuration : 0);
    m_enableChangedEvent.Notify();
}

bool CCaptureParamAnimation::IsEnabled() const
{
    return m_bEnabled;
}

Core::IEventProvider& CCaptureParamAnimation::GetEnableChangedEvent()
{
    return m_enableChangedEvent;
}

void CCaptureParamAnimation::SetRefreshTime(int milliseconds)
{
    m_link.SetRefreshTime(milliseconds);
}

int CCaptureParamAnimation::GetRefreshTime() const
{
    return m_link.GetRefreshTime();
}

void CCaptureParamAnimation::SetPaused(bool paused)
{
    m_link.SetPaused(paused);
}

void CCaptureParamAnimation::SetDurationMs(int milliseconds)
{
    m_nDuration = milliseconds;
    if (m_bEnabled)
        m_link.SetDurationMs(milliseconds);
}

void CCaptureParamAnimation::OnTargetValueChanged()
{
    // A change made elsewhere: follow it, which ends a glide in progress.
    if (m_pTarget != nullptr && !m_bSettingValue && !m_link.IsStepping())
        SetValue(m_pTarget->GetValue());
}

void CCaptureParamAnimation::OnTargetInfoChanged()
{
    if (m_pTarget != nullptr)
        m_info.CopyFrom(m_pTarget->GetInfo());
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
