#pragma once

#include "Zarvo/Audio/DSP/ProcessInfo.h"
#include "Zarvo/Audio/Plugin/MTCaptureCurveFactory.h"
#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Bool.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/ProductInfo.h"
#include "Zarvo/Serialization/HistoryManager.h"
#include "Zarvo/Serialization/Serializable.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

class IAudioPluginModel;
class IAudioPluginDefaultSettings;
class IAudioPluginDataPath;
class IMIDIController;
class IPreset;

// The parameter objects of one plug-in instance as the effect builds them:
// the input parameters (bypass first) are writable, the output parameters
// read-only. Values are in the parameters' own units.
using ICaptureParam = DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>;
using IConstCaptureParam = DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>;
using ICaptureParams = Containers::TIVector<ICaptureParam>;
using IConstCaptureParams = Containers::TIVector<IConstCaptureParam>;
// The factory presets of one instance.
using IPresets = Containers::TIVector<IPreset>;

// Something that is called regularly from the host's user-interface thread.
class IIdleListener
{
public:
    virtual void OnIdle() = 0;
    virtual ~IIdleListener() = default;
};

// Told of the editor's commands, on the thread that runs them. A command
// runs between BeginCommand and EndCommand (pairs nest); what it changes in
// the plug-in state is told to the host once, as the outermost pair ends.
// StateChanged: the editor changed the plug-in state in a way that no undo
// snapshot records (a skin the user chose while a skin failed to load).
class ICommandListener
{
public:
    virtual void BeginCommand() = 0;
    virtual void EndCommand() = 0;
    virtual void StateChanged() = 0;
    virtual ~ICommandListener() = default;
};

// Everything of one plug-in instance that its editor and its script model
// reach. Each accessor answers null when that part is not available; the
// record owns nothing, and neither do its readers.
class IPluginGUIConnections
{
public:
    virtual const DataModel::Objects::IConstProductInfo* GetProductInfo() const = 0;
    virtual const DSP::IProcessInfo* GetProcessInfo() const = 0;
    virtual ICaptureParams* GetInputParams() const = 0;
    virtual IConstCaptureParams* GetOutputParams() const = 0;
    virtual IConstCaptureCurveFactories* GetOutputCurves() const = 0;
    virtual IAudioPluginModel* GetPluginModel() const = 0;
    virtual Serialization::ISerializable* GetPluginState() const = 0;
    virtual Serialization::IHistoryManager* GetHistoryManager() const = 0;
    virtual IMIDIController* GetMIDIController() const = 0;
    virtual IAudioPluginDefaultSettings* GetDefaultSettings() const = 0;
    virtual DataModel::IBool* GetUseGlobalMIDIInput() const = 0;
    virtual DataModel::IBool* GetUseGlobalMIDIOutput() const = 0;
    virtual DataModel::IBool* GetUseGlobalAutomation() const = 0;
    virtual IPresets* GetFactoryPresets() const = 0;
    virtual const IAudioPluginDataPath* GetDataPaths() const = 0;
    virtual ICommandListener* GetCommandListener() const = 0;
    virtual ~IPluginGUIConnections() = default;
};

// The connections record as sixteen plain pointers, all null when built.
// The plug-in core fills it; the editor and the script model keep copies.
class CGUIConnections : public IPluginGUIConnections
{
public:
    CGUIConnections() = default;
    CGUIConnections(const CGUIConnections& other) = default;
    CGUIConnections& operator=(const CGUIConnections& other) = default;
    ~CGUIConnections() override = default;

    // Takes the sixteen pointers of another record.
    void CopyFrom(const IPluginGUIConnections& other);
    // Sets every pointer to null.
    void Clear();

    const DataModel::Objects::IConstProductInfo* GetProductInfo() const override { return m_pProductInfo; }
    const DSP::IProcessInfo* GetProcessInfo() const override { return m_pProcessInfo; }
    ICaptureParams* GetInputParams() const override { return m_pInputParams; }
    IConstCaptureParams* GetOutputParams() const override { return m_pOutputParams; }
    IConstCaptureCurveFactories* GetOutputCurves() const override { return m_pOutputCurves; }
    IAudioPluginModel* GetPluginModel() const override { return m_pPluginModel; }
    Serialization::ISerializable* GetPluginState() const override { return m_pPluginState; }
    Serialization::IHistoryManager* GetHistoryManager() const override { return m_pHistoryManager; }
    IMIDIController* GetMIDIController() const override { return m_pMIDIController; }
    IAudioPluginDefaultSettings* GetDefaultSettings() const override { return m_pDefaultSettings; }
    DataModel::IBool* GetUseGlobalMIDIInput() const override { return m_pUseGlobalMIDIInput; }
    DataModel::IBool* GetUseGlobalMIDIOutput() const override { return m_pUseGlobalMIDIOutput; }
    DataModel::IBool* GetUseGlobalAutomation() const override { return m_pUseGlobalAutomation; }
    IPresets* GetFactoryPresets() const override { return m_pFactoryPresets; }
    const IAudioPluginDataPath* GetDataPaths() const override { return m_pDataPaths; }
    ICommandListener* GetCommandListener() const override { return m_pCommandListener; }

