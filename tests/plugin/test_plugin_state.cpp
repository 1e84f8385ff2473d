// The plug-in state: what a core writes, in which order, and what reading
// does with missing, older and foreign data.

#include <gtest/gtest.h>

#include "BrannelEQ/BrannelEQ.h"
#include "PluginCoreTestSupport.h"
#include "Zarvo/Serialization/MemDataObject.h"

using namespace ZarvoTest;
using PluginsFilters::CBrannelEQ;
using Zarvo::Serialization::CXmlDataObject;

namespace
{

// A core over a test DSP with six inputs and three outputs, with an editor.
class PluginState : public testing::Test
{
protected:
    PluginState()
    {
        STestFilterShape shape;
        shape.inputs = 6;
        shape.outputs = 3;
        gui = new CFakeGUI();
        rig = std::make_unique<CConnectedCore>(new CTestFilter(shape), *folders.config, gui);
    }

    Plugin::CAudioPluginInternalsBase& Core() { return *rig->core; }
    Plugin::CMIDIController& Controller() { return Core().GetMIDIController(); }
    Plugin::CAudioPluginDefaultSettings& Global() { return folders.config->GetDefaultSettings(); }

    std::vector<SMapping> GlobalInputs()
    {
        Plugin::CMIDICCSettings settings;
        settings.GetVector().SetSize(7, true);
        Global().GetInputCCSettings(settings);
        return Mappings(settings);
    }
    std::vector<SMapping> GlobalOutputs()
    {
        Plugin::CMIDICCSettings settings;
        settings.GetVector().SetSize(3, true);
        Global().GetOutputCCSettings(settings);
        return Mappings(settings);
    }
    std::vector<bool> GlobalAutomation()
    {
        Plugin::CAutomationSettings settings;
        settings.GetVector().SetSize(3, true);
        Global().GetAutomationSettings(settings);
        return Flags(settings);
    }

    // Moves the instance away from every default: name, bypass, values, own
    // settings.
    void ChangeEverything()
    {
        Core().SetProgramName("Changed");
        rig->inputs->Param(0).SetValue(1.0f);
        for (int i = 1; i < 7; ++i)
            rig->inputs->Param(i).SetValue(static_cast<float>(-i));
        Core().GetUseGlobalMIDIInput().SetValue(false);
        Core().GetUseGlobalMIDIOutput().SetValue(false);
        Core().GetUseGlobalAutomation().SetValue(false);
        Controller().GetInputCCSettings().GetAt(3).SetNumber(77);
        Controller().GetInputCCSettings().GetAt(3).SetEnabled(true);
        Controller().GetOutputCCSettings().GetAt(2).SetChannel(11);
        Controller().GetAutomationSettings().GetAt(1).SetEnabled(true);
        gui->skin = "custom";
    }

    bool Read(const std::string& text)
    {
        CXmlDataObject document("Preset");
        EXPECT_TRUE(document.LoadFromBuffer(text.c_str(), static_cast<unsigned int>(text.size())));
        return Core().DeSerialize(document);
    }

    CConfigFolders folders;
    CFakeGUI* gui = nullptr;
    std::unique_ptr<CConnectedCore> rig;
};

} // namespace

TEST_F(PluginState, DefaultInstanceWritesItsRecordsInOrder)
{
    CConfigFolders eqFolders;
    CConnectedCore eq(new CBrannelEQ(), *eqFolders.config);
    CXmlDataObject document("Preset");
    EXPECT_TRUE(eq.core->Serialize(document));

    EXPECT_EQ(ChildNames(document, "version"),
              (std::vector<std::string>{"version", "progName", "bypass", "inputParams", "MIDIInputDefault",
                                        "MIDIOutputDefault", "GUI", "model", "AutomationOutputDefault"}));
    int version = 0;
    EXPECT_TRUE(document.ReadInt("version", version));
    EXPECT_EQ(version, 2);
    EXPECT_EQ(document.FindChildElement("MIDIInputDefault")->GetText(), std::string("1"));
    EXPECT_EQ(document.FindChildElement("MIDIOutputDefault")->GetText(), std::string("1"));
    EXPECT_EQ(document.FindChildElement("AutomationOutputDefault")->GetText(), std::string("1"));
    EXPECT_EQ(document.FindChildElement("GUI")->FirstChildElement(), nullptr);
    EXPECT_EQ(document.FindChildElement("model")->FirstChildElement(), nullptr);

    // The equaliser's parameters in their own units (650 Hz, 1 octave...).
    const Zarvo::Serialization::CXmlBaseDataObject params(document.FindChildElement("inputParams"),
                                                          Zarvo::Serialization::kXmlElements);
    EXPECT_EQ(ChildNames(params, "paramCount"),
              (std::vector<std::string>{"paramCount", "param0", "param1", "param2", "param3", "param4", "param5"}));
    int count = 0;
    float frequency = 0.0f, bandwidth = 0.0f;
    params.ReadInt("paramCount", count);
    params.ReadFloat("param1", frequency);
    params.ReadFloat("param2", bandwidth);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(frequency, 650.0f);
    EXPECT_EQ(bandwidth, 1.0f);
}

