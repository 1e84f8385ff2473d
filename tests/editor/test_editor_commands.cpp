// The stereo plug-in's editor commands on the headless back end: the
// pop-up menu's items and marks, factory presets, the skin commands, preset
// files with scripted dialogs, the about box, the manual and web pages
// handed to the opener, and the commands that change the preset's MIDI
// settings.
#include "EditorTestSupport.h"
#include "FailingWrites.h"
#include "FifoSupport.h"

#include "../graphics/PngFixtures.h"
#include "../native/NestedPumpSteps.h"

#include "Platform/Display/Backend.h"
#include "Platform/Display/Display.h"
#include "Platform/Display/Controls/MenuWindow.h"
#include "Platform/Display/Controls/Button.h"
#include "Platform/Display/Controls/MessageBoxWindow.h"
#include "Platform/Display/Controls/TabView.h"
#include "Platform/Display/Controls/TextField.h"
#include "Zarvo/Audio/Plugin/GUI/SettingsDialog.h"
#include "Zarvo/Audio/Plugin/MIDICCSetting.h"
#include "Zarvo/Audio/Plugin/MIDIController.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/Serialization/XmlDataObject.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

using namespace EditorTest;

namespace
{

namespace C = Platform::Display::Controls;
using Zarvo::Audio::Plugin::CGUIConnections;
using Titles = std::vector<std::string>;

// What one showing of the menu held at its top level.
struct SShownMenu
{
    Titles titles;
    std::vector<int> checked;
    std::vector<int> disabled;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The centre of the pixels of the colour in the window's picture.
D::SPoint FindColour(D::CWindow* window, uint32_t colour)
{
    const D::SRect frame = window->GetFrame();
    int left = frame.width, top = frame.height, right = -1, bottom = -1;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (D::Headless::GetPixel(window, x, y) == colour)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return D::SPoint{(left + right) / 2, (top + bottom) / 2};
}

void SavePng(const std::string& path, const D::SRect& frame, const uint32_t* pixels)
{
    std::vector<uint32_t> words(pixels, pixels + frame.width * frame.height);
    const auto png = ZarvoTest::CPngWriter::EncodeRGBA(frame.width, frame.height, words);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class CommandsFixture : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        menuSteps.Arm();
        manual = Connections().GetDataPaths()->GetManualPath();
        std::remove(manual.c_str());
    }
    void TearDown() override
    {
        menuSteps.Disarm();
        std::remove(manual.c_str());
        EditorFixture::TearDown();
    }

    const CGUIConnections& Connections()
    {
        return Plug(*effect).GetInternals().GetConnections();
    }
    Zarvo::Serialization::CIncrementalHistoryManager& History()
    {
        return Plug(*effect).GetInternals().GetHistoryManager();
    }
    void PumpSome()
    {
        for (int i = 0; i < 5; ++i)
            Pump();
    }

    // Opens the menu as the skin's "OpenMenu" does and runs the step on it
    // (which must close it); answers what it showed.
    SShownMenu WithMenu(std::function<void(C::CMenuWindow&)> step)
    {
        SShownMenu shown;
        menuSteps.WhileOpen({[&](C::CMenuWindow& open) {
            for (int i = 0; i < open.GetItemCount(); ++i)
            {
                shown.titles.push_back(open.GetItemTitle(i));
                const uint32_t flags = open.GetItemFlags(i);
                if (flags & C::kMenuItemChecked)
                    shown.checked.push_back(i);
                if ((flags & C::kMenuItemDisabled) && !(flags & C::kMenuItemSeparator))
                    shown.disabled.push_back(i);
            }
            step(open);
        }});
        editor->GetAction("OpenMenu")->Execute();
        EXPECT_EQ(C::CMenuWindow::GetOpen(), nullptr) << "posted, not opened at once";
        PumpSome();
        EXPECT_EQ(menuSteps.stepsRun, 1);
        EXPECT_EQ(C::CMenuWindow::GetOpen(), nullptr);
        return shown;
    }
    static void Escape(C::CMenuWindow& open)
    {
        D::Headless::InjectKey(open.GetWindow(), D::kEventKeyDown, u"\x1b", u"\x1b");
    }
    static void ClickItem(C::CMenuWindow& open, int index, int depth = 0)
    {
        const D::SRect r = open.GetItemRect(index, depth);
        const D::SPoint centre{r.x + r.width / 2, r.y + r.height / 2};
        D::Headless::InjectMouse(open.GetWindow(depth), D::kEventMouseMoved, centre);
        D::Headless::InjectMouse(open.GetWindow(depth), D::kEventLeftMouseDown, centre);
        D::Headless::InjectMouse(open.GetWindow(depth), D::kEventLeftMouseUp, centre);
    }
    // Chooses the item of the title at the top level.
    static std::function<void(C::CMenuWindow&)> Choose(const std::string& title)
    {
        return [title](C::CMenuWindow& open) {
            for (int i = 0; i < open.GetItemCount(); ++i)
                if (open.GetItemTitle(i) == title)
                    return ClickItem(open, i);
            ADD_FAILURE() << "no item " << title;
            Escape(open);
        };
    }

    // The preset shows a skin of its own, named as the editor's record
    // stores it.
    void ShowPresetSkin(const char* storedPath)
    {
        Zarvo::Serialization::CMemDataObject record;
        record.WriteBool("useDefault", false);
        record.WriteString("skinFile", storedPath);
        ASSERT_TRUE(editor->DeSerialize(record));
    }

    // One edit gesture on the skin's "dsp.input2".
    void Gesture(float value)
    {
        ModelTypes::Param* param = FindParam("dsp.input2");
        ASSERT_NE(param, nullptr);
        editor->GetSkinWindow().GetSkinUI().AddCaptureSource(param);
        param->StartCapture();
        param->SetValue(value);
        PumpSome();
        param->StopCapture();
        PumpSome();
        editor->GetSkinWindow().GetSkinUI().RemoveCaptureSource(param);
    }
    // The steps through a chain's boxes: Return on each box before the
    // given one; at that one the host closes the editor and does what else
    // it does meanwhile, then Return on any box still up.
    std::vector<TNestedPumpSteps<C::CMessageBoxWindow>::Step> CloseAtBoxSteps(
        int atBox, std::function<void()> meanwhile = [] {})
    {
        std::vector<TNestedPumpSteps<C::CMessageBoxWindow>::Step> steps(
            static_cast<size_t>(atBox - 1), [](C::CMessageBoxWindow& open) {
                D::Headless::InjectKey(open.GetWindow(), D::kEventKeyDown, u"\r", u"\r");
            });
        steps.push_back([this, meanwhile](C::CMessageBoxWindow&) {
            effect->Dispatch(effEditClose);
            meanwhile();
            if (C::CMessageBoxWindow* still = C::CMessageBoxWindow::GetOpen())
                D::Headless::InjectKey(still->GetWindow(), D::kEventKeyDown, u"\r", u"\r");
        });
        return steps;
    }

    std::string manual;
    TNestedPumpSteps<C::CMenuWindow> menuSteps{"menu"};
};

const Titles kFullMenu = {"Factory Presets", "",        "Set Preset Skin...", "Use Global Skin",
                          "",                "Undo",    "Redo",               "",
                          "Load Preset...",  "Save Preset...", "Preset Settings...", "Global Settings...",
                          "",                "Check for Updates", "Get More Skins", "About"};

TEST_F(CommandsFixture, TheMenuListsItsItemsWithTheGlobalSkinCheckedAndUndoFollowingTheHistory)
{
    ASSERT_EQ(Open(*effect), 1);
    ASSERT_EQ(Connections().GetFactoryPresets()->GetCount(), 11);
    SShownMenu shown = WithMenu(Escape);
    EXPECT_EQ(shown.titles, kFullMenu);
    EXPECT_EQ(shown.checked, std::vector<int>{3});
    EXPECT_EQ(shown.disabled, (std::vector<int>{3, 5, 6})) << "global skin in use, nothing to undo or redo";

    // After an edit gesture in the skin "Undo" can be chosen; the manual
    // appears once its file exists.
    Gesture(2500.0f);
    WriteFile(manual, "%PDF-1.4\n");
    shown = WithMenu(Escape);
    Titles withManual = kFullMenu;
    withManual.insert(withManual.begin() + 13, "User Manual");
    EXPECT_EQ(shown.titles, withManual);
    EXPECT_EQ(shown.disabled, (std::vector<int>{3, 6}));

    // Neither factory presets nor a plug-in state: the mark goes to index 1.
    CGUIConnections partial(Connections());
    partial.m_pFactoryPresets = nullptr;
    partial.m_pPluginState = nullptr;
    editor->SetConnections(&partial);
    ASSERT_EQ(Open(*effect), 1);
    shown = WithMenu(Escape);
    const Titles reduced = {"Set Preset Skin...", "Use Global Skin", "", "Undo", "Redo", "",
                            "Preset Settings...", "Global Settings...", "", "User Manual",
                            "Check for Updates", "Get More Skins", "About"};
    EXPECT_EQ(shown.titles, reduced);
    EXPECT_EQ(shown.checked, std::vector<int>{1});
    editor->SetConnections(&Connections());
}

TEST_F(CommandsFixture, AFactoryPresetFromTheSubMenuAppliesSetsTheNameAndTakesOneSnapshot)
{
    ASSERT_EQ(Open(*effect), 1);
    Zarvo::Audio::Plugin::IPresets& presets = *Connections().GetFactoryPresets();
    const std::string name = presets.GetAt(2).GetName();
    const int before = History().GetCount();
    std::vector<uint32_t> menuPixels, subPixels;
    D::SRect menuFrame{}, subFrame{};
    menuSteps.WhileOpen({[&](C::CMenuWindow& open) {
                             const D::SRect r = open.GetItemRect(0);
                             D::Headless::InjectMouse(open.GetWindow(), D::kEventMouseMoved,
                                                      D::SPoint{r.x + r.width / 2, r.y + r.height / 2});
                         },
                         [&](C::CMenuWindow& open) {
                             ASSERT_EQ(open.GetDepth(), 2);
                             ASSERT_EQ(open.GetItemCount(1), 11);
                             EXPECT_EQ(open.GetItemTitle(2, 1), name);
                             // The picture a user sees, kept for a look.
                             menuFrame = open.GetWindow(0)->GetFrame();
                             subFrame = open.GetWindow(1)->GetFrame();
                             menuPixels.assign(open.GetWindow(0)->GetPixels(),
                                               open.GetWindow(0)->GetPixels() + menuFrame.width * menuFrame.height);
                             subPixels.assign(open.GetWindow(1)->GetPixels(),
                                              open.GetWindow(1)->GetPixels() + subFrame.width * subFrame.height);
                             ClickItem(open, 2, 1);
                         }});
    editor->GetAction("OpenMenu")->Execute();
    PumpSome();
    EXPECT_EQ(menuSteps.stepsRun, 2);
    EXPECT_EQ(std::string(Plug(*effect).GetInternals().GetProgramName()), name);
    EXPECT_EQ(History().GetCount(), before + 1);
    SavePng("/tmp/zarvo-editor-menu.png", menuFrame, menuPixels.data());
    SavePng("/tmp/zarvo-editor-menu-presets.png", subFrame, subPixels.data());

    // An index beyond the count does nothing.
    for (int index : {-1, 11, 99})
        editor->ApplyFactoryPreset(index);
    EXPECT_EQ(History().GetCount(), before + 1);
    EXPECT_EQ(std::string(Plug(*effect).GetInternals().GetProgramName()), name);

    // An item that only the menu offers runs while its action lives.
    D::Headless::ClearRecords();
    WithMenu(Choose("Get More Skins"));
    EXPECT_EQ(D::Headless::GetOpenedDocuments(),
              std::vector<std::string>{"https://www.ostrel-audio.example/Skins/?plugin"});
    Platform::Display::WaitForStartedChildren();
}

// A skin button bound to "OpenMenu": the menu opens after the click was
// handled (the button shows its normal image again while the menu shows).
TEST_F(CommandsFixture, ASkinButtonOpensTheMenuAfterItsClickHandlingEnded)
{
    const std::string red = dataFolder + "/Skins/button.png";
    const std::string blue = dataFolder + "/Skins/button_pushed.png";
    {
        std::vector<uint32_t> redPixels(20 * 20, 0xFFFF0000u), bluePixels(20 * 20, 0xFF0000FFu);
        const auto a = ZarvoTest::CPngWriter::EncodeRGBA(20, 20, redPixels);
        const auto b = ZarvoTest::CPngWriter::EncodeRGBA(20, 20, bluePixels);
        std::ofstream(red, std::ios::binary).write(reinterpret_cast<const char*>(a.data()), a.size());
        std::ofstream(blue, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    }
    WriteFile(defaultSkin, SkinText(R"(<IMAGE_ACTION_BUTTON image="button.png" action="OpenMenu"/>)",
                                    kDefaultSkinAttributes));
    ASSERT_EQ(Open(*effect), 1);
    D::CWindow* window = AdapterOf(*effect)->GetWindow();
    ASSERT_NE(window, nullptr);
    // The button's centre, wherever the layout put it.
    const D::SPoint at = FindColour(window, 0xFFFF0000u);
    ASSERT_EQ(D::Headless::GetPixel(window, at.x, at.y), 0xFFFF0000u);
    std::vector<std::string> log;
    menuSteps.WhileOpen({[&](C::CMenuWindow& open) {
        log.push_back(D::Headless::GetPixel(window, at.x, at.y) == 0xFFFF0000u ? "menu: button released"
                                                                          : "menu: button still pushed");
        Escape(open);
    }});
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, at);
    Pump();
    log.push_back(D::Headless::GetPixel(window, at.x, at.y) == 0xFF0000FFu ? "pushed" : "not pushed");
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, at);
    PumpSome();
    EXPECT_EQ(log, (std::vector<std::string>{"pushed", "menu: button released"}));
    std::remove(red.c_str());
    std::remove(blue.c_str());
}

