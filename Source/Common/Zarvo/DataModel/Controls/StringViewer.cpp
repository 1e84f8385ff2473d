#include "Zarvo/DataModel/Controls/StringViewer.h"

#include "Zarvo/Core/CharString.h"

namespace Zarvo
{
namespace DataModel
{
namespace Controls
{

CBaseStringViewer::CBaseStringViewer(TIConstCaptureObject<const char*, Objects::IConstStringInfo>& string)
    : m_pString(&string), m_stringListener(&CBaseStringViewer::OnStringChanged, this)
{
    BindString(string);
}

CBaseStringViewer::~CBaseStringViewer()
{
    UnhookString();
}

Core::IEventProvider& CBaseStringViewer::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

const char* CBaseStringViewer::GetValue() const
{
    return m_pString->GetValue();
}

const IConstObjectInfo& CBaseStringViewer::GetObjectInfo() const
{
    return m_pString->GetInfo();
}

const Objects::IConstStringInfo& CBaseStringViewer::GetInfo() const
{
    return m_pString->GetInfo();
}

Core::IEventProvider& CBaseStringViewer::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CBaseStringViewer::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CBaseStringViewer::IsCapturing() const
{
    return m_bCapturing;
}

void CBaseStringViewer::BindString(TIConstCaptureObject<const char*, Objects::IConstStringInfo>& string)
{
    UnhookString();
    const Core::CCharString oldText(m_pString->GetValue());
    m_pString = &string;
    string.GetValueChangedEvent().AddListener(&m_stringListener);
    if (oldText != string.GetValue())
        m_valueChangedEvent.Notify();
}

void CBaseStringViewer::UnhookString()
{
    m_pString->GetValueChangedEvent().RemoveListener(&m_stringListener);
}

void CBaseStringViewer::OnStringChanged()
{
    m_valueChangedEvent.Notify();
}

CStringViewer::CStringViewer(TIConstCaptureObject<const char*, Objects::IConstStringInfo>& string)
    : CBaseStringViewer(string)
{
}

CStringViewer::~CStringViewer() = default;

void CStringViewer::Connect(TIConstCaptureObject<const char*, Objects::IConstStringInfo>& string)
{
    BindString(string);
}

CStringControl::CStringControl(TICaptureObject<const char*, Objects::IConstStringInfo>& string)
    : CBaseStringViewer(string), m_pEditedString(&string)
{
    BindString(string);
}

CStringControl::~CStringControl()
{
    // An edit left open would keep the string in a gesture for good.
    if (!m_bCapturing)
        return;
    m_bCapturing = false;
    UnhookString();
    m_pEditedString->StopCapture();
}

void CStringControl::SetValue(const char* text)
{
    m_pEditedString->SetValue(text);
}

void CStringControl::StartCapture()
{
    if (m_bCapturing)
        return;
    m_bCapturing = true;
    m_captureStartedEvent.Notify();
    m_pEditedString->StartCapture();
}

void CStringControl::StopCapture()
{
    if (!m_bCapturing)
        return;
    m_bCapturing = false;
    m_captureEndedEvent.Notify();
    m_pEditedString->StopCapture();
}

void CStringControl::Connect(TICaptureObject<const char*, Objects::IConstStringInfo>& string)
{
    StopCapture();
    m_pEditedString = &string;
    BindString(string);
}

} // namespace Controls
} // namespace DataModel
} // namespace Zarvo
