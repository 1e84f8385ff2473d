#include "Zarvo/Audio/Plugin/AudioPluginDefaultSettings.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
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

} // namespace

CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath* paths)
    : m_skinFile(paths->GetDefaultSkinPath()), m_pDataPaths(paths), m_fRefreshRate(kDefaultRefreshRate),
      m_fDefaultRefreshRate(kDefaultRefreshRate), m_bRefreshRateStored(false), m_changedGroups(0),
      m_bLoaded(false)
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
    m_changedGroups.store(0);

    m_bLoaded = document.LoadFile(path);
    if (m_bLoaded)
        DeSerialize(document);
}

bool CAudioPluginDefaultSettings::ReadFresh(std::unique_ptr<CAudioPluginDefaultSettings>& fresh) const
{
    fresh.reset(new CAudioPluginDefaultSettings(m_pDataPaths));
    // Copied out first: no lock of this object is held while the other
    // one's are taken.
    CParamInfos inputs;
    CParamInfos outputs;
    {
        Core::CAutoLock inputLock(m_inputCCLock);
        inputs.CopyFrom(m_inputParamInfos);
    }
    {
        Core::CAutoLock outputLock(m_outputCCLock);
        outputs.CopyFrom(m_outputParamInfos);
    }
    fresh->SetParamInfos(inputs, outputs);
    fresh->SetDefaultRefreshRate(GetDefaultRefreshRate());
    fresh->Load();
    return fresh->m_bLoaded;
}

std::string CAudioPluginDefaultSettings::GroupText(unsigned group) const
{
    Serialization::CXmlDataObject document("Group");
    switch (group)
    {
    case kSkinGroup: {
        Core::CAutoLock lock(m_skinLock);
        document.WriteString("skinFile", m_skinFile.GetString());
        break;
    }
    case kInputGroup: {
        Core::CAutoLock lock(m_inputCCLock);
        document.WriteObject("inputCCSettings", Serialization::TVectorSerializer<CMIDICCSettingVector>(
                                                    m_inputCCSettings.GetVector(), kItemName));
        break;
    }
    case kOutputGroup: {
        Core::CAutoLock lock(m_outputCCLock);
        document.WriteObject("outputCCSettings", Serialization::TVectorSerializer<CMIDICCSettingVector>(
                                                     m_outputCCSettings.GetVector(), kItemName));
        break;
    }
    default: {
        Core::CAutoLock lock(m_automationLock);
        document.WriteObject("outputAutomationSettings",
                             Serialization::TVectorSerializer<CAutomationSettingVector>(
                                 m_automationSettings.GetVector(), kItemName));
        break;
    }
    }
    char* text = nullptr;
    std::string result;
    if (document.SaveToBuffer(text))
        result = text;
    delete[] text;
    return result;
}

void CAudioPluginDefaultSettings::Adopt(const CAudioPluginDefaultSettings& fresh, unsigned keep, bool withRate)
{
    // Each group is copied out of `fresh` under its lock, then into this
    // object under this one's: the locks of the two objects are never held
    // together.
    if (!(keep & kSkinGroup) && GroupText(kSkinGroup) != fresh.GroupText(kSkinGroup))
    {
        char* skinFile = nullptr;
        fresh.GetSkinFile(skinFile);
        Core::CAutoLock lock(m_skinLock);
        m_skinFile.Attach(skinFile);
    }
    if (!(keep & kInputGroup) && GroupText(kInputGroup) != fresh.GroupText(kInputGroup))
    {
        CMIDICCSettings copy;
        copy.GetVector().SetSize(fresh.m_inputCCSettings.GetCount(), true);
        fresh.GetInputCCSettings(copy);
        Core::CAutoLock lock(m_inputCCLock);
        CopyMIDICCSettings(copy, m_inputCCSettings);
        m_inputCCChangedEvent.Notify();
    }
    if (!(keep & kOutputGroup) && GroupText(kOutputGroup) != fresh.GroupText(kOutputGroup))
    {
        CMIDICCSettings copy;
        copy.GetVector().SetSize(fresh.m_outputCCSettings.GetCount(), true);
        fresh.GetOutputCCSettings(copy);
        Core::CAutoLock lock(m_outputCCLock);
        CopyMIDICCSettings(copy, m_outputCCSettings);
        m_outputCCChangedEvent.Notify();
    }
    if (!(keep & kAutomationGroup) && GroupText(kAutomationGroup) != fresh.GroupText(kAutomationGroup))
    {
        CAutomationSettings copy;
        copy.GetVector().SetSize(fresh.m_automationSettings.GetCount(), true);
        fresh.GetAutomationSettings(copy);
        Core::CAutoLock lock(m_automationLock);
        const int count = MinCount(copy.GetCount(), m_automationSettings.GetCount());
        for (int i = 0; i < count; ++i)
            m_automationSettings.GetAt(i).SetEnabled(copy.GetAt(i).IsEnabled());
        m_automationChangedEvent.Notify();
    }
    if (!withRate)
        return;
    m_fRefreshRate.store(fresh.GetRefreshRate(), kRelaxed);
    m_bRefreshRateStored.store(fresh.m_bRefreshRateStored.load(kRelaxed), kRelaxed);
}

