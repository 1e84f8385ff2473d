#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Geometry.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/GUI/Menu.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Display::Controls
{
class CMenu;
}

namespace Zarvo
{
namespace GUI
{

class CMenuItemTarget;
class IWidget;

// A menu on the display layer's menu model: one layer menu, whose items run
// this menu's OnItemSelected with their index through a menu-item target,
// and one record per item that runs an action or opens a sub-menu (null for
// separators and indexed items), so that entry i describes item i.
class CMenuBase : public virtual IMenu
{
public:
    explicit CMenuBase(const char* title);
    // Clear (not recursive), then the layer menu goes.
    ~CMenuBase() override;
    CMenuBase(const CMenuBase&) = delete;
    CMenuBase& operator=(const CMenuBase&) = delete;

    const char* GetTitle() override;
    void AddItem(DataModel::Objects::IConstAction* action, bool owned) override;
    void AddIndexedItem(const char* title) override;
    void AddSeparator() override;
    void AddSubMenu(IMenu* menu, bool owned) override;
    // Each entry is set to null as its record is released, so that a second
    // Clear (or the destructor's) finds nothing to release again.
    void Clear(bool recursive) override;
    void CheckItem(int index, bool check) override;
    void* GetNativeHandle() override;

    // The user chose the item at the index of this menu.
    virtual void OnItemSelected(int index) = 0;

protected:
    // The action of the item at the index as a command; null out of range,
    // for a separator or an indexed item, a sub-menu item, or after Clear.
    Core::ICommand* GetItemCommand(int index) const;

private:
    class CItemData
    {
    public:
        CItemData(CMenuBase& owner, int index, DataModel::Objects::IConstAction* action, IMenu* subMenu, int owned);
        CItemData(const CItemData&) = delete;
        CItemData& operator=(const CItemData&) = delete;

        // The item follows the action's enabled state.
        void OnEnableChanged();

        Core::TOwnership<DataModel::Objects::IConstAction> m_action;
        Core::TOwnership<IMenu> m_subMenu;
        Core::TCommand<CItemData> m_enableListener;
        int m_index;
        CMenuBase& m_owner;
    };

    void SetItemEnabled(int index, bool enabled);

    std::string m_title;
    std::unique_ptr<Platform::Display::Controls::CMenu> m_menu;
    Core::TArgCommand<CMenuBase, int> m_ItemSelectedCommand;
    std::unique_ptr<CMenuItemTarget> m_target;
    std::vector<CItemData*> m_Items;
};

// A titled menu, used as a sub-menu: choosing an item runs its action.
class CMenu : public CMenuBase
{
public:
    explicit CMenu(const char* title);
    void OnItemSelected(int index) override;
};

// An untitled menu that pops up at a point of the screen, modal until the
// user chooses an item or dismisses it.
class CPopupMenu : public CMenuBase
{
public:
    CPopupMenu();
    // Runs the item's action (if any), then records the index.
    void OnItemSelected(int index) override;
    // Shows the menu with its top-left corner at the point (screen
    // coordinates; moved to stay on the screen), the anchor's window as its
    // owner, and tracks it in a nested modal pump. The chosen item's action
    // has run when this returns. Answers the chosen item's index, or -1 when
    // the menu was dismissed or an item of a sub-menu was chosen (that
    // sub-menu ran the item's action).
    int Popup(IWidget* anchor, const Core::C2DPoint& point);

private:
    int m_ChosenIndex = -1;
};

} // namespace GUI
} // namespace Zarvo
