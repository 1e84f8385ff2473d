#pragma once

// Helpers of the VST effect tests: a configurable test DSP object, an
// in-process effect through the test host, temporary folders and copies of
// the plug-in libraries beside their data folders.

#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestHost/Host.h"
#include "Zarvo/Audio/DSP/Filters/BaseCoreDSPFilter.h"
#include "Zarvo/Audio/DSP/LegacyPresets.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/ProductInfo.h"
#include "ZarvoExt/VSTPlugin/VSTPlug.h"

namespace ZarvoTest
{

// A folder made for one test and removed with everything in it afterwards.
class CScratchFolder
{
public:
    CScratchFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/zarvo-vst-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr)
            m_path = buffer.data();
    }
    ~CScratchFolder() { Remove(); }
    // Removes the folder now; for a process that ends without unwinding
    // (a death test's child calling exit).
    void Remove()
    {
        if (!m_path.empty())
            nftw(m_path.c_str(), &RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
        m_path.clear();
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    static int RemoveEntry(const char* path, const struct stat*, int, FTW*) { return std::remove(path); }
    std::string m_path;
};

inline void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// Copies in the kernel: the plug-in libraries of a sanitizer build are tens
// of megabytes, and the end-to-end tests copy one for almost every case.
inline bool CopyFile(const std::string& from, const std::string& to)
{
    std::error_code error;
    return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
}

// A copy of a plug-in library in a scratch folder, named `name`.so, with an
// empty "<name> data" folder beside it (with a "Presets" folder inside).
class CInstalledPlugin
{
public:
    CInstalledPlugin(const std::string& library, const std::string& name) : m_name(name)
    {
        m_library = m_folder / (name + ".so");
        m_data = m_folder / (name + " data");
        EXPECT_TRUE(CopyFile(library, m_library)) << library;
        mkdir(m_data.c_str(), 0755);
        mkdir((m_data + "/Presets").c_str(), 0755);
    }
    const std::string& Library() const { return m_library; }
    const std::string& DataFolder() const { return m_data; }

private:
    CScratchFolder m_folder;
    std::string m_name;
    std::string m_library;
    std::string m_data;
};

using Zarvo::DataModel::Objects::CParamInfo;
using Zarvo::DataModel::Objects::IConstParamInfo;

// A DSP object whose shape the test chooses: `inputs` input parameters
// ("In0", ... from 0 to 10, default 1), `outputs` output parameters
// ("Out0", ... from 0 to 10) whose values are the matching input values (0
// without one), the given channel counts and `programs` built-in programs
// of kind 0 (program i sets every parameter to i % 10). Process multiplies
// every sample by input parameter 0 (1 without parameters).
class CTestDSP : public Zarvo::Audio::DSP::CBaseCoreDSPFilter
{
public:
    CTestDSP(int inputs, int outputs, int inChannels, int outChannels, int programs = 0,
             const std::vector<std::string>& outputNames = {})
        : m_processInfo(inChannels, outChannels), m_outputValues(outputs)
    {
        std::vector<CParamInfo> inputInfos;
        for (int i = 0; i < inputs; ++i)
            inputInfos.emplace_back(2, ("In" + std::to_string(i)).c_str(), "u", "", nullptr, 0.0f, 10.0f, 1.0f);
        Zarvo::CoreUtilities::TCollection<CParamInfo, IConstParamInfo> inputCollection(inputInfos.data(), inputs);
        SetInputParamInfos(inputCollection);

        std::vector<CParamInfo> outputInfos;
        for (int i = 0; i < outputs; ++i)
        {
            const std::string name = i < static_cast<int>(outputNames.size()) ? outputNames[i] : "Out" + std::to_string(i);
            outputInfos.emplace_back(2, name.c_str(), "v", "", nullptr, 0.0f, 10.0f, 0.0f);
        }
        Zarvo::CoreUtilities::TCollection<CParamInfo, IConstParamInfo> outputCollection(outputInfos.data(), outputs);
        GetOutputParamInfoCollection().CopyFrom(outputCollection);

        std::vector<Zarvo::Audio::DSP::CLegacyPreset> presets;
        for (int p = 0; p < programs; ++p)
        {
            Zarvo::Audio::DSP::CParamsValues values(inputs);
            for (int i = 0; i < inputs; ++i)
                values.SetValue(i, static_cast<float>(p % 10));
            presets.emplace_back(0, values, ("Program " + std::to_string(p)).c_str());
        }
        m_presets.reset(new Zarvo::Audio::DSP::CLegacyPresets(programs, presets.data()));
        m_params.assign(inputs, 1.0f);
    }
    // A copy (the effect's idle copy) counts its applications of values in
    // copySetParamsCalls, which it shares with the object it was copied
    // from.
    CTestDSP(const CTestDSP& other)
        : CBaseCoreDSPFilter(other), copySetParamsCalls(other.copySetParamsCalls), m_processInfo(other.m_processInfo),
          m_outputValues(other.m_outputValues), m_params(other.m_params), m_bCopy(true)
    {
    }

    Zarvo::Audio::DSP::IFilter* Clone() const override { return new CTestDSP(*this); }
    const Zarvo::DataModel::Objects::IConstProductInfo& GetInfo() const override
    {
        static const Zarvo::DataModel::Objects::CProductInfo info("Test DSP", "1.0", "", "");
        return info;
    }
    const Zarvo::Audio::DSP::IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    const Zarvo::Audio::DSP::ILegacyPresets& GetLegacyPresets() const override
    {
        return m_presets ? *m_presets : CBaseCoreDSPFilter::GetLegacyPresets();
    }
    void SetParams(const Zarvo::Audio::DSP::IConstParamsValues& values) override
    {
        for (int i = 0; i < values.GetCount() && i < static_cast<int>(m_params.size()); ++i)
            m_params[i] = values.GetValue(i);
        if (m_bCopy)
            ++*copySetParamsCalls;
        else
            ++setParamsCalls;
    }
    void Process(const Zarvo::Audio::DSP::IConstAudioStreams& inputs, Zarvo::Audio::DSP::IAudioStreams& outputs,
                 int n, const Zarvo::Audio::DSP::IParamsVariations* variations) override
    {
        if (variations != nullptr && variations->GetCount() > 0 && variations->Get(0).GetCount() > 0)
            SetParams(variations->Get(0));
        const float gain = m_params.empty() ? 1.0f : m_params[0];
        const int channels = inputs.GetCount() < outputs.GetCount() ? inputs.GetCount() : outputs.GetCount();
        for (int c = 0; c < channels; ++c)
        {
            const float* in = inputs.GetAt(c).GetData();
            float* out = outputs.GetAt(c).GetData();
            for (int k = 0; k < n && in != nullptr && out != nullptr; ++k)
                out[k] = in[k] * gain;
        }
    }
    void UpdateOutputValues() override
    {
        for (int k = 0; k < m_outputValues.GetCount(); ++k)
            m_outputValues.SetValue(k, k < static_cast<int>(m_params.size()) ? m_params[k] : 0.0f);
    }
    const Zarvo::Audio::DSP::IConstParamsValues& GetOutputValues() const override { return m_outputValues; }

    int setParamsCalls = 0;
    std::shared_ptr<int> copySetParamsCalls = std::make_shared<int>(0);

private:
    Zarvo::Audio::DSP::CProcessInfo m_processInfo;
    Zarvo::Audio::DSP::CParamsValues m_outputValues;
    std::vector<float> m_params;
    std::shared_ptr<Zarvo::Audio::DSP::CLegacyPresets> m_presets;
    bool m_bCopy = false;
};

// The shape of the DSP object that the next in-process entry builds.
struct STestDSPShape
{
    int inputs = 2;
    int outputs = 0;
    int inChannels = 2;
    int outChannels = 2;
    int programs = 0;
    std::vector<std::string> outputNames;
};

inline STestDSPShape& NextTestDSPShape()
{
    static STestDSPShape shape;
    return shape;
}

// The DSP object the last in-process entry built (owned by its effect).
inline CTestDSP*& LastTestDSP()
{
    static CTestDSP* dsp = nullptr;
    return dsp;
}

// An entry function for the test host: an effect over a CTestDSP of the
// shape in NextTestDSPShape, without editor.
inline AEffect* TestDSPEntry(audioMasterCallback master)
{
    const STestDSPShape& shape = NextTestDSPShape();
    CTestDSP* dsp =
        new CTestDSP(shape.inputs, shape.outputs, shape.inChannels, shape.outChannels, shape.programs, shape.outputNames);
    LastTestDSP() = dsp;
    ZarvoExt::VSTPlugin::CVSTPlug* effect =
        ZarvoExt::VSTPlugin::CreatePlugin(master, 0x74447370, dsp, nullptr, nullptr, nullptr, 20.0);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}

inline ZarvoExt::VSTPlugin::CVSTPlug& EffectOf(TestHost::Effect& effect)
{
    return *static_cast<ZarvoExt::VSTPlugin::CVSTPlug*>(static_cast<AudioEffect*>(effect.Record()->object));
}

// Creates an in-process effect over a test DSP of `shape`.
inline std::unique_ptr<TestHost::Effect> CreateTestEffect(TestHost::Host& host, const STestDSPShape& shape)
{
    NextTestDSPShape() = shape;
    std::string error;
    std::unique_ptr<TestHost::Effect> effect = host.Create(&TestDSPEntry, error);
    EXPECT_TRUE(effect) << error;
    return effect;
}

} // namespace ZarvoTest
