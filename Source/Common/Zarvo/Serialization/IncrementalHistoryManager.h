#pragma once

#include <list>
#include <memory>

#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Serialization/HistoryManager.h"
#include "Zarvo/Serialization/IncrementalDataObject.h"
#include "Zarvo/Serialization/Serializable.h"

namespace Zarvo
{
namespace Serialization
{

// The undo history of one serialisable target, kept as incremental
// snapshots: each snapshot is written against the current one, so unchanged
// values are shared, and a state equal to the current snapshot adds no
// step. A save after undos drops the steps that could have been redone.
// With a limit, a save that makes the count exceed it drops the oldest
// snapshot (one per save).
//
// Without a target nothing is saved or restored. The target's Serialize and
// DeSerialize results are not looked at. Listeners run synchronously inside
// the call that raises their event. One thread at a time.
class CIncrementalHistoryManager : public IHistoryManager
{
public:
    // The target is not owned; null is allowed.
    explicit CIncrementalHistoryManager(ISerializable* target);
    CIncrementalHistoryManager(const CIncrementalHistoryManager&) = delete;
    CIncrementalHistoryManager& operator=(const CIncrementalHistoryManager&) = delete;

    bool CanRedo() const override;
    bool CanUndo() const override;
    void Redo() override;
    void Undo() override;
    void SaveState() override;
    void UpdateCurrent() override;
    void Clear() override;
    Core::IEventProvider& GetRedoChangedEvent() override;
    Core::IEventProvider& GetUndoChangedEvent() override;
    // Clears, raising the events as Clear does.
    ~CIncrementalHistoryManager() override;

    // The most snapshots kept, -1 for no limit (the initial value); applied
    // from the next SaveState on.
    void SetMaxCount(int maxCount) { m_nMaxCount = maxCount; }
    int GetMaxCount() const { return m_nMaxCount; }
    int GetCount() const { return m_nCount; }
    // The snapshot that matches the target's state, null when there is none.
    const CIncrementalMemDataObject* GetCurrentSnapshot() const;

private:
    using CSnapshots = std::list<std::unique_ptr<CIncrementalMemDataObject>>;

    CSnapshots m_snapshots;
    CSnapshots::iterator m_current;
    ISerializable* m_pTarget;
    Core::CEventProvider m_undoChangedEvent;
    Core::CEventProvider m_redoChangedEvent;
    int m_nCount;
    int m_nMaxCount;
};

} // namespace Serialization
} // namespace Zarvo
