#pragma once

#include <memory>

#include "Zarvo/Containers/HashMap.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/IMessageLog.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/Runtime/IDynamicObjectsDictionary.h"

// The dictionary in which a skin keeps its named objects. It belongs to the
// skin engine's namespace but has no dependency above the foundation, which
// builds it.

namespace Zarvo
{
namespace SkinEngine
{

// A dictionary that reports refused identifiers to a message log and raises
// an event after each addition and before each removal.
class ISkinDynamicObjectsDictionary : public Runtime::IDynamicObjectsDictionary
{
public:
    // The argument of both events. It lives on the stack of the raising
    // operation: listeners copy what they keep.
    struct Entry
    {
        const char* id;
        Runtime::IDynamicObject* object;
    };

    ~ISkinDynamicObjectsDictionary() override = default;

    // Installs the log (null allowed) and returns the previous one.
    virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
    virtual Core::IMessageLog* GetMessageLog() = 0;
    virtual Core::TIArgEventProvider<Entry&>& GetObjectAddedEvent() = 0;
    virtual Core::TIArgEventProvider<Entry&>& GetObjectRemovedEvent() = 0;
};

// The hash-table dictionary (193 buckets to start with). Keys are the
// dictionary's own copies of the identifiers. A duplicate identifier is
// logged as an error (code 0, level 0) when a log is installed. The added
// event carries the dictionary's copy of the identifier; the removed event,
// raised while the entry is still in place (Find still finds it), carries
// the caller's. Clear and the destructor delete the owned objects and raise
// no event. One thread at a time; listeners run inside the raising call.
class CDynamicObjectsDictionary : public ISkinDynamicObjectsDictionary
{
public:
    // The log is not owned; null allowed.
    explicit CDynamicObjectsDictionary(Core::IMessageLog* log = nullptr);
    CDynamicObjectsDictionary(const CDynamicObjectsDictionary&) = delete;
    CDynamicObjectsDictionary& operator=(const CDynamicObjectsDictionary&) = delete;

    void Clear() override;
    bool Add(const char* id, Runtime::IDynamicObject* object, int owned) override;
    // When a listener of the removed event takes the entry out itself, the
    // result is null.
    Runtime::IDynamicObject* Detach(const char* id, int* ownedOut) override;
    void Remove(const char* id) override;
    Runtime::IDynamicObject* Find(const char* id) override;
    Containers::TIIterator<Runtime::IDynamicObject>* CreateObjectsIterator() override;
    Containers::TIConstIterator<Runtime::IDynamicObject>* CreateObjectsIterator() const override;
    Containers::TIConstValueIterator<const char*>* CreateIdsIterator() const override;
    ~CDynamicObjectsDictionary() override;

    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
    Core::IMessageLog* GetMessageLog() override;
    Core::TIArgEventProvider<Entry&>& GetObjectAddedEvent() override;
    Core::TIArgEventProvider<Entry&>& GetObjectRemovedEvent() override;

    int GetCount() const { return m_objects.GetCount(); }

    using CHolder = Core::TOwnership<Runtime::IDynamicObject>;
    using CTable = Containers::TStringHashMap<std::unique_ptr<CHolder>>;

private:
    // Raises the removed event for the entry of `id`, then takes the entry
    // out and returns its holder; null when absent, or when a listener took
    // it out meanwhile.
    std::unique_ptr<CHolder> TakeOut(const char* id, int* ownedOut);

    CTable m_objects;
    Core::IMessageLog* m_pMessageLog;
    Core::TArgEventProvider<Entry&> m_addedEvent;
    Core::TArgEventProvider<Entry&> m_removedEvent;
};

} // namespace SkinEngine
} // namespace Zarvo
