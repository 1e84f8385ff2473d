// Script models are parsed on the message-loop thread while other threads
// parse their own files (as skins are parsed on the main thread).

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ManualTimerProvider.h"
#include "PluginCoreTestSupport.h"
#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"
#include "Zarvo/SkinEngine/Model/SkinModelFactory.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"

using namespace ZarvoTest;

TEST(PluginScriptModelThreads, CoresLoadTheirModelsWhileAnotherThreadParses)
{
    CConfigFolders folders;
    folders.WriteDataFile("Model/shared.model", "<MODEL id=\"shared\"><PARAM id=\"gain\" exposed=\"true\"/></MODEL>");
    folders.WriteDataFile("Model/model.model", "<MODEL><PARAM id=\"level\" min=\"-10\" max=\"10\"/>"
                                               "<PARAM_LINK from=\"dsp.input1\" to=\"level\"/></MODEL>");
    const std::string skinPath = folders.root / "skin.model";
    WriteFile(skinPath, "<MODEL><PARAM id=\"a\"/><PARAM id=\"b\"/><PARAM_LINK from=\"a\" to=\"b\"/></MODEL>");

    std::atomic<bool> stop{false};
    std::atomic<int> parsed{0};
    std::atomic<int> failed{0};
    std::thread parser([&]() {
        CManualTimerProvider timers;
        while (!stop.load() || parsed.load() < 3)
        {
            Zarvo::CoreUtilities::CMemMessageLog log;
            Zarvo::SkinEngine::CSkinModel model(&timers, nullptr, &log);
            Zarvo::SkinEngine::CSkinParser skinParser(&log);
            Zarvo::SkinEngine::CSkinModelFactory builder(&log, &skinParser, &model);
            if (!builder.ParseModel(skinPath.c_str(), true))
                ++failed;
            ++parsed;
        }
    });

    for (int round = 0; round < 5; ++round)
    {
        CConnectedCore first(new CTestFilter(), *folders.config);
        CConnectedCore second(new CTestFilter(), *folders.config);
        EXPECT_NE(first.core->GetPluginModel().GetModel(), nullptr);
        EXPECT_NE(second.core->GetPluginModel().GetModel(), nullptr);
        EXPECT_EQ(first.core->GetPluginModel().GetSharedModel(), second.core->GetPluginModel().GetSharedModel());
        // State written and read through the loop from this thread.
        Zarvo::Serialization::CXmlDataObject document("Preset");
        EXPECT_TRUE(first.core->Serialize(document));
        EXPECT_TRUE(second.core->DeSerialize(document));
    }
    stop = true;
    parser.join();
    EXPECT_EQ(failed.load(), 0);
}
