// The saved state of a skin model: what GetState takes from the persistent
// objects, the layout it is written with, what reading accepts and refuses,
// and what ApplyState writes back, resets and leaves alone.

#include "SkinModelRegistryFakes.h"

#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/MathRegistrations.h"
#include "Zarvo/Serialization/XmlDataObject.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace Zarvo;
using namespace SkinModelTest;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;
using DataModel::Objects::CParamInfo;
using Serialization::CXmlDataObject;
using SkinEngine::CSkinModel;

// A model as a skin would build it: persistent writable and read-only
// objects of every kind, one object that is registered but not persistent,
// and a link.
class CStateModel
{
public:
    CStateModel() : model(nullptr, nullptr, nullptr)
    {
        gain.GetEditableInfo().CopyFrom(CParamInfo(2, "Gain", "dB", "", nullptr, 0.0f, 10.0f, 3.0f, 1));
        gain.SetValue(3.0f);
        other.GetEditableInfo().CopyFrom(CParamInfo(2, "Other", "", "", nullptr, 0.0f, 10.0f, 1.0f, 1));
        other.SetValue(1.0f);
        curve.GetEditableInfo().SetYInfo(CParamInfo(2, "Y", "", "", nullptr, 0.0f, 1.0f, 0.5f, 1));
        curve.SetValue(curve.GetInfo().GetDefaultFunction());
        text.GetEditableInfo().SetDefault("hello");
        text.SetValue("hello");
        label.SetValue("label");

        model.AddParam("gain", gain, 31, false);
        model.AddParam("other", other, 1, false);
        model.AddConstParam("meter", meter, 1, false);
        model.AddCurve("curve", curve, 3, false);
        model.AddSurface("surface", surface, 1, false);
        model.AddString("text", text, 1, false);
        model.AddConstString("label", static_cast<SkinEngine::ModelTypes::ConstString&>(label), 1, false);
        model.AddCollection("items", items, false);
        model.KeepLink(link, false);
        for (const char* id : {"gain", "meter", "curve", "surface", "text", "label", "items"})
            EXPECT_TRUE(model.MakePersistent(id, true)) << id;
    }

    // Sets every object away from its default.
    void Change()
    {
        gain.SetValue(7.0f);
        other.SetValue(9.0f);
        meter.Set(0.5f);
        curve.SetValue(Math::CConstantFunction(0.25f));
        surface.SetValue(Math::CConstantBinaryFunction(0.75f));
        text.SetValue("world");
        label.SetValue("changed label");
        items.SetCount(4);
    }

    std::string Serialize() const
    {
        CXmlDataObject xml("Root");
        EXPECT_TRUE(model.Serialize(xml));
        char* buffer = nullptr;
        EXPECT_TRUE(xml.SaveToBuffer(buffer));
        std::string text(buffer);
        delete[] buffer;
        return text;
    }

    bool DeSerialize(const std::string& text)
    {
        CXmlDataObject xml("Root");
        EXPECT_TRUE(xml.LoadFromBuffer(text.c_str(), static_cast<unsigned int>(text.size())));
        return model.DeSerialize(xml);
    }

    CCaptureParam gain;
    CCaptureParam other;
    CFakeParam meter;
    CCaptureCurve curve;
    CFakeSurfaceProxy surface;
    CCaptureString text;
    CCaptureString label;
    CFakeCollection items{1};
    CFakeLink link;
    CSkinModel model;
};

class SkinModelState : public ::testing::Test
{
protected:
    void SetUp() override { Math::RegisterMathClasses(); }
};

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST_F(SkinModelState, RoundTripsThroughTheXmlDataObjectWithTheListLayout)
{
    CStateModel saved;
    saved.Change();
    const std::string text = saved.Serialize();

    for (const char* piece : {"<state>",
                              "<version>2</version>",
                              "<paramStates>",
                              "<paramCount>1</paramCount>",
                              "<param0>",
                              "<name>gain</name>",
                              "<curveStates>",
                              "<curveCount>1</curveCount>",
                              "<curve0>",
                              "<isNull>",
                              "<surfaceStates>",
                              "<surfaceCount>1</surfaceCount>",
                              "<surface0>",
                              "<stringStates>",
                              "<stringCount>2</stringCount>",
                              "<string0>",
                              "<string1>",
                              "<name>label</name>",
                              "<value>changed label</value>",
                              "<collectionCountStates>",
                              "<collectionCount>1</collectionCount>",
                              "<collection0>",
                              "<name>items.count</name>",
                              "<value>4</value>"})
    {
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    }
    // Read-only values and objects that are not persistent are not saved.
    EXPECT_EQ(text.find("<name>meter</name>"), std::string::npos);
    EXPECT_EQ(text.find("<name>other</name>"), std::string::npos);

    CStateModel restored;
    CRaiseCounter tracked(restored.model.GetTrackedChangedEvent());
    ASSERT_TRUE(restored.DeSerialize(text));
    EXPECT_FLOAT_EQ(restored.gain.GetValue(), 7.0f);
    EXPECT_FLOAT_EQ(restored.curve.GetValue().GetValue(0.1f), 0.25f);
    EXPECT_FLOAT_EQ(restored.surface.GetValue().GetValue(0.1f, 0.9f), 0.75f);
    EXPECT_STREQ(restored.text.GetValue(), "world");
    EXPECT_EQ(restored.items.GetCount(), 4);
    // A persistent read-only string is written but never restored.
    EXPECT_STREQ(restored.label.GetValue(), "label");
    EXPECT_FLOAT_EQ(restored.other.GetValue(), 1.0f);
    EXPECT_TRUE(restored.model.IsEnabled());
    EXPECT_GT(tracked.count, 0);
}

