#include "Platform/Display/Event.h"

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
};

// Never destroyed: records with static storage may end after this would.
LiveRecords& Live()
{
    static LiveRecords* live = new LiveRecords;
    return *live;
}

void Register(const void* record)
{
    LiveRecords& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    live.records.insert(record);
}

} // namespace

EventRecord::EventRecord() { Register(this); }

// The default constructor registers the copy; the defaulted assignment copies
// every field, so fields added later are copied too.
EventRecord::EventRecord(const EventRecord& other) : EventRecord() { *this = other; }

EventRecord::~EventRecord()
{
    LiveRecords& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    live.records.erase(this);
}

bool EventRecord::IsEventRecord(const void* handle)
{
    if (!handle)
        return false;
    LiveRecords& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    return live.records.count(handle) != 0;
}

} // namespace Platform::Display
