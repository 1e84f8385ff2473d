#include "Zarvo/Audio/Plugin/AudioPluginInternals.h"

#include <cmath>

#include "Zarvo/DataModel/Objects/EnumToText.h"
#include "Zarvo/Serialization/ContainerSerializers.h"
#include "Zarvo/Serialization/ItemNames.h"
#include "Zarvo/Serialization/MemDataObject.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

namespace
{

const int kStateVersion = 2;
const int kUndoLimit = 128;
const float kBypassFadeMilliseconds = 10.0f;
const char kSettingItemName[] = "setting";

// A parameter value read from stored data, brought into the parameter's
// range: stored data may come from anywhere (a host chunk, a preset file),
// and a value outside the range would reach the host as a normalised value
// outside 0..1 and the DSP object as a setting it never expects. A value
// that is not finite gives the default.
float StoredValueInRange(const IConstParamInfo& info, float value)
{
    if (!std::isfinite(value))
        return info.GetDefault();
    return DataModel::Objects::ValueInRange(info, value);
}

// A settings collection seen as a vector of serialisable items, for the
// vector serializers; an entry that is not serialisable writes and reads
// nothing (and fails).
template <class I> class TSettingRecords
{
public:
    explicit TSettingRecords(Containers::TIVector<I>& settings) : m_pSettings(&settings) {}
    int GetCount() const { return m_pSettings->GetCount(); }
    Serialization::ISerializable& operator[](int index) const
    {
        auto* record = dynamic_cast<Serialization::ISerializable*>(&m_pSettings->GetAt(index));
        return record != nullptr ? *record : NoRecord();
    }

private:
    class CNoRecord : public virtual Serialization::ISerializable
    {
    public:
        bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
        bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }
    };
    static Serialization::ISerializable& NoRecord()
    {
        static CNoRecord record;
        return record;
    }

    Containers::TIVector<I>* m_pSettings;
};

template <class I>
bool WriteSettings(Serialization::IWriteDataStream& stream, const char* name, Containers::TIVector<I>& settings)
{
    const TSettingRecords<I> records(settings);
    const Serialization::TVectorSerializer<TSettingRecords<I>> writer(records, kSettingItemName);
    return stream.WriteObject(name, writer);
}

template <class I>
void ReadSettings(const Serialization::IReadDataStream& stream, const char* name, Containers::TIVector<I>& settings)
{
    TSettingRecords<I> records(settings);
    Serialization::TVectorDeSerializer<TSettingRecords<I>> reader(records, kSettingItemName);
    stream.ReadObject(name, reader);
}

// Notes whether the stream held the record at all.
class CPresenceReader : public Serialization::IDeSerialize
{
public:
    explicit CPresenceReader(Serialization::IDeSerialize& target) : m_pTarget(&target) {}
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        m_bFound = true;
        return m_pTarget->DeSerialize(stream);
    }
    bool WasFound() const { return m_bFound; }

private:
    Serialization::IDeSerialize* m_pTarget;
    bool m_bFound = false;
};

// Reads the nested record into the target; without such a record the target
// reads an empty stream instead, which gives its defaults.
void ReadRecordOrDefaults(const Serialization::IReadDataStream& stream, const char* name,
                          Serialization::IDeSerialize& target)
{
    CPresenceReader reader(target);
    stream.ReadObject(name, reader);
    if (!reader.WasFound())
    {
        const Serialization::CMemDataObject empty;
        target.DeSerialize(empty);
    }
}

// The record of a core without editor: empty.
class CEmptyRecord : public Serialization::ISerialize
{
public:
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
};

const DataModel::Objects::IConstProductInfo& GetEmptyProductInfo()
{
    static const DataModel::Objects::CProductInfo info("", "", "", "");
    return info;
}

} // namespace

