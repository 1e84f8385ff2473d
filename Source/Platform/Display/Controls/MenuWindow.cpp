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
constexpr int kMinItemHeight = 18;
constexpr int kMinWidth = 40;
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

} // namespace

// ---- Items and menus ----------------------------------------------------------

void CMenuItem::Perform()
{
    const Action action = m_action;
    if (action)
        action(*this);
}

CMenuItem* CMenu::AddItem(const char* title)
{
    m_items.push_back(std::make_unique<CMenuItem>(title ? title : ""));
    return m_items.back().get();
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

// ---- The window's delegates -----------------------------------------------------

// The content view: paints the list and takes the presses inside the window
// and the pointer's moves over it.
class CMenuWindow::CListDelegate : public CViewDelegate
{
public:
    explicit CListDelegate(CMenuWindow& menu) : m_menu(menu) {}

    void Draw(CView&, Graphics::CNativeContext* context, const SRect*, int) override { m_menu.Draw(context); }
    bool IsOpaque(CView&) override { return true; }
    bool AcceptsFirstMouse(CView&, const EventRecord*) override { return true; }

    void MouseEvent(CView&, const EventRecord& event) override
    {
        if (m_menu.m_done)
            return;
        const int item = m_menu.ItemAt(PointOf(event));
        if (IsMouseDownType(event.type) || IsMouseDragType(event.type))
            m_menu.Highlight(item);
        else if (IsMouseUpType(event.type) && item >= 0)
            m_menu.Finish(item);
    }

    void TrackingEvent(CView&, const EventRecord& event) override
    {
        if (m_menu.m_done)
            return;
        if (event.type == kEventMouseExited)
            m_menu.Highlight(-1);
        else
            m_menu.Highlight(m_menu.ItemAt(PointOf(event)));
    }

    void KeyEvent(CView&, const EventRecord& event) override { m_menu.HandleKey(event); }

private:
    CMenuWindow& m_menu;
};

// The window: never key; keys without a first responder and presses outside
// every view (outside the window, under the grab) end here.
class CMenuWindow::CFrameDelegate : public CWindowDelegate
{
public:
    explicit CFrameDelegate(CMenuWindow& menu) : m_menu(menu) {}

    bool CanBecomeKeyWindow(CWindow&) override { return false; }
    void KeyEvent(CWindow&, const EventRecord& event) override { m_menu.HandleKey(event); }
    void MouseEvent(CWindow&, const EventRecord& event) override
    {
        if (!m_menu.m_done && IsMouseDownType(event.type))
            m_menu.Finish(-1);
    }

private:
    CMenuWindow& m_menu;
};

// ---- Menu window ----------------------------------------------------------------

CMenuWindow::CMenuWindow(const CMenu& menu, Graphics::CNativeFont* font)
    : m_font(font ? font : GetControlFont()), m_listDelegate(std::make_unique<CListDelegate>(*this)),
      m_frameDelegate(std::make_unique<CFrameDelegate>(*this))
{
    if (m_font)
        Graphics::Retain(m_font);
    Graphics::CTextMetrics metrics;
    Graphics::MeasureTextLine(m_font, "Ag", metrics);
    m_itemHeight = std::max(kMinItemHeight, static_cast<int>(std::ceil(metrics.ascent + metrics.descent)) + 6);
    int widest = 0;
    for (int i = 0; i < menu.GetItemCount(); ++i)
    {
        const CMenuItem* item = menu.GetItem(i);
        m_entries.push_back(SEntry{item->GetTitle(), item->GetFlags()});
        widest = std::max(widest, MeasureLabel(m_font, item->GetTitle().c_str()));
    }
    m_naturalWidth = std::max(kMinWidth, widest + 2 * kTextPadding + 2 * kBorder);
    const int height = static_cast<int>(m_entries.size()) * m_itemHeight + 2 * kBorder;
    m_window = CWindow::Create(SRect{0, 0, m_naturalWidth, height}, kWindowAboveNormal | kWindowPopUp,
                               m_frameDelegate.get());
    m_window->SetLevel(kWindowLevelAboveNormal);
    CView* list = m_window->GetContentView();
    list->SetDelegate(m_listDelegate.get());
    list->SetTracking(true);
}

CMenuWindow::~CMenuWindow()
{
    if (WindowAlive())
    {
        if (CWindow::GetInputGrab() == m_window)
            CWindow::SetInputGrab(nullptr);
        m_window->Close();
    }
    if (OpenMenu() == this)
        OpenMenu() = m_previousOpen;
    if (m_font)
        Graphics::Release(m_font);
}

CMenuWindow* CMenuWindow::GetOpen() { return OpenMenu(); }

bool CMenuWindow::WindowAlive() const { return m_window && m_window->IsAlive(); }

void CMenuWindow::PlaceBelow(CView& anchor, const SRect& rect)
{
    m_anchor = &anchor;
    CWindow* owner = anchor.GetWindow();
    if (!owner || !WindowAlive())
        return;
    const SRect frame = m_window->GetFrame();
    const int width = std::max(frame.width, rect.width);
    const SPoint top = owner->ConvertToScreen(anchor.ConvertToWindow(SPoint{rect.x, rect.y}));
    const SRect screen = GetScreenFrame();
    int y = top.y + rect.height;
    if (y + frame.height > screen.y + screen.height && top.y - frame.height >= screen.y)
        y = top.y - frame.height;
    const int x = std::max(screen.x, std::min(top.x, screen.x + screen.width - width));
    m_window->SetFrame(SRect{x, y, width, frame.height});
}

void CMenuWindow::PlaceAt(SPoint screenPoint)
{
    m_anchor = nullptr;
    if (!WindowAlive())
        return;
    const SRect frame = m_window->GetFrame();
    const SRect screen = GetScreenFrame();
    int x = screenPoint.x;
    int y = screenPoint.y;
    if (x + frame.width > screen.x + screen.width)
        x = screen.x + screen.width - frame.width;
    if (y + frame.height > screen.y + screen.height)
        y = screenPoint.y - frame.height;
    x = std::max(x, screen.x);
    y = std::max(y, screen.y);
    m_window->SetFrame(SRect{x, y, frame.width, frame.height});
}

int CMenuWindow::Track(int highlighted)
{
    if (m_entries.empty() || !WindowAlive() || m_done)
        return -1;
    // Nothing that ends while the menu runs is freed before it returns, so
    // that the owner and the anchor can still be asked whether they live.
    DispatchScope scope;
    m_owner = m_anchor ? m_anchor->GetWindow() : CWindow::GetKeyWindow();
    m_ownerWasKey = m_owner && m_owner->IsKeyWindow();
    m_highlighted = highlighted >= 0 && highlighted < static_cast<int>(m_entries.size()) ? highlighted : -1;
    m_window->OrderFront();
    m_window->GetContentView()->SetNeedsDisplay();
    m_previousGrab = CWindow::GetInputGrab();
    CWindow::SetInputGrab(m_window);
    m_previousOpen = OpenMenu();
    OpenMenu() = this;

    while (!m_done)
    {
        if (!StillWanted())
        {
            Finish(-1);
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

void CMenuWindow::Finish(int chosen)
{
    if (m_done)
        return;
    m_done = true;
    m_result = chosen;
    if (CWindow::GetInputGrab() == m_window)
        CWindow::SetInputGrab(m_previousGrab);
    // Closed at once, so that the events after the choice reach the windows
    // below; a close inside a dispatch frees the window when it has returned.
    if (WindowAlive())
        m_window->Close();
    m_window = nullptr;
}

SRect CMenuWindow::GetItemRect(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()) || !WindowAlive())
        return SRect{};
    const int width = m_window->GetFrame().width - 2 * kBorder;
    return SRect{kBorder, kBorder + index * m_itemHeight, width, m_itemHeight};
}

int CMenuWindow::ItemAt(SPoint windowPoint) const
{
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i)
        if (GetItemRect(i).Contains(windowPoint))
            return i;
    return -1;
}

void CMenuWindow::Highlight(int index)
{
    if (index == m_highlighted)
        return;
    m_highlighted = index;
    if (WindowAlive())
        m_window->GetContentView()->SetNeedsDisplay();
}

void CMenuWindow::HandleKey(const EventRecord& event)
{
    if (m_done || event.type != kEventKeyDown || event.charactersIgnoringModifiers.empty())
        return;
    const int count = static_cast<int>(m_entries.size());
    switch (event.charactersIgnoringModifiers[0])
    {
    case kKeyUpArrow:
        Highlight(m_highlighted < 0 ? count - 1 : std::max(0, m_highlighted - 1));
        break;
    case kKeyDownArrow:
        Highlight(m_highlighted < 0 ? 0 : std::min(count - 1, m_highlighted + 1));
        break;
    case u'\r':
    case u'\n':
    case 0x03: // Enter on the keypad
        Finish(m_highlighted);
        break;
    case 0x1b:
        Finish(-1);
        break;
    default:
        break;
    }
}

void CMenuWindow::Draw(Graphics::CNativeContext* context)
{
    if (!WindowAlive())
        return;
    const SRect bounds = m_window->GetContentView()->GetBounds();
    FillRect(context, bounds, kColourTextBackground);
    FrameRect(context, bounds, kColourBorder);
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i)
    {
        const SRect item = GetItemRect(i);
        if (i == m_highlighted)
            FillRect(context, item, kColourSelection);
        const SRect text{item.x + kTextPadding, item.y, item.width - 2 * kTextPadding, item.height};
        DrawLabel(context, m_font, m_entries[static_cast<size_t>(i)].title.c_str(), text, kColourText);
    }
}

} // namespace Platform::Display::Controls
