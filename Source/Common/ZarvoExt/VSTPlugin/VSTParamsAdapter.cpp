#include "ZarvoExt/VSTPlugin/VSTParamsAdapter.h"

#include <cmath>
#include <cstring>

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

uint64_t CParamWord::Pack(float normalized, float units)
{
    uint32_t n = 0;
    uint32_t u = 0;
    std::memcpy(&n, &normalized, sizeof n);
    std::memcpy(&u, &units, sizeof u);
    return static_cast<uint64_t>(n) | static_cast<uint64_t>(u) << 32;
}

float CParamWord::Normalized(uint64_t word)
{
    const uint32_t n = static_cast<uint32_t>(word);
    float normalized = 0.0f;
    std::memcpy(&normalized, &n, sizeof normalized);
    return normalized;
}

float CParamWord::Units(uint64_t word)
{
    const uint32_t u = static_cast<uint32_t>(word >> 32);
    float units = 0.0f;
    std::memcpy(&units, &u, sizeof units);
    return units;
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

bool CVSTParamAdapter::StoreValue(float value, ERaise raise)
{
    if (SameValue(value, GetValue()))
        return false;
    m_fValue.store(value, std::memory_order_relaxed);
    return RaiseValueChanged(raise);
}

bool CVSTParamAdapter::SetNormalizedValue(float normalized, ERaise raise)
{
    const IConstParamInfo& info = GetInfo();
    const float stored = GetValue();
    if (SameValue(normalized, NormalizeParamValue(info, stored)))
        return false;
    const float value = DenormalizeParamValue(info, normalized);
    if (SameValue(value, stored))
        return false;
    m_fValue.store(value, std::memory_order_relaxed);
    return RaiseValueChanged(raise);
}

bool CVSTParamAdapter::RaiseOwed(ERaise raise)
{
    if (!m_bRaiseOwed.exchange(false, std::memory_order_acq_rel))
        return false;
    return RaiseValueChanged(raise);
}

bool CVSTParamAdapter::RaiseValueChanged(ERaise raise)
{
    if (raise == ERaise::Wait)
    {
        m_valueChangedEvent.Notify();
        return false;
    }
    if (m_valueChangedEvent.TryNotify())
        return false;
    // The value is stored before the flag is set: whoever takes the flag
    // raises the event with this value or a newer one.
    m_bRaiseOwed.store(true, std::memory_order_release);
    return true;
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
