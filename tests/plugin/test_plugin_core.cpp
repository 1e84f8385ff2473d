// The plug-in core of one instance: its parameters and settings when built,
// the once-per-process configuration, the global settings it follows, the
// sample rate and the publication clock.

#include <gtest/gtest.h>

#include <cmath>

#include "BrannelEQ/BrannelEQ.h"
#include "PluginCoreTestSupport.h"
#include "Zarvo/Audio/DSP/StereoFromMonoFilter.h"

using namespace ZarvoTest;
using Zarvo::Audio::DSP::IFilter;
using Zarvo::Audio::DSP::TStereoFromMonoFilter;
using PluginsFilters::CBrannelEQ;

namespace
{

std::string ParamValueText(const Objects::IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText().ToText(text, value);
    return Take(text);
}

struct SEqualiserCase
{
    const char* name;
    IFilter* (*make)();
    int channels;
};

const SEqualiserCase kEqualisers[] = {
    {"mono", []() -> IFilter* { return new CBrannelEQ(); }, 1},
    {"stereo", []() -> IFilter* { return new TStereoFromMonoFilter<CBrannelEQ>(); }, 2},
};

} // namespace

TEST(PluginCore, EqualiserCoresStartWithBypassFirstAndFollowTheGlobalSettings)
{
    for (const SEqualiserCase& equaliser : kEqualisers)
    {
        SCOPED_TRACE(equaliser.name);
        CConfigFolders folders;
        CConnectedCore rig(equaliser.make(), *folders.config);
        Plugin::CAudioPluginInternalsBase& core = *rig.core;

        const auto& inputs = core.GetInputParamInfos();
        ASSERT_EQ(inputs.GetCount(), 7);
        EXPECT_STREQ(inputs.GetAt(0).GetName(), "Bypass");
        EXPECT_EQ(inputs.GetAt(0).GetType(), 0);
        EXPECT_EQ(inputs.GetAt(0).GetMin(), 0.0f);
        EXPECT_EQ(inputs.GetAt(0).GetMax(), 1.0f);
        EXPECT_EQ(inputs.GetAt(0).GetDefault(), 0.0f);
        EXPECT_EQ(ParamValueText(inputs.GetAt(0), 0.0f), "Off");
        EXPECT_EQ(ParamValueText(inputs.GetAt(0), 1.0f), "On");
        EXPECT_STREQ(inputs.GetAt(1).GetName(), "Gain");
        EXPECT_STREQ(inputs.GetAt(6).GetName(), "High");
        EXPECT_EQ(core.GetOutputParamInfos().GetCount(), 0);

        EXPECT_EQ(core.GetMIDIController().GetInputCCSettings().GetCount(), 7);
        EXPECT_EQ(core.GetMIDIController().GetOutputCCSettings().GetCount(), 0);
        EXPECT_EQ(core.GetMIDIController().GetAutomationSettings().GetCount(), 0);
        EXPECT_TRUE(core.GetUseGlobalMIDIInput().GetValue());
        EXPECT_TRUE(core.GetUseGlobalMIDIOutput().GetValue());
        EXPECT_TRUE(core.GetUseGlobalAutomation().GetValue());
        EXPECT_STREQ(core.GetProgramName(), "User");
        EXPECT_EQ(core.GetHistoryManager().GetMaxCount(), 128);
        EXPECT_EQ(core.GetHistoryManager().GetCount(), 0);

        int in = 0, out = 0;
        core.GetChannelCounts(in, out);
        EXPECT_EQ(in, equaliser.channels);
        EXPECT_EQ(out, equaliser.channels);

        // The instance's mappings are copies of the global defaults.
        Plugin::CMIDICCSettings global;
        global.GetVector().SetSize(7, true);
        folders.config->GetDefaultSettings().GetInputCCSettings(global);
        EXPECT_EQ(Mappings(core.GetMIDIController().GetInputCCSettings()), Mappings(global));
    }
}

