#include "Zarvo/Audio/Plugin/AudioPluginDefaultSettings.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Zarvo/CoreUtilities/FilePath.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Serialization/ContainerSerializers.h"
#include "Zarvo/Serialization/XmlDataObject.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

namespace
{

constexpr int kFileVersion = 2;
constexpr char kItemName[] = "item";
// Mappings of at most this many inputs all use channel 0 (any channel).
constexpr int kControllersPerChannel = 128;
constexpr int kChannelCount = 16;

constexpr std::memory_order kRelaxed = std::memory_order_relaxed;

int MinCount(int a, int b)
{
    return a < b ? a : b;
}

bool IsValidRefreshRate(double rate)
{
    return std::isfinite(rate) && rate > 0.0;
}

// Writes the document into a new file beside `path`, flushes it to the
// disk and renames it over `path`, so that `path` holds either the old or
// the new document, never a part of one.
bool SaveReplacing(const Serialization::CXmlDataObject& document, const char* path)
{
    Core::CCharString temporary(path);
    temporary.Append(".XXXXXX", true);
    std::unique_ptr<char[]> name(temporary.Duplicate());
    const int descriptor = mkstemp(name.get());
    if (descriptor < 0)
        return false;
    const bool written = document.SaveFile(name.get()) && fsync(descriptor) == 0;
    const bool closed = close(descriptor) == 0;
    if (written && closed && std::rename(name.get(), path) == 0)
        return true;
    unlink(name.get());
    return false;
}

} // namespace

CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath* paths)
    : m_skinFile(paths->GetDefaultSkinPath()), m_pDataPaths(paths), m_fRefreshRate(kDefaultRefreshRate),
      m_fDefaultRefreshRate(kDefaultRefreshRate), m_bRefreshRateStored(false)
{
    char* dataFolder = nullptr;
    GetPluginDataPath(dataFolder);
    m_dataFolder.Attach(dataFolder);
}

CAudioPluginDefaultSettings::~CAudioPluginDefaultSettings() = default;

void CAudioPluginDefaultSettings::SetParamInfos(const IConstParamInfoList& inputs,
                                                const IConstParamInfoList& outputs)
{
    {
        Core::CAutoLock lock(m_inputCCLock);
        m_inputParamInfos.CopyFrom(inputs);
        m_inputCCSettings.GetVector().SetSize(inputs.GetCount(), true);
        ResetInputCCSettings(m_inputCCSettings);
    }
    {
        Core::CAutoLock lock(m_outputCCLock);
        m_outputParamInfos.CopyFrom(outputs);
        m_outputCCSettings.GetVector().SetSize(outputs.GetCount(), true);
        ResetOutputCCSettings(m_outputCCSettings);
    }
    {
        Core::CAutoLock lock(m_automationLock);
        m_automationSettings.GetVector().SetSize(outputs.GetCount(), true);
        ResetAutomationSettings(m_automationSettings);
    }
}

void CAudioPluginDefaultSettings::Load()
{
    const char* path = m_pDataPaths->GetGlobalSettingsPath();
    if (path == nullptr || path[0] == '\0')
        return;

    Serialization::CXmlDataObject document("Root");
    {
        Core::CAutoLock lock(m_skinLock);
        m_skinFile = m_pDataPaths->GetDefaultSkinPath();
    }
    {
        Core::CAutoLock lock(m_inputCCLock);
        ResetInputCCSettings(m_inputCCSettings);
    }
    {
        Core::CAutoLock lock(m_outputCCLock);
        ResetOutputCCSettings(m_outputCCSettings);
    }
    {
        Core::CAutoLock lock(m_automationLock);
        ResetAutomationSettings(m_automationSettings);
    }
    m_fRefreshRate.store(m_fDefaultRefreshRate.load(kRelaxed), kRelaxed);
    m_bRefreshRateStored.store(false, kRelaxed);

    if (document.LoadFile(path))
        DeSerialize(document);
}

bool CAudioPluginDefaultSettings::Save()
{
    const char* path = m_pDataPaths->GetGlobalSettingsPath();
    if (path == nullptr || path[0] == '\0')
        return false;

    Serialization::CXmlDataObject document("GlobalSettings");
    // A record that is not whole (a mapping with an unknown curve) is still
    // worth keeping: the answer only tells whether the file was written.
    Serialize(document);
    return SaveReplacing(document, path);
}

