#pragma once

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Zarvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zarvo/Audio/Plugin/AutomationSetting.h"
#include "Zarvo/Audio/Plugin/MIDICCSetting.h"
#include "Zarvo/Audio/Plugin/MIDIController.h"
#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/MTEventProvider.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/Serializable.h"
#include "Zarvo/System/CriticalSection.h"

class TiXmlElement;

namespace Zarvo
{
namespace Serialization
{
class CXmlDataObject;
}
} // namespace Zarvo

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

using IConstParamInfoList = Containers::TIConstVector<DataModel::Objects::IConstParamInfo>;

// The settings that every plug-in instance of a process shares and that
// outlive the process in the user's "global.pref": the global skin file,
// the default MIDI input and output mappings, the default automation
// output settings. The getters copy into the caller's collections and the
// setters copy from them, each collection under its group's lock.
class IAudioPluginDefaultSettings
{
public:
    // Resets everything to the factory defaults, then reads "global.pref".
    // A file that exists but cannot be read (it does not parse, it nests
    // too deeply, a read error) changes nothing: the values stay, one log
    // line names the file and why, and GetFileProblem tells it. A group
    // whose element is missing is not taken: it keeps what this object
    // holds, and one log line names the file and the element. Each value
    // of a group is read on its own: a value that does not read (a text
    // that is not wholly a number where one is written, a flag other than
    // 0 or 1, a NaN range) takes that one value's factory default, an
    // unknown curve name is Linear for its mapping, an item of a record
    // version this one does not know is read as the version it knows; the
    // rest of the item and of the group is taken. Each such value is said
    // in one log line (file, element path, value, what is used instead),
    // once for as long as the file keeps it: reads that find it again say
    // nothing more. Every read of the file takes groups so.
    virtual void Load() = 0;
    // Stores what this process changed (through the setters) since it last
    // read or saved the file, onto what the file holds now: the file is
    // read again first, so that settings another process saved meanwhile
    // are kept, and taken here too. Only the items this process changed
    // (a mapping, an automation setting, the skin file) are replaced in the
    // document read, each item element whole; every other element stays as
    // the file had it, so what this version does not read (a value, an
    // element of a later version) stays and the version is never lowered.
    // A changed group whose element the file lacks, or that the file's
    // version does not hold yet (the automation settings of a file older
    // than version 2, whose element is not read), is written whole from
    // what this object holds; the latter raises the file's version to this
    // one's, so that the group is read back. Otherwise the version stays as
    // the file has it. A missing or empty file is written whole from what this
    // object holds (one log line says so). The file is
    // written, all or nothing, only when its content changes (or it is
    // missing). The saves of all processes are serialised by an advisory
    // lock on "<file>.lock" beside the file the path leads to after its
    // links, held from that read to the rename and waited for at most
    // kFileLockWaitMs; where the file system has no locks, without it.
    // A file that exists but cannot be read is never written over here
    // (kDamagedFileError; EISDIR or EINVAL when a folder or another
    // non-file is in its place). False when the file was not written
    // (ETIMEDOUT when the lock's wait ran out, EPERM for a write-protected
    // file), with
    // the errno value in `error` when given, one line in the log, and the
    // changes kept for the next save.
    virtual bool Save(int* error = nullptr) = 0;
    // Save for the user's own Ok in the global settings dialog: a file that
    // exists but cannot be read is first kept beside it as
    // "<file>.damaged" (replacing an older one; `keptCopy` gets its path),
    // then replaced by what this process holds.
    virtual bool SaveOverDamaged(int* error, Core::CCharString& keptCopy) = 0;
    // Reads "global.pref" again and takes what it holds, but for the items
    // this process changed and has not saved yet; the changed events of the
    // groups that change are raised. A missing file or one that cannot be
    // read changes nothing.
    virtual void Reload() = 0;
    // Whether the last read found a file that exists and cannot be read;
    // `problem` then says why.
    virtual bool GetFileProblem(Core::CCharString& problem) const = 0;
    // Copies the path; raises nothing.
    virtual void SetSkinFile(const char* skinFile) = 0;
    // Copy from the source (CopyMIDICCSettings, or the flags for the
    // automation settings, up to the smaller count), then raise the group's
    // changed event, even when nothing changed. The items whose values
    // change are noted as changed for the next Save.
    virtual void SetInputCCSettings(const IConstMIDICCSettings& source) = 0;
    virtual void SetOutputCCSettings(const IConstMIDICCSettings& source) = 0;
    virtual void SetAutomationSettings(const IConstAutomationSettings& source) = 0;
    // For an editor that showed a copy of a group: copy from `edited` only
    // the items that differ from `shown` (the copy as it was shown), up to
    // the smallest count, then raise the group's changed event. An item the
    // user did not change keeps what this object holds now, which a read of
    // the file since the copy was taken may have changed (another
    // process's save). The items whose values change are noted as changed
    // for the next Save.
    virtual void SetEditedInputCCSettings(const IConstMIDICCSettings& edited,
                                          const IConstMIDICCSettings& shown) = 0;
    virtual void SetEditedOutputCCSettings(const IConstMIDICCSettings& edited,
                                           const IConstMIDICCSettings& shown) = 0;
    virtual void SetEditedAutomationSettings(const IConstAutomationSettings& edited,
                                             const IConstAutomationSettings& shown) = 0;
    // A new[] copy of the skin file that the caller frees.
    virtual void GetSkinFile(char*& skinFile) const = 0;
    // Copy into the destination, up to the smaller count; raise no event of
    // this object.
    virtual void GetInputCCSettings(IMIDICCSettings& destination) const = 0;
    virtual void GetOutputCCSettings(IMIDICCSettings& destination) const = 0;
    virtual void GetAutomationSettings(IAutomationSettings& destination) const = 0;
    // A new[] copy of the factory default skin file that the caller frees.
    virtual void GetDefaultSkinFile(char*& skinFile) const = 0;
    // Set the target to the factory defaults for the parameter descriptions
    // known to this object (up to the smaller count). They take no lock:
    // the descriptions are set once, before the object is shared.
    virtual void ResetInputCCSettings(IMIDICCSettings& target) const = 0;
    virtual void ResetOutputCCSettings(IMIDICCSettings& target) const = 0;
    virtual void ResetAutomationSettings(IAutomationSettings& target) const = 0;
    virtual Core::IEventProvider& GetInputCCChangedEvent() = 0;
    virtual Core::IEventProvider& GetOutputCCChangedEvent() = 0;
    virtual Core::IEventProvider& GetAutomationChangedEvent() = 0;
    // Nothing raises it yet.
    virtual Core::IEventProvider& GetSkinChangedEvent() = 0;
    virtual ~IAudioPluginDefaultSettings() = default;
};

