// The stereo plug-in's editor in process on the headless back end: the
// host's editor calls, the skin's size and pixels, plug-in objects and
// actions published by reference, gestures and undo, the record "GUI" in
// the plug-in state, and the chain of fallbacks with its boxes and dialogs.
#include "EditorTestSupport.h"
#include "FailingWrites.h"
#include "Platform/Log/Log.h"

#include "../graphics/PngFixtures.h"
#include "Platform/Display/Display.h"

#include "Zarvo/Serialization/MemDataObject.h"
#include "Zarvo/Serialization/XmlDataObject.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <thread>

using namespace EditorTest;

namespace
{

using Zarvo::Serialization::CMemDataObject;

const uint32_t kBackground = 0xFF204060;
const uint32_t kWidgetColour = 0xFFC08020;

TEST_F(EditorFixture, TheRectangleComesFromTheSkinAndOpenMovesTheEditorWithoutASecondParse)
{
    EXPECT_EQ(effect->Info().flags & effFlagsHasEditor, effFlagsHasEditor);
    ERect* rect = GetRect(*effect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->right, 120);
    EXPECT_EQ(rect->bottom, 80);
    ASSERT_EQ(made.widgets.size(), 1u) << "asking the size built the skin once";
    EXPECT_TRUE(editor->GetSkinWindow().IsLoaded());
    EXPECT_TRUE(D::Headless::GetMessageBoxes().empty());

    ASSERT_EQ(Open(*effect), 1);
    EXPECT_EQ(made.widgets.size(), 1u) << "the open moved the editor, no second parse";
    D::CWindow* window = AdapterOf(*effect)->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetFrame().width, 120);
    EXPECT_EQ(window->GetFrame().height, 80);
    EXPECT_EQ(D::Headless::GetPixel(window, 2, 2), kBackground);
    EXPECT_EQ(D::Headless::GetPixel(window, 119, 79), kBackground);
    EXPECT_EQ(D::Headless::GetPixel(window, 11, 11), kWidgetColour);
    EXPECT_EQ(D::Headless::GetPixel(window, 39, 29), kWidgetColour);
    EXPECT_EQ(D::Headless::GetPixel(window, 41, 31), kBackground);
    EXPECT_STREQ(editor->GetText(), "");

    // The picture as a user sees it.
    std::vector<uint32_t> words;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            words.push_back(D::Headless::GetPixel(window, x, y));
    const auto png = ZarvoTest::CPngWriter::EncodeRGBA(120, 80, words);
    std::ofstream("/tmp/zarvo-editor-stereo.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

TEST_F(EditorFixture, OnlyTheReferencedPluginObjectsAndActionsArePublished)
{
    GetRect(*effect);
    EXPECT_NE(FindParam("dsp.input2"), nullptr);
    EXPECT_EQ(FindParam("dsp.input1"), nullptr);
    EXPECT_EQ(FindParam("dsp.output0"), nullptr);
    Zarvo::DataModel::Objects::IConstAction* undo = FindAction("Undo");
    ASSERT_NE(undo, nullptr);
    EXPECT_STREQ(undo->GetInfo().GetName(), "Undo");
    EXPECT_EQ(FindAction("Redo"), nullptr);
    EXPECT_EQ(FindAction("OpenMenu"), nullptr);
    // The widget is bound to the published parameter.
    ASSERT_EQ(made.widgets.size(), 1u);
    EXPECT_EQ(made.widgets[0]->param, FindParam("dsp.input2"));
}

TEST_F(EditorFixture, ActionsHaveTheirNamesKindsAndEnabledStatesAndUndoRedoWork)
{
    struct Case
    {
        const char* name;
        const char* label;
    };
    const Case cases[] = {{"OpenMenu", ""},          {"DisplayAbout", "About"},
                          {"OpenManual", "User Manual"}, {"OpenWebsite", "Check for Updates"},
                          {"LoadPreset", "Load Preset..."}, {"SavePreset", "Save Preset..."},
                          {"ResetPresetMIDISettings", ""}, {"Undo", "Undo"},
                          {"Redo", "Redo"}};
    for (const Case& c : cases)
    {
        Zarvo::DataModel::Objects::IConstAction* action = editor->GetAction(c.name);
        ASSERT_NE(action, nullptr) << c.name;
        const char* name = action->GetInfo().GetName();
        EXPECT_STREQ(name != nullptr ? name : "", c.label) << c.name;
    }
    Zarvo::DataModel::Objects::IConstAction& undo = *editor->GetAction("Undo");
    Zarvo::DataModel::Objects::IConstAction& redo = *editor->GetAction("Redo");
    EXPECT_FALSE(undo.IsEnabled());
    EXPECT_FALSE(redo.IsEnabled());
    EXPECT_TRUE(editor->GetAction("DisplayAbout")->IsEnabled());

    ASSERT_EQ(Open(*effect), 1);
    ModelTypes::Param* param = FindParam("dsp.input2");
    ASSERT_NE(param, nullptr);
    const float before = param->GetValue();
    Zarvo::Audio::Plugin::ICaptureParam& frequency = Plug(*effect).GetInternals().GetConnections().GetInputParams()->GetAt(2);
    frequency.SetValue(1000.0f);
    Plug(*effect).GetInternals().GetHistoryManager().SaveState();
    EXPECT_TRUE(undo.IsEnabled());
    // Undo runs after the event that triggered it, at the next pump.
    undo.Execute();
    EXPECT_EQ(frequency.GetValue(), 1000.0f);
    for (int i = 0; i < 5; ++i)
        Pump();
    EXPECT_FLOAT_EQ(frequency.GetValue(), before);
    EXPECT_TRUE(redo.IsEnabled());
    redo.Execute();
    for (int i = 0; i < 5; ++i)
        Pump();
    EXPECT_EQ(frequency.GetValue(), 1000.0f);

    // Without a history manager there is no undo or redo to publish.
    Zarvo::Audio::Plugin::CGUIConnections partial(Plug(*effect).GetInternals().GetConnections());
    partial.m_pHistoryManager = nullptr;
    editor->SetConnections(&partial);
    EXPECT_EQ(editor->GetAction("Undo"), nullptr);
    EXPECT_EQ(editor->GetAction("Redo"), nullptr);
    EXPECT_TRUE(editor->Open(AdapterOf(*effect)->GetPrivateParent()));
    EXPECT_TRUE(editor->GetSkinWindow().IsLoaded());
    EXPECT_EQ(FindAction("Undo"), nullptr);
    editor->SetConnections(&Plug(*effect).GetInternals().GetConnections());
}

TEST_F(EditorFixture, ADragOfAControlBoundToAParameterTakesOneSnapshotAndAClickNone)
{
    ASSERT_EQ(Open(*effect), 1);
    ModelTypes::Param* param = FindParam("dsp.input2");
    ASSERT_NE(param, nullptr);
    Zarvo::Serialization::CIncrementalHistoryManager& history = Plug(*effect).GetInternals().GetHistoryManager();
    editor->GetSkinWindow().GetSkinUI().AddCaptureSource(param);
    const int before = history.GetCount();
    param->StartCapture();
    param->SetValue(2000.0f);
    for (int i = 0; i < 5; ++i)
        Pump();
    param->SetValue(3000.0f);
    for (int i = 0; i < 5; ++i)
        Pump();
    param->StopCapture();
    for (int i = 0; i < 5; ++i)
        Pump();
    EXPECT_EQ(history.GetCount(), before + 1);
    EXPECT_FLOAT_EQ(Plug(*effect).GetInternals().GetConnections().GetInputParams()->GetAt(2).GetValue(), 3000.0f);

    param->StartCapture();
    param->StopCapture();
    for (int i = 0; i < 5; ++i)
        Pump();
    EXPECT_EQ(history.GetCount(), before + 1);
    editor->GetSkinWindow().GetSkinUI().RemoveCaptureSource(param);
}

TEST_F(EditorFixture, CloseAndOpenParseAgainWithTheValuesSavedAtClose)
{
    WriteFile(defaultSkin, SkinText(R"(<PARAM id="gain" min="0" max="10" default="1" persistent="true"/>)",
                                    kDefaultSkinAttributes));
    ASSERT_EQ(Open(*effect), 1);
    ASSERT_NE(FindParam("gain"), nullptr);
    FindParam("gain")->SetValue(7.0f);
    EXPECT_EQ(effect->Dispatch(effEditClose), 1);
    EXPECT_FALSE(editor->GetSkinWindow().IsLoaded());
    EXPECT_EQ(FindParam("gain"), nullptr);
    ASSERT_EQ(Open(*effect), 1);
    ASSERT_NE(FindParam("gain"), nullptr);
    EXPECT_EQ(FindParam("gain")->GetValue(), 7.0f);

    // Disconnecting while open destroys the views; a later open makes them
    // again.
    editor->SetConnections(nullptr);
    EXPECT_EQ(editor->GetNativeHandle(), nullptr);
    EXPECT_FALSE(editor->GetSkinWindow().HasNativeHandle());
    editor->SetConnections(&Plug(*effect).GetInternals().GetConnections());
    EXPECT_EQ(effect->Dispatch(effEditClose), 1);
    ASSERT_EQ(Open(*effect), 1);
    EXPECT_TRUE(editor->GetSkinWindow().IsLoaded());
    EXPECT_EQ(FindParam("gain")->GetValue(), 7.0f);
}

TEST_F(EditorFixture, ASizeChangeRaisesTheEventOnceAfterItsCauseAndReachesTheHost)
{
    ASSERT_EQ(Open(*effect), 1);
    int raised = 0;
    struct CCount : Zarvo::Core::ICommand
    {
        explicit CCount(int& n) : n(n) {}
        void Execute() override { ++n; }
        int& n;
    } count(raised);
    editor->GetSizeChangedEvent().AddListener(&count);
    host.ClearCalls();
    editor->GetSkinWindow().SetSize(C2DSize(200, 150));
    EXPECT_EQ(raised, 0) << "not while the change is handled";
    for (int i = 0; i < 3; ++i)
        Pump();
    EXPECT_EQ(raised, 1);
    const auto sizes = host.CallsOf(audioMasterSizeWindow);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].index, 200);
    EXPECT_EQ(sizes[0].value, 150);
    EXPECT_EQ(AdapterOf(*effect)->GetWindow()->GetFrame().width, 200);
    int width = 0;
    int height = 0;
    editor->GetSize(width, height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);
    editor->GetSizeChangedEvent().RemoveListener(&count);
}

