// Pop-up menus on the layer's menu window: dismissing, choosing by index
// (separators count), sub-menus, disabled items that the action enables
// while the menu shows, check marks, the keys, placement on the screen, a
// pop-up from a posted command and from a modal run, ownership and Clear,
// and the look (hovered item, disabled text, check mark, sub-menu arrow).
#include "NestedPumpSteps.h"
#include "WidgetFixture.h"

#include "../graphics/PngFixtures.h"

#include "Platform/Display/Controls/Look.h"
#include "Platform/Display/Controls/MenuWindow.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Objects/Action.h"
#include "Zarvo/GUI/Native/NativeWindow.h"
#include "Zarvo/GUI/Native/PopupMenu.h"

#include <algorithm>
#include <deque>
#include <fstream>

using namespace WidgetTest;

namespace
{

namespace C = Platform::Display::Controls;
namespace O = Zarvo::DataModel::Objects;
using Log = std::vector<std::string>;

// An action that logs its runs and its end, and counts the listeners of its
// enable-changed event, so that the end tells whether one was left behind.
class CTestAction : public virtual O::IAction
{
public:
    CTestAction(const char* name, Log& log, bool enabled = true)
        : m_info(name), m_name(name), m_log(log), m_enabled(enabled)
    {
    }
    ~CTestAction() override { m_log.push_back("delete " + m_name + (m_event.listeners ? " listened" : "")); }

    bool IsEnabled() const override { return m_enabled; }
    Zarvo::Core::IEventProvider& GetEnableChangedEvent() override { return m_event; }
    const O::IConstActionInfo& GetInfo() const override { return m_info; }
    void SetEnabled(bool enabled) override
    {
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        m_event.Notify();
    }
    void Execute() override
    {
        m_log.push_back(m_name);
        if (onExecute)
            onExecute();
    }

    int Listeners() const { return m_event.listeners; }
    std::function<void()> onExecute;

private:
    class CCountingEvent : public Zarvo::Core::CEventProvider
    {
    public:
        using Zarvo::Core::CEventProvider::AddListener;
        using Zarvo::Core::CEventProvider::RemoveListener;
        void AddListener(Zarvo::Core::ICommand* listener) override
        {
            ++listeners;
            Zarvo::Core::CEventProvider::AddListener(listener);
        }
        void RemoveListener(Zarvo::Core::ICommand* listener) override
        {
            --listeners;
            Zarvo::Core::CEventProvider::RemoveListener(listener);
        }
        int listeners = 0;
    };

