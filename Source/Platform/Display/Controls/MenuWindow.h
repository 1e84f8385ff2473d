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

// Menus of the layer: a menu is a list of items, each with a title and an
// action; a menu window shows a menu above every normal window, under a
// control or at a point of the screen, and tracks the user's choice in a
// nested pump of the run loop.
namespace Platform::Display
{
class CView;
class CWindow;
struct EventRecord;
} // namespace Platform::Display

namespace Platform::Display::Controls
{

class CMenuItem
{
public:
    // Run with the item as the sender when the user chooses it.
    using Action = std::function<void(CMenuItem& sender)>;

    explicit CMenuItem(std::string title) : m_title(std::move(title)) {}

    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const char* title) { m_title = title ? title : ""; }
    // The item's kind and marks, as bits; a plain item has none.
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    const Action& GetAction() const { return m_action; }
    void SetAction(Action action) { m_action = std::move(action); }
    // Runs the action (a copy of it, so that the action may change or end
    // the item); nothing without one.
    void Perform();

private:
    std::string m_title;
    uint32_t m_flags = 0;
    Action m_action;
};

class CMenu
{
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Appends an item (a null title is empty); the menu owns it and it keeps
    // its address while it is in the menu.
    CMenuItem* AddItem(const char* title);
    // Null outside 0 to count - 1.
    CMenuItem* GetItem(int index) const;
    // The position of the item in this menu; -1 for another or null.
    int IndexOfItem(const CMenuItem* item) const;
    void RemoveAllItems() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<CMenuItem>> m_items;
};

// One showing of a menu: a borderless window above normal windows that
// paints the items (the highlighted one in the selection colour) and takes
// the pointer and the keyboard while it is tracked (it holds the input
// grab). The pointer highlights the item under it and a click on an item
// chooses it; the arrows move the highlight and Return chooses the
// highlighted item. Escape, a press outside the window, the owner window
// losing the key status or ending, and the anchor view ending or leaving
// its window dismiss the menu.
//
// The window takes a copy of the items' titles and flags when it is made,
// so that the menu may change or end while it shows; it runs no action:
// the caller maps the answered index to its item.
class CMenuWindow
{
public:
    // A hidden window for the menu's items in the font (retained; null: the
    // control font).
    CMenuWindow(const CMenu& menu, Graphics::CNativeFont* font);
    // Closes the window when it is still open.
    ~CMenuWindow();
    CMenuWindow(const CMenuWindow&) = delete;
    CMenuWindow& operator=(const CMenuWindow&) = delete;

    // Under the rectangle (the anchor's coordinates) and at least as wide as
    // it, or above it when the screen has no room below; kept on the screen.
    // The anchor's window is the owner.
    void PlaceBelow(CView& anchor, const SRect& rect);
    // The top-left corner at the point (screen coordinates), moved back onto
    // the screen when it would leave it. The key window is the owner.
    void PlaceAt(SPoint screenPoint);

    // Shows the window with the item highlighted (-1 or an index out of
    // range: none) and pumps the run loop in the modal mode until the user
    // chooses an item or dismisses the menu; the window is closed (its
    // memory goes at the end of the outermost dispatch) before this returns.
    // Answers the chosen index, -1 when dismissed or for an empty menu.
    int Track(int highlighted);

    // The window until the menu is closed; null afterwards.
    CWindow* GetWindow() const { return m_window; }
    int GetHighlightedIndex() const { return m_highlighted; }
    // An item's rectangle in the window's coordinates; empty out of range.
    SRect GetItemRect(int index) const;
    // The innermost menu window being tracked; null for none.
    static CMenuWindow* GetOpen();

private:
    class CListDelegate;
    class CFrameDelegate;
    friend class CListDelegate;
    friend class CFrameDelegate;

    struct SEntry
    {
        std::string title;
        uint32_t flags;
    };

    bool WindowAlive() const;
    int ItemAt(SPoint windowPoint) const;
    void Highlight(int index);
    void Finish(int chosen);
    bool StillWanted() const;
    void HandleKey(const EventRecord& event);
    void Draw(Graphics::CNativeContext* context);

    std::vector<SEntry> m_entries;
    Graphics::CNativeFont* m_font;
    std::unique_ptr<CListDelegate> m_listDelegate;
    std::unique_ptr<CFrameDelegate> m_frameDelegate;
    CWindow* m_window = nullptr;
    CView* m_anchor = nullptr;
    CWindow* m_owner = nullptr;
    bool m_ownerWasKey = false;
    CWindow* m_previousGrab = nullptr;
    CMenuWindow* m_previousOpen = nullptr;
    int m_itemHeight = 0;
    int m_naturalWidth = 0;
    int m_highlighted = -1;
    int m_result = -1;
    bool m_done = false;
};

} // namespace Platform::Display::Controls
