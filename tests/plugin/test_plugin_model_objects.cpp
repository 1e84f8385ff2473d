// The plug-in's objects in a skin model: the fixed names, the filter's say,
// the pause switches, the MIDI objects, the listeners, and objects passed
// from one model to another.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ManualTimerProvider.h"
#include "PluginCoreTestSupport.h"
#include "QueueInvoker.h"
#include "Zarvo/Audio/Plugin/PluginModelObjects.h"
#include "Zarvo/SkinEngine/Model/ModelObjectLookup.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"
#include "Zarvo/SkinEngine/Model/SkinModelExposure.h"

using namespace ZarvoTest;
using namespace Zarvo::SkinEngine;
using Param = ModelTypes::Param;
using ConstParam = ModelTypes::ConstParam;

namespace
{

// A connected core over a test DSP with three inputs, two outputs and one
// curve, and a skin model on a manual timer.
class PluginModelObjects : public testing::Test
{
protected:
    PluginModelObjects()
    {
        STestFilterShape shape;
        shape.outputs = 2;
        rig = std::make_unique<CConnectedCore>(new CTestFilter(shape), *folders.config);
        model = std::make_unique<CSkinModel>(&timers, nullptr, nullptr);
    }
    ~PluginModelObjects() override { model.reset(); }

    const Plugin::CGUIConnections& Record() { return rig->core->GetConnections(); }
    Zarvo::Runtime::IDynamicObject* Find(const char* id) { return model->GetAllObjects().Find(id); }
    template <class T> T* Get(const char* id) { return FindModelObject<T>(model->GetAllObjects(), id, false); }
    void Expose(const ISkinModelExposure* filter, Zarvo::Core::ICommand* first = nullptr,
                Zarvo::Core::ICommand* second = nullptr, Zarvo::Core::ICommand* third = nullptr,
                Zarvo::Core::ICommand* fourth = nullptr)
    {
        Plugin::ExposePluginObjects(Record(), *model, filter, first, second, third, fourth);
    }

    CConfigFolders folders;
    std::unique_ptr<CConnectedCore> rig;
    CManualTimerProvider timers;
    std::unique_ptr<CSkinModel> model;
};

class CCounter : public Zarvo::Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

} // namespace

TEST_F(PluginModelObjects, WithoutFilterEveryNameIsPublishedWithItsInfoAndDefault)
{
    Expose(nullptr);
    for (const char* id : {"dsp.input0", "dsp.input3", "dsp.input0.paused", "midi.input0.channel",
                           "midi.input3.enabled", "midi.output1.cc", "midi.last_message.channel",
                           "midi.last_message.cc"})
    {
        SCOPED_TRACE(id);
        EXPECT_NE(Find(id), nullptr);
        const std::string base(id);
        EXPECT_NE(Find((base + ".info").c_str()), nullptr);
        EXPECT_NE(Find((base + ".default").c_str()), nullptr);
        EXPECT_EQ(Find((base + ".min").c_str()), nullptr);
        EXPECT_EQ(Find((base + ".max").c_str()), nullptr);
    }
    EXPECT_NE(Get<ConstParam>("dsp.output1"), nullptr);
    EXPECT_EQ(Find("dsp.input4"), nullptr);
    EXPECT_EQ(Find("dsp.output2"), nullptr);
    EXPECT_NE(Find("midi.last_message"), nullptr);
    EXPECT_NE(Find("midi.last_message")->GetInterface(Zarvo::Runtime::IID_IRefreshTime), nullptr);

    // The proxies read through to the instance's objects.
    rig->inputs->Param(2).SetValue(-7.0f);
    EXPECT_EQ(Get<ConstParam>("dsp.input2")->GetValue(), -7.0f);
    Get<Param>("dsp.input1")->SetValue(4.0f);
    EXPECT_EQ(rig->inputs->Param(1).GetValue(), 4.0f);
}

TEST_F(PluginModelObjects, AFilterWantingOneOutputPublishesOnlyItAndTheLastMessageObject)
{
    CSkinModelExposure filter;
    filter.ExposeName("dsp.output1");
    Expose(&filter);
    EXPECT_NE(Get<ConstParam>("dsp.output1"), nullptr);
    int published = 0;
    std::unique_ptr<Zarvo::Containers::TIConstValueIterator<const char*>> ids(
        static_cast<const ISkinDynamicObjectsDictionary&>(model->GetAllObjects()).CreateIdsIterator());
    std::vector<std::string> names;
    for (ids->First(); !ids->IsEnd(); ids->Next())
        names.push_back(ids->Get());
    for (const std::string& name : names)
        published += name.rfind("dsp.", 0) == 0 || name.rfind("midi.", 0) == 0 ? 1 : 0;
    EXPECT_NE(std::find(names.begin(), names.end(), "midi.last_message"), names.end());
    EXPECT_EQ(published, 2) << testing::PrintToString(names);
}

TEST_F(PluginModelObjects, ACompanionAloneKeepsItsProxyAndPausesIt)
{
    CSkinModelExposure filter;
    filter.ExposeName("dsp.input1.paused");
    CCounter first;
    Expose(&filter, &first);
    EXPECT_EQ(Find("dsp.input1"), nullptr);
    Param* paused = Get<Param>("dsp.input1.paused");
    ASSERT_NE(paused, nullptr);
    EXPECT_EQ(paused->GetValue(), 0.0f);

    // The hidden proxy runs: a change reaches the first command on a tick.
    rig->inputs->Param(1).SetValue(3.0f);
    timers.Tick();
    EXPECT_EQ(first.count, 1);

    paused->SetValue(1.0f);
    EXPECT_EQ(paused->GetValue(), 1.0f);
    rig->inputs->Param(1).SetValue(5.0f);
    timers.Tick();
    EXPECT_EQ(first.count, 1) << "a paused proxy publishes nothing";
}