// The host closes the editor (effEditClose) while a box of the chain of
// fallbacks is up, at a first open where no skin loads: the box goes (or is
// answered) and the chain ends there, with no further box, no file dialog
// and no load for the editor that was closed. A later open runs the chain
// anew.
TEST_F(CommandsFixture, ClosingTheEditorWhileABoxOfTheChainIsUpEndsTheChain)
{
    std::remove(defaultSkin.c_str());
    const struct
    {
        const char* name;
        int closeAtBox;
        std::vector<std::string> titles;
    } cases[] = {
        {"at the pre-parse's report", 1, {"Skin Parsing Error"}},
        {"at the box that asks for another skin", 2, {"Skin Parsing Error", "Error"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        D::Headless::ClearRecords();
        D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
        TNestedPumpSteps<C::CMessageBoxWindow> boxSteps("chain's box");
        boxSteps.Arm();
        boxSteps.WhileOpen(CloseAtBoxSteps(c.closeAtBox));
        EXPECT_EQ(Open(*effect), 1);
        for (int i = 0; i < 5; ++i)
            effect->Dispatch(effEditIdle);
        boxSteps.Disarm();
        D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxRecord);
        EXPECT_EQ(boxSteps.stepsRun, c.closeAtBox);
        std::vector<std::string> titles;
        for (const auto& box : D::Headless::GetMessageBoxes())
            titles.push_back(box.title);
        EXPECT_EQ(titles, c.titles) << "no box after the close";
        EXPECT_TRUE(D::Headless::GetFileDialogRequests().empty()) << "no file dialog after the close";
        EXPECT_FALSE(editor->GetSkinWindow().HasNativeHandle());
        EXPECT_EQ(C::CMessageBoxWindow::GetOpen(), nullptr);
    }
    // Opened again, the chain runs again from its start.
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer(nullptr);
    EXPECT_EQ(Open(*effect), 1);
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(), "Error: Could not load factory default skin. Please reinstall the software.");
    EXPECT_EQ(D::Headless::GetFileDialogRequests().size(), 1u);
}

// The host closes the editor while a box of a chain that has already moved
// on from the preset's own skin is up (the global skin is being tried, or
// the factory skin, all of them broken): the program's chunk is the one
// before the open, and a later open asks again for the preset's skin.
TEST_F(CommandsFixture, ClosingTheEditorWhileTheChainTriesAFallbackLeavesTheChunkAsItWas)
{
    const std::string broken = "<SKIN><UNCLOSED></SKIN>";
    WriteFile(defaultSkin, broken);
    const std::string presetSkin = dataFolder + "/Skins/preset.xml";
    WriteFile(presetSkin, broken);
    // The boxes in turn: the preset skin's report, the box that asks for
    // another skin (then the dialog, cancelled), "Loading global skin.", the
    // global skin's report and its box, the factory skin's report.
    const struct
    {
        const char* name;
        int closeAtBox;
    } cases[] = {
        {"at the box that loads the global skin", 3},
        {"at the global skin's report", 4},
        {"at the factory skin's report", 6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Zarvo::Serialization::CMemDataObject preset;
        preset.WriteBool("useDefault", false);
        preset.WriteString("skinFile", "Skins/preset.xml");
        ASSERT_TRUE(editor->DeSerialize(preset));
        std::vector<char> before;
        ASSERT_TRUE(effect->GetChunk(true, before));

        D::Headless::ClearRecords();
        D::Headless::QueueFileDialogAnswer(nullptr);
        D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
        TNestedPumpSteps<C::CMessageBoxWindow> boxSteps("chain's box");
        boxSteps.Arm();
        boxSteps.WhileOpen(CloseAtBoxSteps(c.closeAtBox));
        EXPECT_EQ(Open(*effect), 1);
        boxSteps.Disarm();
        D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxRecord);
        EXPECT_EQ(boxSteps.stepsRun, c.closeAtBox);
        EXPECT_EQ(D::Headless::GetMessageBoxes().size(), static_cast<size_t>(c.closeAtBox)) << "none after the close";
        std::vector<char> after;
        ASSERT_TRUE(effect->GetChunk(true, after));
        EXPECT_EQ(std::string(after.begin(), after.end()), std::string(before.begin(), before.end()));
        EXPECT_FALSE(editor->IsUsingDefaultSkin());
        EXPECT_EQ(std::string(editor->GetSkinPath()), presetSkin);

        // Opened again, the chain starts from the preset's skin.
        D::Headless::ClearRecords();
        D::Headless::QueueFileDialogAnswer(nullptr);
        EXPECT_EQ(Open(*effect), 1);
        const auto dialogs = D::Headless::GetFileDialogRequests();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].title, "Choose skin for current preset");
        effect->Dispatch(effEditClose);
    }
    std::remove(presetSkin.c_str());
}

// The host closes the editor while a box of a failing chain of fallbacks is
// up and, still inside that box's run, sets a chunk or a program on the
// editor's thread: the chain that then ends without a skin puts back only
// the skin choice it changed itself, never over what the host set.
TEST_F(CommandsFixture, AChainThatEndsWithoutASkinKeepsTheChunkOrProgramTheHostSetMeanwhile)
{
    const std::string broken = "<SKIN><UNCLOSED></SKIN>";
    WriteFile(defaultSkin, broken);
    const std::string presetSkin = dataFolder + "/Skins/preset.xml";
    WriteFile(presetSkin, broken);
    const auto record = [&](bool useDefault, const char* skinFile) {
        Zarvo::Serialization::CMemDataObject gui;
        gui.WriteBool("useDefault", useDefault);
        if (skinFile != nullptr)
            gui.WriteString("skinFile", skinFile);
        EXPECT_TRUE(editor->DeSerialize(gui));
    };
    // The host's chunks, read while the editor is closed: one naming a skin
    // of the preset's own (a file the chain never tries), one the global
    // skin.
    std::vector<char> hostOwnSkin, hostGlobalSkin;
    record(false, "Skins/other.xml");
    ASSERT_TRUE(effect->GetChunk(true, hostOwnSkin));
    record(true, nullptr);
    ASSERT_TRUE(effect->GetChunk(true, hostGlobalSkin));
    // Program 5 holds the chunk that names the other skin; the host is on
    // program 4.
    effect->SetProgram(5);
    ASSERT_EQ(effect->SetChunk(hostOwnSkin, true), 1);
    effect->SetProgram(4);

    // The boxes in turn: the preset skin's report, the box that asks for
    // another skin (then the dialog, cancelled), "Loading global skin.", the
    // global skin's report and its box, the factory skin's report.
    const struct
    {
        const char* name;
        int atBox;
        std::function<void()> hostSets;
        const std::vector<char>& expected;
        bool useDefault;
        std::string skinPath;
    } cases[] = {
        {"a chunk naming another skin, at the box that loads the global skin", 3,
         [&] { EXPECT_EQ(effect->SetChunk(hostOwnSkin, true), 1); }, hostOwnSkin, false,
         dataFolder + "/Skins/other.xml"},
        {"a chunk naming another skin, at the global skin's report", 4,
         [&] { EXPECT_EQ(effect->SetChunk(hostOwnSkin, true), 1); }, hostOwnSkin, false,
         dataFolder + "/Skins/other.xml"},
        {"a chunk naming the global skin, at the factory skin's report", 6,
         [&] { EXPECT_EQ(effect->SetChunk(hostGlobalSkin, true), 1); }, hostGlobalSkin, true, defaultSkin},
        {"a program naming another skin, at the global skin's report", 4, [&] { effect->SetProgram(5); },
         hostOwnSkin, false, dataFolder + "/Skins/other.xml"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        effect->SetProgram(4);
        record(false, "Skins/preset.xml");

        D::Headless::ClearRecords();
        D::Headless::QueueFileDialogAnswer(nullptr);
        D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
        TNestedPumpSteps<C::CMessageBoxWindow> boxSteps("chain's box");
        boxSteps.Arm();
        boxSteps.WhileOpen(CloseAtBoxSteps(c.atBox, c.hostSets));
        EXPECT_EQ(Open(*effect), 1);
        boxSteps.Disarm();
        D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxRecord);
        EXPECT_EQ(boxSteps.stepsRun, c.atBox);
        EXPECT_FALSE(editor->GetSkinWindow().HasNativeHandle());
        std::vector<char> after;
        ASSERT_TRUE(effect->GetChunk(true, after));
        EXPECT_EQ(std::string(after.begin(), after.end()), std::string(c.expected.begin(), c.expected.end()));
        EXPECT_EQ(editor->IsUsingDefaultSkin(), c.useDefault);
        EXPECT_EQ(std::string(editor->GetSkinPath()), c.skinPath);
    }
    std::remove(presetSkin.c_str());
}

// "Set Preset Skin..." with a chosen file that fails: the host closes the
// editor at the error box (and may set a chunk on the editor's thread
// there). The command puts back the skin choice it changed, loads nothing
// for the closed editor, and leaves the chunk the host set.
TEST_F(CommandsFixture, SetPresetSkinEndedByAClosedEditorKeepsTheChunkTheHostSetMeanwhile)
{
    const std::string broken = dataFolder + "/Skins/broken.xml";
    WriteFile(broken, "<SKIN><UNCLOSED></SKIN>");
    std::vector<char> hostChunk;
    {
        Zarvo::Serialization::CMemDataObject gui;
        gui.WriteBool("useDefault", false);
        gui.WriteString("skinFile", "Skins/other.xml");
        ASSERT_TRUE(editor->DeSerialize(gui));
        ASSERT_TRUE(effect->GetChunk(true, hostChunk));
    }
    const struct
    {
        const char* name;
        bool setsChunk;
    } cases[] = {{"closed alone", false}, {"closed, then a chunk set", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Zarvo::Serialization::CMemDataObject global;
        global.WriteBool("useDefault", true);
        ASSERT_TRUE(editor->DeSerialize(global));
        ASSERT_EQ(Open(*effect), 1);
        ASSERT_TRUE(editor->GetSkinWindow().HasNativeHandle());
        std::vector<char> before;
        ASSERT_TRUE(effect->GetChunk(true, before));

        D::Headless::ClearRecords();
        D::Headless::QueueFileDialogAnswer(broken.c_str());
        D::Headless::QueueFileDialogAnswer(nullptr);
        D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
        TNestedPumpSteps<C::CMessageBoxWindow> boxSteps("the failed skin's box");
        boxSteps.Arm();
        boxSteps.WhileOpen({[](C::CMessageBoxWindow& open) {
                                D::Headless::InjectKey(open.GetWindow(), D::kEventKeyDown, u"\r", u"\r");
                            },
                            [&](C::CMessageBoxWindow&) {
                                effect->Dispatch(effEditClose);
                                if (c.setsChunk)
                                    EXPECT_EQ(effect->SetChunk(hostChunk, true), 1);
                                if (C::CMessageBoxWindow* still = C::CMessageBoxWindow::GetOpen())
                                    D::Headless::InjectKey(still->GetWindow(), D::kEventKeyDown, u"\r", u"\r");
                            }});
        editor->SetPresetSkin();
        boxSteps.Disarm();
        D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxRecord);
        EXPECT_EQ(boxSteps.stepsRun, 2) << "the parse report and the error box";
        EXPECT_EQ(D::Headless::GetFileDialogRequests().size(), 1u) << "no dialog after the close";
        EXPECT_FALSE(editor->GetSkinWindow().HasNativeHandle()) << "nothing loaded for the closed editor";
        std::vector<char> after;
        ASSERT_TRUE(effect->GetChunk(true, after));
        const std::vector<char>& expected = c.setsChunk ? hostChunk : before;
        EXPECT_EQ(std::string(after.begin(), after.end()), std::string(expected.begin(), expected.end()));
        EXPECT_EQ(editor->IsUsingDefaultSkin(), !c.setsChunk);
        EXPECT_EQ(std::string(editor->GetSkinPath()), c.setsChunk ? dataFolder + "/Skins/other.xml" : defaultSkin);
    }
    std::remove(broken.c_str());
}

