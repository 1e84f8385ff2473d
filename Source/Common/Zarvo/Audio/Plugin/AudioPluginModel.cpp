#include "Zarvo/Audio/Plugin/AudioPluginModel.h"

#include "Zarvo/Audio/Plugin/AudioPluginDataPath.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

CAudioPluginModel::CAudioPluginModel()
    : m_pModel(nullptr), m_pSharedModel(nullptr), m_connections(), m_loopHolder(), m_pLoop(nullptr), m_modelPath(),
      m_sharedPath(), m_persistentChangedEvent(),
      m_persistentChangedCommand(&CAudioPluginModel::OnPersistentChanged, this), m_trackedChangedEvent(),
      m_trackedChangedCommand(&CAudioPluginModel::OnTrackedChanged, this)
{
}

CAudioPluginModel::~CAudioPluginModel() = default;

const SkinEngine::ISkinModel* CAudioPluginModel::GetModel() const
{
    return nullptr;
}

SkinEngine::ISkinModel* CAudioPluginModel::GetModel()
{
    return nullptr;
}

const SkinEngine::ISkinModel* CAudioPluginModel::GetSharedModel() const
{
    return nullptr;
}

SkinEngine::ISkinModel* CAudioPluginModel::GetSharedModel()
{
    return nullptr;
}

Core::IEventProvider& CAudioPluginModel::GetPersistentChangedEvent()
{
    return m_persistentChangedEvent;
}

Core::IEventProvider& CAudioPluginModel::GetTrackedChangedEvent()
{
    return m_trackedChangedEvent;
}

bool CAudioPluginModel::Serialize(Serialization::IWriteDataStream&) const
{
    return true;
}

bool CAudioPluginModel::DeSerialize(const Serialization::IReadDataStream&)
{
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
    if (connections != nullptr)
        m_connections.CopyFrom(*connections);
    else
        m_connections.Clear();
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
