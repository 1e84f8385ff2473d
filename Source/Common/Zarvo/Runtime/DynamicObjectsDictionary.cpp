#include "Zarvo/Runtime/DynamicObjectsDictionary.h"

#include "Zarvo/Containers/HashMapIterator.h"
#include "Zarvo/Core/CharString.h"

namespace Zarvo
{
namespace SkinEngine
{

using Runtime::IDynamicObject;

namespace
{

using CTable = CDynamicObjectsDictionary::CTable;

// The objects iterators pass over entries stored without object, since they
// hand out references.
template <class Map, class Interface>
class TObjectsIteratorBase : public Containers::THashMapIteratorBase<Map, Interface>
{
    using Base = Containers::THashMapIteratorBase<Map, Interface>;

public:
    using Base::Base;
    void First() override
    {
        Base::First();
        SkipEmpty();
    }
    void Next() override
    {
        Base::Next();
        SkipEmpty();
    }

protected:
    IDynamicObject* Current() const { return this->m_position->GetValue()->Get(); }

private:
    void SkipEmpty()
    {
        while (!this->IsEnd() && Current() == nullptr)
            Base::Next();
    }
};

class CObjectsIterator : public TObjectsIteratorBase<CTable, Containers::TIIterator<IDynamicObject>>
{
public:
    using TObjectsIteratorBase::TObjectsIteratorBase;
    const IDynamicObject& Get() const override { return *Current(); }
    IDynamicObject& Get() override { return *Current(); }
};

class CConstObjectsIterator
    : public TObjectsIteratorBase<const CTable, Containers::TIConstIterator<IDynamicObject>>
{
public:
    using TObjectsIteratorBase::TObjectsIteratorBase;
    const IDynamicObject& Get() const override { return *Current(); }
};

class CIdsIterator
    : public Containers::THashMapIteratorBase<const CTable, Containers::TIConstValueIterator<const char*>>
{
public:
    using THashMapIteratorBase::THashMapIteratorBase;
    const char* Get() const override { return m_position->GetKey().GetString(); }
};

} // namespace

CDynamicObjectsDictionary::CDynamicObjectsDictionary(Core::IMessageLog* log)
    : m_objects(100), m_pMessageLog(log), m_addedEvent(), m_removedEvent()
{
}

CDynamicObjectsDictionary::~CDynamicObjectsDictionary()
{
    Clear();
}

void CDynamicObjectsDictionary::Clear()
{
    m_objects.Clear();
}

bool CDynamicObjectsDictionary::Add(const char* id, IDynamicObject* object, int owned)
{
    std::unique_ptr<CHolder> holder(new CHolder(object, owned));
    const char* key = id != nullptr ? id : "";
    if (!m_objects.Insert(key, std::move(holder)).second)
    {
        if (m_pMessageLog != nullptr)
        {
            Core::CCharString message("'");
            message.Append(key, false);
            message.Append("' : this object identifier already exists, use another identifier.", false);
            m_pMessageLog->Log(0, message.GetString(), 0);
        }
        // The refused holder deletes an owned object as it goes.
        return false;
    }
    Entry entry{m_objects.GetEntry(key)->GetKey().GetString(), object};
    m_addedEvent.Notify(entry);
    return true;
}

IDynamicObject* CDynamicObjectsDictionary::Find(const char* id)
{
    if (id == nullptr)
        return nullptr;
    std::unique_ptr<CHolder>* holder = m_objects.Find(id);
    return holder != nullptr ? (*holder)->Get() : nullptr;
}

std::unique_ptr<CDynamicObjectsDictionary::CHolder> CDynamicObjectsDictionary::TakeOut(const char* id,
                                                                                       int* ownedOut)
{
    if (id == nullptr)
        return nullptr;
    std::unique_ptr<CHolder>* slot = m_objects.Find(id);
    if (slot == nullptr)
        return nullptr;
    CHolder* holder = slot->get();
    if (ownedOut != nullptr)
        *ownedOut = holder->GetOwnership();

    // The caller's identifier may be the dictionary's own copy, which the
    // removal frees, and a listener may change the dictionary: the entry is
    // looked up again by a private copy after the event.
    const Core::CCharString key(id);
    Entry entry{id, holder->Get()};
    m_removedEvent.Notify(entry);

    slot = m_objects.Find(key.GetString());
    if (slot == nullptr || slot->get() != holder)
        return nullptr;
    std::unique_ptr<CHolder> taken(std::move(*slot));
    m_objects.Remove(key.GetString());
    return taken;
}

IDynamicObject* CDynamicObjectsDictionary::Detach(const char* id, int* ownedOut)
{
    std::unique_ptr<CHolder> holder = TakeOut(id, ownedOut);
    if (!holder)
        return nullptr;
    IDynamicObject* object = holder->Get();
    holder->SetOwnership(0);
    return object;
}

void CDynamicObjectsDictionary::Remove(const char* id)
{
    // The holder deletes an owned object as it goes.
    TakeOut(id, nullptr);
}

Containers::TIIterator<IDynamicObject>* CDynamicObjectsDictionary::CreateObjectsIterator()
{
    return new CObjectsIterator(m_objects);
}

Containers::TIConstIterator<IDynamicObject>* CDynamicObjectsDictionary::CreateObjectsIterator() const
{
    return new CConstObjectsIterator(m_objects);
}

Containers::TIConstValueIterator<const char*>* CDynamicObjectsDictionary::CreateIdsIterator() const
{
    return new CIdsIterator(m_objects);
}

Core::IMessageLog* CDynamicObjectsDictionary::SetMessageLog(Core::IMessageLog* log)
{
    Core::IMessageLog* previous = m_pMessageLog;
    m_pMessageLog = log;
    return previous;
}

Core::IMessageLog* CDynamicObjectsDictionary::GetMessageLog()
{
    return m_pMessageLog;
}

Core::TIArgEventProvider<ISkinDynamicObjectsDictionary::Entry&>&
CDynamicObjectsDictionary::GetObjectAddedEvent()
{
    return m_addedEvent;
}

Core::TIArgEventProvider<ISkinDynamicObjectsDictionary::Entry&>&
CDynamicObjectsDictionary::GetObjectRemovedEvent()
{
    return m_removedEvent;
}

} // namespace SkinEngine
} // namespace Zarvo
