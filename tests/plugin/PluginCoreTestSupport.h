#pragma once

// Helpers of the plug-in core tests: a small configurable DSP object, the
// parameter objects that stand in for the host adapter's, a configuration
// over temporary folders and a core connected the way the host adapter
// connects it.

#include <memory>
#include <string>
#include <vector>

#include "PluginTestSupport.h"
#include "Zarvo/Audio/DSP/Filters/BaseCoreDSPFilter.h"
#include "Zarvo/Audio/DSP/LegacyPresets.h"
#include "Zarvo/Audio/DSP/OutputDataSync.h"
#include "Zarvo/Audio/DSP/ProcessInfo.h"
#include "Zarvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zarvo/Audio/Plugin/MTCaptureCurveFactory.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/ProductInfo.h"
#include "Zarvo/Serialization/XmlDataObject.h"

namespace ZarvoTest
{

namespace Plugin = Zarvo::Audio::Plugin;
namespace DSP = Zarvo::Audio::DSP;
namespace Objects = Zarvo::DataModel::Objects;

// What a test DSP object looks like.
struct STestFilterShape
{
    // Input parameter i ranges from -10 * (i + 1) to 10 * (i + 1), default i.
    int inputs = 3;
    int outputs = 0;
    int inputChannels = 1;
    int outputChannels = 1;
    bool ownOutputDataSync = false;
    std::vector<DSP::CLegacyPreset> presets;
};

// A DSP object that processes nothing, shaped by STestFilterShape, and that
// notes how it was initialised and which values it was given.
class CTestFilter : public DSP::CBaseCoreDSPFilter
{
public:
    explicit CTestFilter(const STestFilterShape& shape = STestFilterShape())
        : m_shape(shape), m_processInfo(shape.inputChannels, shape.outputChannels),
          m_presets(static_cast<int>(shape.presets.size()), shape.presets.empty() ? nullptr : shape.presets.data())
    {
        std::vector<Objects::CParamInfo> inputs;
        for (int i = 0; i < shape.inputs; ++i)
        {
            const float range = 10.0f * static_cast<float>(i + 1);
            inputs.emplace_back(2, ("In" + std::to_string(i)).c_str(), "u", "", nullptr, -range, range,
                                static_cast<float>(i));
        }
        Zarvo::CoreUtilities::TCollection<Objects::CParamInfo, Objects::IConstParamInfo> inputInfos(
            inputs.data(), static_cast<int>(inputs.size()));
        SetInputParamInfos(inputInfos);
        auto& outputs = GetOutputParamInfoCollection().GetVector();
        outputs.SetSize(shape.outputs, true);
        for (int j = 0; j < shape.outputs; ++j)
        {
            outputs[j] = Objects::CParamInfo(2, ("Out" + std::to_string(j)).c_str(), "", "", nullptr, 0.0f, 1.0f,
                                             0.0f);
        }
    }

    IFilter* Clone() const override { return new CTestFilter(m_shape); }
    const Objects::IConstProductInfo& GetInfo() const override
    {
        static const Objects::CProductInfo info("Test Filter", "1.0", "", "");
        return info;
    }
    const DSP::IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    const DSP::ILegacyPresets& GetLegacyPresets() const override { return m_presets; }
    void Process(const DSP::IConstAudioStreams&, DSP::IAudioStreams&, int, const DSP::IParamsVariations*) override
    {
    }
    void Init(const DSP::IConstParamsValues* setupValues, bool resetParams, double sampleRate) override
    {
        initCalls.push_back({sampleRate, resetParams});
        CBaseCoreDSPFilter::Init(setupValues, resetParams, sampleRate);
    }
    DSP::IOutputDataSync* GetOutputDataSync() override
    {
        return m_shape.ownOutputDataSync ? &m_ownSync : nullptr;
    }

