#include "Zarvo/DataModel/Objects/HistoryObjects.h"

#include "Zarvo/Math/Constants.h"

#include <climits>
#include <cmath>

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

namespace
{

// The most samples a history holds, so that no length or refresh time read
// from a skin can make it allocate without bound.
constexpr double kMaxHistorySize = 1 << 20;

// The history length in seconds; a negative length counts as 0.
float HistorySeconds(int milliseconds)
{
    return milliseconds > 0 ? static_cast<float>(milliseconds) * 0.001f : 0.0f;
}

// The samples that `seconds` of history take at one sample per `refreshMs`.
int HistorySize(float seconds, float refreshMs)
{
    double size = std::floor(static_cast<double>(seconds) * 1000.0 / static_cast<double>(refreshMs));
    if (!(size >= 0.0))
        size = 0.0;
    if (size > kMaxHistorySize)
        size = kMaxHistorySize;
    return static_cast<int>(size);
}

// A refresh time in whole milliseconds, saturated to the int range.
int WholeMs(float milliseconds)
{
    return milliseconds >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(milliseconds);
}

float RefreshMs(int milliseconds)
{
    return milliseconds < 1 ? 1.0f : static_cast<float>(milliseconds);
}

// The time axis of a history of `seconds`: -seconds .. 0 s.
CParamInfo TimeAxis(float seconds)
{
    return CParamInfo(2, "time", "s", "", nullptr, -seconds, 0.0f, 0.0f);
}

// Replaces the timer command of `owner` by a new one with the period.
template <class Owner>
void RestartTimer(System::ITimerProvider* provider, Core::ICommand*& command, Owner* owner,
                  void (Owner::*tick)(), int periodMs)
{
    if (provider == nullptr)
        return;
    if (command != nullptr)
        provider->StopTimer(command, true);
    command = new Core::TCommand<Owner>(tick, owner);
    provider->StartTimer(periodMs, command);
}

void StopTimer(System::ITimerProvider* provider, Core::ICommand*& command)
{
    if (provider != nullptr && command != nullptr)
        provider->StopTimer(command, true);
    delete command;
    command = nullptr;
}

// Records one sample of the source at `time`.
void Record(Math::CSweptValues& history, float time, IConstCaptureParam& source)
{
    history.AddValue(time, source.GetValue());
}

void Record(Math::CSweptCurvesFunction& history, float time, IConstCaptureCurve& source)
{
    history.AddCurve(source.GetValue(), time);
}

} // namespace

// THistoryObject

template <class Function, class ConstInfo, class Info, class History, class Source>
THistoryObject<Function, ConstInfo, Info, History, Source>::THistoryObject(
    System::ITimerProvider* timerProvider, float refreshTime)
    : m_pTimerProvider(timerProvider), m_info("", ""), m_fRefreshTime(refreshTime)
{
}

template <class Function, class ConstInfo, class Info, class History, class Source>
THistoryObject<Function, ConstInfo, Info, History, Source>::~THistoryObject()
{
    StopTimer(m_pTimerProvider, m_pTimerCommand);
}

template <class Function, class ConstInfo, class Info, class History, class Source>
void THistoryObject<Function, ConstInfo, Info, History, Source>::SetDurationMs(int milliseconds)
{
    const float seconds = HistorySeconds(milliseconds);
    m_history.SetDuration(seconds);
    m_history.SetSize(HistorySize(seconds, m_fRefreshTime));
    m_info.SetXInfo(TimeAxis(seconds));
}

template <class Function, class ConstInfo, class Info, class History, class Source>
void THistoryObject<Function, ConstInfo, Info, History, Source>::SetRefreshTime(int milliseconds)
{
    m_fRefreshTime = RefreshMs(milliseconds);
    RestartTimer(m_pTimerProvider, m_pTimerCommand, this, &THistoryObject::OnTimer, WholeMs(m_fRefreshTime));
    m_history.SetSize(HistorySize(m_history.GetDuration(), m_fRefreshTime));
}

template <class Function, class ConstInfo, class Info, class History, class Source>
int THistoryObject<Function, ConstInfo, Info, History, Source>::GetRefreshTime() const
{
    return WholeMs(m_fRefreshTime);
}

template <class Function, class ConstInfo, class Info, class History, class Source>
void THistoryObject<Function, ConstInfo, Info, History, Source>::SetPaused(bool paused)
{
    m_bRunning = !paused;
}

