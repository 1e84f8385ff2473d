// The settings dialog on the headless back end over working copies: its
// tabs and geometry, the ways it closes inside the modal run, the pane
// frame's use-global link and rebuilds, the skin path, the MIDI mappings
// with the All row and Learn, and the automation output.

#include "../graphics/PngFixtures.h"
#include "../gui/HeadlessWidget.h"

#include "Zarvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zarvo/Audio/Plugin/GUI/SettingsDialog.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/DataModel/GUIWidgets/FineEditDialog.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/GUI/WidgetLayoutCell.h"
#include "Zarvo/Graphics/Cursor.h"

#include "Platform/Display/Controls/Button.h"
#include "Platform/Display/Controls/PopUpButton.h"
#include "Platform/Display/Controls/TabView.h"
#include "Platform/Display/Controls/TextField.h"
#include "Platform/Display/Display.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace ZarvoTest;
namespace P = Zarvo::Audio::Plugin;
namespace Controls = Platform::Display::Controls;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DRectangle;
using Zarvo::Core::C2DSize;
using Zarvo::DataModel::CBool;
using Zarvo::DataModel::CCaptureText;
using Zarvo::DataModel::Objects::CCaptureParam;

using CInputParams = Zarvo::CoreUtilities::TCollection<CCaptureParam, P::ICaptureParam>;
using COutputParams = Zarvo::CoreUtilities::TCollection<CCaptureParam, P::IConstCaptureParam, P::IConstCaptureParams>;
using CMappings = Zarvo::CoreUtilities::TCollection<P::CMIDICCSetting, P::IMIDICCSetting>;
using CAutomation = Zarvo::CoreUtilities::TCollection<P::CAutomationSetting, P::IAutomationSetting>;

D::CView* ViewOf(const Zarvo::GUI::IWidget* widget)
{
    return widget != nullptr ? static_cast<D::CView*>(widget->GetNativeHandle()) : nullptr;
}

// A flag that records the current cursor whenever it is read.
class CCursorProbeFlag : public CBool
{
public:
    explicit CCursorProbeFlag(bool value) : CBool(value) {}
    bool GetValue() const override
    {
        seen.push_back(D::GetCurrentCursor());
        return CBool::GetValue();
    }
    mutable std::vector<void*> seen;
};

class SettingsDialogTest : public HeadlessFixture
{
protected:
    void TearDown() override
    {
        dialog.reset();
        HeadlessFixture::TearDown();
    }

    // Input parameters "Gain" (dB, -24 to 24), "Frequency" (Hz, 20 to
    // 20000) and "Mode" (no unit, 0 to 4); output parameters "Level" and
    // "Peak"; one mapping per parameter and one automation setting per
    // output parameter.
    void Make(int inputs = 3, int outputs = 2, bool withFlags = true)
    {
        inputParams = std::make_unique<CInputParams>(3);
        const char* names[] = {"Gain", "Frequency", "Mode"};
        const char* units[] = {"dB", "Hz", ""};
        const float mins[] = {-24.0f, 20.0f, 0.0f};
        const float maxs[] = {24.0f, 20000.0f, 4.0f};
        for (int i = 0; i < 3; ++i)
        {
            auto& info = dynamic_cast<CCaptureParam&>(inputParams->GetAt(i)).GetEditableInfo();
            info.SetName(names[i]);
            info.SetUnit(units[i]);
            info.SetMin(mins[i]);
            info.SetMax(maxs[i]);
        }
        outputParams = std::make_unique<COutputParams>(2);
        const char* outNames[] = {"Level", "Peak"};
        for (int i = 0; i < 2; ++i)
        {
            auto& info = dynamic_cast<const CCaptureParam&>(outputParams->GetAt(i));
            const_cast<CCaptureParam&>(info).GetEditableInfo().SetName(outNames[i]);
        }
        inputSettings = std::make_unique<CMappings>(inputs);
        outputSettings = std::make_unique<CMappings>(outputs);
        automation = std::make_unique<CAutomation>(2);
        dialog = std::make_unique<P::CPluginSettingsDialog>(
            message, path, *inputParams, *inputSettings, *outputParams, *outputSettings, *automation,
            withFlags ? &useGlobalSkin : nullptr, withFlags ? &useGlobalInput : nullptr,
            withFlags ? &useGlobalOutput : nullptr, withFlags ? &useGlobalAutomation : nullptr);
    }

    // What the editor does before the modal run.
    void Open()
    {
        dialog->SetVisible(false);
        ASSERT_TRUE(dialog->CreateWithParent(nullptr));
        dialog->SetTitle("Current Preset Settings");
        Zarvo::GUI::CWindow::Center(*dialog);
        dialog->SetVisible(true);
        Pump();
    }

    // In the modal mode while the dialog runs modally.
    void Pump() const
    {
        const bool modal = dialog != nullptr && dialog->IsModal();
        D::CRunLoop::Get().PumpOnce(0, modal ? D::kRunModeModal : D::kRunModeDefault);
    }
    D::CWindow* Layer() const { return static_cast<D::CWindow*>(dialog->GetNativeHandle()); }
    D::CView* Tabs() const { return ViewOf(&dialog->GetTabWidget()); }

    std::vector<std::string> TabLabels() const
    {
        std::vector<std::string> labels;
        for (int i = 0; i < Controls::GetTabItemCount(Tabs()); ++i)
            labels.push_back(Controls::GetTabItemLabel(Tabs(), i));
        return labels;
    }
    void SelectTab(const std::string& label)
    {
        for (int i = 0; i < Controls::GetTabItemCount(Tabs()); ++i)
            if (label == Controls::GetTabItemLabel(Tabs(), i))
                Controls::SelectTabItem(Tabs(), i);
        Pump();
    }

