// The global settings: factory defaults sized after the parameters, the
// file "global.pref", the copies in and out and their events.

#include "PluginTestSupport.h"
#include "FailingWrites.h"
#include "FifoSupport.h"
#include "ThreadTestSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>

#include "Platform/File/SaveErrors.h"
#include "Platform/Log/Log.h"
#include "Zarvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zarvo/Audio/Plugin/MIDIController.h"
#include "Zarvo/Serialization/XmlDataObject.h"

using namespace ZarvoTest;
using namespace Zarvo;
using namespace Zarvo::Audio::Plugin;

namespace
{

std::string ProgramDataFolder()
{
    char* data = nullptr;
    GetPluginDataPath(data);
    return Take(data);
}

struct SChannelMapping
{
    int channel;
    int number;
};

// Settings over a temporary "global.pref", sized for the given parameter
// counts, and a controller of the same size to copy them into.
class GlobalSettings : public ::testing::Test
{
protected:
    void Build(int inputs, int outputs)
    {
        m_inputs = std::make_unique<CParamInfoList>(inputs);
        m_outputs = std::make_unique<CParamInfoList>(outputs);
        m_settings = MakeSettings(m_paths);
        m_controller = std::make_unique<CMIDIController>(inputs, outputs);
    }

    std::unique_ptr<CAudioPluginDefaultSettings> MakeSettings(const IAudioPluginDataPath& paths) const
    {
        auto settings = std::make_unique<CAudioPluginDefaultSettings>(&paths);
        settings->SetParamInfos(*m_inputs, *m_outputs);
        return settings;
    }

    // The settings as an instance sees them: copied into the controller.
    void CopyOut(const CAudioPluginDefaultSettings& settings)
    {
        settings.GetInputCCSettings(m_controller->GetInputCCSettings());
        settings.GetOutputCCSettings(m_controller->GetOutputCCSettings());
        settings.GetAutomationSettings(m_controller->GetAutomationSettings());
    }

    std::string SkinFile(const IAudioPluginDefaultSettings& settings) const
    {
        char* skin = nullptr;
        settings.GetSkinFile(skin);
        return Take(skin);
    }

    CTemporaryFolder m_root;
    CEnvironmentVariable m_configHome{"XDG_CONFIG_HOME", (m_root / "config").c_str()};
    const std::string m_dataFolder = ProgramDataFolder();
    const std::string m_file = m_root / "global.pref";
    CTestDataPaths m_paths{m_dataFolder, m_file};
    std::unique_ptr<CParamInfoList> m_inputs;
    std::unique_ptr<CParamInfoList> m_outputs;
    std::unique_ptr<CAudioPluginDefaultSettings> m_settings;
    std::unique_ptr<CMIDIController> m_controller;
};

} // namespace

TEST_F(GlobalSettings, FactoryDefaultsNumberTheControllersAcrossChannels)
{
    struct SCase
    {
        int inputs;
        int outputs;
        // Expected mappings at chosen indexes.
        std::vector<std::pair<int, SChannelMapping>> inputMappings;
        std::vector<std::pair<int, SChannelMapping>> outputMappings;
    };
    const SCase cases[] = {
        // Bypass and six parameters: any channel, numbers from 0; outputs
        // on channel 1 from number 1.
        {7, 4, {{0, {0, 0}}, {3, {0, 3}}, {6, {0, 6}}}, {{0, {1, 1}}, {3, {1, 4}}}},
        {128, 1, {{127, {0, 127}}}, {{0, {1, 1}}}},
        // Beyond 128 inputs the channels are numbered from 1.
        {200,
         130,
         {{0, {1, 0}}, {127, {1, 127}}, {128, {2, 0}}, {199, {2, 71}}},
         {{0, {1, 1}}, {126, {1, 127}}, {127, {2, 0}}, {129, {2, 2}}}},
        // After channel 16 the channels start again at 1.
        {16 * 128 + 1, 0, {{16 * 128 - 1, {16, 127}}, {16 * 128, {1, 0}}}, {}},
    };
    for (const SCase& c : cases)
    {
        Build(c.inputs, c.outputs);
        CopyOut(*m_settings);
        const IMIDIController& controller = *m_controller;
        for (int i = 0; i < c.inputs; ++i)
        {
            const IMIDICCSetting& mapping = controller.GetInputCCSettings().GetAt(i);
            EXPECT_FALSE(mapping.IsEnabled()) << c.inputs << " inputs, input " << i;
            EXPECT_EQ(mapping.GetMin(), static_cast<float>(-i)) << c.inputs << " inputs, input " << i;
            EXPECT_EQ(mapping.GetMax(), static_cast<float>(10 * i + 1)) << c.inputs << " inputs, input " << i;
            EXPECT_EQ(mapping.GetCurve(), kParamValueCurveLinear);
        }
        for (const auto& expected : c.inputMappings)
        {
            const IMIDICCSetting& mapping = controller.GetInputCCSettings().GetAt(expected.first);
            EXPECT_EQ(mapping.GetChannel(), expected.second.channel)
                << c.inputs << " inputs, input " << expected.first;
            EXPECT_EQ(mapping.GetNumber(), expected.second.number)
                << c.inputs << " inputs, input " << expected.first;
        }
        for (const auto& expected : c.outputMappings)
        {
            const IMIDICCSetting& mapping = controller.GetOutputCCSettings().GetAt(expected.first);
            EXPECT_EQ(mapping.GetChannel(), expected.second.channel)
                << c.outputs << " outputs, output " << expected.first;
            EXPECT_EQ(mapping.GetNumber(), expected.second.number)
                << c.outputs << " outputs, output " << expected.first;
            EXPECT_FALSE(mapping.IsEnabled());
            EXPECT_EQ(mapping.GetMax(), static_cast<float>(10 * expected.first + 1));
        }
        for (int i = 0; i < c.outputs; ++i)
            EXPECT_FALSE(controller.GetAutomationSettings().GetAt(i).IsEnabled()) << "output " << i;
    }
}

TEST_F(GlobalSettings, ResetSetsOnlyTheEntriesThatBothCollectionsHave)
{
    Build(7, 4);
    CMIDIController shorter(3, 6);
    shorter.GetInputCCSettings().GetAt(2).SetNumber(99);
    m_settings->ResetInputCCSettings(shorter.GetInputCCSettings());
    m_settings->ResetOutputCCSettings(shorter.GetOutputCCSettings());
    m_settings->ResetAutomationSettings(shorter.GetAutomationSettings());
    EXPECT_EQ(shorter.GetInputCCSettings().GetAt(2).GetNumber(), 2);
    EXPECT_EQ(shorter.GetOutputCCSettings().GetAt(3).GetNumber(), 4);
    // Beyond the four outputs the entries keep their values.
    EXPECT_EQ(shorter.GetOutputCCSettings().GetAt(4).GetNumber(), 0);
    EXPECT_FALSE(shorter.GetAutomationSettings().GetAt(3).IsEnabled());
    EXPECT_TRUE(shorter.GetAutomationSettings().GetAt(4).IsEnabled());
}

TEST_F(GlobalSettings, SaveWritesTheFileWithTheDefaultSkinRelativeToTheDataFolder)
{
    Build(2, 1);
    EXPECT_STREQ(m_settings->GetTypeId(), "{E3E4C470-BBE8-4383-BC84-49C4C2313F9E}");
    EXPECT_EQ(SkinFile(*m_settings), m_dataFolder + "/Skins/default.xml");
    char* defaultSkin = nullptr;
    m_settings->GetDefaultSkinFile(defaultSkin);
    EXPECT_EQ(Take(defaultSkin), m_dataFolder + "/Skins/default.xml");

    ASSERT_TRUE(m_settings->Save());
    const std::string text = ReadFile(m_file);
    EXPECT_NE(text.find("<GlobalSettings>"), std::string::npos) << text;
    EXPECT_NE(text.find("<version>2</version>"), std::string::npos) << text;
    EXPECT_NE(text.find("<skinFile>Skins/default.xml</skinFile>"), std::string::npos) << text;
    for (const char* list : {"inputCCSettings", "outputCCSettings", "outputAutomationSettings"})
        EXPECT_NE(text.find(std::string("<") + list + ">"), std::string::npos) << list;
    EXPECT_NE(text.find("<itemCount>2</itemCount>"), std::string::npos) << text;
    EXPECT_NE(text.find("<item1>"), std::string::npos) << text;
    EXPECT_NE(text.find("<curve>Linear</curve>"), std::string::npos) << text;
    // The rate is the product's: it is not written.
    EXPECT_EQ(text.find("outputRefreshRate"), std::string::npos) << text;
    // Nothing but the file and the saves' lock file is left in its folder.
    EXPECT_EQ(FolderEntries(m_root.Path()), std::vector<std::string>({"global.pref", "global.pref.lock"}));

    // A skin outside the data folder is written as it is.
    m_settings->SetSkinFile((m_root / "Skins/mine.xml").c_str());
    ASSERT_TRUE(m_settings->Save());
    EXPECT_NE(ReadFile(m_file).find("<skinFile>" + (m_root / "Skins/mine.xml") + "</skinFile>"),
              std::string::npos);
}

