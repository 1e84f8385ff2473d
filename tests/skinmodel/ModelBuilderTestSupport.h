#pragma once

// The setting of the model builder tests: a skin model on a manual timer
// provider, a parser and a builder logging into one memory log, MODEL files
// from the fixtures folder or written by the test into a temporary folder,
// and typed look-ups of the built objects.

#include "ManualTimerProvider.h"
#include "QueueInvoker.h"

#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/DataModel/Objects/CaptureObjectTypes.h"
#include "Zarvo/SkinEngine/Model/ModelObjectLookup.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"
#include "Zarvo/SkinEngine/Model/SkinModelFactory.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ModelBuilderTest
{

using namespace Zarvo::SkinEngine;
using namespace Zarvo::DataModel::Objects;
using Zarvo::CoreUtilities::CMemMessageLog;

inline std::string FixturePath(const std::string& name)
{
    return std::string(ZARVO_SKINMODEL_FIXTURES) + "/" + name;
}

// A private folder for the files a test writes; removed with the object.
class CScratchFolder
{
public:
    CScratchFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/zarvo model XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr)
            m_path = buffer.data();
    }
    ~CScratchFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    // Writes a MODEL file whose body is `body`; answers its path.
    std::string WriteModel(const std::string& body, const std::string& rootAttributes = "")
    {
        const std::string path = m_path + "/model" + std::to_string(m_nFiles++) + ".model";
        std::ofstream out(path);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MODEL" << rootAttributes << ">\n"
            << body << "\n</MODEL>\n";
        return path;
    }

private:
    std::string m_path;
    int m_nFiles = 0;
};

// A model and its builder, as a model file load makes them.
class ModelBuilderFixture : public ::testing::Test
{
protected:
    ModelBuilderFixture()
        : model(&timers, &invoker, &log), parser(&log), builder(&log, &parser, &model, nullptr)
    {
    }

    // Parses a file with every object wanted.
    bool Parse(const std::string& path) { return builder.ParseModel(path.c_str(), false); }
    bool ParseBody(const std::string& body, const std::string& rootAttributes = "")
    {
        return Parse(scratch.WriteModel(body, rootAttributes));
    }

    template <class T> T* Find(const char* id)
    {
        return FindModelObject<T>(model.GetAllObjects(), id, false);
    }
    ICaptureParam* Param(const char* id) { return Find<ICaptureParam>(id); }
    IConstCaptureParam* ConstParam(const char* id) { return Find<IConstCaptureParam>(id); }
    bool Has(const char* id) { return model.GetAllObjects().Find(id) != nullptr; }

    // The texts of one kind of message, in order.
    std::vector<std::string> Messages(int kind) const
    {
        std::vector<std::string> texts;
        for (const auto& entry : log.GetEntries())
        {
            if (entry.code == kind)
                texts.emplace_back(entry.text.GetString());
        }
        return texts;
    }
    std::vector<std::string> Errors() const { return Messages(0); }
    std::vector<std::string> Warnings() const { return Messages(1); }

    static std::string Text(const IConstCaptureParam& param)
    {
        char* text = nullptr;
        param.GetInfo().GetValueToText().ToText(text, param.GetValue());
        std::string copy = text != nullptr ? text : "";
        delete[] text;
        return copy;
    }

    CScratchFolder scratch;
    CMemMessageLog log;
    ZarvoTest::CManualTimerProvider timers;
    ZarvoTest::CQueueInvoker invoker;
    CSkinModel model;
    CSkinParser parser;
    CSkinModelFactory builder;
};

} // namespace ModelBuilderTest
