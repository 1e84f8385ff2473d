#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Wrappers/CaptureObjectWrapper.h"
#include "Zarvo/System/PreciseCPUWatch.h"
#include "Zarvo/System/TimerProvider.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// What the history objects share (see HistoryObjects.h): the timer that
// samples the source, the refresh time, the pause, the history length and
// the read-only face. The object presents a Function, described by Info
// (seen as ConstInfo); History records the samples of a Source.
// The member functions are defined, and the two history objects
// instantiated, in HistoryObjects.cpp.
template <class Function, class ConstInfo, class Info, class History, class Source>
class THistoryObject : public virtual TIConstCaptureObjectWrapper<const Function&, ConstInfo>,
                       public virtual Core::IRefreshTime
{
public:
    ~THistoryObject() override;

    THistoryObject(const THistoryObject&) = delete;
    THistoryObject& operator=(const THistoryObject&) = delete;

    // The history length; empties the history.
    void SetDurationMs(int milliseconds);
    // The sampling period, at least 1 ms; empties the history.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override;
    void SetPaused(bool paused);
    bool IsPaused() const;

    const IConstObjectInfo& GetObjectInfo() const override;
    const ConstInfo& GetInfo() const override;
    // The description, for the owner to fill (name and comment).
    Info& GetEditableInfo() { return m_info; }
    // The history itself.
    const Function& GetValue() const override;
    Core::IEventProvider& GetValueChangedEvent() override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;

protected:
    // Takes no sample yet: the history object's constructor binds the
    // source, sets the refresh time and the length, and starts the clock.
    THistoryObject(System::ITimerProvider* timerProvider, float refreshTime);

    // One tick: records the source's value at the clock's time and raises
    // value-changed; nothing while paused or unbound.
    void OnTimer();

    Source* m_pSource = nullptr;
    System::ITimerProvider* m_pTimerProvider;
    Core::ICommand* m_pTimerCommand = nullptr;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    History m_history;
    Info m_info;
    float m_fRefreshTime;
    bool m_bRunning = true;
    System::CPreciseCPUWatch m_clock;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
