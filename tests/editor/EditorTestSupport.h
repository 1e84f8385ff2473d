#pragma once

// The setting of the editor tests: one product's plug-in made in process
// through the test host's entry-function form, on the headless back end,
// with a test skin as "Skins/default.xml" in the data folder computed for
// the test program ("<program> data" beside it). Skins may use the test
// widget element (a coloured light widget bound by "param_id") and the test
// action element (which only refers to "action_id").

#include "../skinui/SkinUITestSupport.h"

#include "TestHost/Host.h"
#include "Zarvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zarvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zarvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Zarvo/DataModel/Objects/Action.h"
#include "ZarvoExt/VSTPlugin/VSTPlug.h"
#include "ZarvoExt/VSTPlugin/VSTPlugEditor.h"

#include <sys/stat.h>

#include <iterator>

extern "C" AEffect* VSTPluginMain(audioMasterCallback audioMaster);

namespace EditorTest
{

using namespace SkinUITest;
using Zarvo::Audio::Plugin::CAudioPluginSkinGUI;

// The test action element: nothing is built; the pre-parse marks its
// "action_id" as a referenced identifier, as the action elements do.
inline void RegisterEditorTestElements(CSkinUIElementsHandler& handler, CSkinParser& parser)
{
    RegisterTestElements(handler, parser);
    parser.RegisterElementHandler("TEST_ACTION",
                                  new CStartFunction([](const IConstNamedAttributes&) { return true; }));
    parser.RegisterElementEndHandler("TEST_ACTION", new CEndFunction([] { return true; }));
}

inline void RegisterEditorTestPreParseElements(CSkinUIElementsHandler& handler, CSkinParser& parser)
{
    RegisterTestPreParseElements(handler, parser);
    CSkinModelFactory& model = handler.GetModelFactory();
    parser.RegisterElementHandler("TEST_ACTION", new CStartFunction(
                                                     [&model](const IConstNamedAttributes& attributes)
                                                     {
                                                         model.MarkReferencedObject(attributes, "action_id");
                                                         return true;
                                                     }));
}

inline std::string DataFolder()
{
    char* path = nullptr;
    Zarvo::Audio::Plugin::GetPluginDataPath(path);
    std::string folder = path != nullptr ? path : "";
    delete[] path;
    return folder;
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The file's bytes ("" when it cannot be read).
inline std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A skin file's text: a SKIN root with the attributes around the body.
inline std::string SkinText(const std::string& body, const std::string& rootAttributes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SKIN " + rootAttributes + ">" + body + "</SKIN>\n";
}

// The visible window of that title, or null.
inline D::CWindow* WindowTitled(const std::string& title)
{
    for (D::CWindow* window : D::CWindow::GetAll())
        if (window->GetTitle() == title && window->IsVisible())
            return window;
    return nullptr;
}

// The view and its descendants that are not hidden, parents first.
inline void CollectVisibleViews(D::CView* view, std::vector<D::CView*>& views)
{
    if (view == nullptr || view->IsHiddenOrHasHiddenAncestor())
        return;
    views.push_back(view);
    for (D::CView* child : view->GetSubviews())
        CollectVisibleViews(child, views);
}

inline std::vector<D::CView*> VisibleViews(D::CWindow* window)
{
    std::vector<D::CView*> views;
    CollectVisibleViews(window->GetContentView(), views);
    return views;
}

// A left click at the centre of the view.
inline void ClickView(D::CWindow* window, D::CView* view)
{
    const D::SRect frame = view->GetFrame();
    const D::SPoint at = view->ConvertToWindow(D::SPoint{frame.width / 2, frame.height / 2});
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, at, 0, 1);
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, at, 0, 1);
}

// The default test skin: 120 x 80 of one colour, a test widget bound to
// input parameter 2 at (10, 10), 30 x 20, and references to "Undo" and to
// "dsp.input2".
const char kDefaultSkinAttributes[] = "width=\"120\" height=\"80\" background_color=\"#204060\"";
const char kDefaultSkinBody[] =
    "<TEST_WIDGET param_id=\"dsp.input2\" color=\"#C08020\" width=\"30\" height=\"20\" h_position=\"10\" "
    "v_position=\"10\"/><TEST_ACTION action_id=\"Undo\"/>";