CAudioPluginInternalsBase::CAudioPluginInternalsBase(DSP::IFilter* filter, DSP::IConstParamsValues* setupValues,
                                                     IPluginGUI* gui,
                                                     const DataModel::Objects::IConstProductInfo* productInfo,
                                                     double defaultRefreshRate, IStaticSettings* staticSettings)
    : m_pFilter(filter), m_pGUI(gui), m_bypassManager(), m_bypassInfos(1),
      m_inputParamInfos(&m_bypassInfos, &filter->GetInputParamInfos()), m_connections(), m_pluginModel(),
      m_pProductInfo(nullptr),
      m_MIDIController(1 + filter->GetInputParamInfos().GetCount(), filter->GetOutputParamInfos().GetCount()),
      m_useGlobalMIDIInput(true), m_useGlobalMIDIOutput(true), m_useGlobalAutomation(true),
      m_factoryPresets("Presets", Serialization::kXmlElements), m_programName("User"), m_historyManager(this),
      m_pStaticSettings(staticSettings), m_lock(), m_pSetupValues(setupValues), m_pInputCCListener(nullptr),
      m_pOutputCCListener(nullptr), m_pAutomationListener(nullptr), m_outputDataSync(), m_pPresets(nullptr)
{
    {
        const CParamInfo bypass(0, "Bypass", "", "", new DataModel::Objects::CEnumToText("Off;On", 0), 0.0f, 1.0f,
                                0.0f, 1);
        dynamic_cast<CParamInfo&>(m_bypassInfos.GetAt(0)).CopyFrom(bypass);
    }

    CAudioPluginDefaultSettings& settings = m_pStaticSettings->GetDefaultSettings();
    m_pInputCCListener = new Core::TCommand<CAudioPluginInternalsBase>(
        &CAudioPluginInternalsBase::OnInputCCDefaultsChanged, this);
    m_pOutputCCListener = new Core::TCommand<CAudioPluginInternalsBase>(
        &CAudioPluginInternalsBase::OnOutputCCDefaultsChanged, this);
    m_pAutomationListener = new Core::TCommand<CAudioPluginInternalsBase>(
        &CAudioPluginInternalsBase::OnAutomationDefaultsChanged, this);
    settings.GetInputCCChangedEvent().AddListener(m_pInputCCListener);
    settings.GetOutputCCChangedEvent().AddListener(m_pOutputCCListener);
    settings.GetAutomationChangedEvent().AddListener(m_pAutomationListener);

    if (productInfo != nullptr)
        m_pProductInfo = new DataModel::Objects::CProductInfo(*productInfo);
    m_historyManager.SetMaxCount(kUndoLimit);

    // The product's rate must be known before the first core loads the
    // global settings, so that it stands when "global.pref" gives none.
    settings.SetDefaultRefreshRate(defaultRefreshRate);
    m_pStaticSettings->Init(m_inputParamInfos, GetOutputParamInfos());

    settings.GetInputCCSettings(m_MIDIController.GetInputCCSettings());
    settings.GetOutputCCSettings(m_MIDIController.GetOutputCCSettings());
    settings.GetAutomationSettings(m_MIDIController.GetAutomationSettings());

    const double refreshRate = settings.GetRefreshRate();
    m_outputDataSync.SetRefreshRate(refreshRate);
    if (DSP::IOutputDataSync* own = m_pFilter->GetOutputDataSync())
        own->SetRefreshRate(refreshRate);

    if (m_factoryPresets.LoadFile(m_pStaticSettings->GetDataPaths().GetFactoryPresetsPath()))
        m_pPresets = new CAudioPluginXMLPresets(this);
    else
        m_pPresets = new CAudioPluginLegacyPresets(this);
}

CAudioPluginInternalsBase::~CAudioPluginInternalsBase()
{
    // The editor goes before the script model, the DSP object before the
    // MIDI controller.
    if (m_pGUI != nullptr)
        m_pGUI->SetConnections(nullptr);
    m_pluginModel.SetConnections(nullptr);
    delete m_pGUI;
    m_pGUI = nullptr;
    delete m_pFilter;
    m_pFilter = nullptr;
    delete m_pProductInfo;
    delete m_pSetupValues;
    delete m_pPresets;

    CAudioPluginDefaultSettings& settings = m_pStaticSettings->GetDefaultSettings();
    settings.GetInputCCChangedEvent().RemoveListener(m_pInputCCListener);
    settings.GetOutputCCChangedEvent().RemoveListener(m_pOutputCCListener);
    settings.GetAutomationChangedEvent().RemoveListener(m_pAutomationListener);
    delete m_pInputCCListener;
    delete m_pOutputCCListener;
    delete m_pAutomationListener;
}

