#pragma once

#include "Zarvo/Audio/Plugin/PluginGUI.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/MTEventProvider.h"
#include "Zarvo/Core/SingletonInstance.h"
#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/Serializable.h"
#include "Zarvo/System/CriticalSection.h"
#include "Zarvo/System/MessageLoop.h"

namespace Zarvo
{
namespace SkinEngine
{
class ISkinModel;
class CSkinModel;
} // namespace SkinEngine

namespace Audio
{
namespace Plugin
{

// The script models of one plug-in instance as its editor sees them: the
// instance's own model ("model.model") and the model shared by every
// instance of the process that uses the same file ("shared.model"), each
// null when none is loaded. Both live on the shared message-loop thread.
class IAudioPluginModel
{
public:
    virtual const SkinEngine::ISkinModel* GetModel() const = 0;
    virtual SkinEngine::ISkinModel* GetModel() = 0;
    virtual const SkinEngine::ISkinModel* GetSharedModel() const = 0;
    virtual SkinEngine::ISkinModel* GetSharedModel() = 0;
    // Raised on the message-loop thread when a persistent object of either
    // model, or a published input parameter or MIDI mapping, changed.
    virtual Core::IEventProvider& GetPersistentChangedEvent() = 0;
    // Raised on the message-loop thread for changes that count for the undo
    // history.
    virtual Core::IEventProvider& GetTrackedChangedEvent() = 0;
    virtual ~IAudioPluginModel() = default;
};

// The script models of one instance. Connecting (SetConnections with a
// record) loads "shared.model" (shared through a process-wide map keyed by
// path) and then "model.model", each only when its file exists and reads
// without error; the plug-in's objects that "model.model" names are
// published into it first. Everything that touches a model runs on the
// shared message-loop thread through a synchronous call, while the caller
// waits; nothing run there may wait for another thread.
//
// State: the instance model's state as a nested object named after the
// model ("model" when it has no name); nothing without a model.
// A share of the message loop that the script models of this library image
// run on. The loop is ended when the process exits while instances still
// hold it (a host that never closes them): its timers must not run while
// the static objects of the library are destroyed.
class CPluginLoopHolder : public Core::TSingletonInstance<System::CMessageLoopThread, System::CCriticalSection>
{
protected:
    System::CMessageLoopThread* CreateInstance() override;
};

class CAudioPluginModel : public IAudioPluginModel, public virtual Serialization::ISerializable
{
public:
    CAudioPluginModel();
    // Unloads both models on the loop, then releases the loop (the last
    // holder of the process ends its thread).
    ~CAudioPluginModel() override;

    CAudioPluginModel(const CAudioPluginModel&) = delete;
    CAudioPluginModel& operator=(const CAudioPluginModel&) = delete;

    const SkinEngine::ISkinModel* GetModel() const override;
    SkinEngine::ISkinModel* GetModel() override;
    const SkinEngine::ISkinModel* GetSharedModel() const override;
    SkinEngine::ISkinModel* GetSharedModel() override;
    Core::IEventProvider& GetPersistentChangedEvent() override;
    Core::IEventProvider& GetTrackedChangedEvent() override;

    // Always true.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Always true; a stream without the model's record leaves the model's
    // values as they are.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The data paths' model file paths, "" without data paths.
    void GetModelFilePath(Core::CCharString& path) const;
    void GetSharedModelFilePath(Core::CCharString& path) const;

    // A record (copied) loads the models as described above; connecting
    // again reloads the instance model. Null unloads both models.
    void SetConnections(const IPluginGUIConnections* connections);

private:
    // Run on the message-loop thread.
    void LoadSharedModel();
    void LoadModel();
    void UnloadModel();
    void UnloadSharedModel();
    void WriteModelState(Serialization::IWriteDataStream& stream);
    void ReadModelState(const Serialization::IReadDataStream& stream);

    // Runs the member on the loop thread (acquiring the loop first) and
    // waits for it.
    void RunOnLoop(void (CAudioPluginModel::*member)());
    System::CMessageLoopThread* GetLoop();

    void OnPersistentChanged();
    void OnTrackedChanged();

    SkinEngine::CSkinModel* m_pModel;
    SkinEngine::CSkinModel* m_pSharedModel;
    CGUIConnections m_connections;
    CPluginLoopHolder m_loopHolder;
    System::CMessageLoopThread* m_pLoop;
    Core::CCharString m_modelPath;
    Core::CCharString m_sharedPath;
    System::CMTEventProvider m_persistentChangedEvent;
    Core::TCommand<CAudioPluginModel> m_persistentChangedCommand;
    System::CMTEventProvider m_trackedChangedEvent;
    Core::TCommand<CAudioPluginModel> m_trackedChangedCommand;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