TEST_F(PluginState, OwnSettingsAreWrittenOnlyWhenTheInstanceDoesNotFollowTheGlobalOnes)
{
    ChangeEverything();
    CXmlDataObject document("Preset");
    EXPECT_TRUE(Core().Serialize(document));
    EXPECT_EQ(ChildNames(document, "version"),
              (std::vector<std::string>{"version", "progName", "bypass", "inputParams", "MIDIInputDefault",
                                        "MIDIInputSettings", "MIDIOutputDefault", "MIDIOutputSettings", "GUI",
                                        "model", "AutomationOutputDefault", "AutomationOutputSettings"}));
    const Zarvo::Serialization::CXmlBaseDataObject inputs(document.FindChildElement("MIDIInputSettings"),
                                                          Zarvo::Serialization::kXmlElements);
    int settingCount = 0;
    inputs.ReadInt("settingCount", settingCount);
    EXPECT_EQ(settingCount, 7);
    EXPECT_NE(inputs.FindChildElement("setting6"), nullptr);
    EXPECT_EQ(document.FindChildElement("GUI")->FirstChildElement("skin")->GetText(), std::string("custom"));
}

TEST_F(PluginState, WriteAndReadBackRestoresTheInstance)
{
    ChangeEverything();
    const auto values = rig->inputs->Values();
    const auto inputs = Mappings(Controller().GetInputCCSettings());
    const auto outputs = Mappings(Controller().GetOutputCCSettings());
    const auto automation = Flags(Controller().GetAutomationSettings());
    CXmlDataObject document("Preset");
    ASSERT_TRUE(Core().Serialize(document));
    char* text = nullptr;
    ASSERT_TRUE(document.SaveToBuffer(text));
    const std::string saved = Take(text);

    // Back to a fresh state, then read.
    ASSERT_TRUE(Read("<Preset/>"));
    ASSERT_NE(rig->inputs->Values(), values);
    ASSERT_TRUE(Read(saved));

    EXPECT_STREQ(Core().GetProgramName(), "Changed");
    EXPECT_EQ(rig->inputs->Values(), values);
    EXPECT_FALSE(Core().GetUseGlobalMIDIInput().GetValue());
    EXPECT_FALSE(Core().GetUseGlobalMIDIOutput().GetValue());
    EXPECT_FALSE(Core().GetUseGlobalAutomation().GetValue());
    EXPECT_EQ(Mappings(Controller().GetInputCCSettings()), inputs);
    EXPECT_EQ(Mappings(Controller().GetOutputCCSettings()), outputs);
    EXPECT_EQ(Flags(Controller().GetAutomationSettings()), automation);
    EXPECT_EQ(gui->skin, "custom");

    // The same through an undo snapshot (an in-memory stream).
    Core().GetHistoryManager().SaveState();
    ASSERT_TRUE(Read("<Preset/>"));
    Core().GetHistoryManager().SaveState();
    Core().GetHistoryManager().Undo();
    EXPECT_EQ(rig->inputs->Values(), values);
    EXPECT_STREQ(Core().GetProgramName(), "Changed");
}