TEST_F(EditorFixture, TheRecordNamesThePresetSkinRelativeInsideTheDataFolderAndAbsoluteElsewhere)
{
    const std::string presetSkin = dataFolder + "/Skins/preset.xml";
    WriteFile(presetSkin, SkinText(kDefaultSkinBody, "width=\"60\" height=\"40\""));
    CScratchFolder elsewhere;
    const std::string outsideSkin = elsewhere.WriteSkin(kDefaultSkinBody, " width=\"70\" height=\"30\"");
    ASSERT_EQ(Open(*effect), 1);

    // The global skin writes no "skinFile".
    CMemDataObject record;
    ASSERT_TRUE(editor->Serialize(record));
    bool useDefault = false;
    EXPECT_TRUE(record.ReadBool("useDefault", useDefault));
    EXPECT_TRUE(useDefault);
    EXPECT_FALSE(record.HasValue("skinFile"));
    int version = 0;
    EXPECT_TRUE(record.ReadInt("version", version));
    EXPECT_EQ(version, 2);
    EXPECT_TRUE(record.HasValue("state"));

    struct Case
    {
        std::string stored;
        std::string shown;
        int width;
    };
    const Case cases[] = {
        {"Skins/preset.xml", presetSkin, 60},
        {outsideSkin, outsideSkin, 70},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        CMemDataObject preset;
        preset.WriteBool("useDefault", false);
        preset.WriteString("skinFile", c.stored.c_str());
        const int two = 2;
        preset.WriteInt("version", two);
        ASSERT_TRUE(editor->DeSerialize(preset));
        EXPECT_FALSE(editor->IsUsingDefaultSkin());
        EXPECT_EQ(std::string(editor->GetSkinPath()), c.shown);
        int width = 0;
        int height = 0;
        editor->GetSize(width, height);
        EXPECT_EQ(width, c.width) << "the preset's skin is shown";

        CMemDataObject written;
        ASSERT_TRUE(editor->Serialize(written));
        char* file = nullptr;
        ASSERT_TRUE(written.ReadString("skinFile", file));
        EXPECT_EQ(std::string(file), c.stored);
        delete[] file;
    }

    // "useDefault" true switches to the global skin.
    CMemDataObject global;
    global.WriteBool("useDefault", true);
    ASSERT_TRUE(editor->DeSerialize(global));
    EXPECT_TRUE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(editor->GetSkinPath()), defaultSkin);
    int width = 0;
    int height = 0;
    editor->GetSize(width, height);
    EXPECT_EQ(width, 120);
}

