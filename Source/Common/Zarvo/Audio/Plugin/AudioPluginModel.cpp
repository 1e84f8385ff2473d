#include "Zarvo/Audio/Plugin/AudioPluginModel.h"

#include "Platform/File/RegularFile.h"

#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

#include "Zarvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zarvo/Audio/Plugin/PluginModelObjects.h"
#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

namespace
{

// One model shared by the instances that use the same "shared.model".
struct SSharedModel
{
    Core::CEventProvider changedEvent; // raised when the count changes
    SkinEngine::CSkinModel* model = nullptr;
    int count = 0;
};

// The shared models of this library image, by path. Touched only on the
// message-loop thread.
std::unordered_map<std::string, SSharedModel*>& GetSharedModels()
{
    static std::unordered_map<std::string, SSharedModel*> models;
    return models;
}

void ReleaseEntry(SSharedModel* entry)
{
    --entry->count;
    entry->changedEvent.Notify();
    if (entry->count == 0)
    {
        delete entry->model;
        delete entry;
    }
}

bool FileExists(const char* path)
{
    // A regular file that opens without blocking (a pipe in its place would
    // keep the model's loop, and the host waiting for it, for ever).
    return Platform::Files::CheckRegularFile(path) == Platform::Files::EOpenResult::kOpened;
}

bool HasError(const CoreUtilities::CMemMessageLog& log)
{
    return log.GetCodeCount(0) > 0;
}

// A command made on the caller's stack for one synchronous call.
class CCallCommand : public Core::ICommand
{
public:
    explicit CCallCommand(std::function<void()> call) : m_call(std::move(call)) {}
    void Execute() override { m_call(); }

private:
    std::function<void()> m_call;
};

// Reads the model's state record into the model.
class CModelStateReader : public Serialization::IDeSerialize
{
public:
    explicit CModelStateReader(SkinEngine::CSkinModel& model) : m_model(model) {}
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return m_model.DeSerialize(stream); }

private:
    SkinEngine::CSkinModel& m_model;
};

const char* StateName(const SkinEngine::CSkinModel& model)
{
    const char* name = model.GetName();
    return name != nullptr && name[0] != '\0' ? name : "model";
}

// The shared loop of this library image while it exists. Never destroyed,
// so that it can be read from static destructors.
struct SLoopRecord
{
    std::mutex lock;
    System::CMessageLoopThread* loop = nullptr;
};

SLoopRecord& GetLoopRecord()
{
    alignas(SLoopRecord) static unsigned char storage[sizeof(SLoopRecord)];
    static SLoopRecord* record = new (storage) SLoopRecord();
    return *record;
}

// Stops the shared loop's thread, if a loop still exists, when the static
// objects of the library are destroyed: at exit, or when the library is
// unloaded (then no loop is left). Made when the first loop starts, so that
// it is destroyed before the static objects made before the loop.
class CLoopExitStop
{
public:
    CLoopExitStop() = default;
    CLoopExitStop(const CLoopExitStop&) = delete;
    CLoopExitStop& operator=(const CLoopExitStop&) = delete;
    ~CLoopExitStop()
    {
        SLoopRecord& record = GetLoopRecord();
        std::lock_guard<std::mutex> guard(record.lock);
        if (record.loop != nullptr)
            record.loop->Stop();
    }
};

class CPluginLoop : public System::CMessageLoopThread
{
public:
    CPluginLoop()
    {
        static CLoopExitStop exitStop;
        SLoopRecord& record = GetLoopRecord();
        std::lock_guard<std::mutex> guard(record.lock);
        record.loop = this;
    }
    ~CPluginLoop() override
    {
        SLoopRecord& record = GetLoopRecord();
        std::lock_guard<std::mutex> guard(record.lock);
        record.loop = nullptr;
    }
};

} // namespace

System::CMessageLoopThread* CPluginLoopHolder::CreateInstance()
{
    return new CPluginLoop();
}

