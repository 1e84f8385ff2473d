#include "Zarvo/Audio/Plugin/AudioPluginDefaultSettings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>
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
// The count that a list of items is written with.
constexpr char kItemCountName[] = "itemCount";
// The elements of the groups.
constexpr char kSkinElement[] = "skinFile";
constexpr char kInputElement[] = "inputCCSettings";
constexpr char kOutputElement[] = "outputCCSettings";
constexpr char kAutomationElement[] = "outputAutomationSettings";
// Mappings of at most this many inputs all use channel 0 (any channel).
constexpr int kControllersPerChannel = 128;
constexpr int kChannelCount = 16;

constexpr std::memory_order kSettingsRelaxed = std::memory_order_relaxed;

int MinCount(int a, int b)
{
    return a < b ? a : b;
}

bool IsValidRefreshRate(double rate)
{
    return std::isfinite(rate) && rate > 0.0;
}

// Whether storing mapping `from` would change mapping `to`: a NaN range is
// never stored (the setters refuse it), so it changes nothing.
bool MappingChanges(const IMIDICCSetting& from, const IMIDICCSetting& to)
{
    const auto differs = [](float a, float b) { return !std::isnan(a) && a != b; };
    return from.GetChannel() != to.GetChannel() || from.GetNumber() != to.GetNumber() ||
           from.IsEnabled() != to.IsEnabled() || from.GetCurve() != to.GetCurve() ||
           differs(from.GetMin(), to.GetMin()) || differs(from.GetMax(), to.GetMax());
}