TEST_F(GlobalSettings, SavedSettingsAreReadBackByTheNextProcess)
{
    Build(3, 2);
    // Edited as the settings dialog does: a copy of the defaults, changed.
    CMIDIController edited(3, 2);
    m_settings->GetInputCCSettings(edited.GetInputCCSettings());
    m_settings->GetOutputCCSettings(edited.GetOutputCCSettings());
    m_settings->GetAutomationSettings(edited.GetAutomationSettings());
    edited.GetInputCCSettings().GetAt(1).SetEnabled(true);
    edited.GetInputCCSettings().GetAt(1).SetChannel(12);
    edited.GetInputCCSettings().GetAt(1).SetNumber(74);
    edited.GetInputCCSettings().GetAt(1).SetCurve(kParamValueCurveSquareRoot);
    edited.GetInputCCSettings().GetAt(1).SetMin(8.0f);
    edited.GetInputCCSettings().GetAt(1).SetMax(-8.0f);
    edited.GetOutputCCSettings().GetAt(1).SetNumber(100);
    edited.GetAutomationSettings().GetAt(0).SetEnabled(true);
    edited.GetAutomationSettings().GetAt(1).SetEnabled(false);
    m_settings->SetInputCCSettings(edited.GetInputCCSettings());
    m_settings->SetOutputCCSettings(edited.GetOutputCCSettings());
    m_settings->SetAutomationSettings(edited.GetAutomationSettings());
    m_settings->SetSkinFile((m_dataFolder + "/Skins/dark.xml").c_str());
    ASSERT_TRUE(m_settings->Save());

    auto next = MakeSettings(m_paths);
    next->Load();
    CopyOut(*next);
    const IMIDICCSetting& mapping = m_controller->GetInputCCSettings().GetAt(1);
    EXPECT_TRUE(mapping.IsEnabled());
    EXPECT_EQ(mapping.GetChannel(), 12);
    EXPECT_EQ(mapping.GetNumber(), 74);
    EXPECT_EQ(mapping.GetCurve(), kParamValueCurveSquareRoot);
    EXPECT_EQ(mapping.GetMin(), 8.0f);
    EXPECT_EQ(mapping.GetMax(), -8.0f);
    EXPECT_EQ(m_controller->GetInputCCSettings().GetAt(2).GetNumber(), 2);
    EXPECT_EQ(m_controller->GetOutputCCSettings().GetAt(1).GetNumber(), 100);
    EXPECT_TRUE(m_controller->GetAutomationSettings().GetAt(0).IsEnabled());
    EXPECT_FALSE(m_controller->GetAutomationSettings().GetAt(1).IsEnabled());
    EXPECT_EQ(SkinFile(*next), m_dataFolder + "/Skins/dark.xml");
    EXPECT_NE(ReadFile(m_file).find("<skinFile>Skins/dark.xml</skinFile>"), std::string::npos);
}

TEST_F(GlobalSettings, LoadReadsAnyRootAndKeepsFactoryValuesForWhatTheFileLacks)
{
    Build(3, 2);
    // Version 1: the automation record is ignored; the skin is absolute;
    // only input item 1 is present; items beyond the parameters are
    // ignored.
    WriteFile(m_file, "<?xml version=\"1.0\" ?><Anything><version>1</version>"
                      "<skinFile>/elsewhere/skin.xml</skinFile>"
                      "<inputCCSettings><itemCount>9</itemCount>"
                      "<item1><channel>3</channel><version>1</version><number>50</number><enabled>1</enabled>"
                      "<curve>Exp</curve><min>1</min><max>2</max></item1>"
                      "<item7><channel>9</channel></item7></inputCCSettings>"
                      "<outputCCSettings><itemCount>0</itemCount></outputCCSettings>"
                      "<outputAutomationSettings><itemCount>2</itemCount>"
                      "<item0><version>1</version><enabled>1</enabled></item0>"
                      "<item1><version>1</version><enabled>1</enabled></item1></outputAutomationSettings>"
                      "</Anything>");
    // Values that Load must replace by the factory defaults first.
    CMIDIController edited(3, 2);
    edited.GetInputCCSettings().GetAt(0).SetNumber(77);
    edited.GetAutomationSettings().GetAt(0).SetEnabled(true);
    m_settings->SetInputCCSettings(edited.GetInputCCSettings());
    m_settings->SetAutomationSettings(edited.GetAutomationSettings());

    m_settings->Load();
    CopyOut(*m_settings);
    EXPECT_EQ(SkinFile(*m_settings), "/elsewhere/skin.xml");
    const IMIDIController& controller = *m_controller;
    EXPECT_EQ(controller.GetInputCCSettings().GetAt(0).GetNumber(), 0);
    EXPECT_FALSE(controller.GetInputCCSettings().GetAt(0).IsEnabled());
    EXPECT_EQ(controller.GetInputCCSettings().GetAt(1).GetChannel(), 3);
    EXPECT_EQ(controller.GetInputCCSettings().GetAt(1).GetNumber(), 50);
    EXPECT_TRUE(controller.GetInputCCSettings().GetAt(1).IsEnabled());
    EXPECT_EQ(controller.GetInputCCSettings().GetAt(1).GetCurve(), kParamValueCurveExp);
    EXPECT_EQ(controller.GetInputCCSettings().GetAt(2).GetNumber(), 2);
    EXPECT_EQ(controller.GetOutputCCSettings().GetAt(1).GetNumber(), 2);
    EXPECT_FALSE(controller.GetAutomationSettings().GetAt(0).IsEnabled());
    EXPECT_FALSE(controller.GetAutomationSettings().GetAt(1).IsEnabled());

    // From version 2 on the automation record is read.
    WriteFile(m_file, "<GlobalSettings><version>2</version><outputAutomationSettings>"
                      "<item1><version>1</version><enabled>1</enabled></item1>"
                      "</outputAutomationSettings></GlobalSettings>");
    m_settings->Load();
    CopyOut(*m_settings);
    EXPECT_FALSE(controller.GetAutomationSettings().GetAt(0).IsEnabled());
    EXPECT_TRUE(controller.GetAutomationSettings().GetAt(1).IsEnabled());
    // A file without skin leaves the skin held (and so do the groups of the
    // mappings it lacks).
    EXPECT_EQ(SkinFile(*m_settings), "/elsewhere/skin.xml");
}

TEST_F(GlobalSettings, AMissingOrEmptyFileLeavesTheFactoryDefaults)
{
    Build(2, 2);
    CMIDIController edited(2, 2);
    edited.GetInputCCSettings().GetAt(1).SetEnabled(true);
    edited.GetOutputCCSettings().GetAt(0).SetChannel(9);
    const char* contents[] = {"", nullptr};
    for (const char* content : contents)
    {
        m_settings->SetInputCCSettings(edited.GetInputCCSettings());
        m_settings->SetOutputCCSettings(edited.GetOutputCCSettings());
        m_settings->SetSkinFile("/some/skin.xml");
        std::remove(m_file.c_str());
        if (content != nullptr)
            WriteFile(m_file, content);
        m_settings->Load();
        CopyOut(*m_settings);
        EXPECT_FALSE(m_controller->GetInputCCSettings().GetAt(1).IsEnabled());
        EXPECT_EQ(m_controller->GetOutputCCSettings().GetAt(0).GetChannel(), 1);
        EXPECT_EQ(SkinFile(*m_settings), m_dataFolder + "/Skins/default.xml");
        Core::CCharString problem;
        EXPECT_FALSE(m_settings->GetFileProblem(problem));
    }
}

TEST_F(GlobalSettings, APipeInPlaceOfTheFileIsRefusedAtOnceAndChangesNothing)
{
    // Load runs inside VSTPluginMain: a named pipe in place of the file,
    // opened, would keep the host in fopen for ever.
    Build(2, 2);
    CMIDIController edited(2, 2);
    edited.GetInputCCSettings().GetAt(1).SetEnabled(true);
    m_settings->SetInputCCSettings(edited.GetInputCCSettings());
    m_settings->SetSkinFile("/some/skin.xml");
    ASSERT_TRUE(MakeFifo(m_file));
    CFifoGuard guard(m_file);
    m_settings->Load();
    EXPECT_TRUE(guard.Finish()) << "Load took " << guard.ElapsedMilliseconds() << " ms"
                                << (guard.Released() ? " and was released by the test" : "");
    CopyOut(*m_settings);
    EXPECT_TRUE(m_controller->GetInputCCSettings().GetAt(1).IsEnabled());
    EXPECT_EQ(SkinFile(*m_settings), "/some/skin.xml");
    Core::CCharString problem;
    EXPECT_TRUE(m_settings->GetFileProblem(problem));
    EXPECT_STREQ(problem.GetString(), "it is not a regular file");
}

TEST_F(GlobalSettings, SettersRaiseTheirGroupEventAndListenersMayCopyBackOut)
{
    Build(3, 2);
    CEventJournal journal;
    journal.Listen(m_settings->GetInputCCChangedEvent(), "input");
    journal.Listen(m_settings->GetOutputCCChangedEvent(), "output");
    journal.Listen(m_settings->GetAutomationChangedEvent(), "automation");
    journal.Listen(m_settings->GetSkinChangedEvent(), "skin");

    m_settings->SetSkinFile("/a/skin.xml");
    EXPECT_EQ(journal.Entries(), Journal());
    EXPECT_EQ(SkinFile(*m_settings), "/a/skin.xml");

    // An instance that follows the defaults copies them back out from
    // inside the event, on the same thread, under the group's lock.
    CMIDIController instance(3, 2);
    CActionCommand copyInputs([&] { m_settings->GetInputCCSettings(instance.GetInputCCSettings()); });
    CActionCommand copyOutputs([&] { m_settings->GetOutputCCSettings(instance.GetOutputCCSettings()); });
    CActionCommand copyAutomation([&]
                                  { m_settings->GetAutomationSettings(instance.GetAutomationSettings()); });
    m_settings->GetInputCCChangedEvent().AddListener(&copyInputs);
    m_settings->GetOutputCCChangedEvent().AddListener(&copyOutputs);
    m_settings->GetAutomationChangedEvent().AddListener(&copyAutomation);

    // Raised even when nothing changed.
    CopyOut(*m_settings);
    m_settings->SetInputCCSettings(m_controller->GetInputCCSettings());
    EXPECT_EQ(journal.Entries(), Journal({"input"}));
    journal.Clear();

    m_controller->GetInputCCSettings().GetAt(0).SetNumber(21);
    m_controller->GetOutputCCSettings().GetAt(1).SetChannel(4);
    m_controller->GetAutomationSettings().GetAt(1).SetEnabled(true);
    m_settings->SetInputCCSettings(m_controller->GetInputCCSettings());
    m_settings->SetOutputCCSettings(m_controller->GetOutputCCSettings());
    m_settings->SetAutomationSettings(m_controller->GetAutomationSettings());
    EXPECT_EQ(journal.Entries(), Journal({"input", "output", "automation"}));
    EXPECT_EQ(instance.GetInputCCSettings().GetAt(0).GetNumber(), 21);
    EXPECT_EQ(instance.GetOutputCCSettings().GetAt(1).GetChannel(), 4);
    EXPECT_TRUE(instance.GetAutomationSettings().GetAt(1).IsEnabled());
    EXPECT_EQ(copyInputs.Runs(), 2);

    m_settings->GetInputCCChangedEvent().RemoveListener(&copyInputs);
    m_settings->GetOutputCCChangedEvent().RemoveListener(&copyOutputs);
    m_settings->GetAutomationChangedEvent().RemoveListener(&copyAutomation);
}

