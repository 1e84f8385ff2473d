#pragma once

#include "Zarvo/GUI/GUIObject.h"

#include <list>
#include <mutex>

namespace Zarvo
{
namespace CoreUtilities
{

// A locked list of adapters that it owns: DestroyAll (and the destructor)
// detaches each one from what it wraps and deletes it. Any thread.
class COwnedObjectsList
{
public:
    COwnedObjectsList() = default;
    ~COwnedObjectsList() { DestroyAll(); }
    COwnedObjectsList(const COwnedObjectsList&) = delete;
    COwnedObjectsList& operator=(const COwnedObjectsList&) = delete;

    void Add(GUI::IObjectAdapter* object);
    // Every entry of the pointer goes; nothing is deleted.
    void Remove(GUI::IObjectAdapter* object);
    // From the front: Detach, then delete. The lock stays held meanwhile,
    // and a detached object removing itself does not disturb the walk.
    void DestroyAll();
    bool Contains(const GUI::IObjectAdapter* object) const;
    size_t GetCount() const;

private:
    mutable std::recursive_mutex m_lock;
    std::list<GUI::IObjectAdapter*> m_objects;
};

} // namespace CoreUtilities
} // namespace Zarvo
