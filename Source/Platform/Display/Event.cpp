#include "Platform/Display/Event.h"

#include "Platform/Module/LibraryRegistry.h"

#include <mutex>
#include <unordered_set>

namespace Platform::Display
{

namespace
{

struct LiveRecords
{
    std::mutex lock;
    std::unordered_set<const void*> records;

    bool IsIdle() const { return records.empty(); }
};

// Records with static storage may end after the library's statics are
// destroyed: the set lives until the library is unloaded and the last record
// has gone (Platform/Module/LibraryRegistry.h).
TLibraryRegistry<LiveRecords> g_live;
const TLibraryRegistryUnload<LiveRecords> g_liveUnload(g_live);

void Register(const void* record)
{
    const auto live = g_live.Get();
    std::lock_guard<std::mutex> guard(live->lock);
    live->records.insert(record);
}

} // namespace

EventRecord::EventRecord() { Register(this); }

// The default constructor registers the copy; the defaulted assignment copies
// every field, so fields added later are copied too.
EventRecord::EventRecord(const EventRecord& other) : EventRecord() { *this = other; }

EventRecord::~EventRecord()
{
    // Leaving the registry frees it when the library is being unloaded and
    // this was the last record (the lock is let go first).
    if (const auto live = g_live.Find())
    {
        std::lock_guard<std::mutex> guard(live->lock);
        live->records.erase(this);
    }
}

bool EventRecord::IsEventRecord(const void* handle)
{
    if (!handle)
        return false;
    const auto live = g_live.Find();
    if (!live)
        return false;
    std::lock_guard<std::mutex> guard(live->lock);
    return live->records.count(handle) != 0;
}

} // namespace Platform::Display
