#include "Zarvo/DataModel/Objects/CaptureParamConnection.h"

#include "Zarvo/Core/Value.h"
#include "Zarvo/Math/FunctionsLibrary.h"
#include "Zarvo/Math/ScaleFunctions.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

namespace
{

// The response-curve kind whose curve is the identity.
constexpr int kLinearCurve = 6;

const Math::IFunction* CurveOfKind(int kind)
{
    const Math::IFunction* curve = nullptr;
    const Math::IFunction* inverse = nullptr;
    Math::GetScaleFunctions(kind, curve, inverse);
    return curve;
}

} // namespace

CCaptureParamConnection::CCaptureParamConnection(ICaptureParam* secondParam, ICaptureParam* firstParam)
    : m_pFirst(firstParam), m_pSecond(secondParam), m_pFunction(CurveOfKind(kLinearCurve))
{
}

CCaptureParamConnection::~CCaptureParamConnection()
{
    SetEnabled(false);
}

bool CCaptureParamConnection::IsEnabled() const
{
    return m_bEnabled;
}

Core::IEventProvider& CCaptureParamConnection::GetEnableChangedEvent()
{
    return m_enableChangedEvent;
}

void CCaptureParamConnection::SetEnabled(bool enabled)
{
    if (m_pFirst == nullptr || m_pSecond == nullptr)
    {
        const bool changed = enabled != m_bEnabled;
        m_bEnabled = enabled;
        if (changed)
            m_enableChangedEvent.Notify();
        return;
    }
    if (enabled)
    {
        if (m_bEnabled)
            return;
        // A running gesture is forwarded before the listeners exist, so that
        // its echo does not come back.
        if (m_pFirst->IsCapturing())
            OnFirstCaptureStarted();
        Register(*m_pFirst, m_pFirstValueChanged, m_pFirstCaptureStarted, m_pFirstCaptureEnded,
                 &CCaptureParamConnection::OnFirstValueChanged,
                 &CCaptureParamConnection::OnFirstCaptureStarted,
                 &CCaptureParamConnection::OnFirstCaptureEnded);
        if (!m_pFirst->IsCapturing() && m_pSecond->IsCapturing())
            OnSecondCaptureStarted();
        Register(*m_pSecond, m_pSecondValueChanged, m_pSecondCaptureStarted, m_pSecondCaptureEnded,
                 &CCaptureParamConnection::OnSecondValueChanged,
                 &CCaptureParamConnection::OnSecondCaptureStarted,
                 &CCaptureParamConnection::OnSecondCaptureEnded);
        m_bEnabled = true;
        m_fLastFirstValue = m_pFirst->GetValue();
        m_fLastSecondValue = m_pSecond->GetValue();
        OnFirstValueChanged();
        m_enableChangedEvent.Notify();
        return;
    }
    Unregister(m_pSecond, m_pSecondValueChanged, m_pSecondCaptureStarted, m_pSecondCaptureEnded);
    Unregister(m_pFirst, m_pFirstValueChanged, m_pFirstCaptureStarted, m_pFirstCaptureEnded);
    if (m_bSecondForwarded)
        OnFirstCaptureEnded();
    if (m_bFirstForwarded)
        OnSecondCaptureEnded();
    const bool changed = m_bEnabled;
    m_bEnabled = false;
    if (changed)
        m_enableChangedEvent.Notify();
}

void CCaptureParamConnection::SetPaused(bool paused)
{
    if (paused == m_bPaused)
        return;
    m_bPaused = paused;
    if (!paused && m_bEnabled)
    {
        SetEnabled(false);
        SetEnabled(true);
    }
}

void CCaptureParamConnection::Disconnect()
{
    SetFirstParam(nullptr);
    SetSecondParam(nullptr);
}

void CCaptureParamConnection::SetReverse(bool reverse)
{
    if (reverse == m_bReversed)
        return;
    m_bReversed = reverse;
    if (m_bEnabled)
        OnFirstValueChanged();
    m_reverseChangedEvent.Notify();
}

bool CCaptureParamConnection::IsReversed() const
{
    return m_bReversed;
}

Core::IEventProvider& CCaptureParamConnection::GetReverseChangedEvent()
{
    return m_reverseChangedEvent;
}

void CCaptureParamConnection::SetFirstParam(ICaptureParam* param)
{
    const bool wasEnabled = m_bEnabled;
    SetEnabled(false);
    m_pFirst = param;
    SetEnabled(wasEnabled);
}

void CCaptureParamConnection::SetSecondParam(ICaptureParam* param)
{
    const bool wasEnabled = m_bEnabled;
    SetEnabled(false);
    m_pSecond = param;
    SetEnabled(wasEnabled);
}

void CCaptureParamConnection::SetDiffMode(bool diffMode)
{
    if (diffMode == m_bDiffMode)
        return;
    m_bDiffMode = diffMode;
    if (!diffMode && m_bEnabled)
        OnFirstValueChanged();
}

bool CCaptureParamConnection::IsDiffMode() const
{
    return m_bDiffMode;
}

void CCaptureParamConnection::SetNormalized(bool normalized)
{
    if (normalized == m_bNormalized)
        return;
    m_bNormalized = normalized;
    if (m_bEnabled)
        OnFirstValueChanged();
}

