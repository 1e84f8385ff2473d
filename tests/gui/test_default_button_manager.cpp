// The default button manager with buttons over headless views: registration,
// the order in which buttons are told, and the default following the focus.

#include "HeadlessWidget.h"

#include "Zarvo/GUI/GUIUtilities.h"

#include <memory>

namespace
{

using namespace ZarvoTest;
namespace G = Zarvo::GUI;
using Log = std::vector<std::string>;

class DefaultButtonManagerTest : public HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        window = D::CWindow::Create(D::SRect{0, 0, 200, 100});
        ok.SetSize(Zarvo::Core::C2DSize(50, 20));
        cancel.SetSize(Zarvo::Core::C2DSize(50, 20));
        ok.Create(window->GetContentView());
        cancel.Create(window->GetContentView());
    }

    D::CWindow* window = nullptr;
    Log log;
    CHeadlessButton ok{"ok", log};
    CHeadlessButton cancel{"cancel", log};
};

TEST_F(DefaultButtonManagerTest, SettingTheSameButtonTwiceRegistersItOnce)
{
    G::CDefaultButtonManager manager;
    manager.SetDefaultButton(&ok);
    manager.SetDefaultButton(&ok);
    EXPECT_EQ(manager.GetDefaultButton(), &ok);
    EXPECT_EQ(log, (Log{"ok default", "ok not default", "ok default"}));

    // One registration: one focus change re-applies the default once.
    log.clear();
    ok.SetFocus(true);
    EXPECT_EQ(log, (Log{"ok not default", "ok default"}));
}

TEST_F(DefaultButtonManagerTest, TheOldDefaultIsToldToStopBeforeTheNewOneStarts)
{
    G::CDefaultButtonManager manager;
    manager.SetDefaultButton(&ok);
    log.clear();
    manager.SetDefaultButton(&cancel);
    EXPECT_EQ(manager.GetDefaultButton(), &cancel);
    EXPECT_EQ(log, (Log{"ok not default", "cancel default"}));
}

TEST_F(DefaultButtonManagerTest, NullForgetsTheDefaultWithoutTellingAnyButton)
{
    G::CDefaultButtonManager manager;
    manager.SetDefaultButton(&ok);
    log.clear();
    manager.SetDefaultButton(nullptr);
    EXPECT_EQ(manager.GetDefaultButton(), nullptr);
    EXPECT_TRUE(log.empty());
    manager.SetDefaultButton(&cancel);
    EXPECT_EQ(log, (Log{"cancel default"}));
}

TEST_F(DefaultButtonManagerTest, TheButtonThatGainsTheFocusEndsAsDefault)
{
    G::CDefaultButtonManager manager;
    manager.SetDefaultButton(&cancel);
    manager.SetDefaultButton(&ok);
    ok.SetFocus(true);
    log.clear();

    // The loss (ok) is reported before the gain (cancel).
    cancel.SetFocus(true);
    EXPECT_EQ(manager.GetDefaultButton(), &cancel);
    EXPECT_EQ(log, (Log{"ok not default", "ok default", "ok not default", "cancel default"}));
}

TEST_F(DefaultButtonManagerTest, AnUnregisteredButtonsFocusChangesNothing)
{
    G::CDefaultButtonManager manager;
    manager.SetDefaultButton(&ok);
    log.clear();
    cancel.SetFocus(true);
    EXPECT_EQ(manager.GetDefaultButton(), &ok);
    // ok never had the focus: no registered button changed focus.
    EXPECT_TRUE(log.empty());
}

TEST_F(DefaultButtonManagerTest, DestructionStopsListeningAndLeavesTheButtonsAlone)
{
    {
        G::CDefaultButtonManager manager;
        manager.SetDefaultButton(&ok);
        manager.SetDefaultButton(&cancel);
    }
    log.clear();
    ok.SetFocus(true);
    cancel.SetFocus(true);
    EXPECT_TRUE(log.empty());
}

// A registered button destroyed before the manager: the manager forgets it
// (and the default when it was the one), touches nothing of it afterwards
// (AddressSanitizer catches a use) and goes on with the other buttons.
TEST_F(DefaultButtonManagerTest, AButtonDestroyedFirstIsForgotten)
{
    for (const bool wasDefault : {true, false})
    {
        SCOPED_TRACE(wasDefault ? "the default" : "registered only");
        log.clear();
        {
            G::CDefaultButtonManager manager;
            auto gone = std::make_unique<CHeadlessButton>("gone", log);
            gone->SetSize(Zarvo::Core::C2DSize(50, 20));
            gone->Create(window->GetContentView());
            if (wasDefault)
            {
                manager.SetDefaultButton(&ok);
                manager.SetDefaultButton(gone.get());
            }
            else
            {
                manager.SetDefaultButton(gone.get());
                manager.SetDefaultButton(&ok);
            }
            gone.reset();
            EXPECT_EQ(manager.GetDefaultButton(), wasDefault ? nullptr : &ok);

            log.clear();
            ok.SetFocus(true);
            EXPECT_EQ(manager.GetDefaultButton(), &ok);
            EXPECT_EQ(log, wasDefault ? (Log{"ok default"}) : (Log{"ok not default", "ok default"}))
                << "no word to the destroyed button";
        }
        ok.SetFocus(false);
    }
}

} // namespace
