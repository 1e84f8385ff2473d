#pragma once

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{
class IConstAction;
}
} // namespace DataModel

namespace GUI
{

// A menu that callers fill with items, separators and sub-menus. Items are
// only appended; an item's index is its position, separators included, and
// never changes. User-interface thread only.
class IMenu
{
public:
    // The menu's title (a sub-menu's item shows it); valid while the menu
    // lives and its title is unchanged.
    virtual const char* GetTitle() = 0;
    // Appends an item titled with the action's name at this moment that runs
    // the action when chosen, enabled while the action is; owned: the menu
    // deletes the action. A null action adds nothing.
    virtual void AddItem(DataModel::Objects::IConstAction* action, bool owned) = 0;
    // Appends an item that runs nothing; its choice is only reported by index.
    virtual void AddIndexedItem(const char* title) = 0;
    virtual void AddSeparator() = 0;
    // Appends an item that opens the menu; owned: this menu deletes it. A
    // sub-menu added without ownership must outlive this menu. A null menu
    // adds nothing.
    virtual void AddSubMenu(IMenu* menu, bool owned) = 0;
    // Releases every item's record (recursive: the sub-menus' records first):
    // listeners removed, owned actions and sub-menus deleted. The items stay
    // and run nothing any more.
    virtual void Clear(bool recursive) = 0;
    // Sets or clears the check mark of the item; nothing without an item.
    virtual void CheckItem(int index, bool check) = 0;
    // The display layer's menu (a Platform::Display::Controls::CMenu).
    virtual void* GetNativeHandle() = 0;
    virtual ~IMenu() = default;
};

} // namespace GUI
} // namespace Zarvo