TEST_F(EditorFixture, TheSameSkinReloadsNothingAndItsValuesApplyWithoutAnUndoEntry)
{
    WriteFile(defaultSkin, SkinText(R"(<PARAM id="gain" min="0" max="10" default="1" persistent="true"/>)",
                                    kDefaultSkinAttributes));
    ASSERT_EQ(Open(*effect), 1);
    FindParam("gain")->SetValue(4.0f);
    CMemDataObject record;
    ASSERT_TRUE(editor->Serialize(record));
    FindParam("gain")->SetValue(9.0f);
    ModelTypes::Param* before = FindParam("gain");
    Zarvo::Serialization::CIncrementalHistoryManager& history = Plug(*effect).GetInternals().GetHistoryManager();
    const int snapshots = history.GetCount();

    ASSERT_TRUE(editor->DeSerialize(record));
    EXPECT_EQ(FindParam("gain"), before) << "the skin was not built again";
    EXPECT_EQ(FindParam("gain")->GetValue(), 4.0f);
    for (int i = 0; i < 5; ++i)
        Pump();
    EXPECT_EQ(history.GetCount(), snapshots);

    // A "version" 1 record (the state beside "version") is read; a "version"
    // 2 record without "state" empties the saved state.
    CMemDataObject older;
    editor->GetSkinWindow().GetSavedState().Serialize(older);
    const int one = 1;
    older.WriteInt("version", one);
    FindParam("gain")->SetValue(2.0f);
    ASSERT_TRUE(editor->DeSerialize(older));
    EXPECT_EQ(FindParam("gain")->GetValue(), 4.0f);
    CMemDataObject empty;
    const int two = 2;
    empty.WriteInt("version", two);
    // (While the skin is shown its saved state follows the live model: the
    // record is read with the editor closed.)
    EXPECT_EQ(effect->Dispatch(effEditClose), 1);
    ASSERT_TRUE(editor->DeSerialize(empty));
    EXPECT_TRUE(editor->GetSkinWindow().GetSavedState().paramStates.empty());
    ASSERT_EQ(Open(*effect), 1);
    EXPECT_EQ(FindParam("gain")->GetValue(), 1.0f) << "the skin starts from its defaults";
}

TEST_F(EditorFixture, AProgramChunkCarriesTheRecordIntoAFreshInstance)
{
    const std::string presetSkin = dataFolder + "/Skins/preset.xml";
    WriteFile(presetSkin, SkinText(R"(<PARAM id="gain" min="0" max="10" default="1" persistent="true"/>)",
                                   "width=\"60\" height=\"40\""));
    ASSERT_EQ(Open(*effect), 1);
    CMemDataObject preset;
    preset.WriteBool("useDefault", false);
    preset.WriteString("skinFile", "Skins/preset.xml");
    ASSERT_TRUE(editor->DeSerialize(preset));
    ASSERT_NE(FindParam("gain"), nullptr);
    FindParam("gain")->SetValue(6.0f);

    void* data = nullptr;
    const intptr_t size = effect->Dispatch(effGetChunk, 1, 0, &data);
    ASSERT_GT(size, 0);
    const std::string chunk(static_cast<const char*>(data), static_cast<size_t>(size));
    EXPECT_NE(chunk.find("Skins/preset.xml"), std::string::npos);

    TestHost::Effect* fresh = MakeEffect();
    ASSERT_NE(fresh, nullptr);
    CAudioPluginSkinGUI* freshEditor = EditorOf(*fresh);
    ASSERT_EQ(fresh->Dispatch(effSetChunk, 1, static_cast<intptr_t>(chunk.size()),
                              const_cast<char*>(chunk.data())),
              1);
    EXPECT_FALSE(freshEditor->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(freshEditor->GetSkinPath()), presetSkin);
    ERect* rect = GetRect(*fresh);
    EXPECT_EQ(rect->right, 60);
    ModelTypes::Param* gain = FindModelObject<ModelTypes::Param>(
        freshEditor->GetSkinWindow().GetSkinModel().GetAllObjects(), "gain", false);
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->GetValue(), 6.0f);
}

// A preset whose skin file is missing: the box, the preset's dialog;
// cancelling shows "Loading global skin." and loads the global skin.
TEST_F(EditorFixture, AMissingPresetSkinAsksForAFileThenFallsBackToTheGlobalSkin)
{
    CMemDataObject preset;
    preset.WriteBool("useDefault", false);
    preset.WriteString("skinFile", "Skins/missing.xml");
    ASSERT_TRUE(editor->DeSerialize(preset));
    // A chosen file that fails brings the box and the dialog back, at the
    // path current before the first dialog.
    CScratchFolder elsewhere;
    const std::string broken = elsewhere.GetPath() + "/broken.xml";
    WriteFile(broken, "<SKIN><UNCLOSED></SKIN>");
    const std::string missingSkin = dataFolder + "/Skins/missing.xml";
    WriteFile(missingSkin, "not a skin");
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer(broken.c_str());
    D::Headless::QueueFileDialogAnswer(nullptr);

    ASSERT_EQ(Open(*effect), 1);
    // Each failing file's parse report, then the chain's own boxes.
    std::vector<std::string> chain;
    for (const auto& box : D::Headless::GetMessageBoxes())
        if (box.title != "Skin Parsing Error")
            chain.push_back(box.title + ": " + box.text);
    const std::vector<std::string> expected = {"Error: Could not load skin. Please choose a valid skin file.",
                                               "Error: Could not load skin. Please choose a valid skin file.",
                                               "Information: Loading global skin."};
    EXPECT_EQ(chain, expected);
    const auto dialogs = D::Headless::GetFileDialogRequests();
    ASSERT_EQ(dialogs.size(), 2u);
    for (const auto& dialog : dialogs)
    {
        EXPECT_EQ(dialog.title, "Choose skin for current preset");
        ASSERT_EQ(dialog.types.size(), 1u);
        EXPECT_EQ(dialog.types[0].description, "Skin Files (*.xml)");
        EXPECT_EQ(dialog.types[0].extension, "xml");
        EXPECT_EQ(dialog.fileName, "missing.xml") << "the path before the first dialog";
    }
    EXPECT_TRUE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(editor->GetSkinPath()), defaultSkin);
    EXPECT_TRUE(editor->GetSkinWindow().IsLoaded());
    std::remove(missingSkin.c_str());
}