    // A click at the middle of a native widget's view, injected into the
    // dialog's window.
    void Click(const Zarvo::GUI::IWidget* widget, int clicks = 1)
    {
        D::CView* view = ViewOf(widget);
        ASSERT_NE(view, nullptr);
        const D::SRect frame = view->GetFrame();
        const D::SPoint at = view->ConvertToWindow(D::SPoint{frame.width / 2, frame.height / 2});
        D::Headless::InjectMouse(Layer(), D::kEventLeftMouseDown, at, 0, clicks);
        D::Headless::InjectMouse(Layer(), D::kEventLeftMouseUp, at, 0, clicks);
        Pump();
    }
    void Key(char16_t key)
    {
        const std::u16string text(1, key);
        D::Headless::InjectKey(Layer(), D::kEventKeyDown, text, text);
        D::Headless::InjectKey(Layer(), D::kEventKeyUp, text, text);
        Pump();
    }
    void Type(const std::u16string& text)
    {
        for (char16_t c : text)
            Key(c);
    }
    // Focuses the text box with its whole text selected.
    void Focus(const Zarvo::GUI::IWidget* box)
    {
        ASSERT_TRUE(Layer()->MakeFirstResponder(ViewOf(box)));
        Controls::SelectTextFieldText(ViewOf(box));
    }
    static std::string Shown(const Zarvo::GUI::IWidget* box)
    {
        const char* text = Controls::GetTextFieldString(ViewOf(box));
        return text != nullptr ? text : "(none)";
    }

    // The modal run with steps posted into it, one per turn.
    bool RunWith(std::vector<std::function<void()>> steps)
    {
        auto pending = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
        auto index = std::make_shared<size_t>(0);
        auto post = std::make_shared<std::function<void()>>();
        *post = [pending, index, post] {
            if (*index >= pending->size())
                return;
            (*pending)[(*index)++]();
            D::CRunLoop::Get().Post(*post);
        };
        D::CRunLoop::Get().Post(*post);
        // A guard: a dialog left open fails the test instead of hanging it.
        const auto guard = D::CRunLoop::Get().AddTimer(
            3000,
            [this] {
                ADD_FAILURE() << "the dialog was left open";
                Layer()->Close();
            },
            D::kTimerModal);
        const bool result = dialog->RunModal();
        D::CRunLoop::Get().RemoveTimer(guard);
        *post = nullptr;
        return result;
    }

