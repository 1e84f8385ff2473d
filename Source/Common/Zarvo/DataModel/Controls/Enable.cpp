#include "Zarvo/DataModel/Controls/Enable.h"

namespace Zarvo
{
namespace Core
{

CEnable::CEnable(bool enabled) : m_bEnabled(enabled) {}

CEnable::~CEnable() = default;

bool CEnable::IsEnabled() const
{
    return m_bEnabled;
}

IEventProvider& CEnable::GetEnableChangedEvent()
{
    return m_enableChangedEvent;
}

void CEnable::SetEnabled(bool enabled)
{
    if (enabled == m_bEnabled)
        return;
    m_bEnabled = enabled;
    m_enableChangedEvent.Notify();
}

} // namespace Core
} // namespace Zarvo