// The plug-in state for the editor and the script model, under the state
// lock.
class CAudioPluginInternalsBase::CGuardedState : public virtual Serialization::ISerializable
{
public:
    explicit CGuardedState(CAudioPluginInternalsBase& core) : m_core(core) {}
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const CStateLockScope lock(m_core);
        return m_core.Serialize(stream);
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        const CAppliedStateScope applied(m_core);
        return m_core.DeSerialize(stream);
    }

private:
    CAudioPluginInternalsBase& m_core;
};

// The undo history for the editor and the script model, under the state
// lock (its events are raised on the thread of the call that changed it).
class CAudioPluginInternalsBase::CGuardedHistory : public Serialization::IHistoryManager
{
public:
    explicit CGuardedHistory(CAudioPluginInternalsBase& core) : m_core(core) {}
    bool CanRedo() const override
    {
        const CStateLockScope lock(m_core);
        return m_core.m_historyManager.CanRedo();
    }
    bool CanUndo() const override
    {
        const CStateLockScope lock(m_core);
        return m_core.m_historyManager.CanUndo();
    }
    void Redo() override
    {
        const CAppliedStateScope applied(m_core);
        const Serialization::CIncrementalMemDataObject* before = m_core.m_historyManager.GetCurrentSnapshot();
        m_core.m_historyManager.Redo();
        TellIfMoved(before);
    }
    void Undo() override
    {
        const CAppliedStateScope applied(m_core);
        const Serialization::CIncrementalMemDataObject* before = m_core.m_historyManager.GetCurrentSnapshot();
        m_core.m_historyManager.Undo();
        TellIfMoved(before);
    }
    // A snapshot equal to the current one adds no step and changed nothing.
    void SaveState() override
    {
        const CStateLockScope lock(m_core);
        const Serialization::CIncrementalMemDataObject* before = m_core.m_historyManager.GetCurrentSnapshot();
        m_core.m_historyManager.SaveState();
        TellIfMoved(before);
    }
    void UpdateCurrent() override
    {
        const CStateLockScope lock(m_core);
        m_core.m_historyManager.UpdateCurrent();
    }
    void Clear() override
    {
        const CStateLockScope lock(m_core);
        m_core.m_historyManager.Clear();
    }
    Core::IEventProvider& GetRedoChangedEvent() override { return m_core.m_historyManager.GetRedoChangedEvent(); }
    Core::IEventProvider& GetUndoChangedEvent() override { return m_core.m_historyManager.GetUndoChangedEvent(); }

private:
    // The state changed when the current snapshot is another one.
    void TellIfMoved(const Serialization::CIncrementalMemDataObject* before)
    {
        if (m_core.m_historyManager.GetCurrentSnapshot() != before && m_core.m_pAppliedStateListener != nullptr)
            m_core.m_pAppliedStateListener->StateChanged();
    }

    CAudioPluginInternalsBase& m_core;
};

CAudioPluginInternalsBase::CStateLockScope::CStateLockScope(CAudioPluginInternalsBase& core)
    : m_pLock(core.m_pStateLock)
{
    if (m_pLock != nullptr)
        m_pLock->LockState();
}

CAudioPluginInternalsBase::CStateLockScope::~CStateLockScope()
{
    if (m_pLock != nullptr)
        m_pLock->UnlockState();
}

CAudioPluginInternalsBase::CAppliedStateScope::CAppliedStateScope(CAudioPluginInternalsBase& core)
    : m_lock(core), m_pListener(core.m_pAppliedStateListener)
{
    if (m_pListener != nullptr)
        m_pListener->BeginAppliedState();
}

CAudioPluginInternalsBase::CAppliedStateScope::~CAppliedStateScope()
{
    if (m_pListener != nullptr)
        m_pListener->EndAppliedState();
}

bool CAudioPluginInternalsBase::Serialize(Serialization::IWriteDataStream& stream) const
{
    return WriteState(stream, nullptr);
}

bool CAudioPluginInternalsBase::SerializeWithValues(Serialization::IWriteDataStream& stream,
                                                    const float* values) const
{
    return WriteState(stream, values);
}

bool CAudioPluginInternalsBase::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return ReadState(stream, true);
}

bool CAudioPluginInternalsBase::DeSerializeWithoutValues(const Serialization::IReadDataStream& stream)
{
    return ReadState(stream, false);
}