TEST_F(GlobalSettings, TheUsersRefreshRateIsTakenWhenValidAndKeptBySave)
{
    Build(1, 1);
    EXPECT_EQ(m_settings->GetRefreshRate(), 20.0);
    EXPECT_EQ(m_settings->GetDefaultRefreshRate(), 20.0);

    WriteFile(m_file, "<GlobalSettings><version>2</version><outputRefreshRate>10</outputRefreshRate>"
                      "</GlobalSettings>");
    m_settings->Load();
    EXPECT_EQ(m_settings->GetRefreshRate(), 10.0);
    ASSERT_TRUE(m_settings->Save());
    EXPECT_NE(ReadFile(m_file).find("<outputRefreshRate>10</outputRefreshRate>"), std::string::npos);
    m_settings->Load();
    EXPECT_EQ(m_settings->GetRefreshRate(), 10.0);

    // Rates that are not finite and positive are ignored for the default.
    m_settings->SetDefaultRefreshRate(30.0);
    for (const char* rate : {"0", "-5", "nan", "inf", "abc"})
    {
        WriteFile(m_file, std::string("<GlobalSettings><outputRefreshRate>") + rate +
                              "</outputRefreshRate></GlobalSettings>");
        m_settings->Load();
        EXPECT_EQ(m_settings->GetRefreshRate(), 30.0) << rate;
        EXPECT_EQ(m_settings->GetDefaultRefreshRate(), 30.0);
        // The file is written only with a change, which replaces only the
        // group changed: the rate that was ignored stays as the file has it.
        m_settings->SetSkinFile(rate);
        ASSERT_TRUE(m_settings->Save());
        EXPECT_NE(ReadFile(m_file).find(std::string("<outputRefreshRate>") + rate + "</outputRefreshRate>"),
                  std::string::npos)
            << rate;
        EXPECT_EQ(m_settings->GetRefreshRate(), 30.0) << rate;
    }
}

TEST_F(GlobalSettings, SaveAnswersFalseWhenTheFileCannotBeWrittenAndKeepsTheOldFile)
{
    Build(1, 1);
    // A folder that does not exist.
    CTestDataPaths missing(m_dataFolder, m_root / "missing/global.pref");
    auto settings = MakeSettings(missing);
    EXPECT_FALSE(settings->Save());
    EXPECT_FALSE(IsFolder(m_root / "missing"));

    // A folder that cannot be written (not for a superuser, who writes
    // anyway).
    ASSERT_TRUE(m_settings->Save());
    const std::string before = ReadFile(m_file);
    if (geteuid() != 0)
    {
        ASSERT_EQ(chmod(m_root.Path().c_str(), 0500), 0);
        m_settings->SetSkinFile("/changed/skin.xml");
        EXPECT_FALSE(m_settings->Save());
        ASSERT_EQ(chmod(m_root.Path().c_str(), 0700), 0);
        EXPECT_EQ(ReadFile(m_file), before);
        EXPECT_EQ(FolderEntries(m_root.Path()), std::vector<std::string>({"global.pref", "global.pref.lock"}));
    }
}

TEST_F(GlobalSettings, WithoutASettingsPathNothingIsReadWrittenOrCreated)
{
    Build(2, 1);
    CTestDataPaths none(m_dataFolder, "");
    auto settings = MakeSettings(none);
    settings->SetSkinFile("/chosen/skin.xml");
    CMIDIController edited(2, 1);
    edited.GetInputCCSettings().GetAt(0).SetEnabled(true);
    settings->SetInputCCSettings(edited.GetInputCCSettings());

    // Run from an empty current folder: nothing may appear in it.
    const std::string work = m_root / "work";
    ASSERT_EQ(mkdir(work.c_str(), 0700), 0);
    char* former = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(work.c_str()), 0);
    settings->Load();
    const bool saved = settings->Save();
    EXPECT_EQ(chdir(former), 0);
    std::free(former);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(FolderEntries(work).empty());
    // Load did nothing: not even the reset.
    EXPECT_EQ(SkinFile(*settings), "/chosen/skin.xml");
    settings->GetInputCCSettings(m_controller->GetInputCCSettings());
    EXPECT_TRUE(m_controller->GetInputCCSettings().GetAt(0).IsEnabled());
}

namespace
{

ino_t InodeOf(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}


} // namespace

TEST_F(GlobalSettings, TwoProcessesKeepEachOthersSettingsAndWriteOnlyChanges)
{
    // Two objects over one file stand for two processes, each with its own
    // copy read at its start.
    Build(3, 2);
    m_settings->SetSkinFile((m_dataFolder + "/Skins/default.xml").c_str());
    ASSERT_TRUE(m_settings->Save());
    auto first = MakeSettings(m_paths);
    auto second = MakeSettings(m_paths);
    first->Load();
    second->Load();

    // The second process maps an input and saves.
    CMIDIController edited(3, 2);
    second->GetInputCCSettings(edited.GetInputCCSettings());
    edited.GetInputCCSettings().GetAt(2).SetEnabled(true);
    edited.GetInputCCSettings().GetAt(2).SetNumber(42);
    second->SetInputCCSettings(edited.GetInputCCSettings());
    ASSERT_TRUE(second->Save());
    const std::string saved = ReadFile(m_file);
    ASSERT_NE(saved.find("<number>42</number>"), std::string::npos) << saved;
    const ino_t written = InodeOf(m_file);

    // The first opens its editor: the chain ends on the skin stored, which
    // writes nothing, and the first now follows the second's mapping.
    CEventJournal journal;
    journal.Listen(first->GetInputCCChangedEvent(), "input");
    journal.Listen(first->GetOutputCCChangedEvent(), "output");
    journal.Listen(first->GetAutomationChangedEvent(), "automation");
    first->SetSkinFile((m_dataFolder + "/Skins/default.xml").c_str());
    ASSERT_TRUE(first->Save());
    EXPECT_EQ(InodeOf(m_file), written) << "nothing changed, nothing written";
    EXPECT_EQ(ReadFile(m_file), saved);
    CopyOut(*first);
    EXPECT_TRUE(m_controller->GetInputCCSettings().GetAt(2).IsEnabled());
    EXPECT_EQ(m_controller->GetInputCCSettings().GetAt(2).GetNumber(), 42);
    EXPECT_EQ(journal.Entries(), Journal({"input"}));

    // A skin of its own goes onto the file as it is now: the second's
    // mapping stays.
    first->SetSkinFile((m_root / "mine.xml").c_str());
    ASSERT_TRUE(first->Save());
    EXPECT_NE(InodeOf(m_file), written);
    const std::string both = ReadFile(m_file);
    EXPECT_NE(both.find("<skinFile>" + (m_root / "mine.xml") + "</skinFile>"), std::string::npos) << both;
    EXPECT_NE(both.find("<number>42</number>"), std::string::npos) << both;

    // A file changed behind a process's back is picked up by a reload (before
    // a settings dialog shows), but for what it changed and has not saved.
    edited.GetAutomationSettings().GetAt(1).SetEnabled(true);
    second->SetAutomationSettings(edited.GetAutomationSettings());
    ASSERT_TRUE(second->Save());
    edited.GetOutputCCSettings().GetAt(0).SetNumber(99);
    first->SetOutputCCSettings(edited.GetOutputCCSettings());
    journal.Clear();
    first->Reload();
    EXPECT_EQ(journal.Entries(), Journal({"automation"}));
    EXPECT_EQ(SkinFile(*first), m_root / "mine.xml");
    CopyOut(*first);
    EXPECT_TRUE(m_controller->GetAutomationSettings().GetAt(1).IsEnabled());
    EXPECT_EQ(m_controller->GetOutputCCSettings().GetAt(0).GetNumber(), 99);
    // Nothing is raised for what did not change.
    journal.Clear();
    first->Reload();
    EXPECT_EQ(journal.Entries(), Journal());
}

TEST_F(GlobalSettings, AFailedSaveIsReportedKeepsTheFileAndIsTriedAgainByTheNextSave)
{
    Build(1, 1);
    m_settings->SetSkinFile((m_root / "first.xml").c_str());
    ASSERT_TRUE(m_settings->Save());
    const std::string before = ReadFile(m_file);

    m_settings->SetSkinFile((m_root / "second.xml").c_str());
    int error = 0;
    bool saved = true;
    {
        CFailingWrites full(CFailingWrites::kWrite);
        saved = m_settings->Save(&error);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, ENOSPC);
    EXPECT_EQ(ReadFile(m_file), before);
    EXPECT_EQ(FolderEntries(m_root.Path()), std::vector<std::string>({"global.pref", "global.pref.lock"}));
    EXPECT_EQ(SkinFile(*m_settings), m_root / "second.xml") << "the change is kept";

    // The change is still this process's own: the next save writes it.
    ASSERT_TRUE(m_settings->Save(&error));
    EXPECT_EQ(error, 0);
    EXPECT_NE(ReadFile(m_file).find(m_root / "second.xml"), std::string::npos);
}

