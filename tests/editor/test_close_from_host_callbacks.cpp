// A host that closes the editor (and opens it again) from inside a call the
// editor makes to it: one product's plug-in on the factory skin, in process
// on the headless back end, driven as a user drives it (a knob drag, a menu
// command, a dialog's Ok). The host answers audioMasterBeginEdit,
// audioMasterAutomate, audioMasterEndEdit or audioMasterUpdateDisplay with
// effEditClose, and perhaps effEditOpen, before it returns. The editor's code
// that made the call goes on after it; the editor opens again and works.
#include "EditorTestSupport.h"

#include "../native/NestedPumpSteps.h"

#include "Platform/Display/Controls/Button.h"
#include "Platform/Display/Controls/MenuWindow.h"
#include "Platform/Display/Controls/TabView.h"
#include "Zarvo/Audio/Plugin/GUI/SettingsDialog.h"
#include "Zarvo/GUI/Window.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>

using namespace EditorTest;

namespace
{

namespace C = Platform::Display::Controls;

// The centre of the knob of parameter 1 (Gain, the first knob column of the
// factory skin), those of the next parameters one column of 100 further
// each; the menu button and the bypass button.
const D::SPoint kGainKnob{42 + 28, 292 + 28};
constexpr int kMidParameter = 5;
D::SPoint KnobOf(int parameter)
{
    return D::SPoint{kGainKnob.x + (parameter - 1) * 100, kGainKnob.y};
}
const D::SPoint kMenuButton{600, 24};
const D::SPoint kBypassButton{552, 24};
const uintptr_t kHostWindow = 0x5a5a;
const uintptr_t kOtherHostWindow = 0x6b6b;
// The skin's header colour.
constexpr uint32_t kHeaderColour = 0xFF1F2329;

class CloseFromCallbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(D::Headless::Select());
        D::Headless::ClearRecords();
        for (int32_t opcode : {audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit, audioMasterUpdateDisplay})
        {
            const intptr_t answer = opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit ? 1 : 0;
            host.SetAnswer(opcode, [this, opcode, answer] {
                if (opcode == reactTo && reactions == 0 && effect && effect->IsOpen())
                {
                    ++reactions;
                    react();
                }
                return answer;
            });
        }
        Start();
    }

    // A plug-in on the factory skin, resumed, its editor open in the host's
    // window.
    void Start()
    {
        const std::string skin = DataFolder() + "/Skins/default.xml";
        ASSERT_TRUE(std::ifstream(skin).good()) << skin << " is missing: the data folder link or the build's skin";
        std::string error;
        effect = host.Create(&VSTPluginMain, error);
        ASSERT_TRUE(effect) << error;
        plug = static_cast<ZarvoExt::VSTPlugin::CVSTPlug*>(static_cast<AudioEffect*>(effect->Record()->object));
        editor = dynamic_cast<CAudioPluginSkinGUI*>(plug->GetInternals().GetGUI());
        ASSERT_NE(editor, nullptr);
        plug->GetInternals().GetConnections().GetDefaultSettings()->SetSkinFile(skin.c_str());
        editor->SetConnections(&plug->GetInternals().GetConnections());
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(256);
        effect->Resume();
        ASSERT_EQ(effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(kHostWindow)), 1);
    }

    void TearDown() override
    {
        menuSteps.Disarm();
        reactTo = -1;
        if (effect && effect->IsOpen())
        {
            effect->Dispatch(effEditClose);
            effect->Close();
        }
        effect.reset();
        for (D::CWindow* window : D::CWindow::GetAll())
            window->Close();
        D::CRunLoop::Get().PumpOnce(0, D::kRunModeDefault);
        D::Headless::ClearRecords();
        if (!presetFolder.empty())
        {
            std::remove(presetFile.c_str());
            rmdir(presetFolder.c_str());
        }
    }

    ZarvoExt::VSTPlugin::VSTPlugEditor& Adapter() const
    {
        return *static_cast<ZarvoExt::VSTPlugin::VSTPlugEditor*>(plug->getEditor());
    }
    D::CWindow* Window() const { return Adapter().GetWindow(); }

    // Idles the editor as a host does, long enough for its refresh timers.
    void Idle(int milliseconds = 100)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end)
        {
            effect->Dispatch(effEditIdle);
            D::CRunLoop::Get().PumpOnce(5, D::kRunModeDefault);
        }
    }
    // Idles until the host was called with the opcode (a command runs over
    // several turns of the loop: the menu's, its own); bounded.
    bool IdleUntilCalled(int32_t opcode)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (host.CountCalls(opcode) == 0 && std::chrono::steady_clock::now() < end)
            Idle(20);
        return host.CountCalls(opcode) > 0;
    }

    // The knob of a parameter dragged up (or down) by 20
    // pixels and let go: the events are queued for the editor's window and
    // handled at the next turn of the loop (those after a close are dropped
    // with the window).
    void DragKnob(int parameter, bool up)
    {
        D::CWindow* window = Window();
        ASSERT_NE(window, nullptr);
        const int sign = up ? -1 : 1;
        const D::SPoint knob = KnobOf(parameter);
        D::Headless::InjectMouse(window, D::kEventMouseMoved, knob);
        D::Headless::InjectMouse(window, D::kEventLeftMouseDown, knob);
        for (int d = 2; d <= 20; d += 2)
            D::Headless::InjectMouse(window, D::kEventLeftMouseDragged, D::SPoint{knob.x, knob.y + sign * d});
        D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{knob.x, knob.y + sign * 20});
        effect->Dispatch(effEditIdle);
    }

    static void ClickAt(D::CWindow* window, D::SPoint at)
    {
        D::Headless::InjectMouse(window, D::kEventMouseMoved, at);
        D::Headless::InjectMouse(window, D::kEventLeftMouseDown, at);
        D::Headless::InjectMouse(window, D::kEventLeftMouseUp, at);
    }
    static void ClickItem(C::CMenuWindow& open, int index, int depth)
    {
        const D::SRect r = open.GetItemRect(index, depth);
        ClickAt(open.GetWindow(depth), D::SPoint{r.x + r.width / 2, r.y + r.height / 2});
    }
    static int ItemIndex(C::CMenuWindow& open, const std::string& title, int depth = 0)
    {
        for (int i = 0; i < open.GetItemCount(depth); ++i)
            if (open.GetItemTitle(i, depth) == title)
                return i;
        ADD_FAILURE() << "no item " << title;
        return -1;
    }

    // The menu button clicked; the steps run on the menu while it is open.
    // A menu left open for seconds is closed and fails the test.
    void WithMenu(std::vector<std::function<void(C::CMenuWindow&)>> steps)
    {
        menuSteps.Arm();
        menuSteps.WhileOpen(steps);
        ClickAt(Window(), kMenuButton);
        Idle();
        menuSteps.Disarm();
    }
    // Factory Presets > the next of the first three presets.
    void ChooseFactoryPreset()
    {
        const int preset = factoryPreset;
        factoryPreset = (factoryPreset + 1) % 3;
        WithMenu({[](C::CMenuWindow& open) { ClickItem(open, ItemIndex(open, "Factory Presets"), 0); },
                  [preset](C::CMenuWindow& open) {
                      ASSERT_EQ(open.GetDepth(), 2);
                      ClickItem(open, preset, 1);
                  }});
        IdleUntilCalled(audioMasterUpdateDisplay);
    }

    static bool ClickButton(D::CWindow* window, const std::string& title)
    {
        for (D::CView* view : VisibleViews(window))
            if (C::IsButtonView(view) && C::GetButtonTitle(view) == title)
            {
                ClickView(window, view);
                return true;
            }
        return false;
    }
    // Menu > "Preset Settings...": the MIDI input leaves the global mappings,
    // then Ok.
    void PresetSettingsOk()
    {
        auto dialogDone = std::make_shared<bool>(false);
        auto post = std::make_shared<std::function<void()>>();
        auto step = std::make_shared<int>(0);
        *post = [post, step, dialogDone] {
            if (D::CWindow* window = WindowTitled("Current Preset Settings"))
            {
                if ((*step)++ == 0)
                {
                    auto* dialog = dynamic_cast<Zarvo::Audio::Plugin::CPluginSettingsDialog*>(
                        Zarvo::GUI::CWindowBase::FindWindow(window));
                    ASSERT_NE(dialog, nullptr);
                    D::CView* tabs = static_cast<D::CView*>(dialog->GetTabWidget().GetNativeHandle());
                    for (int i = 0; i < C::GetTabItemCount(tabs); ++i)
                        if (std::string("MIDI Input") == C::GetTabItemLabel(tabs, i))
                            C::SelectTabItem(tabs, i);
                    ClickView(window,
                              static_cast<D::CView*>(dialog->GetMIDIInputPane().GetUseGlobalBox()->GetNativeHandle()));
                }
                else
                {
                    EXPECT_TRUE(ClickButton(window, "Ok"));
                    *dialogDone = true;
                    return;
                }
            }
            D::CRunLoop::Get().Post(*post);
        };
        WithMenu({[post](C::CMenuWindow& open) {
            D::CRunLoop::Get().Post(*post);
            ClickItem(open, ItemIndex(open, "Preset Settings..."), 0);
        }});
        Idle();
        *post = nullptr;
        EXPECT_TRUE(*dialogDone);
    }

    // A click on the bypass button, which switches parameter 0.
    void ClickBypass()
    {
        const float before = effect->GetParameter(0);
        ClickAt(Window(), kBypassButton);
        effect->Dispatch(effEditIdle);
        EXPECT_NE(effect->GetParameter(0), before);
    }

    // A press on the bypass button whose release is lost with the window
    // (the host closes or moves the editor inside the press's begin edit):
    // no click is made, the bypass stays as it was.
    void PressBypass()
    {
        const float before = effect->GetParameter(0);
        ClickAt(Window(), kBypassButton);
        effect->Dispatch(effEditIdle);
        EXPECT_EQ(effect->GetParameter(0), before);
    }

    // A drag of Gain towards the middle of its range.
    void DragGainOnce() { DragKnob(1, effect->GetParameter(1) < 0.5f); }

    // A preset file (in a scratch folder) whose Gain is 0.25, for the file
    // dialog to answer Load Preset... with.
    void PrepareLoadPreset()
    {
        char folder[] = "/tmp/zarvo-close-from-callback-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        presetFolder = folder;
        presetFile = presetFolder + "/gain.preset";
        effect->SetParameter(1, 0.25f);
        Idle();
        D::Headless::QueueFileDialogAnswer(presetFile.c_str());
        editor->SavePresetFile();
        ASSERT_TRUE(std::ifstream(presetFile).good());
    }
    // Gain away from the file's value, then Menu > "Load Preset..." and the
    // file dialog's Ok on the file.
    void LoadPresetOk()
    {
        effect->SetParameter(1, 0.75f);
        Idle();
        D::Headless::QueueFileDialogAnswer(presetFile.c_str());
        WithMenu({[](C::CMenuWindow& open) { ClickItem(open, ItemIndex(open, "Load Preset..."), 0); }});
        IdleUntilCalled(audioMasterUpdateDisplay);
        EXPECT_EQ(effect->GetParameter(1), 0.25f);
    }

    // The windows of the layer that show (the editor's in the host's, and
    // any other).
    static int VisibleWindows()
    {
        int visible = 0;
        for (D::CWindow* window : D::CWindow::GetAll())
            visible += window->IsVisible();
        return visible;
    }

    // Every gesture the host was told of began is ended: as many begin
    // edits as end edits for each parameter.
    void ExpectEveryGestureEnded()
    {
        std::map<int32_t, int> open;
        for (const TestHost::HostCall& call : host.Calls())
        {
            if (call.opcode == audioMasterBeginEdit)
                ++open[call.index];
            else if (call.opcode == audioMasterEndEdit)
                --open[call.index];
        }
        for (const auto& [index, count] : open)
            EXPECT_EQ(count, 0) << "begin edits not ended of parameter " << index;
    }

    // A drag on the Mid knob moves Mid alone: no other widget holds the
    // mouse from a press whose release went with a window.
    void ExpectADragMovesOnlyItsKnob()
    {
        std::vector<float> before;
        for (int i = 0; i <= kMidParameter + 1; ++i)
            before.push_back(effect->GetParameter(i));
        host.ClearCalls();
        DragKnob(kMidParameter, before[kMidParameter] < 0.5f);
        for (int i = 0; i <= kMidParameter + 1; ++i)
        {
            if (i == kMidParameter)
                EXPECT_NE(effect->GetParameter(i), before[i]) << "the dragged knob moves";
            else
                EXPECT_EQ(effect->GetParameter(i), before[i]) << "parameter " << i << " moved by a drag on Mid";
        }
        for (const TestHost::HostCall& call : host.Calls())
        {
            if (call.opcode == audioMasterBeginEdit || call.opcode == audioMasterAutomate ||
                call.opcode == audioMasterEndEdit)
            {
                EXPECT_EQ(call.index, kMidParameter) << TestHost::HostOpcodeName(call.opcode);
            }
        }
        ExpectEveryGestureEnded();
    }

    // A drag on the Gain knob reaches the host as a gesture with its value.
    void ExpectADragReachesTheHost()
    {
        const float before = effect->GetParameter(1);
        host.ClearCalls();
        DragGainOnce();
        EXPECT_NE(effect->GetParameter(1), before);
        std::vector<TestHost::HostCall> gain;
        for (const TestHost::HostCall& call : host.Calls())
            if ((call.opcode == audioMasterAutomate || call.opcode == audioMasterEndEdit) && call.index == 1)
                gain.push_back(call);
        ASSERT_GE(gain.size(), 2u);
        EXPECT_EQ(gain.back().opcode, audioMasterEndEdit);
        EXPECT_EQ(gain[gain.size() - 2].opcode, audioMasterAutomate);
        EXPECT_EQ(gain[gain.size() - 2].opt, effect->GetParameter(1));
    }

    TestHost::Host host;
    std::unique_ptr<TestHost::Effect> effect;
    ZarvoExt::VSTPlugin::CVSTPlug* plug = nullptr;
    CAudioPluginSkinGUI* editor = nullptr;
    TNestedPumpSteps<C::CMenuWindow> menuSteps{"menu"};
    // The host's reaction to the first call of `reactTo`.
    int32_t reactTo = -1;
    int reactions = 0;
    std::function<void()> react;
    int factoryPreset = 0;
    std::string presetFolder;
    std::string presetFile;
};

