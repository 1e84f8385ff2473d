#include "Zarvo/GUI/Native/MenuItemTarget.h"

#include "Platform/Display/Controls/MenuWindow.h"

namespace Zarvo
{
namespace GUI
{

void CMenuItemTarget::OnMenuItemSelected(const void* sender)
{
    if (!m_hMenuMember || !m_callbackMember)
        return;
    const int index = m_hMenuMember->IndexOfItem(static_cast<const Platform::Display::Controls::CMenuItem*>(sender));
    if (index >= 0)
        m_callbackMember->Execute(index);
}

} // namespace GUI
} // namespace Zarvo
