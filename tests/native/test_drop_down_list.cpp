// The drop-down list on the layer's pop-up button: items after creation, the
// list window that a click opens (a nested pump of the run loop), choosing
// with the pointer and the keys, dismissing, the handler's calls, the font
// clones and the look of the button and of the list.
#include "NestedPumpSteps.h"
#include "WidgetFixture.h"

#include "Platform/Display/Controls/Look.h"
#include "Platform/Display/Controls/PopUpButton.h"
#include "Platform/Graphics/Font.h"
#include "Zarvo/GUI/Native/MenuItemTarget.h"
#include "Zarvo/GUI/Native/Utilities.h"
#include "Zarvo/GUI/Widgets/DropDownList.h"
#include "Zarvo/Graphics/Font.h"

#include <deque>

using namespace WidgetTest;

namespace
{

namespace C = Platform::Display::Controls;
using Log = std::vector<std::string>;

class CTestList : public G::Widgets::CDropDownListWidgetBase, public IDropDownListEventsHandler
{
public:
    CTestList() = default;

    IDropDownListEventsHandler* GetEventsHandler() override { return this; }
    void OnSelectionStart() override { Add("start"); }
    void OnSelectionChanged(int index) override { Add("changed " + std::to_string(index)); }
    void OnSelectionEnd() override { Add("end"); }

    D::CView* View() const { return static_cast<D::CView*>(GetNativeHandle()); }

    Log log;
    // Run after each call is logged (may delete the list).
    std::function<void(const std::string&)> onCall;

private:
    void Add(const std::string& call)
    {
        log.push_back(call);
        if (onCall)
            onCall(call);
    }
};

// A font whose clones count how many were made and how many are gone.
struct SFontCounts
{
    int made = 0;
    int deleted = 0;
};

class CCountingFont : public Zarvo::Graphics::CFont
{
public:
    CCountingFont(const Zarvo::Graphics::IFontDescription& description, SFontCounts& counts)
        : Zarvo::Graphics::CFont(description), m_counts(counts)
    {
    }
    CCountingFont(const CCountingFont& other) : Zarvo::Graphics::CFont(other), m_counts(other.m_counts)
    {
        ++m_counts.made;
    }
    ~CCountingFont() override { ++m_counts.deleted; }
    Zarvo::Graphics::IFont* Clone() const override { return new CCountingFont(*this); }

private:
    SFontCounts& m_counts;
};

constexpr D::SRect kButton{20, 30, 80, 25};

class DropDownListFixture : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        list = std::make_unique<CTestList>();
        list->SetPosition(C2DPoint(kButton.x, kButton.y));
        steps.Arm();
    }

    void TearDown() override
    {
        steps.Disarm();
        list.reset();
        WidgetFixture::TearDown();
    }

    void CreateWithItems(std::initializer_list<const char*> titles)
    {
        ASSERT_TRUE(list->Create(parent));
        for (const char* title : titles)
            list->AddItem(title);
    }

    using Step = TNestedPumpSteps<C::CMenuWindow>::Step;
    void WhileOpen(std::vector<Step> sequence) { steps.WhileOpen(std::move(sequence)); }

    // A point of the list window in the owner window's coordinates: the
    // list holds the input grab, so input injected where the back end
    // delivers it (the owner window) reaches the list.
    D::SPoint InOwner(C::CMenuWindow& menu, D::SPoint point)
    {
        return window->ConvertFromScreen(menu.GetWindow()->ConvertToScreen(point));
    }
    D::SPoint ItemCentre(C::CMenuWindow& menu, int index)
    {
        const D::SRect r = menu.GetItemRect(index);
        return InOwner(menu, D::SPoint{r.x + r.width / 2, r.y + r.height / 2});
    }
    void ClickItem(C::CMenuWindow& menu, int index)
    {
        const D::SPoint at = ItemCentre(menu, index);
        D::Headless::InjectMouse(window, D::kEventLeftMouseDown, at);
        D::Headless::InjectMouse(window, D::kEventLeftMouseUp, at);
    }
    void Key(const std::u16string& key) { D::Headless::InjectKey(window, D::kEventKeyDown, key, key); }

    void ClickButton() { Click(D::SPoint{kButton.x + kButton.width / 2, kButton.y + kButton.height / 2}); }

    int Selected() const { return C::GetPopUpSelectedIndex(list->View()); }

    std::unique_ptr<CTestList> list;
    TNestedPumpSteps<C::CMenuWindow> steps{"list"};
    int& stepsRun = steps.stepsRun;
};

