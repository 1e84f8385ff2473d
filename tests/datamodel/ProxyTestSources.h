#pragma once

// Sources for the proxy suites: a parameter and a string that record what
// reaches them and count the registrations on their events, and functions
// with a parameter, so that copies can be told apart by their values.

#include "CountingEventProvider.h"

#include "Zarvo/Core/CharString.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/StringInfo.h"
#include "Zarvo/Math/Function.h"

#include <atomic>
#include <functional>
#include <string>

namespace ZarvoTest
{

// A writable float parameter. SetValue (the writes of a proxy) counts and
// records the value it receives, stores a value that differs (NaN counts as
// equal) and raises value-changed, then runs the after-write hook.
// ChangeValue is the source's own change. Gestures raise only on a change.
class CProbeParam
    : public virtual Zarvo::DataModel::TICaptureObject<float, Zarvo::DataModel::Objects::IConstParamInfo>
{
public:
    explicit CProbeParam(float value = 0.0f) : m_value(value) {}

    Zarvo::Core::IEventProvider& GetValueChangedEvent() override { return m_valueChanged; }
    float GetValue() const override { return m_value.load(); }
    const Zarvo::DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const Zarvo::DataModel::Objects::IConstParamInfo& GetInfo() const override { return m_info; }
    Zarvo::Core::IEventProvider& GetCaptureStartedEvent() override { return m_captureStarted; }
    Zarvo::Core::IEventProvider& GetCaptureEndedEvent() override { return m_captureEnded; }
    bool IsCapturing() const override { return m_capturing.load(); }

    void SetValue(float value) override
    {
        ++m_setCalls;
        m_lastReceived = value;
        ChangeValue(value);
        if (m_afterWrite)
            m_afterWrite(value);
    }

    void StartCapture() override
    {
        ++m_startCalls;
        if (!m_capturing.exchange(true))
            m_captureStarted.Notify();
    }

    void StopCapture() override
    {
        ++m_stopCalls;
        if (m_capturing.exchange(false))
            m_captureEnded.Notify();
    }

    // The source's own change.
    void ChangeValue(float value)
    {
        const float old = m_value.load();
        if (!(old < value || old > value))
            return;
        m_value.store(value);
        m_valueChanged.Notify();
    }

    // Runs after each SetValue has stored and raised, with the written value.
    void SetAfterWrite(std::function<void(float)> hook) { m_afterWrite = std::move(hook); }

    int SetCalls() const { return m_setCalls; }
    float LastReceived() const { return m_lastReceived; }
    int StartCalls() const { return m_startCalls; }
    int StopCalls() const { return m_stopCalls; }
    int ListenerCount() const
    {
        return m_valueChanged.GetListenerCount() + m_captureStarted.GetListenerCount() +
               m_captureEnded.GetListenerCount();
    }

private:
    Zarvo::DataModel::Objects::CParamInfo m_info;
    std::atomic<float> m_value;
    std::atomic<bool> m_capturing{false};
    CCountingMTEventProvider m_valueChanged;
    CCountingMTEventProvider m_captureStarted;
    CCountingMTEventProvider m_captureEnded;
    std::function<void(float)> m_afterWrite;
    int m_setCalls = 0;
    float m_lastReceived = 0.0f;
    int m_startCalls = 0;
    int m_stopCalls = 0;
};

// A writable string. SetValue counts its calls and records whether it
// received null; a text that differs (null reads as "") is stored and
// value-changed raised. ChangeValue is the source's own change.
class CProbeString
    : public virtual Zarvo::DataModel::TICaptureObject<const char*,
                                                       Zarvo::DataModel::Objects::IConstStringInfo>
{
public:
    Zarvo::Core::IEventProvider& GetValueChangedEvent() override { return m_valueChanged; }
    const char* GetValue() const override { return m_value.GetString(); }
    const Zarvo::DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const Zarvo::DataModel::Objects::IConstStringInfo& GetInfo() const override { return m_info; }
    Zarvo::Core::IEventProvider& GetCaptureStartedEvent() override { return m_captureStarted; }
    Zarvo::Core::IEventProvider& GetCaptureEndedEvent() override { return m_captureEnded; }
    bool IsCapturing() const override { return m_capturing; }

    void SetValue(const char* text) override
    {
        ++m_setCalls;
        m_receivedNull = text == nullptr;
        ChangeValue(text);
    }

    void StartCapture() override
    {
        if (!m_capturing)
        {
            m_capturing = true;
            m_captureStarted.Notify();
        }
    }

    void StopCapture() override
    {
        if (m_capturing)
        {
            m_capturing = false;
            m_captureEnded.Notify();
        }
    }

    void ChangeValue(const char* text)
    {
        if (m_value == text)
            return;
        m_value = text;
        m_valueChanged.Notify();
    }

    int SetCalls() const { return m_setCalls; }
    bool ReceivedNull() const { return m_receivedNull; }
    int ListenerCount() const
    {
        return m_valueChanged.GetListenerCount() + m_captureStarted.GetListenerCount() +
               m_captureEnded.GetListenerCount();
    }

private:
    Zarvo::DataModel::Objects::CStringInfo m_info;
    Zarvo::Core::CCharString m_value;
    bool m_capturing = false;
    CCountingMTEventProvider m_valueChanged;
    CCountingMTEventProvider m_captureStarted;
    CCountingMTEventProvider m_captureEnded;
    int m_setCalls = 0;
    bool m_receivedNull = false;
};

// f(x) = slope * x.
class CSlopeFunction : public Zarvo::Math::IFunction
{
public:
    explicit CSlopeFunction(float slope) : m_slope(slope) {}

    bool Serialize(Zarvo::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Zarvo::Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeId() const override { return ""; }
    float GetValue(float x) const override { return m_slope * x; }
    IFunction* Clone() const override { return new CSlopeFunction(m_slope); }

private:
    float m_slope;
};

// f(x, y) = scale * x * y.
class CScaledProduct : public Zarvo::Math::IBinaryFunction
{
public:
    explicit CScaledProduct(float scale) : m_scale(scale) {}

    bool Serialize(Zarvo::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Zarvo::Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeId() const override { return ""; }
    float GetValue(float x, float y) const override { return m_scale * x * y; }
    IBinaryFunction* Clone() const override { return new CScaledProduct(m_scale); }

private:
    float m_scale;
};

} // namespace ZarvoTest
