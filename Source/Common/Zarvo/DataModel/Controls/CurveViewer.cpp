#include "Zarvo/DataModel/Controls/CurveViewer.h"

namespace Zarvo
{
namespace DataModel
{
namespace Controls
{

namespace
{

using CViewerCommand = Core::TCommand<CCurveViewer>;

} // namespace

CCurveViewer::CCurveViewer(Objects::IConstCaptureCurve& curve)
    : m_xConfig(curve.GetInfo().GetXInfo()), m_yConfig(curve.GetInfo().GetYInfo())
{
    CParamViewerConfig* configs[2] = {&m_xConfig, &m_yConfig};
    for (int axis = 0; axis < 2; ++axis)
    {
        m_pConfigListeners[axis] = new CViewerCommand(&CCurveViewer::OnAxisConfigChanged, this);
        configs[axis]->GetConfigChangedEvent().AddListener(m_pConfigListeners[axis]);
        m_pZoomListeners[axis] = new CViewerCommand(&CCurveViewer::OnAxisZoomChanged, this);
        configs[axis]->GetZoomChangedEvent().AddListener(m_pZoomListeners[axis]);
    }
    Connect(curve);
}

CCurveViewer::~CCurveViewer()
{
    ReleaseCurve();
    CParamViewerConfig* configs[2] = {&m_xConfig, &m_yConfig};
    for (int axis = 0; axis < 2; ++axis)
        configs[axis]->GetConfigChangedEvent().RemoveListener(m_pConfigListeners[axis], true);
    for (int axis = 0; axis < 2; ++axis)
        configs[axis]->GetZoomChangedEvent().RemoveListener(m_pZoomListeners[axis], true);
}

Core::IEventProvider& CCurveViewer::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CCurveViewer::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CCurveViewer::IsCapturing() const
{
    return m_pCurve->IsCapturing();
}

void CCurveViewer::SetVertical(bool vertical)
{
    if (vertical == m_bVertical)
        return;
    m_bVertical = vertical;
    m_viewChangedEvent.Notify();
    m_changedEvent.Notify();
}

bool CCurveViewer::IsVertical() const
{
    return m_bVertical;
}

IParamViewerConfig& CCurveViewer::GetXViewerConfig()
{
    return m_xConfig;
}

const IParamViewerConfig& CCurveViewer::GetXViewerConfig() const
{
    return m_xConfig;
}

IParamViewerConfig& CCurveViewer::GetYViewerConfig()
{
    return m_yConfig;
}

const IParamViewerConfig& CCurveViewer::GetYViewerConfig() const
{
    return m_yConfig;
}

Objects::IConstCaptureCurve& CCurveViewer::GetCurve()
{
    return *m_pCurve;
}

float CCurveViewer::ValueAt(bool clamp, float x) const
{
    const float xValue = m_xConfig.PositionToValue(x);
    const float yValue = m_pCurve->GetValue().GetValue(xValue);
    return m_yConfig.ValueToPosition(clamp, yValue);
}

void CCurveViewer::RefreshPositions()
{
    m_xConfig.RefreshPositions();
    m_yConfig.RefreshPositions();
}

Core::IEventProvider& CCurveViewer::GetChangedEvent()
{
    return m_changedEvent;
}

Core::IEventProvider& CCurveViewer::GetViewChangedEvent()
{
    return m_viewChangedEvent;
}

Core::IEventProvider& CCurveViewer::GetZoomChangedEvent()
{
    return m_zoomChangedEvent;
}

void CCurveViewer::Connect(Objects::IConstCaptureCurve& curve)
{
    ReleaseCurve();
    m_pCurve = &curve;
    m_pValueListener = new CViewerCommand(&CCurveViewer::Update, this);
    curve.GetValueChangedEvent().AddListener(m_pValueListener);
    m_pCaptureStartedListener = new CViewerCommand(&CCurveViewer::OnCurveCaptureStarted, this);
    curve.GetCaptureStartedEvent().AddListener(m_pCaptureStartedListener);
    m_pCaptureEndedListener = new CViewerCommand(&CCurveViewer::OnCurveCaptureEnded, this);
    curve.GetCaptureEndedEvent().AddListener(m_pCaptureEndedListener);
    const Objects::IConstCurveInfo& info = curve.GetInfo();
    m_xConfig.SetParamInfo(info.GetXInfo());
    m_yConfig.SetParamInfo(info.GetYInfo());
    m_changedEvent.Notify();
}

void CCurveViewer::Update()
{
    m_changedEvent.Notify();
}

// Unsubscribes and deletes the listeners on the bound curve (none before the
// first Connect).
void CCurveViewer::ReleaseCurve()
{
    if (m_pCurve == nullptr)
        return;
    m_pCurve->GetValueChangedEvent().RemoveListener(m_pValueListener, true);
    m_pCurve->GetCaptureStartedEvent().RemoveListener(m_pCaptureStartedListener, true);
    m_pCurve->GetCaptureEndedEvent().RemoveListener(m_pCaptureEndedListener, true);
}

void CCurveViewer::OnCurveCaptureStarted()
{
    m_captureStartedEvent.Notify();
}

void CCurveViewer::OnCurveCaptureEnded()
{
    m_captureEndedEvent.Notify();
}

void CCurveViewer::OnAxisConfigChanged()
{
    m_viewChangedEvent.Notify();
    m_changedEvent.Notify();
}

void CCurveViewer::OnAxisZoomChanged()
{
    m_zoomChangedEvent.Notify();
}

} // namespace Controls
} // namespace DataModel
} // namespace Zarvo
