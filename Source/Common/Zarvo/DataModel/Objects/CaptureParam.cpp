#include "Zarvo/DataModel/Objects/CaptureParam.h"

#include <cmath>

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

CCaptureParam::CCaptureParam() = default;
CCaptureParam::~CCaptureParam() = default;

Core::IEventProvider& CCaptureParam::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

float CCaptureParam::GetValue() const
{
    return m_fValue;
}

const IConstObjectInfo& CCaptureParam::GetObjectInfo() const
{
    return m_info;
}

const IConstParamInfo& CCaptureParam::GetInfo() const
{
    return m_info;
}

void CCaptureParam::SetValue(float value)
{
    // NaN is ignored; a stored NaN (left by a NaN range) can be replaced.
    if (std::isnan(value) || (!std::isnan(m_fValue) && value == m_fValue))
        return;
    m_fValue = value;
    if (m_fValue > m_info.GetMax())
        m_fValue = m_info.GetMax();
    else if (!(m_fValue >= m_info.GetMin()))
        m_fValue = m_info.GetMin();
    m_valueChangedEvent.Notify();
    m_setValueEvent.Notify();
}

void CCaptureParam::StartCapture()
{
    if (m_bCaptured)
        return;
    m_bCaptured = true;
    m_captureStartedEvent.Notify();
}

void CCaptureParam::StopCapture()
{
    if (!m_bCaptured)
        return;
    m_bCaptured = false;
    m_captureEndedEvent.Notify();
}

Core::IEventProvider& CCaptureParam::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CCaptureParam::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CCaptureParam::IsCapturing() const
{
    return m_bCaptured;
}

Core::IEventProvider& CCaptureParam::GetSetValueEvent()
{
    return m_setValueEvent;
}

CParamInfo& CCaptureParam::GetEditableInfo()
{
    return m_info;
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