void CAudioPluginInternalsBase::ReadStoredValues(const Serialization::IReadDataStream& stream, float* values) const
{
    float bypass = 0.0f;
    stream.ReadFloat("bypass", bypass);
    values[0] = std::isfinite(bypass) ? StoredValueInRange(m_inputParamInfos.GetAt(0), bypass) : 0.0f;
    if (!IsConnected())
    {
        for (int i = 1; i < m_inputParamInfos.GetCount(); ++i)
            values[i] = m_inputParamInfos.GetAt(i).GetDefault();
        return;
    }
    CInputParamsSerializer inputParams(m_connections.m_pInputParams, values + 1);
    ReadRecordOrDefaults(stream, "inputParams", inputParams);
}

void CAudioPluginInternalsBase::WriteValueRecords(Serialization::IWriteDataStream& stream, const float* values) const
{
    stream.WriteFloat("bypass", values[0]);
    const CInputParamsSerializer inputParams(m_connections.m_pInputParams, const_cast<float*>(values + 1));
    stream.WriteObject("inputParams", inputParams);
}

bool CAudioPluginInternalsBase::WriteState(Serialization::IWriteDataStream& stream, const float* values) const
{
    // The settings collections are reached through the controller's
    // writable faces; writing them changes nothing.
    auto& self = const_cast<CAudioPluginInternalsBase&>(*this);
    bool result = stream.WriteInt("version", kStateVersion);
    result = stream.WriteString("progName", m_programName.GetString()) && result;
    if (IsConnected())
    {
        const float bypass = values != nullptr ? values[0] : m_connections.m_pInputParams->GetAt(0).GetValue();
        result = stream.WriteFloat("bypass", bypass) && result;
        const CInputParamsSerializer inputParams(
            m_connections.m_pInputParams, values != nullptr ? const_cast<float*>(values + 1) : nullptr);
        result = stream.WriteObject("inputParams", inputParams) && result;
    }

    const bool useGlobalInput = m_useGlobalMIDIInput.GetValue();
    result = stream.WriteBool("MIDIInputDefault", useGlobalInput) && result;
    if (!useGlobalInput)
        result = WriteSettings(stream, "MIDIInputSettings", self.m_MIDIController.GetInputCCSettings()) && result;

    const bool useGlobalOutput = m_useGlobalMIDIOutput.GetValue();
    result = stream.WriteBool("MIDIOutputDefault", useGlobalOutput) && result;
    if (!useGlobalOutput)
        result = WriteSettings(stream, "MIDIOutputSettings", self.m_MIDIController.GetOutputCCSettings()) && result;

    if (m_pGUI != nullptr)
        result = stream.WriteObject("GUI", *m_pGUI) && result;
    else
        result = stream.WriteObject("GUI", CEmptyRecord()) && result;
    result = stream.WriteObject("model", m_pluginModel) && result;

    const bool useGlobalAutomation = m_useGlobalAutomation.GetValue();
    result = stream.WriteBool("AutomationOutputDefault", useGlobalAutomation) && result;
    if (!useGlobalAutomation)
    {
        result = WriteSettings(stream, "AutomationOutputSettings", self.m_MIDIController.GetAutomationSettings()) &&
                 result;
    }
    return result;
}