TEST_F(CommandsFixture, UseGlobalSkinLeavesAPresetSkinAndTakesASnapshot)
{
    const std::string presetSkin = dataFolder + "/Skins/preset.xml";
    WriteFile(presetSkin, SkinText(kDefaultSkinBody, "width=\"60\" height=\"40\""));
    ASSERT_EQ(Open(*effect), 1);
    Zarvo::Serialization::CMemDataObject record;
    record.WriteBool("useDefault", false);
    record.WriteString("skinFile", "Skins/preset.xml");
    ASSERT_TRUE(editor->DeSerialize(record));
    int width = 0, height = 0;
    editor->GetSize(width, height);
    ASSERT_EQ(width, 60);
    SShownMenu shown = WithMenu(Choose("Use Global Skin"));
    EXPECT_TRUE(shown.checked.empty()) << "a preset skin is shown";
    const int before = History().GetCount();
    PumpSome();
    EXPECT_TRUE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(editor->GetSkinPath()), defaultSkin);
    editor->GetSize(width, height);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(History().GetCount(), before) << "the snapshot was taken inside the menu call";

    // The preset naming the global skin's own file: nothing to reload, and
    // no snapshot.
    record.WriteString("skinFile", "Skins/default.xml");
    ASSERT_TRUE(editor->DeSerialize(record));
    ASSERT_FALSE(editor->IsUsingDefaultSkin());
    const int same = History().GetCount();
    editor->UseGlobalSkin();
    EXPECT_TRUE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(History().GetCount(), same);
    std::remove(presetSkin.c_str());
}

// "Use Global Skin" while the global skin cannot be loaded: the chain of
// fallbacks (the box, the global dialog, then the factory default skin,
// which becomes the global skin) instead of an empty editor.
TEST_F(CommandsFixture, UseGlobalSkinWithABrokenGlobalSkinTakesTheChainOfFallbacks)
{
    const std::string presetSkin = dataFolder + "/Skins/preset.xml";
    WriteFile(presetSkin, SkinText(kDefaultSkinBody, "width=\"60\" height=\"40\""));
    const std::string broken = dataFolder + "/Skins/broken.xml";
    WriteFile(broken, "<SKIN><UNCLOSED></SKIN>");
    ASSERT_EQ(Open(*effect), 1);
    Zarvo::Serialization::CMemDataObject record;
    record.WriteBool("useDefault", false);
    record.WriteString("skinFile", "Skins/preset.xml");
    ASSERT_TRUE(editor->DeSerialize(record));
    Settings().SetSkinFile(broken.c_str());
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer(nullptr);

    editor->UseGlobalSkin();
    std::vector<std::string> chain;
    for (const auto& box : D::Headless::GetMessageBoxes())
        if (box.title != "Skin Parsing Error")
            chain.push_back(box.title + ": " + box.text);
    EXPECT_EQ(chain, std::vector<std::string>{"Error: Could not load skin. Please choose a valid skin file."});
    const auto dialogs = D::Headless::GetFileDialogRequests();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Choose global skin");
    EXPECT_TRUE(editor->GetSkinWindow().HasNativeHandle()) << "a skin is shown";
    EXPECT_TRUE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(editor->GetSkinPath()), defaultSkin);
    int width = 0, height = 0;
    editor->GetSize(width, height);
    EXPECT_EQ(width, 120);
    char* global = nullptr;
    Settings().GetSkinFile(global);
    EXPECT_EQ(std::string(global), defaultSkin);
    delete[] global;
    std::remove(presetSkin.c_str());
    std::remove(broken.c_str());
}

TEST_F(CommandsFixture, SetPresetSkinKeepsAChosenSkinRestoresAfterAFailureAndKeepsTheSkinOnCancel)
{
    CScratchFolder elsewhere;
    const std::string chosen = elsewhere.WriteSkin(kDefaultSkinBody, " width=\"70\" height=\"30\"");
    const std::string broken = elsewhere.GetPath() + "/broken.xml";
    WriteFile(broken, "<SKIN><UNCLOSED></SKIN>");
    ASSERT_EQ(Open(*effect), 1);
    editor->GetSkinWindow().SetPosition(C2DPoint(0, 0));
    int width = 0, height = 0;

    // A chosen skin becomes the preset's own, with one snapshot.
    int before = History().GetCount();
    D::Headless::QueueFileDialogAnswer(chosen.c_str());
    editor->SetPresetSkin();
    EXPECT_FALSE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(editor->GetSkinPath()), chosen);
    editor->GetSize(width, height);
    EXPECT_EQ(width, 70);
    EXPECT_EQ(editor->GetSkinWindow().GetPosition(), C2DPoint(0, 0));
    EXPECT_EQ(History().GetCount(), before + 1);
    const auto dialogs = D::Headless::GetFileDialogRequests();
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().title, "Choose skin for current preset");

    // A chosen file that fails, then cancel: the previous skin is back, and
    // with it the state the command found (the record read before it, as a
    // host's chunk would be): no undo step.
    Zarvo::Serialization::CMemDataObject global;
    global.WriteBool("useDefault", true);
    ASSERT_TRUE(editor->DeSerialize(global));
    ASSERT_TRUE(editor->IsUsingDefaultSkin());
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer(broken.c_str());
    D::Headless::QueueFileDialogAnswer(nullptr);
    before = History().GetCount();
    editor->SetPresetSkin();
    EXPECT_TRUE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(editor->GetSkinPath()), defaultSkin);
    EXPECT_TRUE(editor->GetSkinWindow().HasNativeHandle());
    editor->GetSize(width, height);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(History().GetCount(), before);
    EXPECT_EQ(BoxTexts().back(), "Error: Could not load skin. Please choose a valid skin file.");

    // Cancel at once: the skin shown becomes the preset's own.
    D::Headless::QueueFileDialogAnswer(nullptr);
    before = History().GetCount();
    editor->SetPresetSkin();
    EXPECT_FALSE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(editor->GetSkinPath()), defaultSkin);
    EXPECT_TRUE(editor->GetSkinWindow().HasNativeHandle());
    EXPECT_EQ(History().GetCount(), before);
}

TEST_F(CommandsFixture, PresetFilesAreSavedWithTheirExtensionAndLoadedWithAnUndoSnapshot)
{
    CScratchFolder folder;
    ASSERT_EQ(Open(*effect), 1);
    Zarvo::Audio::Plugin::ICaptureParam& frequency = Connections().GetInputParams()->GetAt(2);
    frequency.SetValue(1234.0f);

    struct Case
    {
        std::string chosen;
        std::string written;
    };
    // Every name that does not end in ".preset" gets it; a dot inside the
    // name counts for nothing, and the letters' case does not matter.
    const Case cases[] = {{folder.GetPath() + "/mine", folder.GetPath() + "/mine.preset"},
                          {folder.GetPath() + "/mine.v2", folder.GetPath() + "/mine.v2.preset"},
                          {folder.GetPath() + "/Bass v1.2", folder.GetPath() + "/Bass v1.2.preset"},
                          {folder.GetPath() + "/Loud.PRESET", folder.GetPath() + "/Loud.PRESET"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        D::Headless::ClearRecords();
        D::Headless::QueueFileDialogAnswer(c.chosen.c_str());
        editor->GetAction("SavePreset")->Execute();
        const auto dialogs = D::Headless::GetFileDialogRequests();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].kind, D::kFileDialogSave);
        EXPECT_EQ(dialogs[0].title, "Save Preset As");
        ASSERT_EQ(dialogs[0].types.size(), 1u);
        EXPECT_EQ(dialogs[0].types[0].description, "Presets Files (*.preset)");
        EXPECT_EQ(dialogs[0].types[0].extension, "preset");
        Zarvo::Serialization::CXmlDataObject document("Other");
        ASSERT_TRUE(document.LoadFile(c.written.c_str()));
        const std::string text = ReadAll(c.written);
        EXPECT_NE(text.find("<Preset>"), std::string::npos);
        EXPECT_NE(text.find("<progName>"), std::string::npos);
        EXPECT_NE(text.find("<GUI>"), std::string::npos);
        EXPECT_TRUE(BoxTexts().empty());
    }

    // A file that cannot be written.
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer((folder.GetPath() + "/missing/folder/x.preset").c_str());
    editor->SavePresetFile();
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Save Preset Error: Could not save preset file. Its folder is missing."});

    // A write that fails at any step (a full disk, a failing device) shows
    // the box and leaves the preset it would replace whole.
    const std::string kept = ReadAll(cases[0].written);
    const ZarvoTest::CFailingWrites::EStep failures[] = {ZarvoTest::CFailingWrites::kWrite,
                                                  ZarvoTest::CFailingWrites::kFsync,
                                                  ZarvoTest::CFailingWrites::kClose};
    const char* const reasons[] = {"The disk is full.", "The disk failed while writing.",
                                   "Your disk quota is used up."};
    for (const auto& step : failures)
    {
        const std::string reason = reasons[&step - failures];
        D::Headless::ClearRecords();
        frequency.SetValue(777.0f);
        D::Headless::QueueFileDialogAnswer(cases[0].written.c_str());
        {
            ZarvoTest::CFailingWrites failing(step);
            editor->SavePresetFile();
        }
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Save Preset Error: Could not save preset file. " + reason});
        EXPECT_EQ(ReadAll(cases[0].written), kept);
        EXPECT_EQ(ZarvoTest::FolderEntries(folder.GetPath()),
                  std::vector<std::string>({"Bass v1.2.preset", "Loud.PRESET", "mine.preset", "mine.v2.preset"}));
    }
    frequency.SetValue(1234.0f);

    // A good load posts, then applies; "Undo" returns to the state before.
    frequency.SetValue(4321.0f);
    History().SaveState();
    const int before = History().GetCount();
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer(cases[0].written.c_str());
    editor->GetAction("LoadPreset")->Execute();
    EXPECT_TRUE(D::Headless::GetFileDialogRequests().empty()) << "after the event that asked for it";
    PumpSome();
    ASSERT_EQ(D::Headless::GetFileDialogRequests().size(), 1u);
    EXPECT_EQ(D::Headless::GetFileDialogRequests()[0].title, "Load Preset");
    EXPECT_EQ(D::Headless::GetFileDialogRequests()[0].kind, D::kFileDialogOpen);
    EXPECT_FLOAT_EQ(frequency.GetValue(), 1234.0f);
    EXPECT_EQ(History().GetCount(), before + 1);
    EXPECT_TRUE(BoxTexts().empty());
    editor->GetAction("Undo")->Execute();
    PumpSome();
    EXPECT_FLOAT_EQ(frequency.GetValue(), 4321.0f);

    // A file that is not XML: the box, and the load's snapshot finds the
    // state as the command found it (a change made before the command, as
    // the host's automation, belongs to the current step): no step, and the
    // redo entry left by the undo above stays.
    const std::string junk = folder.GetPath() + "/junk.preset";
    WriteFile(junk, "this is not XML");
    ASSERT_TRUE(History().CanRedo());
    frequency.SetValue(999.0f);
    const int beforeJunk = History().GetCount();
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer(junk.c_str());
    editor->GetAction("LoadPreset")->Execute();
    PumpSome();
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Load Preset Error: Could not load preset file. Invalid preset file."});
    EXPECT_TRUE(History().CanRedo()) << "no snapshot of an unchanged state";
    EXPECT_EQ(History().GetCount(), beforeJunk);
    EXPECT_FLOAT_EQ(frequency.GetValue(), 999.0f);
}

// A name that begins with a dot would make a hidden file, which "Load
// Preset..." does not list: Save Preset refuses it with a box, and the
// dialog comes back at that name, to be changed or cancelled. A dot
// anywhere else counts for nothing.
TEST_F(CommandsFixture, SavePresetRefusesANameThatWouldMakeAHiddenFileAndAsksAgain)
{
    CScratchFolder folder;
    ASSERT_EQ(Open(*effect), 1);
    const std::string refusal =
        "Save Preset Error: Could not save preset file. A name that begins with a dot "
        "makes a hidden file, which \"Load Preset...\" does not list. Please choose "
        "another name.";
    struct Case
    {
        const char* typed;
        // The file written; for a refused name, the name the dialog comes
        // back at.
        const char* file;
        bool refused;
    };
    const Case cases[] = {{".preset", ".preset.preset", true},
                          {".hidden", ".hidden.preset", true},
                          {"..x", "..x.preset", true},
                          {"mine", "mine.preset", false},
                          {"Bass v1.2", "Bass v1.2.preset", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        D::Headless::ClearRecords();
        D::Headless::QueueFileDialogAnswer((folder.GetPath() + "/" + c.typed).c_str());
        D::Headless::QueueFileDialogAnswer(nullptr);
        editor->GetAction("SavePreset")->Execute();
        const auto dialogs = D::Headless::GetFileDialogRequests();
        if (c.refused)
        {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{refusal});
            ASSERT_EQ(dialogs.size(), 2u);
            EXPECT_EQ(dialogs[1].kind, D::kFileDialogSave);
            EXPECT_EQ(dialogs[1].folder, folder.GetPath() + "/");
            EXPECT_EQ(dialogs[1].fileName, c.file);
        }
        else
        {
            EXPECT_TRUE(BoxTexts().empty());
            EXPECT_EQ(dialogs.size(), 1u);
            EXPECT_NE(ReadAll(folder.GetPath() + "/" + c.file).find("<Preset>"), std::string::npos);
        }
    }
    EXPECT_EQ(ZarvoTest::FolderEntries(folder.GetPath()),
              std::vector<std::string>({"Bass v1.2.preset", "mine.preset"}));

    // A refused name, then another one: the preset is saved under it.
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer((folder.GetPath() + "/.shown").c_str());
    D::Headless::QueueFileDialogAnswer((folder.GetPath() + "/shown").c_str());
    editor->GetAction("SavePreset")->Execute();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{refusal});
    EXPECT_EQ(ZarvoTest::FolderEntries(folder.GetPath()),
              std::vector<std::string>({"Bass v1.2.preset", "mine.preset", "shown.preset"}));
}