TEST_F(DropDownListFixture, ItemsAreAddedOnceTheControlExists)
{
    EXPECT_EQ(list->GetSize(), C2DSize(80, 25));
    EXPECT_EQ(list->AddItem("early"), -1);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->ReserveItems(13), 13);

    ASSERT_TRUE(list->Create(parent));
    EXPECT_EQ(list->View()->GetFrame(), kButton);
    EXPECT_TRUE(list->CanBecomeKeyView());
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->AddItem("One"), 0);
    EXPECT_EQ(list->AddItem("Two"), 1);
    EXPECT_EQ(list->AddItem("One"), 2); // equal titles stay distinct items
    EXPECT_EQ(list->GetItemCount(), 3);
    // The first item shows until something else is chosen.
    EXPECT_EQ(Selected(), 0);

    // The items go with the control; a new control starts empty.
    list->DestroyNative();
    EXPECT_EQ(list->GetItemCount(), 0);
    ASSERT_TRUE(list->Create(parent));
    EXPECT_EQ(list->AddItem("Again"), 0);
}

TEST_F(DropDownListFixture, ClickOpensTheListAndAClickOnAnItemChoosesIt)
{
    CreateWithItems({"One", "Two", "Three"});
    const size_t windowsBefore = D::CWindow::GetAll().size();
    D::SRect listFrame;
    int highlightedAtOpen = -2;
    bool openWhileShowing = false;
    WhileOpen({[&](C::CMenuWindow& menu) {
        EXPECT_EQ(D::CWindow::GetAll().size(), windowsBefore + 1);
        D::CWindow* shown = menu.GetWindow();
        EXPECT_TRUE(shown->IsVisible());
        EXPECT_TRUE(shown->GetFlags() & D::kWindowAboveNormal);
        EXPECT_FALSE(shown->IsKeyWindow());
        EXPECT_TRUE(window->IsKeyWindow());
        EXPECT_EQ(D::CRunLoop::Get().GetCurrentMode(), D::kRunModeModal);
        listFrame = shown->GetFrame();
        highlightedAtOpen = menu.GetHighlightedIndex();
        openWhileShowing = C::IsPopUpOpen(list->View());
        ClickItem(menu, 1);
    }});
    ClickButton();

    EXPECT_EQ(stepsRun, 1);
    // Under the button, at least as wide, the selected item highlighted.
    EXPECT_EQ(listFrame.x, window->GetFrame().x + kButton.x);
    EXPECT_EQ(listFrame.y, window->GetFrame().y + kButton.y + kButton.height);
    EXPECT_GE(listFrame.width, kButton.width);
    EXPECT_EQ(highlightedAtOpen, 0);
    EXPECT_TRUE(openWhileShowing);

    EXPECT_EQ(list->log, (Log{"start", "changed 1", "end"}));
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(C::CMenuWindow::GetOpen(), nullptr);
    EXPECT_FALSE(C::IsPopUpOpen(list->View()));
    EXPECT_EQ(D::CWindow::GetAll().size(), windowsBefore);
    EXPECT_EQ(D::CWindow::GetInputGrab(), nullptr);
    // The click on the item did not reach the views under it.
    const Log& below = parentDelegate.ownLog;
    EXPECT_EQ(std::count(below.begin(), below.end(), "parent 1"), 0);
}

