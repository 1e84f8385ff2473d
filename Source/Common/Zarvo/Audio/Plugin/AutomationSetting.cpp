#include "Zarvo/Audio/Plugin/AutomationSetting.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

namespace
{

constexpr std::memory_order kAutomationRelaxed = std::memory_order_relaxed;

} // namespace

CAutomationSetting::CAutomationSetting() : m_bEnabled(true) {}

CAutomationSetting::CAutomationSetting(const IAutomationSetting& other) : m_bEnabled(other.IsEnabled()) {}

CAutomationSetting::CAutomationSetting(const CAutomationSetting& other) : CAutomationSetting()
{
    m_bEnabled.store(other.IsEnabled(), kAutomationRelaxed);
}

CAutomationSetting& CAutomationSetting::operator=(const CAutomationSetting& other)
{
    m_bEnabled.store(other.IsEnabled(), kAutomationRelaxed);
    return *this;
}

CAutomationSetting::~CAutomationSetting() = default;

bool CAutomationSetting::IsEnabled() const
{
    return m_bEnabled.load(kAutomationRelaxed);
}

Core::IEventProvider& CAutomationSetting::GetEnableChangedEvent()
{
    return m_enableChangedEvent;
}

void CAutomationSetting::SetEnabled(bool enabled)
{
    if (m_bEnabled.exchange(enabled, kAutomationRelaxed) != enabled)
        RaiseEvents();
}

Core::IEventProvider& CAutomationSetting::GetChangedEvent()
{
    return m_changedEvent;
}

void CAutomationSetting::RaiseEvents()
{
    m_enableChangedEvent.Notify();
    m_changedEvent.Notify();
}

bool CAutomationSetting::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool enabled = IsEnabled();
    bool result = stream.WriteInt("version", kRecordVersion);
    result = stream.WriteBool("enabled", enabled) && result;
    return result;
}

bool CAutomationSetting::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool before = IsEnabled();
    int version = 0;
    bool result = stream.ReadInt("version", version);
    bool enabled = before;
    result = stream.ReadBool("enabled", enabled) && result;
    m_bEnabled.store(enabled, kAutomationRelaxed);
    if (enabled != before)
        RaiseEvents();
    return result;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