TEST_F(SkinModelState, AnEmptyStateResetsWritableValuesAndLeavesSurfacesAndCountsAlone)
{
    CStateModel model;
    model.Change();
    const CSkinModel::CState empty;
    model.model.ApplyState(empty);

    EXPECT_FLOAT_EQ(model.gain.GetValue(), 3.0f);
    EXPECT_FLOAT_EQ(model.curve.GetValue().GetValue(0.3f), 0.5f);
    EXPECT_STREQ(model.text.GetValue(), "hello");
    EXPECT_FLOAT_EQ(model.surface.GetValue().GetValue(0.1f, 0.9f), 0.75f);
    EXPECT_EQ(model.items.GetCount(), 4);
    EXPECT_STREQ(model.label.GetValue(), "changed label");
    EXPECT_FLOAT_EQ(model.meter.GetValue(), 0.5f);
    // Not persistent: untouched.
    EXPECT_FLOAT_EQ(model.other.GetValue(), 9.0f);
}

TEST_F(SkinModelState, LinksArePausedAndTheModelDisabledWhileAStateIsApplied)
{
    CStateModel model;
    model.model.SetEnabled(false);
    CSkinModel::CState state;
    state.paramStates.emplace_back("gain", 6.0f);

    struct CProbe : Core::ICommand
    {
        CStateModel* target;
        bool linkPaused = false;
        bool modelEnabled = true;
        int proxyUpdates = 0;
        void Execute() override
        {
            linkPaused = target->link.paused;
            modelEnabled = target->model.IsEnabled();
            proxyUpdates = target->surface.updates;
        }
    } probe;
    probe.target = &model;
    model.gain.GetValueChangedEvent().AddListener(&probe);

    model.model.ApplyState(state);
    model.gain.GetValueChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&probe));
    EXPECT_TRUE(probe.linkPaused);
    EXPECT_FALSE(probe.modelEnabled);
    EXPECT_EQ(probe.proxyUpdates, 1);
    EXPECT_EQ(model.link.pauseCalls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(model.model.IsEnabled());
    EXPECT_FLOAT_EQ(model.gain.GetValue(), 6.0f);
}

