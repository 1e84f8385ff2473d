// The global settings reached by several plug-in instances at once: each
// follows the defaults through the change events while others edit, read
// and reload them.

#include "PluginTestSupport.h"
#include "ThreadTestSupport.h"

#include <atomic>
#include <thread>

#include "Zarvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zarvo/Audio/Plugin/MIDIController.h"

using namespace ZarvoTest;
using namespace Zarvo::Audio::Plugin;

TEST(GlobalSettingsThreads, InstancesFollowTheDefaultsWhileOtherThreadsEditAndReload)
{
    constexpr int kInputs = 5;
    constexpr int kOutputs = 3;
    constexpr int kRounds = 300;
    CTemporaryFolder root;
    CEnvironmentVariable configHome("XDG_CONFIG_HOME", (root / "config").c_str());
    CTestDataPaths paths(root / "data", root / "global.pref");
    CParamInfoList inputs(kInputs);
    CParamInfoList outputs(kOutputs);
    CAudioPluginDefaultSettings settings(&paths);
    settings.SetParamInfos(inputs, outputs);
    ASSERT_TRUE(settings.Save());

    std::atomic<bool> done{false};
    std::atomic<int> behind{0};
    // An instance made on its own thread that copies the defaults in as it
    // is built and again on every change event, as a plug-in core does.
    auto instance = [&]
    {
        CMIDIController controller(kInputs, kOutputs);
        CActionCommand followInputs([&] { settings.GetInputCCSettings(controller.GetInputCCSettings()); });
        CActionCommand followOutputs([&] { settings.GetOutputCCSettings(controller.GetOutputCCSettings()); });
        CActionCommand followAutomation(
            [&] { settings.GetAutomationSettings(controller.GetAutomationSettings()); });
        settings.GetInputCCChangedEvent().AddListener(&followInputs);
        settings.GetOutputCCChangedEvent().AddListener(&followOutputs);
        settings.GetAutomationChangedEvent().AddListener(&followAutomation);
        followInputs.Execute();
        followOutputs.Execute();
        followAutomation.Execute();
        while (!done.load())
        {
            char* skin = nullptr;
            settings.GetSkinFile(skin);
            delete[] skin;
            (void)settings.GetRefreshRate();
            std::this_thread::yield();
        }
        // The last change event brought the last edit.
        CMIDIController fresh(kInputs, kOutputs);
        settings.GetInputCCSettings(fresh.GetInputCCSettings());
        for (int i = 0; i < kInputs; ++i)
        {
            if (fresh.GetInputCCSettings().GetAt(i).GetNumber() !=
                controller.GetInputCCSettings().GetAt(i).GetNumber())
                ++behind;
        }
        settings.GetInputCCChangedEvent().RemoveListener(&followInputs);
        settings.GetOutputCCChangedEvent().RemoveListener(&followOutputs);
        settings.GetAutomationChangedEvent().RemoveListener(&followAutomation);
    };
    std::thread first(instance);
    std::thread second(instance);

    // The editor's thread: edits, saves and skins.
    std::thread editor(
        [&]
        {
            CMIDIController edited(kInputs, kOutputs);
            for (int i = 0; i < kRounds; ++i)
            {
                edited.GetInputCCSettings().GetAt(i % kInputs).SetNumber(i % 128);
                edited.GetOutputCCSettings().GetAt(i % kOutputs).SetEnabled((i % 2) != 0);
                edited.GetAutomationSettings().GetAt(i % kOutputs).SetEnabled((i % 3) != 0);
                settings.SetInputCCSettings(edited.GetInputCCSettings());
                settings.SetOutputCCSettings(edited.GetOutputCCSettings());
                settings.SetAutomationSettings(edited.GetAutomationSettings());
                settings.SetSkinFile((i % 2) != 0 ? "/a.xml" : "/b.xml");
                if (i % 50 == 0)
                    settings.Save();
            }
        });
    // A host thread that builds a new instance's state: a reload.
    std::thread host(
        [&]
        {
            for (int i = 0; i < kRounds / 50; ++i)
                settings.Load();
        });

    editor.join();
    host.join();
    // A last edit after the reloads, which raise no event of the settings.
    CMIDIController finalEdit(kInputs, kOutputs);
    for (int i = 0; i < kInputs; ++i)
        finalEdit.GetInputCCSettings().GetAt(i).SetNumber(100 + i);
    settings.SetInputCCSettings(finalEdit.GetInputCCSettings());
    done.store(true);
    first.join();
    second.join();
    EXPECT_EQ(behind.load(), 0);
}