TEST_F(CloseFromCallbackTest, AHostMayCloseAndReopenTheEditorInsideEachCallOfADragACommandOrADialog)
{
    const std::vector<int32_t> all = {audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit,
                                      audioMasterUpdateDisplay};
    // The situations in which the editor calls the host, each with the calls
    // it makes.
    struct SSituation
    {
        const char* name;
        std::function<void()> run;
        std::vector<int32_t> calls;
    };
    const SSituation situations[] = {
        {"a knob drag", [this] { DragGainOnce(); }, all},
        // The calls of its release.
        {"a click on the bypass button", [this] { ClickBypass(); },
         {audioMasterAutomate, audioMasterEndEdit, audioMasterUpdateDisplay}},
        // The call of its press: the release goes with the window.
        {"a press on the bypass button", [this] { PressBypass(); }, {audioMasterBeginEdit}},
        {"Factory Presets > a preset", [this] { ChooseFactoryPreset(); }, all},
        {"Load Preset... Ok", [this] { LoadPresetOk(); }, all},
        {"Preset Settings... Ok", [this] { PresetSettingsOk(); }, {audioMasterUpdateDisplay}},
    };
    // What the host does inside the call.
    enum EReaction
    {
        kClose,
        kCloseAndOpen,
        kOpenElsewhere, // a second open, in another window, without a close
    };
    const char* const reactionNames[] = {"close", "close and open", "open in another window"};
    PrepareLoadPreset();
    for (const SSituation& situation : situations)
        for (int32_t opcode : situation.calls)
            for (const EReaction reaction : {kClose, kCloseAndOpen, kOpenElsewhere})
            {
                SCOPED_TRACE(std::string(situation.name) + ", inside " + TestHost::HostOpcodeName(opcode) + ": " +
                             reactionNames[reaction]);
                D::CWindow* const before = Window();
                bool closedAtOnce = false;
                bool openedAtOnce = false;
                reactions = 0;
                reactTo = opcode;
                react = [&] {
                    if (reaction != kOpenElsewhere)
                    {
                        EXPECT_EQ(effect->Dispatch(effEditClose), 1);
                        closedAtOnce = Window() == nullptr && VisibleWindows() == 0;
                    }
                    if (reaction != kClose)
                    {
                        EXPECT_EQ(effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(kOtherHostWindow)), 1);
                        openedAtOnce = Window() != nullptr && Window() != before && Window()->IsVisible();
                    }
                };
                host.ClearCalls();
                situation.run();
                reactTo = -1;
                ASSERT_EQ(reactions, 1) << "the situation made the call";
                if (reaction != kOpenElsewhere)
                {
                    EXPECT_TRUE(closedAtOnce) << "the host's window is left inside the call";
                }
                if (reaction != kClose)
                {
                    EXPECT_TRUE(openedAtOnce);
                    Idle();
                    ASSERT_NE(Window(), nullptr);
                    EXPECT_EQ(VisibleWindows(), 1);
                    EXPECT_EQ(D::Headless::GetPixel(Window(), 5, 5), kHeaderColour) << "the skin shows again";
                }
                else
                {
                    Idle();
                    EXPECT_EQ(Window(), nullptr);
                    EXPECT_EQ(VisibleWindows(), 0);
                    EXPECT_FALSE(editor->GetSkinWindow().HasNativeHandle()) << "closed once the host idles";
                    ASSERT_EQ(effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(kHostWindow)), 1);
                    Idle();
                }
                ExpectEveryGestureEnded();
                ExpectADragMovesOnlyItsKnob();
                ExpectADragReachesTheHost();
            }
}