TEST(PluginCore, ConnectionsRecordReachesEveryPartOfTheInstance)
{
    CConfigFolders folders;
    CConnectedCore rig(new CBrannelEQ(), *folders.config);
    Plugin::CAudioPluginInternalsBase& core = *rig.core;
    const Plugin::CGUIConnections& record = core.GetConnections();

    EXPECT_EQ(record.GetProductInfo(), &core.GetProductInfo());
    EXPECT_EQ(record.GetProcessInfo(), &core.GetFilter().GetProcessInfo());
    EXPECT_EQ(record.GetInputParams(), rig.inputs.get());
    EXPECT_EQ(record.GetOutputParams(), rig.outputs.get());
    EXPECT_EQ(record.GetOutputCurves(), rig.curves.get());
    EXPECT_EQ(record.GetPluginModel(), &core.GetPluginModel());
    EXPECT_EQ(record.GetPluginState(), static_cast<Zarvo::Serialization::ISerializable*>(&core));
    EXPECT_EQ(record.GetHistoryManager(), &core.GetHistoryManager());
    EXPECT_EQ(record.GetMIDIController(), &core.GetMIDIController());
    EXPECT_EQ(record.GetDefaultSettings(), &folders.config->GetDefaultSettings());
    EXPECT_EQ(record.GetUseGlobalMIDIInput(), &core.GetUseGlobalMIDIInput());
    EXPECT_EQ(record.GetUseGlobalMIDIOutput(), &core.GetUseGlobalMIDIOutput());
    EXPECT_EQ(record.GetUseGlobalAutomation(), &core.GetUseGlobalAutomation());
    EXPECT_EQ(record.GetFactoryPresets(), &core.GetPresets());
    EXPECT_EQ(record.GetDataPaths(), &folders.config->GetDataPaths());

    core.Disconnect();
    EXPECT_FALSE(core.IsConnected());
    EXPECT_EQ(core.GetConnections().GetInputParams(), nullptr);
    core.Connect(*rig.inputs, *rig.outputs, *rig.curves);
    EXPECT_TRUE(core.IsConnected());
}

TEST(PluginCore, ChannelCountsFillAMissingSideAndDefaultToStereo)
{
    struct SCase
    {
        int inputs, outputs, expectedInputs, expectedOutputs;
    };
    const SCase cases[] = {{0, 2, 2, 2}, {1, 0, 1, 1}, {0, 0, 2, 2}, {1, 2, 1, 2}, {6, 4, 6, 4}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.inputs << " in, " << c.outputs << " out");
        const DSP::CProcessInfo info(c.inputs, c.outputs);
        int in = -1, out = -1;
        Plugin::GetIOCounts(info, in, out);
        EXPECT_EQ(in, c.expectedInputs);
        EXPECT_EQ(out, c.expectedOutputs);

        CConfigFolders folders;
        STestFilterShape shape;
        shape.inputChannels = c.inputs;
        shape.outputChannels = c.outputs;
        CConnectedCore rig(new CTestFilter(shape), *folders.config);
        rig.core->GetChannelCounts(in, out);
        EXPECT_EQ(in, c.expectedInputs);
        EXPECT_EQ(out, c.expectedOutputs);
    }
}

TEST(PluginCore, ADSPWithoutInputParametersStillHasBypass)
{
    CConfigFolders folders;
    STestFilterShape shape;
    shape.inputs = 0;
    CConnectedCore rig(new CTestFilter(shape), *folders.config);
    ASSERT_EQ(rig.core->GetInputParamInfos().GetCount(), 1);
    EXPECT_STREQ(rig.core->GetInputParamInfos().GetAt(0).GetName(), "Bypass");
    EXPECT_EQ(rig.core->GetMIDIController().GetInputCCSettings().GetCount(), 1);
}

TEST(PluginCore, ResumeAtANewRateFadesBypassOverTenMillisecondsAndKeepsTheDSPValues)
{
    CConfigFolders folders;
    auto* filter = new CTestFilter();
    CConnectedCore rig(filter, *folders.config);
    Plugin::CAudioPluginInternalsBase& core = *rig.core;

    core.SetSampleRate(48000.0, false);
    ASSERT_FALSE(filter->initCalls.empty());
    EXPECT_EQ(filter->initCalls.back().sampleRate, 48000.0);
    EXPECT_FALSE(filter->initCalls.back().resetParams);

    // A bypass switch runs 480 samples of cross-fade at 48 kHz.
    DSP::CFilterBypassManager& bypass = core.GetBypassManager();
    std::vector<float> in(480, 0.5f), out(480, 0.0f);
    DSP::CAudioStream inStream(in.data(), 480), outStream(out.data(), 480);
    DSP::CAudioStreams inputs(1, &inStream), outputs(1, &outStream);
    bypass.SetBypass(true);
    EXPECT_TRUE(bypass.IsFading());
    bypass.Process(*filter, inputs, outputs, 479, nullptr);
    EXPECT_TRUE(bypass.IsFading());
    bypass.Process(*filter, inputs, outputs, 1, nullptr);
    EXPECT_FALSE(bypass.IsFading());
    EXPECT_FALSE(bypass.IsActive());
}

