#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/DataModel/Objects/ActionInfo.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/Identifier.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// A command that a user triggers from a menu item, a button or a skin
// element, with an enabled state and a description.
class IConstAction : public virtual Core::IConstEnable, public virtual Core::ICommand
{
public:
    virtual const IConstActionInfo& GetInfo() const = 0;
};

class IAction : public virtual IConstAction, public virtual Core::IEnable
{
};

// Runs the command it holds, only while enabled; a new action is enabled.
// Execute reports and raises nothing; without a command it does nothing.
class CAction : public virtual IAction
{
public:
    // owned 1: the action deletes the command with itself.
    CAction(Core::ICommand* command, int owned);
    ~CAction() override;

    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEvent() override;
    const IConstActionInfo& GetInfo() const override;
    // Raises enable-changed only on a change.
    void SetEnabled(bool enabled) override;
    void Execute() override;

    // The description, for the owner to name.
    CActionInfo& GetEditableInfo();

private:
    CActionInfo m_info;
    Core::TOwnership<Core::ICommand> m_command;
    Core::CEventProvider m_enableChangedEvent;
    bool m_bEnabled = true;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::IID_IConstAction, Zarvo::DataModel::Objects::IConstAction)
