#include "Platform/Display/Controls/MenuWindow.h"

#include "Platform/Display/Controls/Look.h"
#include "Platform/Display/Core.h"
#include "Platform/Display/Display.h"
#include "Platform/Display/RunLoop.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Platform/Graphics/Font.h"

#include <algorithm>
#include <cmath>

namespace Platform::Display::Controls
{

namespace
{

constexpr int kBorder = 1;
constexpr int kTextPadding = 8;
// The room before the titles when an item carries a check mark, and after
// them when an item opens a sub-menu.
constexpr int kCheckGutter = 20;
constexpr int kArrowGutter = 20;
constexpr int kMinItemHeight = 18;
constexpr int kSeparatorHeight = 9;
constexpr int kMenuMinWidth = 40;
// How long one turn of the nested pump waits for something to happen before
// the menu looks again whether it is still wanted.
constexpr int kPumpTimeoutMs = 50;

CMenuWindow*& OpenMenu()
{
    static CMenuWindow* open = nullptr;
    return open;
}

SPoint PointOf(const EventRecord& event)
{
    return SPoint{static_cast<int>(std::floor(event.windowX)), static_cast<int>(std::floor(event.windowY))};
}

// A tick centred in the rectangle, two pixels thick.
void DrawCheckMark(Graphics::CNativeContext* context, const SRect& rect, uint32_t colour)
{
    const int cx = rect.x + rect.width / 2;
    const int cy = rect.y + rect.height / 2;
    for (int i = 0; i < 4; ++i)
        FillRect(context, SRect{cx - 4 + i, cy - 1 + i, 2, 2}, colour);
    for (int i = 1; i < 7; ++i)
        FillRect(context, SRect{cx - 1 + i, cy + 2 - i, 2, 2}, colour);
}

// A small triangle pointing right, 5 pixels wide and 9 high, centred in the
// rectangle.
void DrawSubmenuArrow(Graphics::CNativeContext* context, const SRect& rect, uint32_t colour)
{
    const int x = rect.x + (rect.width - 5) / 2;
    const int cy = rect.y + rect.height / 2;
    for (int column = 0; column < 5; ++column)
    {
        const int half = 4 - column;
        FillRect(context, SRect{x + column, cy - half, 1, 2 * half + 1}, colour);
    }
}

} // namespace

// ---- Items and menus ----------------------------------------------------------

void CMenuItem::Perform()
{
    const Action action = m_action;
    if (action)
        action(*this);
}

void CMenuItem::SetTitle(const char* title)
{
    m_title = title ? title : "";
    Changed();
}

void CMenuItem::SetFlags(uint32_t flags)
{
    if (flags == m_flags)
        return;
    m_flags = flags;
    Changed();
}

void CMenuItem::SetSubmenu(CMenu* submenu)
{
    if (submenu == m_submenu)
        return;
    m_submenu = submenu;
    Changed();
}

void CMenuItem::Changed()
{
    if (m_menu)
        m_menu->ItemChanged(this);
}

CMenu::~CMenu() { DetachObservers(); }

CMenuItem* CMenu::AddItem(const char* title)
{
    m_items.push_back(std::make_unique<CMenuItem>(title ? title : ""));
    m_items.back()->m_menu = this;
    return m_items.back().get();
}

CMenuItem* CMenu::AddSeparator()
{
    CMenuItem* item = AddItem("");
    item->m_flags = kMenuItemSeparator;
    return item;
}

CMenuItem* CMenu::GetItem(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

int CMenu::IndexOfItem(const CMenuItem* item) const
{
    if (!item)
        return -1;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

void CMenu::RemoveAllItems()
{
    DetachObservers();
    m_items.clear();
}

void CMenu::AddObserver(IObserver* observer) const
{
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CMenu::RemoveObserver(IObserver* observer) const
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void CMenu::ItemChanged(const CMenuItem* item)
{
    const int index = IndexOfItem(item);
    if (index < 0)
        return;
    // An observer may go while it is told.
    const std::vector<IObserver*> observers = m_observers;
    for (IObserver* observer : observers)
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->MenuItemChanged(*this, index);
}

void CMenu::DetachObservers()
{
    std::vector<IObserver*> observers;
    observers.swap(m_observers);
    for (IObserver* observer : observers)
        observer->MenuDetached(*this);
}

// ---- One window of the menu ------------------------------------------------------

// The window of one menu of the chain (the menu, or an open sub-menu): it
// keeps the copies of the items and paints them; the pointer and the keys
// that reach it go to the menu window, which decides for the whole chain.
class CMenuWindow::CLevel : public CViewDelegate, public CWindowDelegate
{
public:
    struct SEntry
    {
        std::string title;
        uint32_t flags = 0;
        const CMenu* submenu = nullptr;
        int top = 0;
        int height = 0;
    };

    CLevel(CMenuWindow& owner, int depth, const CMenu* menu) : m_owner(owner), m_depth(depth), m_menu(menu)
    {
        int widest = 0;
        int y = kBorder;
        for (int i = 0; i < menu->GetItemCount(); ++i)
        {
            SEntry entry;
            Copy(*menu->GetItem(i), entry);
            entry.top = y;
            entry.height = (entry.flags & kMenuItemSeparator) ? kSeparatorHeight : owner.m_itemHeight;
            y += entry.height;
            m_marks = m_marks || (entry.flags & kMenuItemChecked);
            m_arrows = m_arrows || entry.submenu;
            if (!(entry.flags & kMenuItemSeparator))
                widest = std::max(widest, MeasureLabel(owner.m_font, entry.title.c_str()));
            m_entries.push_back(std::move(entry));
        }
        const int width = std::max(kMenuMinWidth, LeftGutter() + widest + RightGutter() + 2 * kBorder);
        m_window = CWindow::Create(SRect{0, 0, width, y + kBorder}, kWindowAboveNormal | kWindowPopUp, this);
        m_window->SetLevel(kWindowLevelAboveNormal);
        CView* list = m_window->GetContentView();
        list->SetDelegate(this);
        list->SetTracking(true);
    }

    ~CLevel() override { Close(); }

    void Close()
    {
        if (Alive())
        {
            CWindow* window = m_window;
            m_window = nullptr;
            window->Close();
        }
        m_window = nullptr;
    }

    bool Alive() const { return m_window && m_window->IsAlive(); }
    int Count() const { return static_cast<int>(m_entries.size()); }
    bool Selectable(int index) const
    {
        return index >= 0 && index < Count() &&
               !(m_entries[static_cast<size_t>(index)].flags & (kMenuItemSeparator | kMenuItemDisabled));
    }
    const CMenu* Submenu(int index) const
    {
        return index >= 0 && index < Count() ? m_entries[static_cast<size_t>(index)].submenu : nullptr;
    }

    // The next item that can be chosen from the index in the direction (+1,
    // -1); from -1 the first or the last. -1 for none.
    int NextSelectable(int from, int step) const
    {
        int i = from < 0 ? (step > 0 ? 0 : Count() - 1) : from + step;
        for (; i >= 0 && i < Count(); i += step)
            if (Selectable(i))
                return i;
        return -1;
    }

    SRect ItemRect(int index) const
    {
        if (index < 0 || index >= Count() || !Alive())
            return SRect{};
        const SEntry& entry = m_entries[static_cast<size_t>(index)];
        return SRect{kBorder, entry.top, m_window->GetFrame().width - 2 * kBorder, entry.height};
    }

    int ItemAt(SPoint windowPoint) const
    {
        for (int i = 0; i < Count(); ++i)
            if (ItemRect(i).Contains(windowPoint))
                return i;
        return -1;
    }

    // The item at the index follows its menu's item again.
    void Refresh(int index)
    {
        const CMenuItem* item = m_menu ? m_menu->GetItem(index) : nullptr;
        if (!item || index >= Count())
            return;
        Copy(*item, m_entries[static_cast<size_t>(index)]);
        if (m_highlighted == index && !Selectable(index))
            m_highlighted = -1;
        Redraw();
    }

    void Redraw()
    {
        if (Alive())
            m_window->GetContentView()->SetNeedsDisplay();
    }

    // View.
    void Draw(CView&, Graphics::CNativeContext* context, const SRect*, int) override
    {
        if (!Alive())
            return;
        const SRect bounds = m_window->GetContentView()->GetBounds();
        FillRect(context, bounds, kColourTextBackground);
        FrameRect(context, bounds, kColourBorder);
        for (int i = 0; i < Count(); ++i)
        {
            const SEntry& entry = m_entries[static_cast<size_t>(i)];
            const SRect item = ItemRect(i);
            if (entry.flags & kMenuItemSeparator)
            {
                FillRect(context, SRect{item.x + 4, item.y + item.height / 2, item.width - 8, 1}, kColourBorder);
                continue;
            }
            if (i == m_highlighted)
                FillRect(context, item, kColourSelection);
            const uint32_t colour = (entry.flags & kMenuItemDisabled) ? kColourTextDisabled : kColourText;
            if (entry.flags & kMenuItemChecked)
                DrawCheckMark(context, SRect{item.x, item.y, kCheckGutter, item.height}, colour);
            if (entry.submenu)
            {
                const SRect arrow{item.x + item.width - kArrowGutter, item.y, kArrowGutter, item.height};
                DrawSubmenuArrow(context, arrow, colour);
            }
            const SRect text{item.x + LeftGutter(), item.y, item.width - LeftGutter() - RightGutter(), item.height};
            DrawLabel(context, m_owner.m_font, entry.title.c_str(), text, colour);
        }
    }
    bool IsOpaque(CView&) override { return true; }
    bool AcceptsFirstMouse(CView&, const EventRecord*) override { return true; }
    void MouseEvent(CView&, const EventRecord& event) override { Pointer(event); }
    void TrackingEvent(CView&, const EventRecord& event) override
    {
        if (event.type == kEventMouseExited)
            m_owner.PointerLeft(m_depth);
        else
            m_owner.Pointer(kEventMouseMoved, ScreenPoint(event));
    }
    void KeyEvent(CView&, const EventRecord& event) override { m_owner.HandleKey(event); }

    // Window: never key; keys without a first responder and presses outside
    // every view (outside the windows, under the grab) end here.
    bool CanBecomeKeyWindow(CWindow&) override { return false; }
    void KeyEvent(CWindow&, const EventRecord& event) override { m_owner.HandleKey(event); }
    void MouseEvent(CWindow&, const EventRecord& event) override { Pointer(event); }
    void Dealloc(CWindow&) override { m_window = nullptr; }

    CMenuWindow& m_owner;
    const int m_depth;
    // The menu shown; null once it lost its items or ended.
    const CMenu* m_menu;
    std::vector<SEntry> m_entries;
    CWindow* m_window = nullptr;
    int m_highlighted = -1;

private:
    void Copy(const CMenuItem& item, SEntry& entry)
    {
        entry.title = item.GetTitle();
        entry.flags = item.GetFlags();
        entry.submenu = item.GetSubmenu();
        if (entry.submenu)
            m_owner.Observe(entry.submenu);
    }

    int LeftGutter() const { return m_marks ? kCheckGutter : kTextPadding; }
    int RightGutter() const { return m_arrows ? kArrowGutter : kTextPadding; }

    SPoint ScreenPoint(const EventRecord& event) const
    {
        return m_window ? m_window->ConvertToScreen(PointOf(event)) : PointOf(event);
    }
    void Pointer(const EventRecord& event)
    {
        if (Alive())
            m_owner.Pointer(event.type, ScreenPoint(event));
    }

    bool m_marks = false;
    bool m_arrows = false;
};

// ---- Menu window ----------------------------------------------------------------

CMenuWindow::CMenuWindow(const CMenu& menu, Graphics::CNativeFont* font) : m_font(font ? font : GetControlFont())
{
    if (m_font)
        Graphics::Retain(m_font);
    Graphics::CTextMetrics metrics;
    Graphics::MeasureTextLine(m_font, "Ag", metrics);
    m_itemHeight = std::max(kMinItemHeight, static_cast<int>(std::ceil(metrics.ascent + metrics.descent)) + 6);
    Observe(&menu);
    m_levels.push_back(std::make_unique<CLevel>(*this, 0, &menu));
}

CMenuWindow::~CMenuWindow()
{
    if (WindowAlive() && CWindow::GetInputGrab() == Level(0)->m_window)
        CWindow::SetInputGrab(nullptr);
    // The deepest first: each sub-menu window is a child of the first.
    while (!m_levels.empty())
        m_levels.pop_back();
    m_closedLevels.clear();
    StopObserving();
    if (OpenMenu() == this)
        OpenMenu() = m_previousOpen;
    if (m_font)
        Graphics::Release(m_font);
}

CMenuWindow* CMenuWindow::GetOpen() { return OpenMenu(); }

CMenuWindow::CLevel* CMenuWindow::Level(int depth) const
{
    return depth >= 0 && depth < GetDepth() ? m_levels[static_cast<size_t>(depth)].get() : nullptr;
}

bool CMenuWindow::WindowAlive() const { return !m_levels.empty() && m_levels.front()->Alive(); }

CWindow* CMenuWindow::GetWindow(int depth) const
{
    const CLevel* level = Level(depth);
    return level && level->Alive() ? level->m_window : nullptr;
}

int CMenuWindow::GetHighlightedIndex(int depth) const
{
    const CLevel* level = Level(depth);
    return level ? level->m_highlighted : -1;
}

SRect CMenuWindow::GetItemRect(int index, int depth) const
{
    const CLevel* level = Level(depth);
    return level ? level->ItemRect(index) : SRect{};
}

int CMenuWindow::GetItemCount(int depth) const
{
    const CLevel* level = Level(depth);
    return level ? static_cast<int>(level->m_entries.size()) : 0;
}

std::string CMenuWindow::GetItemTitle(int index, int depth) const
{
    const CLevel* level = Level(depth);
    if (!level || index < 0 || index >= static_cast<int>(level->m_entries.size()))
        return std::string();
    return level->m_entries[static_cast<size_t>(index)].title;
}

uint32_t CMenuWindow::GetItemFlags(int index, int depth) const
{
    const CLevel* level = Level(depth);
    if (!level || index < 0 || index >= static_cast<int>(level->m_entries.size()))
        return 0;
    return level->m_entries[static_cast<size_t>(index)].flags;
}

CMenuItem* CMenuWindow::GetChosenItem() const
{
    return m_chosenMenu ? m_chosenMenu->GetItem(m_chosenIndex) : nullptr;
}

void CMenuWindow::Observe(const CMenu* menu)
{
    if (!menu || std::find(m_observed.begin(), m_observed.end(), menu) != m_observed.end())
        return;
    m_observed.push_back(menu);
    menu->AddObserver(this);
}

void CMenuWindow::StopObserving()
{
    for (const CMenu* menu : m_observed)
        menu->RemoveObserver(this);
    m_observed.clear();
}

void CMenuWindow::MenuItemChanged(const CMenu& menu, int index)
{
    for (int depth = 0; depth < GetDepth(); ++depth)
    {
        CLevel* level = Level(depth);
        if (level->m_menu != &menu)
            continue;
        const bool opened = GetDepth() > depth + 1 && level->m_highlighted == index;
        const CMenu* before = level->Submenu(index);
        level->Refresh(index);
        // A sub-menu that its item no longer opens closes.
        if (opened && (level->m_highlighted != index || level->Submenu(index) != before))
        {
            CloseDeeperThan(depth);
            break;
        }
    }
}

void CMenuWindow::MenuDetached(const CMenu& menu)
{
    m_observed.erase(std::remove(m_observed.begin(), m_observed.end(), &menu), m_observed.end());
    if (m_chosenMenu == &menu)
        m_chosenMenu = nullptr;
    for (auto* levels : {&m_levels, &m_closedLevels})
        for (const std::unique_ptr<CLevel>& level : *levels)
        {
            if (level->m_menu == &menu)
                level->m_menu = nullptr;
            for (CLevel::SEntry& entry : level->m_entries)
                if (entry.submenu == &menu)
                    entry.submenu = nullptr;
        }
}

void CMenuWindow::PlaceBelow(CView& anchor, const SRect& rect)
{
    m_anchor = &anchor;
    CWindow* owner = anchor.GetWindow();
    if (!owner || !WindowAlive())
        return;
    CWindow* window = Level(0)->m_window;
    const SRect frame = window->GetFrame();
    const int width = std::max(frame.width, rect.width);
    const SPoint top = owner->ConvertToScreen(anchor.ConvertToWindow(SPoint{rect.x, rect.y}));
    const SRect screen = GetScreenFrame();
    int y = top.y + rect.height;
    if (y + frame.height > screen.y + screen.height && top.y - frame.height >= screen.y)
        y = top.y - frame.height;
    const int x = std::max(screen.x, std::min(top.x, screen.x + screen.width - width));
    window->SetFrame(SRect{x, y, width, frame.height});
}

void CMenuWindow::PlaceAt(SPoint screenPoint, CView* anchor)
{
    m_anchor = anchor;
    if (!WindowAlive())
        return;
    CWindow* window = Level(0)->m_window;
    const SRect frame = window->GetFrame();
    const SRect screen = GetScreenFrame();
    int x = screenPoint.x;
    int y = screenPoint.y;
    if (x + frame.width > screen.x + screen.width)
        x = screen.x + screen.width - frame.width;
    if (y + frame.height > screen.y + screen.height)
        y = screenPoint.y - frame.height;
    x = std::max(x, screen.x);
    y = std::max(y, screen.y);
    window->SetFrame(SRect{x, y, frame.width, frame.height});
}

int CMenuWindow::Track(int highlighted)
{
    CLevel* top = Level(0);
    if (!top || top->m_entries.empty() || !top->Alive() || m_done)
        return -1;
    // Nothing that ends while the menu runs is freed before it returns, so
    // that the owner and the anchor can still be asked whether they live.
    DispatchScope scope;
    m_owner = m_anchor ? m_anchor->GetWindow() : CWindow::GetKeyWindow();
    m_ownerWasKey = m_owner && m_owner->IsKeyWindow();
    top->m_highlighted = top->Selectable(highlighted) ? highlighted : -1;
    top->m_window->OrderFront();
    top->Redraw();
    m_previousGrab = CWindow::GetInputGrab();
    CWindow::SetInputGrab(top->m_window);
    m_previousOpen = OpenMenu();
    OpenMenu() = this;

    while (!m_done)
    {
        if (!StillWanted())
        {
            Finish(0, -1);
            break;
        }
        CRunLoop::Get().PumpOnce(kPumpTimeoutMs, kRunModeModal);
    }
    OpenMenu() = m_previousOpen;
    return m_result;
}

bool CMenuWindow::StillWanted() const
{
    if (!WindowAlive())
        return false;
    if (m_owner && (!m_owner->IsAlive() || (m_ownerWasKey && !m_owner->IsKeyWindow())))
        return false;
    if (m_anchor && (!m_anchor->IsAlive() || m_anchor->GetWindow() != m_owner))
        return false;
    return true;
}

void CMenuWindow::Finish(int depth, int chosen)
{
    if (m_done)
        return;
    m_done = true;
    CLevel* level = Level(depth);
    if (level && chosen >= 0)
    {
        m_chosenMenu = level->m_menu;
        m_chosenIndex = chosen;
    }
    m_result = depth == 0 ? chosen : -1;
    if (WindowAlive() && CWindow::GetInputGrab() == Level(0)->m_window)
        CWindow::SetInputGrab(m_previousGrab);
    // Closed at once, the deepest first, so that the events after the choice
    // reach the windows below; a close inside a dispatch frees the window
    // when it has returned.
    for (int d = GetDepth() - 1; d >= 0; --d)
        Level(d)->Close();
}

void CMenuWindow::OpenSubmenu(int depth, int index, bool highlightFirst)
{
    CLevel* parent = Level(depth);
    const CMenu* submenu = parent ? parent->Submenu(index) : nullptr;
    if (!submenu || !parent->Alive() || !WindowAlive())
        return;
    if (GetDepth() > depth + 1 && parent->m_highlighted == index)
    {
        // Already shown (the pointer opened it): the keys move into it.
        CLevel* shown = Level(depth + 1);
        if (highlightFirst && !shown->Selectable(shown->m_highlighted))
            Highlight(depth + 1, shown->NextSelectable(-1, 1));
        return;
    }
    CloseDeeperThan(depth);
    Highlight(depth, index);
    auto level = std::make_unique<CLevel>(*this, depth + 1, submenu);
    if (level->m_entries.empty())
    {
        m_closedLevels.push_back(std::move(level));
        return;
    }
    // At the right of the item, its first item level with it; at the left of
    // the parent when the screen has no room at the right; kept on the screen.
    const SRect parentFrame = parent->m_window->GetFrame();
    const SRect item = parent->ItemRect(index);
    const SRect frame = level->m_window->GetFrame();
    const SRect screen = GetScreenFrame();
    int x = parentFrame.x + parentFrame.width;
    if (x + frame.width > screen.x + screen.width)
        x = parentFrame.x - frame.width;
    int y = parentFrame.y + item.y - kBorder;
    y = std::min(y, screen.y + screen.height - frame.height);
    x = std::max(x, screen.x);
    y = std::max(y, screen.y);
    level->m_window->SetFrame(SRect{x, y, frame.width, frame.height});
    if (highlightFirst)
        level->m_highlighted = level->NextSelectable(-1, 1);
    // A child of the first window, so that it gets its own input under the
    // first window's grab.
    Level(0)->m_window->AddChildWindow(level->m_window);
    level->m_window->OrderFront();
    level->Redraw();
    m_levels.push_back(std::move(level));
}

void CMenuWindow::CloseDeeperThan(int depth)
{
    while (GetDepth() > depth + 1)
    {
        std::unique_ptr<CLevel> level = std::move(m_levels.back());
        m_levels.pop_back();
        level->Close();
        m_closedLevels.push_back(std::move(level));
    }
}

void CMenuWindow::Highlight(int depth, int index)
{
    CLevel* level = Level(depth);
    if (!level || index == level->m_highlighted)
        return;
    level->m_highlighted = index;
    level->Redraw();
}

void CMenuWindow::Pointer(int type, SPoint screenPoint)
{
    if (m_done)
        return;
    // The innermost window under the pointer decides.
    int depth = GetDepth() - 1;
    for (; depth >= 0; --depth)
    {
        const CLevel* level = Level(depth);
        if (level->Alive() && level->m_window->GetFrame().Contains(screenPoint))
            break;
    }
    CLevel* level = Level(depth);
    int index = level ? level->ItemAt(level->m_window->ConvertFromScreen(screenPoint)) : -1;
    if (level && !level->Selectable(index))
        index = -1;

    if (IsMouseUpType(type))
    {
        if (level && index >= 0 && !level->Submenu(index))
            Finish(depth, index);
        return;
    }
    if (!level)
    {
        if (IsMouseDownType(type))
            Finish(0, -1);
        return;
    }
    if (index >= 0 && level->Submenu(index))
    {
        const bool shown = GetDepth() > depth + 1 && level->m_highlighted == index;
        if (!shown)
        {
            CloseDeeperThan(depth);
            Highlight(depth, index);
            OpenSubmenu(depth, index, false);
        }
        return;
    }
    CloseDeeperThan(depth);
    Highlight(depth, index);
}

void CMenuWindow::PointerLeft(int depth)
{
    // The item that opened a sub-menu stays highlighted beside it.
    if (!m_done && depth == GetDepth() - 1)
        Highlight(depth, -1);
}

void CMenuWindow::HandleKey(const EventRecord& event)
{
    if (m_done || event.type != kEventKeyDown || event.charactersIgnoringModifiers.empty() || m_levels.empty())
        return;
    const int depth = GetDepth() - 1;
    CLevel* level = Level(depth);
    const int highlighted = level->m_highlighted;
    switch (event.charactersIgnoringModifiers[0])
    {
    case kKeyUpArrow:
    case kKeyDownArrow:
    {
        const int step = event.charactersIgnoringModifiers[0] == kKeyUpArrow ? -1 : 1;
        const int next = level->NextSelectable(highlighted, step);
        if (next >= 0)
            Highlight(depth, next);
        break;
    }
    case kKeyRightArrow:
        if (level->Selectable(highlighted) && level->Submenu(highlighted))
            OpenSubmenu(depth, highlighted, true);
        break;
    case kKeyLeftArrow:
        if (depth > 0)
            CloseDeeperThan(depth - 1);
        break;
    case u'\r':
    case u'\n':
    case 0x03: // Enter on the keypad
        if (level->Selectable(highlighted) && level->Submenu(highlighted))
            OpenSubmenu(depth, highlighted, true);
        else
            Finish(depth, level->Selectable(highlighted) ? highlighted : -1);
        break;
    case 0x1b:
        Finish(0, -1);
        break;
    default:
        break;
    }
}

} // namespace Platform::Display::Controls