namespace
{

std::vector<std::string>& CaughtLines()
{
    static std::vector<std::string> lines;
    return lines;
}

void CatchLine(const char* line)
{
    CaughtLines().push_back(line);
}

// Catches the log's lines while it lives.
class CLogCatcher
{
public:
    CLogCatcher()
    {
        CaughtLines().clear();
        Platform::Log::SetSinkForTesting(&CatchLine);
    }
    ~CLogCatcher() { Platform::Log::SetSinkForTesting(nullptr); }
    CLogCatcher(const CLogCatcher&) = delete;
    CLogCatcher& operator=(const CLogCatcher&) = delete;
    const std::vector<std::string>& Lines() const { return CaughtLines(); }
};

// A file of `depth` nested elements.
std::string Nested(int depth)
{
    std::string text = "<GlobalSettings>";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text + "</GlobalSettings>";
}

} // namespace

TEST_F(GlobalSettings, AFileThatCannotBeReadIsKeptAndChangesNothingUntilTheUsersOwnSave)
{
    struct SCase
    {
        const char* name;
        // Makes the file that cannot be read.
        std::function<void(const std::string&)> make;
        const char* why;
        // Whether the user's own save can put a file in its place.
        bool replaceable;
    };
    const std::string good = "<GlobalSettings><version>2</version><inputCCSettings><item1><channel>5</channel>"
                             "<number>33</number><enabled>1</enabled></item1></inputCCSettings></GlobalSettings>";
    const SCase cases[] = {
        {"a closing tag misspelt",
         [&](const std::string& path) { WriteFile(path, good.substr(0, good.size() - 3) + "ngs>"); },
         "it is not a well-formed XML document", true},
        {"nested past the limit", [](const std::string& path) { WriteFile(path, Nested(300)); },
         "its elements nest deeper than 256 levels", true},
        {"a folder in its place", [](const std::string& path) { mkdir(path.c_str(), 0700); },
         "it is not a regular file", false},
        // Without root only (root reads it anyway); a file without any
        // permission bit is write-protected too.
        {"unreadable",
         [&](const std::string& path)
         {
             WriteFile(path, good);
             chmod(path.c_str(), 0);
         },
         "Permission denied", false},
    };
    Build(3, 2);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (std::string(c.why) == "Permission denied" && geteuid() == 0)
            continue;
        std::remove(m_file.c_str());
        std::remove((m_file + ".damaged").c_str());
        WriteFile(m_file, good);
        m_settings->Load();
        CopyOut(*m_settings);
        ASSERT_EQ(m_controller->GetInputCCSettings().GetAt(1).GetNumber(), 33);
        std::remove(m_file.c_str());
        c.make(m_file);
        const std::string damaged = c.replaceable ? ReadFile(m_file) : std::string();

        CLogCatcher log;
        CEventJournal journal;
        journal.Listen(m_settings->GetInputCCChangedEvent(), "input");
        journal.Listen(m_settings->GetOutputCCChangedEvent(), "output");
        journal.Listen(m_settings->GetAutomationChangedEvent(), "automation");
        // A second process starts, and this one reloads (a settings dialog
        // opens) and loads again: the values stay, with one line in the log.
        auto next = MakeSettings(m_paths);
        next->Load();
        m_settings->Reload();
        m_settings->Load();
        m_settings->Reload();
        EXPECT_EQ(journal.Entries(), Journal());
        CopyOut(*m_settings);
        EXPECT_EQ(m_controller->GetInputCCSettings().GetAt(1).GetNumber(), 33);
        const std::string line = "Could not read the global settings \"" + m_file + "\": " + c.why +
                                 "; its settings are not used and the file is kept";
        EXPECT_EQ(log.Lines(), std::vector<std::string>({line, line})) << "once per settings object";
        Core::CCharString problem;
        ASSERT_TRUE(m_settings->GetFileProblem(problem));
        EXPECT_EQ(std::string(problem.GetString()), c.why);

        // A save the plug-in makes on its own (the chain's end) writes
        // nothing and says why; the change waits.
        m_settings->SetSkinFile((m_root / "chosen.xml").c_str());
        int error = 0;
        EXPECT_FALSE(m_settings->Save(&error));
        // A folder in its place is in the way: no save can keep it aside.
        EXPECT_EQ(error, c.replaceable ? CAudioPluginDefaultSettings::kDamagedFileError : EISDIR);
        if (c.replaceable)
        {
            EXPECT_EQ(ReadFile(m_file), damaged);
        }
        EXPECT_FALSE(IsFolder(m_file + ".damaged") || std::ifstream(m_file + ".damaged").good());
        ASSERT_EQ(log.Lines().size(), 3u);
        EXPECT_EQ(log.Lines()[2], "Could not save the global settings to \"" + m_file +
                                      "\": the file there cannot be read (" + c.why + ") and is kept");

        // The user's own Ok: the damaged file is kept beside, replacing an
        // older copy, and the file gets what this process holds.
        WriteFile(m_file + ".damaged", "an older copy");
        Core::CCharString kept;
        const bool saved = m_settings->SaveOverDamaged(&error, kept);
        if (!c.replaceable)
        {
            EXPECT_FALSE(saved);
            rmdir(m_file.c_str());
            continue;
        }
        ASSERT_TRUE(saved) << std::strerror(error);
        EXPECT_EQ(std::string(kept.GetString()), m_file + ".damaged");
        EXPECT_EQ(ReadFile(m_file + ".damaged"), damaged);
        const std::string written = ReadFile(m_file);
        EXPECT_NE(written.find("<number>33</number>"), std::string::npos) << written;
        EXPECT_NE(written.find(m_root / "chosen.xml"), std::string::npos) << written;
        EXPECT_FALSE(m_settings->GetFileProblem(problem));
        next->Reload();
        EXPECT_EQ(SkinFile(*next), m_root / "chosen.xml");
    }
}

TEST_F(GlobalSettings, AReadThatFailsForAMomentChangesNothingAndTheNextReadTakesTheFile)
{
    Build(2, 1);
    CMIDIController edited(2, 1);
    edited.GetInputCCSettings().GetAt(0).SetNumber(12);
    m_settings->SetInputCCSettings(edited.GetInputCCSettings());
    ASSERT_TRUE(m_settings->Save());
    const std::string good = ReadFile(m_file);
    auto other = MakeSettings(m_paths);
    other->Load();
    edited.GetInputCCSettings().GetAt(0).SetNumber(13);
    other->SetInputCCSettings(edited.GetInputCCSettings());
    ASSERT_TRUE(other->Save());
    const std::string newer = ReadFile(m_file);

    // The file is away for a moment (another program rewriting it in
    // place): a reload keeps what this process holds.
    WriteFile(m_file, newer.substr(0, newer.size() / 2));
    CLogCatcher log;
    m_settings->Reload();
    CopyOut(*m_settings);
    EXPECT_EQ(m_controller->GetInputCCSettings().GetAt(0).GetNumber(), 12);
    EXPECT_EQ(log.Lines().size(), 1u);
    WriteFile(m_file, newer);
    m_settings->Reload();
    CopyOut(*m_settings);
    EXPECT_EQ(m_controller->GetInputCCSettings().GetAt(0).GetNumber(), 13);
    Core::CCharString problem;
    EXPECT_FALSE(m_settings->GetFileProblem(problem));
}

TEST_F(GlobalSettings, AWriteProtectedFileIsNotReplacedAndTheSaveSaysSo)
{
    Build(1, 1);
    ASSERT_TRUE(m_settings->Save());
    const std::string before = ReadFile(m_file);
    ASSERT_EQ(chmod(m_file.c_str(), 0444), 0);
    CLogCatcher log;
    m_settings->SetSkinFile((m_root / "other.xml").c_str());
    int error = 0;
    EXPECT_FALSE(m_settings->Save(&error));
    EXPECT_EQ(error, EPERM);
    EXPECT_EQ(ReadFile(m_file), before);
    EXPECT_EQ(log.Lines(), std::vector<std::string>({"Could not save the global settings to \"" + m_file +
                                                     "\": the file is write-protected"}));
    ASSERT_EQ(chmod(m_file.c_str(), 0644), 0);
    EXPECT_TRUE(m_settings->Save(&error)) << "the change waited";
    EXPECT_NE(ReadFile(m_file).find(m_root / "other.xml"), std::string::npos);
}

TEST_F(GlobalSettings, ASaveWaitsForAnotherProcesssLockAndSaysSoWhenTheWaitRunsOut)
{
    Build(1, 1);
    ASSERT_TRUE(m_settings->Save());
    const std::string before = ReadFile(m_file);
    // Another process holds the lock for longer than the wait.
    const int held = open((m_file + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    CLogCatcher log;
    m_settings->SetSkinFile((m_root / "other.xml").c_str());
    int error = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_settings->Save(&error));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(error, ETIMEDOUT);
    EXPECT_GE(waited, std::chrono::milliseconds(CAudioPluginDefaultSettings::kFileLockWaitMs));
    EXPECT_EQ(ReadFile(m_file), before);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>({"Could not save the global settings to \"" + m_file + "\": its lock \"" +
                                        m_file + ".lock\" stayed taken by another save for " +
                                        std::to_string(CAudioPluginDefaultSettings::kFileLockWaitMs) + " ms"}));
    close(held);
    EXPECT_TRUE(m_settings->Save(&error)) << "the change waited";
    EXPECT_NE(ReadFile(m_file).find(m_root / "other.xml"), std::string::npos);
}

