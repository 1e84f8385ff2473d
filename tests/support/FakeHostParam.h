#pragma once

// A host-side parameter as the plug-in's host adapter presents it to the
// editor: a writable float parameter whose changes go to the host, plain or
// as automation, with begin and end of edit around gestures.

#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/Core/MTEventProvider.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ZarvoTest
{

// Behaves like the host adapter: no clamping; a value equal to the stored
// one (NaN on either side counts as equal) changes nothing. SetValue stores
// the value, reports it to the host as "automated" inside a gesture and as
// "plain" outside one, then raises value-changed. StartCapture and
// StopCapture report "begin" and "end" on a change of the gesture only, then
// raise their event. SetHostValue is the host's own change (any thread):
// stored, reported as "host", and value-changed raised on that thread.
//
// Every report is logged with its value and thread under a lock. Events are
// multi-threaded providers, so listeners run under their lock on the
// changing thread.
class CFakeHostParam
    : public virtual Zarvo::DataModel::TICaptureObject<float, Zarvo::DataModel::Objects::IConstParamInfo>
{
public:
    struct SCall
    {
        std::string kind; // "plain", "automated", "begin", "end" or "host"
        float value;      // the stored value after the call
        std::thread::id thread;
    };

    explicit CFakeHostParam(
        const Zarvo::DataModel::Objects::IConstParamInfo& info = Zarvo::DataModel::Objects::CParamInfo(),
        float value = 0.0f);
    ~CFakeHostParam() override;

    CFakeHostParam(const CFakeHostParam&) = delete;
    CFakeHostParam& operator=(const CFakeHostParam&) = delete;

    Zarvo::Core::IEventProvider& GetValueChangedEvent() override;
    float GetValue() const override;
    const Zarvo::DataModel::IConstObjectInfo& GetObjectInfo() const override;
    const Zarvo::DataModel::Objects::IConstParamInfo& GetInfo() const override;
    void SetValue(float value) override;
    void StartCapture() override;
    void StopCapture() override;
    Zarvo::Core::IEventProvider& GetCaptureStartedEvent() override;
    Zarvo::Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;

    // A change made by the host; callable from any thread.
    void SetHostValue(float value);

    std::vector<SCall> GetCalls() const;
    // The kinds of the logged calls, in order.
    std::vector<std::string> GetCallKinds() const;
    int CountCalls(const std::string& kind) const;
    void ClearCalls();

    Zarvo::DataModel::Objects::CParamInfo& GetEditableInfo() { return m_info; }

private:
    void Log(const char* kind, float value);

    Zarvo::DataModel::Objects::CParamInfo m_info;
    std::atomic<float> m_value;
    std::atomic<bool> m_capturing{false};
    Zarvo::System::CMTEventProvider m_valueChangedEvent;
    Zarvo::System::CMTEventProvider m_captureStartedEvent;
    Zarvo::System::CMTEventProvider m_captureEndedEvent;
    mutable std::mutex m_logLock;
    std::vector<SCall> m_calls;
};

} // namespace ZarvoTest