// A chunk for the open editor naming a skin that cannot be loaded: the
// chain of fallbacks runs as it does when the editor opens (the box, the
// preset's dialog, then the global skin), and the editor is never left
// without a skin.
TEST_F(EditorFixture, AChunkNamingASkinThatFailsTakesTheChainOfFallbacksOfAnOpen)
{
    const std::string presetSkin = dataFolder + "/Skins/preset.xml";
    struct Case
    {
        const char* name;
        // Null: the file is missing.
        const char* text;
    };
    const Case cases[] = {{"missing", nullptr}, {"broken", "<SKIN><UNCLOSED></SKIN>"}};
    ASSERT_EQ(Open(*effect), 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A program chunk taken while the preset's own skin was shown.
        WriteFile(presetSkin, SkinText(kDefaultSkinBody, "width=\"60\" height=\"40\""));
        CMemDataObject preset;
        preset.WriteBool("useDefault", false);
        preset.WriteString("skinFile", "Skins/preset.xml");
        ASSERT_TRUE(editor->DeSerialize(preset));
        std::vector<char> chunk;
        ASSERT_TRUE(effect->GetChunk(true, chunk));
        CMemDataObject global;
        global.WriteBool("useDefault", true);
        ASSERT_TRUE(editor->DeSerialize(global));
        int width = 0;
        int height = 0;
        editor->GetSize(width, height);
        ASSERT_EQ(width, 120);

        if (c.text != nullptr)
            WriteFile(presetSkin, c.text);
        else
            std::remove(presetSkin.c_str());
        D::Headless::ClearRecords();
        D::Headless::QueueFileDialogAnswer(nullptr);
        EXPECT_EQ(effect->SetChunk(chunk, true), 1);

        std::vector<std::string> chain;
        for (const auto& box : D::Headless::GetMessageBoxes())
            if (box.title != "Skin Parsing Error")
                chain.push_back(box.title + ": " + box.text);
        const std::vector<std::string> expected = {"Error: Could not load skin. Please choose a valid skin file.",
                                                   "Information: Loading global skin."};
        EXPECT_EQ(chain, expected);
        const auto dialogs = D::Headless::GetFileDialogRequests();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].title, "Choose skin for current preset");
        EXPECT_TRUE(editor->GetSkinWindow().HasNativeHandle()) << "a skin is shown";
        EXPECT_TRUE(editor->IsUsingDefaultSkin());
        EXPECT_EQ(std::string(editor->GetSkinPath()), defaultSkin);
        editor->GetSize(width, height);
        EXPECT_EQ(width, 120);
        // The record names what is shown.
        CMemDataObject written;
        ASSERT_TRUE(editor->Serialize(written));
        bool useDefault = false;
        EXPECT_TRUE(written.ReadBool("useDefault", useDefault));
        EXPECT_TRUE(useDefault);
        EXPECT_FALSE(written.HasValue("skinFile"));
    }
    std::remove(presetSkin.c_str());
}

// A broken global skin: the box, the global dialog; cancelling goes straight
// to the factory default skin, which becomes the global skin.
TEST_F(EditorFixture, ABrokenGlobalSkinGoesStraightToTheFactoryDefaultWhichBecomesGlobal)
{
    CScratchFolder elsewhere;
    const std::string broken = elsewhere.WriteSkin("<UNKNOWN_ELEMENT/>", "");
    WriteFile(broken, "<SKIN><UNCLOSED></SKIN>");
    Settings().SetSkinFile(broken.c_str());
    editor->SetConnections(&Plug(*effect).GetInternals().GetConnections());
    const std::string globalPref =
        Plug(*effect).GetInternals().GetConnections().GetDataPaths()->GetGlobalSettingsPath();
    std::remove(globalPref.c_str());
    D::Headless::QueueFileDialogAnswer(nullptr);

    ASSERT_EQ(Open(*effect), 1);
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Error: Could not load skin. Please choose a valid skin file.");
    for (const std::string& box : boxes)
    {
        EXPECT_EQ(box.find("Loading global skin."), std::string::npos);
        EXPECT_EQ(box.find("Could not load global skin."), std::string::npos);
    }
    const auto dialogs = D::Headless::GetFileDialogRequests();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Choose global skin");
    EXPECT_TRUE(editor->GetSkinWindow().IsLoaded());
    EXPECT_EQ(std::string(editor->GetSkinPath()), defaultSkin);
    EXPECT_TRUE(editor->IsUsingDefaultSkin());
    char* global = nullptr;
    Settings().GetSkinFile(global);
    EXPECT_EQ(std::string(global), defaultSkin);
    delete[] global;
    if (!globalPref.empty())
    {
        std::ifstream written(globalPref);
        EXPECT_TRUE(written.good()) << "global.pref is written";
    }
}

TEST_F(EditorFixture, NothingLoadsWhenEvenTheFactoryDefaultSkinFails)
{
    std::remove(defaultSkin.c_str());
    // The host's size request builds the editor before any window shows it:
    // no box and no dialog there (no one could answer them).
    ERect* rect = GetRect(*effect);
    ASSERT_NE(rect, nullptr);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(D::Headless::GetFileDialogRequests().empty());
    EXPECT_FALSE(editor->GetSkinWindow().IsLoaded());
    // In the host's window the chain asks, and reports.
    D::Headless::QueueFileDialogAnswer(nullptr);
    EXPECT_EQ(Open(*effect), 1) << "an empty editor still opens";
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Error: Could not load factory default skin. Please reinstall the software.");
    EXPECT_EQ(D::Headless::GetFileDialogRequests().size(), 1u);
    EXPECT_FALSE(editor->GetSkinWindow().IsLoaded());
}

// The editor's window in the host's: the window that shows the editor.
D::CWindow* EditorWindow(CAudioPluginSkinGUI& editor)
{
    auto* view = static_cast<D::CView*>(editor.GetNativeHandle());
    return view != nullptr ? view->GetWindow() : nullptr;
}

// A preset's skin fails while the editor shows a skin, and every fallback
// fails too: once the chain has given up, the editor's area shows the plain
// face colour, neither the picture of the skin that went (which no longer
// reacts) nor an empty, transparent picture, and that picture's memory is
// freed.
TEST_F(EditorFixture, WhenEveryFallbackFailsTheEditorShowsAPlainBackground)
{
    ASSERT_EQ(Open(*effect), 1);
    D::CWindow* window = EditorWindow(*editor);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(D::Headless::GetPixel(window, 100, 60), 0xFF204060u) << "the default skin's background";

    CScratchFolder elsewhere;
    const std::string broken = elsewhere.GetPath() + "/broken.xml";
    WriteFile(broken, "<SKIN><UNCLOSED></SKIN>");
    std::remove(defaultSkin.c_str());
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer(nullptr);
    CMemDataObject preset;
    preset.WriteBool("useDefault", false);
    preset.WriteString("skinFile", broken.c_str());
    ASSERT_TRUE(editor->DeSerialize(preset));
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(), "Error: Could not load factory default skin. Please reinstall the software.");
    EXPECT_FALSE(editor->GetSkinWindow().HasNativeHandle());
    EXPECT_EQ(D::Headless::GetPixel(window, 100, 60), D::kTitledWindowBackground);
    EXPECT_EQ(editor->GetIsolationWidget().GetStillPictureBytes(), 0u) << "the picture freed once all failed";
}