TEST_F(DropDownListFixture, ArrowsMoveTheHighlightAndReturnChooses)
{
    struct Case
    {
        const char* name;
        int selectedBefore;
        std::vector<std::u16string> keys;
        int chosen;
    };
    const std::u16string down(1, D::kKeyDownArrow), up(1, D::kKeyUpArrow);
    const Case cases[] = {
        {"down", 0, {down, u"\r"}, 1},
        {"stops at the last", 1, {down, down, down, u"\r"}, 2},
        {"stops at the first", 1, {up, up, u"\r"}, 0},
        {"up from no selection", -1, {up, u"\r"}, 2},
        {"enter on the keypad", 2, {up, u"\x03"}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        list = std::make_unique<CTestList>();
        list->SetPosition(C2DPoint(kButton.x, kButton.y));
        CreateWithItems({"One", "Two", "Three"});
        list->SelectItem(c.selectedBefore);
        std::vector<Step> steps;
        for (const std::u16string& key : c.keys)
            steps.push_back([this, key](C::CMenuWindow&) { Key(key); });
        WhileOpen(steps);
        ClickButton();
        EXPECT_EQ(list->log, (Log{"start", "changed " + std::to_string(c.chosen), "end"}));
        EXPECT_EQ(Selected(), c.chosen);
        EXPECT_EQ(C::CMenuWindow::GetOpen(), nullptr);
    }
}

TEST_F(DropDownListFixture, TheFocusedListOpensWithSpaceOrAnArrow)
{
    CreateWithItems({"One", "Two"});
    list->SetFocus(true);
    ASSERT_TRUE(list->HasFocus());
    WhileOpen({[this](C::CMenuWindow&) { Key(std::u16string(1, D::kKeyDownArrow)); },
               [this](C::CMenuWindow&) { Key(u"\r"); }});
    Key(u" ");
    Pump();
    EXPECT_EQ(list->log, (Log{"start", "changed 1", "end"}));

    list->log.clear();
    WhileOpen({[this](C::CMenuWindow&) { Key(u"\r"); }});
    Key(std::u16string(1, D::kKeyUpArrow));
    Pump();
    EXPECT_EQ(stepsRun, 1);
    EXPECT_EQ(list->log, (Log{"start", "changed 1", "end"}));
}

TEST_F(DropDownListFixture, DismissingTheListChangesNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(C::CMenuWindow&)> dismiss;
    };
    const Case cases[] = {
        {"escape", [this](C::CMenuWindow&) { Key(u"\x1b"); }},
        {"return without highlight",
         [this](C::CMenuWindow& menu) {
             // The pointer leaving the list takes the highlight away.
             D::Headless::InjectMouse(window, D::kEventMouseMoved, ItemCentre(menu, 1));
             D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{390, 290});
             Key(u"\r");
         }},
        {"press outside",
         [this](C::CMenuWindow&) {
             D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{300, 250});
             D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{300, 250});
         }},
        {"press on the button",
         [this](C::CMenuWindow&) {
             const D::SPoint centre{kButton.x + kButton.width / 2, kButton.y + kButton.height / 2};
             D::Headless::InjectMouse(window, D::kEventLeftMouseDown, centre);
             D::Headless::InjectMouse(window, D::kEventLeftMouseUp, centre);
         }},
        {"owner loses the key status",
         [this](C::CMenuWindow&) { D::Headless::InjectActivation(window, false); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        window->MakeKeyWindow();
        list = std::make_unique<CTestList>();
        list->SetPosition(C2DPoint(kButton.x, kButton.y));
        CreateWithItems({"One", "Two", "Three"});
        list->SelectItem(2);
        parentDelegate.ownLog.clear();
        WhileOpen({[&](C::CMenuWindow& menu) { c.dismiss(menu); }});
        ClickButton();
        Pump();
        EXPECT_EQ(stepsRun, 1);
        EXPECT_TRUE(list->log.empty());
        EXPECT_EQ(Selected(), 2);
        EXPECT_EQ(C::CMenuWindow::GetOpen(), nullptr);
        EXPECT_EQ(D::CWindow::GetInputGrab(), nullptr);
        // The dismissing press was the list's, not the views' below.
        const Log& below = parentDelegate.ownLog;
        EXPECT_EQ(std::count(below.begin(), below.end(), "parent 1"), 0);
    }
}

TEST_F(DropDownListFixture, SelectItemTellsNobody)
{
    CreateWithItems({"One", "Two", "Three"});
    list->SelectItem(2);
    EXPECT_EQ(Selected(), 2);
    list->SelectItem(7);
    EXPECT_EQ(Selected(), -1);
    list->SelectItem(1);
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(list->log.empty());
}

TEST_F(DropDownListFixture, NoClickOpensADisabledList)
{
    CreateWithItems({"One", "Two"});
    list->SetEnabled(false);
    WhileOpen({[this](C::CMenuWindow&) { Key(u"\x1b"); }});
    ClickButton();
    EXPECT_EQ(stepsRun, 0);
    D::CRunLoop::Get().ClearPosted();
}

