// The action button on the headless display layer, with a counting action:
// clicks, presses that leave and come back, Return, double clicks, the
// disabled image that follows the action, and the enable subscription that
// moves with a newly connected action.

#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/ActionButton.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CGUIImageActionButton;
namespace PW = Zarvo::DataModel::GUIWidgets::PushableWidget;

constexpr int kActionLeft = 100;
constexpr int kActionTop = 120;
constexpr int kActionX = kActionLeft + 10;
constexpr int kActionY = kActionTop + 10;
constexpr int kActionOutX = 10;
constexpr int kActionOutY = 10;

// A button of 20 x 20 with an image for every state.
class ActionButtonTest : public LightTreeFixture
{
protected:
    void SetUp() override
    {
        LightTreeFixture::SetUp();
        button = new CGUIImageActionButton(first.action);
        button->SetPosition(C2DPoint(kActionLeft, kActionTop));
        SetFlatStateImages(button->GetButtonGraphics(), PW::kStateCount, 20, 20, images);
        root->AddChild(*button, false);
        Pump();
    }

    void TearDown() override
    {
        if (button != nullptr)
        {
            root->RemoveChild(*button);
            delete button;
        }
        LightTreeFixture::TearDown();
    }

    std::uint32_t Shown() { return Pixel(kActionLeft + 1, kActionTop + 1); }
    void Enter() { MoveOnto(kActionX, kActionY); }

    SCountingAction first;
    SCountingAction second;
    CGUIImageActionButton* button = nullptr;
    std::vector<std::unique_ptr<Gr::CSharedImage>> images;
};

TEST_F(ActionButtonTest, AClickInsideRunsTheActionOnceAfterTheRelease)
{
    Enter();
    Press(kActionX, kActionY);
    EXPECT_EQ(first.Runs(), 0);
    EXPECT_EQ(Shown(), FrameColour(PW::kPushed, 0));
    Release(kActionX, kActionY);
    EXPECT_EQ(first.Runs(), 1);
    EXPECT_EQ(Shown(), FrameColour(PW::kHover, 0));
}

TEST_F(ActionButtonTest, AReleaseOutsideRunsNothingAndComingBackFirstRunsItOnce)
{
    Enter();
    Press(kActionX, kActionY);
    Drag(kActionOutX, kActionOutY);
    EXPECT_NE(Shown(), FrameColour(PW::kPushed, 0)) << "the idle image while outside";
    Release(kActionOutX, kActionOutY);
    EXPECT_EQ(first.Runs(), 0);

    Enter();
    Press(kActionX, kActionY);
    Drag(kActionOutX, kActionOutY);
    Drag(kActionX, kActionY);
    EXPECT_EQ(Shown(), FrameColour(PW::kPushed, 0)) << "pushed again";
    Release(kActionX, kActionY);
    EXPECT_EQ(first.Runs(), 1);
}

TEST_F(ActionButtonTest, ReturnRunsItWhereverThePointerIsAndSpaceDoesNothing)
{
    button->SetFocus(true);
    Mouse(D::kEventMouseMoved, kActionOutX, kActionOutY);
    KeyDown(u'\r');
    EXPECT_EQ(Shown(), FrameColour(PW::kPushed, 0));
    KeyDown(u'\r'); // a repeat
    KeyUp(u'\r');
    EXPECT_EQ(first.Runs(), 1);
    for (char16_t key : {u' ', u'\x1b', char16_t(D::kKeyUpArrow), u'd'})
        Key(key);
    EXPECT_EQ(first.Runs(), 1);
    EXPECT_EQ(Shown(), FrameColour(PW::kFocus, 0));
}

TEST_F(ActionButtonTest, ADoubleClickRunsItTwice)
{
    Enter();
    Press(kActionX, kActionY);
    Release(kActionX, kActionY);
    Mouse(D::kEventLeftMouseDown, kActionX, kActionY, 0, 2);
    Mouse(D::kEventLeftMouseUp, kActionX, kActionY, 0, 2);
    EXPECT_EQ(first.Runs(), 2);
    EXPECT_NE(Shown(), FrameColour(PW::kPushed, 0));
}

TEST_F(ActionButtonTest, DisablingTheActionShowsTheDisabledImageAtOnceAndStopsTheButton)
{
    Enter();
    first.action.SetEnabled(false);
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_EQ(Shown(), FrameColour(PW::kDisabled, 0));
    Press(kActionX, kActionY);
    Release(kActionX, kActionY);
    EXPECT_EQ(first.Runs(), 0);
    first.action.SetEnabled(true);
    EXPECT_EQ(Shown(), FrameColour(PW::kHover, 0)) << "the pointer is still over it";
    Press(kActionX, kActionY);
    Release(kActionX, kActionY);
    EXPECT_EQ(first.Runs(), 1);
}

TEST_F(ActionButtonTest, AnActionDisabledWhileTheButtonIsHeldLeavesNothingPushed)
{
    button->SetFocus(true);
    KeyDown(u'\r');
    first.action.SetEnabled(false);
    KeyUp(u'\r');
    EXPECT_EQ(first.Runs(), 0);
    first.action.SetEnabled(true);
    EXPECT_EQ(Shown(), FrameColour(PW::kFocus, 0)) << "not the pushed image";

    // Return on the disabled button pushes nothing that shows later either.
    first.action.SetEnabled(false);
    Key(u'\r');
    first.action.SetEnabled(true);
    EXPECT_EQ(Shown(), FrameColour(PW::kFocus, 0));
    EXPECT_EQ(first.Runs(), 0);
}

