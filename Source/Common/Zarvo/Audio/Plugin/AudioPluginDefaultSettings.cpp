#include "Zarvo/Audio/Plugin/AudioPluginDefaultSettings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "Platform/File/RegularFile.h"
#include "Platform/File/ReplaceFile.h"
#include "Platform/Log/Log.h"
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

// The exclusive advisory lock on "<file>.lock" that serialises the saves of
// all processes (and of the settings objects of one process: flock locks
// belong to an open file). The lock file holds nothing and stays.
class CSaveLock
{
public:
    CSaveLock(const std::string& file, int waitMs) : m_path(file + ".lock")
    {
        m_descriptor = open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
        if (m_descriptor < 0)
        {
            m_error = errno;
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (;;)
        {
            if (flock(m_descriptor, LOCK_EX | LOCK_NB) == 0)
                return;
            if (errno != EWOULDBLOCK && errno != EINTR)
            {
                m_error = errno;
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline)
            {
                m_error = ETIMEDOUT;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        close(m_descriptor);
        m_descriptor = -1;
    }
    ~CSaveLock()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }
    CSaveLock(const CSaveLock&) = delete;
    CSaveLock& operator=(const CSaveLock&) = delete;

    // 0 while held, else why not (ETIMEDOUT: the wait ran out).
    int Error() const { return m_error; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int m_descriptor = -1;
    int m_error = 0;
};

// Why a file that failed to load cannot be read; empty when it is missing
// or empty (nothing there to keep).
std::string DescribeUnreadable(const char* path)
{
    struct stat status;
    if (stat(path, &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::string() : std::strerror(errno);
    if (!S_ISREG(status.st_mode))
        return "it is not a regular file";
    if (status.st_size == 0)
        return std::string();
    Platform::Files::EOpenResult opened = Platform::Files::EOpenResult::kOpened;
    std::FILE* file = Platform::Files::OpenRegularFileStream(path, &opened);
    if (file == nullptr)
    {
        if (opened == Platform::Files::EOpenResult::kMissing)
            return std::string();
        return errno != 0 ? std::strerror(errno) : Platform::Files::DescribeOpenResult(opened);
    }
    std::string bytes;
    if (!Platform::Files::ReadAndClose(file, bytes))
        return "it could not be read";
    if (Serialization::CXmlDataObject::NestsDeeperThanLimit(bytes))
        return "its elements nest deeper than " + std::to_string(Serialization::CXmlDataObject::kMaxDepth) +
               " levels";
    return "it is not a well-formed XML document";
}

} // namespace

const CAudioPluginDefaultSettings::SGroup CAudioPluginDefaultSettings::kGroups[4] = {
    {kSkinGroup, &CAudioPluginDefaultSettings::m_skinLock, nullptr,
     [](CAudioPluginDefaultSettings& settings)
     { settings.m_skinFile = settings.m_pDataPaths->GetDefaultSkinPath(); },
     [](const CAudioPluginDefaultSettings& settings, Serialization::IWriteDataStream& stream)
     {
         CoreUtilities::CFilePath skinFile(settings.m_skinFile.GetString());
         // An empty base would make every absolute path "relative".
         if (settings.m_dataFolder.GetLength() > 0)
             skinFile.MakeRelative(settings.m_dataFolder.GetString());
         return stream.WriteString("skinFile", skinFile.GetString());
     },
     [](CAudioPluginDefaultSettings& settings, const Serialization::IReadDataStream& stream, int)
     {
         char* text = nullptr;
         const bool read = stream.ReadString("skinFile", text);
         if (read)
         {
             CoreUtilities::CFilePath skinFile(text);
             skinFile.MakeAbsolute(settings.m_dataFolder.GetString());
             settings.m_skinFile = skinFile;
         }
         delete[] text;
         return read;
     }},
    {kInputGroup, &CAudioPluginDefaultSettings::m_inputCCLock,
     &CAudioPluginDefaultSettings::m_inputCCChangedEvent,
     [](CAudioPluginDefaultSettings& settings) { settings.ResetInputCCSettings(settings.m_inputCCSettings); },
     [](const CAudioPluginDefaultSettings& settings, Serialization::IWriteDataStream& stream)
     {
         return stream.WriteObject("inputCCSettings", Serialization::TVectorSerializer<CMIDICCSettingVector>(
                                                          settings.m_inputCCSettings.GetVector(), kItemName));
     },
     [](CAudioPluginDefaultSettings& settings, const Serialization::IReadDataStream& stream, int)
     {
         Serialization::TVectorDeSerializer<CMIDICCSettingVector> items(
             settings.m_inputCCSettings.GetVector(), kItemName);
         return stream.ReadObject("inputCCSettings", items);
     }},
    {kOutputGroup, &CAudioPluginDefaultSettings::m_outputCCLock,
     &CAudioPluginDefaultSettings::m_outputCCChangedEvent,
     [](CAudioPluginDefaultSettings& settings)
     { settings.ResetOutputCCSettings(settings.m_outputCCSettings); },
     [](const CAudioPluginDefaultSettings& settings, Serialization::IWriteDataStream& stream)
     {
         return stream.WriteObject("outputCCSettings",
                                   Serialization::TVectorSerializer<CMIDICCSettingVector>(
                                       settings.m_outputCCSettings.GetVector(), kItemName));
     },
     [](CAudioPluginDefaultSettings& settings, const Serialization::IReadDataStream& stream, int)
     {
         Serialization::TVectorDeSerializer<CMIDICCSettingVector> items(
             settings.m_outputCCSettings.GetVector(), kItemName);
         return stream.ReadObject("outputCCSettings", items);
     }},
    {kAutomationGroup, &CAudioPluginDefaultSettings::m_automationLock,
     &CAudioPluginDefaultSettings::m_automationChangedEvent,
     [](CAudioPluginDefaultSettings& settings)
     { settings.ResetAutomationSettings(settings.m_automationSettings); },
     [](const CAudioPluginDefaultSettings& settings, Serialization::IWriteDataStream& stream)
     {
         return stream.WriteObject("outputAutomationSettings",
                                   Serialization::TVectorSerializer<CAutomationSettingVector>(
                                       settings.m_automationSettings.GetVector(), kItemName));
     },
     [](CAudioPluginDefaultSettings& settings, const Serialization::IReadDataStream& stream, int version)
     {
         // A file older than version 2 holds no automation settings.
         if (version < kFileVersion)
         {
             settings.ResetAutomationSettings(settings.m_automationSettings);
             return true;
         }
         Serialization::TVectorDeSerializer<CAutomationSettingVector> items(
             settings.m_automationSettings.GetVector(), kItemName);
         return stream.ReadObject("outputAutomationSettings", items);
     }},
};

CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath* paths)
    : m_skinFile(paths->GetDefaultSkinPath()), m_pDataPaths(paths), m_fRefreshRate(kDefaultRefreshRate),
      m_fDefaultRefreshRate(kDefaultRefreshRate), m_bRefreshRateStored(false), m_changedGroups(0)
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

void CAudioPluginDefaultSettings::ResetGroup(const SGroup& group)
{
    Core::CAutoLock lock(this->*group.lock);
    group.reset(*this);
}

bool CAudioPluginDefaultSettings::WriteGroup(const SGroup& group,
                                             Serialization::IWriteDataStream& stream) const
{
    // The locks are mutable members, which a pointer to member does not
    // carry.
    Core::CAutoLock lock(const_cast<CAudioPluginDefaultSettings*>(this)->*group.lock);
    return group.write(*this, stream);
}

std::string CAudioPluginDefaultSettings::GroupText(const SGroup& group) const
{
    Serialization::CXmlDataObject document("Group");
    WriteGroup(group, document);
    char* text = nullptr;
    std::string result;
    if (document.SaveToBuffer(text))
        result = text;
    delete[] text;
    return result;
}

void CAudioPluginDefaultSettings::CopyGroup(const SGroup& group, const CAudioPluginDefaultSettings& from)
{
    Serialization::CXmlDataObject values("Group");
    from.WriteGroup(group, values);
    Core::CAutoLock lock(this->*group.lock);
    group.read(*this, values, kFileVersion);
    if (group.event != nullptr)
        (this->*group.event).Notify();
}

void CAudioPluginDefaultSettings::Adopt(const CAudioPluginDefaultSettings& fresh, unsigned keep,
                                        bool withRate)
{
    for (const SGroup& group : kGroups)
        if (!(keep & group.flag) && GroupText(group) != fresh.GroupText(group))
            CopyGroup(group, fresh);
    if (!withRate)
        return;
    m_fRefreshRate.store(fresh.GetRefreshRate(), kRelaxed);
    m_bRefreshRateStored.store(fresh.m_bRefreshRateStored.load(kRelaxed), kRelaxed);
}

CAudioPluginDefaultSettings::EFileState CAudioPluginDefaultSettings::ReadFile(std::string& problem)
{
    problem.clear();
    const char* path = m_pDataPaths->GetGlobalSettingsPath();
    Serialization::CXmlDataObject document("Root");
    const bool loaded = document.LoadFile(path);
    if (!loaded)
    {
        problem = DescribeUnreadable(path);
        if (!problem.empty())
            return EFileState::kDamaged;
    }
    for (const SGroup& group : kGroups)
        ResetGroup(group);
    m_fRefreshRate.store(m_fDefaultRefreshRate.load(kRelaxed), kRelaxed);
    m_bRefreshRateStored.store(false, kRelaxed);
    if (!loaded)
        return EFileState::kMissing;
    DeSerialize(document);
    return EFileState::kRead;
}

void CAudioPluginDefaultSettings::NoteFileProblem(const std::string& problem)
{
    std::lock_guard<std::mutex> lock(m_problemMutex);
    if (!problem.empty() && problem != m_fileProblem)
    {
        const std::string line = std::string("Could not read the global settings \"") +
                                 m_pDataPaths->GetGlobalSettingsPath() + "\": " + problem +
                                 "; its settings are not used and the file is kept";
        Platform::Log::WriteLine(line.c_str());
    }
    m_fileProblem = problem;
}

bool CAudioPluginDefaultSettings::GetFileProblem(Core::CCharString& problem) const
{
    std::lock_guard<std::mutex> lock(m_problemMutex);
    problem = m_fileProblem.c_str();
    return !m_fileProblem.empty();
}

void CAudioPluginDefaultSettings::Load()
{
    const char* path = m_pDataPaths->GetGlobalSettingsPath();
    if (path == nullptr || path[0] == '\0')
        return;
    std::lock_guard<std::mutex> fileLock(m_fileMutex);
    std::string problem;
    if (ReadFile(problem) != EFileState::kDamaged)
        m_changedGroups.store(0);
    NoteFileProblem(problem);
}

CAudioPluginDefaultSettings::EFileState
CAudioPluginDefaultSettings::ReadFresh(std::unique_ptr<CAudioPluginDefaultSettings>& fresh,
                                       std::string& problem) const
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
    return fresh->ReadFile(problem);
}

bool CAudioPluginDefaultSettings::Save(int* error)
{
    return SaveFile(error, false, nullptr);
}

bool CAudioPluginDefaultSettings::SaveOverDamaged(int* error, Core::CCharString& keptCopy)
{
    return SaveFile(error, true, &keptCopy);
}

bool CAudioPluginDefaultSettings::SaveFile(int* error, bool overDamaged, Core::CCharString* keptCopy)
{
    if (error != nullptr)
        *error = 0;
    if (keptCopy != nullptr)
        *keptCopy = "";
    const char* path = m_pDataPaths->GetGlobalSettingsPath();
    if (path == nullptr || path[0] == '\0')
    {
        if (error != nullptr)
            *error = ENOENT;
        return false;
    }
    const auto fail = [&](int failure, const std::string& why)
    {
        const std::string line = std::string("Could not save the global settings to \"") + path +
                                 "\": " + (why.empty() ? std::string(std::strerror(failure)) : why);
        Platform::Log::WriteLine(line.c_str());
        if (error != nullptr)
            *error = failure;
        return false;
    };
    std::lock_guard<std::mutex> fileLock(m_fileMutex);
    // Held from the fresh read to the rename: another process's save in
    // between would be overwritten.
    const CSaveLock saveLock(path, kFileLockWaitMs);
    if (saveLock.Error() == ETIMEDOUT)
        return fail(ETIMEDOUT, "its lock \"" + saveLock.Path() + "\" stayed taken by another save for " +
                                   std::to_string(kFileLockWaitMs) + " ms");
    if (saveLock.Error() != 0)
        return fail(saveLock.Error(), "its lock \"" + saveLock.Path() +
                                          "\" cannot be taken: " + std::strerror(saveLock.Error()));

    // What this process changed goes onto what the file holds now.
    std::unique_ptr<CAudioPluginDefaultSettings> fresh;
    std::string problem;
    const EFileState state = ReadFresh(fresh, problem);
    NoteFileProblem(problem);
    const unsigned ownChanges = m_changedGroups.load();
    unsigned changed = ownChanges;
    if (state == EFileState::kDamaged)
    {
        if (!overDamaged)
            return fail(kDamagedFileError, "the file there cannot be read (" + problem + ") and is kept");
        const std::string copy = std::string(path) + ".damaged";
        if (const int kept = Platform::Files::KeepCopy(path, copy.c_str()))
            return fail(kept, "the file there cannot be read and could not be kept as \"" + copy +
                                  "\": " + std::strerror(kept));
        if (keptCopy != nullptr)
            *keptCopy = copy.c_str();
        // Nothing of the file can be kept: it gets what this process holds.
        changed = kAllGroups;
    }
    m_changedGroups.fetch_and(~ownChanges);

    Serialization::CXmlDataObject before("GlobalSettings");
    fresh->Serialize(before);
    fresh->Adopt(*this, kAllGroups & ~changed, state == EFileState::kDamaged);
    Serialization::CXmlDataObject after("GlobalSettings");
    // A record that is not whole (a mapping with an unknown curve) is still
    // worth keeping: the answer only tells whether the file was written.
    fresh->Serialize(after);

    char* beforeText = nullptr;
    char* afterText = nullptr;
    const bool same = before.SaveToBuffer(beforeText) && after.SaveToBuffer(afterText) &&
                      std::strcmp(beforeText, afterText) == 0;
    delete[] beforeText;
    delete[] afterText;
    int failure = 0;
    if (state != EFileState::kRead || !same)
        after.SaveFile(path, &failure);
    // Whatever the write's outcome, this process now holds what another
    // one saved; its own changes stay to be saved when the write failed.
    Adopt(*fresh, changed, true);
    if (failure == 0)
    {
        NoteFileProblem(std::string());
        return true;
    }
    m_changedGroups.fetch_or(ownChanges);
    if (failure == EPERM)
        return fail(failure, "the file is write-protected");
    return fail(failure, std::string());
}

void CAudioPluginDefaultSettings::Reload()
{
    const char* path = m_pDataPaths->GetGlobalSettingsPath();
    if (path == nullptr || path[0] == '\0')
        return;
    std::lock_guard<std::mutex> fileLock(m_fileMutex);
    std::unique_ptr<CAudioPluginDefaultSettings> fresh;
    std::string problem;
    const EFileState state = ReadFresh(fresh, problem);
    NoteFileProblem(problem);
    // A file that is gone or cannot be read tells nothing new.
    if (state == EFileState::kRead)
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
    for (const SGroup& group : kGroups)
        result = WriteGroup(group, stream) && result;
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
    for (const SGroup& group : kGroups)
    {
        Core::CAutoLock lock(this->*group.lock);
        result = group.read(*this, stream, version) && result;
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
