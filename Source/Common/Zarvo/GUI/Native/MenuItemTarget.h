#pragma once

#include "Zarvo/Core/Command.h"

namespace Platform::Display::Controls
{
class CMenu;
}

namespace Zarvo
{
namespace GUI
{

// Turns the choice of a menu item into a command taking the item's index:
// OnMenuItemSelected looks the sending item up in the menu it holds and runs
// the command with the index. The target owns neither the command nor the
// menu; whoever makes the target owns it. Each plug-in library has its own
// (hidden symbols); nothing is registered process-wide.
class CMenuItemTarget
{
public:
    using Menu = Platform::Display::Controls::CMenu;

    CMenuItemTarget(Core::TIArgCommand<int>* command, Menu* menu) : m_callbackMember(command), m_hMenuMember(menu) {}

    CMenuItemTarget(const CMenuItemTarget&) = delete;
    CMenuItemTarget& operator=(const CMenuItemTarget&) = delete;

    // The menu in which the sender is looked up; null makes the target idle.
    void SetMenu(Menu* menu) { m_hMenuMember = menu; }
    Menu* GetMenu() const { return m_hMenuMember; }
    Core::TIArgCommand<int>* GetCommand() const { return m_callbackMember; }

    // The sender is the chosen item (a Platform::Display::Controls::CMenuItem).
    // Nothing without a menu or a command, or when the sender is not an item
    // of the menu; otherwise the command runs with the item's index.
    void OnMenuItemSelected(const void* sender);

private:
    Core::TIArgCommand<int>* m_callbackMember;
    Menu* m_hMenuMember;
};

} // namespace GUI
} // namespace Zarvo