// The global settings of a process (one object per process and loaded
// library, held by the process-wide configuration).
//
// Factory defaults: the default skin of the data paths; input mappings
// disabled over each input parameter's range, on channel 0 (any) with the
// numbers 0, 1, ... when there are at most 128 inputs, otherwise from
// channel 1 number 0 on; output mappings disabled over each output
// parameter's range from channel 1 number 1 on (numbers run to 127, then
// the next channel starts at 0; channels run from 1 to 16 and round again);
// automation disabled.
//
// "global.pref" (XML, root "GlobalSettings" when written, any root when
// read): "version" 2, "skinFile" (relative to the data folder when it lies
// inside it), "inputCCSettings", "outputCCSettings" and
// "outputAutomationSettings" (lists with the item name "item"), and
// "outputRefreshRate" (publications per second) when the file held a valid
// one or the rate differs from the default. A file older than version 2
// (or without a version) holds no automation settings: they keep their
// factory defaults, and a save that writes them raises the version. Items
// missing from the file keep their factory defaults; items beyond the
// parameters are ignored. Rates that are not finite and positive are
// ignored.
//
// Concurrency: each group (input mappings with the input descriptions,
// output mappings with the output descriptions, automation settings, skin
// file) has its own recursive lock. The changed events are raised under the
// group's lock, so a listener may copy the settings back out on the same
// thread. The refresh rates are atomics.
class CAudioPluginDefaultSettings : public virtual Serialization::ITypeSerializable,
                                    public virtual IAudioPluginDefaultSettings
{
public:
    static constexpr double kDefaultRefreshRate = 20.0;
    // The longest wait for the lock of another process's save.
    static constexpr int kFileLockWaitMs = 2000;
    // Save's error for a file there that cannot be read.
    static constexpr int kDamagedFileError = EBADMSG;

    // `paths` must outlive the settings. The skin file starts as the
    // default skin, the data folder is GetPluginDataPath's.
    explicit CAudioPluginDefaultSettings(const IAudioPluginDataPath* paths);
    ~CAudioPluginDefaultSettings() override;

    CAudioPluginDefaultSettings(const CAudioPluginDefaultSettings&) = delete;
    CAudioPluginDefaultSettings& operator=(const CAudioPluginDefaultSettings&) = delete;

    // Copies the parameter descriptions, sizes the three collections after
    // them (input mappings after the inputs, output mappings and automation
    // settings after the outputs) and resets them to the factory defaults.
    // Called once, before the first Load and before other threads reach the
    // object.
    void SetParamInfos(const IConstParamInfoList& inputs, const IConstParamInfoList& outputs);

    // Nothing when the global settings path is empty.
    void Load() override;
    // False, with nothing written, when the global settings path is empty.
    // A folder that is missing is not created.
    bool Save(int* error = nullptr) override;
    bool SaveOverDamaged(int* error, Core::CCharString& keptCopy) override;
    // Nothing when the global settings path is empty.
    void Reload() override;
    bool GetFileProblem(Core::CCharString& problem) const override;
    void SetSkinFile(const char* skinFile) override;
    void SetInputCCSettings(const IConstMIDICCSettings& source) override;
    void SetOutputCCSettings(const IConstMIDICCSettings& source) override;
    void SetAutomationSettings(const IConstAutomationSettings& source) override;
    void SetEditedInputCCSettings(const IConstMIDICCSettings& edited,
                                  const IConstMIDICCSettings& shown) override;
    void SetEditedOutputCCSettings(const IConstMIDICCSettings& edited,
                                   const IConstMIDICCSettings& shown) override;
    void SetEditedAutomationSettings(const IConstAutomationSettings& edited,
                                     const IConstAutomationSettings& shown) override;
    void GetSkinFile(char*& skinFile) const override;
    void GetInputCCSettings(IMIDICCSettings& destination) const override;
    void GetOutputCCSettings(IMIDICCSettings& destination) const override;
    void GetAutomationSettings(IAutomationSettings& destination) const override;
    void GetDefaultSkinFile(char*& skinFile) const override;
    void ResetInputCCSettings(IMIDICCSettings& target) const override;
    void ResetOutputCCSettings(IMIDICCSettings& target) const override;
    void ResetAutomationSettings(IAutomationSettings& target) const override;
    Core::IEventProvider& GetInputCCChangedEvent() override;
    Core::IEventProvider& GetOutputCCChangedEvent() override;
    Core::IEventProvider& GetAutomationChangedEvent() override;
    Core::IEventProvider& GetSkinChangedEvent() override;

    // Publications per second of the output values: the stored rate after
    // Load, else the default rate.
    double GetRefreshRate() const;
    // The product's rate, taken by Load when the file holds none.
    void SetDefaultRefreshRate(double rate);
    double GetDefaultRefreshRate() const;

    // The record of "global.pref" (see the class comment). The AND of the
    // writes.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads the record over the current values; raises no event of this
    // object (the entries raise their own). The AND of the reads of
    // "version", "skinFile", the two mapping lists and, from version 2 on,
    // the automation list.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // Runtime::CLSID_CAudioPluginDefaultSettings.
    const char* GetTypeId() const override;

private:
    using CParamInfos = CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo,
                                                          DataModel::Objects::IConstParamInfo>;

    // The groups of settings, as flags of what this process changed.
    enum EGroup : unsigned
    {
        kSkinGroup = 1,
        kInputGroup = 2,
        kOutputGroup = 4,
        kAutomationGroup = 8,
        kAllGroups = 15
    };
    // How one value of an item record is written (and so whether a text
    // reads as it).
    enum class EValueKind
    {
        kVersion,
        kInteger,
        // 0 or 1.
        kFlag,
        // A float, not NaN.
        kRange,
        kCurve
    };
    struct SValueField
    {
        const char* name;
        EValueKind kind;
    };
    // One group: its flag, its lock, its event (none for the skin), and how
    // it is reset, written and read (under its lock). Load, the fresh-read
    // merge, Serialize and DeSerialize go through the table of the four.
    // The lists (all but the skin) are also read and written item by item.
    struct SGroup
    {
        EGroup flag;
        // Its element in the file.
        const char* element;
        System::CCriticalSection CAudioPluginDefaultSettings::*lock;
        System::CMTEventProvider CAudioPluginDefaultSettings::*event;
        void (*reset)(CAudioPluginDefaultSettings& settings);
        bool (*write)(const CAudioPluginDefaultSettings& settings, Serialization::IWriteDataStream& stream);
        // `version`: the file's.
        bool (*read)(CAudioPluginDefaultSettings& settings, const Serialization::IReadDataStream& stream,
                     int version);
        // The items of a list (null for the skin): their count, item i read
        // from its own record and written as a nested object named `name`.
        int (*count)(const CAudioPluginDefaultSettings& settings);
        void (*readItem)(CAudioPluginDefaultSettings& settings, const Serialization::IReadDataStream& item,
                         int index);
        void (*writeItem)(const CAudioPluginDefaultSettings& settings,
                          Serialization::IWriteDataStream& stream, const char* name, int index);
        // The values of an item record, and the record version it knows.
        const SValueField* fields;
        int fieldCount;
        int recordVersion;
        // The first file version that holds the group: the read of an older
        // file takes its factory values, whatever the file has for it.
        int firstFileVersion;
    };
    static const SGroup kGroups[4];
    // The values of a mapping's and of an automation setting's record.
    static const SValueField kMappingFields[7];
    static const SValueField kAutomationFields[2];

    // What a read of the file found.
    enum class EFileState
    {
        kRead,
        kMissing,
        // There, but it cannot be read.
        kDamaged
    };
    // A read of the file: what it found, why it could not be read
    // (`problem`), the groups it did not take (`notTaken`: their element is
    // missing) with why, the groups that the file's version does not hold
    // yet (`beforeVersion`: taken with their factory values, whether the
    // element is there or not), and the log lines of the values that did
    // not read as written.
    struct SRead
    {
        EFileState state = EFileState::kMissing;
        std::string problem;
        unsigned notTaken = 0;
        unsigned beforeVersion = 0;
        std::string groupProblems[4];
        std::vector<std::string> valueProblems;
    };
    // Items of each group (by its place in kGroups).
    using CItemMarks = std::vector<bool>;

    void ResetGroup(const SGroup& group);
    bool WriteGroup(const SGroup& group, Serialization::IWriteDataStream& stream) const;
    // The record of one group alone, to compare two objects' groups.
    std::string GroupText(const SGroup& group) const;
    // Takes the group's values from `from` (written out under its lock, read
    // in under this one's: the locks of the two objects are never held
    // together) and raises the group's event: with `only`, the items it
    // marks; without, every item but those this object changed and has not
    // saved (and the skin only when it is not such a change).
    void CopyGroup(const SGroup& group, const CAudioPluginDefaultSettings& from, const CItemMarks* only);
    // Takes the groups of `fresh` that are not in `keep` (but for the items
    // this object changed and has not saved), and with `withRate` its
    // refresh rate; raises the changed event of each group whose values
    // change.
    void Adopt(const CAudioPluginDefaultSettings& fresh, unsigned keep, bool withRate);
    // Notes the mappings of the source that differ from the held ones as
    // changed (under the group's lock); true when any does.
    bool MarkChangedMappings(const SGroup& group, const IConstMIDICCSettings& source,
                             const CMIDICCSettings& held);
    // Copies the mappings of `edited` that differ from `shown` and from the
    // held ones, and notes them as changed (under the group's lock); true
    // when any is.
    bool TakeEditedMappings(const SGroup& group, const IConstMIDICCSettings& edited,
                            const IConstMIDICCSettings& shown, CMIDICCSettings& held);
    // Loads the file into `document`; `problem` says why a file that is
    // there cannot be read.
    EFileState LoadDocument(Serialization::CXmlDataObject& document, std::string& problem) const;
    // Takes the groups of the document (of the file, read) over the factory
    // defaults, each only when its element is there and every value in it
    // reads: a group that is not taken keeps what this object holds.
    void TakeDocument(const Serialization::CXmlDataObject& document, SRead& read);
    // Takes the group's element if it is there, value by value (see Load);
    // else leaves the group as it was and answers why not. The lines of
    // the values that did not read go to `read`.
    std::string TakeGroup(const SGroup& group, const Serialization::CXmlDataObject& document, int version,
                          SRead& read);
    // Reads item `index` from its element, each value that does not read
    // taking its factory default, and notes those values in `read`.
    void TakeItem(const SGroup& group, const TiXmlElement& item, int mode, int index, const std::string& path,
                  SRead& read);
    // Reads the file: a missing one resets everything to the factory
    // defaults; one that cannot be read changes nothing.
    void ReadFile(Serialization::CXmlDataObject& document, SRead& read);
    // Builds an object over the same paths and parameters and reads the
    // file into it.
    void ReadFresh(std::unique_ptr<CAudioPluginDefaultSettings>& fresh,
                   Serialization::CXmlDataObject& document, SRead& read) const;
    // Notes what the last read found (empty: the file read, or is
    // missing) and which groups it could not take; a new problem goes to the
    // log once.
    void NoteFileProblem(const std::string& problem);
    void NoteRead(const SRead& read);
    // Puts this object's record of the group in place of its element in
    // `document` (at the end when the file has none); true when that
    // changed the document.
    bool ReplaceGroupElement(const SGroup& group, Serialization::CXmlDataObject& document) const;
    // Puts this object's records of the items that `items` marks in place
    // of their elements in the group's element of `document` (which must
    // be there); true when that changed the document.
    bool ReplaceItemElements(const SGroup& group, const CItemMarks& items,
                             Serialization::CXmlDataObject& document) const;
    bool SaveFile(int* error, bool overDamaged, Core::CCharString* keptCopy);

    // Entry i of the first min(counts) entries: channel and number from
    // the running counters, disabled, the range of description i.
    static void ResetCCSettings(IMIDICCSettings& target, const CParamInfos& infos, int firstNumber);

    CMIDICCSettings m_inputCCSettings;
    CMIDICCSettings m_outputCCSettings;
    CAutomationSettings m_automationSettings;
    Core::CCharString m_skinFile;
    const IAudioPluginDataPath* m_pDataPaths;
    System::CMTEventProvider m_inputCCChangedEvent;
    System::CMTEventProvider m_outputCCChangedEvent;
    System::CMTEventProvider m_automationChangedEvent;
    System::CMTEventProvider m_skinChangedEvent;
    CParamInfos m_inputParamInfos;
    CParamInfos m_outputParamInfos;
    mutable System::CCriticalSection m_inputCCLock;
    mutable System::CCriticalSection m_outputCCLock;
    mutable System::CCriticalSection m_automationLock;
    mutable System::CCriticalSection m_skinLock;
    Core::CCharString m_dataFolder;
    std::atomic<double> m_fRefreshRate;
    std::atomic<double> m_fDefaultRefreshRate;
    // Whether the last Load found a valid rate in the file; Save then keeps
    // it there.
    std::atomic<bool> m_bRefreshRateStored;
    // The groups set through the setters since the file was last read or
    // written (EGroup flags).
    std::atomic<unsigned> m_changedGroups;
    // Whether this object read or wrote the file once: a save that finds
    // it missing or empty then says that it is written again.
    std::atomic<bool> m_bFileSeen{false};
    // The items of each list that changed through the setters since then,
    // each under its group's lock.
    CItemMarks m_changedItems[4];
    // One save or reload of the object at a time.
    std::mutex m_fileMutex;
    // Why the file could not be read at the last read (empty when it
    // could), and why each group was not taken, under its mutex.
    mutable std::mutex m_problemMutex;
    std::string m_fileProblem;
    std::string m_groupProblems[4];
    // The values that did not read at the last read of the file, each
    // logged once while the file keeps it.
    std::set<std::string> m_valueProblems;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