TEST_F(CommandsFixture, ANameWithoutTheExtensionOverAnExistingPresetIsAskedAboutAndNoKeepsTheFile)
{
    CScratchFolder folder;
    ASSERT_EQ(Open(*effect), 1);
    const std::string existing = folder.GetPath() + "/mine.preset";
    const std::string kept = "<Preset><progName>kept</progName></Preset>\n";
    WriteFile(existing, kept);

    // The headless back end answers the question no: the dialog comes back
    // at the name with its extension, and is cancelled there.
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer((folder.GetPath() + "/mine").c_str());
    D::Headless::QueueFileDialogAnswer(nullptr);
    editor->GetAction("SavePreset")->Execute();
    const auto boxes = D::Headless::GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "\"mine.preset\" already exists. Do you want to replace it?");
    EXPECT_EQ(boxes[0].owner, AdapterOf(*effect)->GetWindow());
    const auto dialogs = D::Headless::GetFileDialogRequests();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].folder, folder.GetPath() + "/");
    EXPECT_EQ(dialogs[1].fileName, "mine.preset");
    EXPECT_EQ(dialogs[1].title, "Save Preset As");
    EXPECT_EQ(ReadAll(existing), kept);
    EXPECT_EQ(ZarvoTest::FolderEntries(folder.GetPath()), std::vector<std::string>({"mine.preset"}));

    // The dialog that came back takes another name.
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer((folder.GetPath() + "/mine").c_str());
    D::Headless::QueueFileDialogAnswer((folder.GetPath() + "/yours").c_str());
    editor->SavePresetFile();
    EXPECT_EQ(D::Headless::GetFileDialogRequests().size(), 2u);
    EXPECT_EQ(ReadAll(existing), kept);
    EXPECT_NE(ReadAll(folder.GetPath() + "/yours.preset").find("<Preset>"), std::string::npos);
}

TEST_F(CommandsFixture, APresetFileThatIsAPipeIsRefusedAtOnceWithTheLoadError)
{
    // The load opens regular files only: a named pipe chosen in the dialog,
    // opened for reading, would keep the host's thread in fopen for ever.
    CScratchFolder folder;
    ASSERT_EQ(Open(*effect), 1);
    const std::string pipe = folder.GetPath() + "/pipe.preset";
    ASSERT_TRUE(ZarvoTest::MakeFifo(pipe));
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer(pipe.c_str());
    editor->GetAction("LoadPreset")->Execute();
    ZarvoTest::CFifoGuard guard(pipe);
    PumpSome();
    EXPECT_TRUE(guard.Finish()) << guard.ElapsedMilliseconds() << " ms";
    ASSERT_EQ(D::Headless::GetFileDialogRequests().size(), 1u);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Load Preset Error: Could not load preset file. Invalid preset file."});
}

// A preset with its own skin, loaded from a skin button: the skin that runs
// the button is replaced from inside its own posted action.
TEST_F(CommandsFixture, APresetWithAnotherSkinLoadedFromASkinButtonSwitchesTheSkin)
{
    const std::string png = dataFolder + "/Skins/load.png";
    {
        std::vector<uint32_t> pixels(20 * 20, 0xFF00FF00u);
        const auto a = ZarvoTest::CPngWriter::EncodeRGBA(20, 20, pixels);
        std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(a.data()), a.size());
    }
    const std::string presetSkin = dataFolder + "/Skins/preset.xml";
    WriteFile(presetSkin, SkinText(kDefaultSkinBody, "width=\"60\" height=\"40\""));
    CScratchFolder folder;
    const std::string file = folder.GetPath() + "/own.preset";
    // The preset: saved while the preset skin is shown.
    ASSERT_EQ(Open(*effect), 1);
    ShowPresetSkin("Skins/preset.xml");
    D::Headless::QueueFileDialogAnswer(file.c_str());
    editor->SavePresetFile();
    ASSERT_NE(ReadAll(file).find("Skins/preset.xml"), std::string::npos);
    EXPECT_EQ(effect->Dispatch(effEditClose), 1);

    WriteFile(defaultSkin, SkinText(R"(<IMAGE_ACTION_BUTTON image="load.png" action="LoadPreset"/>)",
                                    kDefaultSkinAttributes));
    Zarvo::Serialization::CMemDataObject record;
    record.WriteBool("useDefault", true);
    record.WriteString("skinFile", "Skins/preset.xml");
    ASSERT_TRUE(editor->DeSerialize(record));
    ASSERT_EQ(Open(*effect), 1);
    D::CWindow* window = AdapterOf(*effect)->GetWindow();
    const D::SPoint at = FindColour(window, 0xFF00FF00u);
    ASSERT_EQ(D::Headless::GetPixel(window, at.x, at.y), 0xFF00FF00u);
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer(file.c_str());
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, at);
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, at);
    PumpSome();
    EXPECT_EQ(D::Headless::GetFileDialogRequests().size(), 1u);
    EXPECT_FALSE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(editor->GetSkinPath()), presetSkin);
    int width = 0, height = 0;
    editor->GetSize(width, height);
    EXPECT_EQ(width, 60);
    EXPECT_TRUE(BoxTexts().empty());
    std::remove(png.c_str());
    std::remove(presetSkin.c_str());
}

TEST_F(CommandsFixture, TheAboutBoxNamesTheProductTheSkinLinesItSetAndTheEngine)
{
    WriteFile(defaultSkin, SkinText(kDefaultSkinBody, std::string(kDefaultSkinAttributes) + " name=\"Slate\""));
    ASSERT_EQ(Open(*effect), 1);
    const std::string product = Connections().GetProductInfo()->GetName();
    EXPECT_EQ(std::string(editor->GetAboutTitle().GetString()), "About " + product);
    const std::string text = editor->GetAboutText().GetString();
    EXPECT_EQ(text.rfind(product + " (v3.53)\nby Ostrel Audio (https://www.ostrel-audio.example/)\n\n"
                         "Skin: Slate\nSkinning engine version: 1.7\n\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("Xerces-C"), std::string::npos);
    EXPECT_NE(text.find("\nhttps://www.apache.org/licenses/LICENSE-2.0"), std::string::npos);

    // Every skin line the skin sets.
    WriteFile(defaultSkin,
              SkinText(kDefaultSkinBody, std::string(kDefaultSkinAttributes) +
                                             " name=\"Slate\" author=\"Ann\" comment=\"Dark\" language_version=\"1.5\""));
    EXPECT_EQ(effect->Dispatch(effEditClose), 1);
    ASSERT_EQ(Open(*effect), 1);
    EXPECT_NE(std::string(editor->GetAboutText().GetString())
                  .find("\nSkin: Slate\nSkin design: Ann\nSkin comment: Dark\nSkin requires engine version: 1.5\n"
                        "Skinning engine version: 1.7\n"),
              std::string::npos);

    // The box itself, as a user sees it.
    D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
    TNestedPumpSteps<C::CMessageBoxWindow> boxSteps("about box");
    boxSteps.Arm();
    D::SRect frame{};
    std::vector<uint32_t> pixels;
    boxSteps.WhileOpen({[&](C::CMessageBoxWindow& open) {
        D::CWindow* box = open.GetWindow();
        D::Headless::GetPixel(box, 0, 0);
        frame = box->GetFrame();
        pixels.assign(box->GetPixels(), box->GetPixels() + frame.width * frame.height);
        D::Headless::InjectKey(box, D::kEventKeyDown, u"\r", u"\r");
    }});
    editor->GetAction("DisplayAbout")->Execute();
    boxSteps.Disarm();
    D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxRecord);
    EXPECT_EQ(boxSteps.stepsRun, 1);
    ASSERT_FALSE(pixels.empty());
    SavePng("/tmp/zarvo-editor-about.png", frame, pixels.data());
    const auto boxes = D::Headless::GetMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, "About " + product);
    EXPECT_EQ(boxes.back().style, Platform::Display::kMessageBoxInformation);

    // Without product information.
    CGUIConnections partial(Connections());
    partial.m_pProductInfo = nullptr;
    editor->SetConnections(&partial);
    EXPECT_EQ(std::string(editor->GetAboutTitle().GetString()), "About This Plug-in");
    EXPECT_EQ(std::string(editor->GetAboutText().GetString()).rfind("This Plug-in\n\n", 0), 0u);
    EXPECT_EQ(std::string(editor->GetAboutText().GetString()).find("Ostrel"), std::string::npos);
    D::Headless::ClearRecords();
    editor->OpenWebsite();
    editor->OpenSkinsWebsite();
    EXPECT_TRUE(D::Headless::GetOpenedDocuments().empty()) << "no maker, no page";
    editor->SetConnections(&Connections());
}

TEST_F(CommandsFixture, TheManualAndTheWebPagesGoToTheOpenerUnchanged)
{
    D::Headless::ClearRecords();
    editor->GetAction("OpenManual")->Execute();
    editor->GetAction("OpenWebsite")->Execute();
    editor->OpenSkinsWebsite();
    EXPECT_EQ(D::Headless::GetOpenedDocuments(),
              (std::vector<std::string>{manual, "https://www.ostrel-audio.example/?plugin",
                                        "https://www.ostrel-audio.example/Skins/?plugin"}));
    Platform::Display::WaitForStartedChildren();
}

// A data folder whose path holds a quote, a command substitution and blanks
// reaches a stand-in opener as one argument.
TEST_F(CommandsFixture, TheManualPathReachesTheOpenerAsOneArgument)
{
    CScratchFolder scratch;
    const std::string bin = scratch.GetPath() + "/bin";
    const std::string received = scratch.GetPath() + "/received";
    mkdir(bin.c_str(), 0755);
    WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + received + "'\n");
    chmod((bin + "/xdg-open").c_str(), 0755);

    struct CPaths : Zarvo::Audio::Plugin::IAudioPluginDataPath
    {
        std::string manual;
        const char* GetModelPath() const override { return ""; }
        const char* GetSharedModelPath() const override { return ""; }
        const char* GetManualPath() const override { return manual.c_str(); }
        const char* GetGlobalSettingsPath() const override { return ""; }
        const char* GetDefaultSkinPath() const override { return ""; }
        const char* GetFactoryPresetsPath() const override { return ""; }
    } paths;
    paths.manual = scratch.GetPath() + "/it's $(touch pwned) a data/manual.pdf";
    CGUIConnections partial(Connections());
    partial.m_pDataPaths = &paths;
    editor->SetConnections(&partial);

    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    editor->OpenManual();
    Platform::Display::WaitForStartedChildren();
    setenv("PATH", savedPath.c_str(), 1);
    editor->SetConnections(&Connections());

    EXPECT_EQ(ReadAll(received), "1\n" + paths.manual + "\n");
    EXPECT_FALSE(std::ifstream(scratch.GetPath() + "/pwned").good());
    EXPECT_FALSE(std::ifstream("pwned").good());
}

TEST_F(CommandsFixture, ResetPresetMIDISettingsCopiesTheGlobalMappingsAndSetsBothFlags)
{
    // Opened: the history holds the state as the editor shows it.
    ASSERT_EQ(Open(*effect), 1);
    Zarvo::Audio::Plugin::IMIDIController& controller = *Connections().GetMIDIController();
    Zarvo::Audio::Plugin::IMIDICCSettings& inputs = controller.GetInputCCSettings();
    ASSERT_GT(inputs.GetCount(), 1);
    const int globalNumber = [&] {
        Zarvo::CoreUtilities::TDynamicCollection<Zarvo::Audio::Plugin::CMIDICCSetting,
                                                 Zarvo::Audio::Plugin::IMIDICCSetting>
            global;
        global.CopyFrom(inputs);
        Settings().GetInputCCSettings(global);
        return global.GetAt(1).GetNumber();
    }();
    inputs.GetAt(1).SetNumber(globalNumber == 99 ? 98 : 99);
    Connections().GetUseGlobalMIDIInput()->SetValue(false);
    Connections().GetUseGlobalMIDIOutput()->SetValue(false);
    const int before = History().GetCount();
    editor->GetAction("ResetPresetMIDISettings")->Execute();
    EXPECT_EQ(inputs.GetAt(1).GetNumber(), globalNumber);
    EXPECT_TRUE(Connections().GetUseGlobalMIDIInput()->GetValue());
    EXPECT_TRUE(Connections().GetUseGlobalMIDIOutput()->GetValue());
    EXPECT_EQ(History().GetCount(), before + 1);
}