    void SavePng(const std::string& name)
    {
        const Zarvo::Core::C2DSize size = dialog->GetClientSize();
        std::vector<std::uint32_t> words;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                words.push_back(D::Headless::GetPixel(Layer(), x, y));
        const auto png = CPngWriter::EncodeRGBA(size.width, size.height, words);
        std::ofstream("/tmp/zarvo-settings-" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    P::CMIDICCMessage message;
    CCaptureText path;
    CBool useGlobalSkin;
    CBool useGlobalInput;
    CBool useGlobalOutput;
    CBool useGlobalAutomation;
    std::unique_ptr<CInputParams> inputParams;
    std::unique_ptr<COutputParams> outputParams;
    std::unique_ptr<CMappings> inputSettings;
    std::unique_ptr<CMappings> outputSettings;
    std::unique_ptr<CAutomation> automation;
    std::unique_ptr<P::CPluginSettingsDialog> dialog;
};

// ---------------------------------------------------------------------------
// The dialog

TEST_F(SettingsDialogTest, TheTabsDependOnTheMappingsAndKeepTheirOrder)
{
    struct Case
    {
        int inputs;
        int outputs;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {3, 2, {"Skin", "MIDI Input", "MIDI Output", "Automation Output"}},
        {0, 2, {"Skin", "MIDI Output", "Automation Output"}},
        // Automation settings exist, but the output tabs follow the output mappings.
        {3, 0, {"Skin", "MIDI Input"}},
        {0, 0, {"Skin"}},
    };
    for (const Case& c : cases)
    {
        Make(c.inputs, c.outputs);
        Open();
        EXPECT_EQ(TabLabels(), c.labels) << c.inputs << " inputs, " << c.outputs << " outputs";
        dialog.reset();
    }
}

TEST_F(SettingsDialogTest, TheGeometryPutsThePanesTheTabsAndTheButtonsInPlace)
{
    Make();
    Open();
    EXPECT_EQ(dialog->GetTabWidget().GetSize(), C2DSize(680, 540));
    EXPECT_EQ(dialog->GetTabWidget().GetPosition(), C2DPoint(4, 4));
    for (P::CSettingsPane* pane : std::vector<P::CSettingsPane*>{&dialog->GetSkinPane(), &dialog->GetMIDIInputPane(),
                                                                  &dialog->GetMIDIOutputPane(),
                                                                  &dialog->GetAutomationPane()})
    {
        EXPECT_EQ(pane->GetSize(), C2DSize(665, 510));
        const D::SPoint at = ViewOf(pane)->ConvertToWindow(D::SPoint{0, 0});
        // The page area of the tab view: at (5, 24) of it.
        const D::SPoint tabs = Tabs()->ConvertToWindow(D::SPoint{0, 0});
        const D::SPoint area = Controls::GetTabContentView(Tabs())->ConvertToWindow(D::SPoint{0, 0});
        EXPECT_EQ(at.x, area.x);
        EXPECT_EQ(at.y, area.y);
        EXPECT_EQ(at.x - tabs.x, 5);
        EXPECT_EQ(at.y - tabs.y, 24);
    }
    // The buttons in a row at the right below the tabs: margins 4 and 2,
    // spacing 5.
    const C2DSize client = dialog->GetClientSize();
    const C2DSize ok = dialog->GetOkButton().GetSize();
    const C2DSize cancel = dialog->GetCancelButton().GetSize();
    EXPECT_EQ(client.width, 4 + 680 + 4);
    EXPECT_EQ(dialog->GetCancelButton().GetPosition(), C2DPoint(client.width - 4 - 2 - cancel.width, 4 + 540 + 4 + 2));
    EXPECT_EQ(dialog->GetOkButton().GetPosition(),
              C2DPoint(client.width - 4 - 2 - cancel.width - 5 - ok.width, 4 + 540 + 4 + 2));
    EXPECT_EQ(client.height, 4 + 540 + 4 + 2 + std::max(ok.height, cancel.height) + 2 + 4);
    EXPECT_EQ(Controls::GetButtonTitle(ViewOf(&dialog->GetOkButton())), "Ok");
    EXPECT_EQ(Controls::GetButtonTitle(ViewOf(&dialog->GetCancelButton())), "Cancel");
    EXPECT_STREQ(dialog->GetTitle(), "Current Preset Settings");
    EXPECT_FALSE(Layer()->GetFlags() & D::kWindowResizable);
    EXPECT_TRUE(Layer()->GetFlags() & D::kWindowClosable);

    // What a user sees, tab by tab; the strip and the buttons are drawn
    // where the cells put them (something other than the face colour).
    for (const char* tab : {"Skin", "MIDI Input", "MIDI Output", "Automation Output"})
    {
        SelectTab(tab);
        std::string name = tab;
        for (char& c : name)
            c = c == ' ' ? '-' : static_cast<char>(std::tolower(c));
        SavePng(name);
    }
    const C2DPoint okAt = dialog->GetOkButton().GetPosition();
    const std::uint32_t face = D::Headless::GetPixel(Layer(), client.width - 1, client.height - 1);
    bool inked = false;
    for (int x = okAt.x; x < okAt.x + ok.width; ++x)
        inked = inked || D::Headless::GetPixel(Layer(), x, okAt.y + ok.height / 2) != face;
    EXPECT_TRUE(inked) << "the Ok button is drawn";
}

TEST_F(SettingsDialogTest, OkAnswersTrueAndCancelEscapeAndTheCloseBoxAnswerFalse)
{
    struct Case
    {
        const char* way;
        bool expected;
    };
    for (const Case& c : {Case{"ok", true}, Case{"cancel", false}, Case{"escape", false}, Case{"close", false}})
    {
        Make();
        Open();
        const bool result = RunWith({[&] {
            const std::string way = c.way;
            if (way == "ok")
                Click(&dialog->GetOkButton());
            else if (way == "cancel")
                Click(&dialog->GetCancelButton());
            else if (way == "escape")
                Key(u'\x1b');
            else
                Layer()->Close();
        }});
        EXPECT_EQ(result, c.expected) << c.way;
        EXPECT_FALSE(dialog->HasNativeHandle()) << c.way;
        dialog.reset();
    }
}

// The modal run makes the dialog the key window, so that it has the keyboard
// (on a desktop without a window manager nothing else gives it the focus),
// and gives the keyboard back to the window that had it;
// Escape answers false and Return answers true (Ok is the default button)
// whatever control has the focus: a key that the control does not take goes
// on to the window.
TEST_F(SettingsDialogTest, EscapeAndReturnCloseTheDialogWhateverControlHasTheFocus)
{
    using Widget = const Zarvo::GUI::IWidget*;
    struct Case
    {
        const char* focus;
        const char* tab;
        std::function<Widget()> widget;
    };
    const auto inputRow = [this]() -> const P::CMIDICCSettingsPane::SRow& {
        return dialog->GetMIDIInputPane().GetRows().front();
    };
    const Case cases[] = {
        {"nothing", "Skin", [] { return Widget{}; }},
        {"the path box", "Skin", [this] { return Widget{dialog->GetSkinPane().GetPathBox()}; }},
        {"the Browse button", "Skin", [this] { return Widget{dialog->GetSkinPane().GetBrowseButton()}; }},
        {"the Cancel button", "Skin", [this] { return Widget{&dialog->GetCancelButton()}; }},
        {"the Ok button", "Skin", [this] { return Widget{&dialog->GetOkButton()}; }},
        {"a channel box", "MIDI Input", [&] { return Widget{inputRow().channel}; }},
        {"an enabled box", "MIDI Input", [&] { return Widget{inputRow().enabled}; }},
        {"a response list", "MIDI Input", [&] { return Widget{inputRow().response}; }},
    };
    // The window that had the keyboard before, as an editor has: it gets it
    // back when the dialog has closed.
    D::CWindow* editor = D::CWindow::Create(D::SRect{0, 0, 200, 100}, 0);
    editor->OrderFront();
    for (const Case& c : cases)
        for (const char16_t key : {u'\x1b', u'\r'})
        {
            SCOPED_TRACE(std::string(c.focus) + (key == u'\r' ? ", Return" : ", Escape"));
            editor->MakeKeyWindow();
            Make();
            Open();
            SelectTab(c.tab);
            if (Widget widget = c.widget())
            {
                ASSERT_TRUE(Layer()->MakeFirstResponder(ViewOf(widget)));
            }
            bool isKey = false;
            const bool result = RunWith({[&] {
                isKey = Layer()->IsKeyWindow();
                Key(key);
            }});
            EXPECT_TRUE(isKey) << "the dialog is the key window in its modal run";
            EXPECT_EQ(result, key == u'\r');
            EXPECT_FALSE(dialog->HasNativeHandle());
            EXPECT_TRUE(editor->IsKeyWindow()) << "the keyboard went back";
            dialog.reset();
        }
    editor->Close();
}

TEST_F(SettingsDialogTest, ASecondCreationBuildsTheContentAgainAndSubscribesTheButtonsOnce)
{
    Make();
    Open();
    EXPECT_FALSE(RunWith({[&] { Click(&dialog->GetCancelButton()); }}));
    EXPECT_EQ(dialog->GetSkinPane().GetPathBox(), nullptr) << "the content went with the window";

    // A command subscribed twice would run twice per click.
    int clicks = 0;
    Open();
    EXPECT_NE(dialog->GetSkinPane().GetPathBox(), nullptr);
    EXPECT_EQ(TabLabels().size(), 4u) << "the tabs were added again";
    EXPECT_TRUE(RunWith({[&] {
        ++clicks;
        Click(&dialog->GetOkButton());
    }}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(SettingsDialogTest, TheWorkingCursorIsCurrentWhileTheContentIsBuilt)
{
    CCursorProbeFlag probe(false);
    inputParams = std::make_unique<CInputParams>(0);
    outputParams = std::make_unique<COutputParams>(0);
    inputSettings = std::make_unique<CMappings>(0);
    outputSettings = std::make_unique<CMappings>(0);
    automation = std::make_unique<CAutomation>(0);
    dialog = std::make_unique<P::CPluginSettingsDialog>(message, path, *inputParams, *inputSettings, *outputParams,
                                                        *outputSettings, *automation, &probe, nullptr, nullptr,
                                                        nullptr);
    std::unique_ptr<Zarvo::GUI::CCursor> arrow(Zarvo::GUI::CCursor::CreateSystemCursor(0));
    Zarvo::GUI::SetCursor(arrow->GetNativeCursor());
    Open();
    ASSERT_FALSE(probe.seen.empty()) << "the use-global link read the flag during the build";
    // The dialog's own "working" cursor: not the arrow that was current.
    for (void* cursor : probe.seen)
        EXPECT_NE(cursor, static_cast<void*>(arrow->GetNativeCursor()));
    EXPECT_EQ(D::GetCurrentCursor(), arrow->GetNativeCursor()) << "the previous cursor afterwards";
    dialog.reset();
}

// ---------------------------------------------------------------------------
// The pane frame

TEST_F(SettingsDialogTest, AUseGlobalFlagDisablesEveryEditingWidgetFromTheFirstBuild)
{
    useGlobalSkin.SetValue(true);
    useGlobalInput.SetValue(true);
    useGlobalAutomation.SetValue(true);
    Make();
    Open();
    P::CSkinSettingsPane& skin = dialog->GetSkinPane();
    EXPECT_FALSE(skin.GetPathBox()->IsEnabled());
    EXPECT_FALSE(skin.GetBrowseButton()->IsEnabled());
    ASSERT_NE(skin.GetUseGlobalBox(), nullptr);
    EXPECT_TRUE(skin.GetUseGlobalBox()->IsChecked());
    EXPECT_TRUE(skin.GetUseGlobalBox()->IsEnabled());

    // Every box, list, Learn button and Min/Max text of the table, the All
    // row included.
    auto midiEnabled = [](const P::CMIDICCSettingsPane& pane) {
        std::vector<bool> states;
        const P::CMIDICCSettingsPane::SRow& all = pane.GetAllRow();
        states.push_back(all.channel->IsEnabled());
        states.push_back(all.enabled->IsEnabled());
        states.push_back(all.response->IsEnabled());
        for (const auto& row : pane.GetRows())
            for (bool state : {row.channel->IsEnabled(), row.number->IsEnabled(), row.enabled->IsEnabled(),
                               row.learn->IsEnabled(), row.response->IsEnabled(), row.min->IsEnabled(),
                               row.max->IsEnabled()})
                states.push_back(state);
        return states;
    };
    P::CMIDICCSettingsPane& input = dialog->GetMIDIInputPane();
    ASSERT_EQ(input.GetRows().size(), 3u);
    EXPECT_EQ(midiEnabled(input), std::vector<bool>(3 + 3 * 7, false));
    EXPECT_EQ(midiEnabled(dialog->GetMIDIOutputPane()), std::vector<bool>(3 + 2 * 7, true))
        << "the output flag is clear";

    // Clearing the box enables them at once; setting it disables them again.
    SelectTab("MIDI Input");
    Click(input.GetUseGlobalBox());
    EXPECT_FALSE(useGlobalInput.GetValue());
    EXPECT_EQ(midiEnabled(input), std::vector<bool>(3 + 3 * 7, true));
    Click(input.GetUseGlobalBox());
    EXPECT_TRUE(useGlobalInput.GetValue());
    EXPECT_EQ(midiEnabled(input), std::vector<bool>(3 + 3 * 7, false));

    P::CAutomationSettingsPane& automationPane = dialog->GetAutomationPane();
    EXPECT_FALSE(automationPane.GetAllBox()->IsEnabled());
    for (auto* box : automationPane.GetRowBoxes())
        EXPECT_FALSE(box->IsEnabled());
    SelectTab("Skin");
    Click(skin.GetUseGlobalBox());
    EXPECT_FALSE(useGlobalSkin.GetValue());
    EXPECT_TRUE(skin.GetPathBox()->IsEnabled());
    EXPECT_TRUE(skin.GetBrowseButton()->IsEnabled());
}

// The use-global box greys and ungreys every editing widget of its pane at
// once (text boxes, lists, buttons, texts): the dialog's picture after each
// click is what painting the whole dialog afresh gives.
TEST_F(SettingsDialogTest, TheUseGlobalBoxRepaintsEveryWidgetItEnablesOrDisables)
{
    useGlobalSkin.SetValue(true);
    useGlobalInput.SetValue(true);
    useGlobalOutput.SetValue(true);
    useGlobalAutomation.SetValue(true);
    // A path to show: an empty box looks the same enabled or not.
    path.SetValue("/skins/dark.xml");
    Make();
    Open();
    const auto picture = [this] {
        const C2DSize size = dialog->GetClientSize();
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                pixels.push_back(D::Headless::GetPixel(Layer(), x, y));
        return pixels;
    };
    const struct
    {
        const char* tab;
        P::CSettingsPane* pane;
    } cases[] = {
        {"Skin", &dialog->GetSkinPane()},
        {"MIDI Input", &dialog->GetMIDIInputPane()},
        {"MIDI Output", &dialog->GetMIDIOutputPane()},
        {"Automation Output", &dialog->GetAutomationPane()},
    };
    for (const auto& c : cases)
    {
        SelectTab(c.tab);
        for (bool useGlobal : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.tab << ", use global " << useGlobal);
            Click(c.pane->GetUseGlobalBox());
            ASSERT_EQ(c.pane->GetUseGlobalFlag()->GetValue(), useGlobal);
            const std::vector<std::uint32_t> shown = picture();
            Layer()->GetContentView()->SetNeedsDisplay();
            EXPECT_TRUE(picture() == shown) << "the picture differs from a full repaint";
        }
    }
}

TEST_F(SettingsDialogTest, WithoutFlagsThereIsNoUseGlobalBoxAndEverythingStaysEnabled)
{
    Make(3, 2, false);
    Open();
    for (P::CSettingsPane* pane : std::vector<P::CSettingsPane*>{&dialog->GetSkinPane(), &dialog->GetMIDIInputPane(),
                                                                  &dialog->GetMIDIOutputPane(),
                                                                  &dialog->GetAutomationPane()})
        EXPECT_EQ(pane->GetUseGlobalBox(), nullptr);
    EXPECT_TRUE(dialog->GetSkinPane().GetPathBox()->IsEnabled());
    for (const auto& row : dialog->GetMIDIInputPane().GetRows())
        EXPECT_TRUE(row.learn->IsEnabled() && row.min->IsEnabled());
    EXPECT_TRUE(dialog->GetAutomationPane().GetAllBox()->IsEnabled());
}

TEST_F(SettingsDialogTest, ASecondBuildReplacesEverythingOfTheFirstWhileARowLearns)
{
    Make();
    Open();
    P::CMIDICCSettingsPane& input = dialog->GetMIDIInputPane();
    SelectTab("MIDI Input");
    Click(input.GetRows()[1].learn);
    ASSERT_TRUE(input.GetRows()[1].learn->IsChecked());

    dialog->DestroyNative();
    EXPECT_TRUE(input.GetRows().empty());
    // A message after the teardown reaches nothing.
    message.SetChannel(7);
    Open();
    ASSERT_EQ(input.GetRows().size(), 3u);
    EXPECT_NE(input.GetRows()[1].learn, nullptr);
    EXPECT_FALSE(input.GetRows()[1].learn->IsChecked()) << "Learn starts off at every build";
    message.SetNumber(9);
    EXPECT_EQ(inputSettings->GetAt(1).GetNumber(), 0);
    // And the dialog goes while a row learns.
    Click(input.GetRows()[2].learn);
    dialog.reset();
    message.SetNumber(10);
}

// ---------------------------------------------------------------------------
// The skin pane

TEST_F(SettingsDialogTest, BrowseStartsAtAnExistingTypedPathAndAConfirmedChoiceBecomesThePath)
{
    Make();
    Open();
    P::CSkinSettingsPane& skin = dialog->GetSkinPane();
    struct Case
    {
        std::string typed;
        bool startsThere;
    };
    const std::string existing = "/tmp/zarvo-settings-skin.xml";
    std::ofstream(existing) << "<SKIN/>";
    for (const Case& c : {Case{"", false}, Case{"/tmp/no-such-folder/skin.xml", false}, Case{existing, true}})
    {
        Focus(skin.GetPathBox());
        Type(std::u16string(c.typed.begin(), c.typed.end()));
        D::Headless::ClearRecords();
        D::Headless::QueueFileDialogAnswer("/home/user/Skins/Dark.xml");
        Click(skin.GetBrowseButton());
        const auto requests = D::Headless::GetFileDialogRequests();
        ASSERT_EQ(requests.size(), 1u) << c.typed;
        ASSERT_EQ(requests[0].types.size(), 1u);
        EXPECT_EQ(requests[0].types[0].description, "Skin Files (*.xml)");
        EXPECT_EQ(requests[0].types[0].extension, "xml");
        if (c.startsThere)
            EXPECT_EQ(requests[0].folder + requests[0].fileName, existing);
        else
            EXPECT_EQ(requests[0].folder + requests[0].fileName, "") << c.typed;
        EXPECT_STREQ(path.GetValue(), "/home/user/Skins/Dark.xml");
        EXPECT_EQ(Shown(skin.GetPathBox()), "/home/user/Skins/Dark.xml");
    }
    // A cancelled dialog changes nothing.
    D::Headless::QueueFileDialogAnswer(nullptr);
    Click(skin.GetBrowseButton());
    EXPECT_STREQ(path.GetValue(), "/home/user/Skins/Dark.xml");
    std::remove(existing.c_str());
}

TEST_F(SettingsDialogTest, ATypedPathIsWrittenWhenEditingEndsAndKeptByOk)
{
    path.SetValue("/old.xml");
    Make();
    Open();
    P::CSkinSettingsPane& skin = dialog->GetSkinPane();
    Focus(skin.GetPathBox());
    Type(u"/new.xml");
    EXPECT_STREQ(path.GetValue(), "/old.xml") << "not on every key";
    // Tab ends the edit (Return would also close the dialog).
    Key(u'\t');
    EXPECT_STREQ(path.GetValue(), "/new.xml");

    // Typed, then confirmed directly with Ok.
    Focus(skin.GetPathBox());
    Type(u"/typed.xml");
    EXPECT_TRUE(RunWith({[&] { Click(&dialog->GetOkButton()); }}));
    EXPECT_STREQ(path.GetValue(), "/typed.xml");

    // Typed, then confirmed with Return.
    Open();
    Focus(dialog->GetSkinPane().GetPathBox());
    Type(u"/returned.xml");
    EXPECT_TRUE(RunWith({[&] { Key(u'\r'); }}));
    EXPECT_STREQ(path.GetValue(), "/returned.xml");
}

// ---------------------------------------------------------------------------
// The MIDI panes

TEST_F(SettingsDialogTest, TheChannelHeaderAndRangeFollowTheSideOfThePane)
{
    Make();
    Open();
    P::CMIDICCSettingsPane& input = dialog->GetMIDIInputPane();
    P::CMIDICCSettingsPane& output = dialog->GetMIDIOutputPane();
    EXPECT_STREQ(input.GetChannelRangeText()->GetText().GetValue(), "(0-16)");
    EXPECT_STREQ(output.GetChannelRangeText()->GetText().GetValue(), "(1-16)");

    SelectTab("MIDI Output");
    struct Case
    {
        std::u16string typed;
        int stored;
    };
    for (const Case& c : {Case{u"0", 1}, Case{u"17", 16}, Case{u"5", 5}})
    {
        Focus(output.GetRows()[0].channel);
        Type(c.typed);
        Key(u'\t');
        EXPECT_EQ(outputSettings->GetAt(0).GetChannel(), c.stored);
    }
    SelectTab("MIDI Input");
    Focus(input.GetRows()[0].channel);
    Type(u"0");
    Key(u'\t');
    EXPECT_EQ(inputSettings->GetAt(0).GetChannel(), 0) << "any channel on the input side";
    // The controller number, typed and confirmed with Ok.
    Focus(input.GetRows()[2].number);
    Type(u"74");
    EXPECT_TRUE(RunWith({[&] { Click(&dialog->GetOkButton()); }}));
    EXPECT_EQ(inputSettings->GetAt(2).GetNumber(), 74);
}

TEST_F(SettingsDialogTest, TheAllRowWritesEveryRowOnlyWhenItChanges)
{
    Make();
    for (int i = 0; i < 3; ++i)
    {
        inputSettings->GetAt(i).SetChannel(5 + i);
        inputSettings->GetAt(i).SetCurve(P::kParamValueCurveLog3);
    }
    inputSettings->GetAt(1).SetEnabled(true);
    Open();
    P::CMIDICCSettingsPane& input = dialog->GetMIDIInputPane();
    // The build wrote nothing.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(inputSettings->GetAt(i).GetChannel(), 5 + i);
        EXPECT_EQ(inputSettings->GetAt(i).GetCurve(), P::kParamValueCurveLog3);
    }
    EXPECT_TRUE(inputSettings->GetAt(1).IsEnabled());
    const auto& all = input.GetAllRow();
    EXPECT_EQ(Shown(all.channel), "0");
    EXPECT_FALSE(all.enabled->IsChecked());
    EXPECT_EQ(Controls::GetPopUpSelectedIndex(ViewOf(all.response)), 6) << "Linear";

    // "Slow 2" stores curve 9 in every row, and the rows' lists follow.
    auto* handler = all.response->GetEventsHandler();
    handler->OnSelectionStart();
    handler->OnSelectionChanged(9);
    handler->OnSelectionEnd();
    EXPECT_STREQ(P::GetResponseCurveName(9), "Slow 2");
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(static_cast<int>(inputSettings->GetAt(i).GetCurve()), 9);
        EXPECT_EQ(Controls::GetPopUpSelectedIndex(ViewOf(input.GetRows()[i].response)), 9);
    }
    SelectTab("MIDI Input");
    Focus(all.channel);
    Type(u"12");
    Key(u'\t');
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(inputSettings->GetAt(i).GetChannel(), 12);
        EXPECT_EQ(Shown(input.GetRows()[i].channel), "12");
    }
    Click(all.enabled);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(inputSettings->GetAt(i).IsEnabled());
    // A single row afterwards leaves the All row alone.
    Click(input.GetRows()[0].enabled);
    EXPECT_FALSE(inputSettings->GetAt(0).IsEnabled());
    EXPECT_TRUE(all.enabled->IsChecked());
}

TEST_F(SettingsDialogTest, LearnTakesEveryPublishedMessageIntoTheOneLearningRow)
{
    Make();
    message.SetChannel(3);
    message.SetNumber(20);
    Open();
    SelectTab("MIDI Input");
    P::CMIDICCSettingsPane& input = dialog->GetMIDIInputPane();
    const auto& rows = input.GetRows();
    Click(rows[0].learn);
    EXPECT_EQ(inputSettings->GetAt(0).GetChannel(), 3) << "switching on copies the last message";
    EXPECT_EQ(inputSettings->GetAt(0).GetNumber(), 20);

    // Learn in row 2 turns row 1 off.
    Click(rows[1].learn);
    EXPECT_FALSE(rows[0].learn->IsChecked());
    EXPECT_TRUE(rows[1].learn->IsChecked());
    message.SetChannel(11);
    message.SetNumber(64);
    EXPECT_EQ(inputSettings->GetAt(1).GetChannel(), 11);
    EXPECT_EQ(inputSettings->GetAt(1).GetNumber(), 64);
    EXPECT_EQ(Shown(rows[1].channel), "11");
    EXPECT_EQ(Shown(rows[1].number), "64");
    EXPECT_EQ(inputSettings->GetAt(0).GetChannel(), 3) << "the other rows keep theirs";
    EXPECT_EQ(inputSettings->GetAt(2).GetChannel(), 0);

    // Off again: the row keeps what it learnt.
    Click(rows[1].learn);
    message.SetNumber(1);
    EXPECT_EQ(inputSettings->GetAt(1).GetNumber(), 64);
}

TEST_F(SettingsDialogTest, LearnFollowsMessagesDuringTheModalRunThroughAModalTimer)
{
    // The editor's set-up: the controller's message behind a proxy ticked by
    // timers that fire in modal runs.
    P::CMIDICCMessage received;
    P::CModalTimerProvider modalTimers;
    P::CConstMIDICCMessageTimerProxy proxy(&received, &modalTimers);
    inputParams = std::make_unique<CInputParams>(2);
    outputParams = std::make_unique<COutputParams>(0);
    inputSettings = std::make_unique<CMappings>(2);
    outputSettings = std::make_unique<CMappings>(0);
    automation = std::make_unique<CAutomation>(0);
    dialog = std::make_unique<P::CPluginSettingsDialog>(proxy, path, *inputParams, *inputSettings, *outputParams,
                                                        *outputSettings, *automation, nullptr, nullptr, nullptr,
                                                        nullptr);
    Open();
    SelectTab("MIDI Input");
    int ordinaryFires = 0;
    const auto ordinary = D::CRunLoop::Get().AddTimer(0, [&] { ++ordinaryFires; });
    const auto& rows = dialog->GetMIDIInputPane().GetRows();
    std::vector<std::function<void()>> steps;
    steps.push_back([&] { Click(rows[1].learn); });
    // The audio side stores the message without any event.
    steps.push_back([&] {
        P::CMIDICCMessage incoming;
        incoming.SetChannel(9);
        incoming.SetNumber(33);
        received.CopyFrom(incoming, true);
    });
    // Wait for the proxy's tick (the test clock advances with the loop).
    for (int i = 0; i < 40; ++i)
        steps.push_back([&] {
            if (inputSettings->GetAt(1).GetNumber() != 33)
                D::CRunLoop::Get().PumpOnce(20, D::kRunModeModal);
        });
    steps.push_back([&] { Click(&dialog->GetOkButton()); });
    EXPECT_TRUE(RunWith(steps));
    D::CRunLoop::Get().RemoveTimer(ordinary);
    EXPECT_EQ(inputSettings->GetAt(1).GetChannel(), 9);
    EXPECT_EQ(inputSettings->GetAt(1).GetNumber(), 33);
    EXPECT_EQ(inputSettings->GetAt(0).GetNumber(), 0);
    EXPECT_EQ(ordinaryFires, 0) << "ordinary timers do not fire in the modal run";
    dialog.reset();
}

TEST_F(SettingsDialogTest, MinAndMaxShowTheValueWithItsUnitAndOpenTheFineEditDialog)
{
    Make();
    inputSettings->GetAt(0).SetMin(-12.0f);
    inputSettings->GetAt(0).SetMax(6.0f);
    inputSettings->GetAt(1).SetMax(2000.0f);
    inputSettings->GetAt(2).SetMax(3.0f);
    Open();
    const auto& rows = dialog->GetMIDIInputPane().GetRows();
    EXPECT_STREQ(rows[0].min->GetTextViewer().GetValue(), "-12.00 dB");
    EXPECT_STREQ(rows[0].max->GetTextViewer().GetValue(), "6.00 dB");
    // The prefix applies to a bare value; the parameter's own text keeps its
    // number.
    EXPECT_STREQ(rows[1].max->GetTextViewer().GetValue(), "2000.00 Hz");
    EXPECT_STREQ(rows[2].max->GetTextViewer().GetValue(), "3.00") << "no unit: the value alone";
    EXPECT_EQ(rows[0].min->GetSize().width, 70);

    // A double click on Min opens the fine-edit dialog of "Min Gain".
    SelectTab("MIDI Input");
    const C2DRectangle rect = Zarvo::GUI::GetRootPosition(*rows[0].min);
    D::CView* content = ViewOf(&dialog->GetMIDIInputPane().GetContent());
    const D::SPoint point = content->ConvertToWindow(D::SPoint{rect.x + 35, rect.y + 5});
    D::Headless::InjectMouse(Layer(), D::kEventLeftMouseDown, point, 0, 1);
    D::Headless::InjectMouse(Layer(), D::kEventLeftMouseUp, point, 0, 1);
    D::Headless::InjectMouse(Layer(), D::kEventLeftMouseDown, point, 0, 2);
    D::Headless::InjectMouse(Layer(), D::kEventLeftMouseUp, point, 0, 2);
    Pump();
    D::CWindow* panel = nullptr;
    for (D::CWindow* window : D::CWindow::GetAll())
        if (window != Layer() && window->IsVisible())
            panel = window;
    ASSERT_NE(panel, nullptr) << "the fine-edit dialog is open";
    auto* fine = dynamic_cast<Zarvo::GUI::CWindowBase*>(Zarvo::GUI::CWindowBase::FindWindow(panel));
    ASSERT_NE(fine, nullptr);
    EXPECT_STREQ(fine->GetTitle(), "Min Gain");
}

// ---------------------------------------------------------------------------
// The automation pane

TEST_F(SettingsDialogTest, TheAllBoxSetsEveryRowAndStartsUncheckedAtEveryBuild)
{
    Make();
    Open();
    SelectTab("Automation Output");
    P::CAutomationSettingsPane& pane = dialog->GetAutomationPane();
    ASSERT_EQ(pane.GetRowBoxes().size(), 2u);
    // Every row is enabled when new; the All box still starts unchecked.
    EXPECT_FALSE(pane.GetAllBox()->IsChecked());
    EXPECT_TRUE(pane.GetRowBoxes()[0]->IsChecked());
    Click(pane.GetAllBox());
    Click(pane.GetAllBox());
    EXPECT_FALSE(automation->GetAt(0).IsEnabled());
    EXPECT_FALSE(automation->GetAt(1).IsEnabled());
    EXPECT_FALSE(pane.GetRowBoxes()[1]->IsChecked());
    Click(pane.GetAllBox());
    EXPECT_TRUE(automation->GetAt(0).IsEnabled());
    EXPECT_TRUE(automation->GetAt(1).IsEnabled());
    // A single row does not move the All box.
    Click(pane.GetRowBoxes()[1]);
    EXPECT_FALSE(automation->GetAt(1).IsEnabled());
    EXPECT_TRUE(pane.GetAllBox()->IsChecked());

    dialog->DestroyNative();
    Open();
    EXPECT_FALSE(dialog->GetAutomationPane().GetAllBox()->IsChecked());
    EXPECT_TRUE(automation->GetAt(0).IsEnabled()) << "the build wrote nothing";
    EXPECT_FALSE(automation->GetAt(1).IsEnabled());
}

} // namespace

