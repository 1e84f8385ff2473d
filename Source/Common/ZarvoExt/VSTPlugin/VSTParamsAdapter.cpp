#include "ZarvoExt/VSTPlugin/VSTParamsAdapter.h"

#include <cmath>

#include "Zarvo/DataModel/ObjectInfo.h"

namespace ZarvoExt
{
namespace VSTPlugin
{

using Zarvo::DataModel::Objects::IConstParamInfo;

namespace
{

// Equality of the adapters' comparisons: a NaN on either side counts as
// equal, so that a NaN is never stored and never passed on.
bool SameValue(float a, float b)
{
    return std::isnan(a) || std::isnan(b) || a == b;
}

// The description shown while an adapter is not bound to one.
const IConstParamInfo& BlankDescription()
{
    static const Zarvo::DataModel::Objects::CParamInfo blank;
    return blank;
}

} // namespace

float NormalizeParamValue(const IConstParamInfo& info, float value)
{
    const float min = info.GetMin();
    const float max = info.GetMax();
    const float r = max != min ? 1.0f / (max - min) : 0.0f;
    return (value - min) * r;
}

float DenormalizeParamValue(const IConstParamInfo& info, float normalized)
{
    const float min = info.GetMin();
    return (info.GetMax() - min) * normalized + min;
}

CVSTParamAdapter::CVSTParamAdapter()
    : m_bHostNotification(true), m_nVSTNumber(0), m_nDescriptionIndex(0), m_pEffect(nullptr),
      m_pDescriptions(nullptr), m_bCapturing(false), m_fValue(0.0f)
{
}

CVSTParamAdapter::~CVSTParamAdapter() = default;

void CVSTParamAdapter::Bind(AudioEffect* effect, int vstNumber, int descriptionIndex,
                            const IParamDescriptions* descriptions)
{
    m_pEffect = effect;
    m_nVSTNumber = vstNumber;
    m_nDescriptionIndex = descriptionIndex;
    m_pDescriptions = descriptions;
    // The value starts at the description's minimum, which the effect's
    // normalised 0 stands for (also when the range is empty).
    m_fValue.store(GetInfo().GetMin(), std::memory_order_relaxed);
}

Zarvo::Core::IEventProvider& CVSTParamAdapter::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

float CVSTParamAdapter::GetValue() const
{
    return m_fValue.load(std::memory_order_relaxed);
}

const Zarvo::DataModel::IConstObjectInfo& CVSTParamAdapter::GetObjectInfo() const
{
    return GetInfo();
}

const IConstParamInfo& CVSTParamAdapter::GetInfo() const
{
    if (m_pDescriptions == nullptr || m_nDescriptionIndex < 0 ||
        m_nDescriptionIndex >= m_pDescriptions->GetCount())
        return BlankDescription();
    return m_pDescriptions->GetAt(m_nDescriptionIndex);
}

void CVSTParamAdapter::SetValue(float value)
{
    if (SameValue(value, GetValue()))
        return;
    m_fValue.store(value, std::memory_order_relaxed);
    const float normalized = NormalizeParamValue(GetInfo(), value);
    if (m_pEffect != nullptr)
    {
        if (GetHostNotification() && IsCapturing())
            m_pEffect->setParameterAutomated(m_nVSTNumber, normalized);
        else
            m_pEffect->setParameter(m_nVSTNumber, normalized);
    }
    m_valueChangedEvent.Notify();
}

void CVSTParamAdapter::StoreValue(float value)
{
    if (SameValue(value, GetValue()))
        return;
    m_fValue.store(value, std::memory_order_relaxed);
    m_valueChangedEvent.Notify();
}

void CVSTParamAdapter::SetNormalizedValue(float normalized)
{
    const IConstParamInfo& info = GetInfo();
    const float stored = GetValue();
    if (SameValue(normalized, NormalizeParamValue(info, stored)))
        return;
    const float value = DenormalizeParamValue(info, normalized);
    if (SameValue(value, stored))
        return;
    m_fValue.store(value, std::memory_order_relaxed);
    m_valueChangedEvent.Notify();
}

void CVSTParamAdapter::StartCapture()
{
    if (m_bCapturing.exchange(true))
        return;
    if (m_pEffect != nullptr)
        m_pEffect->beginEdit(m_nVSTNumber);
    m_captureStartedEvent.Notify();
}

void CVSTParamAdapter::StopCapture()
{
    if (!m_bCapturing.exchange(false))
        return;
    if (m_pEffect != nullptr)
        m_pEffect->endEdit(m_nVSTNumber);
    m_captureEndedEvent.Notify();
}

bool CVSTParamAdapter::IsCapturing() const
{
    return m_bCapturing.load(std::memory_order_relaxed);
}

Zarvo::Core::IEventProvider& CVSTParamAdapter::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Zarvo::Core::IEventProvider& CVSTParamAdapter::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

CVSTParamsAdapter::~CVSTParamsAdapter() = default;

CConstVSTParamsAdapter::~CConstVSTParamsAdapter() = default;

} // namespace VSTPlugin
} // namespace ZarvoExt
