#include "Zarvo/DataModel/Controls/SurfaceViewer.h"

namespace Zarvo
{
namespace DataModel
{
namespace Controls
{

namespace
{

using CSurfaceViewerCommand = Core::TCommand<CSurfaceViewer>;

} // namespace

CSurfaceViewer::CSurfaceViewer(
    TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>& surface)
    : m_pSurface(&surface), m_xConfig(surface.GetInfo().GetXInfo()), m_yConfig(surface.GetInfo().GetYInfo()),
      m_zConfig(surface.GetInfo().GetZInfo())
{
    CParamViewerConfig* configs[3] = {&m_xConfig, &m_yConfig, &m_zConfig};
    for (int axis = 0; axis < 3; ++axis)
    {
        m_pConfigListeners[axis] = new CSurfaceViewerCommand(&CSurfaceViewer::OnAxisConfigChanged, this);
        configs[axis]->GetConfigChangedEvent().AddListener(m_pConfigListeners[axis]);
        m_pZoomListeners[axis] = new CSurfaceViewerCommand(&CSurfaceViewer::OnAxisZoomChanged, this);
        configs[axis]->GetZoomChangedEvent().AddListener(m_pZoomListeners[axis]);
    }
    BindSurface(surface);
}

CSurfaceViewer::~CSurfaceViewer()
{
    m_pSurface->GetValueChangedEvent().RemoveListener(m_pValueListener, true);
    m_pSurface->GetCaptureStartedEvent().RemoveListener(m_pCaptureStartedListener, true);
    m_pSurface->GetCaptureEndedEvent().RemoveListener(m_pCaptureEndedListener, true);
    CParamViewerConfig* configs[3] = {&m_xConfig, &m_yConfig, &m_zConfig};
    for (int axis = 0; axis < 3; ++axis)
        configs[axis]->GetConfigChangedEvent().RemoveListener(m_pConfigListeners[axis], true);
    for (int axis = 0; axis < 3; ++axis)
        configs[axis]->GetZoomChangedEvent().RemoveListener(m_pZoomListeners[axis], true);
}

Core::IEventProvider& CSurfaceViewer::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CSurfaceViewer::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CSurfaceViewer::IsCapturing() const
{
    return m_pSurface->IsCapturing();
}

const IParamViewerConfig& CSurfaceViewer::GetXViewerConfig() const
{
    return m_xConfig;
}

IParamViewerConfig& CSurfaceViewer::GetXViewerConfig()
{
    return m_xConfig;
}

const IParamViewerConfig& CSurfaceViewer::GetYViewerConfig() const
{
    return m_yConfig;
}

IParamViewerConfig& CSurfaceViewer::GetYViewerConfig()
{
    return m_yConfig;
}

const IParamViewerConfig& CSurfaceViewer::GetZViewerConfig() const
{
    return m_zConfig;
}

IParamViewerConfig& CSurfaceViewer::GetZViewerConfig()
{
    return m_zConfig;
}

float CSurfaceViewer::ValueAt(bool clamp, float x, float y) const
{
    const float u = m_xConfig.PositionToValue(x);
    const float v = m_yConfig.PositionToValue(y);
    const float w = m_pSurface->GetValue().GetValue(u, v);
    return m_zConfig.ValueToPosition(clamp, w);
}

void CSurfaceViewer::RefreshPositions()
{
    m_xConfig.RefreshPositions();
    m_yConfig.RefreshPositions();
    m_zConfig.RefreshPositions();
}

Core::IEventProvider& CSurfaceViewer::GetChangedEvent()
{
    return m_changedEvent;
}

Core::IEventProvider& CSurfaceViewer::GetConfigChangedEvent()
{
    return m_configChangedEvent;
}

Core::IEventProvider& CSurfaceViewer::GetZoomChangedEvent()
{
    return m_zoomChangedEvent;
}

TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>& CSurfaceViewer::GetSurface()
{
    return *m_pSurface;
}

void CSurfaceViewer::Connect(
    TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>& surface)
{
    BindSurface(surface);
}

void CSurfaceViewer::Update()
{
    m_changedEvent.Notify();
}

void CSurfaceViewer::BindSurface(
    TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>& surface)
{
    m_pSurface->GetValueChangedEvent().RemoveListener(m_pValueListener, true);
    m_pSurface->GetCaptureStartedEvent().RemoveListener(m_pCaptureStartedListener, true);
    m_pSurface->GetCaptureEndedEvent().RemoveListener(m_pCaptureEndedListener, true);
    m_pSurface = &surface;
    m_pValueListener = new CSurfaceViewerCommand(&CSurfaceViewer::Update, this);
    surface.GetValueChangedEvent().AddListener(m_pValueListener);
    m_pCaptureStartedListener = new CSurfaceViewerCommand(&CSurfaceViewer::OnSurfaceCaptureStarted, this);
    surface.GetCaptureStartedEvent().AddListener(m_pCaptureStartedListener);
    m_pCaptureEndedListener = new CSurfaceViewerCommand(&CSurfaceViewer::OnSurfaceCaptureEnded, this);
    surface.GetCaptureEndedEvent().AddListener(m_pCaptureEndedListener);
    const Objects::IConstSurfaceInfo& info = surface.GetInfo();
    m_xConfig.SetParamInfo(info.GetXInfo());
    m_yConfig.SetParamInfo(info.GetYInfo());
    m_zConfig.SetParamInfo(info.GetZInfo());
}

void CSurfaceViewer::OnSurfaceCaptureStarted()
{
    m_captureStartedEvent.Notify();
}

void CSurfaceViewer::OnSurfaceCaptureEnded()
{
    m_captureEndedEvent.Notify();
}

void CSurfaceViewer::OnAxisConfigChanged()
{
    m_configChangedEvent.Notify();
    m_changedEvent.Notify();
}

void CSurfaceViewer::OnAxisZoomChanged()
{
    m_zoomChangedEvent.Notify();
}

} // namespace Controls
} // namespace DataModel
} // namespace Zarvo
