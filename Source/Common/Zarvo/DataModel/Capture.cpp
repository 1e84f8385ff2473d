#include "Zarvo/DataModel/Capture.h"

namespace Zarvo
{
namespace Core
{

CCapture::CCapture() = default;
CCapture::~CCapture() = default;

IEventProvider& CCapture::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

IEventProvider& CCapture::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CCapture::IsCapturing() const
{
    return m_bCaptured;
}

void CCapture::StartCapture()
{
    if (m_bCaptured)
        return;
    m_bCaptured = true;
    m_captureStartedEvent.Notify();
}

void CCapture::StopCapture()
{
    if (!m_bCaptured)
        return;
    m_bCaptured = false;
    m_captureEndedEvent.Notify();
}

} // namespace Core
} // namespace Zarvo
