#include "Zarvo/DataModel/Controls/ParamViewerConfig.h"

#include "Zarvo/DataModel/Controls/Counts.h"
#include "Zarvo/Math/ScaleFunctions.h"
#include "Zarvo/Math/UnaryFunctions.h"

#include <cmath>

namespace Zarvo
{
namespace DataModel
{
namespace Controls
{

namespace
{

constexpr int kLinearResponse = 6;
constexpr int kTypeBoolean = 0;
constexpr int kTypeInteger = 1;
constexpr int kTypeReal = 2;
constexpr int kTypeTwoState = 3;

// The index of the position nearest to a fraction of the range among
// `count` evenly spaced ones: the product in float, the rounding offset in
// double, truncated toward zero. With one position it is 0.
inline double QuantizeSteps(float fraction, int count)
{
    return std::trunc(static_cast<double>(fraction * static_cast<float>(count - 1)) + 0.5);
}

} // namespace

CParamViewerConfig::CParamViewerConfig(const Objects::IConstParamInfo& info)
    : m_infoListener(&CParamViewerConfig::OnParamInfoChanged, this)
{
    Math::GetScaleFunctions(kLinearResponse, m_pForward, m_pInverse);
    SetParamInfo(info);
}

CParamViewerConfig::~CParamViewerConfig()
{
    if (m_pInfo != nullptr)
        m_pInfo->GetInfoChangedEvent().RemoveListener(&m_infoListener);
}

void CParamViewerConfig::SetReverse(bool reverse)
{
    if (reverse == m_bReversed)
        return;
    m_bReversed = reverse;
    m_reverseChangedEvent.Notify();
    m_configChangedEvent.Notify();
}

bool CParamViewerConfig::IsReversed() const
{
    return m_bReversed;
}

Core::IEventProvider& CParamViewerConfig::GetReverseChangedEvent()
{
    return m_reverseChangedEvent;
}

const Objects::IConstParamInfo& CParamViewerConfig::GetParamInfo() const
{
    return *m_pInfo;
}

void CParamViewerConfig::SetResponseCurve(int kind)
{
    Math::GetScaleFunctions(kind, m_pForward, m_pInverse);
    m_configChangedEvent.Notify();
}

void CParamViewerConfig::SetResponseFunctions(const Math::IFunction* forward, const Math::IFunction* inverse)
{
    m_pForward =
        forward != nullptr ? forward : &Math::TFunction<&Math::FunctionsLibrary::Identity>::Instance();
    m_pInverse =
        inverse != nullptr ? inverse : &Math::TFunction<&Math::FunctionsLibrary::Identity>::Instance();
    m_configChangedEvent.Notify();
}

void CParamViewerConfig::SetLogScale(bool logScale)
{
    if (logScale == m_bLogScale)
        return;
    m_bLogScale = logScale;
    m_configChangedEvent.Notify();
}

void CParamViewerConfig::SetZoom(float zoom)
{
    // An infinite zoom would turn every position into NaN.
    if (!std::isfinite(zoom) || zoom == m_fZoom)
        return;
    m_fZoom = zoom < 1.0f ? 1.0f : zoom;
    m_fOffsetTerm = (m_fZoom - 1.0f) * m_fOffset;
    m_fInvZoom = 1.0f / m_fZoom;
    m_zoomChangedEvent.Notify();
    m_configChangedEvent.Notify();
}

float CParamViewerConfig::GetZoom() const
{
    return m_fZoom;
}

void CParamViewerConfig::SetOffset(float offset)
{
    if (!std::isfinite(offset) || offset == m_fOffset)
        return;
    m_fOffset = offset;
    m_fOffsetTerm = (m_fZoom - 1.0f) * offset;
    m_offsetChangedEvent.Notify();
    m_configChangedEvent.Notify();
}

float CParamViewerConfig::GetOffset() const
{
    return m_fOffset;
}

void CParamViewerConfig::SetZoomPositions(bool zoomPositions)
{
    if (zoomPositions == m_bZoomPositions)
        return;
    m_bZoomPositions = zoomPositions;
    m_configChangedEvent.Notify();
}

bool CParamViewerConfig::IsZoomPositions() const
{
    return m_bZoomPositions;
}

void CParamViewerConfig::SetPositionsCount(int count)
{
    const int before = m_nPositionsCount;
    ApplyPositionsCount(count);
    if (m_nPositionsCount != before)
        m_configChangedEvent.Notify();
}

int CParamViewerConfig::GetPositionsCount() const
{
    // A continuous axis stays continuous at any zoom.
    if (m_bZoomPositions || m_nPositionsCount < 0)
        return m_nPositionsCount;
    return SaturateToInt((static_cast<double>(m_nPositionsCount) - 1.0) * m_fZoom + 1.0);
}

float CParamViewerConfig::GetVisiblePositionsCount() const
{
    if (m_nPositionsCount < 0)
        return -1.0f;
    return static_cast<float>(GetPositionsCount() - 1) * m_fInvZoom + 1.0f;
}

void CParamViewerConfig::RefreshPositions()
{
    SetPositionsCount(GetNaturalPositionsCount());
}

float CParamViewerConfig::GetDefaultPosition(bool clamp) const
{
    return ValueToPosition(clamp, m_pInfo->GetDefault());
}

float CParamViewerConfig::GetRangeStartPosition(bool clamp) const
{
    return ValueToPosition(clamp, m_bReversed ? m_pInfo->GetMax() : m_pInfo->GetMin());
}

float CParamViewerConfig::GetRangeEndPosition(bool clamp) const
{
    return ValueToPosition(clamp, m_bReversed ? m_pInfo->GetMin() : m_pInfo->GetMax());
}

float CParamViewerConfig::ValueToPosition(bool clamp, float value) const
{
    float fraction;
    if (m_bLogScale)
        fraction = m_fMin != 0.0f ? std::log(value / m_fMin) * m_fInvLogSpan : 0.0f;
    else
        fraction = (value - m_fMin) * m_fInvSpan;

    float u = m_pInverse->GetValue(fraction);
    if (m_bReversed)
        u = 1.0f - u;

    if (m_nPositionsCount != -1)
    {
        const int count = GetPositionsCount();
        const double steps = QuantizeSteps(u, count);
        u = static_cast<float>(count >= 2 ? steps / (count - 1) : steps);
    }

    float position = u * m_fZoom - m_fOffsetTerm;
    if (clamp)
    {
        if (position >= 1.0f)
            position = 1.0f;
        if (!(position > 0.0f))
            position = 0.0f;
    }
    return position;
}

float CParamViewerConfig::PositionToValue(float position) const
{
    float u = (position + m_fOffsetTerm) * m_fInvZoom;

    const int count = GetPositionsCount();
    if (count > 1)
        u = static_cast<float>(QuantizeSteps(u, count) / (count - 1));
    else if (count == 1)
        u = 0.0f;

    const float f = m_pForward->GetValue(m_bReversed ? 1.0f - u : u);

    // With a minimum of 0 the ratio is 1, so the logarithmic scale gives 0.
    const float value = m_bLogScale ? m_fMin * std::pow(m_fRangeRatio, f) : (m_fMax - m_fMin) * f + m_fMin;

    const int type = m_pInfo->GetType();
    if (type == kTypeReal)
        return value;
    if (type == kTypeBoolean || type == kTypeTwoState)
        return value > m_fMin + (m_fMax - m_fMin) * 0.5f ? m_fMax : m_fMin;
    const double rounded = value > 0.0f ? std::trunc(static_cast<double>(value) + 0.5)
                                        : std::trunc(static_cast<double>(value) - 0.5);
    return static_cast<float>(rounded);
}

Core::IEventProvider& CParamViewerConfig::GetConfigChangedEvent()
{
    return m_configChangedEvent;
}

Core::IEventProvider& CParamViewerConfig::GetZoomChangedEvent()
{
    return m_zoomChangedEvent;
}

Core::IEventProvider& CParamViewerConfig::GetOffsetChangedEvent()
{
    return m_offsetChangedEvent;
}

Core::IEventProvider& CParamViewerConfig::GetParamInfoChangedEvent()
{
    return m_paramInfoChangedEvent;
}

void CParamViewerConfig::ApplyPositionsCount(int count)
{
    if (m_pInfo->GetType() != kTypeReal)
    {
        const int natural = GetNaturalPositionsCount();
        if (count > natural || count < 0)
            count = natural;
    }
    if (count == 0)
        count = 1;
    else if (count < 0)
        count = -1;
    m_nPositionsCount = count;
}

void CParamViewerConfig::SetParamInfo(const Objects::IConstParamInfo& info)
{
    if (m_pInfo != nullptr)
        m_pInfo->GetInfoChangedEvent().RemoveListener(&m_infoListener);
    m_pInfo = &info;
    m_pInfo->GetInfoChangedEvent().AddListener(&m_infoListener);
    OnParamInfoChanged();
    m_paramInfoChangedEvent.Notify();
}

int CParamViewerConfig::GetNaturalPositionsCount() const
{
    switch (m_pInfo->GetType())
    {
    case kTypeInteger:
        return SaturateToInt(m_pInfo->GetMax() + 1.0f - m_pInfo->GetMin());
    case kTypeBoolean:
    case kTypeTwoState:
        return 2;
    default:
        return -1;
    }
}

void CParamViewerConfig::OnParamInfoChanged()
{
    int count = m_nPositionsCount;
    const int natural = GetNaturalPositionsCount();
    if (count == -1)
        count = natural;
    if (natural != -1 && natural < count)
        count = natural;
    ApplyPositionsCount(count);

    m_fMin = m_pInfo->GetMin();
    m_fMax = m_pInfo->GetMax();
    m_fInvSpan = 0.0f;
    m_fInvLogSpan = 0.0f;
    m_fRangeRatio = 1.0f;
    if (m_fMax - m_fMin != 0.0f)
        m_fInvSpan = 1.0f / (m_fMax - m_fMin);
    if (m_fMin != 0.0f)
    {
        m_fRangeRatio = m_fMax / m_fMin;
        if (m_fRangeRatio != 1.0f)
            m_fInvLogSpan = 1.0f / std::log(m_fRangeRatio);
    }
    m_configChangedEvent.Notify();
}

} // namespace Controls
} // namespace DataModel
} // namespace Zarvo