TEST_F(PluginState, EmptyDocumentGivesDefaultsEverywhere)
{
    ChangeEverything();
    gui->reads = 0;
    EXPECT_TRUE(Read("<Preset/>"));

    EXPECT_STREQ(Core().GetProgramName(), "Default");
    EXPECT_EQ(rig->inputs->Values(), (std::vector<float>{0, 0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(Core().GetUseGlobalMIDIInput().GetValue());
    EXPECT_TRUE(Core().GetUseGlobalMIDIOutput().GetValue());
    EXPECT_TRUE(Core().GetUseGlobalAutomation().GetValue());
    EXPECT_EQ(Mappings(Controller().GetInputCCSettings()), GlobalInputs());
    EXPECT_EQ(Mappings(Controller().GetOutputCCSettings()), GlobalOutputs());
    EXPECT_EQ(Flags(Controller().GetAutomationSettings()), GlobalAutomation());
    EXPECT_EQ(gui->reads, 1) << "the editor reads an empty record";
    EXPECT_EQ(gui->skin, "default");
}

TEST_F(PluginState, StoredParameterCountsOtherThanTheInstancesAreBridged)
{
    struct SCase
    {
        const char* name;
        std::string params;
        std::vector<float> expected;
    };
    const SCase cases[] = {
        {"three of six", "<paramCount>3</paramCount><param0>7</param0><param1>8</param1><param2>9</param2>",
         {0, 7, 8, 9, 3, 4, 5}},
        {"eight of six",
         "<paramCount>8</paramCount><param0>1</param0><param1>2</param1><param2>3</param2><param3>4</param3>"
         "<param4>5</param4><param5>6</param5><param6>7</param6><param7>8</param7>",
         {0, 1, 2, 3, 4, 5, 6}},
        {"a gap", "<paramCount>6</paramCount><param0>-5</param0><param2>-7</param2>", {0, -5, 1, -7, 3, 4, 5}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChangeEverything();
        EXPECT_TRUE(Read("<Preset><version>2</version><progName>P</progName><bypass>1</bypass><inputParams>" +
                         c.params + "</inputParams></Preset>"));
        std::vector<float> expected = c.expected;
        expected[0] = 1.0f;
        EXPECT_EQ(rig->inputs->Values(), expected);
    }
}

TEST_F(PluginState, OlderStatesFollowTheGlobalAutomationSettings)
{
    Core().GetUseGlobalAutomation().SetValue(false);
    Controller().GetAutomationSettings().GetAt(2).SetEnabled(true);
    const std::string stored = "<version>1</version><AutomationOutputDefault>0</AutomationOutputDefault>"
                               "<AutomationOutputSettings><settingCount>3</settingCount>"
                               "<setting0><enabled>1</enabled></setting0></AutomationOutputSettings>";
    EXPECT_TRUE(Read("<Preset>" + stored + "</Preset>"));
    EXPECT_TRUE(Core().GetUseGlobalAutomation().GetValue());
    EXPECT_EQ(Flags(Controller().GetAutomationSettings()), GlobalAutomation());

    // From version 2 on the same record is read; missing entries keep the
    // global values.
    std::string current = stored;
    current.replace(current.find("<version>1"), 10, "<version>2");
    EXPECT_TRUE(Read("<Preset>" + current + "</Preset>"));
    EXPECT_FALSE(Core().GetUseGlobalAutomation().GetValue());
    std::vector<bool> expected = GlobalAutomation();
    expected[0] = true;
    EXPECT_EQ(Flags(Controller().GetAutomationSettings()), expected);
}

TEST_F(PluginState, OwnMIDISettingsMissingFromTheStateKeepTheGlobalValues)
{
    ChangeEverything();
    EXPECT_TRUE(Read("<Preset><MIDIInputDefault>0</MIDIInputDefault></Preset>"));
    EXPECT_FALSE(Core().GetUseGlobalMIDIInput().GetValue());
    EXPECT_EQ(Mappings(Controller().GetInputCCSettings()), GlobalInputs());

    ChangeEverything();
    EXPECT_TRUE(Read("<Preset><MIDIOutputDefault>0</MIDIOutputDefault><MIDIOutputSettings>"
                     "<settingCount>1</settingCount><setting0><channel>14</channel><number>3</number>"
                     "</setting0></MIDIOutputSettings></Preset>"));
    EXPECT_FALSE(Core().GetUseGlobalMIDIOutput().GetValue());
    std::vector<SMapping> expected = GlobalOutputs();
    expected[0].channel = 14;
    expected[0].number = 3;
    EXPECT_EQ(Mappings(Controller().GetOutputCCSettings()), expected);
}

TEST_F(PluginState, AStateWithoutConnectionHoldsNoParametersAndAConnectedReaderResetsThem)
{
    CConfigFolders otherFolders;
    CConnectedCore unconnected(new CTestFilter(), *otherFolders.config, nullptr, false);
    CXmlDataObject document("Preset");
    EXPECT_TRUE(unconnected.core->Serialize(document));
    EXPECT_EQ(document.FindChildElement("bypass"), nullptr);
    EXPECT_EQ(document.FindChildElement("inputParams"), nullptr);
    EXPECT_NE(document.FindChildElement("GUI"), nullptr) << "an empty record without editor";

    ChangeEverything();
    EXPECT_TRUE(Core().DeSerialize(document));
    EXPECT_STREQ(Core().GetProgramName(), "User");
    EXPECT_EQ(rig->inputs->Values(), (std::vector<float>{0, 0, 1, 2, 3, 4, 5}));
}

TEST(PluginCoreLifecycle, EditorIsConnectedAndTakenApartInOrder)
{
    std::vector<std::string> journal;
    {
        CConfigFolders folders;
        CConnectedCore rig(new CTestFilter(), *folders.config, new CFakeGUI(&journal));
        EXPECT_EQ(journal, (std::vector<std::string>{"gui connected"}));
    }
    // Disconnect, then the core's destructor once more before deleting it.
    EXPECT_EQ(journal, (std::vector<std::string>{"gui connected", "gui disconnected", "gui disconnected",
                                                 "gui deleted"}));
}