bool CAudioPluginInternalsBase::ReadState(const Serialization::IReadDataStream& stream, bool withValues)
{
    int version = 0;
    stream.ReadInt("version", version);

    char* name = nullptr;
    if (stream.ReadString("progName", name))
        m_programName = name;
    else
        m_programName = "Default";
    delete[] name;

    if (withValues && IsConnected())
    {
        float bypass = 0.0f;
        stream.ReadFloat("bypass", bypass);
        ICaptureParam& bypassParam = m_connections.m_pInputParams->GetAt(0);
        bypassParam.SetValue(std::isfinite(bypass) ? StoredValueInRange(bypassParam.GetInfo(), bypass) : 0.0f);
        CInputParamsSerializer inputParams(m_connections.m_pInputParams);
        ReadRecordOrDefaults(stream, "inputParams", inputParams);
    }

    CAudioPluginDefaultSettings& settings = m_pStaticSettings->GetDefaultSettings();

    settings.GetInputCCSettings(m_MIDIController.GetInputCCSettings());
    bool useGlobalInput = true;
    stream.ReadBool("MIDIInputDefault", useGlobalInput);
    m_useGlobalMIDIInput.SetValue(useGlobalInput);
    if (!useGlobalInput)
        ReadSettings(stream, "MIDIInputSettings", m_MIDIController.GetInputCCSettings());

    settings.GetOutputCCSettings(m_MIDIController.GetOutputCCSettings());
    bool useGlobalOutput = true;
    stream.ReadBool("MIDIOutputDefault", useGlobalOutput);
    m_useGlobalMIDIOutput.SetValue(useGlobalOutput);
    if (!useGlobalOutput)
        ReadSettings(stream, "MIDIOutputSettings", m_MIDIController.GetOutputCCSettings());

    if (m_pGUI != nullptr)
        ReadRecordOrDefaults(stream, "GUI", *m_pGUI);
    ReadRecordOrDefaults(stream, "model", m_pluginModel);

    // States before version 2 hold no automation output settings: the
    // instance follows the global ones.
    settings.GetAutomationSettings(m_MIDIController.GetAutomationSettings());
    m_useGlobalAutomation.SetValue(true);
    if (version >= 2)
    {
        bool useGlobalAutomation = true;
        stream.ReadBool("AutomationOutputDefault", useGlobalAutomation);
        m_useGlobalAutomation.SetValue(useGlobalAutomation);
        if (!useGlobalAutomation)
            ReadSettings(stream, "AutomationOutputSettings", m_MIDIController.GetAutomationSettings());
    }
    return true;
}

bool CAudioPluginInternalsBase::CInputParamsSerializer::Serialize(
    Serialization::IWriteDataStream& stream) const
{
    const int count = m_pParams->GetCount() - 1;
    if (count <= 0)
        return true;
    bool result = stream.WriteInt("paramCount", count);
    Core::CCharString name;
    for (int i = 0; i < count; ++i)
    {
        Serialization::BuildItemName("param", i, name);
        const float value = m_pValues != nullptr ? m_pValues[i] : m_pParams->GetAt(i + 1).GetValue();
        result = stream.WriteFloat(name.GetString(), value) && result;
    }
    return result;
}

bool CAudioPluginInternalsBase::CInputParamsSerializer::DeSerialize(
    const Serialization::IReadDataStream& stream)
{
    const int count = m_pParams->GetCount() - 1;
    if (count <= 0)
        return true;
    // The stored count is not used: the instance's own parameters are read.
    int storedCount = 0;
    const bool result = stream.ReadInt("paramCount", storedCount);
    Core::CCharString name;
    for (int i = 0; i < count; ++i)
    {
        ICaptureParam& param = m_pParams->GetAt(i + 1);
        float value = param.GetInfo().GetDefault();
        Serialization::BuildItemName("param", i, name);
        if (!stream.ReadFloat(name.GetString(), value))
            value = param.GetInfo().GetDefault();
        const float stored = StoredValueInRange(param.GetInfo(), value);
        if (m_pValues != nullptr)
            m_pValues[i] = stored;
        else
            param.SetValue(stored);
    }
    return result;
}

void CAudioPluginInternalsBase::Connect(ICaptureParams& inputParams, IConstCaptureParams& outputParams,
                                        IConstCaptureCurveFactories& outputCurves)
{
    m_connections.m_pProductInfo = &GetProductInfo();
    m_connections.m_pProcessInfo = &m_pFilter->GetProcessInfo();
    m_connections.m_pInputParams = &inputParams;
    m_connections.m_pOutputParams = &outputParams;
    m_connections.m_pOutputCurves = &outputCurves;
    m_connections.m_pPluginModel = &m_pluginModel;
    m_connections.m_pPluginState = this;
    m_connections.m_pHistoryManager = &m_historyManager;
    if (m_pStateLock != nullptr)
    {
        if (!m_pGuardedState)
            m_pGuardedState.reset(new CGuardedState(*this));
        if (!m_pGuardedHistory)
            m_pGuardedHistory.reset(new CGuardedHistory(*this));
        m_connections.m_pPluginState = m_pGuardedState.get();
        m_connections.m_pHistoryManager = m_pGuardedHistory.get();
    }
    m_connections.m_pMIDIController = &m_MIDIController;
    m_connections.m_pDefaultSettings = &m_pStaticSettings->GetDefaultSettings();
    m_connections.m_pUseGlobalMIDIInput = &m_useGlobalMIDIInput;
    m_connections.m_pUseGlobalMIDIOutput = &m_useGlobalMIDIOutput;
    m_connections.m_pUseGlobalAutomation = &m_useGlobalAutomation;
    m_connections.m_pFactoryPresets = m_pPresets;
    m_connections.m_pDataPaths = &m_pStaticSettings->GetDataPaths();
    m_connections.m_pCommandListener = m_pAppliedStateListener;

    m_pluginModel.SetConnections(&m_connections);
    if (m_pGUI != nullptr)
        m_pGUI->SetConnections(&m_connections);
}

