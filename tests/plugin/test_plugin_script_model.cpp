// The script models of an instance: "shared.model" and "model.model" loaded
// on the shared message-loop thread, the plug-in's objects published into
// the instance model, the models' state in the plug-in state, and the loop
// thread's life.

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>

#include "FifoSupport.h"
#include "PluginCoreTestSupport.h"
#include "Zarvo/SkinEngine/Model/ModelObjectLookup.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"

using namespace ZarvoTest;
using namespace Zarvo::SkinEngine;
using Zarvo::Serialization::CXmlBaseDataObject;
using Zarvo::Serialization::CXmlDataObject;

namespace
{

int ThreadCount()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task"))
    {
        while (dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.' ? 1 : 0;
        closedir(tasks);
    }
    return count;
}

// The identifiers of a model, read on the loop thread through the state
// machinery's thread: the test only reads after the loads have returned.
std::vector<std::string> Ids(ISkinModel& model)
{
    std::vector<std::string> ids;
    const ISkinDynamicObjectsDictionary& all = model.GetAllObjects();
    std::unique_ptr<Zarvo::Containers::TIConstValueIterator<const char*>> it(all.CreateIdsIterator());
    for (it->First(); !it->IsEnd(); it->Next())
        ids.push_back(it->Get());
    std::sort(ids.begin(), ids.end());
    return ids;
}

const char kInstanceModel[] = "<MODEL>"
                              "<PARAM id=\"level\" min=\"-20\" max=\"20\" default=\"0\" persistent=\"true\"/>"
                              "<PARAM_LINK from=\"dsp.input1\" to=\"level\"/>"
                              "</MODEL>";
const char kSharedModelXml[] = "<MODEL id=\"shared\">"
                               "<PARAM id=\"gain\" min=\"0\" max=\"10\" default=\"3\" exposed=\"true\"/>"
                               "</MODEL>";

Plugin::CAudioPluginModel& ScriptModel(CConnectedCore& rig)
{
    return rig.core->GetPluginModel();
}

} // namespace

TEST(PluginScriptModel, WithoutModelFilesNothingLoadsAndTheStateHoldsAnEmptyRecord)
{
    const int threads = ThreadCount();
    {
        CConfigFolders folders;
        CConnectedCore rig(new CTestFilter(), *folders.config);
        EXPECT_EQ(ScriptModel(rig).GetModel(), nullptr);
        EXPECT_EQ(ScriptModel(rig).GetSharedModel(), nullptr);
        CXmlDataObject document("Preset");
        EXPECT_TRUE(rig.core->Serialize(document));
        ASSERT_NE(document.FindChildElement("model"), nullptr);
        EXPECT_EQ(document.FindChildElement("model")->FirstChildElement(), nullptr);
    }
    EXPECT_EQ(ThreadCount(), threads) << "no loop thread was needed";
}

TEST(PluginScriptModel, InstanceModelGetsTheObjectsItNamesBeforeItsOwn)
{
    const int threads = ThreadCount();
    {
        CConfigFolders folders;
        folders.WriteDataFile("Model/model.model", kInstanceModel);
        CConnectedCore rig(new CTestFilter(), *folders.config);
        ISkinModel* model = ScriptModel(rig).GetModel();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(ScriptModel(rig).GetSharedModel(), nullptr);

        std::vector<std::string> plugin;
        for (const std::string& id : Ids(*model))
        {
            if (id.rfind("dsp.", 0) == 0 || id.rfind("midi.", 0) == 0)
                plugin.push_back(id);
        }
        EXPECT_EQ(plugin, (std::vector<std::string>{"dsp.input1", "midi.last_message"}));
        EXPECT_GT(ThreadCount(), threads) << "the loop thread runs";

        // The link was resolved: the parameter follows input 1 (-10..10) on
        // the loop's timers; its state lies under "model", then "model".
        CXmlDataObject document("Preset");
        EXPECT_TRUE(rig.core->Serialize(document));
        TiXmlElement* record = document.FindChildElement("model");
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->FirstChildElement("model"), nullptr);
        EXPECT_NE(record->FirstChildElement("model")->FirstChildElement("state"), nullptr);
    }
    EXPECT_EQ(ThreadCount(), threads) << "the last core ended the loop thread";
}

TEST(PluginScriptModel, ANamedModelsStateCarriesItsNameAndReadsBack)
{
    CConfigFolders folders;
    std::string named = kInstanceModel;
    named.replace(0, 7, "<MODEL id=\"mine\">");
    folders.WriteDataFile("Model/model.model", named);
    CConnectedCore rig(new CTestFilter(), *folders.config);
    ASSERT_NE(ScriptModel(rig).GetModel(), nullptr);

    CXmlDataObject document("Preset");
    EXPECT_TRUE(rig.core->Serialize(document));
    TiXmlElement* state = document.FindChildElement("model")->FirstChildElement("mine");
    ASSERT_NE(state, nullptr);

    // A state without the model's record leaves the model as it is; one
    // with it is applied.
    EXPECT_TRUE(rig.core->DeSerialize(CXmlDataObject("Preset")));
    EXPECT_TRUE(rig.core->DeSerialize(document));
}

