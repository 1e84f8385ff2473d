#include "Platform/Graphics/NativeObject.h"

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
};

// Never destroyed: objects with static storage may end after this would.
LiveObjects& Live()
{
    static LiveObjects* live = new LiveObjects;
    return *live;
}

} // namespace

CNativeObject::CNativeObject()
{
    LiveObjects& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    live.objects.insert(this);
}

CNativeObject::~CNativeObject()
{
    LiveObjects& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    live.objects.erase(this);
}

CNativeObject* AsNativeObject(void* handle, ENativeObjectKind kind)
{
    if (handle == nullptr)
        return nullptr;
    LiveObjects& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    if (live.objects.count(handle) == 0)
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
