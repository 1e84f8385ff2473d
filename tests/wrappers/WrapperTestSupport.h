#pragma once

// Test doubles for the value wrappers: an owner object with a property of
// every published kind and counters on every member, and an event provider
// that records subscriptions and can fail one.

#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Wrappers/CaptureValueWrapper.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace WrapperTest
{

// A provider that writes "<name>+" for each AddListener and "<name>-" for
// each RemoveListener into a shared log, keeps count of its registrations
// and can be told to fail its next AddListener as an allocation would.
class CRecordingProvider : public Zarvo::Core::CEventProvider
{
public:
    CRecordingProvider(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log)
    {
    }

    void AddListener(Zarvo::Core::ICommand* listener) override
    {
        if (m_bFailNextAdd)
        {
            m_bFailNextAdd = false;
            throw std::bad_alloc();
        }
        m_log.push_back(m_name + "+");
        Zarvo::Core::CEventProvider::AddListener(listener);
        m_registered.push_back(listener);
    }

    void RemoveListener(Zarvo::Core::ICommand* listener) override
    {
        m_log.push_back(m_name + "-");
        Zarvo::Core::CEventProvider::RemoveListener(listener);
        m_registered.erase(std::remove(m_registered.begin(), m_registered.end(), listener),
                           m_registered.end());
    }

    using Zarvo::Core::CEventProvider::AddListener;
    using Zarvo::Core::CEventProvider::RemoveListener;

    void FailNextAdd() { m_bFailNextAdd = true; }
    int GetRegistrationCount() const { return static_cast<int>(m_registered.size()); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    std::vector<const void*> m_registered;
    bool m_bFailNextAdd = false;
};

enum EShade : int
{
    kShadeNone,
    kShadeLight,
    kShadeMid,
    kShadeDark
};

// An owner with a bool, an int, an enumeration and a float property, and a
// gesture. Every member counts its calls and keeps its last argument. The
// setters of the float raise the value provider only on a change; the
// gesture members raise the begin and end providers only when told to.
class CFakeOwner
{
public:
    bool IsOn() const
    {
        ++m_getterCalls;
        return m_bOn;
    }
    void SetOn(bool on)
    {
        ++m_setterCalls;
        m_bOn = on;
    }

    int GetCount() const
    {
        ++m_getterCalls;
        return m_nCount;
    }
    void SetCount(int count)
    {
        ++m_setterCalls;
        m_nCount = count;
    }

    EShade GetShade() const
    {
        ++m_getterCalls;
        return m_shade;
    }
    void SetShade(int shade)
    {
        ++m_setterCalls;
        m_nLastShade = shade;
        m_shade = static_cast<EShade>(shade);
    }

    float GetLevel() const
    {
        ++m_getterCalls;
        return m_fLevel;
    }
    void SetLevel(float level)
    {
        ++m_setterCalls;
        const bool changed = Zarvo::Core::IsValueChange(m_fLevel, level);
        m_fLevel = level;
        if (changed && m_bAnnounceChanges)
            m_changed.Notify();
    }

    void BeginEdit()
    {
        ++m_beginCalls;
        if (m_bAnnounceGestures)
            m_begun.Notify();
    }
    void EndEdit()
    {
        ++m_endCalls;
        if (m_bAnnounceGestures)
            m_ended.Notify();
    }

    int Calls() const { return m_getterCalls + m_setterCalls + m_beginCalls + m_endCalls; }

    bool m_bOn = false;
    int m_nCount = 0;
    EShade m_shade = kShadeNone;
    int m_nLastShade = -1;
    float m_fLevel = 0.0f;
    bool m_bAnnounceChanges = true;
    bool m_bAnnounceGestures = false;

    mutable int m_getterCalls = 0;
    int m_setterCalls = 0;
    int m_beginCalls = 0;
    int m_endCalls = 0;

    Zarvo::Core::CEventProvider m_changed;
    Zarvo::Core::CEventProvider m_begun;
    Zarvo::Core::CEventProvider m_ended;
};

using CParamInfo = Zarvo::DataModel::Objects::CParamInfo;
using IConstParamInfo = Zarvo::DataModel::Objects::IConstParamInfo;

template <class Owner, class T, class SetT>
using TWritable = Zarvo::DataModel::TCaptureValueWrapper<Owner, IConstParamInfo, CParamInfo, T, SetT,
                                                         Zarvo::Core::CEventProvider>;
template <class Owner, class T>
using TReadOnly = Zarvo::DataModel::TConstCaptureValueWrapper<Owner, IConstParamInfo, CParamInfo, T,
                                                              Zarvo::Core::CEventProvider>;

using CLevelWrapper = TWritable<CFakeOwner, float, float>;

// Counts the raises of the three events of a capture value.
class CEventCounter
{
public:
    explicit CEventCounter(Zarvo::DataModel::TIConstCaptureValue<float>& value) : m_value(value)
    {
        m_value.GetValueChangedEvent().AddListener(&m_valueCommand);
        m_value.GetCaptureStartedEvent().AddListener(&m_startedCommand);
        m_value.GetCaptureEndedEvent().AddListener(&m_endedCommand);
    }

    int m_values = 0;
    int m_starts = 0;
    int m_ends = 0;

private:
    void OnValue() { ++m_values; }
    void OnStarted() { ++m_starts; }
    void OnEnded() { ++m_ends; }

    Zarvo::DataModel::TIConstCaptureValue<float>& m_value;
    Zarvo::Core::TCommand<CEventCounter> m_valueCommand{&CEventCounter::OnValue, this};
    Zarvo::Core::TCommand<CEventCounter> m_startedCommand{&CEventCounter::OnStarted, this};
    Zarvo::Core::TCommand<CEventCounter> m_endedCommand{&CEventCounter::OnEnded, this};
};

} // namespace WrapperTest
