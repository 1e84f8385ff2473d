#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Objects/CaptureObjectTypes.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/SurfaceInfo.h"
#include "Zarvo/DataModel/Wrappers/CaptureObjectWrapper.h"
#include "Zarvo/Math/SweptCurvesFunction.h"
#include "Zarvo/Math/SweptValues.h"
#include "Zarvo/System/PreciseCPUWatch.h"
#include "Zarvo/System/TimerProvider.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// The history objects sample a source on every tick of a timer and present
// the record as a read-only data-model object. The time axis runs from minus
// the history length (in seconds) up to 0, the newest sample. Changing the
// refresh time or the length empties the history. Paused, they take no
// sample and raise nothing; the timer keeps running. They poll their source
// and never listen to it; their gesture events are never raised.
//
// The history holds at most 2^20 samples whatever length and refresh time
// it is given; a negative length counts as 0.
//
// Timer ticks, reads and changes all run on the skin model's timer thread.

// A parameter's recent past as a curve: its X axis is time, its Y axis the
// parameter's description. Before the first samples, and for times older
// than the oldest, the curve shows the parameter's default.
class CCurveFromParamOverTime
    : public virtual TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>,
      public virtual Core::IRefreshTime
{
public:
    // Samples every 50 ms over 10 s. A null source leaves the curve
    // unbound; a null timer provider takes no sample.
    CCurveFromParamOverTime(IConstCaptureParam* source, System::ITimerProvider* timerProvider);
    ~CCurveFromParamOverTime() override;

    CCurveFromParamOverTime(const CCurveFromParamOverTime&) = delete;
    CCurveFromParamOverTime& operator=(const CCurveFromParamOverTime&) = delete;

    // Binds the parameter to record; its default and description become the
    // curve's default and Y axis. Samples taken so far stay.
    void SetSource(IConstCaptureParam& source);
    // Unbinds the parameter; the default becomes 0.
    void Disconnect() override;
    // The history length; empties the history.
    void SetDurationMs(int milliseconds);
    // The sampling period, at least 1 ms; empties the history.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override;
    void SetPaused(bool paused);
    bool IsPaused() const;

    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstCurveInfo& GetInfo() const override;
    // The description, for the owner to fill (name and comment).
    CCurveInfo& GetEditableInfo() { return m_info; }
    // The history itself.
    const Math::IFunction& GetValue() const override;
    Core::IEventProvider& GetValueChangedEvent() override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;

private:
    void OnTimer();

    IConstCaptureParam* m_pSource = nullptr;
    System::ITimerProvider* m_pTimerProvider;
    Core::ICommand* m_pTimerCommand = nullptr;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    Math::CSweptValues m_history;
    CCurveInfo m_info;
    float m_fRefreshTime = 50.0f;
    bool m_bRunning = true;
    System::CPreciseCPUWatch m_clock;
};

// A curve's recent past as a surface: X is time, Y the curve's X axis and
// the value (Z) the curve's Y axis. Without a sample for a time it shows a
// constant at the curve's Y default.
class CCaptureSurfaceFromCurveOverTime
    : public virtual TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>,
      public virtual Core::IRefreshTime
{
public:
    // Samples every 100 ms over 10 s. A null source leaves the surface
    // unbound; a null timer provider takes no sample.
    CCaptureSurfaceFromCurveOverTime(IConstCaptureCurve* source, System::ITimerProvider* timerProvider);
    ~CCaptureSurfaceFromCurveOverTime() override;

    CCaptureSurfaceFromCurveOverTime(const CCaptureSurfaceFromCurveOverTime&) = delete;
    CCaptureSurfaceFromCurveOverTime& operator=(const CCaptureSurfaceFromCurveOverTime&) = delete;

    // Binds the curve to record; its axes give the surface's Y and Z axes.
    void SetSource(IConstCaptureCurve& source);
    // Unbinds the curve; the default becomes a constant 0; raises
    // value-changed.
    void Disconnect() override;
    // The history length; empties the history and raises value-changed.
    void SetDurationMs(int milliseconds);
    // The sampling period, at least 1 ms; empties the history.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override;
    void SetPaused(bool paused);
    bool IsPaused() const;

    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstSurfaceInfo& GetInfo() const override;
    // The description, for the owner to fill (name and comment).
    CSurfaceInfo& GetEditableInfo() { return m_info; }
    // The history itself.
    const Math::IBinaryFunction& GetValue() const override;
    Core::IEventProvider& GetValueChangedEvent() override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;

private:
    void OnTimer();
    void Unbind();

    IConstCaptureCurve* m_pSource = nullptr;
    System::ITimerProvider* m_pTimerProvider;
    Core::ICommand* m_pTimerCommand = nullptr;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    Math::CSweptCurvesFunction m_history;
    CSurfaceInfo m_info;
    float m_fRefreshTime = 100.0f;
    bool m_bRunning = true;
    System::CPreciseCPUWatch m_clock;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