TEST(PluginCore, EqualiserKeepsItsValuesAcrossAResume)
{
    CConfigFolders folders;
    auto* filter = new CBrannelEQ();
    CConnectedCore rig(filter, *folders.config);
    DSP::CParamsValues values(6);
    const float set[] = {-3.0f, 1234.0f, 2.0f, 6.0f, -6.0f, 3.0f};
    for (int i = 0; i < 6; ++i)
        values.SetValue(i, set[i]);
    filter->SetParams(values);
    filter->UpdateOutputData();
    std::unique_ptr<Zarvo::Math::IFunction> before(filter->GetCurveFunctions().GetValue(1).Clone());

    rig.core->SetSampleRate(48000.0, false);
    filter->UpdateOutputData();
    // The response at 1234 Hz is still the one of the values set, up to the
    // new rate's warping (a reset would have flattened the chain to 0 dB).
    const float response = filter->GetCurveFunctions().GetValue(1).GetValue(1234.0f);
    EXPECT_NEAR(response, before->GetValue(1234.0f), 0.5f);
    EXPECT_GT(std::fabs(response), 1.0f);
}

TEST(PluginCore, PublicationRunsOnTheCoreSyncUnlessTheDSPPacesItsOwn)
{
    struct SCase
    {
        const char* name;
        IFilter* (*make)();
        bool own;
    };
    const SCase cases[] = {
        {"stereo equaliser", []() -> IFilter* { return new TStereoFromMonoFilter<CBrannelEQ>(); }, false},
        {"mono equaliser", []() -> IFilter* { return new CBrannelEQ(); }, false},
        {"own sync", []() -> IFilter* {
             STestFilterShape shape;
             shape.ownOutputDataSync = true;
             return new CTestFilter(shape);
         },
         true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CConfigFolders folders;
        IFilter* filter = c.make();
        CConnectedCore rig(filter, *folders.config);
        Plugin::CAudioPluginInternalsBase& core = *rig.core;
        DSP::IOutputDataSync& sync = core.GetOutputDataSync();
        EXPECT_EQ(&sync == filter->GetOutputDataSync(), c.own);
        // The global settings' rate reached whichever sync is used.
        EXPECT_EQ(sync.GetRefreshRate(), 20.0);
        if (c.own)
        {
            auto& own = static_cast<DSP::COutputDataSync&>(sync);
            own.SetSampleRate(44100.0);
            own.Reset();
            core.AdvanceOutputDataSync(5000);
            EXPECT_EQ(own.GetCounter(), 0) << "the DSP advances its own sync";
            continue;
        }
        // At 44.1 kHz and 20 per second a publication is due every 2205
        // samples; the first one at once.
        EXPECT_TRUE(sync.NeedsSync());
        sync.Reset();
        core.AdvanceOutputDataSync(2204);
        EXPECT_FALSE(sync.NeedsSync());
        core.AdvanceOutputDataSync(1);
        EXPECT_TRUE(sync.NeedsSync());
    }
}

TEST(PluginCore, ConfigurationIsInitialisedByTheFirstCoreOnly)
{
    CConfigFolders folders;
    // A global settings file that maps bypass to channel 5.
    {
        CConnectedCore first(new CBrannelEQ(), *folders.config);
    }
    Plugin::CMIDICCSettings edited;
    edited.GetVector().SetSize(7, true);
    folders.config->GetDefaultSettings().GetInputCCSettings(edited);
    edited.GetAt(0).SetChannel(5);
    folders.config->GetDefaultSettings().SetInputCCSettings(edited);
    ASSERT_TRUE(folders.config->GetDefaultSettings().Save());

    CConfigFolders fresh;
    WriteFile(fresh.globalSettingsPath, ReadFile(folders.globalSettingsPath));
    CConnectedCore first(new CBrannelEQ(), *fresh.config);
    EXPECT_EQ(first.core->GetMIDIController().GetInputCCSettings().GetAt(0).GetChannel(), 5);

    // The file changes; a second core (with fewer parameters) neither reads
    // it again nor resizes the global defaults.
    std::string changed = ReadFile(fresh.globalSettingsPath);
    const auto at = changed.find("<channel>5</channel>");
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, 20, "<channel>9</channel>");
    WriteFile(fresh.globalSettingsPath, changed);

    STestFilterShape shape;
    shape.inputs = 2;
    CConnectedCore second(new CTestFilter(shape), *fresh.config);
    EXPECT_EQ(second.core->GetMIDIController().GetInputCCSettings().GetAt(0).GetChannel(), 5);

    Plugin::CMIDICCSettings probe;
    probe.GetVector().SetSize(10, true);
    for (int i = 0; i < 10; ++i)
        probe.GetAt(i).SetChannel(16);
    fresh.config->GetDefaultSettings().GetInputCCSettings(probe);
    for (int i = 0; i < 7; ++i)
        EXPECT_NE(probe.GetAt(i).GetChannel(), 16) << i;
    for (int i = 7; i < 10; ++i)
        EXPECT_EQ(probe.GetAt(i).GetChannel(), 16) << "the global defaults keep the first core's 7 entries";
}

