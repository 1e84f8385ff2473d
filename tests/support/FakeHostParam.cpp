#include "FakeHostParam.h"

#include <algorithm>

namespace ZarvoTest
{

namespace
{

// NaN on either side counts as equal.
bool IsSameValue(float a, float b)
{
    return !(a < b || a > b);
}

} // namespace

CFakeHostParam::CFakeHostParam(const Zarvo::DataModel::Objects::IConstParamInfo& info, float value)
    : m_info(info), m_value(value)
{
}

CFakeHostParam::~CFakeHostParam() = default;

Zarvo::Core::IEventProvider& CFakeHostParam::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

float CFakeHostParam::GetValue() const
{
    return m_value.load();
}

const Zarvo::DataModel::IConstObjectInfo& CFakeHostParam::GetObjectInfo() const
{
    return m_info;
}

const Zarvo::DataModel::Objects::IConstParamInfo& CFakeHostParam::GetInfo() const
{
    return m_info;
}

void CFakeHostParam::SetValue(float value)
{
    if (IsSameValue(value, m_value.load()))
        return;
    m_value.store(value);
    Log(m_capturing.load() ? "automated" : "plain", value);
    m_valueChangedEvent.Notify();
}

void CFakeHostParam::StartCapture()
{
    if (m_capturing.exchange(true))
        return;
    Log("begin", m_value.load());
    m_captureStartedEvent.Notify();
}

void CFakeHostParam::StopCapture()
{
    if (!m_capturing.exchange(false))
        return;
    Log("end", m_value.load());
    m_captureEndedEvent.Notify();
}

Zarvo::Core::IEventProvider& CFakeHostParam::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Zarvo::Core::IEventProvider& CFakeHostParam::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CFakeHostParam::IsCapturing() const
{
    return m_capturing.load();
}

void CFakeHostParam::SetHostValue(float value)
{
    if (IsSameValue(value, m_value.load()))
        return;
    m_value.store(value);
    Log("host", value);
    m_valueChangedEvent.Notify();
}

std::vector<CFakeHostParam::SCall> CFakeHostParam::GetCalls() const
{
    std::lock_guard<std::mutex> guard(m_logLock);
    return m_calls;
}

std::vector<std::string> CFakeHostParam::GetCallKinds() const
{
    std::lock_guard<std::mutex> guard(m_logLock);
    std::vector<std::string> kinds;
    for (const SCall& call : m_calls)
        kinds.push_back(call.kind);
    return kinds;
}

int CFakeHostParam::CountCalls(const std::string& kind) const
{
    std::lock_guard<std::mutex> guard(m_logLock);
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(),
                                          [&kind](const SCall& call) { return call.kind == kind; }));
}

void CFakeHostParam::ClearCalls()
{
    std::lock_guard<std::mutex> guard(m_logLock);
    m_calls.clear();
}

void CFakeHostParam::Log(const char* kind, float value)
{
    std::lock_guard<std::mutex> guard(m_logLock);
    m_calls.push_back(SCall{kind, value, std::this_thread::get_id()});
}

} // namespace ZarvoTest