    struct SInit
    {
        double sampleRate;
        bool resetParams;
    };
    std::vector<SInit> initCalls;
    DSP::COutputDataSync m_ownSync;

private:
    STestFilterShape m_shape;
    DSP::CProcessInfo m_processInfo;
    DSP::CLegacyPresets m_presets;
};

// Stored parameters over descriptions, seen as the host adapter's parameter
// objects (I: Plugin::ICaptureParam or Plugin::IConstCaptureParam). Each
// starts at its description's default.
template <class I> class TParamObjects : public Zarvo::Containers::TIVector<I>
{
public:
    explicit TParamObjects(const DSP::IParamInfos& infos)
    {
        for (int i = 0; i < infos.GetCount(); ++i)
        {
            auto param = std::make_unique<Objects::CCaptureParam>();
            param->GetEditableInfo().CopyFrom(infos.GetAt(i));
            param->SetValue(infos.GetAt(i).GetDefault());
            m_params.push_back(std::move(param));
        }
    }
    int GetCount() const override { return static_cast<int>(m_params.size()); }
    const I& GetAt(int index) const override { return *m_params[index]; }
    I& GetAt(int index) override { return *m_params[index]; }
    Objects::CCaptureParam& Param(int index) { return *m_params[index]; }
    std::vector<float> Values() const
    {
        std::vector<float> values;
        for (const auto& param : m_params)
            values.push_back(param->GetValue());
        return values;
    }

private:
    std::vector<std::unique_ptr<Objects::CCaptureParam>> m_params;
};

using CInputParamObjects = TParamObjects<Plugin::ICaptureParam>;
using COutputParamObjects = TParamObjects<Plugin::IConstCaptureParam>;
using CTestConfig = Plugin::TAudioPluginConfig<CTestDataPaths>;

// A data folder and a user folder for one test, and a configuration over
// them (its paths follow CTestDataPaths).
class CConfigFolders
{
public:
    CConfigFolders()
        : dataFolder(root / "data"), globalSettingsPath(root / "user/global.pref"),
          config(std::make_unique<CTestConfig>(dataFolder, globalSettingsPath))
    {
        mkdir(dataFolder.c_str(), 0700);
        mkdir((root / "user").c_str(), 0700);
    }

    // Writes a file under the data folder, creating its folder.
    void WriteDataFile(const std::string& relativePath, const std::string& content) const
    {
        const std::string path = dataFolder + "/" + relativePath;
        mkdir(path.substr(0, path.rfind('/')).c_str(), 0700);
        WriteFile(path, content);
    }

    CTemporaryFolder root;
    std::string dataFolder;
    std::string globalSettingsPath;
    std::unique_ptr<CTestConfig> config;
};

// A core with the objects the host adapter builds around it, connected in
// the adapter's order and taken apart in its order.
class CConnectedCore
{
public:
    CConnectedCore(DSP::IFilter* filter, Plugin::CAudioPluginInternalsBase::IStaticSettings& config,
                   Plugin::IPluginGUI* gui = nullptr, bool connect = true)
        : m_pFilter(filter)
    {
        filter->Init(nullptr, true, 44100.0);
        core = std::make_unique<Plugin::CAudioPluginInternalsBase>(filter, nullptr, gui, nullptr, 20.0, &config);
        inputs = std::make_unique<CInputParamObjects>(core->GetInputParamInfos());
        outputs = std::make_unique<COutputParamObjects>(core->GetOutputParamInfos());
        curves = std::make_unique<Plugin::CConstMTCaptureCurveFactories>(
            filter->GetCurveInfos(), filter->GetCurveFunctions(), core->GetLock());
        core->SetSampleRate(44100.0, true);
        if (connect)
            core->Connect(*inputs, *outputs, *curves);
    }

    ~CConnectedCore()
    {
        core->Disconnect();
        curves.reset();
        outputs.reset();
        inputs.reset();
        core.reset();
    }

    CConnectedCore(const CConnectedCore&) = delete;
    CConnectedCore& operator=(const CConnectedCore&) = delete;