TEST(PluginCore, GlobalDefaultChangesReachOnlyInstancesThatFollowThem)
{
    CConfigFolders folders;
    STestFilterShape shape;
    shape.outputs = 2;
    CConnectedCore following(new CTestFilter(shape), *folders.config);
    CConnectedCore own(new CTestFilter(shape), *folders.config);
    own.core->GetUseGlobalMIDIInput().SetValue(false);
    own.core->GetUseGlobalMIDIOutput().SetValue(false);
    own.core->GetUseGlobalAutomation().SetValue(false);
    const auto ownInputs = Mappings(own.core->GetMIDIController().GetInputCCSettings());
    const auto ownOutputs = Mappings(own.core->GetMIDIController().GetOutputCCSettings());
    const auto ownAutomation = Flags(own.core->GetMIDIController().GetAutomationSettings());

    Plugin::CAudioPluginDefaultSettings& settings = folders.config->GetDefaultSettings();
    Plugin::CMIDICCSettings inputs;
    inputs.GetVector().SetSize(4, true);
    settings.GetInputCCSettings(inputs);
    inputs.GetAt(2).SetNumber(99);
    inputs.GetAt(2).SetEnabled(true);
    settings.SetInputCCSettings(inputs);
    Plugin::CMIDICCSettings outputs;
    outputs.GetVector().SetSize(2, true);
    settings.GetOutputCCSettings(outputs);
    outputs.GetAt(1).SetChannel(12);
    settings.SetOutputCCSettings(outputs);
    Plugin::CAutomationSettings automation;
    automation.GetVector().SetSize(2, true);
    automation.GetAt(0).SetEnabled(true);
    automation.GetAt(1).SetEnabled(false);
    settings.SetAutomationSettings(automation);

    EXPECT_EQ(Mappings(following.core->GetMIDIController().GetInputCCSettings()), Mappings(inputs));
    EXPECT_EQ(Mappings(following.core->GetMIDIController().GetOutputCCSettings()), Mappings(outputs));
    EXPECT_EQ(Flags(following.core->GetMIDIController().GetAutomationSettings()), (std::vector<bool>{true, false}));
    EXPECT_EQ(Mappings(own.core->GetMIDIController().GetInputCCSettings()), ownInputs);
    EXPECT_EQ(Mappings(own.core->GetMIDIController().GetOutputCCSettings()), ownOutputs);
    EXPECT_EQ(Flags(own.core->GetMIDIController().GetAutomationSettings()), ownAutomation);
}

TEST(PluginCore, ProductInformationFallsBackToTheDSPObjects)
{
    CConfigFolders folders;
    const Objects::CProductInfo given("Given", "2.0", "c", "w");
    auto core = std::make_unique<Plugin::CAudioPluginInternalsBase>(new CTestFilter(), nullptr, nullptr, &given, 20.0,
                                                                    folders.config.get());
    EXPECT_STREQ(core->GetProductInfo().GetName(), "Given");
    EXPECT_NE(&core->GetProductInfo(), static_cast<const Objects::IConstProductInfo*>(&given)) << "a copy";

    auto plain = std::make_unique<Plugin::CAudioPluginInternalsBase>(new CTestFilter(), nullptr, nullptr, nullptr,
                                                                     20.0, folders.config.get());
    EXPECT_STREQ(plain->GetProductInfo().GetName(), "Test Filter");
}