// Turning a skin control bound to a MIDI mapping detaches the preset from
// the global mappings; loading a preset does not.
TEST_F(CommandsFixture, AGestureOnAMIDIMappingClearsTheUseGlobalFlagAndAPresetLoadDoesNot)
{
    WriteFile(defaultSkin, SkinText(R"(<TEST_WIDGET param_id="midi.input1.cc" width="10" height="10"/>)",
                                    kDefaultSkinAttributes));
    ASSERT_EQ(Open(*effect), 1);
    ModelTypes::Param* cc = FindParam("midi.input1.cc");
    ASSERT_NE(cc, nullptr);
    Zarvo::DataModel::IBool& useGlobal = *Connections().GetUseGlobalMIDIInput();
    useGlobal.SetValue(true);

    // Not from a gesture: a preset's state is read.
    Zarvo::Serialization::CMemDataObject state;
    ASSERT_TRUE(Connections().GetPluginState()->Serialize(state));
    Connections().GetMIDIController()->GetInputCCSettings().GetAt(1).SetNumber(77);
    ASSERT_TRUE(Connections().GetPluginState()->DeSerialize(state));
    PumpSome();
    EXPECT_TRUE(useGlobal.GetValue());

    editor->GetSkinWindow().GetSkinUI().AddCaptureSource(cc);
    cc->StartCapture();
    cc->SetValue(cc->GetValue() == 20.0f ? 21.0f : 20.0f);
    PumpSome();
    cc->StopCapture();
    PumpSome();
    editor->GetSkinWindow().GetSkinUI().RemoveCaptureSource(cc);
    EXPECT_FALSE(useGlobal.GetValue());
}

// The settings dialog, run modally by the settings commands: steps posted
// into its modal run find its window by title and act on it as a user does.
class SettingsCommandsFixture : public CommandsFixture
{
protected:
    static void ClickButton(D::CWindow* window, const std::string& title)
    {
        for (D::CView* view : VisibleViews(window))
            if (C::IsButtonView(view) && C::GetButtonTitle(view) == title)
                return ClickView(window, view);
        ADD_FAILURE() << "no button " << title;
    }
    // Types the path into the skin pane's path box (the first tab's only
    // text box), all of its old text replaced.
    static void TypePath(D::CWindow* window, const std::string& path)
    {
        for (D::CView* view : VisibleViews(window))
            if (C::GetTextFieldString(view) != nullptr)
            {
                ASSERT_TRUE(window->MakeFirstResponder(view));
                C::SelectTextFieldText(view);
                std::u16string text(path.begin(), path.end());
                for (char16_t c : text)
                {
                    const std::u16string key(1, c);
                    D::Headless::InjectKey(window, D::kEventKeyDown, key, key);
                    D::Headless::InjectKey(window, D::kEventKeyUp, key, key);
                }
                return;
            }
        ADD_FAILURE() << "no path box";
    }

    // Runs the command with the steps posted into the dialog's modal run,
    // one per turn; a dialog left open is closed and fails the test.
    void RunDialog(const std::string& title, std::function<void()> command,
                   std::vector<std::function<void(D::CWindow*)>> steps)
    {
        auto pending = std::make_shared<std::vector<std::function<void(D::CWindow*)>>>(std::move(steps));
        auto index = std::make_shared<size_t>(0);
        auto post = std::make_shared<std::function<void()>>();
        auto seen = std::make_shared<bool>(false);
        *post = [pending, index, post, title, seen] {
            D::CWindow* window = WindowTitled(title);
            if (window != nullptr)
                *seen = true;
            if (window != nullptr && *index < pending->size())
                (*pending)[(*index)++](window);
            if (*index < pending->size())
                D::CRunLoop::Get().Post(*post);
        };
        D::CRunLoop::Get().Post(*post);
        const auto guard = D::CRunLoop::Get().AddTimer(
            3000,
            [title] {
                ADD_FAILURE() << "the dialog was left open";
                if (D::CWindow* window = WindowTitled(title))
                    window->Close();
            },
            D::kTimerModal);
        command();
        D::CRunLoop::Get().RemoveTimer(guard);
        *post = nullptr;
        EXPECT_TRUE(*seen) << title << " was not shown";
        EXPECT_EQ(WindowTitled(title), nullptr) << "the dialog is gone after the command";
        PumpSome();
    }

    int StateChanges()
    {
        return stateChanges;
    }
    void SetUp() override
    {
        CommandsFixture::SetUp();
        editor->GetStateChangedEvent().AddListener(&countStateChanges);
    }
    void TearDown() override
    {
        editor->GetStateChangedEvent().RemoveListener(&countStateChanges);
        CommandsFixture::TearDown();
    }

    struct CCount : Zarvo::Core::ICommand
    {
        explicit CCount(int& n) : n(n) {}
        void Execute() override { ++n; }
        int& n;
    };
    int stateChanges = 0;
    CCount countStateChanges{stateChanges};
};

TEST_F(SettingsCommandsFixture, CancelAppliesNothingAndAnUnchangedOkStillAnnouncesTheState)
{
    const std::string otherSkin = dataFolder + "/Skins/other.xml";
    WriteFile(otherSkin, SkinText(kDefaultSkinBody, "width=\"70\" height=\"30\""));
    ASSERT_EQ(Open(*effect), 1);
    // The preset on a skin of its own, so that its path box takes text.
    ShowPresetSkin("Skins/default.xml");
    Zarvo::DataModel::IBool& useGlobalInput = *Connections().GetUseGlobalMIDIInput();
    useGlobalInput.SetValue(false);
    PumpSome();
    stateChanges = 0;

    RunDialog("Current Preset Settings", [&] { editor->EditPresetSettings(); },
              {[&](D::CWindow* window) { TypePath(window, otherSkin); },
               [](D::CWindow* window) { ClickButton(window, "Cancel"); }});
    EXPECT_EQ(std::string(editor->GetSkinPath()), defaultSkin);
    EXPECT_FALSE(useGlobalInput.GetValue());
    EXPECT_EQ(StateChanges(), 0);

    RunDialog("Current Preset Settings", [&] { editor->EditPresetSettings(); },
              {[](D::CWindow* window) { ClickButton(window, "Ok"); }});
    EXPECT_EQ(std::string(editor->GetSkinPath()), defaultSkin);
    EXPECT_FALSE(useGlobalInput.GetValue()) << "the working copy held the preset's flag";
    EXPECT_EQ(StateChanges(), 1);
    std::remove(otherSkin.c_str());
}

TEST_F(SettingsCommandsFixture, OkLoadsTheNewPresetSkinAndTakesASnapshot)
{
    const std::string otherSkin = dataFolder + "/Skins/other.xml";
    WriteFile(otherSkin, SkinText(kDefaultSkinBody, "width=\"70\" height=\"30\""));
    ASSERT_EQ(Open(*effect), 1);
    ShowPresetSkin("Skins/default.xml");
    ASSERT_FALSE(editor->IsUsingDefaultSkin());
    Gesture(0.25f);
    const int before = History().GetCount();
    stateChanges = 0;

    RunDialog("Current Preset Settings", [&] { editor->EditPresetSettings(); },
              {[&](D::CWindow* window) { TypePath(window, otherSkin); },
               [](D::CWindow* window) { ClickButton(window, "Ok"); }});
    EXPECT_EQ(std::string(editor->GetSkinPath()), otherSkin);
    EXPECT_TRUE(editor->GetSkinWindow().IsLoaded());
    int width = 0, height = 0;
    editor->GetSize(width, height);
    EXPECT_EQ(width, 70);
    EXPECT_EQ(height, 30);
    EXPECT_EQ(StateChanges(), 1);
    EXPECT_EQ(History().GetCount(), before + 1) << "the skin change is one undo step";

    // A path that does not load goes down the chain of fallbacks to the
    // global skin, whose box the user dismisses.
    D::Headless::QueueFileDialogAnswer(nullptr);
    RunDialog("Current Preset Settings", [&] { editor->EditPresetSettings(); },
              {[&](D::CWindow* window) { TypePath(window, dataFolder + "/Skins/missing.xml"); },
               [](D::CWindow* window) { ClickButton(window, "Ok"); }});
    EXPECT_TRUE(editor->GetSkinWindow().IsLoaded());
    EXPECT_EQ(std::string(editor->GetSkinPath()), defaultSkin);
    std::remove(otherSkin.c_str());
}

TEST_F(SettingsCommandsFixture, TheGlobalDialogWritesTheSettingsWithoutReloadingAPresetsOwnSkin)
{
    const std::string presetSkin = dataFolder + "/Skins/preset.xml";
    const std::string otherSkin = dataFolder + "/Skins/other.xml";
    WriteFile(presetSkin, SkinText(kDefaultSkinBody, "width=\"60\" height=\"40\""));
    WriteFile(otherSkin, SkinText(kDefaultSkinBody, "width=\"70\" height=\"30\""));
    const std::string globalPref = Connections().GetDataPaths()->GetGlobalSettingsPath();
    std::remove(globalPref.c_str());
    ASSERT_EQ(Open(*effect), 1);
    ShowPresetSkin("Skins/preset.xml");

    RunDialog("Global Settings", [&] { editor->EditGlobalSettings(); },
              {[&](D::CWindow* window) { TypePath(window, otherSkin); },
               [](D::CWindow* window) { ClickButton(window, "Ok"); }});
    char* global = nullptr;
    Settings().GetSkinFile(global);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(std::string(global), otherSkin);
    delete[] global;
    EXPECT_TRUE(std::ifstream(globalPref).good()) << "global.pref is written";
    EXPECT_EQ(std::string(editor->GetSkinPath()), presetSkin) << "the preset keeps its own skin";
    int width = 0, height = 0;
    editor->GetSize(width, height);
    EXPECT_EQ(width, 60);

    // The preset going back to the global skin now shows the new one.
    editor->UseGlobalSkin();
    EXPECT_EQ(std::string(editor->GetSkinPath()), otherSkin);

    // A save that fails shows its box and leaves the file as it was.
    const std::string stored = ReadAll(globalPref);
    D::Headless::ClearRecords();
    {
        ZarvoTest::CFailingWrites failing(ZarvoTest::CFailingWrites::kWrite);
        RunDialog("Global Settings", [&] { editor->EditGlobalSettings(); },
                  {[&](D::CWindow* window) { TypePath(window, presetSkin); },
                   [](D::CWindow* window) { ClickButton(window, "Ok"); }});
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "Global Settings Error: Could not save global settings file.\nThe disk is full."});
    EXPECT_EQ(ReadAll(globalPref), stored);
    std::remove(presetSkin.c_str());
    std::remove(otherSkin.c_str());
}

TEST_F(SettingsCommandsFixture, TheGlobalDialogStartsFromTheFileAsAnotherProcessLeftIt)
{
    // Another process maps an input and saves while this one runs: the
    // dialog shows that mapping, and confirming it keeps it.
    const std::string globalPref = Connections().GetDataPaths()->GetGlobalSettingsPath();
    ASSERT_EQ(Open(*effect), 1);
    Zarvo::Audio::Plugin::CAudioPluginDefaultSettings other(Connections().GetDataPaths());
    other.SetParamInfos(Plug(*effect).GetInternals().GetInputParamInfos(),
                        Plug(*effect).GetInternals().GetOutputParamInfos());
    other.Load();
    Zarvo::Audio::Plugin::CMIDIController edited(Connections().GetInputParams()->GetCount(),
                                                 Connections().GetOutputParams()->GetCount());
    other.GetInputCCSettings(edited.GetInputCCSettings());
    edited.GetInputCCSettings().GetAt(3).SetEnabled(true);
    edited.GetInputCCSettings().GetAt(3).SetNumber(77);
    other.SetInputCCSettings(edited.GetInputCCSettings());
    ASSERT_TRUE(other.Save());

    RunDialog("Global Settings", [&] { editor->EditGlobalSettings(); },
              {[](D::CWindow* window) { ClickButton(window, "Ok"); }});
    Zarvo::Audio::Plugin::CMIDIController seen(Connections().GetInputParams()->GetCount(),
                                               Connections().GetOutputParams()->GetCount());
    Settings().GetInputCCSettings(seen.GetInputCCSettings());
    EXPECT_TRUE(seen.GetInputCCSettings().GetAt(3).IsEnabled());
    EXPECT_EQ(seen.GetInputCCSettings().GetAt(3).GetNumber(), 77);
    EXPECT_NE(ReadAll(globalPref).find("<number>77</number>"), std::string::npos);
}

} // namespace