template <class Function, class ConstInfo, class Info, class History, class Source>
bool THistoryObject<Function, ConstInfo, Info, History, Source>::IsPaused() const
{
    return !m_bRunning;
}

template <class Function, class ConstInfo, class Info, class History, class Source>
const IConstObjectInfo& THistoryObject<Function, ConstInfo, Info, History, Source>::GetObjectInfo() const
{
    return m_info;
}

template <class Function, class ConstInfo, class Info, class History, class Source>
const ConstInfo& THistoryObject<Function, ConstInfo, Info, History, Source>::GetInfo() const
{
    return m_info;
}

template <class Function, class ConstInfo, class Info, class History, class Source>
const Function& THistoryObject<Function, ConstInfo, Info, History, Source>::GetValue() const
{
    return m_history;
}

template <class Function, class ConstInfo, class Info, class History, class Source>
Core::IEventProvider& THistoryObject<Function, ConstInfo, Info, History, Source>::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

template <class Function, class ConstInfo, class Info, class History, class Source>
Core::IEventProvider& THistoryObject<Function, ConstInfo, Info, History, Source>::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

template <class Function, class ConstInfo, class Info, class History, class Source>
Core::IEventProvider& THistoryObject<Function, ConstInfo, Info, History, Source>::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

template <class Function, class ConstInfo, class Info, class History, class Source>
bool THistoryObject<Function, ConstInfo, Info, History, Source>::IsCapturing() const
{
    return false;
}

template <class Function, class ConstInfo, class Info, class History, class Source>
void THistoryObject<Function, ConstInfo, Info, History, Source>::OnTimer()
{
    if (!m_bRunning || m_pSource == nullptr)
        return;
    const float time = static_cast<float>(m_clock.GetElapsedMs() * 0.001);
    Record(m_history, time, *m_pSource);
    m_valueChangedEvent.Notify();
}

template class THistoryObject<Math::IFunction, IConstCurveInfo, CCurveInfo, Math::CSweptValues,
                              IConstCaptureParam>;
template class THistoryObject<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo,
                              Math::CSweptCurvesFunction, IConstCaptureCurve>;

// CCurveFromParamOverTime

CCurveFromParamOverTime::CCurveFromParamOverTime(IConstCaptureParam* source,
                                                 System::ITimerProvider* timerProvider)
    : THistoryObject(timerProvider, 50.0f)
{
    if (source != nullptr)
        SetSource(*source);
    SetRefreshTime(50);
    SetDurationMs(10000);
    m_clock.Start();
}

void CCurveFromParamOverTime::SetSource(IConstCaptureParam& source)
{
    m_pSource = nullptr;
    m_history.SetDefaultValue(0.0f);
    m_pSource = &source;
    m_history.SetDefaultValue(source.GetInfo().GetDefault());
    m_info.SetYInfo(source.GetInfo());
}

void CCurveFromParamOverTime::Disconnect()
{
    m_pSource = nullptr;
    m_history.SetDefaultValue(0.0f);
}

// CCaptureSurfaceFromCurveOverTime

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(IConstCaptureCurve* source,
                                                                   System::ITimerProvider* timerProvider)
    : THistoryObject(timerProvider, 100.0f)
{
    if (source != nullptr)
        SetSource(*source);
    SetRefreshTime(100);
    SetDurationMs(10000);
    m_clock.Start();
}

CCaptureSurfaceFromCurveOverTime::~CCaptureSurfaceFromCurveOverTime()
{
    Unbind();
}

void CCaptureSurfaceFromCurveOverTime::SetSource(IConstCaptureCurve& source)
{
    Unbind();
    m_pSource = &source;
    const IConstCurveInfo& info = source.GetInfo();
    m_history.SetDefaultValue(Math::CConstantFunction(info.GetYInfo().GetDefault()));
    m_info.SetYInfo(info.GetXInfo());
    m_info.SetZInfo(info.GetYInfo());
}

void CCaptureSurfaceFromCurveOverTime::Disconnect()
{
    Unbind();
}

void CCaptureSurfaceFromCurveOverTime::Unbind()
{
    m_pSource = nullptr;
    m_history.SetDefaultValue(Math::CConstantFunction(0.0f));
    m_valueChangedEvent.Notify();
}

void CCaptureSurfaceFromCurveOverTime::SetDurationMs(int milliseconds)
{
    THistoryObject::SetDurationMs(milliseconds);
    m_valueChangedEvent.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
