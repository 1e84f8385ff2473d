#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/CaptureObjectProxy.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/CurveFactory.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/Math/Function.h"
#include "Zarvo/System/TimerProvider.h"

#include <atomic>

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// Shows the curve of a curve factory that changes on a foreign thread to
// listeners on the thread of a timer provider. The proxy holds its own copy
// of the curve and replaces it, with one CreateFunction of the factory, only
// on a tick after the factory reported a change; the gesture is published on
// the ticks as by the parameter proxies.
//
// The factory and the timer provider must outlive the proxy. The factory's
// events may be raised on any thread; everything else runs on the timer
// provider's thread.
class CConstCaptureCurveTimerProxy : public virtual TIConstCaptureObjectTimerProxy<
                                         TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>>
{
public:
    static constexpr int kDefaultRefreshTime = 50;

    CConstCaptureCurveTimerProxy(IConstCaptureCurveFactory* source, System::ITimerProvider* timerProvider);

    Core::IEventProvider& GetValueChangedEvent() override;
    ~CConstCaptureCurveTimerProxy() override;
    // The copy published by the last tick after a change; the reference is
    // valid until the next such tick.
    const Math::IFunction& GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstCurveInfo& GetInfo() const override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override;
    bool IsCapturing() const override;
    // Replaces the copy and raises value-changed when the factory reported a
    // change since the last publication.
    void UpdateValue() override;
    virtual void OnTimer();

    void SetPaused(bool paused);
    bool IsPaused() const;

    CConstCaptureCurveTimerProxy(const CConstCaptureCurveTimerProxy&) = delete;
    CConstCaptureCurveTimerProxy& operator=(const CConstCaptureCurveTimerProxy&) = delete;

private:
    void OnSourceValueChanged();
    void OnSourceCaptureStarted();
    void OnSourceCaptureEnded();
    // A copy of the factory's function; a factory that has none gives a copy
    // of its description's default function.
    Math::IFunction* CopySourceFunction() const;

    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    std::atomic<bool> m_bValueChangePending{false};
    std::atomic<bool> m_bPublishedCapturing{false};
    std::atomic<bool> m_bNotedCapturing{false};
    Math::IFunction* m_pFunctionCopy = nullptr;
    IConstCaptureCurveFactory* m_pSource;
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