namespace
{

class GlobalDialogFixture : public SettingsCommandsFixture
{
protected:
    // Another process maps input `index` to `number` and saves.
    void OtherProcessMaps(int index, int number)
    {
        auto other = OtherProcess();
        Zarvo::Audio::Plugin::CMIDIController edited(Connections().GetInputParams()->GetCount(),
                                                     Connections().GetOutputParams()->GetCount());
        other->GetInputCCSettings(edited.GetInputCCSettings());
        edited.GetInputCCSettings().GetAt(index).SetEnabled(true);
        edited.GetInputCCSettings().GetAt(index).SetNumber(number);
        other->SetInputCCSettings(edited.GetInputCCSettings());
        ASSERT_TRUE(other->Save());
    }
    // The settings dialog of the layer window.
    static Zarvo::Audio::Plugin::CPluginSettingsDialog& DialogOf(D::CWindow* window)
    {
        auto* dialog = dynamic_cast<Zarvo::Audio::Plugin::CPluginSettingsDialog*>(
            Zarvo::GUI::CWindowBase::FindWindow(window));
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // Shows the tab and clicks the check box in it, as the user does.
    static void ClickBoxInTab(D::CWindow* window, const std::string& tab, Zarvo::GUI::IWidget* box)
    {
        D::CView* tabs = static_cast<D::CView*>(DialogOf(window).GetTabWidget().GetNativeHandle());
        for (int i = 0; i < C::GetTabItemCount(tabs); ++i)
            if (tab == C::GetTabItemLabel(tabs, i))
                C::SelectTabItem(tabs, i);
        ASSERT_NE(box, nullptr);
        ClickView(window, static_cast<D::CView*>(box->GetNativeHandle()));
    }
    int GlobalInputNumber(int index)
    {
        Zarvo::Audio::Plugin::CMIDIController seen(Connections().GetInputParams()->GetCount(),
                                                   Connections().GetOutputParams()->GetCount());
        Settings().GetInputCCSettings(seen.GetInputCCSettings());
        return seen.GetInputCCSettings().GetAt(index).GetNumber();
    }
    void TearDown() override
    {
        // The global settings of the process and its file back to the
        // factory defaults for the next test.
        const std::string globalPref = Connections().GetDataPaths()->GetGlobalSettingsPath();
        rmdir(globalPref.c_str());
        std::remove(globalPref.c_str());
        std::remove((globalPref + ".damaged").c_str());
        Zarvo::Audio::Plugin::CMIDIController defaults(Connections().GetInputParams()->GetCount(),
                                                       Connections().GetOutputParams()->GetCount());
        Settings().ResetInputCCSettings(defaults.GetInputCCSettings());
        Settings().SetInputCCSettings(defaults.GetInputCCSettings());
        Settings().SetSkinFile(defaultSkin.c_str());
        EXPECT_TRUE(Settings().Save());
        SettingsCommandsFixture::TearDown();
    }
};

} // namespace

TEST_F(GlobalDialogFixture, OkSavesOnlyWhatTheUserChangedAndKeepsWhatAnotherProcessSavedMeanwhile)
{
    const std::string otherSkin = dataFolder + "/Skins/other.xml";
    WriteFile(otherSkin, SkinText(kDefaultSkinBody, "width=\"70\" height=\"30\""));
    const std::string globalPref = Connections().GetDataPaths()->GetGlobalSettingsPath();
    ASSERT_EQ(Open(*effect), 1);
    ASSERT_TRUE(Settings().Save());

    // The user changes the skin while another process maps an input.
    RunDialog("Global Settings", [&] { editor->EditGlobalSettings(); },
              {[&](D::CWindow*) { OtherProcessMaps(3, 77); },
               [&](D::CWindow* window) { TypePath(window, otherSkin); },
               [](D::CWindow* window) { ClickButton(window, "Ok"); }});
    std::string saved = ReadAll(globalPref);
    EXPECT_NE(saved.find("<number>77</number>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<skinFile>Skins/other.xml</skinFile>"), std::string::npos) << saved;
    EXPECT_EQ(GlobalInputNumber(3), 77) << "this process follows the other's mapping";
    EXPECT_EQ(std::string(editor->GetSkinPath()), otherSkin);

    // An Ok with nothing changed keeps another change made meanwhile and
    // writes nothing itself.
    RunDialog("Global Settings", [&] { editor->EditGlobalSettings(); },
              {[&](D::CWindow*) { OtherProcessMaps(4, 88); },
               [](D::CWindow* window) { ClickButton(window, "Ok"); }});
    saved = ReadAll(globalPref);
    EXPECT_NE(saved.find("<number>88</number>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<number>77</number>"), std::string::npos) << saved;
    EXPECT_EQ(GlobalInputNumber(4), 88);
    EXPECT_TRUE(BoxTexts().empty());
    std::remove(otherSkin.c_str());
}

TEST_F(GlobalDialogFixture, OkKeepsAnInputMappingThatAnotherProcessSavedWhileTheDialogWasOpen)
{
    // While the dialog is open another process maps input 3 and saves, and
    // this process reads the file again (as another editor's opening
    // does); the user enables input 5 in the dialog and confirms. Input 3
    // is not written back with the dialog's copy of it.
    ASSERT_EQ(Open(*effect), 1);
    ASSERT_GE(Connections().GetInputParams()->GetCount(), 6);
    ASSERT_TRUE(Settings().Save());

    RunDialog("Global Settings", [&] { editor->EditGlobalSettings(); },
              {[&](D::CWindow*)
               {
                   OtherProcessMaps(3, 77);
                   Settings().Reload();
               },
               [](D::CWindow* window) {
                   ClickBoxInTab(window, "MIDI Input",
                                 DialogOf(window).GetMIDIInputPane().GetRows().at(5).enabled);
               },
               [](D::CWindow* window) { ClickButton(window, "Ok"); }});
    EXPECT_TRUE(BoxTexts().empty());
    // A new process reads both from the file, and this one holds them.
    const auto next = OtherProcess();
    const Zarvo::Audio::Plugin::IAudioPluginDefaultSettings* const readers[] = {next.get(), &Settings()};
    for (const Zarvo::Audio::Plugin::IAudioPluginDefaultSettings* settings : readers)
    {
        SCOPED_TRACE(settings == next.get() ? "the file" : "this process");
        Zarvo::Audio::Plugin::CMIDIController seen(Connections().GetInputParams()->GetCount(), 0);
        settings->GetInputCCSettings(seen.GetInputCCSettings());
        EXPECT_TRUE(seen.GetInputCCSettings().GetAt(3).IsEnabled());
        EXPECT_EQ(seen.GetInputCCSettings().GetAt(3).GetNumber(), 77);
        EXPECT_TRUE(seen.GetInputCCSettings().GetAt(5).IsEnabled());
    }
}

namespace
{

using COutputParams = Zarvo::CoreUtilities::TCollection<Zarvo::DataModel::Objects::CCaptureParam,
                                                        Zarvo::Audio::Plugin::IConstCaptureParam,
                                                        Zarvo::Audio::Plugin::IConstCaptureParams>;

// The descriptions of output parameters, for a settings object.
class COutputInfos : public Zarvo::Audio::Plugin::IConstParamInfoList
{
public:
    explicit COutputInfos(const COutputParams& outputs) : m_outputs(outputs) {}
    int GetCount() const override { return m_outputs.GetCount(); }
    const Zarvo::DataModel::Objects::IConstParamInfo& GetAt(int index) const override
    {
        return m_outputs.GetAt(index).GetInfo();
    }

private:
    const COutputParams& m_outputs;
};

} // namespace

TEST_F(GlobalDialogFixture, OkKeepsAnAutomationSettingThatAnotherProcessSavedWhileTheDialogWasOpen)
{
    // A product with two output parameters (the equaliser has none): while
    // the dialog is open another process reports output 0 to the host and
    // saves, and this process reads the file again (as another editor's
    // opening does); the user reports output 1 in the dialog and confirms.
    // Output 0 is not written back with the dialog's copy of it.
    const COutputParams outputs(2);
    const COutputInfos outputInfos(outputs);
    const auto& inputInfos = Plug(*effect).GetInternals().GetInputParamInfos();
    const auto process = [&]
    {
        auto settings = std::make_unique<Zarvo::Audio::Plugin::CAudioPluginDefaultSettings>(
            Connections().GetDataPaths());
        settings->SetParamInfos(inputInfos, outputInfos);
        settings->Load();
        return settings;
    };
    const auto own = process();
    CGUIConnections withOutputs(Connections());
    withOutputs.m_pOutputParams = const_cast<COutputParams*>(&outputs);
    withOutputs.m_pDefaultSettings = own.get();
    editor->SetConnections(&withOutputs);
    // The editor's own connections back whatever the outcome.
    struct CRestore
    {
        CAudioPluginSkinGUI* editor;
        const CGUIConnections& connections;
        ~CRestore() { editor->SetConnections(&connections); }
    } restore{editor, Connections()};
    ASSERT_EQ(Open(*effect), 1);
    ASSERT_TRUE(own->Save());

    RunDialog("Global Settings", [&] { editor->EditGlobalSettings(); },
              {[&](D::CWindow*)
               {
                   const auto other = process();
                   Zarvo::Audio::Plugin::CMIDIController edited(0, 2);
                   other->GetAutomationSettings(edited.GetAutomationSettings());
                   edited.GetAutomationSettings().GetAt(0).SetEnabled(true);
                   other->SetAutomationSettings(edited.GetAutomationSettings());
                   ASSERT_TRUE(other->Save());
                   own->Reload();
               },
               [](D::CWindow* window) {
                   ClickBoxInTab(window, "Automation Output",
                                 DialogOf(window).GetAutomationPane().GetRowBoxes().at(1));
               },
               [](D::CWindow* window) { ClickButton(window, "Ok"); }});
    EXPECT_TRUE(BoxTexts().empty());
    // A new process reads both from the file, and this one holds them.
    const auto next = process();
    for (const Zarvo::Audio::Plugin::CAudioPluginDefaultSettings* settings : {next.get(), own.get()})
    {
        SCOPED_TRACE(settings == next.get() ? "the file" : "this process");
        Zarvo::Audio::Plugin::CMIDIController seen(0, 2);
        settings->GetAutomationSettings(seen.GetAutomationSettings());
        EXPECT_TRUE(seen.GetAutomationSettings().GetAt(0).IsEnabled());
        EXPECT_TRUE(seen.GetAutomationSettings().GetAt(1).IsEnabled());
    }
}

TEST_F(GlobalDialogFixture, ADamagedFileIsSaidWhenADialogOpensAndReplacedOnlyAtTheGlobalDialogsOk)
{
    const std::string globalPref = Connections().GetDataPaths()->GetGlobalSettingsPath();
    std::string nested = "<GlobalSettings>";
    for (int i = 0; i < 300; ++i)
        nested += "<a>";
    struct SCase
    {
        const char* name;
        std::function<void()> damage;
        const char* why;
        bool replaceable;
    };
    const SCase cases[] = {
        {"a closing tag misspelt",
         [&] {
             std::string text = ReadAll(globalPref);
             text.replace(text.rfind("</GlobalSettings>"), 17, "</GlobalSetings>");
             WriteFile(globalPref, text);
         },
         "it is not a well-formed XML document", true},
        {"nested past the limit", [&] { WriteFile(globalPref, nested); },
         "its elements nest deeper than 256 levels", true},
        {"a folder in its place",
         [&] {
             std::remove(globalPref.c_str());
             mkdir(globalPref.c_str(), 0700);
         },
         "it is not a regular file", false},
    };
    ASSERT_EQ(Open(*effect), 1);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        rmdir(globalPref.c_str());
        OtherProcessMaps(2, 55);
        Settings().Reload();
        ASSERT_EQ(GlobalInputNumber(2), 55);
        c.damage();
        const std::string damaged = c.replaceable ? ReadAll(globalPref) : std::string();
        // A folder in its place is in the way: Ok cannot replace it.
        const std::string said =
            c.replaceable ? "Global Settings: The global settings file \"" + globalPref + "\" could not be read: " +
                                c.why +
                                ".\nIts settings are not used. Ok in Global Settings replaces it and keeps the "
                                "damaged file beside it."
                          : "Global Settings: The global settings file \"" + globalPref +
                                "\" is in the way: it is a folder.\nPlease move it elsewhere; until then the global "
                                "settings cannot be read or saved.";

        // The preset dialog says so and changes nothing of the global
        // settings held.
        D::Headless::ClearRecords();
        RunDialog("Current Preset Settings", [&] { editor->EditPresetSettings(); },
                  {[](D::CWindow* window) { ClickButton(window, "Cancel"); }});
        EXPECT_EQ(BoxTexts(), std::vector<std::string>({said}));
        EXPECT_EQ(GlobalInputNumber(2), 55);
        if (c.replaceable)
        {
            EXPECT_EQ(ReadAll(globalPref), damaged);
        }

        // The global dialog's Ok: the damaged file is kept beside, and the
        // box says where.
        D::Headless::ClearRecords();
        RunDialog("Global Settings", [&] { editor->EditGlobalSettings(); },
                  {[](D::CWindow* window) { ClickButton(window, "Ok"); }});
        const std::vector<std::string> boxes = BoxTexts();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0], said);
        if (!c.replaceable)
        {
            EXPECT_EQ(boxes[1], "Global Settings Error: Could not save global settings file.\nA folder is in the way "
                                "of the file; please move it.");
            continue;
        }
        EXPECT_EQ(boxes[1], "Global Settings: The global settings file \"" + globalPref +
                                "\" could not be read; it was replaced, and the damaged file was kept as \"" +
                                globalPref + ".damaged\".");
        EXPECT_EQ(ReadAll(globalPref + ".damaged"), damaged);
        const std::string written = ReadAll(globalPref);
        EXPECT_NE(written.find("<number>55</number>"), std::string::npos) << written;
        Zarvo::Core::CCharString problem;
        EXPECT_FALSE(Settings().GetFileProblem(problem));
    }
}

