#include "Zarvo/DataModel/Controls/ParamViewer.h"

#include "Zarvo/DataModel/Controls/Counts.h"

namespace Zarvo
{
namespace DataModel
{
namespace Controls
{

CBaseParamViewer::CBaseParamViewer(TIConstCaptureObject<float, Objects::IConstParamInfo>& param)
    : CParamViewerConfig(param.GetInfo()), m_valueListener(&CBaseParamViewer::Update, this),
      m_paramCaptureStartedListener(&Core::CCapture::StartCapture, &m_paramCapture),
      m_paramCaptureEndedListener(&Core::CCapture::StopCapture, &m_paramCapture),
      m_refreshListener(&CBaseParamViewer::Refresh, this)
{
    GetConfigChangedEvent().AddListener(&m_refreshListener);
    BindParam(param);
}

CBaseParamViewer::~CBaseParamViewer()
{
    UnhookParam();
    GetConfigChangedEvent().RemoveListener(&m_refreshListener);
}

Core::IEventProvider& CBaseParamViewer::GetChangedEvent()
{
    return m_changedEvent;
}

TIConstCaptureObject<float, Objects::IConstParamInfo>& CBaseParamViewer::GetParam()
{
    return *m_pParam;
}

float CBaseParamViewer::GetDisplayedValue() const
{
    return m_fDisplayedValue;
}

Core::IConstCapture& CBaseParamViewer::GetParamCapture()
{
    return m_paramCapture;
}

void CBaseParamViewer::Update()
{
    Refresh();
}

Core::IEventProvider& CBaseParamViewer::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CBaseParamViewer::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CBaseParamViewer::IsCapturing() const
{
    return m_bCapturing;
}

void CBaseParamViewer::Refresh()
{
    // Clamped positions are never NaN, so != tells a real move.
    const float position = ValueToPosition(true, m_pParam->GetValue());
    if (position == m_fDisplayedValue)
        return;
    m_fDisplayedValue = position;
    m_changedEvent.Notify();
}

void CBaseParamViewer::BindParam(TIConstCaptureObject<float, Objects::IConstParamInfo>& param)
{
    UnhookParam();
    m_pParam = &param;
    param.GetValueChangedEvent().AddListener(&m_valueListener);
    param.GetCaptureStartedEvent().AddListener(&m_paramCaptureStartedListener);
    param.GetCaptureEndedEvent().AddListener(&m_paramCaptureEndedListener);
    SetParamInfo(param.GetInfo());
    Refresh();
}

void CBaseParamViewer::UnhookParam()
{
    if (m_pParam == nullptr)
        return;
    m_pParam->GetValueChangedEvent().RemoveListener(&m_valueListener);
    m_pParam->GetCaptureStartedEvent().RemoveListener(&m_paramCaptureStartedListener);
    m_pParam->GetCaptureEndedEvent().RemoveListener(&m_paramCaptureEndedListener);
}

CParamViewer::CParamViewer(TIConstCaptureObject<float, Objects::IConstParamInfo>& param)
    : CBaseParamViewer(param)
{
}

CParamViewer::~CParamViewer() = default;

void CParamViewer::Connect(TIConstCaptureObject<float, Objects::IConstParamInfo>& param)
{
    BindParam(param);
}

CParamControl::CParamControl(TICaptureObject<float, Objects::IConstParamInfo>& param)
    : CBaseParamViewer(param), m_enable(true), m_pEditedParam(&param)
{
    BindParam(param);
}

CParamControl::~CParamControl()
{
    // A skin torn down in mid-drag must not leave the host with a begin-edit
    // and no end-edit. Nothing of this control is raised any more.
    if (!m_bCapturing)
        return;
    m_bCapturing = false;
    UnhookParam();
    m_pEditedParam->StopCapture();
}

void CParamControl::SetEnabled(bool enabled)
{
    m_enable.SetEnabled(enabled);
}

bool CParamControl::IsEnabled() const
{
    return m_enable.IsEnabled();
}

Core::IEventProvider& CParamControl::GetEnableChangedEvent()
{
    return m_enable.GetEnableChangedEvent();
}

void CParamControl::Connect(TICaptureObject<float, Objects::IConstParamInfo>& param)
{
    StopCapture();
    m_pEditedParam = &param;
    BindParam(param);
}

void CParamControl::StartCapture()
{
    if (m_bCapturing)
        return;
    m_bCapturing = true;
    m_captureStartedEvent.Notify();
    m_pEditedParam->StartCapture();
}

void CParamControl::SetNormalizedValue(float position)
{
    if (!m_enable.IsEnabled())
        return;
    if (!(position < 1.0f))
        position = 1.0f;
    if (!(position > 0.0f))
        position = 0.0f;
    m_pEditedParam->SetValue(PositionToValue(position));
}

void CParamControl::ResetToDefault()
{
    if (!m_enable.IsEnabled())
        return;
    m_pEditedParam->SetValue(m_pEditedParam->GetInfo().GetDefault());
}

void CParamControl::StopCapture()
{
    if (!m_bCapturing)
        return;
    m_bCapturing = false;
    m_captureEndedEvent.Notify();
    m_pEditedParam->StopCapture();
}

TICaptureObject<float, Objects::IConstParamInfo>& CParamControl::GetEditedParam()
{
    return *m_pEditedParam;
}

float CParamControl::GetPageStepFactor() const
{
    return m_fPageStepFactor;
}

void CParamControl::SetFineMode(bool fine)
{
    if (fine == m_bFineMode)
        return;
    m_bFineMode = fine;
    // The configured count, not the zoomed one: with zoom positions off the
    // zoom is applied on top of whatever fine mode stores.
    const int count = GetStoredPositionsCount();
    if (count == -1)
        return;
    if (fine)
    {
        const int target = SaturateToInt((static_cast<double>(count) - 1.0) * m_nFineRatio + 1.0);
        SetPositionsCount(target);
        if (GetStoredPositionsCount() != target)
        {
            SetPositionsCount(count);
            m_bFineMode = false;
        }
    }
    else
    {
        ApplyPositionsCount((count - 1) / m_nFineRatio + 1);
    }
}

bool CParamControl::IsFineMode() const
{
    return m_bFineMode;
}

void CParamControl::SetFineRatio(int ratio)
{
    if (ratio <= 0)
        ratio = 1;
    if (ratio == m_nFineRatio)
        return;
    if (!m_bFineMode)
    {
        m_nFineRatio = ratio;
        return;
    }
    SetFineMode(false);
    m_nFineRatio = ratio;
    SetFineMode(true);
}

int CParamControl::GetFineRatio() const
{
    return m_nFineRatio;
}

void CParamControl::StartParamCapture()
{
    m_paramCapture.StartCapture();
}

void CParamControl::StopParamCapture()
{
    m_paramCapture.StopCapture();
}

} // namespace Controls
} // namespace DataModel
} // namespace Zarvo