    O::CActionInfo m_info;
    std::string m_name;
    Log& m_log;
    bool m_enabled;
    CCountingEvent m_event;
};

class CTestSubMenu : public G::CMenu
{
public:
    CTestSubMenu(const char* title, Log& log) : G::CMenu(title), m_log(log) {}
    ~CTestSubMenu() override { m_log.push_back(std::string("delete menu ") + GetTitle()); }

private:
    Log& m_log;
};

// A framework window with a close button, for a modal run.
class CModalWindow : public G::CWindow
{
public:
    bool CreateNative(void* parentWindow) override { return CreateWindow(parentWindow); }
    D::CWindow* Layer() const { return static_cast<D::CWindow*>(GetNativeHandle()); }
};

const std::u16string kDown(1, D::kKeyDownArrow), kUp(1, D::kKeyUpArrow), kRight(1, D::kKeyRightArrow),
    kLeft(1, D::kKeyLeftArrow);
constexpr D::SPoint kPopupPoint{300, 250};

// The darkest green component in the rectangle of the window: text in the
// text colour is near 0x14, in the disabled colour near 0x96, the menu's
// background 0xFF.
int Darkest(D::CWindow* window, const D::SRect& rect)
{
    int darkest = 0xFF;
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            darkest = std::min(darkest, static_cast<int>((D::Headless::GetPixel(window, x, y) >> 8) & 0xFF));
    return darkest;
}

class MenuFixture : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        inputWindow = window;
        steps.Arm();
    }

    void TearDown() override
    {
        steps.Disarm();
        WidgetFixture::TearDown();
    }

    using Step = TNestedPumpSteps<C::CMenuWindow>::Step;
    void WhileOpen(std::vector<Step> sequence) { steps.WhileOpen(std::move(sequence)); }

    int Popup(G::CPopupMenu& menu, D::SPoint at = kPopupPoint)
    {
        return menu.Popup(parent, C2DPoint(at.x, at.y));
    }

    static D::SPoint ItemCentre(C::CMenuWindow& menu, int index, int depth = 0)
    {
        const D::SRect r = menu.GetItemRect(index, depth);
        return menu.GetWindow(depth)->ConvertToScreen(D::SPoint{r.x + r.width / 2, r.y + r.height / 2});
    }
    // Input where a back end with a grab delivers it: to the window under the
    // pointer when it is one of the menu's windows, else to `inputWindow`
    // (which the grab hands on to the menu).
    void Mouse(int type, D::SPoint screen, D::CWindow* target = nullptr)
    {
        D::CWindow* to = target ? target : inputWindow;
        D::Headless::InjectMouse(to, type, to->ConvertFromScreen(screen));
    }
    void Click(D::SPoint screen, D::CWindow* target = nullptr)
    {
        Mouse(D::kEventLeftMouseDown, screen, target);
        Mouse(D::kEventLeftMouseUp, screen, target);
    }
    void ClickItem(C::CMenuWindow& menu, int index, int depth = 0)
    {
        Click(ItemCentre(menu, index, depth), depth > 0 ? menu.GetWindow(depth) : nullptr);
    }
    void MoveTo(C::CMenuWindow& menu, int index, int depth = 0)
    {
        Mouse(D::kEventMouseMoved, ItemCentre(menu, index, depth), menu.GetWindow(depth));
    }
    void Key(const std::u16string& key) { D::Headless::InjectKey(inputWindow, D::kEventKeyDown, key, key); }

    // Whether the item shows a check mark: dark pixels before its title.
    static bool Checked(C::CMenuWindow& menu, int index)
    {
        const D::SRect r = menu.GetItemRect(index);
        return Darkest(menu.GetWindow(), D::SRect{r.x + 1, r.y + 1, 16, r.height - 2}) < 0x60;
    }

    TNestedPumpSteps<C::CMenuWindow> steps{"menu"};
    int& stepsRun = steps.stepsRun;
    D::CWindow* inputWindow = nullptr;
};

TEST_F(MenuFixture, ADismissedMenuAnswersMinusOneAndRunsNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(C::CMenuWindow&)> dismiss;
    };
    D::CWindow* other = D::CWindow::Create(D::SRect{1000, 700, 200, 100});
    other->OrderFront();
    const Case cases[] = {
        {"escape", [this](C::CMenuWindow&) { Key(u"\x1b"); }},
        {"press outside in the owner window", [this](C::CMenuWindow&) { Click(D::SPoint{110, 110}); }},
        {"press in another window", [&](C::CMenuWindow&) { Click(D::SPoint{1050, 750}, other); }},
        {"return without highlight", [this](C::CMenuWindow&) { Key(u"\r"); }},
        {"owner loses the key status", [this](C::CMenuWindow&) { D::Headless::InjectActivation(window, false); }},
    };
    Log log;
    G::CPopupMenu menu;
    menu.AddItem(new CTestAction("A", log), true);
    menu.AddIndexedItem("B");
    const size_t windowsBefore = D::CWindow::GetAll().size();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        window->MakeKeyWindow();
        parentDelegate.ownLog.clear();
        WhileOpen({[&](C::CMenuWindow& open) { c.dismiss(open); }});
        EXPECT_EQ(Popup(menu), -1);
        EXPECT_EQ(stepsRun, 1);
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(C::CMenuWindow::GetOpen(), nullptr);
        EXPECT_EQ(D::CWindow::GetInputGrab(), nullptr);
        Pump();
        EXPECT_EQ(D::CWindow::GetAll().size(), windowsBefore);
        // The dismissing press was the menu's, not the views' below.
        EXPECT_TRUE(parentDelegate.ownLog.empty());
    }
}