TEST_F(GlobalSettings, TwoProcessesSavingDifferentGroupsAtOnceKeepBothChanges)
{
    // Each child process changes its own group and saves, again and again;
    // before each change it checks that its last saved value is still in
    // the file (another process's save in between must not have undone
    // it). Without the lock between the fresh read and the rename, a save
    // of the other process regularly brings the old value back. The two
    // reach one file by one path, or the second by a link from another
    // folder (its own global.pref a link to the first's): the lock lies
    // beside the file written, so they share it.
    constexpr int kRounds = 150;
    Build(2, 2);
    ASSERT_TRUE(m_settings->Save());
    ASSERT_EQ(mkdir((m_root / "Mono").c_str(), 0700), 0);
    const std::string linked = m_root / "Mono/global.pref";
    ASSERT_EQ(symlink("../global.pref", linked.c_str()), 0);
    const CTestDataPaths linkedPaths(m_dataFolder, linked);
    for (const bool throughLink : {false, true})
    {
    SCOPED_TRACE(throughLink ? "through a link" : "one path");
    std::fflush(nullptr);
    auto child = [&](bool inputs) -> int
    {
        auto settings = MakeSettings(inputs || !throughLink ? m_paths : linkedPaths);
        settings->Load();
        CMIDIController edited(2, 2);
        int lost = 0;
        for (int round = 1; round <= kRounds; ++round)
        {
            auto reader = MakeSettings(inputs || !throughLink ? m_paths : linkedPaths);
            reader->Load();
            CMIDIController seen(2, 2);
            reader->GetInputCCSettings(seen.GetInputCCSettings());
            reader->GetOutputCCSettings(seen.GetOutputCCSettings());
            const IMIDICCSettings& mine = inputs ? seen.GetInputCCSettings() : seen.GetOutputCCSettings();
            if (round > 1 && mine.GetAt(0).GetNumber() != (round - 1) % 128)
                ++lost;
            if (inputs)
            {
                settings->GetInputCCSettings(edited.GetInputCCSettings());
                edited.GetInputCCSettings().GetAt(0).SetNumber(round % 128);
                settings->SetInputCCSettings(edited.GetInputCCSettings());
            }
            else
            {
                settings->GetOutputCCSettings(edited.GetOutputCCSettings());
                edited.GetOutputCCSettings().GetAt(0).SetNumber(round % 128);
                settings->SetOutputCCSettings(edited.GetOutputCCSettings());
            }
            if (!settings->Save())
                return 100;
        }
        return lost > 99 ? 99 : lost;
    };
    pid_t children[2];
    for (int i = 0; i < 2; ++i)
    {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0)
            _exit(child(i == 0));
    }
    for (pid_t pid : children)
    {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "changes lost (100: a save failed)";
    }
    auto last = MakeSettings(m_paths);
    last->Load();
    CopyOut(*last);
    EXPECT_EQ(m_controller->GetInputCCSettings().GetAt(0).GetNumber(), kRounds % 128);
    EXPECT_EQ(m_controller->GetOutputCCSettings().GetAt(0).GetNumber(), kRounds % 128);
    }
    struct stat status;
    ASSERT_EQ(lstat(linked.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link stays";
    EXPECT_NE(access((linked + ".lock").c_str(), F_OK), 0) << "no lock beside the link";
}

namespace
{

// The text from `open` to the end of `close` after it, or "".
std::string Between(const std::string& text, const std::string& open, const std::string& close)
{
    const std::size_t start = text.find(open);
    if (start == std::string::npos)
        return std::string();
    const std::size_t end = text.find(close, start + open.size());
    return end == std::string::npos ? std::string() : text.substr(start, end + close.size() - start);
}

// The names in the folder but the configuration folder of the fixture.
std::vector<std::string> SavedFiles(const std::string& folder)
{
    std::vector<std::string> names = ZarvoTest::FolderEntries(folder);
    names.erase(std::remove(names.begin(), names.end(), "config"), names.end());
    return names;
}

std::size_t LinesWith(const std::vector<std::string>& lines, const std::string& part)
{
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

} // namespace

TEST_F(GlobalSettings, ASaveChangesOnlyItsOwnGroupsAndKeepsWhatThisVersionCannotRead)
{
    // The file as one save wrote it, then changed by hand or by another
    // version; a process loads it and saves a change of another group. The
    // elements it cannot read stay as they are, the version is never
    // lowered, a group whose element is missing keeps what the process
    // holds and a value that does not read costs only itself, each said
    // once in the log with the file and the element.
    struct SCase
    {
        const char* name;
        const char* from;
        const char* to;
        // What must stay as it is, from one text to the other.
        const char* open;
        const char* close;
        // The log's line, "" for none.
        const char* line;
        // Input 1's number in the process afterwards.
        int number;
    };
    const SCase cases[] = {
        {"a newer version's file", "<version>2</version>",
         "<version>3</version>\n    <laterSetting mode=\"wide\">\n        <level>0.5</level>\n    "
         "</laterSetting>",
         "<version>", "</laterSetting>", "", 42},
        {"a misspelt group element", "inputCCSettings>", "inputCCSetings>", "<inputCCSetings>",
         "</inputCCSetings>",
         "Could not read \"inputCCSettings\" in the global settings \"FILE\": the element is missing; the "
         "values "
         "held for it are kept",
         42},
        {"a value typo", "<number>42</number>", "<number>7x</number>", "<inputCCSettings>",
         "</inputCCSettings>",
         "In the global settings \"FILE\", the value \"7x\" of \"inputCCSettings/item1/number\" cannot be "
         "read; "
         "the factory value \"1\" is used for it",
         1},
    };
    Build(2, 2);
    CMIDIController edited(2, 2);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::remove(m_file.c_str());
        // The user's mapping, saved by this version.
        auto writer = MakeSettings(m_paths);
        writer->Load();
        writer->GetInputCCSettings(edited.GetInputCCSettings());
        edited.GetInputCCSettings().GetAt(1).SetEnabled(true);
        edited.GetInputCCSettings().GetAt(1).SetNumber(42);
        writer->SetInputCCSettings(edited.GetInputCCSettings());
        ASSERT_TRUE(writer->Save());
        std::string text = ReadFile(m_file);
        std::size_t at = 0;
        while ((at = text.find(c.from, at)) != std::string::npos)
        {
            text.replace(at, std::strlen(c.from), c.to);
            at += std::strlen(c.to);
        }
        WriteFile(m_file, text);
        const std::string kept = Between(text, c.open, c.close);
        ASSERT_FALSE(kept.empty()) << text;

        CLogCatcher log;
        // One process held the mapping before the change; another starts
        // from the file as it is now.
        writer->Reload();
        auto other = MakeSettings(m_paths);
        other->Load();
        other->Reload();
        std::string line = c.line;
        if (line.find("FILE") != std::string::npos)
            line.replace(line.find("FILE"), 4, m_file);
        if (!line.empty())
        {
            // Once per process and problem, however often it is read.
            EXPECT_EQ(LinesWith(log.Lines(), line), 2u) << ::testing::PrintToString(log.Lines());
            EXPECT_EQ(log.Lines().size(), 2u) << ::testing::PrintToString(log.Lines());
        }
        else
        {
            EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
        }
        CopyOut(*writer);
        EXPECT_EQ(m_controller->GetInputCCSettings().GetAt(1).GetNumber(), c.number);
        EXPECT_TRUE(m_controller->GetInputCCSettings().GetAt(1).IsEnabled())
            << "the rest of the item is taken";

        // A save of another group by each.
        other->SetSkinFile((m_root / "other.xml").c_str());
        ASSERT_TRUE(other->Save());
        writer->GetOutputCCSettings(edited.GetOutputCCSettings());
        edited.GetOutputCCSettings().GetAt(0).SetNumber(99);
        writer->SetOutputCCSettings(edited.GetOutputCCSettings());
        ASSERT_TRUE(writer->Save());
        const std::string saved = ReadFile(m_file);
        EXPECT_EQ(Between(saved, c.open, c.close), kept) << saved;
        EXPECT_NE(saved.find("<skinFile>" + (m_root / "other.xml") + "</skinFile>"), std::string::npos) << saved;
        EXPECT_NE(saved.find("<number>99</number>"), std::string::npos) << saved;
        const bool newer = std::strstr(c.to, "<version>3") != nullptr;
        EXPECT_NE(saved.find(newer ? "<version>3</version>" : "<version>2</version>"), std::string::npos) << saved;
        // Everything but the two changed groups as the file had it: the
        // text outside them is the same.
        std::string outside = text;
        for (const std::string& element : {"skinFile", "outputCCSettings"})
        {
            const std::string before = Between(outside, "<" + element + ">", "</" + element + ">");
            const std::string after = Between(saved, "<" + element + ">", "</" + element + ">");
            ASSERT_FALSE(before.empty());
            outside.replace(outside.find(before), before.size(), after);
        }
        EXPECT_EQ(saved, outside);
    }
}

namespace
{

// The file's element `name` (a child of its root) as the writer prints it,
// or only its text; "" when the file has none.
std::string RootElement(const std::string& file, const char* name, bool textOnly = false)
{
    Serialization::CXmlDataObject document("Root");
    if (!document.LoadFile(file.c_str()))
        return "(unreadable)";
    const TiXmlElement* element = document.FindChildElement(name);
    if (element == nullptr)
        return std::string();
    if (textOnly)
        return element->GetText() != nullptr ? element->GetText() : "";
    TiXmlPrinter printer;
    element->Accept(&printer);
    return printer.Str();
}

} // namespace

TEST_F(GlobalSettings, AChangedGroupThatTheFileDoesNotHoldIsWrittenWholeAndReadBack)
{
    // A file of an older release (version 1, or from before versions) or
    // one edited by hand lacks a group, or holds one that its version does
    // not read; the user changes that group and saves, and the next process
    // reads the change back. The file's other elements stay as they were,
    // and the version is raised only when a group it did not hold is
    // written. A version that does not read (not a number, below 0, past
    // the range of an int) is read as this one's: its groups are read, a
    // save changes only the items the user changed, and writes the version
    // as this one's.
    const char* const v1 = "<version>1</version>";
    const char* const v2 = "<version>2</version>";
    // Automation settings that version 1 does not read: both on.
    const char* const unread = "<outputAutomationSettings><itemCount>2</itemCount>"
                               "<item0><version>1</version><enabled>1</enabled></item0>"
                               "<item1><version>1</version><enabled>1</enabled></item1>"
                               "</outputAutomationSettings>";
    enum class EChange
    {
        kAutomation,
        kInputs
    };
    struct SCase
    {
        const char* name;
        // The file's version and automation elements, "" for none, and
        // whether it holds the input mappings.
        const char* version;
        const char* automation;
        bool inputs;
        EChange change;
        // The file's version afterwards, "" for none.
        const char* savedVersion;
        // Whether the file's automation settings are read (then both are
        // on in both processes).
        bool automationRead;
    };
    const SCase cases[] = {
        {"version 1, automation", v1, "", true, EChange::kAutomation, "2", false},
        {"no version, automation", "", "", true, EChange::kAutomation, "2", false},
        {"version 2 without the element, automation", v2, "", true, EChange::kAutomation, "2", false},
        {"version 1 with automation it does not read, automation", v1, unread, true, EChange::kAutomation,
         "2", false},
        {"version 1 without input mappings, inputs", v1, "", false, EChange::kInputs, "1", false},
        {"no version without input mappings, inputs", "", "", false, EChange::kInputs, "", false},
        {"version 2 without input mappings, inputs", v2, "", false, EChange::kInputs, "2", false},
        {"version 1 with automation it does not read, inputs", v1, unread, true, EChange::kInputs, "1", false},
        {"version abc, inputs", "<version>abc</version>", unread, true, EChange::kInputs, "2", true},
        {"version -1, inputs", "<version>-1</version>", unread, true, EChange::kInputs, "2", true},
        {"version -2147483648, inputs", "<version>-2147483648</version>", unread, true, EChange::kInputs,
         "2", true},
        {"version -2147483649, inputs", "<version>-2147483649</version>", unread, true, EChange::kInputs,
         "2", true},
        {"version 1.5, inputs", "<version>1.5</version>", unread, true, EChange::kInputs, "2", true},
        {"version 99999999999, inputs", "<version>99999999999</version>", unread, true, EChange::kInputs,
         "99999999999", true},
        {"version -1 without the element, automation", "<version>-1</version>", "", true,
         EChange::kAutomation, "2", false},
    };
    const char* const kept[] = {"skinFile", "outputCCSettings", "laterSetting"};
    Build(3, 2);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(m_file,
                  std::string("<GlobalSettings>") + c.version + "<skinFile>/elsewhere/skin.xml</skinFile>" +
                      (c.inputs ? "<inputCCSettings><item0><channel>2</channel><version>1</version>"
                                  "<number>70</number><enabled>1</enabled><curve>Linear</curve>"
                                  "<min>0</min><max>1x</max></item0></inputCCSettings>"
                                : "") +
                      "<outputCCSettings><item1><channel>5</channel><version>1</version>"
                      "<number>9</number><enabled>1</enabled><curve>Linear</curve><min>-1</min>"
                      "<max>11</max></item1></outputCCSettings>" +
                      c.automation + "<laterSetting mode=\"wide\">0.5</laterSetting></GlobalSettings>");
        std::vector<std::string> before;
        for (const char* name : kept)
            before.push_back(RootElement(m_file, name));
        const std::string inputsBefore = RootElement(m_file, "inputCCSettings");
        const std::string automationBefore = RootElement(m_file, "outputAutomationSettings");

        auto settings = MakeSettings(m_paths);
        settings->Load();
        CMIDIController edited(3, 2);
        if (c.change == EChange::kAutomation)
        {
            settings->GetAutomationSettings(edited.GetAutomationSettings());
            edited.GetAutomationSettings().GetAt(0).SetEnabled(true);
            settings->SetAutomationSettings(edited.GetAutomationSettings());
        }
        else
        {
            settings->GetInputCCSettings(edited.GetInputCCSettings());
            edited.GetInputCCSettings().GetAt(1).SetEnabled(true);
            edited.GetInputCCSettings().GetAt(1).SetNumber(42);
            settings->SetInputCCSettings(edited.GetInputCCSettings());
        }
        int error = -1;
        ASSERT_TRUE(settings->Save(&error));
        EXPECT_EQ(error, 0);

        auto next = MakeSettings(m_paths);
        next->Load();
        CopyOut(*next);
        const IMIDIController& seen = *m_controller;
        // Automation: the user's change, and for the other item what the
        // saving process held, not what the file held unread.
        CMIDIController held(3, 2);
        settings->GetAutomationSettings(held.GetAutomationSettings());
        for (const IMIDIController* controller : {static_cast<const IMIDIController*>(&held), &seen})
        {
            SCOPED_TRACE(controller == &held ? "the saving process" : "the next process");
            EXPECT_EQ(controller->GetAutomationSettings().GetAt(0).IsEnabled(),
                      c.change == EChange::kAutomation || c.automationRead);
            EXPECT_EQ(controller->GetAutomationSettings().GetAt(1).IsEnabled(), c.automationRead);
        }
        if (c.change == EChange::kInputs)
        {
            EXPECT_TRUE(seen.GetInputCCSettings().GetAt(1).IsEnabled());
            EXPECT_EQ(seen.GetInputCCSettings().GetAt(1).GetNumber(), 42);
        }
        if (c.inputs)
            EXPECT_EQ(seen.GetInputCCSettings().GetAt(0).GetNumber(), 70);
        EXPECT_EQ(seen.GetOutputCCSettings().GetAt(1).GetNumber(), 9);
        EXPECT_EQ(SkinFile(*next), "/elsewhere/skin.xml");

        for (std::size_t i = 0; i < std::size(kept); ++i)
            EXPECT_EQ(RootElement(m_file, kept[i]), before[i]) << kept[i];
        if (c.change == EChange::kAutomation)
            EXPECT_EQ(RootElement(m_file, "inputCCSettings"), inputsBefore);
        else
            EXPECT_EQ(RootElement(m_file, "outputAutomationSettings"), automationBefore);
        // The item the user did not change stays as the file had it, with
        // the value that does not read.
        if (c.inputs)
            EXPECT_EQ(Between(RootElement(m_file, "inputCCSettings"), "<item0>", "</item0>"),
                      Between(inputsBefore, "<item0>", "</item0>"));
        EXPECT_EQ(RootElement(m_file, "version", true), c.savedVersion);
    }
}