TEST_F(DropDownListFixture, TheListLettingGoOfItsControlEndsCleanly)
{
    // The list is deleted while its list shows, and by the handler.
    CreateWithItems({"One", "Two"});
    WhileOpen({[this](C::CMenuWindow&) { list.reset(); }});
    ClickButton();
    EXPECT_EQ(stepsRun, 1);
    EXPECT_EQ(C::CMenuWindow::GetOpen(), nullptr);

    Log calls;
    list = std::make_unique<CTestList>();
    list->SetPosition(C2DPoint(kButton.x, kButton.y));
    CreateWithItems({"One", "Two"});
    list->onCall = [&](const std::string& call) {
        calls.push_back(call);
        list.reset();
    };
    WhileOpen({[this](C::CMenuWindow& menu) { ClickItem(menu, 1); }});
    ClickButton();
    EXPECT_EQ(calls, (Log{"start"}));
    EXPECT_EQ(list, nullptr);
}

TEST_F(DropDownListFixture, TheInputGrabTakesOtherWindowsInputButNotTheEndOfAnEarlierPress)
{
    DisplayTest::CRecordingDelegate& below = Make("below");
    DisplayTest::CRecordingDelegate& grabber = Make("grabber");
    AddView(window->GetContentView(), D::SRect{300, 200, 50, 50}, &below);
    D::CWindow* other = D::CWindow::Create(D::SRect{600, 500, 100, 100});
    AddView(other->GetContentView(), D::SRect{0, 0, 100, 100}, &grabber);
    Log shared;
    below.log = grabber.log = &shared;

    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{310, 210});
    Pump();
    D::CWindow::SetInputGrab(other);
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{310, 210});
    // Screen (610, 520): inside the grabbing window.
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{510, 420});
    Pump();
    ASSERT_EQ(shared, (Log{"below 1", "below 2", "grabber 1"}));
    EXPECT_EQ(grabber.events.back().windowX, 10);
    EXPECT_EQ(grabber.events.back().windowY, 20);
    other->Close();
    EXPECT_EQ(D::CWindow::GetInputGrab(), nullptr);
    below.log = &below.ownLog;
    grabber.log = &grabber.ownLog;
}

TEST_F(DropDownListFixture, AMenuAtAScreenPointStaysOnTheScreenAndOnlyAnswersTheChoice)
{
    C::CMenu empty;
    EXPECT_EQ(C::CMenuWindow(empty, nullptr).Track(0), -1);

    C::CMenu menu;
    int runs = 0;
    for (const char* title : {"a", "b"})
        menu.AddItem(title)->SetAction([&](C::CMenuItem&) { ++runs; });
    const D::SRect screen = D::GetScreenFrame();
    C::CMenuWindow shown(menu, nullptr);
    shown.PlaceAt(D::SPoint{screen.width - 5, 200});
    D::SRect frame;
    WhileOpen({[&](C::CMenuWindow& open) {
        frame = open.GetWindow()->GetFrame();
        Key(std::u16string(1, D::kKeyDownArrow));
        Key(u"\r");
    }});
    EXPECT_EQ(shown.Track(-1), 0);
    EXPECT_EQ(frame.x + frame.width, screen.width);
    EXPECT_EQ(frame.y, 200);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(shown.GetWindow(), nullptr);
}

TEST_F(DropDownListFixture, TheTargetReportsTheSendersIndexInItsMenu)
{
    Log seen;
    struct CRecord : Zarvo::Core::TIArgCommand<int>
    {
        Log* seen;
        void Execute(int index) override { seen->push_back(std::to_string(index)); }
    } command;
    command.seen = &seen;
    C::CMenu menu, other;
    menu.AddItem("a");
    C::CMenuItem* b = menu.AddItem("b");
    C::CMenuItem* foreign = other.AddItem("c");

    G::CMenuItemTarget target(&command, nullptr);
    target.OnMenuItemSelected(b); // no menu yet
    target.SetMenu(&menu);
    target.OnMenuItemSelected(b);
    target.OnMenuItemSelected(foreign);
    target.OnMenuItemSelected(nullptr);
    EXPECT_EQ(seen, (Log{"1"}));
}

