#pragma once

#include "Platform/Display/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Graphics
{
class CNativeContext;
class CNativeFont;
} // namespace Platform::Graphics

// Menus of the layer: a menu is a list of items, each with a title, flags
// (separator, disabled, checked), an optional sub-menu and an action; a menu
// window shows a menu above every normal window, under a control or at a
// point of the screen, and tracks the user's choice in a nested pump of the
// run loop.
namespace Platform::Display
{
class CView;
class CWindow;
struct EventRecord;
} // namespace Platform::Display

namespace Platform::Display::Controls
{

class CMenu;

// The kind and marks of an item, as bits of its flags.
enum EMenuItemFlag : uint32_t
{
    // A dividing line: never highlighted or chosen; it keeps its index.
    kMenuItemSeparator = 1u << 0,
    // Shown in the disabled colour; never highlighted or chosen.
    kMenuItemDisabled = 1u << 1,
    // A check mark before the title.
    kMenuItemChecked = 1u << 2,
};

class CMenuItem
{
public:
    // Run with the item as the sender when the user chooses it.
    using Action = std::function<void(CMenuItem& sender)>;

    explicit CMenuItem(std::string title) : m_title(std::move(title)) {}

    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const char* title);
    // The item's kind and marks (EMenuItemFlag bits); a plain item has none.
    // A change shows at once in the menu windows that show the item.
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags);
    bool IsSeparator() const { return (m_flags & kMenuItemSeparator) != 0; }
    // Neither a separator nor disabled.
    bool IsSelectable() const { return (m_flags & (kMenuItemSeparator | kMenuItemDisabled)) == 0; }
    // The menu that the item opens to its right (not owned; null for none).
    // Choosing the item itself then opens that menu instead of ending.
    CMenu* GetSubmenu() const { return m_submenu; }
    void SetSubmenu(CMenu* submenu);
    const Action& GetAction() const { return m_action; }
    void SetAction(Action action) { m_action = std::move(action); }
    // Runs the action (a copy of it, so that the action may change or end
    // the item); nothing without one.
    void Perform();

private:
    friend class CMenu;
    void Changed();

    std::string m_title;
    uint32_t m_flags = 0;
    CMenu* m_submenu = nullptr;
    CMenu* m_menu = nullptr;
    Action m_action;
};

class CMenu
{
public:
    // Told of the changes of a menu while it is registered (a menu window
    // that shows the menu registers itself).
    class IObserver
    {
    public:
        // The item at the index changed its title, flags or sub-menu.
        virtual void MenuItemChanged(const CMenu& menu, int index) = 0;
        // The menu lost its items or is ending: the observer lets it go.
        virtual void MenuDetached(const CMenu& menu) = 0;

    protected:
        ~IObserver() = default;
    };

    CMenu() = default;
    // Detaches its observers.
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Appends an item (a null title is empty); the menu owns it and it keeps
    // its address while it is in the menu.
    CMenuItem* AddItem(const char* title);
    // Appends a separator item.
    CMenuItem* AddSeparator();
    // Null outside 0 to count - 1.
    CMenuItem* GetItem(int index) const;
    // The position of the item in this menu; -1 for another or null.
    int IndexOfItem(const CMenuItem* item) const;
    // Detaches the observers, then ends every item.
    void RemoveAllItems();

    // An observer registered twice is told once; removing an unknown one
    // does nothing.
    void AddObserver(IObserver* observer) const;
    void RemoveObserver(IObserver* observer) const;

private:
    friend class CMenuItem;
    void ItemChanged(const CMenuItem* item);
    void DetachObservers();

    std::vector<std::unique_ptr<CMenuItem>> m_items;
    mutable std::vector<IObserver*> m_observers;
};