TEST_F(GlobalSettings, AnEditedCopySetsOnlyTheItemsChangedInItAndKeepsWhatAReadBroughtMeanwhile)
{
    // An editor takes a copy of the settings and shows it; meanwhile
    // another process changes item 0 of a group and saves, and this process
    // reads the file again. The user changes item 1 of that group in the
    // copy, which is set as edited from the copy shown, and saved: the file
    // and this process hold both changes.
    enum class EGroup
    {
        kInputs,
        kOutputs,
        kAutomation
    };
    const auto change = [](EGroup group, CMIDIController& controller, int item)
    {
        if (group == EGroup::kAutomation)
        {
            controller.GetAutomationSettings().GetAt(item).SetEnabled(true);
            return;
        }
        IMIDICCSetting& mapping = group == EGroup::kInputs ? controller.GetInputCCSettings().GetAt(item)
                                                           : controller.GetOutputCCSettings().GetAt(item);
        mapping.SetEnabled(true);
        mapping.SetNumber(100 + item);
    };
    const auto changed = [](EGroup group, const IMIDIController& controller, int item)
    {
        if (group == EGroup::kAutomation)
            return controller.GetAutomationSettings().GetAt(item).IsEnabled();
        const IMIDICCSetting& mapping = group == EGroup::kInputs
                                            ? controller.GetInputCCSettings().GetAt(item)
                                            : controller.GetOutputCCSettings().GetAt(item);
        return mapping.IsEnabled() && mapping.GetNumber() == 100 + item;
    };
    const auto copy = [](const IAudioPluginDefaultSettings& settings, CMIDIController& controller)
    {
        settings.GetInputCCSettings(controller.GetInputCCSettings());
        settings.GetOutputCCSettings(controller.GetOutputCCSettings());
        settings.GetAutomationSettings(controller.GetAutomationSettings());
    };
    Build(3, 2);
    const std::pair<EGroup, const char*> groups[] = {{EGroup::kInputs, "input mappings"},
                                                     {EGroup::kOutputs, "output mappings"},
                                                     {EGroup::kAutomation, "automation"}};
    for (const auto& [group, name] : groups)
    {
        SCOPED_TRACE(name);
        std::remove(m_file.c_str());
        auto settings = MakeSettings(m_paths);
        settings->Load();
        CMIDIController shown(3, 2);
        CMIDIController edited(3, 2);
        copy(*settings, shown);
        copy(*settings, edited);

        auto other = MakeSettings(m_paths);
        other->Load();
        CMIDIController theirs(3, 2);
        copy(*other, theirs);
        change(group, theirs, 0);
        other->SetInputCCSettings(theirs.GetInputCCSettings());
        other->SetOutputCCSettings(theirs.GetOutputCCSettings());
        other->SetAutomationSettings(theirs.GetAutomationSettings());
        ASSERT_TRUE(other->Save());
        settings->Reload();

        change(group, edited, 1);
        if (group == EGroup::kInputs)
            settings->SetEditedInputCCSettings(edited.GetInputCCSettings(), shown.GetInputCCSettings());
        else if (group == EGroup::kOutputs)
            settings->SetEditedOutputCCSettings(edited.GetOutputCCSettings(), shown.GetOutputCCSettings());
        else
            settings->SetEditedAutomationSettings(edited.GetAutomationSettings(),
                                                  shown.GetAutomationSettings());
        ASSERT_TRUE(settings->Save());

        auto next = MakeSettings(m_paths);
        next->Load();
        for (const CAudioPluginDefaultSettings* reader : {next.get(), settings.get()})
        {
            SCOPED_TRACE(reader == next.get() ? "the file" : "this process");
            CopyOut(*reader);
            EXPECT_TRUE(changed(group, *m_controller, 0)) << "another process's item";
            EXPECT_TRUE(changed(group, *m_controller, 1)) << "the user's item";
        }
    }
}

