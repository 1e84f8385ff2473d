#pragma once

#include <atomic>

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/MTEventProvider.h"
#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/Serializable.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// Whether an output parameter is reported to the host as automation.
class IAutomationSetting : public virtual Core::IEnable
{
public:
    // Raised after the flag changed, after the enable-changed event.
    virtual Core::IEventProvider& GetChangedEvent() = 0;
};

// The stored flag, enabled when new. SetEnabled raises enable-changed and
// then changed when the flag changes, nothing otherwise. The audio thread
// reads the flag while the editor writes it: it is a lock-free atomic
// (relaxed order), and the events are multi-threaded providers.
//
// Record (named values, in this order): "version" 1, "enabled".
class CAutomationSetting : public virtual IAutomationSetting, public virtual Serialization::ISerializable
{
public:
    // The "version" this class writes and knows how to read.
    static constexpr int kRecordVersion = 1;

    CAutomationSetting();
    // The flag of the source; the events start without listeners.
    explicit CAutomationSetting(const IAutomationSetting& other);
    CAutomationSetting(const CAutomationSetting& other);
    // Copies the flag without raising any event (collections copy their
    // elements with it).
    CAutomationSetting& operator=(const CAutomationSetting& other);
    ~CAutomationSetting() override;

    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEvent() override;
    void SetEnabled(bool enabled) override;
    Core::IEventProvider& GetChangedEvent() override;

    // Writes "version" 1 and "enabled"; the AND of both writes.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads "enabled" over the flag (a missing one keeps it); when the flag
    // changed, raises enable-changed and then changed. The AND of the reads
    // of "version" and "enabled".
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    void RaiseEvents();

    std::atomic<bool> m_bEnabled;
    System::CMTEventProvider m_enableChangedEvent;
    System::CMTEventProvider m_changedEvent;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