    const DataModel::Objects::IConstProductInfo* m_pProductInfo = nullptr;
    const DSP::IProcessInfo* m_pProcessInfo = nullptr;
    ICaptureParams* m_pInputParams = nullptr;
    IConstCaptureParams* m_pOutputParams = nullptr;
    IConstCaptureCurveFactories* m_pOutputCurves = nullptr;
    IAudioPluginModel* m_pPluginModel = nullptr;
    Serialization::ISerializable* m_pPluginState = nullptr;
    Serialization::IHistoryManager* m_pHistoryManager = nullptr;
    IMIDIController* m_pMIDIController = nullptr;
    IAudioPluginDefaultSettings* m_pDefaultSettings = nullptr;
    DataModel::IBool* m_pUseGlobalMIDIInput = nullptr;
    DataModel::IBool* m_pUseGlobalMIDIOutput = nullptr;
    DataModel::IBool* m_pUseGlobalAutomation = nullptr;
    const IAudioPluginDataPath* m_pDataPaths = nullptr;
    IPresets* m_pFactoryPresets = nullptr;
    ICommandListener* m_pCommandListener = nullptr;
};

// The plug-in's editor as the plug-in core and the host adapter see it. The
// core owns it and deletes it through this interface. Every operation runs
// on the host's user-interface thread. Its own record ("GUI" in the plug-in
// state) is written and read through ISerialize and IDeSerialize; reading
// an empty stream gives the editor's defaults.
class IPluginGUI : public IIdleListener,
                   public virtual Serialization::ISerialize,
                   public virtual Serialization::IDeSerialize
{
public:
    ~IPluginGUI() override = default;
    // The connections record of the instance, or null to detach the editor
    // from it. The editor keeps a copy of the pointers.
    virtual void SetConnections(const IPluginGUIConnections* connections) = 0;
    // Shows the editor inside the host's native parent view; false for a
    // null parent.
    virtual bool Open(void* parentView) = 0;
    virtual void Close() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetRect(int left, int top, int right, int bottom) = 0;
    virtual void Redraw() = 0;
    virtual void GetSize(int& width, int& height) const = 0;
    virtual const char* GetText() const = 0;
    virtual void* GetNativeHandle() = 0;
    // Raised on the user-interface thread after the editor's size changed.
    virtual Core::IEventProvider& GetSizeChangedEvent() = 0;
    virtual Core::IEventProvider& GetStateChangedEvent() = 0;
    virtual float GetOpacity() const = 0;
    virtual Core::IEventProvider& GetOpacityChangedEvent() = 0;
    // Called on the thread of a request of the host before the request takes
    // the plug-in's program lock: the request's one wait for the editor's
    // thread (see CStateRequestScope), where it may wait, so that its calls
    // under the lock take the record kept then and wait for nothing.
    virtual void PrepareStateRequest() {}
};

// One request of the host that reads or writes the plug-in state (a chunk,
// a program change), on the thread that makes it. The editor's record may
// have to be asked of the editor's thread, which the caller then waits for
// (bounded); within one request that happens at most once: the record asked
// again later in the same request is the last one saved. A request that may
// not wait at all (one from the thread that processes audio) never asks:
// it gets the last saved record. Scopes nest: an inner one belongs to the
// request of the outermost one. Outside any scope each call is a request of
// its own.
class CStateRequestScope
{
public:
    explicit CStateRequestScope(bool mayWait = true);
    ~CStateRequestScope();
    CStateRequestScope(const CStateRequestScope&) = delete;
    CStateRequestScope& operator=(const CStateRequestScope&) = delete;

    // Whether the calling thread may wait for the editor's thread now.
    static bool MayWait();
    // The calling thread waited for the editor's thread (or gave up at the
    // bound): the rest of its request does not wait again.
    static void NoteWaited();

private:
    bool m_bMayWait;
};

// The channel counts that a plug-in announces for a DSP object's process
// information: the numbers of input and output channel descriptions; a zero
// count takes the other one, and when both are zero both become 2.
void GetIOCounts(const DSP::IProcessInfo& processInfo, int& inputCount, int& outputCount);

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
