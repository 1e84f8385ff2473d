// Factory presets: the built-in programs of the DSP object, and the
// programs of "factory.presets" when that file loads.

#include <gtest/gtest.h>

#include <set>

#include "BrannelEQ/BrannelEQ.h"
#include "FifoSupport.h"
#include "PluginCoreTestSupport.h"

using namespace ZarvoTest;
using PluginsFilters::CBrannelEQ;

namespace
{

std::vector<std::string> Names(Plugin::IPresets& presets)
{
    std::vector<std::string> names;
    for (int i = 0; i < presets.GetCount(); ++i)
        names.push_back(presets.GetAt(i).GetName());
    return names;
}

const char kThreePresetsWithAGap[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
    "<Presets><PresetCount>3</PresetCount>"
    "<Preset0><version>2</version><progName>First</progName><bypass>1</bypass>"
    "<inputParams><paramCount>3</paramCount><param0>5</param0><param1>6</param1><param2>7</param2></inputParams>"
    "</Preset0>"
    "<Preset2><version>2</version><progName>Third</progName></Preset2>"
    "</Presets>\n";

} // namespace

TEST(PluginPresets, WithoutAFileTheEqualiserOffersItsElevenPrograms)
{
    CConfigFolders folders;
    auto* filter = new CBrannelEQ();
    CConnectedCore rig(filter, *folders.config);
    Plugin::IPresets& presets = rig.core->GetPresets();
    ASSERT_EQ(presets.GetCount(), 11);
    std::vector<std::string> expected;
    for (int i = 0; i < 11; ++i)
        expected.push_back(filter->GetLegacyPresets().Get(i).GetName());
    EXPECT_EQ(Names(presets), expected);
    EXPECT_EQ(expected.front(), "Guitar Speaker");
}

TEST(PluginPresets, ApplyingABuiltInProgramSwitchesBypassOffAndSetsEveryValue)
{
    CConfigFolders folders;
    auto* filter = new CBrannelEQ();
    CConnectedCore rig(filter, *folders.config);
    rig.inputs->Param(0).SetValue(1.0f);

    rig.core->GetPresets().GetAt(1).Apply();

    const DSP::IConstParamsValues& program = filter->GetLegacyPresets().Get(1).GetValues();
    std::vector<float> expected{0.0f};
    for (int i = 0; i < 6; ++i)
        expected.push_back(program.GetValue(i));
    EXPECT_EQ(rig.inputs->Values(), expected);
    EXPECT_STREQ(rig.core->GetProgramName(), "High Pass");
}

TEST(PluginPresets, ARandomProgramRandomisesOnlyTheMarkedParametersAnewEachTime)
{
    STestFilterShape shape;
    shape.inputs = 4;
    const float fixed[] = {1, 2, 3, 4};
    const float marks[] = {0, 1, 0, 0};
    shape.presets.emplace_back(0, DSP::CParamsValues(4, fixed), "Fixed");
    shape.presets.emplace_back(1, DSP::CParamsValues(4, marks), "Dice");
    CConfigFolders folders;
    CConnectedCore rig(new CTestFilter(shape), *folders.config);
    Plugin::IPresets& presets = rig.core->GetPresets();
    ASSERT_EQ(Names(presets), (std::vector<std::string>{"Fixed", "Dice"}));

    presets.GetAt(0).Apply();
    std::set<float> drawn;
    for (int round = 0; round < 8; ++round)
    {
        presets.GetAt(1).Apply();
        const auto values = rig.inputs->Values();
        EXPECT_EQ(values[0], 0.0f);
        EXPECT_EQ(values[1], 1.0f);
        EXPECT_EQ(values[3], 3.0f);
        EXPECT_EQ(values[4], 4.0f);
        // Input 2 of the test DSP ranges from -20 to 20.
        EXPECT_GE(values[2], -20.0f);
        EXPECT_LE(values[2], 20.0f);
        drawn.insert(values[2]);
    }
    EXPECT_GT(drawn.size(), 1u);
    EXPECT_STREQ(rig.core->GetProgramName(), "Dice");
}

TEST(PluginPresets, ABuiltInProgramOnAnUnconnectedCoreOnlyNamesTheProgram)
{
    CConfigFolders folders;
    CConnectedCore rig(new CBrannelEQ(), *folders.config, nullptr, false);
    rig.core->GetPresets().GetAt(2).Apply();
    EXPECT_STREQ(rig.core->GetProgramName(), "Low Pass");
}

TEST(PluginPresets, FilePresetsFollowPresetCountEvenWhereAProgramIsMissing)
{
    for (const char* root : {"Presets", "Root"})
    {
        SCOPED_TRACE(root);
        CConfigFolders folders;
        std::string content = kThreePresetsWithAGap;
        if (std::string(root) == "Root")
        {
            content.replace(content.find("<Presets>"), 9, "<Root>");
            content.replace(content.find("</Presets>"), 10, "</Root>");
        }
        folders.WriteDataFile("Presets/factory.presets", content);
        CConnectedCore rig(new CTestFilter(), *folders.config);
        Plugin::IPresets& presets = rig.core->GetPresets();
        ASSERT_EQ(Names(presets), (std::vector<std::string>{"First", "", "Third"}));
        // The text stays the same from call to call.
        EXPECT_STREQ(presets.GetAt(0).GetName(), presets.GetAt(0).GetName());

        presets.GetAt(0).Apply();
        EXPECT_STREQ(rig.core->GetProgramName(), "First");
        EXPECT_EQ(rig.inputs->Values(), (std::vector<float>{1, 5, 6, 7}));

        presets.GetAt(1).Apply();
        EXPECT_STREQ(rig.core->GetProgramName(), "First") << "a missing program changes nothing";
        EXPECT_EQ(rig.inputs->Values(), (std::vector<float>{1, 5, 6, 7}));

        // A program with only a name falls back to the state's defaults.
        presets.GetAt(2).Apply();
        EXPECT_STREQ(rig.core->GetProgramName(), "Third");
        EXPECT_EQ(rig.inputs->Values(), (std::vector<float>{0, 0, 1, 2}));
    }
}

TEST(PluginPresets, UnusablePresetFilesAndCounts)
{
    struct SCase
    {
        const char* name;
        const char* content;
        int expectedCount;
    };
    const SCase cases[] = {
        {"no PresetCount", "<Presets><Preset0><progName>A</progName></Preset0></Presets>", 0},
        {"negative PresetCount", "<Presets><PresetCount>-4</PresetCount></Presets>", 0},
        {"huge PresetCount", "<Presets><PresetCount>2147483647</PresetCount></Presets>", Plugin::kMaxFactoryPresets},
        {"not XML", "this is no preset file", 3},
        {"truncated", "<Presets><PresetCount>2</PresetCount>", 3},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CConfigFolders folders;
        folders.WriteDataFile("Presets/factory.presets", c.content);
        STestFilterShape shape;
        for (const char* name : {"A", "B", "C"})
            shape.presets.emplace_back(0, DSP::CParamsValues(3), name);
        CConnectedCore rig(new CTestFilter(shape), *folders.config);
        EXPECT_EQ(rig.core->GetPresets().GetCount(), c.expectedCount);
        if (c.expectedCount == 3)
        {
            EXPECT_EQ(rig.core->GetFactoryPresetsDocument().FindChildElement("PresetCount"), nullptr)
                << "a failed load leaves the document empty";
        }
    }
}

TEST(PluginPresets, APipeInPlaceOfTheFactoryPresetsIsRefusedAtOnceForTheBuiltInPrograms)
{
    // The core reads factory.presets as it is made, inside VSTPluginMain: a
    // named pipe there, opened, would keep the host in fopen for ever.
    CConfigFolders folders;
    folders.WriteDataFile("Presets/placeholder", "");
    const std::string pipe = folders.dataFolder + "/Presets/factory.presets";
    ASSERT_TRUE(MakeFifo(pipe));
    STestFilterShape shape;
    for (const char* name : {"A", "B", "C"})
        shape.presets.emplace_back(0, DSP::CParamsValues(3), name);
    CFifoGuard guard(pipe);
    CConnectedCore rig(new CTestFilter(shape), *folders.config);
    EXPECT_TRUE(guard.Finish()) << "the core took " << guard.ElapsedMilliseconds() << " ms"
                                << (guard.Released() ? " and was released by the test" : "");
    EXPECT_EQ(Names(rig.core->GetPresets()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(rig.core->GetFactoryPresetsDocument().FindChildElement("PresetCount"), nullptr);
}

TEST(PluginPresets, BuiltInPresetsBeyondTheProgramsAreEmpty)
{
    CConfigFolders folders;
    CConnectedCore rig(new CBrannelEQ(), *folders.config);
    Plugin::CAudioPluginLegacyPreset beyond;
    beyond.SetCore(rig.core.get(), 11);
    EXPECT_STREQ(beyond.GetName(), "");
    const auto before = rig.inputs->Values();
    beyond.Apply();
    EXPECT_EQ(rig.inputs->Values(), before);
    EXPECT_STREQ(rig.core->GetProgramName(), "User");

    Plugin::CAudioPluginLegacyPreset loose;
    EXPECT_STREQ(loose.GetName(), "");
    loose.Apply();
}
