#include "Zarvo/DataModel/Objects/ComputedParams.h"

#include "Zarvo/Math/Constants.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

namespace
{
// Marks a value parameter as being read until the end of the scope.
class CReadGuard
{
public:
    explicit CReadGuard(bool& reading) : m_reading(reading) { m_reading = true; }
    ~CReadGuard() { m_reading = false; }
    CReadGuard(const CReadGuard&) = delete;
    CReadGuard& operator=(const CReadGuard&) = delete;

private:
    bool& m_reading;
};
} // namespace

// CCaptureCurveValueParam

CCaptureCurveValueParam::CCaptureCurveValueParam(IConstCaptureCurve* curve, IConstCaptureParam* position)
    : m_changedCommand(&CCaptureCurveValueParam::OnSourceValueChanged, this),
      m_infoCommand(&CCaptureCurveValueParam::OnCurveInfoChanged, this)
{
    SetCurve(curve);
    SetXParam(position);
}

CCaptureCurveValueParam::~CCaptureCurveValueParam()
{
    Disconnect();
}

void CCaptureCurveValueParam::SetCurve(IConstCaptureCurve* curve)
{
    if (m_pCurve != nullptr)
    {
        m_pCurve->GetValueChangedEvent().RemoveListener(&m_changedCommand);
        m_pCurve->GetInfo().GetInfoChangedEvent().RemoveListener(&m_infoCommand);
        UnbindGestures(*m_pCurve, &m_bCurveCapturing, m_pCurveStartedCommand, m_pCurveEndedCommand);
    }
    m_pCurve = curve;
    if (curve == nullptr)
        return;
    m_info.CopyFrom(curve->GetInfo().GetYInfo());
    curve->GetValueChangedEvent().AddListener(&m_changedCommand);
    BindGestures(*curve, &m_bCurveCapturing, m_pCurveStartedCommand, m_pCurveEndedCommand);
    curve->GetInfo().GetInfoChangedEvent().AddListener(&m_infoCommand);
}

void CCaptureCurveValueParam::SetXParam(IConstCaptureParam* position)
{
    if (m_pPosition != nullptr)
    {
        m_pPosition->GetValueChangedEvent().RemoveListener(&m_changedCommand);
        UnbindGestures(*m_pPosition, &m_bPositionCapturing, m_pPositionStartedCommand,
                       m_pPositionEndedCommand);
    }
    m_pPosition = position;
    if (position == nullptr)
        return;
    position->GetValueChangedEvent().AddListener(&m_changedCommand);
    BindGestures(*position, &m_bPositionCapturing, m_pPositionStartedCommand, m_pPositionEndedCommand);
}

void CCaptureCurveValueParam::Disconnect()
{
    SetCurve(nullptr);
    SetXParam(nullptr);
}

const IConstObjectInfo& CCaptureCurveValueParam::GetObjectInfo() const
{
    return m_info;
}

const IConstParamInfo& CCaptureCurveValueParam::GetInfo() const
{
    return m_info;
}

float CCaptureCurveValueParam::GetValue() const
{
    if (m_pCurve == nullptr || m_pPosition == nullptr || m_bReading)
        return m_info.GetDefault();
    const CReadGuard guard(m_bReading);
    return m_pCurve->GetValue().GetValue(m_pPosition->GetValue());
}

Core::IEventProvider& CCaptureCurveValueParam::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

Core::IEventProvider& CCaptureCurveValueParam::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CCaptureCurveValueParam::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CCaptureCurveValueParam::IsCapturing() const
{
    return m_bPositionCapturing || m_bCurveCapturing;
}

void CCaptureCurveValueParam::OnSourceValueChanged()
{
    m_valueChangedEvent.Notify();
}

void CCaptureCurveValueParam::OnCurveInfoChanged()
{
    if (m_pCurve != nullptr)
        m_info.CopyFrom(m_pCurve->GetInfo().GetYInfo());
}