CAudioPluginModel::CAudioPluginModel()
    : m_pModel(nullptr), m_pSharedModel(nullptr), m_connections(), m_loopHolder(), m_pLoop(nullptr), m_modelPath(),
      m_sharedPath(), m_persistentChangedEvent(),
      m_persistentChangedCommand(&CAudioPluginModel::OnPersistentChanged, this), m_trackedChangedEvent(),
      m_trackedChangedCommand(&CAudioPluginModel::OnTrackedChanged, this)
{
}

CAudioPluginModel::~CAudioPluginModel()
{
    if (m_pModel != nullptr)
        RunOnLoop(&CAudioPluginModel::UnloadModel);
    if (m_pSharedModel != nullptr)
        RunOnLoop(&CAudioPluginModel::UnloadSharedModel);
}

const SkinEngine::ISkinModel* CAudioPluginModel::GetModel() const
{
    return m_pModel;
}

SkinEngine::ISkinModel* CAudioPluginModel::GetModel()
{
    return m_pModel;
}

const SkinEngine::ISkinModel* CAudioPluginModel::GetSharedModel() const
{
    return m_pSharedModel;
}

SkinEngine::ISkinModel* CAudioPluginModel::GetSharedModel()
{
    return m_pSharedModel;
}

Core::IEventProvider& CAudioPluginModel::GetPersistentChangedEvent()
{
    return m_persistentChangedEvent;
}

Core::IEventProvider& CAudioPluginModel::GetTrackedChangedEvent()
{
    return m_trackedChangedEvent;
}

bool CAudioPluginModel::Serialize(Serialization::IWriteDataStream& stream) const
{
    if (m_pModel != nullptr)
    {
        auto& self = const_cast<CAudioPluginModel&>(*this);
        CCallCommand command([&self, &stream]() { self.WriteModelState(stream); });
        self.GetLoop()->InvokeSync(&command, false);
    }
    return true;
}

bool CAudioPluginModel::DeSerialize(const Serialization::IReadDataStream& stream)
{
    if (m_pModel != nullptr)
    {
        CCallCommand command([this, &stream]() { ReadModelState(stream); });
        GetLoop()->InvokeSync(&command, false);
    }
    return true;
}

void CAudioPluginModel::GetModelFilePath(Core::CCharString& path) const
{
    const IAudioPluginDataPath* paths = m_connections.GetDataPaths();
    path = paths != nullptr ? paths->GetModelPath() : "";
}

void CAudioPluginModel::GetSharedModelFilePath(Core::CCharString& path) const
{
    const IAudioPluginDataPath* paths = m_connections.GetDataPaths();
    path = paths != nullptr ? paths->GetSharedModelPath() : "";
}

void CAudioPluginModel::SetConnections(const IPluginGUIConnections* connections)
{
    if (connections == nullptr)
    {
        m_connections.Clear();
        if (m_pModel != nullptr)
            RunOnLoop(&CAudioPluginModel::UnloadModel);
        if (m_pSharedModel != nullptr)
            RunOnLoop(&CAudioPluginModel::UnloadSharedModel);
        return;
    }

    m_connections.CopyFrom(*connections);
    Core::CCharString path;
    if (m_pSharedModel == nullptr)
    {
        GetSharedModelFilePath(path);
        if (FileExists(path.GetString()))
            RunOnLoop(&CAudioPluginModel::LoadSharedModel);
    }
    if (m_pModel != nullptr)
        RunOnLoop(&CAudioPluginModel::UnloadModel);
    GetModelFilePath(path);
    if (FileExists(path.GetString()))
        RunOnLoop(&CAudioPluginModel::LoadModel);
}