// A first open where every fallback fails (no global skin, no factory
// default skin, the user cancels the dialog): the editor takes the
// product's default editor size (the factory skin's, 640 x 400), the host
// is asked for it, and the whole area shows the plain background; alike
// when the host asks the rectangle before it opens the editor (the early
// build finds nothing to stand in for the size) and when it does not.
TEST_F(EditorFixture, AFirstOpenWhereEveryFallbackFailsShowsThePlainBackgroundAtTheFactorySize)
{
    std::remove(defaultSkin.c_str());
    for (const bool askRectFirst : {true, false})
    {
        SCOPED_TRACE(askRectFirst ? "rectangle asked first" : "opened at once");
        TestHost::Effect* target = MakeEffect();
        ASSERT_NE(target, nullptr);
        CAudioPluginSkinGUI* fresh = EditorOf(*target);
        ASSERT_NE(fresh, nullptr);
        fresh->SetConnections(&Plug(*target).GetInternals().GetConnections());
        D::Headless::ClearRecords();
        if (askRectFirst)
        {
            ERect* rect = GetRect(*target);
            ASSERT_NE(rect, nullptr);
            EXPECT_EQ(rect->right - rect->left, 640);
            EXPECT_EQ(rect->bottom - rect->top, 400);
        }
        D::Headless::QueueFileDialogAnswer(nullptr);
        const size_t resizesBefore = host.CountCalls(audioMasterSizeWindow);
        ASSERT_EQ(Open(*target), 1);
        ASSERT_FALSE(BoxTexts().empty());
        EXPECT_EQ(BoxTexts().back(), "Error: Could not load factory default skin. Please reinstall the software.");
        EXPECT_FALSE(fresh->GetSkinWindow().HasNativeHandle());

        int width = 0, height = 0;
        fresh->GetSize(width, height);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 400);
        ERect* rect = GetRect(*target);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->right - rect->left, 640);
        EXPECT_EQ(rect->bottom - rect->top, 400);
        if (!askRectFirst)
        {
            // The host made its window before it knew the size: it is told.
            const auto resizes = host.CallsOf(audioMasterSizeWindow);
            ASSERT_GT(resizes.size(), resizesBefore);
            EXPECT_EQ(resizes.back().index, 640);
            EXPECT_EQ(resizes.back().value, 400);
        }
        D::CWindow* window = EditorWindow(*fresh);
        ASSERT_NE(window, nullptr);
        Pump();
        const D::SSize pixels = window->GetPixelSize();
        EXPECT_EQ(pixels.width, 640);
        EXPECT_EQ(pixels.height, 400);
        for (const D::SPoint point : {D::SPoint{0, 0}, D::SPoint{320, 200}, D::SPoint{639, 399}})
            EXPECT_EQ(D::Headless::GetPixel(window, point.x, point.y), D::kTitledWindowBackground)
                << point.x << ", " << point.y;
        target->Dispatch(effEditClose);
    }
}

// The program's chunk as text, for a readable difference.
std::string ProgramChunk(TestHost::Effect& target)
{
    std::vector<char> chunk;
    EXPECT_TRUE(target.GetChunk(true, chunk));
    return std::string(chunk.begin(), chunk.end());
}

// The global settings file as it lies: its bytes and its inode (the writer
// replaces the file whole, so a rewrite with the same bytes shows as another
// inode).
std::pair<std::string, ino_t> FileOnDisk(const std::string& path)
{
    struct stat status;
    return {ReadText(path), stat(path.c_str(), &status) == 0 ? status.st_ino : 0};
}

