#include "Zarvo/DataModel/CaptureText.h"

namespace Zarvo
{
namespace DataModel
{

CCaptureText::CCaptureText(const char* text) : m_text(text) {}

CCaptureText::~CCaptureText() = default;

Core::IEventProvider& CCaptureText::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

const char* CCaptureText::GetValue() const
{
    return m_text.GetString();
}

void CCaptureText::SetValue(const char* text)
{
    m_text = text;
    m_valueChangedEvent.Notify();
}

Core::IEventProvider& CCaptureText::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CCaptureText::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CCaptureText::IsCapturing() const
{
    return m_bCaptured;
}

void CCaptureText::StartCapture()
{
    if (m_bCaptured)
        return;
    m_bCaptured = true;
    m_captureStartedEvent.Notify();
}

void CCaptureText::StopCapture()
{
    if (!m_bCaptured)
        return;
    m_bCaptured = false;
    m_captureEndedEvent.Notify();
}

} // namespace DataModel
} // namespace Zarvo