void CAudioPluginDefaultSettings::SetSkinFile(const char* skinFile)
{
    Core::CAutoLock lock(m_skinLock);
    m_skinFile = skinFile;
}

void CAudioPluginDefaultSettings::SetInputCCSettings(const IConstMIDICCSettings& source)
{
    Core::CAutoLock lock(m_inputCCLock);
    CopyMIDICCSettings(source, m_inputCCSettings);
    m_inputCCChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::SetOutputCCSettings(const IConstMIDICCSettings& source)
{
    Core::CAutoLock lock(m_outputCCLock);
    CopyMIDICCSettings(source, m_outputCCSettings);
    m_outputCCChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::SetAutomationSettings(const IConstAutomationSettings& source)
{
    Core::CAutoLock lock(m_automationLock);
    const int count = MinCount(source.GetCount(), m_automationSettings.GetCount());
    for (int i = 0; i < count; ++i)
        m_automationSettings.GetAt(i).SetEnabled(source.GetAt(i).IsEnabled());
    m_automationChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::GetSkinFile(char*& skinFile) const
{
    Core::CAutoLock lock(m_skinLock);
    skinFile = m_skinFile.Duplicate();
}

void CAudioPluginDefaultSettings::GetInputCCSettings(IMIDICCSettings& destination) const
{
    Core::CAutoLock lock(m_inputCCLock);
    CopyMIDICCSettings(m_inputCCSettings, destination);
}

void CAudioPluginDefaultSettings::GetOutputCCSettings(IMIDICCSettings& destination) const
{
    Core::CAutoLock lock(m_outputCCLock);
    CopyMIDICCSettings(m_outputCCSettings, destination);
}

void CAudioPluginDefaultSettings::GetAutomationSettings(IAutomationSettings& destination) const
{
    Core::CAutoLock lock(m_automationLock);
    const int count = MinCount(destination.GetCount(), m_automationSettings.GetCount());
    for (int i = 0; i < count; ++i)
        destination.GetAt(i).SetEnabled(m_automationSettings.GetAt(i).IsEnabled());
}

void CAudioPluginDefaultSettings::GetDefaultSkinFile(char*& skinFile) const
{
    skinFile = Core::CCharString(m_pDataPaths->GetDefaultSkinPath()).Duplicate();
}

void CAudioPluginDefaultSettings::ResetCCSettings(IMIDICCSettings& target, const CParamInfos& infos,
                                                  int firstNumber)
{
    const int count = MinCount(target.GetCount(), infos.GetCount());
    int channel = 1;
    int number = firstNumber;
    for (int i = 0; i < count; ++i)
    {
        IMIDICCSetting& setting = target.GetAt(i);
        const DataModel::Objects::IConstParamInfo& info = infos.GetAt(i);
        setting.SetChannel(channel);
        setting.SetEnabled(false);
        setting.SetNumber(number);
        setting.SetMin(info.GetMin());
        setting.SetMax(info.GetMax());
        if (++number == kControllersPerChannel)
        {
            number = 0;
            if (++channel > kChannelCount)
                channel = 1;
        }
    }
}

void CAudioPluginDefaultSettings::ResetInputCCSettings(IMIDICCSettings& target) const
{
    const int count = MinCount(target.GetCount(), m_inputParamInfos.GetCount());
    if (count > kControllersPerChannel)
    {
        ResetCCSettings(target, m_inputParamInfos, 0);
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        IMIDICCSetting& setting = target.GetAt(i);
        const DataModel::Objects::IConstParamInfo& info = m_inputParamInfos.GetAt(i);
        setting.SetChannel(0);
        setting.SetEnabled(false);
        setting.SetNumber(i);
        setting.SetMin(info.GetMin());
        setting.SetMax(info.GetMax());
    }
}

void CAudioPluginDefaultSettings::ResetOutputCCSettings(IMIDICCSettings& target) const
{
    ResetCCSettings(target, m_outputParamInfos, 1);
}

void CAudioPluginDefaultSettings::ResetAutomationSettings(IAutomationSettings& target) const
{
    const int count = MinCount(target.GetCount(), m_outputParamInfos.GetCount());
    for (int i = 0; i < count; ++i)
        target.GetAt(i).SetEnabled(false);
}

Core::IEventProvider& CAudioPluginDefaultSettings::GetInputCCChangedEvent()
{
    return m_inputCCChangedEvent;
}

Core::IEventProvider& CAudioPluginDefaultSettings::GetOutputCCChangedEvent()
{
    return m_outputCCChangedEvent;
}

Core::IEventProvider& CAudioPluginDefaultSettings::GetAutomationChangedEvent()
{
    return m_automationChangedEvent;
}

Core::IEventProvider& CAudioPluginDefaultSettings::GetSkinChangedEvent()
{
    return m_skinChangedEvent;
}

double CAudioPluginDefaultSettings::GetRefreshRate() const
{
    return m_fRefreshRate.load(kRelaxed);
}

void CAudioPluginDefaultSettings::SetDefaultRefreshRate(double rate)
{
    m_fDefaultRefreshRate.store(rate, kRelaxed);
}

double CAudioPluginDefaultSettings::GetDefaultRefreshRate() const
{
    return m_fDefaultRefreshRate.load(kRelaxed);
}

bool CAudioPluginDefaultSettings::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", kFileVersion);
    {
        Core::CAutoLock lock(m_skinLock);
        CoreUtilities::CFilePath skinFile(m_skinFile.GetString());
        // An empty base would make every absolute path "relative".
        if (m_dataFolder.GetLength() > 0)
            skinFile.MakeRelative(m_dataFolder.GetString());
        result = stream.WriteString("skinFile", skinFile.GetString()) && result;
    }
    {
        Core::CAutoLock lock(m_inputCCLock);
        const Serialization::TVectorSerializer<CMIDICCSettingVector> items(m_inputCCSettings.GetVector(),
                                                                           kItemName);
        result = stream.WriteObject("inputCCSettings", items) && result;
    }
    {
        Core::CAutoLock lock(m_outputCCLock);
        const Serialization::TVectorSerializer<CMIDICCSettingVector> items(m_outputCCSettings.GetVector(),
                                                                           kItemName);
        result = stream.WriteObject("outputCCSettings", items) && result;
    }
    {
        Core::CAutoLock lock(m_automationLock);
        const Serialization::TVectorSerializer<CAutomationSettingVector> items(
            m_automationSettings.GetVector(), kItemName);
        result = stream.WriteObject("outputAutomationSettings", items) && result;
    }
    // The user's rate survives a save: it is written back when the file held
    // one, or when it is not the product's rate.
    const double rate = GetRefreshRate();
    if (m_bRefreshRateStored.load(kRelaxed) || rate != GetDefaultRefreshRate())
        result = stream.WriteDouble("outputRefreshRate", rate) && result;
    return result;
}

bool CAudioPluginDefaultSettings::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int version = 0;
    bool result = stream.ReadInt("version", version);

    char* skinText = nullptr;
    if (stream.ReadString("skinFile", skinText))
    {
        CoreUtilities::CFilePath skinFile(skinText);
        skinFile.MakeAbsolute(m_dataFolder.GetString());
        Core::CAutoLock lock(m_skinLock);
        m_skinFile = skinFile;
    }
    else
    {
        result = false;
    }
    delete[] skinText;

    {
        Core::CAutoLock lock(m_inputCCLock);
        Serialization::TVectorDeSerializer<CMIDICCSettingVector> items(m_inputCCSettings.GetVector(),
                                                                       kItemName);
        result = stream.ReadObject("inputCCSettings", items) && result;
    }
    {
        Core::CAutoLock lock(m_outputCCLock);
        Serialization::TVectorDeSerializer<CMIDICCSettingVector> items(m_outputCCSettings.GetVector(),
                                                                       kItemName);
        result = stream.ReadObject("outputCCSettings", items) && result;
    }
    {
        Core::CAutoLock lock(m_automationLock);
        if (version < kFileVersion)
        {
            ResetAutomationSettings(m_automationSettings);
        }
        else
        {
            Serialization::TVectorDeSerializer<CAutomationSettingVector> items(
                m_automationSettings.GetVector(), kItemName);
            result = stream.ReadObject("outputAutomationSettings", items) && result;
        }
    }

    double rate = 0.0;
    if (stream.ReadDouble("outputRefreshRate", rate) && IsValidRefreshRate(rate))
    {
        m_fRefreshRate.store(rate, kRelaxed);
        m_bRefreshRateStored.store(true, kRelaxed);
    }
    return result;
}

const char* CAudioPluginDefaultSettings::GetTypeId() const
{
    return Runtime::CLSID_CAudioPluginDefaultSettings;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