// The exclusive advisory lock on "<file>.lock" that serialises the saves of
// all processes (and of the settings objects of one process: flock locks
// belong to an open file). The lock lies beside the file that is written,
// after its symbolic links as the writer follows them, so that two paths to
// one file share one lock. The lock file holds nothing and stays; one that
// the user may not write (left by a save as root, restored from a backup)
// is locked through a read-only descriptor, which is all flock needs. On a
// file system without locks the save goes on without (logged once per
// process).
class CSaveLock
{
public:
    CSaveLock(const char* file, int waitMs)
    {
        std::string target;
        if (const int error = Platform::Files::ResolveLinks(file, target))
        {
            m_path = std::string(file) + ".lock";
            m_error = error;
            return;
        }
        m_path = target + ".lock";
        m_descriptor = Open(m_path);
        if (m_descriptor < 0)
        {
            m_error = errno;
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (;;)
        {
            if (Platform::Files::Lock(m_descriptor, LOCK_EX | LOCK_NB) == 0)
                return;
            if (Platform::Files::IsLockUnavailable(errno))
            {
                Platform::Files::NoteLockUnavailable(m_path.c_str(), errno);
                return;
            }
            if (errno != EWOULDBLOCK)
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

    // 0 while held or where the file system has no locks, else why not
    // (ETIMEDOUT: the wait ran out).
    int Error() const { return m_error; }
    const std::string& Path() const { return m_path; }

private:
    // Read-write (made when missing), else read-only; an interrupted open
    // is tried again. When neither opens, errno is the first open's error:
    // a folder the user may not write says EACCES, not the ENOENT of a
    // lock file that could not be made.
    static int Open(const std::string& path)
    {
        const int flags = O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
        for (;;)
        {
            int descriptor = open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
            if (descriptor >= 0)
                return descriptor;
            if (errno == EINTR)
                continue;
            if (errno != EACCES && errno != EPERM)
                return -1;
            const int first = errno;
            descriptor = open(path.c_str(), O_RDONLY | flags);
            if (descriptor >= 0)
                return descriptor;
            if (errno == EINTR)
                continue;
            errno = first;
            return -1;
        }
    }

    std::string m_path;
    int m_descriptor = -1;
    int m_error = 0;
};

// The text as a number in the classic locale, with nothing else but blanks
// around it (also the non-finite texts the writer prints).
bool ParseWholeNumber(const char* text, double& value)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    stream >> value;
    if (!stream.fail())
    {
        stream >> std::ws;
        return stream.eof();
    }
    std::string word;
    std::istringstream words(text);
    if (!(words >> word) || !(words >> std::ws).eof())
        return false;
    if (word == "inf" || word == "-inf")
        value = word[0] == '-' ? -std::numeric_limits<double>::infinity()
                               : std::numeric_limits<double>::infinity();
    else if (word == "nan" || word == "-nan")
        value = std::numeric_limits<double>::quiet_NaN();
    else
        return false;
    return true;
}

// The whole text as a T in the classic locale, with nothing else but
// blanks around it.
template <class T> bool ParseWhole(const char* text, T& value)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T parsed;
    stream >> parsed;
    if (stream.fail())
        return false;
    stream >> std::ws;
    if (!stream.eof())
        return false;
    value = parsed;
    return true;
}

// The file's version from its text: a whole number from 0 up that an int
// holds. False for any other text (below 0 too), which is read as this
// version's.
bool ParseFileVersion(const char* text, int& version)
{
    int parsed = 0;
    if (!ParseWhole(text, parsed) || parsed < 0)
        return false;
    version = parsed;
    return true;
}

const char* TextOf(const TiXmlElement* element)
{
    const char* text = element->GetText();
    return text != nullptr ? text : "";
}

// The start of every line about a value of the file.
std::string ValueLine(const char* file, const std::string& path, const char* text)
{
    return std::string("In the global settings \"") + file + "\", the value \"" + text + "\" of \"" + path +
           "\" ";
}

std::string ItemName(int index)
{
    return kItemName + std::to_string(index);
}

std::string PrintElement(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    element.Accept(&printer);
    return printer.Str();
}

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

const CAudioPluginDefaultSettings::SValueField CAudioPluginDefaultSettings::kMappingFields[7] = {
    {"channel", EValueKind::kInteger}, {"version", EValueKind::kVersion}, {"number", EValueKind::kInteger},
    {"enabled", EValueKind::kFlag},    {"curve", EValueKind::kCurve},     {"min", EValueKind::kRange},
    {"max", EValueKind::kRange}};

const CAudioPluginDefaultSettings::SValueField CAudioPluginDefaultSettings::kAutomationFields[2] = {
    {"version", EValueKind::kVersion}, {"enabled", EValueKind::kFlag}};

const CAudioPluginDefaultSettings::SGroup CAudioPluginDefaultSettings::kGroups[4] = {
    {kSkinGroup, kSkinElement, &CAudioPluginDefaultSettings::m_skinLock, nullptr,
     [](CAudioPluginDefaultSettings& settings)
     { settings.m_skinFile = settings.m_pDataPaths->GetDefaultSkinPath(); },
     [](const CAudioPluginDefaultSettings& settings, Serialization::IWriteDataStream& stream)
     {
         CoreUtilities::CFilePath skinFile(settings.m_skinFile.GetString());
         // An empty base would make every absolute path "relative".
         if (settings.m_dataFolder.GetLength() > 0)
             skinFile.MakeRelative(settings.m_dataFolder.GetString());
         return stream.WriteString(kSkinElement, skinFile.GetString());
     },
     [](CAudioPluginDefaultSettings& settings, const Serialization::IReadDataStream& stream, int)
     {
         char* text = nullptr;
         const bool read = stream.ReadString(kSkinElement, text);
         if (read)
         {
             CoreUtilities::CFilePath skinFile(text);
             skinFile.MakeAbsolute(settings.m_dataFolder.GetString());
             settings.m_skinFile = skinFile;
         }
         delete[] text;
         return read;
     },
     nullptr, nullptr, nullptr, nullptr, 0, 0, 0},
    {kInputGroup, kInputElement, &CAudioPluginDefaultSettings::m_inputCCLock,
     &CAudioPluginDefaultSettings::m_inputCCChangedEvent,
     [](CAudioPluginDefaultSettings& settings) { settings.ResetInputCCSettings(settings.m_inputCCSettings); },
     [](const CAudioPluginDefaultSettings& settings, Serialization::IWriteDataStream& stream)
     {
         return stream.WriteObject(kInputElement, Serialization::TVectorSerializer<CMIDICCSettingVector>(
                                                      settings.m_inputCCSettings.GetVector(), kItemName));
     },
     [](CAudioPluginDefaultSettings& settings, const Serialization::IReadDataStream& stream, int)
     {
         Serialization::TVectorDeSerializer<CMIDICCSettingVector> items(
             settings.m_inputCCSettings.GetVector(), kItemName);
         return stream.ReadObject(kInputElement, items);
     },
     [](const CAudioPluginDefaultSettings& settings) { return settings.m_inputCCSettings.GetCount(); },
     [](CAudioPluginDefaultSettings& settings, const Serialization::IReadDataStream& item, int index)
     { settings.m_inputCCSettings.GetVector()[index].DeSerialize(item); },
     [](const CAudioPluginDefaultSettings& settings, Serialization::IWriteDataStream& stream,
        const char* name, int index)
     { stream.WriteObject(name, settings.m_inputCCSettings.GetVector()[index]); },
     kMappingFields, 7, CMIDICCSetting::kRecordVersion, 0},
    {kOutputGroup, kOutputElement, &CAudioPluginDefaultSettings::m_outputCCLock,
     &CAudioPluginDefaultSettings::m_outputCCChangedEvent,
     [](CAudioPluginDefaultSettings& settings)
     { settings.ResetOutputCCSettings(settings.m_outputCCSettings); },
     [](const CAudioPluginDefaultSettings& settings, Serialization::IWriteDataStream& stream)
     {
         return stream.WriteObject(kOutputElement, Serialization::TVectorSerializer<CMIDICCSettingVector>(
                                                       settings.m_outputCCSettings.GetVector(), kItemName));
     },
     [](CAudioPluginDefaultSettings& settings, const Serialization::IReadDataStream& stream, int)
     {
         Serialization::TVectorDeSerializer<CMIDICCSettingVector> items(
             settings.m_outputCCSettings.GetVector(), kItemName);
         return stream.ReadObject(kOutputElement, items);
     },
     [](const CAudioPluginDefaultSettings& settings) { return settings.m_outputCCSettings.GetCount(); },
     [](CAudioPluginDefaultSettings& settings, const Serialization::IReadDataStream& item, int index)
     { settings.m_outputCCSettings.GetVector()[index].DeSerialize(item); },
     [](const CAudioPluginDefaultSettings& settings, Serialization::IWriteDataStream& stream,
        const char* name, int index)
     { stream.WriteObject(name, settings.m_outputCCSettings.GetVector()[index]); },
     kMappingFields, 7, CMIDICCSetting::kRecordVersion, 0},
    {kAutomationGroup, kAutomationElement, &CAudioPluginDefaultSettings::m_automationLock,
     &CAudioPluginDefaultSettings::m_automationChangedEvent,
     [](CAudioPluginDefaultSettings& settings)
     { settings.ResetAutomationSettings(settings.m_automationSettings); },
     [](const CAudioPluginDefaultSettings& settings, Serialization::IWriteDataStream& stream)
     {
         return stream.WriteObject(kAutomationElement,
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
         return stream.ReadObject(kAutomationElement, items);
     },
     [](const CAudioPluginDefaultSettings& settings) { return settings.m_automationSettings.GetCount(); },
     [](CAudioPluginDefaultSettings& settings, const Serialization::IReadDataStream& item, int index)
     { settings.m_automationSettings.GetVector()[index].DeSerialize(item); },
     [](const CAudioPluginDefaultSettings& settings, Serialization::IWriteDataStream& stream,
        const char* name, int index)
     { stream.WriteObject(name, settings.m_automationSettings.GetVector()[index]); },
     kAutomationFields, 2, CAutomationSetting::kRecordVersion, kFileVersion},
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

void CAudioPluginDefaultSettings::CopyGroup(const SGroup& group, const CAudioPluginDefaultSettings& from,
                                            const CItemMarks* only)
{
    Serialization::CXmlDataObject values("Group");
    from.WriteGroup(group, values);
    const std::size_t index = static_cast<std::size_t>(&group - kGroups);
    Core::CAutoLock lock(this->*group.lock);
    // What this object holds, to take only what differs.
    Serialization::CXmlDataObject held("Group");
    WriteGroup(group, held);
    const TiXmlElement* element = values.FindChildElement(group.element);
    const TiXmlElement* heldElement = held.FindChildElement(group.element);
    if (element == nullptr)
        return;
    bool changed = false;
    if (group.count == nullptr)
    {
        if ((only == nullptr && (m_changedGroups.load() & group.flag)) ||
            (heldElement != nullptr && PrintElement(*heldElement) == PrintElement(*element)))
            return;
        group.read(*this, values, kFileVersion);
        changed = true;
    }
    else
    {
        const CItemMarks& own = m_changedItems[index];
        const int count = group.count(*this);
        for (int i = 0; i < count; ++i)
        {
            const std::size_t at = static_cast<std::size_t>(i);
            const bool take =
                only != nullptr ? at < only->size() && (*only)[at] : !(at < own.size() && own[at]);
            const std::string name = ItemName(i);
            const TiXmlElement* item = element->FirstChildElement(name);
            if (!take || item == nullptr)
                continue;
            const TiXmlElement* heldItem =
                heldElement != nullptr ? heldElement->FirstChildElement(name) : nullptr;
            if (heldItem != nullptr && PrintElement(*heldItem) == PrintElement(*item))
                continue;
            const Serialization::CXmlBaseDataObject stream(const_cast<TiXmlElement*>(item), values.GetMode());
            group.readItem(*this, stream, i);
            changed = true;
        }
    }
    if (changed && group.event != nullptr)
        (this->*group.event).Notify();
}

void CAudioPluginDefaultSettings::Adopt(const CAudioPluginDefaultSettings& fresh, unsigned keep,
                                        bool withRate)
{
    for (const SGroup& group : kGroups)
        if (!(keep & group.flag) && GroupText(group) != fresh.GroupText(group))
            CopyGroup(group, fresh, nullptr);
    if (!withRate)
        return;
    m_fRefreshRate.store(fresh.GetRefreshRate(), kSettingsRelaxed);
    m_bRefreshRateStored.store(fresh.m_bRefreshRateStored.load(kSettingsRelaxed), kSettingsRelaxed);
}

bool CAudioPluginDefaultSettings::MarkChangedMappings(const SGroup& group, const IConstMIDICCSettings& source,
                                                      const CMIDICCSettings& held)
{
    CItemMarks& marks = m_changedItems[&group - kGroups];
    const int count = MinCount(source.GetCount(), held.GetCount());
    if (marks.size() < static_cast<std::size_t>(held.GetCount()))
        marks.resize(static_cast<std::size_t>(held.GetCount()), false);
    bool any = false;
    for (int i = 0; i < count; ++i)
    {
        if (MappingChanges(source.GetAt(i), held.GetAt(i)))
        {
            marks[static_cast<std::size_t>(i)] = true;
            any = true;
        }
    }
    return any;
}

bool CAudioPluginDefaultSettings::TakeEditedMappings(const SGroup& group, const IConstMIDICCSettings& edited,
                                                     const IConstMIDICCSettings& shown, CMIDICCSettings& held)
{
    CItemMarks& marks = m_changedItems[&group - kGroups];
    const int count = MinCount(MinCount(edited.GetCount(), shown.GetCount()), held.GetCount());
    if (marks.size() < static_cast<std::size_t>(held.GetCount()))
        marks.resize(static_cast<std::size_t>(held.GetCount()), false);
    bool any = false;
    for (int i = 0; i < count; ++i)
    {
        const IMIDICCSetting& from = edited.GetAt(i);
        IMIDICCSetting& to = held.GetAt(i);
        // What the user did not change stays as held: a read of the file
        // may have brought another process's value since it was shown.
        if (!MappingChanges(from, shown.GetAt(i)) || !MappingChanges(from, to))
            continue;
        marks[static_cast<std::size_t>(i)] = true;
        any = true;
        CopyMIDICCSetting(from, to);
    }
    return any;
}

CAudioPluginDefaultSettings::EFileState
CAudioPluginDefaultSettings::LoadDocument(Serialization::CXmlDataObject& document, std::string& problem) const
{
    problem.clear();
    const char* path = m_pDataPaths->GetGlobalSettingsPath();
    if (document.LoadFile(path))
        return EFileState::kRead;
    problem = DescribeUnreadable(path);
    return problem.empty() ? EFileState::kMissing : EFileState::kDamaged;
}

void CAudioPluginDefaultSettings::TakeItem(const SGroup& group, const TiXmlElement& item, int mode, int index,
                                           const std::string& path, SRead& read)
{
    const char* file = m_pDataPaths->GetGlobalSettingsPath();
    // The item without the values that do not read, which so keep the
    // factory defaults that the group was reset to.
    TiXmlElement readable(item);
    struct SUnread
    {
        const SValueField* field;
        std::string text;
    };
    std::vector<SUnread> unread;
    for (int f = 0; f < group.fieldCount; ++f)
    {
        const SValueField& field = group.fields[f];
        TiXmlElement* value = readable.FirstChildElement(field.name);
        if (value == nullptr)
            continue;
        const char* text = TextOf(value);
        const std::string valuePath = path + "/" + field.name;
        int number = 0;
        float range = 0.0f;
        double infinite = 0.0;
        EParamValueCurve curve = kParamValueCurveLinear;
        switch (field.kind)
        {
        case EValueKind::kVersion:
            // The values are read all the same, as this version's record.
            if (!ParseWhole(text, number))
                read.valueProblems.push_back(ValueLine(file, valuePath, text) +
                                             "cannot be read; the item is read as version " +
                                             std::to_string(group.recordVersion));
            else if (number != group.recordVersion)
                read.valueProblems.push_back(ValueLine(file, valuePath, text) +
                                             "is a record version this version does not know; the item is "
                                             "read as version " +
                                             std::to_string(group.recordVersion));
            continue;
        case EValueKind::kInteger:
            if (ParseWhole(text, number))
                continue;
            break;
        case EValueKind::kFlag:
            if (ParseWhole(text, number) && (number == 0 || number == 1))
                continue;
            break;
        case EValueKind::kRange:
            // Infinities are written as words, which the float reader takes.
            if ((ParseWhole(text, range) && !std::isnan(range)) ||
                (ParseWholeNumber(text, infinite) && std::isinf(infinite)))
                continue;
            break;
        case EValueKind::kCurve:
            if (FindParamValueCurve(text, curve))
                continue;
            break;
        }
        unread.push_back({&field, text});
        readable.RemoveChild(value);
    }
    const Serialization::CXmlBaseDataObject stream(&readable, mode);
    group.readItem(*this, stream, index);
    if (unread.empty())
        return;
    // What is used instead, as this version writes it.
    Serialization::CXmlDataObject written("Item");
    group.writeItem(*this, written, kItemName, index);
    const TiXmlElement* record = written.FindChildElement(kItemName);
    for (const SUnread& value : unread)
    {
        const TiXmlElement* used = record != nullptr ? record->FirstChildElement(value.field->name) : nullptr;
        const std::string usedText = used != nullptr ? TextOf(used) : "";
        const std::string start = ValueLine(file, path + "/" + value.field->name, value.text.c_str());
        if (value.field->kind == EValueKind::kCurve)
            read.valueProblems.push_back(start + "names no curve this version knows; \"" + usedText +
                                         "\" is used for it");
        else
            read.valueProblems.push_back(start + "cannot be read; the factory value \"" + usedText +
                                         "\" is used for it");
    }
}

std::string CAudioPluginDefaultSettings::TakeGroup(const SGroup& group,
                                                   const Serialization::CXmlDataObject& document, int version,
                                                   SRead& read)
{
    // A file older than version 2 holds no automation settings: the read
    // sets their factory defaults.
    const bool absentByVersion = version < group.firstFileVersion;
    const TiXmlElement* element = document.FindChildElement(group.element);
    if (element == nullptr && !absentByVersion)
        return "the element is missing";
    Core::CAutoLock lock(this->*group.lock);
    group.reset(*this);
    if (absentByVersion)
    {
        group.read(*this, document, version);
        return std::string();
    }
    if (group.count == nullptr)
    {
        group.read(*this, document, version);
        return std::string();
    }
    // Each item on its own, each value on its own: what does not read
    // costs only itself.
    const int count = group.count(*this);
    for (int i = 0; i < count; ++i)
    {
        const std::string name = ItemName(i);
        if (const TiXmlElement* item = element->FirstChildElement(name))
            TakeItem(group, *item, document.GetMode(), i, std::string(group.element) + "/" + name, read);
    }
    return std::string();
}

void CAudioPluginDefaultSettings::TakeDocument(const Serialization::CXmlDataObject& document, SRead& read)
{
    const char* file = m_pDataPaths->GetGlobalSettingsPath();
    // A missing version is a file from before versions (read as 0); one
    // that does not read (below 0 too) is taken as this version's.
    int version = 0;
    if (const TiXmlElement* element = document.FindChildElement("version"))
    {
        if (!ParseFileVersion(TextOf(element), version))
        {
            version = kFileVersion;
            read.valueProblems.push_back(ValueLine(file, "version", TextOf(element)) +
                                         "cannot be read; the file is read as version " +
                                         std::to_string(kFileVersion));
        }
    }
    for (int i = 0; i < 4; ++i)
    {
        read.groupProblems[i] = TakeGroup(kGroups[i], document, version, read);
        if (!read.groupProblems[i].empty())
            read.notTaken |= kGroups[i].flag;
        if (version < kGroups[i].firstFileVersion)
            read.beforeVersion |= kGroups[i].flag;
    }
    m_fRefreshRate.store(m_fDefaultRefreshRate.load(kSettingsRelaxed), kSettingsRelaxed);
    m_bRefreshRateStored.store(false, kSettingsRelaxed);
    if (const TiXmlElement* element = document.FindChildElement("outputRefreshRate"))
    {
        double rate = 0.0;
        if (ParseWholeNumber(TextOf(element), rate) && IsValidRefreshRate(rate))
        {
            m_fRefreshRate.store(rate, kSettingsRelaxed);
            m_bRefreshRateStored.store(true, kSettingsRelaxed);
        }
        else
        {
            std::ostringstream rateText;
            rateText.imbue(std::locale::classic());
            rateText << m_fDefaultRefreshRate.load(kSettingsRelaxed);
            read.valueProblems.push_back(ValueLine(file, "outputRefreshRate", TextOf(element)) +
                                         "is no rate; the default rate \"" + rateText.str() +
                                         "\" is used for it");
        }
    }
}

void CAudioPluginDefaultSettings::ReadFile(Serialization::CXmlDataObject& document, SRead& read)
{
    read = SRead();
    read.state = LoadDocument(document, read.problem);
    if (read.state == EFileState::kRead)
    {
        TakeDocument(document, read);
        return;
    }
    if (read.state == EFileState::kDamaged)
        return;
    for (const SGroup& group : kGroups)
        ResetGroup(group);
    m_fRefreshRate.store(m_fDefaultRefreshRate.load(kSettingsRelaxed), kSettingsRelaxed);
    m_bRefreshRateStored.store(false, kSettingsRelaxed);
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

void CAudioPluginDefaultSettings::NoteRead(const SRead& read)
{
    NoteFileProblem(read.problem);
    if (read.state != EFileState::kRead)
        return;
    m_bFileSeen.store(true);
    std::lock_guard<std::mutex> lock(m_problemMutex);
    for (int i = 0; i < 4; ++i)
    {
        const std::string& problem = read.groupProblems[i];
        if (!problem.empty() && problem != m_groupProblems[i])
        {
            const std::string line = std::string("Could not read \"") + kGroups[i].element +
                                     "\" in the global settings \"" + m_pDataPaths->GetGlobalSettingsPath() +
                                     "\": " + problem + "; the values held for it are kept";
            Platform::Log::WriteLine(line.c_str());
        }
        m_groupProblems[i] = problem;
    }
    // A value is said when a read first finds it, not again while the file
    // keeps it.
    std::set<std::string> problems(read.valueProblems.begin(), read.valueProblems.end());
    for (const std::string& line : problems)
        if (m_valueProblems.count(line) == 0)
            Platform::Log::WriteLine(line.c_str());
    m_valueProblems.swap(problems);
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
    Serialization::CXmlDataObject document("Root");
    SRead read;
    ReadFile(document, read);
    if (read.state != EFileState::kDamaged)
        m_changedGroups.store(0);
    NoteRead(read);
}

void CAudioPluginDefaultSettings::ReadFresh(std::unique_ptr<CAudioPluginDefaultSettings>& fresh,
                                            Serialization::CXmlDataObject& document, SRead& read) const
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
    fresh->ReadFile(document, read);
}

bool CAudioPluginDefaultSettings::ReplaceGroupElement(const SGroup& group,
                                                      Serialization::CXmlDataObject& document) const
{
    TiXmlElement* old = document.FindChildElement(group.element);
    if (old == nullptr)
    {
        WriteGroup(group, document);
        return true;
    }
    Serialization::CXmlDataObject record("Group");
    WriteGroup(group, record);
    const TiXmlElement* made = record.FindChildElement(group.element);
    if (made == nullptr || PrintElement(*old) == PrintElement(*made))
        return false;
    old->Parent()->ReplaceChild(old, *made);
    return true;
}

bool CAudioPluginDefaultSettings::ReplaceItemElements(const SGroup& group, const CItemMarks& items,
                                                      Serialization::CXmlDataObject& document) const
{
    TiXmlElement* old = document.FindChildElement(group.element);
    Serialization::CXmlDataObject record("Group");
    WriteGroup(group, record);
    const TiXmlElement* made = record.FindChildElement(group.element);
    if (old == nullptr || made == nullptr)
        return false;
    bool modified = false;
    int lastWritten = -1;
    for (std::size_t at = 0; at < items.size(); ++at)
    {
        if (!items[at])
            continue;
        const int index = static_cast<int>(at);
        const std::string name = ItemName(index);
        const TiXmlElement* madeItem = made->FirstChildElement(name);
        if (madeItem == nullptr)
            continue;
        lastWritten = index;
        if (TiXmlElement* oldItem = old->FirstChildElement(name))
        {
            if (PrintElement(*oldItem) != PrintElement(*madeItem))
            {
                old->ReplaceChild(oldItem, *madeItem);
                modified = true;
            }
            continue;
        }
        // An item the file lacks goes after the one before it, else last.
        TiXmlElement* before = nullptr;
        for (int i = index - 1; i >= 0 && before == nullptr; --i)
            before = old->FirstChildElement(ItemName(i));
        if (before != nullptr)
            old->InsertAfterChild(before, *madeItem);
        else
            old->InsertEndChild(*madeItem);
        modified = true;
    }
    // The count is not read, but it should not say fewer items than the
    // element holds.
    TiXmlElement* count = old->FirstChildElement(kItemCountName);
    int stored = 0;
    if (modified && count != nullptr && ParseWhole(TextOf(count), stored) && stored <= lastWritten)
    {
        count->Clear();
        count->LinkEndChild(new TiXmlText(std::to_string(lastWritten + 1)));
    }
    return modified;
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
    Serialization::CXmlDataObject document("Root");
    SRead read;
    ReadFresh(fresh, document, read);
    NoteRead(read);
    // The changes to save, taken from the marks (given back when the write
    // fails).
    const unsigned ownChanges = m_changedGroups.load();
    CItemMarks ownItems[4];
    for (std::size_t i = 0; i < 4; ++i)
    {
        Core::CAutoLock lock(this->*kGroups[i].lock);
        ownItems[i].swap(m_changedItems[i]);
    }
    m_changedGroups.fetch_and(~ownChanges);
    const auto giveBack = [&]
    {
        for (std::size_t i = 0; i < 4; ++i)
        {
            Core::CAutoLock lock(this->*kGroups[i].lock);
            CItemMarks& marks = m_changedItems[i];
            if (marks.size() < ownItems[i].size())
                marks.resize(ownItems[i].size(), false);
            for (std::size_t at = 0; at < ownItems[i].size(); ++at)
                if (ownItems[i][at])
                    marks[at] = true;
        }
        m_changedGroups.fetch_or(ownChanges);
    };
    unsigned changed = ownChanges;
    // The groups written whole from what this process holds: those whose
    // element the file lacks, and those its version does not hold yet
    // (their element, when there, was not read), or all when there is no
    // file to keep. Items alone would be lost there: a missing element takes
    // none, and an element that was not read would bring back the values
    // of the items this process did not change.
    unsigned whole = changed & (read.notTaken | read.beforeVersion);
    if (read.state == EFileState::kDamaged)
    {
        // Something other than a file in its place cannot be kept aside nor
        // replaced: it is in the way, which the answer tells.
        struct stat status;
        const auto refuse = [&](int failure, const std::string& why)
        {
            giveBack();
            return fail(failure, why);
        };
        if (stat(path, &status) == 0 && !S_ISREG(status.st_mode))
            return refuse(S_ISDIR(status.st_mode) ? EISDIR : EINVAL,
                          "the file there cannot be read (" + read.problem + ") and is kept");
        if (!overDamaged)
            return refuse(kDamagedFileError,
                          "the file there cannot be read (" + read.problem + ") and is kept");
        const std::string copy = std::string(path) + ".damaged";
        if (const int kept = Platform::Files::KeepCopy(path, copy.c_str()))
            return refuse(kept, "the file there cannot be read and could not be kept as \"" + copy +
                                    "\": " + std::strerror(kept));
        if (keptCopy != nullptr)
            *keptCopy = copy.c_str();
        // Nothing of the file can be kept: it gets what this process holds.
        changed = whole = kAllGroups;
    }
    else if (read.state == EFileState::kMissing)
    {
        // Not written yet, or removed or emptied while this process held its
        // settings: they are written whole, never the factory values over
        // them. A file that was there is said to be written again.
        changed = whole = kAllGroups;
        if (m_bFileSeen.load())
        {
            const std::string line =
                std::string("The global settings \"") + path +
                "\" were missing or empty; they are written again whole from the settings "
                "this process holds";
            Platform::Log::WriteLine(line.c_str());
        }
    }
    for (std::size_t i = 0; i < 4; ++i)
    {
        const SGroup& group = kGroups[i];
        if (whole & group.flag)
            fresh->CopyGroup(group, *this, nullptr);
        else if (changed & group.flag)
            fresh->CopyGroup(group, *this, group.count != nullptr ? &ownItems[i] : nullptr);
    }
    if (read.state != EFileState::kRead)
    {
        fresh->m_fRefreshRate.store(GetRefreshRate(), kSettingsRelaxed);
        fresh->m_bRefreshRateStored.store(m_bRefreshRateStored.load(kSettingsRelaxed), kSettingsRelaxed);
    }

    int failure = 0;
    if (read.state == EFileState::kRead)
    {
        // Only the items this process changed are replaced in the file as
        // it was read (a group the file lacks is added whole): what this
        // version does not read (a newer version's elements, a misspelt
        // one, a value it cannot read) stays as it is.
        bool modified = false;
        for (std::size_t i = 0; i < 4; ++i)
        {
            const SGroup& group = kGroups[i];
            if (!(changed & group.flag))
                continue;
            const bool replaced = (whole & group.flag) || group.count == nullptr
                                      ? fresh->ReplaceGroupElement(group, document)
                                      : fresh->ReplaceItemElements(group, ownItems[i], document);
            modified = replaced || modified;
        }
        if (modified)
        {
            // A group that the file's version did not hold, now written,
            // raises the version to this one's, so that the group is read
            // back. Otherwise the version stays as it is (missing too): a
            // version raised over a group it skipped would have that
            // group's element read. A version that does not read (below 0
            // too) is read as this one's, and written so. Never lowered: a
            // number from this version's up stays, also one that does not
            // read (past what an int holds, a fraction).
            TiXmlElement* version = document.FindChildElement("version");
            int fileVersion = 0;
            double number = 0.0;
            const bool readable = version != nullptr && ParseFileVersion(TextOf(version), fileVersion);
            const bool higher =
                version != nullptr && ParseWholeNumber(TextOf(version), number) && number >= kFileVersion;
            const bool raise = (whole & read.beforeVersion) != 0 && !higher;
            if (version == nullptr && raise)
            {
                document.WriteInt("version", kFileVersion);
            }
            else if (version != nullptr && ((!readable && !higher) || raise))
            {
                version->Clear();
                version->LinkEndChild(new TiXmlText(std::to_string(kFileVersion)));
            }
            document.SaveFile(path, &failure);
        }
    }
    else
    {
        // No file, or one that cannot be read: the whole record.
        Serialization::CXmlDataObject whole("GlobalSettings");
        // A record that is not whole (a mapping with an unknown curve) is
        // still worth keeping: the answer only tells whether the file was
        // written.
        fresh->Serialize(whole);
        whole.SaveFile(path, &failure);
    }
    if (failure != 0)
        giveBack();
    // Whatever the write's outcome, this process now holds what another
    // one saved (but for the groups the file could not give and the items
    // it changed since); its own changes stay to be saved when the write
    // failed.
    Adopt(*fresh, read.notTaken, true);
    if (failure == 0)
    {
        m_bFileSeen.store(true);
        NoteFileProblem(std::string());
        return true;
    }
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
    Serialization::CXmlDataObject document("Root");
    SRead read;
    ReadFresh(fresh, document, read);
    NoteRead(read);
    // A file that is gone or cannot be read tells nothing new.
    if (read.state == EFileState::kRead)
        Adopt(*fresh, read.notTaken, true);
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
    if (MarkChangedMappings(kGroups[1], source, m_inputCCSettings))
        m_changedGroups.fetch_or(kInputGroup);
    CopyMIDICCSettings(source, m_inputCCSettings);
    m_inputCCChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::SetOutputCCSettings(const IConstMIDICCSettings& source)
{
    Core::CAutoLock lock(m_outputCCLock);
    if (MarkChangedMappings(kGroups[2], source, m_outputCCSettings))
        m_changedGroups.fetch_or(kOutputGroup);
    CopyMIDICCSettings(source, m_outputCCSettings);
    m_outputCCChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::SetAutomationSettings(const IConstAutomationSettings& source)
{
    Core::CAutoLock lock(m_automationLock);
    const int count = MinCount(source.GetCount(), m_automationSettings.GetCount());
    CItemMarks& marks = m_changedItems[3];
    if (marks.size() < static_cast<std::size_t>(m_automationSettings.GetCount()))
        marks.resize(static_cast<std::size_t>(m_automationSettings.GetCount()), false);
    for (int i = 0; i < count; ++i)
    {
        IAutomationSetting& setting = m_automationSettings.GetAt(i);
        const bool enabled = source.GetAt(i).IsEnabled();
        if (setting.IsEnabled() == enabled)
            continue;
        marks[static_cast<std::size_t>(i)] = true;
        m_changedGroups.fetch_or(kAutomationGroup);
        setting.SetEnabled(enabled);
    }
    m_automationChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::SetEditedInputCCSettings(const IConstMIDICCSettings& edited,
                                                           const IConstMIDICCSettings& shown)
{
    Core::CAutoLock lock(m_inputCCLock);
    if (TakeEditedMappings(kGroups[1], edited, shown, m_inputCCSettings))
        m_changedGroups.fetch_or(kInputGroup);
    m_inputCCChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::SetEditedOutputCCSettings(const IConstMIDICCSettings& edited,
                                                            const IConstMIDICCSettings& shown)
{
    Core::CAutoLock lock(m_outputCCLock);
    if (TakeEditedMappings(kGroups[2], edited, shown, m_outputCCSettings))
        m_changedGroups.fetch_or(kOutputGroup);
    m_outputCCChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::SetEditedAutomationSettings(const IConstAutomationSettings& edited,
                                                              const IConstAutomationSettings& shown)
{
    Core::CAutoLock lock(m_automationLock);
    const int count =
        MinCount(MinCount(edited.GetCount(), shown.GetCount()), m_automationSettings.GetCount());
    CItemMarks& marks = m_changedItems[3];
    if (marks.size() < static_cast<std::size_t>(m_automationSettings.GetCount()))
        marks.resize(static_cast<std::size_t>(m_automationSettings.GetCount()), false);
    for (int i = 0; i < count; ++i)
    {
        IAutomationSetting& setting = m_automationSettings.GetAt(i);
        const bool enabled = edited.GetAt(i).IsEnabled();
        if (enabled == shown.GetAt(i).IsEnabled() || enabled == setting.IsEnabled())
            continue;
        marks[static_cast<std::size_t>(i)] = true;
        m_changedGroups.fetch_or(kAutomationGroup);
        setting.SetEnabled(enabled);
    }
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
    return m_fRefreshRate.load(kSettingsRelaxed);
}

void CAudioPluginDefaultSettings::SetDefaultRefreshRate(double rate)
{
    m_fDefaultRefreshRate.store(rate, kSettingsRelaxed);
}

double CAudioPluginDefaultSettings::GetDefaultRefreshRate() const
{
    return m_fDefaultRefreshRate.load(kSettingsRelaxed);
}

bool CAudioPluginDefaultSettings::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", kFileVersion);
    for (const SGroup& group : kGroups)
        result = WriteGroup(group, stream) && result;
    // The user's rate survives a save: it is written back when the file held
    // one, or when it is not the product's rate.
    const double rate = GetRefreshRate();
    if (m_bRefreshRateStored.load(kSettingsRelaxed) || rate != GetDefaultRefreshRate())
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
        m_fRefreshRate.store(rate, kSettingsRelaxed);
        m_bRefreshRateStored.store(true, kSettingsRelaxed);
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
