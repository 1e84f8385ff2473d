#include "Zarvo/DataModel/Objects/CaptureString.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

CConstCaptureString::CConstCaptureString() = default;
CConstCaptureString::~CConstCaptureString() = default;

Core::IEventProvider& CConstCaptureString::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

const char* CConstCaptureString::GetValue() const
{
    return m_value.GetString();
}

const IConstObjectInfo& CConstCaptureString::GetObjectInfo() const
{
    return m_info;
}

const IConstStringInfo& CConstCaptureString::GetInfo() const
{
    return m_info;
}

Core::IEventProvider& CConstCaptureString::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CConstCaptureString::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CConstCaptureString::IsCapturing() const
{
    return m_bCaptured;
}

CStringInfo& CConstCaptureString::GetEditableInfo()
{
    return m_info;
}

CCaptureString::CCaptureString() = default;
CCaptureString::~CCaptureString() = default;

Core::IEventProvider& CCaptureString::GetValueChangedEvent()
{
    return CConstCaptureString::GetValueChangedEvent();
}

const char* CCaptureString::GetValue() const
{
    return CConstCaptureString::GetValue();
}

const IConstObjectInfo& CCaptureString::GetObjectInfo() const
{
    return CConstCaptureString::GetObjectInfo();
}

const IConstStringInfo& CCaptureString::GetInfo() const
{
    return CConstCaptureString::GetInfo();
}

Core::IEventProvider& CCaptureString::GetCaptureStartedEvent()
{
    return CConstCaptureString::GetCaptureStartedEvent();
}

Core::IEventProvider& CCaptureString::GetCaptureEndedEvent()
{
    return CConstCaptureString::GetCaptureEndedEvent();
}

bool CCaptureString::IsCapturing() const
{
    return CConstCaptureString::IsCapturing();
}

void CCaptureString::SetValue(const char* text)
{
    if (m_value == text)
        return;
    StoreValue(text);
    m_valueChangedEvent.Notify();
}

void CCaptureString::StartCapture()
{
    if (m_bCaptured)
        return;
    m_bCaptured = true;
    m_captureStartedEvent.Notify();
}

void CCaptureString::StopCapture()
{
    if (!m_bCaptured)
        return;
    m_bCaptured = false;
    m_captureEndedEvent.Notify();
}

void CCaptureString::StoreValue(const char* text)
{
    m_value = text;
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