// The factory skin is broken, and the rest of the chain fails too (the
// user cancels, or chooses a broken file and then cancels): the open leaves
// the program's chunk and the global settings file as they were, so that
// the next open runs the very same chain, naming only the skins the user or
// the preset chose; alike when the host asks the rectangle before each open.
TEST_F(EditorFixture, AnOpenWhereEveryFallbackFailsStoresNothingAndTheNextOpenRunsTheSameChain)
{
    const std::string broken = "<SKIN><UNCLOSED></SKIN>";
    WriteFile(defaultSkin, broken);
    const std::string globalOfItsOwn = dataFolder + "/Skins/global.xml";
    WriteFile(globalOfItsOwn, broken);
    const std::string presetSkin = dataFolder + "/Skins/preset.xml";
    WriteFile(presetSkin, broken);
    CScratchFolder elsewhere;
    const std::string chosen = elsewhere.GetPath() + "/chosen.xml";
    WriteFile(chosen, broken);
    struct Case
    {
        const char* name;
        bool askRectFirst;
        // The preset's own skin; null: the preset uses the global skin.
        const char* presetSkin;
        // The global skin is a file of its own, not the factory skin.
        bool ownGlobalSkin;
        // The user chooses a broken file in the first dialog.
        bool choosesBrokenFile;
        const char* dialogTitle;
    };
    const Case cases[] = {
        {"the global skin is the factory skin", false, nullptr, false, false, "Choose global skin"},
        {"the same, the rectangle asked first", true, nullptr, false, false, "Choose global skin"},
        {"a global skin of its own", false, nullptr, true, false, "Choose global skin"},
        {"the preset's own skin", false, "Skins/preset.xml", false, false, "Choose skin for current preset"},
        {"the preset's own skin, then a chosen file", false, "Skins/preset.xml", false, true,
         "Choose skin for current preset"},
        {"the preset's own skin, the rectangle asked first", true, "Skins/preset.xml", true, false,
         "Choose skin for current preset"},
    };
    struct SChain
    {
        std::vector<std::string> boxes;
        std::vector<std::string> dialogs;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Settings().SetSkinFile(c.ownGlobalSkin ? globalOfItsOwn.c_str() : defaultSkin.c_str());
        ASSERT_TRUE(Settings().Save());
        TestHost::Effect* target = MakeEffect();
        ASSERT_NE(target, nullptr);
        CAudioPluginSkinGUI* fresh = EditorOf(*target);
        ASSERT_NE(fresh, nullptr);
        fresh->SetConnections(&Plug(*target).GetInternals().GetConnections());
        if (c.presetSkin != nullptr)
        {
            CMemDataObject preset;
            preset.WriteBool("useDefault", false);
            preset.WriteString("skinFile", c.presetSkin);
            ASSERT_TRUE(fresh->DeSerialize(preset));
        }
        const std::string chunk = ProgramChunk(*target);
        const auto prefs = FileOnDisk(GlobalSettingsPath());
        ASSERT_FALSE(prefs.first.empty());

        const auto runChain = [&] {
            D::Headless::ClearRecords();
            if (c.choosesBrokenFile)
                D::Headless::QueueFileDialogAnswer(chosen.c_str());
            D::Headless::QueueFileDialogAnswer(nullptr);
            if (c.askRectFirst)
            {
                EXPECT_NE(GetRect(*target), nullptr);
            }
            EXPECT_EQ(Open(*target), 1);
            EXPECT_FALSE(fresh->GetSkinWindow().HasNativeHandle()) << "no skin loaded";
            SChain chain{BoxTexts(), {}};
            for (const auto& dialog : D::Headless::GetFileDialogRequests())
                chain.dialogs.push_back(dialog.title + " at " + dialog.fileName);
            target->Dispatch(effEditClose);
            return chain;
        };
        const SChain first = runChain();
        ASSERT_FALSE(first.boxes.empty());
        EXPECT_EQ(first.boxes.back(), "Error: Could not load factory default skin. Please reinstall the software.");
        ASSERT_EQ(first.dialogs.size(), c.choosesBrokenFile ? 2u : 1u);
        for (const std::string& dialog : first.dialogs)
            EXPECT_EQ(dialog.substr(0, dialog.find(" at ")), c.dialogTitle);
        EXPECT_EQ(ProgramChunk(*target), chunk) << "the chunk before the open";
        EXPECT_EQ(fresh->IsUsingDefaultSkin(), c.presetSkin == nullptr);
        EXPECT_EQ(FileOnDisk(GlobalSettingsPath()), prefs) << "global.pref is not written";

        const SChain second = runChain();
        EXPECT_EQ(second.boxes, first.boxes);
        EXPECT_EQ(second.dialogs, first.dialogs);
        EXPECT_EQ(ProgramChunk(*target), chunk);
        EXPECT_EQ(FileOnDisk(GlobalSettingsPath()), prefs);
    }
    Settings().SetSkinFile(defaultSkin.c_str());
    EXPECT_TRUE(Settings().Save());
    std::remove(globalOfItsOwn.c_str());
    std::remove(presetSkin.c_str());
}

// The editor shows a skin when a chunk names a preset skin that fails, and
// the global and the factory skins fail too: the program keeps the chunk
// that the host set (the preset's skin, not the factory skin that failed
// last), and the global settings file is not written.
TEST_F(EditorFixture, AChunkWhoseSkinAndEveryFallbackFailIsTheChunkTheProgramKeeps)
{
    const std::string globalSkin = dataFolder + "/Skins/global.xml";
    WriteFile(globalSkin, SkinText(kDefaultSkinBody, kDefaultSkinAttributes));
    const std::string presetSkin = dataFolder + "/Skins/preset.xml";
    WriteFile(presetSkin, SkinText(kDefaultSkinBody, "width=\"60\" height=\"40\""));
    Settings().SetSkinFile(globalSkin.c_str());
    ASSERT_TRUE(Settings().Save());
    editor->SetConnections(&Plug(*effect).GetInternals().GetConnections());
    ASSERT_EQ(Open(*effect), 1);
    // A program chunk taken while the preset's own skin was shown.
    CMemDataObject preset;
    preset.WriteBool("useDefault", false);
    preset.WriteString("skinFile", "Skins/preset.xml");
    ASSERT_TRUE(editor->DeSerialize(preset));
    std::vector<char> chunk;
    ASSERT_TRUE(effect->GetChunk(true, chunk));
    CMemDataObject global;
    global.WriteBool("useDefault", true);
    ASSERT_TRUE(editor->DeSerialize(global));
    ASSERT_TRUE(editor->GetSkinWindow().HasNativeHandle());

    for (const std::string& path : {presetSkin, globalSkin, defaultSkin})
        WriteFile(path, "<SKIN><UNCLOSED></SKIN>");
    const auto prefs = FileOnDisk(GlobalSettingsPath());
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer(nullptr);
    EXPECT_EQ(effect->SetChunk(chunk, true), 1);
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(), "Error: Could not load factory default skin. Please reinstall the software.");
    EXPECT_FALSE(editor->GetSkinWindow().HasNativeHandle());
    EXPECT_EQ(ProgramChunk(*effect), std::string(chunk.begin(), chunk.end()));
    EXPECT_FALSE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(editor->GetSkinPath()), presetSkin);
    EXPECT_EQ(FileOnDisk(GlobalSettingsPath()), prefs) << "global.pref is not written";

    Settings().SetSkinFile(defaultSkin.c_str());
    EXPECT_TRUE(Settings().Save());
    std::remove(globalSkin.c_str());
    std::remove(presetSkin.c_str());
}

TEST_F(EditorFixture, ASkinWithErrorsShowsItsParseReportOnceTheEditorShowsInTheHostsWindow)
{
    WriteFile(defaultSkin, SkinText("<UNCLOSED>", kDefaultSkinAttributes));
    GetRect(*effect);
    EXPECT_TRUE(D::Headless::GetMessageBoxes().empty()) << "none inside the host's size request";
    EXPECT_TRUE(D::Headless::GetFileDialogRequests().empty());
    // No skin loaded: the open builds again in the host's window, reporting
    // as it goes and offering the dialog of the chain.
    D::Headless::QueueFileDialogAnswer(nullptr);
    ASSERT_EQ(Open(*effect), 1);
    const auto boxes = D::Headless::GetMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().title, "Skin Parsing Error");
    EXPECT_EQ(boxes.front().style, D::kMessageBoxCritical);
    D::CWindow* window = EditorWindow(*editor);
    ASSERT_NE(window, nullptr);
    for (const auto& box : boxes)
        EXPECT_EQ(box.owner, window) << box.title << ": " << box.text;
    const auto dialogs = D::Headless::GetFileDialogRequests();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].owner, window);

    // Shown once: closing and opening again reports what the new build
    // meets, and nothing kept from before.
    effect->Dispatch(effEditClose);
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer(nullptr);
    EXPECT_EQ(Open(*effect), 1);
    const auto again = D::Headless::GetMessageBoxes();
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front().title, "Skin Parsing Error");
}