class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(D::Headless::Select());
        TestWidgets() = &made;
        CSkinUIElementsHandler::SetExtraElements(&RegisterEditorTestElements, &RegisterEditorTestPreParseElements);
        dataFolder = DataFolder();
        ASSERT_FALSE(dataFolder.empty());
        mkdir(dataFolder.c_str(), 0755);
        mkdir((dataFolder + "/Skins").c_str(), 0755);
        defaultSkin = dataFolder + "/Skins/default.xml";
        WriteFile(defaultSkin, SkinText(kDefaultSkinBody, kDefaultSkinAttributes));
        D::Headless::ClearRecords();

        effect = MakeEffect();
        ASSERT_TRUE(effect);
        editor = EditorOf(*effect);
        ASSERT_NE(editor, nullptr);
        // The global settings live as long as the process: each test starts
        // on the factory default skin.
        Settings().SetSkinFile(defaultSkin.c_str());
        editor->SetConnections(&Plug(*effect).GetInternals().GetConnections());
    }

    void TearDown() override
    {
        for (auto& made : effects)
            if (made && made->IsOpen())
            {
                made->Dispatch(effEditClose);
                made->Close();
            }
        effects.clear();
        for (D::CWindow* window : D::CWindow::GetAll())
            window->Close();
        Pump();
        std::remove(defaultSkin.c_str());
        CSkinUIElementsHandler::SetExtraElements(nullptr, nullptr);
        TestWidgets() = nullptr;
        D::Headless::ClearRecords();
    }

    TestHost::Effect* MakeEffect()
    {
        std::string error;
        effects.push_back(host.Create(&VSTPluginMain, error));
        EXPECT_TRUE(effects.back()) << error;
        return effects.back().get();
    }

    static ZarvoExt::VSTPlugin::CVSTPlug& Plug(TestHost::Effect& effect)
    {
        return *static_cast<ZarvoExt::VSTPlugin::CVSTPlug*>(static_cast<AudioEffect*>(effect.Record()->object));
    }
    static CAudioPluginSkinGUI* EditorOf(TestHost::Effect& effect)
    {
        return dynamic_cast<CAudioPluginSkinGUI*>(Plug(effect).GetInternals().GetGUI());
    }
    static ZarvoExt::VSTPlugin::VSTPlugEditor* AdapterOf(TestHost::Effect& effect)
    {
        return static_cast<ZarvoExt::VSTPlugin::VSTPlugEditor*>(Plug(effect).getEditor());
    }
    Zarvo::Audio::Plugin::IAudioPluginDefaultSettings& Settings()
    {
        return *Plug(*effect).GetInternals().GetConnections().GetDefaultSettings();
    }

    static void Pump() { D::CRunLoop::Get().PumpOnce(0, D::kRunModeDefault); }

    // The global settings file of the process.
    std::string GlobalSettingsPath()
    {
        return Plug(*effect).GetInternals().GetConfiguration().GetDataPaths().GetGlobalSettingsPath();
    }
    // A skin that does not parse, stored as the global skin in the global
    // settings file; its path.
    std::string StoreBrokenGlobalSkin()
    {
        const std::string broken = dataFolder + "/Skins/broken.xml";
        WriteFile(broken, SkinText("<UNCLOSED>", kDefaultSkinAttributes));
        Settings().SetSkinFile(broken.c_str());
        EXPECT_TRUE(Settings().Save());
        return broken;
    }

    // The global settings of another process of the same user: an object of
    // its own over the same file, loaded as a process loads it at its start.
    std::unique_ptr<Zarvo::Audio::Plugin::CAudioPluginDefaultSettings> OtherProcess()
    {
        auto& internals = Plug(*effect).GetInternals();
        auto other = std::make_unique<Zarvo::Audio::Plugin::CAudioPluginDefaultSettings>(
            internals.GetConnections().GetDataPaths());
        other->SetParamInfos(internals.GetInputParamInfos(), internals.GetOutputParamInfos());
        other->Load();
        return other;
    }

    ERect* GetRect(TestHost::Effect& target)
    {
        ERect* rect = nullptr;
        EXPECT_EQ(target.Dispatch(effEditGetRect, 0, 0, &rect), 1);
        return rect;
    }
    // Opens the editor in a host window (any id: the headless back end makes
    // the window without looking at it).
    intptr_t Open(TestHost::Effect& target)
    {
        return target.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{0x5a5a}));
    }

    // The skin model's parameter of the identifier, or null.
    ModelTypes::Param* FindParam(const char* id)
    {
        return FindModelObject<ModelTypes::Param>(editor->GetSkinWindow().GetSkinModel().GetAllObjects(), id,
                                                  false);
    }
    Zarvo::DataModel::Objects::IConstAction* FindAction(const char* id)
    {
        return FindModelObject<Zarvo::DataModel::Objects::IConstAction>(
            editor->GetSkinWindow().GetSkinModel().GetAllObjects(), id, false);
    }
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : D::Headless::GetMessageBoxes())
            texts.push_back(box.title + ": " + box.text);
        return texts;
    }

    std::string dataFolder;
    std::string defaultSkin;
    CTestWidgets made;
    TestHost::Host host;
    std::vector<std::unique_ptr<TestHost::Effect>> effects;
    TestHost::Effect* effect = nullptr;
    CAudioPluginSkinGUI* editor = nullptr;
};

// The lines logged since the test cleared them, when CatchLogLine is the
// log's sink.
inline std::vector<std::string>& LogLines()
{
    static std::vector<std::string> lines;
    return lines;
}

inline void CatchLogLine(const char* line)
{
    LogLines().push_back(line);
}

} // namespace EditorTest
