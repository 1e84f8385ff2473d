#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include "Zarvo/Audio/DSP/Filter.h"
#include "Zarvo/Audio/DSP/Filters/FilterBypassManager.h"
#include "Zarvo/Audio/DSP/OutputDataSync.h"
#include "Zarvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zarvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zarvo/Audio/Plugin/AudioPluginModel.h"
#include "Zarvo/Audio/Plugin/AudioPluginPresets.h"
#include "Zarvo/Audio/Plugin/MIDIController.h"
#include "Zarvo/Audio/Plugin/PluginGUI.h"
#include "Zarvo/Containers/VectorMux.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/DataModel/Bool.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/ProductInfo.h"
#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/IncrementalHistoryManager.h"
#include "Zarvo/Serialization/Serializable.h"
#include "Zarvo/Serialization/XmlDataObject.h"
#include "Zarvo/System/CriticalSection.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// The host-independent heart of one plug-in instance. It owns the DSP
// object and the editor object (either may be given by a product hook),
// puts the "Bypass" parameter ("Off;On", 0 to 1, default 0) in front of the
// DSP object's input parameters, and keeps the instance's MIDI and
// automation output settings with their three use-global flags, the program
// name ("User" when new), the factory presets, the undo history (at most
// 128 snapshots, none taken by the core itself), an output data sync and
// the core lock (which the core never takes itself: the host adapter holds
// it while it publishes curves, and the curve store forwards to it).
//
// The host adapter builds its parameter objects and curve store around the
// core and then calls Connect, which fills the connections record and hands
// it to the script model and to the editor. Disconnect takes it back.
//
// The plug-in state (Serialize / DeSerialize) is what every program, chunk,
// preset and undo snapshot holds: "version" 2, "progName", "bypass" and
// "inputParams" (only while connected), "MIDIInputDefault" and, when false,
// "MIDIInputSettings", the same for "MIDIOutput...", "GUI" (the editor's
// record; empty without editor), "model" (the script model's record),
// "AutomationOutputDefault" and, when false, "AutomationOutputSettings".
//
// Threads: construction, Connect, Disconnect and destruction run on the
// host's user-interface thread; SetSampleRate on the thread of the host's
// resume; ChangeSampleRate, GetOutputDataSync and AdvanceOutputDataSync on
// the audio thread.
// The state, the program name and the undo history are used by one thread
// at a time: under the state lock (IStateLock) where one is set.
class CAudioPluginInternalsBase : public virtual Serialization::ISerializable
{
public:
    using IParamInfos = DSP::IParamInfos;

    // The lock that orders every change of the plug-in state and of its
    // undo history (the host adapter's program lock). When one is set, the
    // state and the history that the connections record hands out (to the
    // editor and the script model) and the factory presets' Apply hold it
    // for each call; the adapter itself calls the core under it.
    class IStateLock
    {
    public:
        virtual void LockState() = 0;
        virtual void UnlockState() = 0;
        virtual ~IStateLock() = default;
    };
    // Holds the state lock (when one is set) for a scope.
    class CStateLockScope
    {
    public:
        explicit CStateLockScope(CAudioPluginInternalsBase& core);
        ~CStateLockScope();
        CStateLockScope(const CStateLockScope&) = delete;
        CStateLockScope& operator=(const CStateLockScope&) = delete;

    private:
        IStateLock* m_pLock;
    };

    // Told of every state applied through what the connections record
    // hands out (a preset file read through the plug-in state, a factory
    // preset, undo and redo): the host adapter tells the host the values
    // that such a state changed, as the host made none of these changes.
    // Both calls come on the applying thread with the state lock held, in
    // pairs; the state lies between them. StateChanged (ICommandListener)
    // also comes with the state lock held, on the changing thread, when the
    // undo history that the record hands out adds a snapshot (the state
    // differs from the last one) or moves by an undo or a redo; and from the
    // editor, which the record hands the listener as its command listener.
    class IAppliedStateListener : public ICommandListener
    {
    public:
        virtual void BeginAppliedState() = 0;
        virtual void EndAppliedState() = 0;
        virtual ~IAppliedStateListener() = default;
    };
    // Holds the state lock for a scope that applies a state, and tells the
    // listener (when one is set) where the state begins and ends.
    class CAppliedStateScope
    {
    public:
        explicit CAppliedStateScope(CAudioPluginInternalsBase& core);
        ~CAppliedStateScope();
        CAppliedStateScope(const CAppliedStateScope&) = delete;
        CAppliedStateScope& operator=(const CAppliedStateScope&) = delete;

    private:
        CStateLockScope m_lock;
        IAppliedStateListener* m_pListener;
    };

    // The process-wide configuration: data paths and global settings.
    class IStaticSettings
    {
    public:
        // Sizes the global settings after the first instance's parameter
        // descriptions and loads "global.pref"; later calls change nothing.
        virtual void Init(const IConstParamInfoList& inputs, const IConstParamInfoList& outputs) = 0;
        virtual CAudioPluginDefaultSettings& GetDefaultSettings() = 0;
        virtual const IAudioPluginDataPath& GetDataPaths() const = 0;
        virtual ~IStaticSettings() = default;
    };