// After a close from inside the end of a knob drag, the host's next call
// (whichever it is) finds the editor closed: its views are gone, nothing of
// it shows, and it opens again; a plug-in deleted then leaves no window.
TEST_F(CloseFromCallbackTest, TheHostsNextCallAfterACloseFromInsideADragFindsTheEditorClosed)
{
    struct SNext
    {
        const char* name;
        std::function<void()> call;
    };
    const SNext nexts[] = {
        {"effEditIdle", [this] { effect->Dispatch(effEditIdle); }},
        {"effEditGetRect",
         [this] {
             ERect* rect = nullptr;
             EXPECT_EQ(effect->Dispatch(effEditGetRect, 0, 0, &rect), 1);
             ASSERT_NE(rect, nullptr);
             EXPECT_EQ(rect->right - rect->left, 640);
             EXPECT_EQ(rect->bottom - rect->top, 400);
         }},
        {"effEditClose", [this] { EXPECT_EQ(effect->Dispatch(effEditClose), 1); }},
        {"effEditOpen", [this] { EXPECT_EQ(effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(kHostWindow)), 1); }},
        {"effClose", [this] { effect->Close(); }},
    };
    for (const SNext& next : nexts)
    {
        SCOPED_TRACE(next.name);
        if (!effect->IsOpen())
            Start();
        reactions = 0;
        reactTo = audioMasterEndEdit;
        react = [this] { effect->Dispatch(effEditClose); };
        DragGainOnce();
        reactTo = -1;
        ASSERT_EQ(reactions, 1);
        ASSERT_EQ(Window(), nullptr);
        next.call();
        if (!effect->IsOpen())
        {
            EXPECT_TRUE(D::CWindow::GetAll().empty()) << "no window of the plug-in's is left";
            continue;
        }
        if (Window() == nullptr)
        {
            EXPECT_FALSE(editor->GetSkinWindow().HasNativeHandle()) << "the editor's views are gone";
            EXPECT_EQ(VisibleWindows(), 0);
            ASSERT_EQ(effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(kHostWindow)), 1);
        }
        Idle();
        EXPECT_EQ(D::Headless::GetPixel(Window(), 5, 5), kHeaderColour);
        ExpectADragReachesTheHost();
    }
}

} // namespace
