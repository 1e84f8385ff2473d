#pragma once

#include "Zarvo/Core/EventProvider.h"

namespace Zarvo
{
namespace Serialization
{

// An undo history over an object's state: SaveState records the state as a
// step, Undo and Redo restore the previous or next recorded state. The two
// events are raised when undo or redo availability changes.
class IHistoryManager
{
public:
    virtual bool CanRedo() const = 0;
    virtual bool CanUndo() const = 0;
    virtual void Redo() = 0;
    virtual void Undo() = 0;
    virtual void SaveState() = 0;
    // Records the state over the current step instead of adding one.
    virtual void UpdateCurrent() = 0;
    // Forgets every step.
    virtual void Clear() = 0;
    virtual Core::IEventProvider& GetRedoChangedEvent() = 0;
    virtual Core::IEventProvider& GetUndoChangedEvent() = 0;
    virtual ~IHistoryManager() = default;
};

} // namespace Serialization
} // namespace Zarvo