TEST_F(GlobalSettings, WithoutFileLocksSavesGoOnAndAFailedLockLeavesNothing)
{
    Build(1, 1);
    for (const int error : {ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL})
    {
        SCOPED_TRACE(std::strerror(error));
        std::remove(m_file.c_str());
        std::remove((m_file + ".lock").c_str());
        CLogCatcher log;
        ZarvoTest::CFailingLocks locks(error);
        auto settings = MakeSettings(m_paths);
        settings->Load();
        for (const char* skin : {"first.xml", "second.xml"})
        {
            settings->SetSkinFile((m_root / skin).c_str());
            int failure = -1;
            EXPECT_TRUE(settings->Save(&failure));
            EXPECT_EQ(failure, 0);
        }
        EXPECT_NE(ReadFile(m_file).find(m_root / "second.xml"), std::string::npos);
        EXPECT_EQ(SavedFiles(m_root.Path()), std::vector<std::string>({"global.pref", "global.pref.lock"}));
        ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
        EXPECT_NE(log.Lines()[0].find("saved without locks"), std::string::npos) << log.Lines()[0];
        EXPECT_EQ(locks.GetWaitingCalls(), 0);
    }
    // A lock that fails otherwise fails the save and leaves the file.
    const std::string before = ReadFile(m_file);
    CLogCatcher log;
    ZarvoTest::CFailingLocks locks(EIO);
    m_settings->SetSkinFile((m_root / "third.xml").c_str());
    int failure = 0;
    EXPECT_FALSE(m_settings->Save(&failure));
    EXPECT_EQ(failure, EIO);
    EXPECT_EQ(ReadFile(m_file), before);
    EXPECT_EQ(SavedFiles(m_root.Path()), std::vector<std::string>({"global.pref", "global.pref.lock"}));
}

TEST_F(GlobalSettings, ALockFileThatCannotBeWrittenIsLockedReadOnly)
{
    // Left by a save as root, or restored from a backup: the user may read
    // it, not write it. Run as another user when the tests run as root
    // (root may write anything).
    Build(1, 1);
    ASSERT_TRUE(m_settings->Save());
    const std::string lock = m_file + ".lock";
    ASSERT_EQ(chmod(lock.c_str(), 0444), 0);
    const bool root = geteuid() == 0;
    if (root)
    {
        ASSERT_EQ(chmod(m_root.Path().c_str(), 0777), 0);
        ASSERT_EQ(chown(m_file.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chmod(m_root.Path().c_str(), 0777), 0);
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        if (root && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(90);
        if (open(lock.c_str(), O_RDWR | O_CLOEXEC) >= 0)
            _exit(91);
        auto settings = MakeSettings(m_paths);
        settings->Load();
        settings->SetSkinFile((m_root / "mine.xml").c_str());
        int error = 0;
        if (!settings->Save(&error))
            _exit(error > 0 && error < 90 ? error : 89);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 90) << "could not become another user";
    ASSERT_NE(WEXITSTATUS(status), 91) << "the lock file could be written";
    EXPECT_EQ(WEXITSTATUS(status), 0) << std::strerror(WEXITSTATUS(status));
    EXPECT_NE(ReadFile(m_file).find(m_root / "mine.xml"), std::string::npos);
    // The lock is taken through that read-only descriptor: another save
    // waits for it.
    const int held = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    m_settings->SetSkinFile((m_root / "theirs.xml").c_str());
    int error = 0;
    EXPECT_FALSE(m_settings->Save(&error));
    EXPECT_EQ(error, ETIMEDOUT);
    close(held);
}

namespace
{

// The text of the first element `name` inside the element `within`.
std::string ElementIn(const std::string& text, const std::string& within, const std::string& name)
{
    return Between(Between(text, "<" + within + ">", "</" + within + ">"), "<" + name + ">",
                   "</" + name + ">");
}

// Replaces the first `from` inside `part` of `text` by `to`.
std::string ReplaceIn(std::string text, const std::string& part, const std::string& from,
                      const std::string& to)
{
    std::string changed = part;
    const std::size_t at = changed.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << part;
    if (at == std::string::npos)
        return text;
    changed.replace(at, from.size(), to);
    text.replace(text.find(part), part.size(), changed);
    return text;
}

struct SMappingValues
{
    int channel;
    int number;
    bool enabled;
    float min;
    float max;
    Zarvo::Audio::Plugin::EParamValueCurve curve;
};

void SetMapping(IMIDICCSetting& mapping, const SMappingValues& values)
{
    mapping.SetChannel(values.channel);
    mapping.SetNumber(values.number);
    mapping.SetEnabled(values.enabled);
    mapping.SetMin(values.min);
    mapping.SetMax(values.max);
    mapping.SetCurve(values.curve);
}

void ExpectMapping(const IMIDICCSetting& mapping, const SMappingValues& values)
{
    EXPECT_EQ(mapping.GetChannel(), values.channel);
    EXPECT_EQ(mapping.GetNumber(), values.number);
    EXPECT_EQ(mapping.IsEnabled(), values.enabled);
    EXPECT_EQ(mapping.GetMin(), values.min);
    EXPECT_EQ(mapping.GetMax(), values.max);
    EXPECT_EQ(mapping.GetCurve(), values.curve);
}

} // namespace

TEST_F(GlobalSettings, AValueThatDoesNotReadCostsOnlyItselfAndASaveKeepsTheItemsTheUserDidNotChange)
{
    using Zarvo::Audio::Plugin::EParamValueCurve;
    const EParamValueCurve linear = Zarvo::Audio::Plugin::kParamValueCurveLinear;
    const EParamValueCurve square = static_cast<EParamValueCurve>(8);
    // Bypass at CC 64, Gain at CC 24 over -60..60, Frequency at 20, Low
    // reversed at 22, Mid at 21 with the square curve, High at 20 on
    // channel 4; the last one the user maps at CC 33 afterwards.
    const SMappingValues saved[] = {{0, 64, true, 0, 1, linear},   {0, 24, true, -60, 60, linear},
                                    {0, 20, true, -2, 21, linear}, {0, 22, true, 31, -3, linear},
                                    {0, 21, true, -4, 41, square}, {4, 20, true, -5, 51, linear},
                                    {0, 6, false, -6, 61, linear}};
    struct SCase
    {
        const char* name;
        // Item `item` of "inputCCSettings": `from` becomes `to`.
        int item;
        const char* from;
        const char* to;
        // The log's line after the file's name, "" for none.
        const char* line;
        // What the process reads for that item.
        SMappingValues read;
    };
    const SCase cases[] = {
        {"a curve name in lower case",
         4,
         "<curve>Square</curve>",
         "<curve>square</curve>",
         "the value \"square\" of \"inputCCSettings/item4/curve\" names no curve this version knows; "
         "\"Linear\" is "
         "used for it",
         {0, 21, true, -4, 41, linear}},
        {"a decimal comma",
         1,
         "<min>-60</min>",
         "<min>-12,5</min>",
         "the value \"-12,5\" of \"inputCCSettings/item1/min\" cannot be read; the factory value \"-1\" is "
         "used for "
         "it",
         {0, 24, true, -1, 60, linear}},
        {"a later item version",
         1,
         "<version>1</version>",
         "<version>2</version>",
         "the value \"2\" of \"inputCCSettings/item1/version\" is a record version this version does not "
         "know; the "
         "item is read as version 1",
         {0, 24, true, -60, 60, linear}},
        {"an extra element of a later version",
         1,
         "<curve>Linear</curve>",
         "<curve>Linear</curve>\n            <response>cubic</response>",
         "",
         {0, 24, true, -60, 60, linear}},
    };
    Build(7, 2);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::remove(m_file.c_str());
        {
            auto writer = MakeSettings(m_paths);
            writer->Load();
            CMIDIController edited(7, 2);
            for (int i = 0; i < 7; ++i)
                SetMapping(edited.GetInputCCSettings().GetAt(i), saved[i]);
            edited.GetAutomationSettings().GetAt(1).SetEnabled(true);
            writer->SetInputCCSettings(edited.GetInputCCSettings());
            writer->SetAutomationSettings(edited.GetAutomationSettings());
            ASSERT_TRUE(writer->Save());
        }
        const std::string item = "item" + std::to_string(c.item);
        const std::string before = ReadFile(m_file);
        const std::string text = ReplaceIn(before, ElementIn(before, "inputCCSettings", item), c.from, c.to);
        WriteFile(m_file, text);

        CLogCatcher log;
        auto settings = MakeSettings(m_paths);
        settings->Load();
        settings->Reload();
        settings->Reload();
        if (c.line[0] != '\0')
        {
            ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
            EXPECT_EQ(log.Lines()[0], "In the global settings \"" + m_file + "\", " + c.line);
        }
        else
        {
            EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
        }
        CopyOut(*settings);
        for (int i = 0; i < 7; ++i)
        {
            SCOPED_TRACE(i);
            ExpectMapping(m_controller->GetInputCCSettings().GetAt(i), i == c.item ? c.read : saved[i]);
        }
        EXPECT_TRUE(m_controller->GetAutomationSettings().GetAt(1).IsEnabled());

        // The user maps the last input at CC 33: only that item is written.
        m_controller->GetInputCCSettings().GetAt(6).SetEnabled(true);
        m_controller->GetInputCCSettings().GetAt(6).SetNumber(33);
        settings->SetInputCCSettings(m_controller->GetInputCCSettings());
        ASSERT_TRUE(settings->Save());
        const std::string written = ReadFile(m_file);
        std::string expected = text;
        const std::string oldItem = ElementIn(text, "inputCCSettings", "item6");
        std::string newItem = ReplaceIn(oldItem, oldItem, "<number>6</number>", "<number>33</number>");
        newItem = ReplaceIn(newItem, newItem, "<enabled>0</enabled>", "<enabled>1</enabled>");
        expected.replace(expected.find(oldItem), oldItem.size(), newItem);
        EXPECT_EQ(written, expected);
        EXPECT_EQ(log.Lines().size(), c.line[0] != '\0' ? 1u : 0u) << ::testing::PrintToString(log.Lines());

        // The next process reads every mapping the same way.
        auto next = MakeSettings(m_paths);
        next->Load();
        CMIDIController seen(7, 2);
        next->GetInputCCSettings(seen.GetInputCCSettings());
        for (int i = 0; i < 6; ++i)
            ExpectMapping(seen.GetInputCCSettings().GetAt(i), i == c.item ? c.read : saved[i]);
        ExpectMapping(seen.GetInputCCSettings().GetAt(6), {0, 33, true, -6, 61, linear});
    }
}

TEST_F(GlobalSettings, AValueThatDoesNotReadTakesItsFactoryValueAndIsSaidOncePerFile)
{
    // Each value of a mapping and of an automation setting, and the file's
    // own values: the item keeps its other values.
    struct SCase
    {
        const char* group;
        const char* from;
        const char* to;
        const char* path;
        const char* used;
    };
    const SCase cases[] = {
        {"inputCCSettings", "<channel>0</channel>", "<channel>3 </channel>", "", ""},
        {"inputCCSettings", "<channel>0</channel>", "<channel>1.5</channel>", "inputCCSettings/item1/channel",
         "0"},
        {"inputCCSettings", "<number>42</number>", "<number>42x</number>", "inputCCSettings/item1/number",
         "1"},
        {"inputCCSettings", "<enabled>1</enabled>", "<enabled>2</enabled>", "inputCCSettings/item1/enabled",
         "0"},
        {"inputCCSettings", "<enabled>1</enabled>", "<enabled>true</enabled>",
         "inputCCSettings/item1/enabled", "0"},
        {"inputCCSettings", "<max>11</max>", "<max>nan</max>", "inputCCSettings/item1/max", "11"},
        {"inputCCSettings", "<max>11</max>", "<max>1e40</max>", "inputCCSettings/item1/max", "11"},
        {"inputCCSettings", "<max>11</max>", "<max></max>", "inputCCSettings/item1/max", "11"},
        {"outputCCSettings", "<min>-1</min>", "<min>-1;</min>", "outputCCSettings/item1/min", "-1"},
        {"outputAutomationSettings", "<enabled>1</enabled>", "<enabled>1,0</enabled>",
         "outputAutomationSettings/item1/enabled", "0"},
    };
    Build(2, 2);
    CMIDIController edited(2, 2);
    m_settings->Load();
    m_settings->GetInputCCSettings(edited.GetInputCCSettings());
    edited.GetInputCCSettings().GetAt(1).SetEnabled(true);
    edited.GetInputCCSettings().GetAt(1).SetNumber(42);
    edited.GetAutomationSettings().GetAt(1).SetEnabled(true);
    m_settings->SetInputCCSettings(edited.GetInputCCSettings());
    m_settings->SetAutomationSettings(edited.GetAutomationSettings());
    ASSERT_TRUE(m_settings->Save());
    const std::string file = ReadFile(m_file);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.group) + " " + c.to);
        WriteFile(m_file, ReplaceIn(file, ElementIn(file, c.group, "item1"), c.from, c.to));
        CLogCatcher log;
        auto settings = MakeSettings(m_paths);
        settings->Load();
        settings->Reload();
        CopyOut(*settings);
        if (c.path[0] == '\0')
        {
            EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
            EXPECT_EQ(m_controller->GetInputCCSettings().GetAt(1).GetChannel(), 3);
            continue;
        }
        ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
        const std::string to = c.to;
        const std::string value = to.substr(to.find('>') + 1, to.rfind("</") - to.find('>') - 1);
        EXPECT_EQ(log.Lines()[0], "In the global settings \"" + m_file + "\", the value \"" + value +
                                      "\" of \"" + c.path + "\" cannot be read; the factory value \"" +
                                      c.used + "\" is used for it");
        const IMIDICCSetting& input = m_controller->GetInputCCSettings().GetAt(1);
        if (std::strcmp(c.group, "inputCCSettings") == 0)
        {
            EXPECT_EQ(input.IsEnabled(), std::strstr(c.path, "enabled") == nullptr);
            EXPECT_EQ(input.GetNumber(), std::strstr(c.path, "number") == nullptr ? 42 : 1);
            EXPECT_EQ(input.GetMax(), 11.0f);
        }
        EXPECT_EQ(m_controller->GetAutomationSettings().GetAt(1).IsEnabled(),
                  std::strcmp(c.group, "outputAutomationSettings") != 0);
    }
}