// One showing of a menu: a borderless window above normal windows that
// paints the items (the highlighted one in the selection colour, disabled
// ones in the disabled colour, check marks before the titles, an arrow
// after the title of an item with a sub-menu) and takes the pointer and the
// keyboard while it is tracked (it holds the input grab). The pointer
// highlights the item under it and a click on an item chooses it; an item
// with a sub-menu opens that menu in a further window at its right (a child
// window of the first, so that it gets its own input under the grab). The
// arrows move the highlight past separators and disabled items, Right opens
// the highlighted item's sub-menu, Left closes the innermost sub-menu, and
// Return chooses the highlighted item (or opens its sub-menu). Escape, a
// press outside the windows, the owner window losing the key status or
// ending, and the anchor view ending or leaving its window dismiss the menu.
//
// The window takes a copy of the items' titles and flags when it shows a
// menu and follows their changes while the menu lives, so that an item can
// be enabled while it shows and the menu may end under it; it runs no
// action: the caller maps the answer to its item.
class CMenuWindow : private CMenu::IObserver
{
public:
    // A hidden window for the menu's items in the font (retained; null: the
    // control font).
    CMenuWindow(const CMenu& menu, Graphics::CNativeFont* font);
    // Closes the windows that are still open.
    ~CMenuWindow();
    CMenuWindow(const CMenuWindow&) = delete;
    CMenuWindow& operator=(const CMenuWindow&) = delete;

    // Under the rectangle (the anchor's coordinates) and at least as wide as
    // it, or above it when the screen has no room below; kept on the screen.
    // The anchor's window is the owner.
    void PlaceBelow(CView& anchor, const SRect& rect);
    // The top-left corner at the point (screen coordinates), moved back onto
    // the screen when it would leave it: left of the screen's right edge, and
    // above the point when there is no room below. The anchor, when given,
    // must stay in its window while the menu shows and its window is the
    // owner; without one the key window is.
    void PlaceAt(SPoint screenPoint, CView* anchor = nullptr);

    // Shows the window with the item highlighted (-1, an index out of range
    // or an item that cannot be chosen: none) and pumps the run loop in the
    // modal mode until the user chooses an item or dismisses the menu; the
    // windows are closed (their memory goes at the end of the outermost
    // dispatch) before this returns. Answers the chosen index of this menu;
    // -1 when dismissed, for an empty menu, or when the item chosen belongs
    // to a sub-menu (GetChosenItem tells which).
    int Track(int highlighted);
    // After Track: the item chosen at any depth while its menu still has it;
    // null when the menu was dismissed.
    CMenuItem* GetChosenItem() const;

    // The menu shown at a depth (0: this menu, 1: its open sub-menu, ...).
    int GetDepth() const { return static_cast<int>(m_levels.size()); }
    // A depth's window while the menu is tracked; null afterwards or for a
    // depth not shown.
    CWindow* GetWindow(int depth = 0) const;
    int GetHighlightedIndex(int depth = 0) const;
    // An item's rectangle in its window's coordinates; empty out of range.
    SRect GetItemRect(int index, int depth = 0) const;
    // What a depth shows: its number of items, and an item's title and flags
    // (0 and empty out of range).
    int GetItemCount(int depth = 0) const;
    std::string GetItemTitle(int index, int depth = 0) const;
    uint32_t GetItemFlags(int index, int depth = 0) const;
    // The innermost menu window being tracked; null for none.
    static CMenuWindow* GetOpen();

private:
    class CLevel;
    friend class CLevel;

    void MenuItemChanged(const CMenu& menu, int index) override;
    void MenuDetached(const CMenu& menu) override;
    void Observe(const CMenu* menu);
    void StopObserving();

    CLevel* Level(int depth) const;
    bool WindowAlive() const;
    void OpenSubmenu(int depth, int index, bool highlightFirst);
    void CloseDeeperThan(int depth);
    void Pointer(int type, SPoint screenPoint);
    void PointerLeft(int depth);
    void Highlight(int depth, int index);
    void Finish(int depth, int chosen);
    bool StillWanted() const;
    void HandleKey(const EventRecord& event);

    Graphics::CNativeFont* m_font;
    int m_itemHeight = 0;
    std::vector<std::unique_ptr<CLevel>> m_levels;
    // Levels closed while the menu runs; freed with the menu window, since a
    // level may close while one of its own handlers runs.
    std::vector<std::unique_ptr<CLevel>> m_closedLevels;
    std::vector<const CMenu*> m_observed;
    CView* m_anchor = nullptr;
    CWindow* m_owner = nullptr;
    bool m_ownerWasKey = false;
    CWindow* m_previousGrab = nullptr;
    CMenuWindow* m_previousOpen = nullptr;
    int m_result = -1;
    const CMenu* m_chosenMenu = nullptr;
    int m_chosenIndex = -1;
    bool m_done = false;
};

} // namespace Platform::Display::Controls
