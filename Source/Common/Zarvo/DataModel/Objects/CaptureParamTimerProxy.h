#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/CaptureObjectProxy.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/System/TimerProvider.h"

#include <atomic>

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// Shows a parameter that changes on a foreign thread (the host's audio
// thread) to listeners on the thread of a timer provider. The source's
// events only set flags; each tick of the timer turns them into the proxy's
// own events, in the order capture-started, value-changed, capture-ended, so
// that listeners hear at most one value change per tick. GetValue reads the
// source directly: the source keeps its value as one atomic word.
//
// The source and the timer provider must outlive the proxy. The source's
// events may be raised on any thread; everything else runs on the timer
// provider's thread.
class CConstCaptureParamTimerProxy
    : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<float, IConstParamInfo>>
{
public:
    // The refresh time at construction, in milliseconds.
    static constexpr int kDefaultRefreshTime = 50;

    CConstCaptureParamTimerProxy(TIConstCaptureObject<float, IConstParamInfo>* source,
                                 System::ITimerProvider* timerProvider);

    Core::IEventProvider& GetValueChangedEvent() override;
    ~CConstCaptureParamTimerProxy() override;
    float GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstParamInfo& GetInfo() const override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    // The gesture state that listeners have been told of.
    bool IsCapturing() const override;
    // Restarts the timer with the given period (not validated).
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override;
    // Raises value-changed when the source reported a change since the last
    // publication.
    void UpdateValue() override;
    // One tick: publishes the gesture state and the value change noted since
    // the last tick; does nothing while paused.
    virtual void OnTimer();

    // While paused, ticks publish nothing; changes are still noted and the
    // first tick after resuming publishes them.
    void SetPaused(bool paused);
    bool IsPaused() const;

    CConstCaptureParamTimerProxy(const CConstCaptureParamTimerProxy&) = delete;
    CConstCaptureParamTimerProxy& operator=(const CConstCaptureParamTimerProxy&) = delete;

protected:
    // Listeners on the source's events, run on the source's thread: each
    // only stores a flag.
    void OnSourceValueChanged();
    void OnSourceCaptureStarted();
    void OnSourceCaptureEnded();

    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    std::atomic<bool> m_bPublishedCapturing{false};
    std::atomic<bool> m_bNotedCapturing{false};
    std::atomic<bool> m_bValueChangePending{false};
    TIConstCaptureObject<float, IConstParamInfo>* m_pSource;
    System::ITimerProvider* m_pTimerProvider;
    Core::ICommand* m_pValueListener = nullptr;
    Core::ICommand* m_pTimerCommand = nullptr;
    Core::ICommand* m_pCaptureStartedListener = nullptr;
    Core::ICommand* m_pCaptureEndedListener = nullptr;
    std::atomic<bool> m_bActive{true};
    int m_nRefreshTime = kDefaultRefreshTime;
};

// The writable parameter proxy: SetValue, StartCapture and StopCapture go
// straight to the source on the caller's thread (the timer provider's
// thread) and raise the proxy's matching events at once.
class CCaptureParamTimerProxy
    : public virtual TICaptureObjectTimerProxy<TIConstCaptureObject<float, IConstParamInfo>,
                                               TICaptureObject<float, IConstParamInfo>>,
      public CConstCaptureParamTimerProxy
{
public:
    CCaptureParamTimerProxy(TICaptureObject<float, IConstParamInfo>* source,
                            System::ITimerProvider* timerProvider);
    ~CCaptureParamTimerProxy() override;

    // Starts the source's gesture; raises capture-started when the proxy
    // published no gesture yet.
    void StartCapture() override;
    // Stops the source's gesture; raises capture-ended when the proxy
    // published one.
    void StopCapture() override;
    // Writes the value into the source. Raises value-changed at once when
    // the value differs from the source's former one, or when a change of
    // the source was waiting for the next tick (NaN counts as equal to
    // anything). A change that the source makes on its own while the write
    // runs is left for the next tick.
    void SetValue(float value) override;

private:
    TICaptureObject<float, IConstParamInfo>* m_pWritableSource;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