    // Takes ownership of `filter` (required), `setupValues` and `gui` (each
    // may be null); copies `productInfo` (may be null). `staticSettings`
    // must outlive the core.
    CAudioPluginInternalsBase(DSP::IFilter* filter, DSP::IConstParamsValues* setupValues, IPluginGUI* gui,
                              const DataModel::Objects::IConstProductInfo* productInfo,
                              double defaultRefreshRate, IStaticSettings* staticSettings);
    ~CAudioPluginInternalsBase() override;

    CAudioPluginInternalsBase(const CAudioPluginInternalsBase&) = delete;
    CAudioPluginInternalsBase& operator=(const CAudioPluginInternalsBase&) = delete;

    // Writes the plug-in state; false when a single write failed.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads the plug-in state with a fallback for everything missing;
    // always true.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // The plug-in state with `values` in place of the parameters' own
    // values: bypass, then the DSP inputs, in their units (the current
    // values when null).
    bool SerializeWithValues(Serialization::IWriteDataStream& stream, const float* values) const;
    // Reads the plug-in state but the parameter values ("bypass",
    // "inputParams"), which stay as they are.
    bool DeSerializeWithoutValues(const Serialization::IReadDataStream& stream);
    // The parameter values that DeSerialize would set from the stream
    // (bypass, then the DSP inputs, in their units), into `values`; the
    // core is not changed.
    void ReadStoredValues(const Serialization::IReadDataStream& stream, float* values) const;
    // Writes the "bypass" and "inputParams" records of `values` (bypass,
    // then the DSP inputs) as the plug-in state writes them.
    void WriteValueRecords(Serialization::IWriteDataStream& stream, const float* values) const;
    // Set before Connect (null: none); must outlive the connection.
    void SetStateLock(IStateLock* lock) { m_pStateLock = lock; }
    // Set before Connect (null: none); must outlive the connection. It is
    // also the connections record's command listener.
    void SetAppliedStateListener(IAppliedStateListener* listener) { m_pAppliedStateListener = listener; }

    // The host adapter's parameter objects (input ones with bypass first)
    // and curve store; they must stay until Disconnect.
    void Connect(ICaptureParams& inputParams, IConstCaptureParams& outputParams,
                 IConstCaptureCurveFactories& outputCurves);
    void Disconnect();
    bool IsConnected() const;

    // Publication clock, bypass fade (10 ms) and DSP object at the rate;
    // with `resetParams` the DSP parameters go back to their defaults.
    void SetSampleRate(double sampleRate, bool resetParams);
    // A rate that the host set while streaming, on the audio thread between
    // two blocks: the publication clock (its next check publishes), the
    // bypass fade (10 ms at the new rate, a running fade going on from where
    // it is) and the DSP object (ChangeSampleRate with `values`, its history
    // kept) take it. Allocates nothing.
    void ChangeSampleRate(double sampleRate, const DSP::IConstParamsValues& values);
    // The rate the DSP object runs at.
    double GetSampleRate() const { return m_bypassManager.GetSampleRate(); }
    // The DSP object's own sync when it has one, else the core's.
    DSP::IOutputDataSync& GetOutputDataSync();
    // Advances the core's sync unless the DSP object paces its own.
    void AdvanceOutputDataSync(int samples);
    // The counts of GetIOCounts for the DSP object.
    void GetChannelCounts(int& inputCount, int& outputCount) const;
    // The copy given at construction, else the DSP object's, else an empty
    // description.
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const;

    DSP::IFilter& GetFilter() { return *m_pFilter; }
    const DSP::IFilter& GetFilter() const { return *m_pFilter; }
    // Null when the core has no editor.
    IPluginGUI* GetGUI() { return m_pGUI; }
    DSP::CFilterBypassManager& GetBypassManager() { return m_bypassManager; }
    // "Bypass", then the DSP object's input descriptions.
    const IParamInfos& GetInputParamInfos() const { return m_inputParamInfos; }
    const IParamInfos& GetOutputParamInfos() const { return m_pFilter->GetOutputParamInfos(); }
    const CGUIConnections& GetConnections() const { return m_connections; }
    CAudioPluginModel& GetPluginModel() { return m_pluginModel; }
    CMIDIController& GetMIDIController() { return m_MIDIController; }
    DataModel::CBool& GetUseGlobalMIDIInput() { return m_useGlobalMIDIInput; }
    DataModel::CBool& GetUseGlobalMIDIOutput() { return m_useGlobalMIDIOutput; }
    DataModel::CBool& GetUseGlobalAutomation() { return m_useGlobalAutomation; }
    // The factory presets file as loaded at construction (empty when it
    // did not load).
    const Serialization::CXmlDataObject& GetFactoryPresetsDocument() const { return m_factoryPresets; }
    const char* GetProgramName() const { return m_programName.GetString(); }
    void SetProgramName(const char* name) { m_programName = name; }
    Serialization::CIncrementalHistoryManager& GetHistoryManager() { return m_historyManager; }
    IStaticSettings& GetConfiguration() { return *m_pStaticSettings; }
    System::CCriticalSection& GetLock() { return m_lock; }
    IPresets& GetPresets() { return *m_pPresets; }

private:
    using CBypassInfos = CoreUtilities::TCollection<DataModel::Objects::CParamInfo,
                                                    DataModel::Objects::IConstParamInfo>;