void CCaptureParamConnection::SetConstraint(bool constraint)
{
    m_bConstraint = constraint;
}

void CCaptureParamConnection::SetCurve(int kind)
{
    m_pFunction = CurveOfKind(kind);
    if (m_bEnabled)
        OnFirstValueChanged();
}

// The gesture listeners exist only while the connection is on; they forward
// also while it is paused. A forwarded flag is set only when the call really
// starts a gesture on the other side: the echo of a forwarded gesture must
// not make the connection end, at switch-off, a gesture that it did not
// start.

void CCaptureParamConnection::OnFirstCaptureStarted()
{
    if (m_pSecond == nullptr)
        return;
    if (!m_pSecond->IsCapturing())
        m_bSecondForwarded = true;
    m_pSecond->StartCapture();
}

void CCaptureParamConnection::OnFirstValueChanged()
{
    Propagate(m_pFirst, m_pSecond, m_fLastFirstValue);
}

void CCaptureParamConnection::OnFirstCaptureEnded()
{
    m_bSecondForwarded = false;
    if (m_pSecond != nullptr)
        m_pSecond->StopCapture();
}

void CCaptureParamConnection::OnSecondCaptureStarted()
{
    if (m_pFirst == nullptr)
        return;
    if (!m_pFirst->IsCapturing())
        m_bFirstForwarded = true;
    m_pFirst->StartCapture();
}

void CCaptureParamConnection::OnSecondValueChanged()
{
    Propagate(m_pSecond, m_pFirst, m_fLastSecondValue);
}

void CCaptureParamConnection::OnSecondCaptureEnded()
{
    m_bFirstForwarded = false;
    if (m_pFirst != nullptr)
        m_pFirst->StopCapture();
}

float CCaptureParamConnection::MapValue(const ICaptureParam& from, const ICaptureParam& to, float x) const
{
    const IConstParamInfo& toInfo = to.GetInfo();
    if (m_bNormalized)
    {
        const IConstParamInfo& fromInfo = from.GetInfo();
        float y =
            m_pFunction->GetValue(Math::FunctionsLibrary::Normalize(x, fromInfo.GetMin(), fromInfo.GetMax()));
        if (m_bReversed)
            y = 1.0f - y;
        if (y > 1.0f)
            y = 1.0f;
        if (!(y >= 0.0f))
            y = 0.0f;
        return Math::FunctionsLibrary::Denormalize(y, toInfo.GetMin(), toInfo.GetMax());
    }
    const float y = m_pFunction->GetValue(x);
    return m_bReversed ? toInfo.GetMin() + (toInfo.GetMax() - y) : y;
}

void CCaptureParamConnection::Propagate(ICaptureParam* from, ICaptureParam* to, float lastFromValue)
{
    if (m_bPaused)
        return;
    ++m_nDepth;
    // Only the plain constraint lets the echo of the connection's own write
    // through (at depth 2), to push a clamped value back.
    if (!(m_bConstraint && !m_bDiffMode) && m_nDepth > 1)
    {
        --m_nDepth;
        return;
    }
    if (from == nullptr || to == nullptr)
    {
        --m_nDepth;
        return;
    }
    if (m_bDiffMode)
    {
        const float a = MapValue(*from, *to, lastFromValue);
        const float b = MapValue(*from, *to, from->GetValue());
        to->SetValue(to->GetValue() + b - a);
    }
    else
    {
        const float v = MapValue(*from, *to, from->GetValue());
        to->SetValue(v);
        if (Core::IsValueChange(v, to->GetValue()) && m_bConstraint && m_nDepth <= 1)
            Propagate(to, from, 0.0f);
    }
    if (m_pFirst != nullptr)
        m_fLastFirstValue = m_pFirst->GetValue();
    if (m_pSecond != nullptr)
        m_fLastSecondValue = m_pSecond->GetValue();
    --m_nDepth;
}

void CCaptureParamConnection::Register(ICaptureParam& param, Core::ICommand*& valueChanged,
                                       Core::ICommand*& captureStarted, Core::ICommand*& captureEnded,
                                       void (CCaptureParamConnection::*onValue)(),
                                       void (CCaptureParamConnection::*onStarted)(),
                                       void (CCaptureParamConnection::*onEnded)())
{
    valueChanged = new Command(onValue, this);
    param.GetValueChangedEvent().AddListener(valueChanged);
    captureStarted = new Command(onStarted, this);
    param.GetCaptureStartedEvent().AddListener(captureStarted);
    captureEnded = new Command(onEnded, this);
    param.GetCaptureEndedEvent().AddListener(captureEnded);
}

void CCaptureParamConnection::Unregister(ICaptureParam* param, Core::ICommand*& valueChanged,
                                         Core::ICommand*& captureStarted, Core::ICommand*& captureEnded)
{
    if (param == nullptr)
        return;
    param->GetValueChangedEvent().RemoveListener(valueChanged, true);
    param->GetCaptureStartedEvent().RemoveListener(captureStarted, true);
    param->GetCaptureEndedEvent().RemoveListener(captureEnded, true);
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