bool CAudioPluginDefaultSettings::Save(int* error)
{
    if (error != nullptr)
        *error = 0;
    const char* path = m_pDataPaths->GetGlobalSettingsPath();
    if (path == nullptr || path[0] == '\0')
    {
        if (error != nullptr)
            *error = ENOENT;
        return false;
    }
    std::lock_guard<std::mutex> fileLock(m_fileMutex);
    // What this process changed goes onto what the file holds now.
    const unsigned changed = m_changedGroups.exchange(0);
    std::unique_ptr<CAudioPluginDefaultSettings> fresh;
    const bool read = ReadFresh(fresh);
    Serialization::CXmlDataObject before("GlobalSettings");
    fresh->Serialize(before);
    fresh->Adopt(*this, kAllGroups & ~changed, false);
    Serialization::CXmlDataObject after("GlobalSettings");
    // A record that is not whole (a mapping with an unknown curve) is still
    // worth keeping: the answer only tells whether the file was written.
    fresh->Serialize(after);

    bool saved = true;
    char* beforeText = nullptr;
    char* afterText = nullptr;
    const bool same = before.SaveToBuffer(beforeText) && after.SaveToBuffer(afterText) &&
                      std::strcmp(beforeText, afterText) == 0;
    delete[] beforeText;
    delete[] afterText;
    if (!read || !same)
    {
        int failure = 0;
        saved = after.SaveFile(path, &failure);
        if (error != nullptr)
            *error = failure;
    }
    // Whatever the write's outcome, this process now holds what another
    // one saved; its own changes stay to be saved when the write failed.
    Adopt(*fresh, changed, true);
    if (!saved)
        m_changedGroups.fetch_or(changed);
    return saved;
}

void CAudioPluginDefaultSettings::Reload()
{
    const char* path = m_pDataPaths->GetGlobalSettingsPath();
    if (path == nullptr || path[0] == '\0')
        return;
    std::lock_guard<std::mutex> fileLock(m_fileMutex);
    std::unique_ptr<CAudioPluginDefaultSettings> fresh;
    ReadFresh(fresh);
    Adopt(*fresh, m_changedGroups.load(), true);
}

void CAudioPluginDefaultSettings::SetSkinFile(const char* skinFile)
{
    Core::CAutoLock lock(m_skinLock);
    m_skinFile = skinFile;
    m_changedGroups.fetch_or(kSkinGroup);
}

void CAudioPluginDefaultSettings::SetInputCCSettings(const IConstMIDICCSettings& source)
{
    Core::CAutoLock lock(m_inputCCLock);
    CopyMIDICCSettings(source, m_inputCCSettings);
    m_changedGroups.fetch_or(kInputGroup);
    m_inputCCChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::SetOutputCCSettings(const IConstMIDICCSettings& source)
{
    Core::CAutoLock lock(m_outputCCLock);
    CopyMIDICCSettings(source, m_outputCCSettings);
    m_changedGroups.fetch_or(kOutputGroup);
    m_outputCCChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::SetAutomationSettings(const IConstAutomationSettings& source)
{
    Core::CAutoLock lock(m_automationLock);
    const int count = MinCount(source.GetCount(), m_automationSettings.GetCount());
    for (int i = 0; i < count; ++i)
        m_automationSettings.GetAt(i).SetEnabled(source.GetAt(i).IsEnabled());
    m_changedGroups.fetch_or(kAutomationGroup);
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