void CAudioPluginInternalsBase::Disconnect()
{
    if (m_pGUI != nullptr)
        m_pGUI->SetConnections(nullptr);
    m_pluginModel.SetConnections(nullptr);
    // The host adapter's parameter objects go away after this: the state no
    // longer reaches them.
    m_connections.Clear();
}

bool CAudioPluginInternalsBase::IsConnected() const
{
    return m_connections.m_pInputParams != nullptr;
}

void CAudioPluginInternalsBase::SetSampleRate(double sampleRate, bool resetParams)
{
    m_outputDataSync.SetSampleRate(sampleRate);
    m_bypassManager.SetSampleRate(sampleRate);
    m_bypassManager.SetFadeTime(kBypassFadeMilliseconds);
    m_pFilter->Init(m_pSetupValues, resetParams, sampleRate);
}

void CAudioPluginInternalsBase::ChangeSampleRate(double sampleRate, const DSP::IConstParamsValues& values)
{
    m_outputDataSync.SetSampleRate(sampleRate);
    m_bypassManager.ChangeSampleRate(sampleRate);
    m_bypassManager.SetFadeTime(kBypassFadeMilliseconds);
    m_pFilter->ChangeSampleRate(sampleRate, values);
}

DSP::IOutputDataSync& CAudioPluginInternalsBase::GetOutputDataSync()
{
    if (DSP::IOutputDataSync* own = m_pFilter->GetOutputDataSync())
        return *own;
    return m_outputDataSync;
}

void CAudioPluginInternalsBase::AdvanceOutputDataSync(int samples)
{
    if (m_pFilter->GetOutputDataSync() == nullptr)
        m_outputDataSync.Advance(samples);
}

void CAudioPluginInternalsBase::GetChannelCounts(int& inputCount, int& outputCount) const
{
    GetIOCounts(m_pFilter->GetProcessInfo(), inputCount, outputCount);
}

const DataModel::Objects::IConstProductInfo& CAudioPluginInternalsBase::GetProductInfo() const
{
    if (m_pProductInfo != nullptr)
        return *m_pProductInfo;
    if (m_pFilter != nullptr)
        return m_pFilter->GetInfo();
    return GetEmptyProductInfo();
}

void CAudioPluginInternalsBase::OnInputCCDefaultsChanged()
{
    if (m_useGlobalMIDIInput.GetValue())
        m_pStaticSettings->GetDefaultSettings().GetInputCCSettings(m_MIDIController.GetInputCCSettings());
}

void CAudioPluginInternalsBase::OnOutputCCDefaultsChanged()
{
    if (m_useGlobalMIDIOutput.GetValue())
        m_pStaticSettings->GetDefaultSettings().GetOutputCCSettings(m_MIDIController.GetOutputCCSettings());
}

void CAudioPluginInternalsBase::OnAutomationDefaultsChanged()
{
    if (m_useGlobalAutomation.GetValue())
        m_pStaticSettings->GetDefaultSettings().GetAutomationSettings(
            m_MIDIController.GetAutomationSettings());
}

CAudioPluginInternals::CAudioPluginInternals(DSP::IFilter* filter, DSP::IConstParamsValues* setupValues,
                                             IPluginGUI* gui,
                                             const DataModel::Objects::IConstProductInfo* productInfo,
                                             double defaultRefreshRate)
    : CAudioPluginInternalsBase(filter, setupValues, gui, productInfo, defaultRefreshRate, &GetStaticSettings())
{
}

CAudioPluginInternals::~CAudioPluginInternals() = default;

CAudioPluginInternalsBase::IStaticSettings& CAudioPluginInternals::GetStaticSettings()
{
    static TAudioPluginConfig<CAudioPluginDllFilePaths> config;
    return config;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
