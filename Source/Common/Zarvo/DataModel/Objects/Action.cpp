#include "Zarvo/DataModel/Objects/Action.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

CAction::CAction(Core::ICommand* command, int owned) : m_command(command, owned) {}

CAction::~CAction() = default;

bool CAction::IsEnabled() const
{
    return m_bEnabled;
}

Core::IEventProvider& CAction::GetEnableChangedEvent()
{
    return m_enableChangedEvent;
}

const IConstActionInfo& CAction::GetInfo() const
{
    return m_info;
}

void CAction::SetEnabled(bool enabled)
{
    if (enabled == m_bEnabled)
        return;
    m_bEnabled = enabled;
    m_enableChangedEvent.Notify();
}

void CAction::Execute()
{
    if (m_bEnabled && m_command.Get() != nullptr)
        m_command.Get()->Execute();
}

CActionInfo& CAction::GetEditableInfo()
{
    return m_info;
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