TEST_F(ActionButtonTest, AReturnHoldTakenAwayByThePointerDoesNotComeBackAfterTheKeyWentUp)
{
    Enter();
    KeyDown(u'\r');
    Mouse(D::kEventMouseMoved, kActionOutX, kActionOutY);
    KeyUp(u'\r');
    EXPECT_EQ(first.Runs(), 0);
    Enter();
    EXPECT_EQ(Shown(), FrameColour(PW::kHover, 0));
    Press(kActionX, kActionY);
    Release(kActionX, kActionY);
    EXPECT_EQ(first.Runs(), 1);
}

TEST_F(ActionButtonTest, AfterConnectingAnotherActionTheOldOnesEnableNoLongerReachesTheButton)
{
    second.action.SetEnabled(false);
    button->GetActionHolder().Connect(second.action);
    EXPECT_FALSE(button->IsEnabled()) << "the new action's state at once";
    first.action.SetEnabled(false);
    first.action.SetEnabled(true);
    EXPECT_FALSE(button->IsEnabled());
    second.action.SetEnabled(true);
    EXPECT_TRUE(button->IsEnabled());
    first.action.SetEnabled(false);
    EXPECT_TRUE(button->IsEnabled());

    button->SetFocus(true);
    Key(u'\r');
    EXPECT_EQ(second.Runs(), 1);
    EXPECT_EQ(first.Runs(), 0);
}

// The old action's enable changes must not reach the button at all: not
// while it lives (a button disabled from elsewhere stays so), nor once it is
// gone (AddressSanitizer catches a call into the destroyed button).
TEST_F(ActionButtonTest, TheOldActionKeepsNoListenerOfTheButton)
{
    button->GetActionHolder().Connect(second.action);
    button->SetEnabled(false);
    first.action.SetEnabled(false);
    first.action.SetEnabled(true);
    EXPECT_FALSE(button->IsEnabled()) << "the old action re-applied the new one's state";

    root->RemoveChild(*button);
    delete button;
    button = nullptr;
    first.action.SetEnabled(false);
    second.action.SetEnabled(false);
}

// An action that deletes the button it is run from: by a click, a double
// click and Return. Nothing touches the button afterwards (AddressSanitizer
// catches a use) and the tree goes on.
TEST_F(ActionButtonTest, AnActionThatDeletesItsButtonIsSafe)
{
    struct SDeleting : Zarvo::Core::ICommand
    {
        std::function<void()> run;
        int runs = 0;
        void Execute() override
        {
            ++runs;
            run();
        }
    };
    for (int way = 0; way < 3; ++way)
    {
        SCOPED_TRACE(way);
        auto* command = new SDeleting;
        command->run = [this]
        {
            root->RemoveChild(*button);
            delete button;
            button = nullptr;
        };
        Zarvo::DataModel::Objects::CAction action{command, 1};
        if (button == nullptr)
        {
            button = new CGUIImageActionButton(action);
            button->SetPosition(C2DPoint(kActionLeft, kActionTop));
            SetFlatStateImages(button->GetButtonGraphics(), PW::kStateCount, 20, 20, images);
            root->AddChild(*button, false);
            Pump();
        }
        else
        {
            button->GetActionHolder().Connect(action);
        }
        Enter();
        if (way == 0)
        {
            Press(kActionX, kActionY);
            Release(kActionX, kActionY);
        }
        else if (way == 1)
        {
            Mouse(D::kEventLeftMouseDown, kActionX, kActionY, 0, 2);
            Mouse(D::kEventLeftMouseUp, kActionX, kActionY, 0, 2);
        }
        else
        {
            button->SetFocus(true);
            Key(u'\r');
        }
        EXPECT_EQ(command->runs, 1);
        EXPECT_EQ(button, nullptr);
        MoveOnto(kActionOutX, kActionOutY);
    }
}

// A key event with the key code given.
class CKeyCodeEvent : public CTestKeyEvent
{
public:
    explicit CKeyCodeEvent(int code) : m_code(code) {}
    int GetKeyCode() const override { return m_code; }

private:
    int m_code;
};

// Return is the only key the button takes; the others go on to the host.
TEST_F(ActionButtonTest, OnlyReturnIsAcceptedAsAKey)
{
    G::IKeyboardTarget& target = button->GetLightKeyboardTarget();
    EXPECT_TRUE(target.AcceptsKey(CKeyCodeEvent(G::kKeyReturn)));
    for (const int code : {G::kKeyCharacter, G::kKeySpace, G::kKeyEscape, G::kKeyShift, G::kKeyAlternate, G::kKeyUp,
                           G::kKeyDown, G::kKeyLeft, G::kKeyRight, G::kKeyPageUp, G::kKeyPageDown, G::kKeyNone})
        EXPECT_FALSE(target.AcceptsKey(CKeyCodeEvent(code))) << code;
}

} // namespace