TEST_F(EditorFixture, AChainThatNeedsTheUserWaitsForTheOpenInTheHostsWindow)
{
    // A broken global skin, stored: the early build of the host's size
    // request shows the factory default skin for the size, asks no one and
    // stores nothing; the open in the host's window runs the chain, its
    // boxes and its dialog owned by the editor's window, and only its end
    // stores the skin the user ends on.
    const std::string broken = StoreBrokenGlobalSkin();
    const std::string prefs = GlobalSettingsPath();
    const std::string stored = ReadText(prefs);
    ASSERT_NE(stored.find("broken.xml"), std::string::npos) << stored;
    editor->SetConnections(&Plug(*effect).GetInternals().GetConnections());

    ERect* rect = GetRect(*effect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 120) << "the factory default skin's size";
    EXPECT_TRUE(D::Headless::GetMessageBoxes().empty());
    EXPECT_TRUE(D::Headless::GetFileDialogRequests().empty());
    EXPECT_TRUE(editor->GetSkinWindow().IsLoaded());
    EXPECT_EQ(ReadText(prefs), stored);
    // The record still asks for the global skin, which stays the broken one.
    EXPECT_TRUE(editor->IsUsingDefaultSkin());
    char* global = nullptr;
    Settings().GetSkinFile(global);
    EXPECT_EQ(std::string(global), broken);
    delete[] global;

    // The user cancels the dialog: the factory default becomes the global
    // skin, with no other box.
    D::Headless::QueueFileDialogAnswer(nullptr);
    ASSERT_EQ(Open(*effect), 1);
    D::CWindow* window = EditorWindow(*editor);
    ASSERT_NE(window, nullptr);
    const auto boxes = D::Headless::GetMessageBoxes();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes.front().title, "Skin Parsing Error");
    EXPECT_EQ(boxes.back().title + ": " + boxes.back().text,
              "Error: Could not load skin. Please choose a valid skin file.");
    for (const auto& box : boxes)
        EXPECT_EQ(box.owner, window) << box.title << ": " << box.text;
    const auto dialogs = D::Headless::GetFileDialogRequests();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Choose global skin");
    EXPECT_EQ(dialogs[0].owner, window);
    EXPECT_TRUE(editor->GetSkinWindow().IsLoaded());
    const std::string after = ReadText(prefs);
    EXPECT_EQ(after.find("broken.xml"), std::string::npos) << after;
    EXPECT_NE(after.find("<skinFile>Skins/default.xml</skinFile>"), std::string::npos) << after;

    // Reported once.
    effect->Dispatch(effEditIdle);
    Pump();
    EXPECT_EQ(D::Headless::GetMessageBoxes().size(), boxes.size());
    EXPECT_EQ(D::Headless::GetFileDialogRequests().size(), 1u);
    Settings().SetSkinFile(defaultSkin.c_str());
    std::remove(broken.c_str());
}

TEST_F(EditorFixture, ASaveTheChainMakesOnItsOwnReportsAFailureInTheLogAndShowsNoBox)
{
    // The stored global skin is broken and the user cancels the dialog: the
    // chain ends on the factory default, whose save meets a full disk.
    const std::string broken = StoreBrokenGlobalSkin();
    const std::string prefs = GlobalSettingsPath();
    const std::string stored = ReadText(prefs);
    editor->SetConnections(&Plug(*effect).GetInternals().GetConnections());

    LogLines().clear();
    Platform::Log::SetSinkForTesting(&CatchLogLine);
    D::Headless::QueueFileDialogAnswer(nullptr);
    {
        ZarvoTest::CFailingWrites full(ZarvoTest::CFailingWrites::kWrite);
        ASSERT_EQ(Open(*effect), 1);
    }
    Platform::Log::SetSinkForTesting(nullptr);
    EXPECT_TRUE(editor->GetSkinWindow().IsLoaded());
    const auto boxes = BoxTexts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Error: Could not load skin. Please choose a valid skin file.");
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Could not save the global settings to \"" + prefs +
                                                   "\": No space left on device"});
    EXPECT_EQ(ReadText(prefs), stored);

    Settings().SetSkinFile(defaultSkin.c_str());
    EXPECT_TRUE(Settings().Save());
    std::remove(broken.c_str());
}