TEST_F(CommandsFixture, SavePresetRefusesAWriteProtectedFileAndTakesAnyNameTheFolderTakes)
{
    CScratchFolder folder;
    ASSERT_EQ(Open(*effect), 1);
    const std::string path = folder.GetPath() + "/protected.preset";
    WriteFile(path, "<Preset>the user's own</Preset>");
    for (const mode_t mode : {mode_t(0444), mode_t(0400), mode_t(0)})
    {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        D::Headless::ClearRecords();
        D::Headless::QueueFileDialogAnswer(path.c_str());
        editor->SavePresetFile();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                                  "Save Preset Error: Could not save preset file. The file is write-protected."});
        ASSERT_EQ(chmod(path.c_str(), 0644), 0);
        EXPECT_EQ(ReadAll(path), "<Preset>the user's own</Preset>");
    }

    // A name of 255 bytes.
    const std::string name = std::string(255 - 7, 'n') + ".preset";
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer((folder.GetPath() + "/" + name).c_str());
    editor->SavePresetFile();
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_NE(ReadAll(folder.GetPath() + "/" + name).find("<Preset>"), std::string::npos);
    EXPECT_EQ(ZarvoTest::FolderEntries(folder.GetPath()), std::vector<std::string>({name, "protected.preset"}));
}

TEST_F(GlobalDialogFixture, OkSaysSoWhenAnotherSaveHoldsTheLockPastTheWait)
{
    const std::string globalPref = Connections().GetDataPaths()->GetGlobalSettingsPath();
    const std::string otherSkin = dataFolder + "/Skins/other.xml";
    WriteFile(otherSkin, SkinText(kDefaultSkinBody, "width=\"70\" height=\"30\""));
    ASSERT_EQ(Open(*effect), 1);
    ASSERT_TRUE(Settings().Save());
    const std::string before = ReadAll(globalPref);
    const int held = open((globalPref + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    D::Headless::ClearRecords();
    RunDialog("Global Settings", [&] { editor->EditGlobalSettings(); },
              {[&](D::CWindow* window) { TypePath(window, otherSkin); },
               [](D::CWindow* window) { ClickButton(window, "Ok"); }});
    close(held);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>({"Global Settings Error: Could not save global settings file.\n"
                                                    "Another program kept it locked while it saved; please try "
                                                    "again."}));
    EXPECT_EQ(ReadAll(globalPref), before);
    // The change waits for the next save.
    EXPECT_TRUE(Settings().Save());
    EXPECT_NE(ReadAll(globalPref).find("Skins/other.xml"), std::string::npos);
    std::remove(otherSkin.c_str());
}

namespace
{

// Shows an error box as a user sees it and keeps its picture in `png`, to
// look at its text.
void SaveErrorBoxPicture(void* parent, const std::string& title, const std::string& text, const std::string& png)
{
    D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
    TNestedPumpSteps<C::CMessageBoxWindow> boxSteps("error box");
    boxSteps.Arm();
    D::SRect frame{};
    std::vector<uint32_t> pixels;
    boxSteps.WhileOpen({[&](C::CMessageBoxWindow& open) {
        D::CWindow* box = open.GetWindow();
        D::Headless::GetPixel(box, 0, 0);
        frame = box->GetFrame();
        pixels.assign(box->GetPixels(), box->GetPixels() + frame.width * frame.height);
        D::Headless::InjectKey(box, D::kEventKeyDown, u"\r", u"\r");
    }});
    Zarvo::GUI::ShowErrorMessage(parent, text.c_str(), title.c_str());
    boxSteps.Disarm();
    D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxRecord);
    EXPECT_EQ(boxSteps.stepsRun, 1);
    if (!pixels.empty())
        SavePng(png, frame, pixels.data());
}

} // namespace

using ZarvoTest::CFailingWrites;

TEST_F(CommandsFixture, SavePresetSaysWhyASaveFailedAndSavesWithoutFileLocks)
{
    CScratchFolder folder;
    ASSERT_EQ(Open(*effect), 1);
    ASSERT_EQ(mkdir((folder.GetPath() + "/folder.preset").c_str(), 0700), 0);
    struct SCase
    {
        const char* name;
        std::string path;
        int failingStep;
        const char* reason;
    };
    const SCase cases[] = {
        {"a missing folder", folder.GetPath() + "/gone/mine.preset", -1, "Its folder is missing."},
        {"a folder in the way", folder.GetPath() + "/folder.preset", -1,
         "A folder is in the way of the file; please move it."},
        {"a name too long", folder.GetPath() + "/" + std::string(300, 'n') + ".preset", -1, "The name is too long."},
        {"a full disk", folder.GetPath() + "/mine.preset", CFailingWrites::kWrite, "The disk is full."},
        {"a failing device", folder.GetPath() + "/mine.preset", CFailingWrites::kFsync,
         "The disk failed while writing."},
        {"a quota used up", folder.GetPath() + "/mine.preset", CFailingWrites::kClose, "Your disk quota is used up."},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CFailingWrites> failing;
        if (c.failingStep >= 0)
            failing.reset(new CFailingWrites(static_cast<CFailingWrites::EStep>(c.failingStep)));
        D::Headless::ClearRecords();
        D::Headless::QueueFileDialogAnswer(c.path.c_str());
        editor->SavePresetFile();
        EXPECT_EQ(BoxTexts(),
                  std::vector<std::string>{std::string("Save Preset Error: Could not save preset file. ") + c.reason});
        EXPECT_EQ(ZarvoTest::FolderEntries(folder.GetPath()), std::vector<std::string>({"folder.preset"}));
    }

    // A file system without locks (an NFS home whose lock manager does not
    // answer): the preset is saved, and nothing else is left.
    for (const int error : {ENOLCK, EOPNOTSUPP})
    {
        ZarvoTest::CFailingLocks locks(error);
        D::Headless::ClearRecords();
        D::Headless::QueueFileDialogAnswer((folder.GetPath() + "/mine.preset").c_str());
        editor->SavePresetFile();
        EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
        EXPECT_NE(ReadAll(folder.GetPath() + "/mine.preset").find("<Preset>"), std::string::npos);
        EXPECT_EQ(ZarvoTest::FolderEntries(folder.GetPath()),
                  std::vector<std::string>({"folder.preset", "mine.preset"}));
        EXPECT_GE(locks.GetCalls(), 1);
    }
    rmdir((folder.GetPath() + "/folder.preset").c_str());
}

TEST_F(GlobalDialogFixture, AChosenGlobalSkinThatCannotBeStoredIsSaidWithItsReason)
{
    // The global skin is broken; the user chooses a working one in the
    // chain's file dialog, and global.pref cannot be written.
    const std::string globalPref = Connections().GetDataPaths()->GetGlobalSettingsPath();
    const std::string chosen = dataFolder + "/Skins/chosen.xml";
    WriteFile(chosen, SkinText(kDefaultSkinBody, "width=\"60\" height=\"40\""));
    const std::string broken = dataFolder + "/Skins/broken.xml";
    WriteFile(broken, "<SKIN><UNCLOSED></SKIN>");
    const std::string presetSkin = dataFolder + "/Skins/preset.xml";
    WriteFile(presetSkin, SkinText(kDefaultSkinBody, "width=\"60\" height=\"40\""));
    ASSERT_EQ(Open(*effect), 1);
    ASSERT_TRUE(Settings().Save());
    const std::string before = ReadAll(globalPref);
    ASSERT_EQ(chmod(globalPref.c_str(), 0444), 0);
    ShowPresetSkin("Skins/preset.xml");
    Settings().SetSkinFile(broken.c_str());
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer(chosen.c_str());
    editor->UseGlobalSkin();
    std::vector<std::string> chain;
    for (const auto& box : D::Headless::GetMessageBoxes())
        if (box.title != "Skin Parsing Error")
            chain.push_back(box.title + ": " + box.text);
    const std::string said = "The chosen skin is used, but it could not be saved as the global skin in \"" +
                             globalPref + "\".\nThe file is write-protected.";
    EXPECT_EQ(chain, std::vector<std::string>({"Error: Could not load skin. Please choose a valid skin file.",
                                               "Global Settings Error: " + said}));
    EXPECT_EQ(std::string(editor->GetSkinPath()), chosen) << "the choice is used";
    ASSERT_EQ(chmod(globalPref.c_str(), 0644), 0);
    EXPECT_EQ(ReadAll(globalPref), before);
    SaveErrorBoxPicture(editor->GetNativeHandle(), "Global Settings Error", said,
                        "/tmp/zarvo-editor-chain-store-failed.png");

    // A factory default that stands in for the failed global skin is stored
    // without a box: no one asked for it.
    ASSERT_EQ(chmod(globalPref.c_str(), 0444), 0);
    ShowPresetSkin("Skins/preset.xml");
    Settings().SetSkinFile(broken.c_str());
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer(nullptr);
    editor->UseGlobalSkin();
    for (const auto& box : D::Headless::GetMessageBoxes())
        EXPECT_EQ(box.text.find("could not be saved"), std::string::npos) << box.text;
    ASSERT_EQ(chmod(globalPref.c_str(), 0644), 0);
    std::remove(chosen.c_str());
    std::remove(broken.c_str());
    std::remove(presetSkin.c_str());
}

TEST_F(GlobalDialogFixture, AFolderInPlaceOfTheFileIsSaidToBeInTheWayWithItsPath)
{
    const std::string globalPref = Connections().GetDataPaths()->GetGlobalSettingsPath();
    ASSERT_EQ(Open(*effect), 1);
    std::remove(globalPref.c_str());
    ASSERT_EQ(mkdir(globalPref.c_str(), 0700), 0);
    Settings().Reload();
    D::Headless::ClearRecords();
    RunDialog("Global Settings", [&] { editor->EditGlobalSettings(); },
              {[](D::CWindow* window) { ClickButton(window, "Ok"); }});
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("\"" + globalPref + "\" is in the way: it is a folder.\nPlease move it"),
              std::string::npos)
        << boxes[0];
    EXPECT_EQ(boxes[0].find("replaces"), std::string::npos) << "Ok does not promise to replace it";
    struct stat status;
    ASSERT_EQ(stat(globalPref.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode)) << "the folder stays";
    const auto records = D::Headless::GetMessageBoxes();
    ASSERT_EQ(records.size(), 2u);
    SaveErrorBoxPicture(editor->GetNativeHandle(), records[0].title, records[0].text,
                        "/tmp/zarvo-editor-settings-in-the-way.png");
    SaveErrorBoxPicture(editor->GetNativeHandle(), records[1].title, records[1].text,
                        "/tmp/zarvo-editor-settings-in-the-way-ok.png");
}