namespace
{

// The three inputs' and two outputs' ranges of the fixture, for the global
// settings.
class CRanges : public Zarvo::Containers::TIConstVector<Zarvo::DataModel::Objects::IConstParamInfo>
{
public:
    CRanges(std::vector<float> mins, std::vector<float> maxs)
    {
        for (std::size_t i = 0; i < mins.size(); ++i)
            m_infos.push_back(std::make_unique<Zarvo::DataModel::Objects::CParamInfo>(
                2, "p", "", "", nullptr, mins[i], maxs[i], 0.0f));
    }
    int GetCount() const override { return static_cast<int>(m_infos.size()); }
    const Zarvo::DataModel::Objects::IConstParamInfo& GetAt(int index) const override
    {
        return *m_infos[index];
    }

private:
    std::vector<std::unique_ptr<Zarvo::DataModel::Objects::CParamInfo>> m_infos;
};

class CPrefPaths : public P::CAudioPluginFilePathsBase
{
public:
    explicit CPrefPaths(const std::string& file)
    {
        m_defaultSkinPath = "/nowhere/Skins/default.xml";
        m_globalSettingsPath = file.c_str();
    }
};

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text from `open` to the end of `close` after it inside `within`.
std::string ItemText(const std::string& text, const std::string& item)
{
    const std::size_t group = text.find("<inputCCSettings>");
    const std::size_t start = text.find("<" + item + ">", group);
    const std::size_t end = text.find("</" + item + ">", start);
    return start == std::string::npos || end == std::string::npos ? std::string()
                                                                  : text.substr(start, end - start);
}

} // namespace