void CAudioPluginModel::LoadSharedModel()
{
    GetSharedModelFilePath(m_sharedPath);
    auto& models = GetSharedModels();
    const std::string key(m_sharedPath.GetString());
    auto found = models.find(key);
    if (found != models.end())
    {
        SSharedModel* entry = found->second;
        ++entry->count;
        entry->changedEvent.Notify();
        m_pSharedModel = entry->model;
    }
    else
    {
        System::CMessageLoopThread* loop = GetLoop();
        auto* entry = new SSharedModel();
        entry->model = new SkinEngine::CSkinModel(&loop->GetTimerSerializer(), loop, nullptr);
        entry->count = 1;
        CoreUtilities::CMemMessageLog log;
        entry->model->SetMessageLog(&log);
        LoadModelFile(m_sharedPath.GetString(), *entry->model, &log);
        loop->GetTimerSerializer().ResetCounters();
        if (HasError(log))
        {
            // A model that reports an error is not used at all.
            entry->model->SetMessageLog(nullptr);
            ReleaseEntry(entry);
            m_sharedPath.Clear(true);
        }
        else
        {
            entry->model->SetMessageLog(nullptr);
            models[key] = entry;
            m_pSharedModel = entry->model;
        }
    }
    if (m_pSharedModel != nullptr)
    {
        m_pSharedModel->GetPersistentChangedEvent().AddListener(&m_persistentChangedCommand);
        m_pSharedModel->GetTrackedChangedEvent().AddListener(&m_trackedChangedCommand);
    }
}

void CAudioPluginModel::LoadModel()
{
    System::CMessageLoopThread* loop = GetLoop();
    m_pModel = new SkinEngine::CSkinModel(&loop->GetTimerSerializer(), loop, nullptr);
    GetModelFilePath(m_modelPath);
    CoreUtilities::CMemMessageLog log;
    m_pModel->SetMessageLog(&log);
    LoadPluginModel(m_modelPath.GetString(), *m_pModel, m_connections, &log, &m_persistentChangedCommand,
                    &m_trackedChangedCommand, m_pSharedModel);
    loop->GetTimerSerializer().ResetCounters();
    m_pModel->SetMessageLog(nullptr);
    if (HasError(log))
    {
        delete m_pModel;
        m_pModel = nullptr;
        m_modelPath.Clear(true);
        return;
    }
    m_pModel->GetTrackedChangedEvent().AddListener(&m_trackedChangedCommand);
    m_pModel->GetPersistentChangedEvent().AddListener(&m_persistentChangedCommand);
}

void CAudioPluginModel::UnloadModel()
{
    if (m_pModel == nullptr)
        return;
    m_pModel->GetPersistentChangedEvent().RemoveListener(&m_persistentChangedCommand);
    m_pModel->GetTrackedChangedEvent().RemoveListener(&m_trackedChangedCommand);
    delete m_pModel;
    m_pModel = nullptr;
    m_modelPath.Clear(true);
}

void CAudioPluginModel::UnloadSharedModel()
{
    if (m_pSharedModel == nullptr)
        return;
    m_pSharedModel->GetPersistentChangedEvent().RemoveListener(&m_persistentChangedCommand);
    m_pSharedModel->GetTrackedChangedEvent().RemoveListener(&m_trackedChangedCommand);
    m_pSharedModel = nullptr;
    auto& models = GetSharedModels();
    auto found = models.find(std::string(m_sharedPath.GetString()));
    if (found != models.end())
    {
        SSharedModel* entry = found->second;
        if (entry->count == 1)
            models.erase(found);
        ReleaseEntry(entry);
    }
    m_sharedPath.Clear(true);
}

void CAudioPluginModel::WriteModelState(Serialization::IWriteDataStream& stream)
{
    if (m_pModel != nullptr)
        stream.WriteObject(StateName(*m_pModel), *m_pModel);
}

void CAudioPluginModel::ReadModelState(const Serialization::IReadDataStream& stream)
{
    if (m_pModel == nullptr)
        return;
    CModelStateReader reader(*m_pModel);
    stream.ReadObject(StateName(*m_pModel), reader);
}

void CAudioPluginModel::RunOnLoop(void (CAudioPluginModel::*member)())
{
    GetLoop()->InvokeSync(new Core::TCommand<CAudioPluginModel>(member, this), true);
}

System::CMessageLoopThread* CAudioPluginModel::GetLoop()
{
    if (m_pLoop == nullptr)
        m_pLoop = m_loopHolder.Acquire();
    return m_pLoop;
}

void CAudioPluginModel::OnPersistentChanged()
{
    m_persistentChangedEvent.Notify();
}

void CAudioPluginModel::OnTrackedChanged()
{
    m_trackedChangedEvent.Notify();
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