TEST_F(PluginModelObjects, MIDIObjectsCarryTheirParametersRangesAndUnits)
{
    // Input 2 of the test DSP ranges from -20 to 20 in "u".
    Expose(nullptr);
    Param* min = Get<Param>("midi.input2.min");
    ASSERT_NE(min, nullptr);
    EXPECT_EQ(min->GetInfo().GetMin(), -20.0f);
    EXPECT_EQ(min->GetInfo().GetMax(), 20.0f);
    EXPECT_STREQ(min->GetInfo().GetUnit(), "u");
    EXPECT_STREQ(min->GetInfo().GetName(), "In1 min");
    min->SetValue(12.0f);
    EXPECT_EQ(rig->core->GetMIDIController().GetInputCCSettings().GetAt(2).GetMin(), 12.0f);

    EXPECT_STREQ(Get<Param>("midi.input0.channel")->GetInfo().GetName(), "Bypass Channel");
    EXPECT_EQ(Get<Param>("midi.input0.channel")->GetInfo().GetMin(), 0.0f);
    EXPECT_EQ(Get<Param>("midi.output1.cc")->GetInfo().GetDefault(), 65.0f);
    EXPECT_STREQ(Get<Param>("midi.output1.cc")->GetInfo().GetName(), "Out1 CC");
    const ConstParam* channel = Get<ConstParam>("midi.last_message.channel");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetInfo().GetMin(), 1.0f);
    EXPECT_EQ(channel->GetInfo().GetMax(), 16.0f);
    EXPECT_EQ(channel->GetInfo().GetDefault(), 1.0f);
}

TEST_F(PluginModelObjects, ListenersHearTheirObjectsOnTheModelsTicks)
{
    CCounter first, second, third, fourth;
    Expose(nullptr, &first, &second, &third, &fourth);
    rig->inputs->Param(1).SetValue(2.0f);
    timers.Tick();
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(third.count, 0);

    rig->core->GetMIDIController().GetInputCCSettings().GetAt(0).SetEnabled(true);
    timers.Tick();
    // Every object of that mapping follows the mapping's change event
    // (channel, cc, min, max) and the enabled one its own.
    EXPECT_EQ(third.count, 5);
    EXPECT_EQ(fourth.count, 0);
    rig->core->GetMIDIController().GetOutputCCSettings().GetAt(1).SetNumber(3);
    timers.Tick();
    EXPECT_EQ(fourth.count, 4);
    EXPECT_EQ(first.count, 1 + 5 + 4);
}

TEST_F(PluginModelObjects, RecordsWithoutMIDIOrParametersPublishLess)
{
    Plugin::CGUIConnections record = Record();
    record.m_pMIDIController = nullptr;
    Plugin::ExposePluginObjects(record, *model, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(Find("dsp.input0"), nullptr);
    EXPECT_EQ(Find("midi.last_message"), nullptr);
    EXPECT_EQ(Find("midi.input0.channel"), nullptr);

    CSkinModel other(&timers, nullptr, nullptr);
    record.m_pInputParams = nullptr;
    Plugin::ExposePluginObjects(record, other, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(other.GetAllObjects().Find("dsp.output0"), nullptr);
}

TEST(PluginModelExport, ExposedObjectsAreAddedUnderTheSourcesName)
{
    CManualTimerProvider timers;
    CSkinModel source(&timers, nullptr, nullptr);
    CSkinModel target(&timers, nullptr, nullptr);
    auto* gain = new Objects::CCaptureParam();
    ASSERT_TRUE(source.AddParam("gain", *gain, 7, true));
    ASSERT_TRUE(source.Expose("gain"));

    source.SetName("shared");
    EXPECT_TRUE(Plugin::ExportModelObjects(target, source, nullptr));
    EXPECT_EQ(target.GetAllObjects().Find("shared.gain"), source.GetAllObjects().Find("gain"));
    EXPECT_FALSE(Plugin::ExportModelObjects(target, source, nullptr)) << "a second time the name is taken";

    source.SetName("");
    CSkinModelExposure filter;
    EXPECT_TRUE(Plugin::ExportModelObjects(target, source, &filter));
    EXPECT_EQ(target.GetAllObjects().Find("gain"), nullptr) << "the filter does not want it";
    filter.ExposeName("gain");
    EXPECT_TRUE(Plugin::ExportModelObjects(target, source, &filter));
    EXPECT_NE(target.GetAllObjects().Find("gain"), nullptr);
    target.RemoveObject("gain");
    target.RemoveObject("shared.gain");
}

TEST(PluginModelExport, ExposedObjectsCrossThreadsThroughProxies)
{
    CManualTimerProvider timers;
    CQueueInvoker sourceInvoker, targetInvoker;
    CSkinModel source(&timers, &sourceInvoker, nullptr);
    CSkinModel target(&timers, &targetInvoker, nullptr);
    auto* gain = new Objects::CCaptureParam();
    gain->GetEditableInfo().SetMax(10.0f);
    ASSERT_TRUE(source.AddParam("gain", *gain, 7, true));
    ASSERT_TRUE(source.Expose("gain"));
    source.SetName("shared");

    EXPECT_TRUE(Plugin::ExposeModelObjects(target, source, nullptr));
    Param* proxy = FindModelObject<Param>(target.GetAllObjects(), "shared.gain", false);
    ASSERT_NE(proxy, nullptr);
    EXPECT_NE(static_cast<Objects::IConstParamInfo*>(nullptr), &proxy->GetInfo());
    EXPECT_NE(target.GetAllObjects().Find("shared.gain"), source.GetAllObjects().Find("gain"));
    EXPECT_FALSE(Plugin::ExposeModelObjects(target, source, nullptr));
}