TEST_F(MenuFixture, AChosenItemAnswersItsIndexAfterItsActionRan)
{
    Log log;
    G::CPopupMenu menu;
    auto* a = new CTestAction("A", log);
    // The menu's windows are gone when the action runs.
    a->onExecute = [&] { log.push_back(C::CMenuWindow::GetOpen() ? "open" : "closed"); };
    menu.AddItem(a, true);
    menu.AddSeparator();
    menu.AddIndexedItem("Plain");
    menu.AddItem(new CTestAction("B", log), true);

    struct Case
    {
        const char* name;
        int click;
        int answer;
        Log ran;
    };
    const Case cases[] = {
        {"an action", 0, 0, {"A", "closed"}},
        {"an indexed item after the separator", 2, 2, {}},
        {"the action after it", 3, 3, {"B"}},
        // Nothing happens on the separator; Escape then dismisses.
        {"the separator", 1, -1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        std::vector<Step> steps{[&](C::CMenuWindow& open) { ClickItem(open, c.click); }};
        if (c.answer < 0)
            steps.push_back([&](C::CMenuWindow& open) {
                EXPECT_EQ(open.GetHighlightedIndex(), -1);
                Key(u"\x1b");
            });
        WhileOpen(steps);
        EXPECT_EQ(Popup(menu), c.answer);
        EXPECT_EQ(stepsRun, static_cast<int>(steps.size()));
        EXPECT_EQ(log, c.ran);
    }
}

TEST_F(MenuFixture, AnItemOfASubMenuRunsThroughTheSubMenuAndThePopupAnswersMinusOne)
{
    Log log;
    G::CMenu sub("More");
    sub.AddItem(new CTestAction("S0", log), true);
    sub.AddItem(new CTestAction("S1", log), true);
    G::CPopupMenu menu;
    menu.AddItem(new CTestAction("A", log), true);
    menu.AddSubMenu(&sub, false);
    EXPECT_STREQ(sub.GetTitle(), "More");
    EXPECT_STREQ(menu.GetTitle(), "");

    for (const bool inSubWindow : {true, false})
    {
        SCOPED_TRACE(inSubWindow ? "click in the sub-menu's window" : "click that the grab hands on");
        log.clear();
        WhileOpen({[&](C::CMenuWindow& open) { MoveTo(open, 1); },
                   // Back on the first item the sub-menu closes; on its item again it opens.
                   [&](C::CMenuWindow& open) {
                       EXPECT_EQ(open.GetDepth(), 2);
                       MoveTo(open, 0);
                   },
                   [&](C::CMenuWindow& open) {
                       EXPECT_EQ(open.GetDepth(), 1);
                       EXPECT_EQ(open.GetHighlightedIndex(), 0);
                       MoveTo(open, 1);
                   },
                   [&](C::CMenuWindow& open) {
                       ASSERT_EQ(open.GetDepth(), 2);
                       const D::SRect top = open.GetWindow(0)->GetFrame();
                       const D::SRect frame = open.GetWindow(1)->GetFrame();
                       // At the right of its item, the first item level with it.
                       EXPECT_EQ(frame.x, top.x + top.width);
                       EXPECT_EQ(frame.y + open.GetItemRect(0, 1).y, top.y + open.GetItemRect(1).y);
                       EXPECT_EQ(open.GetWindow(1)->GetParentWindow(), open.GetWindow(0));
                       EXPECT_FALSE(open.GetWindow(1)->IsKeyWindow());
                       EXPECT_EQ(open.GetHighlightedIndex(0), 1);
                       MoveTo(open, 1, 1);
                       if (inSubWindow)
                           ClickItem(open, 1, 1);
                       else
                           Click(ItemCentre(open, 1, 1));
                   }});
        EXPECT_EQ(Popup(menu), -1);
        EXPECT_EQ(stepsRun, 4);
        EXPECT_EQ(log, (Log{"S1"}));
        Pump();
        EXPECT_EQ(D::CWindow::GetAll().size(), 1u);
    }
}

TEST_F(MenuFixture, ADisabledActionGivesAnItemThatCannotBeChosenUntilTheActionIsEnabled)
{
    Log log;
    G::CPopupMenu menu;
    menu.AddItem(new CTestAction("A", log), true);
    auto* b = new CTestAction("B", log, false);
    menu.AddItem(b, true);
    menu.AddItem(new CTestAction("C", log), true);
    EXPECT_EQ(b->Listeners(), 1);

    const auto textDarkness = [](C::CMenuWindow& open, int index) {
        return Darkest(open.GetWindow(), open.GetItemRect(index));
    };
    WhileOpen({[&](C::CMenuWindow& open) {
                   // Drawn in the disabled colour; a click on it does nothing.
                   EXPECT_LT(textDarkness(open, 0), 0x50);
                   EXPECT_GE(textDarkness(open, 1), 0x80);
                   EXPECT_LE(textDarkness(open, 1), 0xA0);
                   ClickItem(open, 1);
               },
               [&](C::CMenuWindow& open) {
                   EXPECT_EQ(open.GetHighlightedIndex(), -1);
                   // The arrows pass over it.
                   Key(kDown);
                   Key(kDown);
               },
               [&](C::CMenuWindow& open) {
                   EXPECT_EQ(open.GetHighlightedIndex(), 2);
                   b->SetEnabled(true);
                   EXPECT_LT(textDarkness(open, 1), 0x50);
                   Key(kUp);
               },
               [&](C::CMenuWindow& open) {
                   EXPECT_EQ(open.GetHighlightedIndex(), 1);
                   ClickItem(open, 1);
               }});
    EXPECT_EQ(Popup(menu), 1);
    EXPECT_EQ(stepsRun, 4);
    EXPECT_EQ(log, (Log{"B"}));

    // Disabled again, it shows disabled at the next pop-up.
    b->SetEnabled(false);
    log.clear();
    WhileOpen({[&](C::CMenuWindow& open) {
        EXPECT_GE(textDarkness(open, 1), 0x80);
        Key(u"\x1b");
    }});
    EXPECT_EQ(Popup(menu), -1);
    EXPECT_EQ(stepsRun, 1);
}

TEST_F(MenuFixture, CheckMarksShowAndStay)
{
    Log log;
    G::CPopupMenu menu;
    menu.AddItem(new CTestAction("A", log), true);
    menu.AddIndexedItem("Two");
    menu.AddIndexedItem("Three");
    menu.CheckItem(0, true);
    menu.CheckItem(2, true);
    menu.CheckItem(2, false);
    menu.CheckItem(7, true); // no item: nothing

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        WhileOpen({[&](C::CMenuWindow& open) {
            EXPECT_TRUE(Checked(open, 0));
            EXPECT_FALSE(Checked(open, 1));
            EXPECT_FALSE(Checked(open, 2));
            ClickItem(open, 1);
        }});
        EXPECT_EQ(Popup(menu), 1);
        EXPECT_EQ(stepsRun, 1);
    }
    const auto* layer = static_cast<C::CMenu*>(menu.GetNativeHandle());
    EXPECT_EQ(layer->GetItem(0)->GetFlags(), C::kMenuItemChecked);
    EXPECT_EQ(layer->GetItem(1)->GetFlags(), 0u);
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuFixture, TheKeysMoveChooseAndOpenAndCloseSubMenus)
{
    Log log;
    G::CMenu sub("More");
    sub.AddItem(new CTestAction("S0", log), true);
    sub.AddSeparator();
    sub.AddItem(new CTestAction("S1", log), true);
    G::CPopupMenu menu;
    menu.AddItem(new CTestAction("A", log), true);            // 0
    menu.AddSeparator();                                       // 1
    menu.AddItem(new CTestAction("B", log, false), true);      // 2
    menu.AddItem(new CTestAction("C", log), true);             // 3
    menu.AddSubMenu(&sub, false);                              // 4

    struct Case
    {
        const char* name;
        std::vector<std::u16string> keys;
        int answer;
        Log ran;
    };
    const Case cases[] = {
        {"down from none", {kDown, u"\r"}, 0, {"A"}},
        {"down past the separator and the disabled item", {kDown, kDown, u"\r"}, 3, {"C"}},
        {"down stops at the last", {kDown, kDown, kDown, kDown, kUp, u"\x03"}, 3, {"C"}},
        {"up from none, return opens the sub-menu", {kUp, u"\r", u"\r"}, -1, {"S0"}},
        {"right opens, down skips the separator", {kUp, kRight, kDown, u"\r"}, -1, {"S1"}},
        {"left closes the sub-menu", {kUp, kRight, kLeft, kUp, u"\r"}, 3, {"C"}},
        {"right on an item without sub-menu", {kDown, kRight, u"\r"}, 0, {"A"}},
        {"escape in the sub-menu dismisses all", {kUp, kRight, u"\x1b"}, -1, {}},
        {"left in the menu itself does nothing", {kDown, kLeft, u"\r"}, 0, {"A"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        std::vector<Step> steps;
        for (const std::u16string& key : c.keys)
            steps.push_back([this, key](C::CMenuWindow&) { Key(key); });
        WhileOpen(steps);
        EXPECT_EQ(Popup(menu), c.answer);
        EXPECT_EQ(stepsRun, static_cast<int>(c.keys.size()));
        EXPECT_EQ(log, c.ran);
    }
}

TEST_F(MenuFixture, TheMenuShowsAtThePointAndStaysOnTheScreen)
{
    Log log;
    G::CMenu sub("Presets");
    for (const char* name : {"One", "Two", "Three", "Four", "Five", "Six"})
        sub.AddItem(new CTestAction(name, log), true);
    G::CPopupMenu menu;
    menu.AddIndexedItem("First item");
    menu.AddIndexedItem("Second item");
    menu.AddSubMenu(&sub, false);

    const D::SRect screen = D::GetScreenFrame();
    struct Case
    {
        const char* name;
        D::SPoint at;
        bool right;  // moved left of the screen's right edge; the sub-menu opens at the left
        bool bottom; // moved above the point; the sub-menu is lifted onto the screen
    };
    const Case cases[] = {
        {"in the middle", {500, 400}, false, false},
        {"at the screen's origin", {0, 0}, false, false},
        {"near the right edge", {screen.width - 20, 400}, true, false},
        {"near the bottom edge", {500, screen.height - 5}, false, true},
        {"in the bottom-right corner", {screen.width - 3, screen.height - 3}, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        D::SRect top, frame;
        WhileOpen({[&](C::CMenuWindow& open) {
                       top = open.GetWindow()->GetFrame();
                       MoveTo(open, 2);
                   },
                   [&](C::CMenuWindow& open) {
                       ASSERT_EQ(open.GetDepth(), 2);
                       frame = open.GetWindow(1)->GetFrame();
                       Key(u"\x1b");
                   }});
        EXPECT_EQ(Popup(menu, c.at), -1);
        ASSERT_EQ(stepsRun, 2);
        EXPECT_EQ(top.x, c.right ? screen.width - top.width : c.at.x);
        EXPECT_EQ(top.y, c.bottom ? c.at.y - top.height : c.at.y);
        EXPECT_EQ(frame.x, c.right ? top.x - frame.width : top.x + top.width);
        const int level = top.y + 2 * (top.height - 2) / 3; // the third item's top
        EXPECT_EQ(frame.y, c.bottom ? screen.height - frame.height : level);
        for (const D::SRect& r : {top, frame})
        {
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, screen.width);
            EXPECT_LE(r.y + r.height, screen.height);
        }
    }
}

TEST_F(MenuFixture, APopupRunsFromAPostedCommandAndInsideAModalRun)
{
    Log log;
    G::CMenu sub("More");
    sub.AddItem(new CTestAction("S0", log), true);
    G::CPopupMenu menu;
    menu.AddItem(new CTestAction("A", log), true);
    menu.AddItem(new CTestAction("B", log), true);
    menu.AddSubMenu(&sub, false);

    // From a posted command.
    int answer = -2;
    WhileOpen({[&](C::CMenuWindow& open) { ClickItem(open, 1); }});
    D::CRunLoop::Get().Post([&] { answer = Popup(menu); });
    for (int i = 0; i < 20 && answer == -2; ++i)
        Pump();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(log, (Log{"B"}));

    // Inside a modal window's run, anchored to a widget of that window; an
    // item of the sub-menu is chosen in the sub-menu's window, which the
    // modal run lets through.
    log.clear();
    CModalWindow modal;
    ASSERT_TRUE(modal.CreateWithParent(nullptr));
    Log widgetLog;
    CTestWidget anchor(widgetLog, C2DRectangle(0, 0, 200, 100));
    ASSERT_TRUE(anchor.CreateInWindow(&modal));
    modal.Layer()->OrderFront();
    modal.Layer()->MakeKeyWindow();
    inputWindow = modal.Layer();
    answer = -2;
    bool modalWhileOpen = false;
    WhileOpen({[&](C::CMenuWindow& open) {
                   modalWhileOpen = D::CWindow::GetModalWindow() == modal.Layer();
                   MoveTo(open, 2);
               },
               [&](C::CMenuWindow& open) {
                   ASSERT_EQ(open.GetDepth(), 2);
                   ClickItem(open, 0, 1);
               }});
    D::CRunLoop::Get().Post([&] {
        answer = menu.Popup(&anchor, C2DPoint(400, 300));
        modal.DestroyNative();
    });
    modal.RunModal();
    EXPECT_TRUE(modalWhileOpen);
    EXPECT_EQ(stepsRun, 2);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(log, (Log{"S0"}));
    EXPECT_EQ(D::CWindow::GetModalWindow(), nullptr);
    EXPECT_EQ(C::CMenuWindow::GetOpen(), nullptr);
}

TEST_F(MenuFixture, DestroyingAMenuDeletesWhatItOwnsAfterRemovingTheListeners)
{
    Log log;
    auto* kept = new CTestAction("kept", log);
    auto* keptSub = new CTestSubMenu("kept sub", log);
    keptSub->AddItem(new CTestAction("in kept sub", log), true);
    {
        G::CPopupMenu menu;
        menu.AddItem(new CTestAction("owned", log), true);
        menu.AddItem(kept, false);
        auto* ownedSub = new CTestSubMenu("owned sub", log);
        ownedSub->AddItem(new CTestAction("in owned sub", log), true);
        menu.AddSubMenu(ownedSub, true);
        menu.AddSubMenu(keptSub, false);
        EXPECT_EQ(kept->Listeners(), 1);
    }
    // No action ended with a listener on it.
    EXPECT_EQ(log, (Log{"delete owned", "delete menu owned sub", "delete in owned sub"}));
    EXPECT_EQ(kept->Listeners(), 0);
    // What the menu did not own still works.
    kept->SetEnabled(false);
    keptSub->CheckItem(0, true);
    log.clear();
    delete kept;
    delete keptSub;
    EXPECT_EQ(log, (Log{"delete kept", "delete menu kept sub", "delete in kept sub"}));
}

TEST_F(MenuFixture, ClearReleasesEachRecordOnce)
{
    Log log;
    CTestSubMenu keptSub("kept sub", log);
    keptSub.AddItem(new CTestAction("in kept sub", log), true);
    {
        G::CPopupMenu menu;
        menu.AddItem(new CTestAction("owned", log), true);
        auto* ownedSub = new CTestSubMenu("owned sub", log);
        ownedSub->AddItem(new CTestAction("in owned sub", log), true);
        menu.AddSubMenu(ownedSub, true);
        menu.AddSubMenu(&keptSub, false);

        menu.Clear(true);
        const Log released{"delete owned", "delete in owned sub", "delete menu owned sub", "delete in kept sub"};
        EXPECT_EQ(log, released);
        menu.Clear(true);
        menu.Clear(false);
        EXPECT_EQ(log, released);

        // The items stay and run nothing; the pop-up still answers the index,
        // and the item of the deleted sub-menu opens nothing.
        log.clear();
        WhileOpen({[&](C::CMenuWindow& open) { MoveTo(open, 1); },
                   [&](C::CMenuWindow& open) {
                       EXPECT_EQ(open.GetDepth(), 1);
                       ClickItem(open, 1);
                   }});
        EXPECT_EQ(Popup(menu), 1);
        WhileOpen({[&](C::CMenuWindow& open) { ClickItem(open, 0); }});
        EXPECT_EQ(Popup(menu), 0);
        EXPECT_TRUE(log.empty());
    }
    // The menu's end released nothing again.
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuFixture, TheLookShowsHoverDisabledTextCheckMarksAndSubMenuArrows)
{
    Log log;
    G::CMenu presets("Factory Presets");
    for (const char* name : {"Warm Bass", "Bright Air", "Mid Scoop", "Flat"})
        presets.AddItem(new CTestAction(name, log), true);
    G::CPopupMenu menu;
    menu.AddItem(new CTestAction("Load Preset...", log), true);
    menu.AddItem(new CTestAction("Save Preset As...", log), true);
    menu.AddItem(new CTestAction("Undo", log, false), true);
    menu.AddSeparator();
    menu.AddIndexedItem("Show Tooltips");
    menu.AddSubMenu(&presets, false);
    menu.AddSeparator();
    menu.AddIndexedItem("About");
    menu.CheckItem(4, true);

    D::SRect topFrame, subFrame;
    std::vector<uint32_t> topPixels, subPixels;
    WhileOpen({[&](C::CMenuWindow& open) { MoveTo(open, 5); },
               [&](C::CMenuWindow& open) {
                   ASSERT_EQ(open.GetDepth(), 2);
                   MoveTo(open, 1, 1);
               },
               [&](C::CMenuWindow& open) {
                   D::CWindow* top = open.GetWindow(0);
                   D::CWindow* sub = open.GetWindow(1);
                   // The hovered item and the item whose sub-menu shows.
                   const D::SRect hovered = open.GetItemRect(1, 1);
                   EXPECT_EQ(D::Headless::GetPixel(sub, hovered.x + 2, hovered.y + 2), C::kColourSelection);
                   const D::SRect opener = open.GetItemRect(5);
                   EXPECT_EQ(D::Headless::GetPixel(top, opener.x + 2, opener.y + 2), C::kColourSelection);
                   const D::SRect plain = open.GetItemRect(0);
                   EXPECT_EQ(D::Headless::GetPixel(top, plain.x + 2, plain.y + 2), C::kColourTextBackground);
                   // The arrow at the right of the sub-menu's item only.
                   const auto rightEnd = [&](int index) {
                       const D::SRect r = open.GetItemRect(index);
                       return Darkest(top, D::SRect{r.x + r.width - 16, r.y + 1, 14, r.height - 2});
                   };
                   EXPECT_LT(rightEnd(5), 0x40);
                   EXPECT_EQ(rightEnd(4), 0xFF);
                   // The check mark, and the disabled item's text.
                   EXPECT_TRUE(Checked(open, 4));
                   EXPECT_FALSE(Checked(open, 0));
                   const int disabled = Darkest(top, open.GetItemRect(2));
                   EXPECT_GE(disabled, 0x80);
                   EXPECT_LE(disabled, 0xA0);
                   // The separator's line in the border colour.
                   const D::SRect line = open.GetItemRect(3);
                   EXPECT_EQ(D::Headless::GetPixel(top, line.x + line.width / 2, line.y + line.height / 2),
                             C::kColourBorder);

                   topFrame = top->GetFrame();
                   subFrame = sub->GetFrame();
                   topPixels.assign(top->GetPixels(), top->GetPixels() + topFrame.width * topFrame.height);
                   subPixels.assign(sub->GetPixels(), sub->GetPixels() + subFrame.width * subFrame.height);
                   Key(u"\x1b");
               }});
    EXPECT_EQ(Popup(menu), -1);
    ASSERT_EQ(stepsRun, 3);

    // Both windows on a grey canvas, as they lie on the screen.
    const int left = topFrame.x - 10, up = topFrame.y - 10;
    const int width = subFrame.x + subFrame.width + 10 - left;
    const int height = std::max(topFrame.y + topFrame.height, subFrame.y + subFrame.height) + 10 - up;
    std::vector<uint32_t> canvas(static_cast<size_t>(width) * height, 0xFF808080u);
    const auto paste = [&](const D::SRect& frame, const std::vector<uint32_t>& pixels) {
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                canvas[static_cast<size_t>(frame.y - up + y) * width + frame.x - left + x] =
                    pixels[static_cast<size_t>(y) * frame.width + x];
    };
    paste(topFrame, topPixels);
    paste(subFrame, subPixels);
    std::vector<std::uint8_t> samples;
    for (uint32_t pixel : canvas)
        for (int shift : {16, 8, 0})
            samples.push_back(static_cast<std::uint8_t>(pixel >> shift));
    const auto png = ZarvoTest::CPngWriter::Encode(width, height, ZarvoTest::kPngRGB, 8, samples);
    std::ofstream("/tmp/mnu-menu.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

} // namespace