TEST_F(SkinModelState, EntriesThatNameNothingWritableAndPersistentAreSkipped)
{
    CStateModel model;
    CSkinModel::CState state;
    state.paramStates.emplace_back("other", 8.0f); // registered, not persistent
    state.paramStates.emplace_back("meter", 8.0f); // read-only
    state.paramStates.emplace_back("nothing", 8.0f);
    state.paramStates.emplace_back("gain", 42.0f); // clamped by the parameter
    state.stringStates.emplace_back("label", "new label");
    state.collectionCountStates.emplace_back("items.count", 6);
    state.collectionCountStates.emplace_back("items", 2); // "items" minus ".count" is not an identifier
    state.collectionCountStates.emplace_back("short", 3); // shorter than ".count": the empty identifier
    state.collectionCountStates.emplace_back("nothing.count", 3);
    model.model.ApplyState(state);

    EXPECT_FLOAT_EQ(model.other.GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(model.meter.GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(model.gain.GetValue(), 10.0f);
    EXPECT_STREQ(model.label.GetValue(), "label");
    EXPECT_EQ(model.items.GetCount(), 6);
    EXPECT_EQ(model.items.setCountCalls, 1);

    // The same count again is not set.
    model.model.ApplyState(state);
    EXPECT_EQ(model.items.setCountCalls, 1);
}

TEST_F(SkinModelState, AStreamOlderThanVersionTwoHasNoCollectionCounts)
{
    CStateModel saved;
    saved.Change();
    const std::string text = saved.Serialize();

    for (const std::string& older : {Replace(text, "<version>2</version>", "<version>1</version>"),
                                     Replace(text, "<version>2</version>", "")})
    {
        CStateModel restored;
        EXPECT_TRUE(restored.DeSerialize(older));
        EXPECT_FLOAT_EQ(restored.gain.GetValue(), 7.0f);
        EXPECT_EQ(restored.items.GetCount(), 1);
        EXPECT_EQ(restored.items.setCountCalls, 0);
    }
}

TEST_F(SkinModelState, OneUnreadableEntryMakesTheModelApplyNothing)
{
    CSkinModel::CState written;
    written.curveStates.emplace_back("first", new Math::CConstantFunction(1.0f));
    written.curveStates.emplace_back("second", new Math::CConstantFunction(2.0f));
    CXmlDataObject xml("Root");
    ASSERT_TRUE(xml.WriteObject("state", written));
    char* buffer = nullptr;
    ASSERT_TRUE(xml.SaveToBuffer(buffer));
    const std::string text(buffer);
    delete[] buffer;

    // The second curve's class is unknown to the object registry.
    const size_t second = text.find("<curve1>");
    ASSERT_NE(second, std::string::npos);
    const size_t type = text.find("<type>", second);
    const size_t typeEnd = text.find("</type>", type);
    std::string unknown = text;
    unknown.replace(type, typeEnd - type, "<type>{00000000-0000-0000-0000-000000000000}");

    CXmlDataObject read("Root");
    ASSERT_TRUE(read.LoadFromBuffer(unknown.c_str(), static_cast<unsigned int>(unknown.size())));
    CSkinModel::CState state;
    EXPECT_FALSE(read.ReadObject("state", state));
    ASSERT_EQ(state.curveStates.size(), 1u);
    EXPECT_STREQ(state.curveStates[0].GetName().GetString(), "first");

    // In a model's record the same failure applies nothing at all.
    CStateModel saved;
    saved.Change();
    std::string record = saved.Serialize();
    const size_t curveType = record.find("<type>", record.find("<curve0>"));
    record.replace(curveType, record.find("</type>", curveType) - curveType, "<type>{bogus}");
    CStateModel restored;
    EXPECT_FALSE(restored.DeSerialize(record));
    EXPECT_FLOAT_EQ(restored.gain.GetValue(), 3.0f);
    EXPECT_STREQ(restored.text.GetValue(), "hello");
    EXPECT_EQ(restored.link.pauseCalls, std::vector<bool>{});
}

TEST_F(SkinModelState, ACurveSavedWithoutFunctionReadsAsAFailure)
{
    CSkinModel::CState written;
    written.curveStates.emplace_back("none", nullptr);
    CXmlDataObject xml("Root");
    xml.WriteObject("state", written);
    CSkinModel::CState state;
    EXPECT_FALSE(xml.ReadObject("state", state));
    EXPECT_TRUE(state.curveStates.empty());
}

TEST_F(SkinModelState, AHugeStoredCountWithoutEntriesIsRefusedAtOnce)
{
    const std::string text =
        "<Root><state><version>2</version>"
        "<paramStates><paramCount>2147483647</paramCount></paramStates>"
        "<curveStates><curveCount>0</curveCount></curveStates>"
        "<surfaceStates><surfaceCount>0</surfaceCount></surfaceStates>"
        "<stringStates><stringCount>0</stringCount></stringStates>"
        "<collectionCountStates><collectionCount>0</collectionCount></collectionCountStates>"
        "</state></Root>";
    CStateModel model;
    model.Change();
    EXPECT_FALSE(model.DeSerialize(text));
    EXPECT_FLOAT_EQ(model.gain.GetValue(), 7.0f);
    EXPECT_EQ(model.link.pauseCalls, std::vector<bool>{});
}

TEST_F(SkinModelState, MissingStateOrListIsAFailure)
{
    CStateModel model;
    EXPECT_FALSE(model.DeSerialize("<Root><other/></Root>"));
    EXPECT_FALSE(model.DeSerialize("<Root><state><version>2</version></state></Root>"));
    EXPECT_FALSE(model.model.IsEnabled());
}

TEST_F(SkinModelState, AModelWithoutPersistentObjectsWritesFiveEmptyLists)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    CCaptureParam param;
    model.AddParam("p", param, 1, false);
    CSkinModel::CState state;
    state.paramStates.emplace_back("stale", 1.0f);
    model.GetState(state);
    EXPECT_TRUE(state.paramStates.empty());

    CXmlDataObject xml("Root");
    ASSERT_TRUE(model.Serialize(xml));
    char* buffer = nullptr;
    ASSERT_TRUE(xml.SaveToBuffer(buffer));
    const std::string text(buffer);
    delete[] buffer;
    for (const char* piece : {"<version>2</version>", "<paramCount>0</paramCount>",
                              "<curveCount>0</curveCount>", "<surfaceCount>0</surfaceCount>",
                              "<stringCount>0</stringCount>", "<collectionCount>0</collectionCount>"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
}

} // namespace