// Every editor command that changes what the program chunk holds tells the
// host once it is applied, on the editor's thread: each value it changed as
// automation carrying the value getParameter answers, then one
// audioMasterUpdateDisplay, so that the host saves the chunk; a command that
// changes nothing in the chunk tells nothing. A host that reads the chunk
// inside that audioMasterUpdateDisplay (as one that keeps an undo history or
// a snapshot of the state does) gets the chunk after the command.
TEST_F(GlobalDialogFixture, EachCommandThatChangesTheProgramChunkTellsTheHostOnceOnTheEditorsThread)
{
    std::vector<std::string> readInside;
    host.SetAnswer(audioMasterUpdateDisplay,
                   [&]() -> intptr_t
                   {
                       std::vector<char> chunk;
                       EXPECT_TRUE(effect->GetChunk(true, chunk));
                       readInside.emplace_back(chunk.begin(), chunk.end());
                       return 0;
                   });
    // The answer reads this test's locals: gone with them.
    struct SAnswerReset
    {
        TestHost::Host& host;
        ~SAnswerReset() { host.SetAnswer(audioMasterUpdateDisplay, 0); }
    } answerReset{host};

    CScratchFolder folder;
    const std::string presetSkin = dataFolder + "/Skins/preset.xml";
    WriteFile(presetSkin, SkinText(kDefaultSkinBody, "width=\"60\" height=\"40\""));
    const std::string chosenSkin = folder.WriteSkin(kDefaultSkinBody, " width=\"70\" height=\"30\"");
    const std::string presetFile = folder.GetPath() + "/mine.preset";
    ASSERT_EQ(Open(*effect), 1);
    const int inputs = Connections().GetInputParams()->GetCount();
    ASSERT_GE(inputs, 6);

    using Step = std::function<void(D::CWindow*)>;
    const Step ok = [](D::CWindow* window) { ClickButton(window, "Ok"); };
    const Step cancel = [](D::CWindow* window) { ClickButton(window, "Cancel"); };
    const Step inputLeavesGlobal = [](D::CWindow* window)
    { ClickBoxInTab(window, "MIDI Input", DialogOf(window).GetMIDIInputPane().GetUseGlobalBox()); };
    const Step inputMapping = [](D::CWindow* window)
    { ClickBoxInTab(window, "MIDI Input", DialogOf(window).GetMIDIInputPane().GetRows().at(5).enabled); };
    auto presetDialog = [this](std::vector<Step> steps)
    { return [this, steps] { RunDialog("Current Preset Settings", [this] { editor->EditPresetSettings(); }, steps); }; };
    auto globalDialog = [this](std::vector<Step> steps)
    { return [this, steps] { RunDialog("Global Settings", [this] { editor->EditGlobalSettings(); }, steps); }; };
    auto withFile = [](const std::string& path, std::function<void()> command)
    {
        return [path, command]
        {
            D::Headless::QueueFileDialogAnswer(path.empty() ? nullptr : path.c_str());
            command();
        };
    };
    auto action = [this](const char* name) { return [this, name] { editor->GetAction(name)->Execute(); }; };
    // The editor reopened on a preset whose own skin is missing: the chain of
    // fallbacks asks for a skin, and the user chooses one.
    auto chainChoice = [&]
    {
        effect->Dispatch(effEditClose);
        ShowPresetSkin("Skins/missing.xml");
        D::Headless::QueueFileDialogAnswer(chosenSkin.c_str());
        EXPECT_EQ(Open(*effect), 1);
        EXPECT_EQ(std::string(editor->GetSkinPath()), chosenSkin);
    };

    struct Case
    {
        const char* command;
        std::function<void()> run;
        int displays; // 1: the chunk changed
    };
    const Case cases[] = {
        {"Set Preset Skin... with a skin chosen", withFile(presetSkin, [this] { editor->SetPresetSkin(); }), 1},
        {"Set Preset Skin... cancelled", withFile("", [this] { editor->SetPresetSkin(); }), 0},
        {"Undo of the preset skin", action("Undo"), 1},
        {"Redo of the preset skin", action("Redo"), 1},
        {"Save Preset...", withFile(presetFile, [this] { editor->SavePresetFile(); }), 0},
        {"Use Global Skin", [this] { editor->UseGlobalSkin(); }, 1},
        {"Undo of Use Global Skin", action("Undo"), 1},
        {"Redo of Use Global Skin", action("Redo"), 1},
        {"Use Global Skin while it is shown", [this] { editor->UseGlobalSkin(); }, 0},
        {"Set Preset Skin... cancelled while the global skin is shown", withFile("", [this] { editor->SetPresetSkin(); }),
         1},
        {"Use Global Skin with the preset's own skin the global skin's file", [this] { editor->UseGlobalSkin(); }, 1},
        {"Load Preset... of the values in use and the preset skin",
         withFile(presetFile, [this] { editor->LoadPresetFile(); }), 1},
        {"Preset Settings... Ok unchanged", presetDialog({ok}), 0},
        {"Preset Settings... Cancel after a change", presetDialog({inputLeavesGlobal, cancel}), 0},
        {"Preset Settings... Ok with the MIDI input leaving the global mappings", presetDialog({inputLeavesGlobal, ok}),
         1},
        {"Preset Settings... Ok with one input mapping changed", presetDialog({inputMapping, ok}), 1},
        {"the preset's MIDI settings reset to the global ones", action("ResetPresetMIDISettings"), 1},
        {"the preset's MIDI settings reset again", action("ResetPresetMIDISettings"), 0},
        {"Undo of the reset", action("Undo"), 1},
        {"Global Settings... Ok with a global mapping changed", globalDialog({inputMapping, ok}), 0},
        {"an edit gesture in the skin", [this] { Gesture(0.25f); }, 1},
        {"a factory preset", [this] { editor->ApplyFactoryPreset(2); }, 1},
        {"the same factory preset again", [this] { editor->ApplyFactoryPreset(2); }, 0},
        {"Undo of the factory preset", action("Undo"), 1},
        {"a skin chosen in the chain of fallbacks", chainChoice, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        std::vector<float> before, after;
        for (int i = 0; i < inputs; ++i)
            before.push_back(effect->GetParameter(i));
        host.ClearCalls();
        readInside.clear();
        c.run();
        PumpSome();
        for (int i = 0; i < inputs; ++i)
            after.push_back(effect->GetParameter(i));
        std::vector<char> chunkAfter;
        ASSERT_TRUE(effect->GetChunk(true, chunkAfter));
        const std::string afterText(chunkAfter.begin(), chunkAfter.end());
        EXPECT_EQ(readInside.size(), static_cast<size_t>(c.displays));
        for (const std::string& inside : readInside)
            EXPECT_TRUE(inside == afterText) << "the chunk read inside audioMasterUpdateDisplay:\n"
                                             << inside << "\nthe chunk after the command:\n"
                                             << afterText;

        std::vector<TestHost::HostCall> told;
        for (const TestHost::HostCall& call : host.Calls())
            if (call.effect == effect->Record() &&
                (call.opcode == audioMasterAutomate || call.opcode == audioMasterBeginEdit ||
                 call.opcode == audioMasterEndEdit || call.opcode == audioMasterUpdateDisplay))
                told.push_back(call);
        int displays = 0;
        std::map<int32_t, float> automated;
        for (const TestHost::HostCall& call : told)
        {
            EXPECT_EQ(call.thread, std::this_thread::get_id()) << "the editor's thread: " << TestHost::DescribeCall(call);
            displays += call.opcode == audioMasterUpdateDisplay;
            if (call.opcode == audioMasterAutomate)
                automated[call.index] = call.opt;
        }
        EXPECT_EQ(displays, c.displays);
        if (displays > 0)
            EXPECT_EQ(told.back().opcode, audioMasterUpdateDisplay) << "after the automation";
        // Automation as ever: the last value told of each changed parameter
        // is the one getParameter answers, and no other parameter is named.
        for (int i = 0; i < inputs; ++i)
        {
            SCOPED_TRACE(i);
            const auto value = automated.find(i);
            if (after[i] == before[i])
                EXPECT_EQ(value, automated.end());
            else if (value == automated.end())
                ADD_FAILURE() << "a changed value not told";
            else
                EXPECT_EQ(value->second, after[i]);
        }
    }
    EXPECT_TRUE(editor->GetSkinWindow().HasNativeHandle());
    std::remove(presetSkin.c_str());
}

// The host changes the state on its own (automation of a parameter from its
// audio thread, a program, a chunk from another thread) after the user's
// last edit, and the user then runs a command that changes nothing in the
// chunk: no undo step, nothing told to the host. An Undo right after it
// takes back the user's own edit.
TEST_F(GlobalDialogFixture, ACommandThatChangesNothingAfterTheHostsOwnChangesTellsNothingAndAddsNoStep)
{
    ASSERT_EQ(Open(*effect), 1);
    const int inputs = Connections().GetInputParams()->GetCount();
    std::vector<char> earlier;
    ASSERT_TRUE(effect->GetChunk(true, earlier));
    const auto values = [&] {
        std::vector<float> all;
        for (int i = 0; i < inputs; ++i)
            all.push_back(effect->GetParameter(i));
        return all;
    };

    using Step = std::function<void(D::CWindow*)>;
    const Step ok = [](D::CWindow* window) { ClickButton(window, "Ok"); };
    const struct
    {
        const char* hostChange;
        std::function<void(int edited)> change;
    } changes[] = {
        {"automation of another parameter from the audio thread",
         [&](int edited) {
             const int other = edited == 1 ? 2 : 1;
             const float value = effect->GetParameter(other) < 0.5f ? 0.9f : 0.1f;
             std::thread audio([&] { effect->SetParameter(other, value); });
             audio.join();
         }},
        {"another program", [&](int) { effect->SetProgram(effect->Program() == 3 ? 4 : 3); }},
        {"an earlier chunk set from another thread",
         [&](int) {
             std::thread other([&] { EXPECT_EQ(effect->SetChunk(earlier, true), 1); });
             other.join();
         }},
    };
    // The host's automation goes on while a command's dialog is open.
    int automatedMeanwhile = -1;
    const auto automateMeanwhile = [&](int index) {
        automatedMeanwhile = index;
        const float value = effect->GetParameter(index) < 0.5f ? 0.8f : 0.2f;
        std::thread audio([&] { effect->SetParameter(index, value); });
        audio.join();
    };
    const struct
    {
        const char* command;
        std::function<void()> run;
    } commands[] = {
        {"Preset Settings... Ok unchanged",
         [&] { RunDialog("Current Preset Settings", [this] { editor->EditPresetSettings(); }, {ok}); }},
        {"Preset Settings... Ok unchanged while the host automates a parameter",
         [&] {
             RunDialog("Current Preset Settings", [this] { editor->EditPresetSettings(); },
                       {[&](D::CWindow*) { automateMeanwhile(5); }, ok});
         }},
        {"Set Preset Skin... with a file that fails, then cancelled, while the host automates a parameter",
         [&] {
             const std::string broken = dataFolder + "/Skins/broken.xml";
             WriteFile(broken, "<SKIN><UNCLOSED></SKIN>");
             D::Headless::QueueFileDialogAnswer(broken.c_str());
             D::Headless::QueueFileDialogAnswer(nullptr);
             D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
             TNestedPumpSteps<C::CMessageBoxWindow> boxSteps("the failed skin's box");
             boxSteps.Arm();
             const auto answer = [](C::CMessageBoxWindow& open) {
                 D::Headless::InjectKey(open.GetWindow(), D::kEventKeyDown, u"\r", u"\r");
             };
             boxSteps.WhileOpen({[&](C::CMessageBoxWindow& open) {
                                     automateMeanwhile(5);
                                     answer(open);
                                 },
                                 answer});
             editor->SetPresetSkin();
             boxSteps.Disarm();
             D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxRecord);
             EXPECT_EQ(boxSteps.stepsRun, 2) << "the parse report and the error box";
             std::remove(broken.c_str());
         }},
        {"the preset's MIDI settings reset while they follow the global ones",
         [&] { editor->GetAction("ResetPresetMIDISettings")->Execute(); }},
    };
    for (const auto& change : changes)
        for (const auto& command : commands)
        {
            SCOPED_TRACE(std::string(change.hostChange) + ", then " + command.command);
            // The user's own edit: one gesture in the skin.
            const std::vector<float> beforeEdit = values();
            Gesture(FindParam("dsp.input2")->GetValue() > 1000.0f ? 500.0f : 2500.0f);
            const std::vector<float> afterEdit = values();
            int edited = -1;
            for (int i = 0; i < inputs; ++i)
                if (beforeEdit[i] != afterEdit[i])
                    edited = i;
            ASSERT_GE(edited, 0) << "the gesture changed a parameter";
            ASSERT_NE(edited, 5) << "not the parameter automated during a command";

            change.change(edited);
            PumpSome();
            const int steps = History().GetCount();
            const bool couldRedo = History().CanRedo();
            std::vector<char> chunkBefore;
            ASSERT_TRUE(effect->GetChunk(true, chunkBefore));
            const std::vector<float> beforeCommand = values();
            host.ClearCalls();
            automatedMeanwhile = -1;

            command.run();
            PumpSome();
            std::vector<char> chunkAfter;
            ASSERT_TRUE(effect->GetChunk(true, chunkAfter));
            // What the command changed in the chunk: nothing but the value
            // that the host automated meanwhile.
            const auto withoutValues = [](const std::vector<char>& chunk) {
                std::string text(chunk.begin(), chunk.end());
                const size_t from = text.find("<inputParams>");
                const size_t to = text.find("</inputParams>");
                if (from != std::string::npos && to != std::string::npos)
                    text.erase(from, to - from);
                return text;
            };
            ASSERT_EQ(withoutValues(chunkAfter), withoutValues(chunkBefore));
            const std::vector<float> afterCommand = values();
            for (int i = 0; i < inputs; ++i)
                if (i != automatedMeanwhile)
                    ASSERT_EQ(afterCommand[i], beforeCommand[i]) << i;
            for (const int32_t opcode :
                 {audioMasterUpdateDisplay, audioMasterAutomate, audioMasterBeginEdit, audioMasterEndEdit})
                EXPECT_EQ(host.CountCalls(opcode), 0u) << TestHost::HostOpcodeName(opcode);
            EXPECT_EQ(History().GetCount(), steps) << "no undo step";
            EXPECT_EQ(History().CanRedo(), couldRedo);

            // Undo takes back the state before the user's edit: the edited
            // parameter has its value from before the gesture.
            editor->GetAction("Undo")->Execute();
            PumpSome();
            const std::vector<float> undone = values();
            // (The history keeps values in units: their normalised values
            // come back within a rounding.)
            const bool automation = std::string(change.hostChange).rfind("automation", 0) == 0;
            const std::vector<float>& expected = automation ? beforeEdit : afterEdit;
            for (int i = 0; i < inputs; ++i)
                if (automation ? i == edited : true)
                    EXPECT_NEAR(undone[i], expected[i], 1e-6f)
                        << i << (automation ? ": the user's edit taken back"
                                            : ": the host's program or chunk is a step of its own, taken back first");
            // The next case starts from a state the host did not change.
            editor->GetAction("Redo")->Execute();
            PumpSome();
        }
}