TEST(PluginScriptModel, TwoCoresShareOneSharedModelReadOnce)
{
    CConfigFolders folders;
    folders.WriteDataFile("Model/shared.model", kSharedModelXml);
    folders.WriteDataFile("Model/model.model", "<MODEL><PARAM_LINK from=\"shared.gain\" to=\"own\"/>"
                                               "<PARAM id=\"own\" min=\"0\" max=\"10\"/></MODEL>");
    auto first = std::make_unique<CConnectedCore>(new CTestFilter(), *folders.config);
    ISkinModel* shared = ScriptModel(*first).GetSharedModel();
    ASSERT_NE(shared, nullptr);
    EXPECT_STREQ(shared->GetName(), "shared");
    ASSERT_NE(ScriptModel(*first).GetModel(), nullptr);
    const auto ids = Ids(*ScriptModel(*first).GetModel());
    EXPECT_NE(std::find(ids.begin(), ids.end(), "shared.gain"), ids.end());

    // The file is not read again: a broken file changes nothing now.
    folders.WriteDataFile("Model/shared.model", "<MODEL><BROKEN");
    auto second = std::make_unique<CConnectedCore>(new CTestFilter(), *folders.config);
    EXPECT_EQ(ScriptModel(*second).GetSharedModel(), shared);
    first.reset();
    EXPECT_EQ(ScriptModel(*second).GetSharedModel(), shared);
    second.reset();

    // Once both are gone the model is too: the broken file is read anew.
    CConnectedCore third(new CTestFilter(), *folders.config);
    EXPECT_EQ(ScriptModel(third).GetSharedModel(), nullptr);
}

TEST(PluginScriptModel, ASharedModelWithAnErrorIsDroppedAndTheInstanceModelStillLoads)
{
    CConfigFolders folders;
    folders.WriteDataFile("Model/shared.model", "<MODEL id=\"shared\"><PARAM_LINK from=\"nothing\" to=\"none\"/>"
                                                "</MODEL>");
    folders.WriteDataFile("Model/model.model", kInstanceModel);
    CConnectedCore rig(new CTestFilter(), *folders.config);
    EXPECT_EQ(ScriptModel(rig).GetSharedModel(), nullptr);
    ASSERT_NE(ScriptModel(rig).GetModel(), nullptr);
    for (const std::string& id : Ids(*ScriptModel(rig).GetModel()))
        EXPECT_NE(id.rfind("shared.", 0), 0u) << id;
}

TEST(PluginScriptModel, AnInstanceModelWithAnErrorIsDropped)
{
    CConfigFolders folders;
    folders.WriteDataFile("Model/model.model", "<MODEL><PARAM_LINK from=\"dsp.input99\" to=\"x\"/></MODEL>");
    CConnectedCore rig(new CTestFilter(), *folders.config);
    EXPECT_EQ(ScriptModel(rig).GetModel(), nullptr);
}

TEST(PluginScriptModel, PipesInPlaceOfTheModelFilesAreRefusedAtOnce)
{
    // The cores wait for the loads on the loop thread: a model file that
    // blocked would keep the host waiting with it.
    CConfigFolders folders;
    folders.WriteDataFile("Model/placeholder", "");
    const std::string shared = folders.dataFolder + "/Model/shared.model";
    const std::string own = folders.dataFolder + "/Model/model.model";
    ASSERT_TRUE(MakeFifo(shared));
    ASSERT_TRUE(MakeFifo(own));
    CFifoGuard sharedGuard(shared);
    CFifoGuard ownGuard(own);
    CConnectedCore rig(new CTestFilter(), *folders.config);
    EXPECT_TRUE(sharedGuard.Finish()) << sharedGuard.ElapsedMilliseconds() << " ms";
    EXPECT_TRUE(ownGuard.Finish()) << ownGuard.ElapsedMilliseconds() << " ms";
    EXPECT_EQ(ScriptModel(rig).GetSharedModel(), nullptr);
    EXPECT_EQ(ScriptModel(rig).GetModel(), nullptr);
}

TEST(PluginScriptModel, ConnectingAgainReloadsTheInstanceModel)
{
    CConfigFolders folders;
    folders.WriteDataFile("Model/model.model", kInstanceModel);
    CConnectedCore rig(new CTestFilter(), *folders.config);
    ISkinModel* before = ScriptModel(rig).GetModel();
    ASSERT_NE(before, nullptr);
    folders.WriteDataFile("Model/model.model", "<MODEL id=\"renamed\"/>");
    rig.core->Connect(*rig.inputs, *rig.outputs, *rig.curves);
    ISkinModel* after = ScriptModel(rig).GetModel();
    ASSERT_NE(after, nullptr);
    EXPECT_STREQ(after->GetName(), "renamed");

    rig.core->Disconnect();
    EXPECT_EQ(ScriptModel(rig).GetModel(), nullptr);
    EXPECT_EQ(ScriptModel(rig).GetSharedModel(), nullptr);
}
