#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/EventProvider.h"

namespace Zarvo
{
namespace Core
{

// A stored enabled flag with its change event.
class CEnable : public IEnable
{
public:
    explicit CEnable(bool enabled = true);
    ~CEnable() override;

    CEnable(const CEnable&) = delete;
    CEnable& operator=(const CEnable&) = delete;

    bool IsEnabled() const override;
    IEventProvider& GetEnableChangedEvent() override;
    // Stores the flag and raises enable-changed, only when it changes.
    void SetEnabled(bool enabled) override;

private:
    bool m_bEnabled;
    CEventProvider m_enableChangedEvent;
};

} // namespace Core
} // namespace Zarvo