TEST_F(DropDownListFixture, FontsAreClonedAndASetBeforeCreationIsApplied)
{
    SFontCounts counts;
    Zarvo::Graphics::CFontDescription description;
    description.SetFaceName("Sans");
    description.SetSize(20);
    // The native size that a font of a description turns out to have.
    const auto nativeSize = [](const Zarvo::Graphics::IFontDescription& d) {
        Zarvo::Graphics::CFont font(d);
        Platform::Graphics::CFontFace face;
        Platform::Graphics::DescribeFont(font.GetNativeFont(), face);
        return face.size;
    };
    const double large = nativeSize(description);
    {
        CCountingFont caller(description, counts);
        list->SetFont(caller);
        EXPECT_EQ(counts.made, 1);
        list->SetFont(caller);
        EXPECT_EQ(counts.made, 2);
        EXPECT_EQ(counts.deleted, 1);
    }
    EXPECT_EQ(counts.deleted, 2); // the caller's own font; the list keeps its clone
    CreateWithItems({"One"});
    Platform::Graphics::CFontFace face;
    ASSERT_TRUE(Platform::Graphics::DescribeFont(C::GetPopUpFont(list->View()), face));
    EXPECT_DOUBLE_EQ(face.size, large);

    // Set after creation: shown at once.
    description.SetSize(9);
    const double small = nativeSize(description);
    ASSERT_NE(small, large);
    CCountingFont smaller(description, counts);
    list->SetFont(smaller);
    EXPECT_EQ(counts.deleted, 3);
    ASSERT_TRUE(Platform::Graphics::DescribeFont(C::GetPopUpFont(list->View()), face));
    EXPECT_DOUBLE_EQ(face.size, small);
    list.reset();
    EXPECT_EQ(counts.deleted, 4);
}

// Pixels of the title area that are not the face colour.
int InkIn(D::CWindow* window, const D::SRect& area)
{
    int ink = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            ink += D::Headless::GetPixel(window, x, y) != C::kColourFace;
    return ink;
}

TEST_F(DropDownListFixture, TheButtonShowsTheSelectedTitleAndTheListTheHoveredItem)
{
    ASSERT_TRUE(list->Create(parent));
    const D::SRect titleArea{kButton.x + 4, kButton.y + 3, 50, kButton.height - 6};
    EXPECT_EQ(InkIn(window, titleArea), 0);
    EXPECT_EQ(D::Headless::GetPixel(window, kButton.x, kButton.y), C::kColourBorder);
    EXPECT_EQ(D::Headless::GetPixel(window, kButton.x + 2, kButton.y + 2), C::kColourFace);
    list->AddItem("Alpha");
    list->AddItem("Beta");
    EXPECT_GT(InkIn(window, titleArea), 20);
    list->SelectItem(-1);
    EXPECT_EQ(InkIn(window, titleArea), 0);
    list->SelectItem(1);

    uint32_t hovered = 0, other = 0, listBorder = 0, buttonFace = 0;
    WhileOpen({[this](C::CMenuWindow& menu) {
                   D::Headless::InjectMouse(window, D::kEventMouseMoved, ItemCentre(menu, 0));
               },
               [&](C::CMenuWindow& menu) {
                   D::CWindow* shown = menu.GetWindow();
                   const D::SRect first = menu.GetItemRect(0), second = menu.GetItemRect(1);
                   hovered = D::Headless::GetPixel(shown, first.x + 2, first.y + 2);
                   other = D::Headless::GetPixel(shown, second.x + 2, second.y + 2);
                   listBorder = D::Headless::GetPixel(shown, 0, 0);
                   buttonFace = D::Headless::GetPixel(window, kButton.x + 2, kButton.y + 2);
                   Key(u"\x1b");
               }});
    ClickButton();
    EXPECT_EQ(hovered, C::kColourSelection);
    EXPECT_EQ(other, C::kColourTextBackground);
    EXPECT_EQ(listBorder, C::kColourBorder);
    EXPECT_EQ(buttonFace, C::kColourFacePressed);
    EXPECT_EQ(D::Headless::GetPixel(window, kButton.x + 2, kButton.y + 2), C::kColourFace);
}

TEST_F(DropDownListFixture, TheListOpensAboveWhenTheScreenHasNoRoomBelow)
{
    const D::SRect screen = D::GetScreenFrame();
    window->SetFrame(D::SRect{screen.width - 60, screen.height - 70, 400, 300});
    CreateWithItems({"One", "Two", "Three"});
    D::SRect listFrame;
    WhileOpen({[&](C::CMenuWindow& menu) {
        listFrame = menu.GetWindow()->GetFrame();
        Key(u"\x1b");
    }});
    ClickButton();
    const D::SPoint buttonTop = window->ConvertToScreen(D::SPoint{kButton.x, kButton.y});
    EXPECT_EQ(listFrame.y + listFrame.height, buttonTop.y);
    EXPECT_EQ(listFrame.x + listFrame.width, screen.width);
}

} // namespace