void CCaptureCurveValueParam::OnSourceCaptureStarted(bool* flag)
{
    const bool was = IsCapturing();
    *flag = true;
    if (!was)
        m_captureStartedEvent.Notify();
}

void CCaptureCurveValueParam::OnSourceCaptureEnded(bool* flag)
{
    const bool was = IsCapturing();
    *flag = false;
    if (was && !IsCapturing())
        m_captureEndedEvent.Notify();
}

void CCaptureCurveValueParam::BindGestures(Core::IConstCapture& source, bool* flag, Core::ICommand*& started,
                                           Core::ICommand*& ended)
{
    started = new GestureCommand(&CCaptureCurveValueParam::OnSourceCaptureStarted, this, flag);
    source.GetCaptureStartedEvent().AddListener(started);
    ended = new GestureCommand(&CCaptureCurveValueParam::OnSourceCaptureEnded, this, flag);
    source.GetCaptureEndedEvent().AddListener(ended);
}

// A source let go in the middle of its gesture ends its part of the merged
// gesture.
void CCaptureCurveValueParam::UnbindGestures(Core::IConstCapture& source, bool* flag,
                                             Core::ICommand*& started, Core::ICommand*& ended)
{
    source.GetCaptureStartedEvent().RemoveListener(started, true);
    source.GetCaptureEndedEvent().RemoveListener(ended, true);
    if (*flag)
        OnSourceCaptureEnded(flag);
}

// CCaptureSurfaceValueParam

CCaptureSurfaceValueParam::CCaptureSurfaceValueParam(IConstCaptureSurface* surface, IConstCaptureParam* x,
                                                     IConstCaptureParam* y)
    : m_changedCommand(&CCaptureSurfaceValueParam::OnSourceValueChanged, this),
      m_infoCommand(&CCaptureSurfaceValueParam::OnSurfaceInfoChanged, this)
{
    SetSurface(surface);
    SetXParam(x);
    SetYParam(y);
}

CCaptureSurfaceValueParam::~CCaptureSurfaceValueParam()
{
    Disconnect();
}

void CCaptureSurfaceValueParam::SetSurface(IConstCaptureSurface* surface)
{
    if (m_pSurface != nullptr)
    {
        m_pSurface->GetValueChangedEvent().RemoveListener(&m_changedCommand);
        m_pSurface->GetInfo().GetInfoChangedEvent().RemoveListener(&m_infoCommand);
        UnbindGestures(*m_pSurface, &m_bSurfaceCapturing, m_pSurfaceStartedCommand, m_pSurfaceEndedCommand);
    }
    m_pSurface = surface;
    if (surface == nullptr)
        return;
    m_info.CopyFrom(surface->GetInfo().GetZInfo());
    surface->GetValueChangedEvent().AddListener(&m_changedCommand);
    BindGestures(*surface, &m_bSurfaceCapturing, m_pSurfaceStartedCommand, m_pSurfaceEndedCommand);
    surface->GetInfo().GetInfoChangedEvent().AddListener(&m_infoCommand);
}

void CCaptureSurfaceValueParam::SetXParam(IConstCaptureParam* x)
{
    SetPosition(m_pX, x, &m_bXCapturing, m_pXStartedCommand, m_pXEndedCommand);
}

void CCaptureSurfaceValueParam::SetYParam(IConstCaptureParam* y)
{
    SetPosition(m_pY, y, &m_bYCapturing, m_pYStartedCommand, m_pYEndedCommand);
}

void CCaptureSurfaceValueParam::SetPosition(IConstCaptureParam*& position, IConstCaptureParam* newPosition,
                                            bool* flag, Core::ICommand*& started, Core::ICommand*& ended)
{
    if (position != nullptr)
    {
        position->GetValueChangedEvent().RemoveListener(&m_changedCommand);
        UnbindGestures(*position, flag, started, ended);
    }
    position = newPosition;
    if (newPosition == nullptr)
        return;
    newPosition->GetValueChangedEvent().AddListener(&m_changedCommand);
    BindGestures(*newPosition, flag, started, ended);
}