    DSP::IFilter& Filter() { return *m_pFilter; }

    std::unique_ptr<Plugin::CAudioPluginInternalsBase> core;
    std::unique_ptr<CInputParamObjects> inputs;
    std::unique_ptr<COutputParamObjects> outputs;
    std::unique_ptr<Plugin::CConstMTCaptureCurveFactories> curves;

private:
    DSP::IFilter* m_pFilter;
};

// An editor object that writes one value ("skin") and notes what it is
// given.
class CFakeGUI : public Plugin::IPluginGUI
{
public:
    explicit CFakeGUI(std::vector<std::string>* journal = nullptr) : m_pJournal(journal) {}
    ~CFakeGUI() override { Note("deleted"); }

    void OnIdle() override {}
    void SetConnections(const Plugin::IPluginGUIConnections* connections) override
    {
        Note(connections != nullptr ? "connected" : "disconnected");
        connected = connections != nullptr;
    }
    bool Open(void*) override { return false; }
    void Close() override {}
    void SetVisible(bool) override {}
    void SetRect(int, int, int, int) override {}
    void Redraw() override {}
    void GetSize(int& width, int& height) const override { width = height = 0; }
    const char* GetText() const override { return ""; }
    void* GetNativeHandle() override { return nullptr; }
    Zarvo::Core::IEventProvider& GetSizeChangedEvent() override { return m_event; }
    Zarvo::Core::IEventProvider& GetStateChangedEvent() override { return m_event; }
    float GetOpacity() const override { return 1.0f; }
    Zarvo::Core::IEventProvider& GetOpacityChangedEvent() override { return m_event; }

    bool Serialize(Zarvo::Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteString("skin", skin.c_str());
    }
    // An empty record gives the default skin "default".
    bool DeSerialize(const Zarvo::Serialization::IReadDataStream& stream) override
    {
        ++reads;
        char* text = nullptr;
        skin = stream.ReadString("skin", text) ? Take(text) : std::string("default");
        return true;
    }

    std::string skin = "default";
    int reads = 0;
    bool connected = false;

private:
    void Note(const char* entry)
    {
        if (m_pJournal != nullptr)
            m_pJournal->push_back(std::string("gui ") + entry);
    }

    std::vector<std::string>* m_pJournal;
    Zarvo::Core::CEventProvider m_event;
};

// The names of the children of an XML data object's root, in order.
inline std::vector<std::string> ChildNames(const Zarvo::Serialization::CXmlBaseDataObject& object,
                                           const char* firstName)
{
    std::vector<std::string> names;
    for (TiXmlElement* child = object.FindChildElement(firstName); child != nullptr;
         child = child->NextSiblingElement())
        names.push_back(child->Value());
    return names;
}

// A MIDI input or output mapping's values, for comparisons.
struct SMapping
{
    int channel;
    int number;
    bool enabled;
    float min;
    float max;
    bool operator==(const SMapping& other) const
    {
        return channel == other.channel && number == other.number && enabled == other.enabled &&
               min == other.min && max == other.max;
    }
};

inline std::vector<SMapping> Mappings(const Zarvo::Containers::TIConstVector<Plugin::IMIDICCSetting>& settings)
{
    std::vector<SMapping> result;
    for (int i = 0; i < settings.GetCount(); ++i)
    {
        const Plugin::IMIDICCSetting& s = settings.GetAt(i);
        result.push_back({s.GetChannel(), s.GetNumber(), s.IsEnabled(), s.GetMin(), s.GetMax()});
    }
    return result;
}

inline std::vector<bool> Flags(const Zarvo::Containers::TIConstVector<Plugin::IAutomationSetting>& settings)
{
    std::vector<bool> result;
    for (int i = 0; i < settings.GetCount(); ++i)
        result.push_back(settings.GetAt(i).IsEnabled());
    return result;
}

} // namespace ZarvoTest
