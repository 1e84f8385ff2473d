#include "Platform/Graphics/NativeObject.h"

#include "Platform/Module/LibraryRegistry.h"

#include <mutex>
#include <unordered_set>

namespace Platform::Graphics
{

namespace
{

struct LiveObjects
{
    std::mutex lock;
    std::unordered_set<const void*> objects;

    bool IsIdle() const { return objects.empty(); }
};

// Objects with static storage may end after the library's statics are
// destroyed: the set lives until the library is unloaded and the last
// object has gone (Platform/Module/LibraryRegistry.h).
TLibraryRegistry<LiveObjects> g_live;
const TLibraryRegistryUnload<LiveObjects> g_liveUnload(g_live);

} // namespace

CNativeObject::CNativeObject()
{
    const auto live = g_live.Get();
    std::lock_guard<std::mutex> guard(live->lock);
    live->objects.insert(this);
}

CNativeObject::~CNativeObject()
{
    // Leaving the registry frees it when the library is being unloaded and
    // this was the last object (the lock is let go first).
    if (const auto live = g_live.Find())
    {
        std::lock_guard<std::mutex> guard(live->lock);
        live->objects.erase(this);
    }
}

CNativeObject* AsNativeObject(void* handle, ENativeObjectKind kind)
{
    if (handle == nullptr)
        return nullptr;
    const auto live = g_live.Find();
    if (!live)
        return nullptr;
    std::lock_guard<std::mutex> guard(live->lock);
    if (live->objects.count(handle) == 0)
        return nullptr;
    CNativeObject* object = static_cast<CNativeObject*>(handle);
    return object->GetNativeKind() == kind ? object : nullptr;
}

void Retain(CNativeObject* object)
{
    if (object != nullptr)
        ++object->m_nReferences;
}

void Release(CNativeObject* object)
{
    if (object != nullptr && --object->m_nReferences == 0)
        delete object;
}

int GetRetainCount(const CNativeObject* object)
{
    return object != nullptr ? object->m_nReferences : 0;
}

} // namespace Platform::Graphics
