#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Connect.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/DisconnectAndPause.h"
#include "Zarvo/DataModel/Objects/CaptureObjectTypes.h"
#include "Zarvo/DataModel/Objects/CaptureParamTimeLink.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Wrappers/CaptureObjectWrapper.h"
#include "Zarvo/System/TimerProvider.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// A parameter that applies whatever is written into it smoothly to the
// parameter it is connected to (its target), through an animated link from
// itself to the target. It takes the target's description and follows the
// target's changes made elsewhere, which also stops an animation in
// progress. Disabled, it applies every value at once.
//
// Its gesture is started on the target at once and ended there when the
// glide is over (at once when none runs).
class CCaptureParamAnimation : public virtual TICaptureObjectWrapper<float, IConstParamInfo>,
                               public virtual Core::TIConnect<ICaptureParam>,
                               public virtual Core::IEnable,
                               public virtual IDisconnectAndPause,
                               public virtual Core::IRefreshTime
{
public:
    // Created enabled, with a duration of 250 ms; connected to `target` when
    // one is given.
    CCaptureParamAnimation(System::ITimerProvider* timerProvider, ICaptureParam* target = nullptr);
    ~CCaptureParamAnimation() override;

    CCaptureParamAnimation(const CCaptureParamAnimation&) = delete;
    CCaptureParamAnimation& operator=(const CCaptureParamAnimation&) = delete;

    // Lets the target go.
    void Disconnect() override;
    // Takes the target's description and value, then animates the target
    // towards every value written here.
    void Connect(ICaptureParam& target) override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstParamInfo& GetInfo() const override;
    float GetValue() const override;
    // Stores the value clamped into the description's range (when it
    // differs from the stored one) and raises value-changed.
    void SetValue(float value) override;
    void StartCapture() override;
    void StopCapture() override;
    Core::IEventProvider& GetValueChangedEvent() override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;
    // Smoothing on or off; raises enable-changed on a change.
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEvent() override;
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override;
    // Pauses the inner link; resuming brings the target up to date.
    void SetPaused(bool paused) override;

    // The duration of a glide while enabled.
    void SetDurationMs(int milliseconds);

private:
    void OnTargetValueChanged();
    void OnTargetInfoChanged();

    float m_fValue = 0.0f;
    bool m_bCapturing = false;
    bool m_bEnabled = true;
    int m_nDuration = 250;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    Core::CEventProvider m_enableChangedEvent;
    CCaptureParamTimeLink m_link;
    CParamInfo m_info;
    Core::TCommand<CCaptureParamAnimation> m_targetValueCommand;
    Core::TCommand<CCaptureParamAnimation> m_targetInfoCommand;
    bool m_bSettingValue = false;
    ICaptureParam* m_pTarget = nullptr;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
