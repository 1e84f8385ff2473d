#pragma once

// Parameters for the suites of links, connections and computed values: a
// stored parameter set up with a range and a value, and a parameter that
// records every write and gesture call it receives.

#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

#include <vector>

namespace ZarvoTest
{

// Gives a stored parameter the range min..max (default min) and the value.
inline void SetUpParam(Zarvo::DataModel::Objects::CCaptureParam& param, float min, float max, float value)
{
    param.GetEditableInfo().SetMin(min);
    param.GetEditableInfo().SetMax(max);
    param.GetEditableInfo().SetDefault(min);
    param.SetValue(value);
}

// A writable parameter with a range that records what reaches it. SetValue
// counts and records every call; it stores the value, clamped into the
// range when clamping is on, and raises value-changed when the stored value
// changed. Gestures count their calls and raise only on a change.
class CRecordingParam
    : public virtual Zarvo::DataModel::TICaptureObject<float, Zarvo::DataModel::Objects::IConstParamInfo>
{
public:
    CRecordingParam(float min, float max, float value, bool clamp = true) : m_value(value), m_bClamp(clamp)
    {
        m_info.SetMin(min);
        m_info.SetMax(max);
        m_info.SetDefault(min);
    }

    Zarvo::Core::IEventProvider& GetValueChangedEvent() override { return m_valueChanged; }
    float GetValue() const override { return m_value; }
    const Zarvo::DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const Zarvo::DataModel::Objects::IConstParamInfo& GetInfo() const override { return m_info; }
    Zarvo::Core::IEventProvider& GetCaptureStartedEvent() override { return m_captureStarted; }
    Zarvo::Core::IEventProvider& GetCaptureEndedEvent() override { return m_captureEnded; }
    bool IsCapturing() const override { return m_bCapturing; }

    void SetValue(float value) override
    {
        m_writes.push_back(value);
        if (m_bClamp)
        {
            if (value > m_info.GetMax())
                value = m_info.GetMax();
            if (value < m_info.GetMin())
                value = m_info.GetMin();
        }
        ChangeValue(value);
    }

    void StartCapture() override
    {
        ++m_nStartCalls;
        if (m_bCapturing)
            return;
        m_bCapturing = true;
        m_captureStarted.Notify();
    }

    void StopCapture() override
    {
        ++m_nStopCalls;
        if (!m_bCapturing)
            return;
        m_bCapturing = false;
        m_captureEnded.Notify();
    }

    // The parameter's own change, not counted as a write.
    void ChangeValue(float value)
    {
        if (!(value < m_value || value > m_value))
            return;
        m_value = value;
        m_valueChanged.Notify();
    }

    // Raises value-changed without changing the value.
    void RaiseValueChanged() { m_valueChanged.Notify(); }

    Zarvo::DataModel::Objects::CParamInfo& Info() { return m_info; }
    const std::vector<float>& Writes() const { return m_writes; }
    void ClearWrites() { m_writes.clear(); }
    int StartCalls() const { return m_nStartCalls; }
    int StopCalls() const { return m_nStopCalls; }

private:
    Zarvo::DataModel::Objects::CParamInfo m_info;
    float m_value;
    bool m_bClamp;
    bool m_bCapturing = false;
    Zarvo::Core::CEventProvider m_valueChanged;
    Zarvo::Core::CEventProvider m_captureStarted;
    Zarvo::Core::CEventProvider m_captureEnded;
    std::vector<float> m_writes;
    int m_nStartCalls = 0;
    int m_nStopCalls = 0;
};

} // namespace ZarvoTest
