// The global settings reader on arbitrary "global.pref" files: the file is
// loaded over the factory defaults of a plug-in with six inputs and three
// outputs and saved; a file that cannot be read is not written over by that
// save (its bytes stay), and only the user's own save replaces it, keeping
// it beside as "global.pref.damaged". From then on, saving and loading
// changes nothing (the first save may normalise what it read, a skin path
// for instance): a second and a third settings object load the same skin
// file, mappings and automation settings.

#include "FuzzSupport.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Zarvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zarvo/Audio/Plugin/MIDIController.h"
#include "Zarvo/Serialization/XmlDataObject.h"

using namespace Zarvo;
using namespace Zarvo::Audio::Plugin;

namespace
{

constexpr int kInputs = 6;
constexpr int kOutputs = 3;

class CParamInfos : public Containers::TIConstVector<DataModel::Objects::IConstParamInfo>
{
public:
    explicit CParamInfos(int count)
    {
        for (int i = 0; i < count; ++i)
            m_infos.push_back(std::make_unique<DataModel::Objects::CParamInfo>(
                2, "p", "", "", nullptr, static_cast<float>(-i), static_cast<float>(10 * i + 1), 0.0f));
    }
    int GetCount() const override { return static_cast<int>(m_infos.size()); }
    const DataModel::Objects::IConstParamInfo& GetAt(int index) const override { return *m_infos[index]; }

private:
    std::vector<std::unique_ptr<DataModel::Objects::CParamInfo>> m_infos;
};

class CPaths : public CAudioPluginFilePathsBase
{
public:
    CPaths(const std::string& folder, const std::string& settings)
    {
        m_defaultSkinPath = (folder + "/Skins/default.xml").c_str();
        m_globalSettingsPath = settings.c_str();
    }
};

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The settings as an instance sees them, as text.
std::string Describe(const CAudioPluginDefaultSettings& settings)
{
    CMIDIController controller(kInputs, kOutputs);
    settings.GetInputCCSettings(controller.GetInputCCSettings());
    settings.GetOutputCCSettings(controller.GetOutputCCSettings());
    settings.GetAutomationSettings(controller.GetAutomationSettings());
    char* skin = nullptr;
    settings.GetSkinFile(skin);
    std::string text = skin != nullptr ? skin : "<null>";
    delete[] skin;
    Serialization::CXmlDataObject record("GlobalSettings");
    settings.Serialize(record);
    char* printed = nullptr;
    if (record.SaveToBuffer(printed))
    {
        text += printed;
        delete[] printed;
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& folder = ZarvoFuzz::CScratchFolder::Path();
    const std::string file = folder + "/global.pref";
    ZarvoFuzz::WriteBytes(file, data, size);

    static const CParamInfos inputs(kInputs);
    static const CParamInfos outputs(kOutputs);
    const CPaths paths(folder, file);

    CAudioPluginDefaultSettings first(&paths);
    first.SetParamInfos(inputs, outputs);
    first.Load();
    (void)Describe(first);
    Core::CCharString problem;
    if (first.GetFileProblem(problem))
    {
        int error = 0;
        ZARVO_FUZZ_CHECK(!first.Save(&error) && error == CAudioPluginDefaultSettings::kDamagedFileError,
                         "a file that cannot be read is not written over");
        ZARVO_FUZZ_CHECK(ReadBytes(file) == std::string(reinterpret_cast<const char*>(data), size),
                         "a file that cannot be read stays as it was");
        Core::CCharString kept;
        ZARVO_FUZZ_CHECK(first.SaveOverDamaged(&error, kept), "the user's own save replaces it");
        ZARVO_FUZZ_CHECK(ReadBytes(file + ".damaged") ==
                             std::string(reinterpret_cast<const char*>(data), size),
                         "the damaged file is kept beside");
    }
    else
    {
        ZARVO_FUZZ_CHECK(first.Save(), "the settings are saved");
    }

    CAudioPluginDefaultSettings second(&paths);
    second.SetParamInfos(inputs, outputs);
    second.Load();
    const std::string loaded = Describe(second);
    ZARVO_FUZZ_CHECK(second.Save(), "the settings are saved again");

    CAudioPluginDefaultSettings third(&paths);
    third.SetParamInfos(inputs, outputs);
    third.Load();
    const std::string reloaded = Describe(third);
    if (loaded != reloaded)
        std::fprintf(stderr, "loaded:\n%s\nreloaded:\n%s\n", loaded.c_str(), reloaded.c_str());
    ZARVO_FUZZ_CHECK(loaded == reloaded, "saved settings load back the same");
    return 0;
}