TEST_F(GlobalSettings, AFileRemovedOrEmptiedIsWrittenWholeFromWhatTheProcessHolds)
{
    Build(3, 2);
    m_settings->Load();
    CMIDIController edited(3, 2);
    m_settings->GetInputCCSettings(edited.GetInputCCSettings());
    m_settings->GetAutomationSettings(edited.GetAutomationSettings());
    edited.GetInputCCSettings().GetAt(2).SetEnabled(true);
    edited.GetInputCCSettings().GetAt(2).SetNumber(24);
    edited.GetAutomationSettings().GetAt(1).SetEnabled(true);
    m_settings->SetInputCCSettings(edited.GetInputCCSettings());
    m_settings->SetAutomationSettings(edited.GetAutomationSettings());
    ASSERT_TRUE(m_settings->Save());
    const std::vector<std::function<void()>> losses = {[&] { std::remove(m_file.c_str()); },
                                                       [&] { WriteFile(m_file, ""); }};
    for (std::size_t i = 0; i < losses.size(); ++i)
    {
        SCOPED_TRACE(i == 0 ? "removed" : "emptied");
        losses[i]();
        CLogCatcher log;
        m_settings->SetSkinFile((m_root / ("skin" + std::to_string(i) + ".xml")).c_str());
        int error = -1;
        ASSERT_TRUE(m_settings->Save(&error));
        EXPECT_EQ(error, 0);
        ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(log.Lines()[0],
                  "The global settings \"" + m_file +
                      "\" were missing or empty; they are written again whole from the settings "
                      "this process holds");
        // The process keeps its values, and so does the file.
        CopyOut(*m_settings);
        EXPECT_TRUE(m_controller->GetInputCCSettings().GetAt(2).IsEnabled());
        EXPECT_EQ(m_controller->GetInputCCSettings().GetAt(2).GetNumber(), 24);
        EXPECT_TRUE(m_controller->GetAutomationSettings().GetAt(1).IsEnabled());
        auto next = MakeSettings(m_paths);
        next->Load();
        CopyOut(*next);
        EXPECT_TRUE(m_controller->GetInputCCSettings().GetAt(2).IsEnabled());
        EXPECT_EQ(m_controller->GetInputCCSettings().GetAt(2).GetNumber(), 24);
        EXPECT_TRUE(m_controller->GetAutomationSettings().GetAt(1).IsEnabled());
        EXPECT_FALSE(m_controller->GetAutomationSettings().GetAt(0).IsEnabled());
        EXPECT_EQ(SkinFile(*next), m_root / ("skin" + std::to_string(i) + ".xml"));
    }
}

namespace
{

int& FsyncCalls()
{
    static int calls = 0;
    return calls;
}

// The first two fsyncs are interrupted by a signal.
int InterruptedFsync(int descriptor)
{
    if (++FsyncCalls() <= 2)
    {
        errno = EINTR;
        return -1;
    }
    return ::fsync(descriptor);
}

} // namespace

TEST_F(GlobalSettings, AnInterruptedFsyncIsTriedAgain)
{
    Build(1, 1);
    static const Platform::Files::SWriteCalls kCalls = {nullptr, &InterruptedFsync, nullptr, nullptr};
    FsyncCalls() = 0;
    Platform::Files::SetWriteCallsForTesting(&kCalls);
    m_settings->SetSkinFile((m_root / "mine.xml").c_str());
    int error = -1;
    const bool saved = m_settings->Save(&error);
    Platform::Files::SetWriteCallsForTesting(nullptr);
    EXPECT_TRUE(saved);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(FsyncCalls(), 3);
    EXPECT_NE(ReadFile(m_file).find(m_root / "mine.xml"), std::string::npos);
}

TEST_F(GlobalSettings, AFolderTheUserMayNotWriteIsSaidAsSuchWithOrWithoutALockFile)
{
    // The folder is root's and the save runs as another user (when the
    // tests run as root, who may write anything); without root, a folder
    // without write permission.
    Build(1, 1);
    const bool root = geteuid() == 0;
    const std::string lock = m_file + ".lock";
    for (const bool withLock : {false, true})
    {
        SCOPED_TRACE(withLock ? "with a lock file" : "without a lock file");
        std::remove(lock.c_str());
        if (withLock)
            WriteFile(lock, "");
        ASSERT_EQ(chmod(m_root.Path().c_str(), root ? 0755 : 0555), 0);
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            if (root && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(250);
            auto settings = MakeSettings(m_paths);
            settings->Load();
            settings->SetSkinFile((m_root / "mine.xml").c_str());
            int error = 0;
            if (settings->Save(&error))
                _exit(0);
            _exit(error > 0 && error < 250 ? error : 251);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_EQ(chmod(m_root.Path().c_str(), 0700), 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 250) << "could not become another user";
        EXPECT_EQ(WEXITSTATUS(status), EACCES) << std::strerror(WEXITSTATUS(status));
        EXPECT_EQ(Platform::Files::DescribeSaveError(WEXITSTATUS(status)),
                  "You may not write in its folder.");
        EXPECT_NE(access(m_file.c_str(), F_OK), 0) << "nothing written";
    }
}