    // Writes and reads "inputParams": "paramCount" and "param" + i for the
    // input parameters after bypass, in their own units. With `values`
    // (the DSP inputs), those are written, or read into, in place of the
    // parameters' own values.
    class CInputParamsSerializer : public virtual Serialization::ISerializable
    {
    public:
        explicit CInputParamsSerializer(ICaptureParams* params, float* values = nullptr)
            : m_pParams(params), m_pValues(values)
        {
        }
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;
        ~CInputParamsSerializer() override = default;

    private:
        ICaptureParams* m_pParams;
        float* m_pValues;
    };
    class CGuardedState;
    class CGuardedHistory;

    bool WriteState(Serialization::IWriteDataStream& stream, const float* values) const;
    bool ReadState(const Serialization::IReadDataStream& stream, bool withValues);

    void OnInputCCDefaultsChanged();
    void OnOutputCCDefaultsChanged();
    void OnAutomationDefaultsChanged();

    DSP::IFilter* m_pFilter;
    IPluginGUI* m_pGUI;
    DSP::CFilterBypassManager m_bypassManager;
    CBypassInfos m_bypassInfos;
    Containers::TVectorMux<DataModel::Objects::IConstParamInfo> m_inputParamInfos;
    CGUIConnections m_connections;
    CAudioPluginModel m_pluginModel;
    DataModel::Objects::CProductInfo* m_pProductInfo;
    CMIDIController m_MIDIController;
    DataModel::CBool m_useGlobalMIDIInput;
    DataModel::CBool m_useGlobalMIDIOutput;
    DataModel::CBool m_useGlobalAutomation;
    Serialization::CXmlDataObject m_factoryPresets;
    Core::CCharString m_programName;
    Serialization::CIncrementalHistoryManager m_historyManager;
    IStaticSettings* m_pStaticSettings;
    System::CCriticalSection m_lock;
    DSP::IConstParamsValues* m_pSetupValues;
    Core::ICommand* m_pInputCCListener;
    Core::ICommand* m_pOutputCCListener;
    Core::ICommand* m_pAutomationListener;
    DSP::COutputDataSync m_outputDataSync;
    IPresets* m_pPresets;
    IStateLock* m_pStateLock = nullptr;
    IAppliedStateListener* m_pAppliedStateListener = nullptr;
    std::unique_ptr<CGuardedState> m_pGuardedState;
    std::unique_ptr<CGuardedHistory> m_pGuardedHistory;
};

// The process-wide configuration over a paths class: the paths object and
// the global settings over it. Init sizes and loads the global settings
// once, whichever thread comes first.
template <class Paths> class TAudioPluginConfig : public CAudioPluginInternalsBase::IStaticSettings
{
public:
    // The arguments construct the paths object.
    template <class... A>
    explicit TAudioPluginConfig(A&&... arguments)
        : m_bInitialised(false), m_paths(std::forward<A>(arguments)...), m_defaultSettings(&m_paths)
    {
    }
    ~TAudioPluginConfig() override = default;

    TAudioPluginConfig(const TAudioPluginConfig&) = delete;
    TAudioPluginConfig& operator=(const TAudioPluginConfig&) = delete;

    void Init(const IConstParamInfoList& inputs, const IConstParamInfoList& outputs) override
    {
        std::lock_guard<std::mutex> guard(m_initMutex);
        if (m_bInitialised)
            return;
        m_defaultSettings.SetParamInfos(inputs, outputs);
        m_defaultSettings.Load();
        m_bInitialised = true;
    }
    CAudioPluginDefaultSettings& GetDefaultSettings() override { return m_defaultSettings; }
    const IAudioPluginDataPath& GetDataPaths() const override { return m_paths; }
    bool IsInitialised() const
    {
        std::lock_guard<std::mutex> guard(m_initMutex);
        return m_bInitialised;
    }

private:
    bool m_bInitialised;
    Paths m_paths;
    CAudioPluginDefaultSettings m_defaultSettings;
    mutable std::mutex m_initMutex;
};

// The core with this process's configuration: the data paths of the library
// that holds this code and the global settings, created by the first core
// of the process and kept until it exits (nothing is saved then).
class CAudioPluginInternals : public CAudioPluginInternalsBase
{
public:
    CAudioPluginInternals(DSP::IFilter* filter, DSP::IConstParamsValues* setupValues, IPluginGUI* gui,
                          const DataModel::Objects::IConstProductInfo* productInfo, double defaultRefreshRate);
    ~CAudioPluginInternals() override;

    static IStaticSettings& GetStaticSettings();
};

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
