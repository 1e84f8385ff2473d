// The parameter menu button on the headless display layer: the items that
// boolean, integer, enumeration and real parameters list, the checked item,
// choosing and dismissing inside one gesture as the host sees it, the
// resets by key and right click, Return, the place of the menu, a button
// without a native host, and a picture of the open menu.

#include "WidgetTestSupport.h"

#include "../graphics/PngFixtures.h"
#include "../native/NestedPumpSteps.h"

#include "Platform/Display/Controls/MenuWindow.h"
#include "Zarvo/DataModel/GUIWidgets/ParamMenuButton.h"
#include "Zarvo/DataModel/Objects/EnumToText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>

namespace
{

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CGUIImageParamDropDownList;
using Zarvo::DataModel::Objects::CEnumToText;
using Zarvo::DataModel::Objects::CParamInfo;
namespace PW = Zarvo::DataModel::GUIWidgets::PushableWidget;
namespace C = Platform::Display::Controls;
using Titles = std::vector<std::string>;

constexpr int kMenuLeft = 100;
constexpr int kMenuTop = 120;
constexpr int kMenuWidth = 40;
constexpr int kMenuHeight = 20;
constexpr int kMenuX = kMenuLeft + 10;
constexpr int kMenuY = kMenuTop + 10;

const CParamInfo kMenuBoolean(0, "Bypass", "", "", nullptr, 0.0f, 1.0f, 0.0f);
const CParamInfo kMenuInteger(1, "Voices", "", "", nullptr, 1.0f, 5.0f, 2.0f);
const CParamInfo kMenuReal(2, "Gain", "", "", nullptr, 0.0f, 10.0f, 5.0f);

// What an open menu showed.
struct SShown
{
    Titles titles;
    std::vector<int> checked;
    D::SRect frame{};
};

class ParamMenuButtonTest : public LightTreeFixture
{
protected:
    void SetUp() override
    {
        LightTreeFixture::SetUp();
        steps.Arm();
    }

    void TearDown() override
    {
        steps.Disarm();
        // The button goes before its parameter.
        if (button != nullptr)
        {
            root->RemoveChild(*button);
            delete button;
        }
        LightTreeFixture::TearDown();
    }

    // A button of kMenuWidth x kMenuHeight at (kMenuLeft, kMenuTop) on a parameter of the
    // description at the value, with an image per state.
    void Make(const CParamInfo& info, float value)
    {
        param = std::make_unique<SHostParam>(info, value);
        button = new CGUIImageParamDropDownList(param->proxy);
        button->SetPosition(C2DPoint(kMenuLeft, kMenuTop));
        SetFlatStateImages(button->GetButtonGraphics(), PW::kStateCount, kMenuWidth, kMenuHeight, images);
        root->AddChild(*button, false);
        Pump();
        param->host.ClearCalls();
    }

    // Runs `act` (a click, a key) with one step queued for the menu that it
    // opens: the step records what the menu shows, then picks the item
    // (-1: Escape).
    SShown WithMenu(const std::function<void()>& act, int pick)
    {
        SShown shown;
        steps.WhileOpen({[&](C::CMenuWindow& open)
                         {
                             for (int i = 0; i < open.GetItemCount(); ++i)
                             {
                                 shown.titles.push_back(open.GetItemTitle(i));
                                 if (open.GetItemFlags(i) & C::kMenuItemChecked)
                                     shown.checked.push_back(i);
                             }
                             shown.frame = open.GetWindow()->GetFrame();
                             if (pick < 0)
                             {
                                 D::Headless::InjectKey(open.GetWindow(), D::kEventKeyDown, u"\x1b", u"\x1b");
                                 return;
                             }
                             const D::SRect item = open.GetItemRect(pick);
                             const D::SPoint centre{item.x + item.width / 2, item.y + item.height / 2};
                             D::Headless::InjectMouse(open.GetWindow(), D::kEventLeftMouseDown, centre);
                             D::Headless::InjectMouse(open.GetWindow(), D::kEventLeftMouseUp, centre);
                         }});
        act();
        EXPECT_EQ(C::CMenuWindow::GetOpen(), nullptr);
        return shown;
    }
    SShown ClickMenu(int pick)
    {
        return WithMenu([this] { Click(); }, pick);
    }