TEST_F(SettingsDialogTest, OkWritesOnlyTheMappingTheUserChangedAndKeepsWhatThisVersionCannotRead)
{
    // global.pref with input 0 at CC 64 and Frequency at CC 24 over -20..20
    // (its factory range starts at 20), its item changed by hand or by a
    // later version; the user enables
    // Mode in the dialog and confirms it, and the editor gives the mappings
    // to the global settings and saves them, as its Ok does.
    struct SCase
    {
        const char* name;
        const char* from;
        const char* to;
        float gainMin;
        P::EParamValueCurve gainCurve;
    };
    const SCase cases[] = {
        {"a curve name in lower case", "<curve>Square</curve>", "<curve>square</curve>", -20.0f,
         P::kParamValueCurveLinear},
        {"a decimal comma", "<min>-20</min>", "<min>-12,5</min>", 20.0f, P::kParamValueCurveSquare},
        {"a later item version", "<version>1</version>", "<version>2</version>", -20.0f,
         P::kParamValueCurveSquare},
        {"an extra element", "<max>20</max>", "<max>20</max>\n            <response>cubic</response>", -20.0f,
         P::kParamValueCurveSquare},
    };
    char folder[] = "/tmp/zarvo-dialog-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/global.pref";
    const CPrefPaths paths(file);
    const CRanges inputs({-24.0f, 20.0f, 0.0f}, {24.0f, 20000.0f, 4.0f});
    const CRanges outputs({0.0f, 0.0f}, {1.0f, 1.0f});
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::remove(file.c_str());
        {
            P::CAudioPluginDefaultSettings writer(&paths);
            writer.SetParamInfos(inputs, outputs);
            writer.Load();
            CMappings mappings(3);
            writer.GetInputCCSettings(mappings);
            mappings.GetAt(0).SetNumber(64);
            mappings.GetAt(0).SetEnabled(true);
            mappings.GetAt(1).SetNumber(24);
            mappings.GetAt(1).SetMin(-20.0f);
            mappings.GetAt(1).SetMax(20.0f);
            mappings.GetAt(1).SetCurve(P::kParamValueCurveSquare);
            mappings.GetAt(1).SetEnabled(true);
            writer.SetInputCCSettings(mappings);
            ASSERT_TRUE(writer.Save());
        }
        std::string text = ReadText(file);
        const std::string gain = ItemText(text, "item1");
        std::string odd = gain;
        ASSERT_NE(odd.find(c.from), std::string::npos) << gain;
        odd.replace(odd.find(c.from), std::strlen(c.from), c.to);
        text.replace(text.find(gain), gain.size(), odd);
        std::ofstream(file) << text;

        P::CAudioPluginDefaultSettings settings(&paths);
        settings.SetParamInfos(inputs, outputs);
        settings.Load();
        Make();
        settings.GetInputCCSettings(*inputSettings);
        Open();
        SelectTab("MIDI Input");
        const bool ok = RunWith({[&] { Click(dialog->GetMIDIInputPane().GetRows()[2].enabled); },
                                 [&] { Click(&dialog->GetOkButton()); }});
        ASSERT_TRUE(ok);
        dialog.reset();
        settings.SetInputCCSettings(*inputSettings);
        int error = -1;
        Zarvo::Core::CCharString kept;
        ASSERT_TRUE(settings.SaveOverDamaged(&error, kept));

        const std::string saved = ReadText(file);
        EXPECT_EQ(ItemText(saved, "item1"), odd) << "the untouched item as the file had it";
        EXPECT_EQ(ItemText(saved, "item0"), ItemText(text, "item0"));
        EXPECT_NE(ItemText(saved, "item2").find("<enabled>1</enabled>"), std::string::npos) << saved;
        // Every mapping works as read: input 0 at 64, Frequency at 24 over
        // its range (its odd value alone at its default), Mode now on.
        CMappings seen(3);
        settings.GetInputCCSettings(seen);
        EXPECT_TRUE(seen.GetAt(0).IsEnabled());
        EXPECT_EQ(seen.GetAt(0).GetNumber(), 64);
        EXPECT_TRUE(seen.GetAt(1).IsEnabled());
        EXPECT_EQ(seen.GetAt(1).GetNumber(), 24);
        EXPECT_EQ(seen.GetAt(1).GetMin(), c.gainMin);
        EXPECT_EQ(seen.GetAt(1).GetMax(), 20.0f);
        EXPECT_EQ(seen.GetAt(1).GetCurve(), c.gainCurve);
        EXPECT_TRUE(seen.GetAt(2).IsEnabled());
    }
    std::remove(file.c_str());
    std::remove((file + ".lock").c_str());
    rmdir(folder);
}
