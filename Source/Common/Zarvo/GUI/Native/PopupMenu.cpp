#include "Zarvo/GUI/Native/PopupMenu.h"

#include "Zarvo/DataModel/Objects/Action.h"
#include "Zarvo/GUI/GUIObject.h"
#include "Zarvo/GUI/Native/Conversions.h"
#include "Zarvo/GUI/Native/MenuItemTarget.h"

#include "Platform/Display/Controls/MenuWindow.h"
#include "Platform/Display/View.h"

namespace Zarvo
{
namespace GUI
{

namespace Controls = Platform::Display::Controls;
using DataModel::Objects::IConstAction;

// ---- Records ------------------------------------------------------------------

CMenuBase::CItemData::CItemData(CMenuBase& owner, int index, IConstAction* action, IMenu* subMenu, int owned)
    : m_action(action, owned), m_subMenu(subMenu, owned), m_enableListener(&CItemData::OnEnableChanged, this),
      m_index(index), m_owner(owner)
{
}

void CMenuBase::CItemData::OnEnableChanged()
{
    if (IConstAction* action = m_action.Get())
        m_owner.SetItemEnabled(m_index, action->IsEnabled());
}

// ---- Menu base ----------------------------------------------------------------

CMenuBase::CMenuBase(const char* title)
    : m_title(title ? title : ""), m_menu(std::make_unique<Controls::CMenu>()),
      m_ItemSelectedCommand(&CMenuBase::OnItemSelected, this),
      m_target(std::make_unique<CMenuItemTarget>(&m_ItemSelectedCommand, nullptr))
{
    m_target->SetMenu(m_menu.get());
}

CMenuBase::~CMenuBase()
{
    Clear(false);
    m_Items.clear();
    m_target->SetMenu(nullptr);
}

const char* CMenuBase::GetTitle() { return m_title.c_str(); }

void* CMenuBase::GetNativeHandle() { return m_menu.get(); }

void CMenuBase::AddItem(IConstAction* action, bool owned)
{
    if (!action)
        return;
    // The name at this moment; a later change does not reach the item.
    const char* name = action->GetInfo().GetName();
    Controls::CMenuItem* item = m_menu->AddItem(name);
    CMenuItemTarget* target = m_target.get();
    item->SetAction([target](Controls::CMenuItem& sender) { target->OnMenuItemSelected(&sender); });
    auto* record = new CItemData(*this, static_cast<int>(m_Items.size()), action, nullptr, owned ? 1 : 0);
    action->GetEnableChangedEvent().AddListener(&record->m_enableListener);
    m_Items.push_back(record);
    SetItemEnabled(static_cast<int>(m_Items.size()) - 1, action->IsEnabled());
}

void CMenuBase::AddIndexedItem(const char* title)
{
    Controls::CMenuItem* item = m_menu->AddItem(title);
    CMenuItemTarget* target = m_target.get();
    item->SetAction([target](Controls::CMenuItem& sender) { target->OnMenuItemSelected(&sender); });
    m_Items.push_back(nullptr);
}

void CMenuBase::AddSeparator()
{
    m_menu->AddSeparator();
    m_Items.push_back(nullptr);
}

void CMenuBase::AddSubMenu(IMenu* menu, bool owned)
{
    if (!menu)
        return;
    // Choosing the item opens the sub-menu, whose own items run the
    // sub-menu's OnItemSelected; the item reports itself only once Clear has
    // taken its sub-menu away.
    Controls::CMenuItem* item = m_menu->AddItem(menu->GetTitle());
    CMenuItemTarget* target = m_target.get();
    item->SetAction([target](Controls::CMenuItem& sender) { target->OnMenuItemSelected(&sender); });
    item->SetSubmenu(static_cast<Controls::CMenu*>(menu->GetNativeHandle()));
    m_Items.push_back(new CItemData(*this, static_cast<int>(m_Items.size()), nullptr, menu, owned ? 1 : 0));
}

void CMenuBase::Clear(bool recursive)
{
    for (size_t i = 0; i < m_Items.size(); ++i)
    {
        CItemData* record = m_Items[i];
        if (!record)
            continue;
        m_Items[i] = nullptr;
        if (recursive && record->m_subMenu.Get())
            record->m_subMenu.Get()->Clear(true);
        if (IConstAction* action = record->m_action.Get())
            action->GetEnableChangedEvent().RemoveListener(&record->m_enableListener);
        if (record->m_subMenu.Get())
        {
            // The item no longer opens a menu that may be gone.
            if (Controls::CMenuItem* item = m_menu->GetItem(static_cast<int>(i)))
                item->SetSubmenu(nullptr);
        }
        record->m_subMenu.Reset();
        record->m_action.Reset();
        delete record;
    }
}

void CMenuBase::CheckItem(int index, bool check)
{
    Controls::CMenuItem* item = m_menu->GetItem(index);
    if (!item)
        return;
    const uint32_t flags = item->GetFlags();
    item->SetFlags(check ? flags | Controls::kMenuItemChecked : flags & ~Controls::kMenuItemChecked);
}

void CMenuBase::SetItemEnabled(int index, bool enabled)
{
    Controls::CMenuItem* item = m_menu->GetItem(index);
    if (!item)
        return;
    const uint32_t flags = item->GetFlags();
    item->SetFlags(enabled ? flags & ~Controls::kMenuItemDisabled : flags | Controls::kMenuItemDisabled);
}

Core::ICommand* CMenuBase::GetItemCommand(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_Items.size()))
        return nullptr;
    const CItemData* record = m_Items[static_cast<size_t>(index)];
    if (!record || !record->m_action.Get())
        return nullptr;
    return record->m_action.Get();
}

// ---- Menus ----------------------------------------------------------------------

CMenu::CMenu(const char* title) : CMenuBase(title) {}

void CMenu::OnItemSelected(int index)
{
    if (Core::ICommand* command = GetItemCommand(index))
        command->Execute();
}

CPopupMenu::CPopupMenu() : CMenuBase("") {}

void CPopupMenu::OnItemSelected(int index)
{
    if (Core::ICommand* command = GetItemCommand(index))
        command->Execute();
    m_ChosenIndex = index;
}

int CPopupMenu::Popup(IWidget* anchor, const Core::C2DPoint& point)
{
    m_ChosenIndex = -1;
    // The anchor's view (a handle of another kind, or none, acts as no anchor).
    void* handle = anchor ? anchor->GetNativeHandle() : nullptr;
    auto* view = static_cast<Platform::Display::CView*>(Native::AsNSView(handle));
    Controls::CMenuItem* chosen = nullptr;
    {
        // Screen coordinates of the framework and of the layer are the same
        // (top-left origin), so the point needs no conversion.
        Controls::CMenuWindow window(*static_cast<Controls::CMenu*>(GetNativeHandle()), nullptr);
        window.PlaceAt(Platform::Display::SPoint{point.x, point.y}, view);
        window.Track(-1);
        chosen = window.GetChosenItem();
    }
    // The windows are closed: the action may show windows of its own.
    if (chosen)
        chosen->Perform();
    return m_ChosenIndex;
}

} // namespace GUI
} // namespace Zarvo