    void Click()
    {
        Press(kMenuX, kMenuY);
        Release(kMenuX, kMenuY);
    }
    void SetHostValue(float value)
    {
        param->host.SetHostValue(value);
        param->timers.Tick();
    }
    float Value() { return param->proxy.GetValue(); }
    Kinds Calls() { return param->host.GetCallKinds(); }

    std::unique_ptr<SHostParam> param;
    CGUIImageParamDropDownList* button = nullptr;
    std::vector<std::unique_ptr<Gr::CSharedImage>> images;
    TNestedPumpSteps<C::CMenuWindow> steps{"menu"};
};

// ---------------------------------------------------------------------------
// Items

// The items read as the parameter's display text does: its own text of the
// value, a space and its unit (none here).
TEST_F(ParamMenuButtonTest, ABooleanListsTwoItemsAndTheSecondSetsTheMaximum)
{
    Make(kMenuBoolean, 0.0f);
    const SShown shown = ClickMenu(1);
    EXPECT_EQ(steps.stepsRun, 1);
    EXPECT_EQ(shown.titles, (Titles{"0 ", "1 "}));
    EXPECT_EQ(shown.checked, std::vector<int>{0});
    EXPECT_EQ(Value(), 1.0f);
    EXPECT_EQ(Calls(), (Kinds{"begin", "automated", "end"}));
}

TEST_F(ParamMenuButtonTest, AnIntegerListsItsPositionsInOrderWithTheNearestChecked)
{
    Make(kMenuInteger, 3.6f); // position 0.65: nearest to 4
    SShown shown = ClickMenu(0);
    EXPECT_EQ(shown.titles, (Titles{"1 ", "2 ", "3 ", "4 ", "5 "}));
    EXPECT_EQ(shown.checked, std::vector<int>{3});
    EXPECT_EQ(Value(), 1.0f);

    // Choosing the checked item sets its position again, inside a gesture.
    param->host.ClearCalls();
    shown = ClickMenu(0);
    EXPECT_EQ(shown.checked, std::vector<int>{0});
    EXPECT_EQ(Value(), 1.0f);
    EXPECT_EQ(param->host.CountCalls("begin"), 1);
    EXPECT_EQ(param->host.CountCalls("end"), 1);
    EXPECT_EQ(Calls().front(), "begin");
    EXPECT_EQ(Calls().back(), "end");
}

TEST_F(ParamMenuButtonTest, EnumerationNamesComeFromTheParametersOwnTextsInTheButtonsFormat)
{
    CParamInfo modes(1, "Mode", "", "", new CEnumToText("Low;Mid;High", 0), 0.0f, 2.0f, 0.0f);
    Make(modes, 2.0f);
    EXPECT_EQ(ClickMenu(-1).titles, (Titles{"Low ", "Mid ", "High "}));

    // The skin's format wraps each item's text.
    button->GetValueToText().SetTextTemplate("[{text_value}]");
    const SShown shown = ClickMenu(1);
    EXPECT_EQ(shown.titles, (Titles{"[Low]", "[Mid]", "[High]"}));
    EXPECT_EQ(shown.checked, std::vector<int>{2});
    EXPECT_EQ(Value(), 1.0f);
}

TEST_F(ParamMenuButtonTest, ARealParameterListsOnlyThePositionsThatTheSkinGives)
{
    Make(kMenuReal, 7.0f);
    // Without a positions count: no menu and no gesture (the guard would
    // report a menu left open).
    steps.WhileOpen({[](C::CMenuWindow&) { ADD_FAILURE() << "a menu opened"; }});
    Click();
    EXPECT_EQ(steps.stepsRun, 0);
    EXPECT_TRUE(Calls().empty());

    button->GetControl().SetPositionsCount(3);
    const SShown shown = ClickMenu(1);
    EXPECT_EQ(shown.titles, (Titles{"0.00 ", "5.00 ", "10.00 "}));
    EXPECT_EQ(shown.checked, std::vector<int>{1}); // 7 is nearest to 5
    EXPECT_EQ(Value(), 5.0f);

    // One position: its item stands for the first position, and sets it.
    button->GetControl().SetPositionsCount(1);
    SetHostValue(7.0f);
    EXPECT_EQ(ClickMenu(0).titles, (Titles{"0.00 "}));
    EXPECT_EQ(Value(), 0.0f);
}

// ---------------------------------------------------------------------------
// Gestures, resets and keys

// The positions that a skin gives are untrusted: a menu lists at most
// kMaxMenuPositions of them; more show no menu and start no gesture.
TEST_F(ParamMenuButtonTest, AMenuListsAtMostTheMostPositions)
{
    using Zarvo::DataModel::GUIWidgets::CDropDownListButtonAction;
    constexpr int kMost = CDropDownListButtonAction::kMaxMenuPositions;
    Make(kMenuReal, 7.0f);
    for (const int count : {kMost + 1, 50000000, std::numeric_limits<int>::max()})
    {
        SCOPED_TRACE(count);
        button->GetControl().SetPositionsCount(count);
        steps.WhileOpen({[](C::CMenuWindow& open) {
            ADD_FAILURE() << "a menu of " << open.GetItemCount() << " items opened";
            D::Headless::InjectKey(open.GetWindow(), D::kEventKeyDown, u"\x1b", u"\x1b");
        }});
        Click();
        EXPECT_EQ(steps.stepsRun, 0);
        EXPECT_TRUE(Calls().empty());
        EXPECT_EQ(Value(), 7.0f);
    }
    button->GetControl().SetPositionsCount(kMost);
    const SShown shown = ClickMenu(kMost - 1);
    EXPECT_EQ(shown.titles.size(), static_cast<size_t>(kMost));
    EXPECT_EQ(Value(), 10.0f) << "the last item is the maximum";
}

TEST_F(ParamMenuButtonTest, ADismissedMenuChangesNothingInsideOneGesture)
{
    Make(kMenuInteger, 4.0f);
    ClickMenu(-1);
    EXPECT_EQ(Value(), 4.0f);
    EXPECT_EQ(Calls(), (Kinds{"begin", "end"}));
    // The button shows its idle state again, not pushed.
    EXPECT_NE(button->GetPushableState().GetValue(), PW::kPushed);
}

TEST_F(ParamMenuButtonTest, ARightClickResetsWithoutAMenu)
{
    Make(kMenuInteger, 4.0f);
    steps.WhileOpen({[](C::CMenuWindow&) { ADD_FAILURE() << "a menu opened"; }});
    Mouse(D::kEventRightMouseDown, kMenuX, kMenuY);
    Mouse(D::kEventRightMouseUp, kMenuX, kMenuY);
    EXPECT_EQ(steps.stepsRun, 0);
    EXPECT_EQ(Value(), 2.0f);
    EXPECT_EQ(Calls(), (Kinds{"begin", "automated", "end"}));
}

TEST_F(ParamMenuButtonTest, LowerAndUpperDResetWithoutAGestureAndSpaceDoesNothing)
{
    Make(kMenuInteger, 4.0f);
    // The button takes the focus from a click; its menu is dismissed.
    ClickMenu(-1);
    steps.WhileOpen({[](C::CMenuWindow&) { ADD_FAILURE() << "a menu opened"; }});

    struct Case
    {
        const char* name;
        char16_t key;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {"d", u'd', 0}, {"D with Shift", u'D', D::kModifierShift}, {"D with Caps Lock", u'D', 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetHostValue(4.0f);
        param->host.ClearCalls();
        Key(c.key, c.flags);
        EXPECT_EQ(Value(), 2.0f);
        EXPECT_EQ(Calls(), (Kinds{"plain"}));
    }
    SetHostValue(4.0f);
    param->host.ClearCalls();
    Key(u' ');
    EXPECT_EQ(Value(), 4.0f);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(steps.stepsRun, 0);
}

TEST_F(ParamMenuButtonTest, ReturnOpensTheMenu)
{
    Make(kMenuBoolean, 0.0f);
    // The button takes the focus from a dismissed click.
    ClickMenu(-1);
    param->host.ClearCalls();
    const SShown shown = WithMenu([this] { Key(u'\r'); }, 1);
    EXPECT_EQ(shown.titles.size(), 2u);
    EXPECT_EQ(Value(), 1.0f);
    EXPECT_EQ(Calls(), (Kinds{"begin", "automated", "end"}));
}

// ---------------------------------------------------------------------------
// Placement and host

TEST_F(ParamMenuButtonTest, TheMenuOpensAtTheTopRightCornerOnTheScreen)
{
    Make(kMenuBoolean, 0.0f);
    // The button inside a panel: its corner counts from the window's origin.
    auto* panel = new CProbeWidget(Gr::CColor{200, 200, 200}, C2DSize(250, 200));
    panel->SetPosition(C2DPoint(20, 30));
    root->RemoveChild(*button);
    panel->AddChild(*button, false);
    root->AddChild(*panel, true);
    Pump();
    const SShown shown = WithMenu(
        [this]
        {
            Press(kMenuX + 20, kMenuY + 30);
            Release(kMenuX + 20, kMenuY + 30);
        },
        -1);
    // The window lies at (100, 100) on the screen.
    EXPECT_EQ(shown.frame.x, 100 + 20 + kMenuLeft + kMenuWidth);
    EXPECT_EQ(shown.frame.y, 100 + 30 + kMenuTop);
    panel->RemoveChild(*button);
    root->AddChild(*button, false);
}

TEST(ParamMenuButtonWithoutHost, AClickWithoutANativeHostDoesNothing)
{
    SHostParam param(kMenuBoolean, 0.0f);
    CGUIImageParamDropDownList button(param.proxy);
    button.SetSize(C2DSize(10, 10));
    button.GetMenuAction().Execute();
    EXPECT_TRUE(param.host.GetCallKinds().empty());
    EXPECT_EQ(C::CMenuWindow::GetOpen(), nullptr);
}

// ---------------------------------------------------------------------------
// Look

TEST_F(ParamMenuButtonTest, TheOpenMenuShowsBesideTheButton)
{
    CParamInfo modes(1, "Mode", "", "", new CEnumToText("Low cut;Peak;High shelf", 0), 0.0f, 2.0f, 0.0f);
    Make(modes, 1.0f);
    std::vector<std::uint32_t> menuPixels;
    D::SRect menuFrame{};
    steps.WhileOpen({[&](C::CMenuWindow& open)
                     {
                         // The pointer over the last item highlights it.
                         const D::SRect item = open.GetItemRect(2);
                         D::Headless::InjectMouse(open.GetWindow(), D::kEventMouseMoved,
                                                  D::SPoint{item.x + 5, item.y + item.height / 2});
                     },
                     [&](C::CMenuWindow& open)
                     {
                         EXPECT_EQ(open.GetHighlightedIndex(), 2);
                         menuFrame = open.GetWindow()->GetFrame();
                         // Painted, then copied.
                         D::Headless::GetPixel(open.GetWindow(), 0, 0);
                         const std::uint32_t* pixels = open.GetWindow()->GetPixels();
                         menuPixels.assign(pixels, pixels + menuFrame.width * menuFrame.height);
                         D::Headless::InjectKey(open.GetWindow(), D::kEventKeyDown, u"\x1b", u"\x1b");
                     }});
    Click();
    ASSERT_EQ(steps.stepsRun, 2);
    ASSERT_FALSE(menuPixels.empty());
    window->DisplayIfNeeded();

    // The window and the menu on a grey canvas, as they lie on the screen.
    const D::SRect frame = window->GetFrame();
    const int left = frame.x - 10, top = frame.y - 10;
    const int width = std::max(frame.x + frame.width, menuFrame.x + menuFrame.width) + 10 - left;
    const int height = std::max(frame.y + frame.height, menuFrame.y + menuFrame.height) + 10 - top;
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(width) * height, 0xFF808080u);
    const auto paste = [&](const D::SRect& at, const std::uint32_t* pixels)
    {
        for (int y = 0; y < at.height; ++y)
            for (int x = 0; x < at.width; ++x)
                canvas[static_cast<std::size_t>(at.y - top + y) * width + at.x - left + x] =
                    pixels[static_cast<std::size_t>(y) * at.width + x];
    };
    paste(frame, window->GetPixels());
    paste(menuFrame, menuPixels.data());
    // The menu touches the button's top-right corner.
    EXPECT_EQ(canvas[static_cast<std::size_t>(menuFrame.y - top) * width + menuFrame.x - left - 1],
              Pixel(kMenuLeft + kMenuWidth - 1, kMenuTop));

    std::vector<std::uint8_t> samples;
    for (std::uint32_t pixel : canvas)
        for (int shift : {16, 8, 0})
            samples.push_back(static_cast<std::uint8_t>(pixel >> shift));
    const auto png = CPngWriter::Encode(width, height, kPngRGB, 8, samples);
    std::ofstream("/tmp/menus-param-menu-button.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

} // namespace
