#include "Zarvo/Serialization/IncrementalHistoryManager.h"

#include <iterator>

namespace Zarvo
{
namespace Serialization
{

CIncrementalHistoryManager::CIncrementalHistoryManager(ISerializable* target)
    : m_snapshots(), m_current(m_snapshots.end()), m_pTarget(target), m_nCount(0), m_nMaxCount(-1)
{
}

CIncrementalHistoryManager::~CIncrementalHistoryManager()
{
    Clear();
}

bool CIncrementalHistoryManager::CanRedo() const
{
    return m_current != m_snapshots.end() && std::next(m_current) != m_snapshots.end();
}

bool CIncrementalHistoryManager::CanUndo() const
{
    return m_current != m_snapshots.begin() && m_current != m_snapshots.end();
}

const CIncrementalMemDataObject* CIncrementalHistoryManager::GetCurrentSnapshot() const
{
    return m_current != m_snapshots.end() ? m_current->get() : nullptr;
}

void CIncrementalHistoryManager::SaveState()
{
    const bool couldRedo = CanRedo();
    const bool couldUndo = CanUndo();
    if (m_pTarget == nullptr)
        return;

    std::unique_ptr<CIncrementalMemDataObject> snapshot(new CIncrementalMemDataObject(GetCurrentSnapshot()));
    m_pTarget->Serialize(*snapshot);
    if (snapshot->IsIdentical())
        return;

    if (m_current != m_snapshots.end())
    {
        for (auto it = std::next(m_current); it != m_snapshots.end();)
        {
            it = m_snapshots.erase(it);
            --m_nCount;
        }
    }
    m_snapshots.push_back(std::move(snapshot));
    m_current = std::prev(m_snapshots.end());
    ++m_nCount;

    if (m_nMaxCount != -1 && m_nCount > m_nMaxCount)
    {
        const bool removingCurrent = m_current == m_snapshots.begin();
        m_snapshots.pop_front();
        --m_nCount;
        // The new oldest snapshot's base is gone.
        if (!m_snapshots.empty())
            m_snapshots.front()->SetBase(nullptr);
        if (removingCurrent)
            m_current = m_snapshots.begin();
    }

    if (!couldUndo && m_current != m_snapshots.begin())
        m_undoChangedEvent.Notify();
    if (couldRedo)
        m_redoChangedEvent.Notify();
}

void CIncrementalHistoryManager::Undo()
{
    if (!CanUndo() || m_pTarget == nullptr)
        return;
    const bool couldRedo = CanRedo();
    --m_current;
    m_pTarget->DeSerialize(**m_current);
    if (!CanUndo())
        m_undoChangedEvent.Notify();
    if (!couldRedo)
        m_redoChangedEvent.Notify();
}

void CIncrementalHistoryManager::Redo()
{
    if (!CanRedo() || m_pTarget == nullptr)
        return;
    const bool couldUndo = CanUndo();
    ++m_current;
    m_pTarget->DeSerialize(**m_current);
    if (!CanRedo())
        m_redoChangedEvent.Notify();
    if (!couldUndo)
        m_undoChangedEvent.Notify();
}

void CIncrementalHistoryManager::UpdateCurrent()
{
    if (m_pTarget == nullptr)
        return;
    if (m_snapshots.empty())
    {
        SaveState();
        return;
    }
    CIncrementalMemDataObject& current = **m_current;
    current.Clear();
    current.ResetIdentical();
    m_pTarget->Serialize(current);
}

void CIncrementalHistoryManager::Clear()
{
    const bool couldRedo = CanRedo();
    const bool couldUndo = CanUndo();
    m_snapshots.clear();
    m_nCount = 0;
    m_current = m_snapshots.end();
    if (couldRedo)
        m_redoChangedEvent.Notify();
    if (couldUndo)
        m_undoChangedEvent.Notify();
}

Core::IEventProvider& CIncrementalHistoryManager::GetRedoChangedEvent()
{
    return m_redoChangedEvent;
}

Core::IEventProvider& CIncrementalHistoryManager::GetUndoChangedEvent()
{
    return m_undoChangedEvent;
}

} // namespace Serialization
} // namespace Zarvo
