#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/CaptureObjectProxy.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/System/TimerProvider.h"

#include <atomic>

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// Shows a source that changes on a foreign thread to listeners on the
// thread of a timer provider. The source's events only set flags; each tick
// of the timer turns them into the proxy's own events, in the order
// capture-started, value-changed, capture-ended, so that listeners hear at
// most one value change per tick.
//
// Published decides what GetValue answers between two ticks: it names the
// source's change event (ChangedEvent), takes what is to be shown when a
// change is published and once at construction (Take), and answers it
// (Get).
//
// The source and the timer provider must outlive the proxy. The source's
// events may be raised on any thread; everything else runs on the timer
// provider's thread.
template <class Value, class Info, class Source, class Published>
class TConstCaptureObjectTimerProxy
    : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<Value, Info>>
{
public:
    // The refresh time at construction, in milliseconds.
    static constexpr int kDefaultRefreshTime = 50;

    TConstCaptureObjectTimerProxy(Source* source, System::ITimerProvider* timerProvider)
        : m_pSource(source), m_pTimerProvider(timerProvider)
    {
        m_pCaptureStartedListener =
            new CProxyCommand(&TConstCaptureObjectTimerProxy::OnSourceCaptureStarted, this);
        m_pSource->GetCaptureStartedEvent().AddListener(m_pCaptureStartedListener);
        m_pCaptureEndedListener =
            new CProxyCommand(&TConstCaptureObjectTimerProxy::OnSourceCaptureEnded, this);
        m_pSource->GetCaptureEndedEvent().AddListener(m_pCaptureEndedListener);
        m_pValueListener = new CProxyCommand(&TConstCaptureObjectTimerProxy::OnSourceValueChanged, this);
        Published::ChangedEvent(*m_pSource).AddListener(m_pValueListener);

        m_pTimerCommand = new CProxyCommand(&TConstCaptureObjectTimerProxy::OnTimer, this);
        m_pTimerProvider->StartTimer(kDefaultRefreshTime, m_pTimerCommand);
        m_nRefreshTime = kDefaultRefreshTime;

        m_published.Take(*m_pSource);

        const bool capturing = m_pSource->IsCapturing();
        m_bPublishedCapturing = capturing;
        m_bNotedCapturing = capturing;
    }

    ~TConstCaptureObjectTimerProxy() override
    {
        m_pSource->GetCaptureStartedEvent().RemoveListener(m_pCaptureStartedListener, true);
        m_pSource->GetCaptureEndedEvent().RemoveListener(m_pCaptureEndedListener, true);
        Published::ChangedEvent(*m_pSource).RemoveListener(m_pValueListener, true);
        m_pTimerProvider->StopTimer(m_pTimerCommand, true);
    }

    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }
    Value GetValue() const override { return m_published.Get(*m_pSource); }
    const IConstObjectInfo& GetObjectInfo() const override { return m_pSource->GetInfo(); }
    const Info& GetInfo() const override { return m_pSource->GetInfo(); }
    Core::IEventProvider& GetCaptureStartedEvent() override { return m_captureStartedEvent; }
    Core::IEventProvider& GetCaptureEndedEvent() override { return m_captureEndedEvent; }
    // The gesture state that listeners have been told of.
    bool IsCapturing() const override { return m_bPublishedCapturing; }

    // Restarts the timer with the given period (not validated).
    void SetRefreshTime(int milliseconds) override
    {
        m_pTimerProvider->StopTimer(m_pTimerCommand, true);
        m_pTimerCommand = new CProxyCommand(&TConstCaptureObjectTimerProxy::OnTimer, this);
        m_pTimerProvider->StartTimer(milliseconds, m_pTimerCommand);
        m_nRefreshTime = milliseconds;
    }

    int GetRefreshTime() const override { return m_nRefreshTime; }

    // Publishes (Take) and raises value-changed when the source reported a
    // change since the last publication. The flag is cleared before the
    // source is read, so a change that the source reports meanwhile is
    // either in this publication or noted for the next tick.
    void UpdateValue() override
    {
        if (!m_bValueChangePending.exchange(false))
            return;
        m_published.Take(*m_pSource);
        m_valueChangedEvent.Notify();
    }

    // One tick: publishes the gesture state and the value change noted since
    // the last tick; does nothing while paused.
    virtual void OnTimer()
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

    // While paused, ticks publish nothing; changes are still noted and the
    // first tick after resuming publishes them.
    void SetPaused(bool paused) { m_bActive = !paused; }
    bool IsPaused() const { return !m_bActive; }

    TConstCaptureObjectTimerProxy(const TConstCaptureObjectTimerProxy&) = delete;
    TConstCaptureObjectTimerProxy& operator=(const TConstCaptureObjectTimerProxy&) = delete;

protected:
    using CProxyCommand = Core::TCommand<TConstCaptureObjectTimerProxy>;

    // Listeners on the source's events, run on the source's thread: each
    // only stores a flag.
    void OnSourceValueChanged() { m_bValueChangePending = true; }
    void OnSourceCaptureStarted() { m_bNotedCapturing = true; }
    void OnSourceCaptureEnded() { m_bNotedCapturing = false; }

    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    std::atomic<bool> m_bPublishedCapturing{false};
    std::atomic<bool> m_bNotedCapturing{false};
    std::atomic<bool> m_bValueChangePending{false};
    Published m_published;
    Source* m_pSource;
    System::ITimerProvider* m_pTimerProvider;
    Core::ICommand* m_pValueListener = nullptr;
    Core::ICommand* m_pTimerCommand = nullptr;
    Core::ICommand* m_pCaptureStartedListener = nullptr;
    Core::ICommand* m_pCaptureEndedListener = nullptr;
    std::atomic<bool> m_bActive{true};
    int m_nRefreshTime = kDefaultRefreshTime;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