void CCaptureSurfaceValueParam::Disconnect()
{
    SetSurface(nullptr);
    SetXParam(nullptr);
    SetYParam(nullptr);
}

const IConstObjectInfo& CCaptureSurfaceValueParam::GetObjectInfo() const
{
    return m_info;
}

const IConstParamInfo& CCaptureSurfaceValueParam::GetInfo() const
{
    return m_info;
}

float CCaptureSurfaceValueParam::GetValue() const
{
    if (m_pSurface == nullptr || m_pX == nullptr || m_pY == nullptr || m_bReading)
        return m_info.GetDefault();
    const CReadGuard guard(m_bReading);
    return m_pSurface->GetValue().GetValue(m_pX->GetValue(), m_pY->GetValue());
}

Core::IEventProvider& CCaptureSurfaceValueParam::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

Core::IEventProvider& CCaptureSurfaceValueParam::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CCaptureSurfaceValueParam::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CCaptureSurfaceValueParam::IsCapturing() const
{
    return m_bXCapturing || m_bYCapturing || m_bSurfaceCapturing;
}

void CCaptureSurfaceValueParam::OnSourceValueChanged()
{
    m_valueChangedEvent.Notify();
}

void CCaptureSurfaceValueParam::OnSurfaceInfoChanged()
{
    if (m_pSurface != nullptr)
        m_info.CopyFrom(m_pSurface->GetInfo().GetZInfo());
}

void CCaptureSurfaceValueParam::OnSourceCaptureStarted(bool* flag)
{
    const bool was = IsCapturing();
    *flag = true;
    if (!was)
        m_captureStartedEvent.Notify();
}

void CCaptureSurfaceValueParam::OnSourceCaptureEnded(bool* flag)
{
    const bool was = IsCapturing();
    *flag = false;
    if (was && !IsCapturing())
        m_captureEndedEvent.Notify();
}

void CCaptureSurfaceValueParam::BindGestures(Core::IConstCapture& source, bool* flag,
                                             Core::ICommand*& started, Core::ICommand*& ended)
{
    started = new GestureCommand(&CCaptureSurfaceValueParam::OnSourceCaptureStarted, this, flag);
    source.GetCaptureStartedEvent().AddListener(started);
    ended = new GestureCommand(&CCaptureSurfaceValueParam::OnSourceCaptureEnded, this, flag);
    source.GetCaptureEndedEvent().AddListener(ended);
}

void CCaptureSurfaceValueParam::UnbindGestures(Core::IConstCapture& source, bool* flag,
                                               Core::ICommand*& started, Core::ICommand*& ended)
{
    source.GetCaptureStartedEvent().RemoveListener(started, true);
    source.GetCaptureEndedEvent().RemoveListener(ended, true);
    if (*flag)
        OnSourceCaptureEnded(flag);
}

// CConstantToCaptureParamAdapter

CConstantToCaptureParamAdapter::CConstantToCaptureParamAdapter(Math::IConstant* constant, int owned)
    : m_constant(constant != nullptr ? constant : new Math::CConstant(0.0f), constant != nullptr ? owned : 1)
{
}

CConstantToCaptureParamAdapter::~CConstantToCaptureParamAdapter() = default;

Core::IEventProvider& CConstantToCaptureParamAdapter::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

float CConstantToCaptureParamAdapter::GetValue() const
{
    return m_constant.Get()->GetValue();
}

const IConstObjectInfo& CConstantToCaptureParamAdapter::GetObjectInfo() const
{
    return m_info;
}

const IConstParamInfo& CConstantToCaptureParamAdapter::GetInfo() const
{
    return m_info;
}

Core::IEventProvider& CConstantToCaptureParamAdapter::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CConstantToCaptureParamAdapter::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CConstantToCaptureParamAdapter::IsCapturing() const
{
    return m_bCapturing;
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