namespace
{

ino_t InodeOf(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// The file's bytes, or "(folder)" for a folder.
std::string Contents(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return "(folder)";
    return ReadText(path);
}

} // namespace

TEST_F(EditorFixture, AnotherHostsGlobalSkinIsShownAndNothingIsWrittenInEitherCallOrder)
{
    // This process read the global skin at its start; another host chooses
    // another global skin afterwards. Each open shows the other host's
    // choice and writes nothing, however often it opens.
    const std::string otherSkin = dataFolder + "/Skins/other.xml";
    WriteFile(otherSkin, SkinText(kDefaultSkinBody, "width=\"70\" height=\"30\""));
    ASSERT_TRUE(Settings().Save());
    const std::string prefs = GlobalSettingsPath();
    editor->SetConnections(&Plug(*effect).GetInternals().GetConnections());
    for (const bool sizeFirst : {false, true})
    {
        SCOPED_TRACE(sizeFirst ? "size request, then open" : "open");
        auto other = OtherProcess();
        other->SetSkinFile(otherSkin.c_str());
        ASSERT_TRUE(other->Save());
        const std::string stored = ReadText(prefs);
        const ino_t written = InodeOf(prefs);
        for (int open = 0; open < 2; ++open)
        {
            D::Headless::ClearRecords();
            // The hosts' two call orders: open at once, or after the size
            // request built the editor.
            if (sizeFirst)
                GetRect(*effect);
            ASSERT_EQ(Open(*effect), 1);
            EXPECT_TRUE(BoxTexts().empty());
            EXPECT_TRUE(D::Headless::GetFileDialogRequests().empty());
            EXPECT_EQ(std::string(editor->GetSkinPath()), otherSkin);
            int width = 0, height = 0;
            editor->GetSize(width, height);
            EXPECT_EQ(width, 70);
            EXPECT_EQ(ReadText(prefs), stored);
            EXPECT_EQ(InodeOf(prefs), written) << "nothing written";
            effect->Dispatch(effEditClose);
        }
        other->SetSkinFile(defaultSkin.c_str());
        ASSERT_TRUE(other->Save());
    }
    std::remove(otherSkin.c_str());
}

TEST_F(EditorFixture, AChainOverADamagedGlobalSettingsFileWritesNothingInEitherCallOrder)
{
    // The global skin this process holds is broken and the user cancels the
    // dialog: the factory default stands in, and its save finds a settings
    // file that cannot be read. It writes nothing, says so in the log and
    // keeps what the process holds.
    const std::string prefs = GlobalSettingsPath();
    struct SCase
    {
        const char* name;
        std::function<void()> damage;
        const char* why;
    };
    std::string nested = "<GlobalSettings>";
    for (int i = 0; i < 300; ++i)
        nested += "<a>";
    const SCase cases[] = {
        {"a closing tag misspelt",
         [&] {
             std::string text = ReadText(prefs);
             text.replace(text.rfind("</GlobalSettings>"), 17, "</GlobalSetings>");
             WriteFile(prefs, text);
         },
         "it is not a well-formed XML document"},
        {"nested past the limit", [&] { WriteFile(prefs, nested); }, "its elements nest deeper than 256 levels"},
        {"a folder in its place",
         [&] {
             std::remove(prefs.c_str());
             mkdir(prefs.c_str(), 0700);
         },
         "it is not a regular file"},
    };
    for (const SCase& c : cases)
        for (const bool sizeFirst : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (sizeFirst ? ", size request, then open" : ", open"));
            rmdir(prefs.c_str());
            const std::string broken = StoreBrokenGlobalSkin();
            c.damage();
            const std::string damaged = Contents(prefs);
            LogLines().clear();
            Platform::Log::SetSinkForTesting(&CatchLogLine);
            D::Headless::ClearRecords();
            D::Headless::QueueFileDialogAnswer(nullptr);
            // The hosts' two call orders: open at once, or after the size
            // request built the editor.
            if (sizeFirst)
                GetRect(*effect);
            ASSERT_EQ(Open(*effect), 1);
            Platform::Log::SetSinkForTesting(nullptr);
            EXPECT_TRUE(editor->GetSkinWindow().IsLoaded());
            EXPECT_EQ(std::string(editor->GetSkinPath()), defaultSkin);
            EXPECT_EQ(Contents(prefs), damaged);
            EXPECT_FALSE(std::ifstream(prefs + ".damaged").good());
            const std::string readLine = "Could not read the global settings \"" + prefs + "\": " + c.why +
                                         "; its settings are not used and the file is kept";
            const std::string saveLine = "Could not save the global settings to \"" + prefs +
                                         "\": the file there cannot be read (" + c.why + ") and is kept";
            EXPECT_EQ(LogLines(), std::vector<std::string>({readLine, saveLine}));
            effect->Dispatch(effEditClose);
            rmdir(prefs.c_str());
            std::remove(prefs.c_str());
            Settings().SetSkinFile(defaultSkin.c_str());
            EXPECT_TRUE(Settings().Save());
            std::remove(broken.c_str());
        }
}

TEST_F(EditorFixture, ASkinThatLoadsBetweenTheSizeRequestAndTheOpenEndsThePendingChain)
{
    // A broken global skin: the size request leaves the chain for the open.
    // The host then restores a program chunk whose preset has a working
    // skin of its own: the open shows it, with no box and no dialog, and
    // the global settings file stays as it is.
    const std::string presetSkin = dataFolder + "/Skins/preset.xml";
    WriteFile(presetSkin, SkinText(kDefaultSkinBody, "width=\"60\" height=\"40\""));
    CMemDataObject preset;
    preset.WriteBool("useDefault", false);
    preset.WriteString("skinFile", "Skins/preset.xml");
    ASSERT_TRUE(editor->DeSerialize(preset));
    std::vector<char> chunk;
    ASSERT_TRUE(effect->GetChunk(true, chunk));
    CMemDataObject global;
    global.WriteBool("useDefault", true);
    ASSERT_TRUE(editor->DeSerialize(global));

    const std::string broken = StoreBrokenGlobalSkin();
    const std::string prefs = GlobalSettingsPath();
    const std::string stored = ReadText(prefs);
    editor->SetConnections(&Plug(*effect).GetInternals().GetConnections());
    D::Headless::ClearRecords();
    ERect* rect = GetRect(*effect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 120) << "the factory default skin stands in for the size";
    EXPECT_EQ(effect->SetChunk(chunk, true), 1);

    ASSERT_EQ(Open(*effect), 1);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(D::Headless::GetFileDialogRequests().empty());
    EXPECT_FALSE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(editor->GetSkinPath()), presetSkin);
    int width = 0, height = 0;
    editor->GetSize(width, height);
    EXPECT_EQ(width, 60);
    EXPECT_EQ(ReadText(prefs), stored);
    // Nothing left for a later turn either.
    effect->Dispatch(effEditIdle);
    Pump();
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(D::Headless::GetFileDialogRequests().empty());

    Settings().SetSkinFile(defaultSkin.c_str());
    EXPECT_TRUE(Settings().Save());
    std::remove(broken.c_str());
    std::remove(presetSkin.c_str());
}

TEST_F(EditorFixture, AnEditorBuiltForTheSizeAndNeverOpenedReportsNothing)
{
    WriteFile(defaultSkin, SkinText("<UNCLOSED>", kDefaultSkinAttributes));
    GetRect(*effect);
    effect->Dispatch(effEditClose);
    effect->Close();
    Pump();
    EXPECT_TRUE(D::Headless::GetMessageBoxes().empty());
    EXPECT_TRUE(D::Headless::GetFileDialogRequests().empty());
}

TEST_F(EditorFixture, EachEditorsBoxesAndDialogsBelongToItsOwnWindow)
{
    TestHost::Effect* other = MakeEffect();
    ASSERT_TRUE(other);
    CAudioPluginSkinGUI* otherEditor = EditorOf(*other);
    ASSERT_NE(otherEditor, nullptr);
    otherEditor->SetConnections(&Plug(*other).GetInternals().GetConnections());
    ASSERT_EQ(Open(*effect), 1);
    ASSERT_EQ(Open(*other), 1);
    D::CWindow* first = EditorWindow(*editor);
    D::CWindow* second = EditorWindow(*otherEditor);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    D::Headless::ClearRecords();
    otherEditor->GetAction("DisplayAbout")->Execute();
    editor->GetAction("DisplayAbout")->Execute();
    Pump();
    const auto boxes = D::Headless::GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].owner, second);
    EXPECT_EQ(boxes[1].owner, first);

    D::Headless::QueueFileDialogAnswer(nullptr);
    otherEditor->GetAction("LoadPreset")->Execute();
    Pump();
    const auto dialogs = D::Headless::GetFileDialogRequests();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].owner, second);
}

} // namespace
