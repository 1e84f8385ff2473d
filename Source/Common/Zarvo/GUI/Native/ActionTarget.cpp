#include "Zarvo/GUI/Native/ActionTarget.h"

#include "Zarvo/Core/Command.h"

namespace Zarvo
{
namespace GUI
{

void COSXActionTarget::OnAction(void*)
{
    if (m_callbackMember)
        m_callbackMember->Execute();
}

namespace Native
{

COSXActionTarget* CreateActionTarget(Core::ICommand* command)
{
    return new COSXActionTarget(command);
}

void ReleaseActionTarget(COSXActionTarget* target)
{
    delete target;
}

} // namespace Native
} // namespace GUI
} // namespace Zarvo
