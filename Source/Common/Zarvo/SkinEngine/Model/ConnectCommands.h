#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/DataModel/Wrappers/ConnectByRefCommand.h"
#include "Zarvo/Runtime/DynamicObjectsDictionary.h"
#include "Zarvo/SkinEngine/Model/ModelObjectLookup.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Zarvo
{
namespace SkinEngine
{

// The deferred binding commands of the model builder. Each remembers an
// object of the model being built, a member operation of it and an
// identifier; the builder queues it while it reads an element and runs it
// once, when the model section ends, so that an element may name an object
// defined further down the file or published into the model before it.
//
// Execute looks the identifier up in the dictionary for the interface
// Target (the typed look-up, which logs "does not exist" or "wrong object
// type" to the dictionary's log when it has one), answers false without
// calling anything when nothing of that kind is found, and otherwise calls
// the member and answers true whatever the member does. The command owns a
// copy of the identifier and nothing else; the object and the dictionary
// must outlive it.

namespace Detail
{
// A heap copy of the identifier (null stays null), released with free.
inline char* CopyIdentifier(const char* identifier)
{
    if (identifier == nullptr)
        return nullptr;
    char* copy = ::strdup(identifier);
    if (copy == nullptr)
        throw std::bad_alloc();
    return copy;
}
} // namespace Detail

// Calls a member taking a pointer to the target: link sources and
// destinations, connection sides, value-parameter inputs, multiple-link
// entries. The member's result, if any, is ignored.
template <class Object, class Target, class Result = void>
class TConnectCommand : public virtual Core::TIReturnCommand<bool>
{
public:
    using Member = Result (Object::*)(Target*);

    TConnectCommand(ISkinDynamicObjectsDictionary& dictionary, Object* object, Member member,
                    const char* identifier)
        : m_pDictionary(&dictionary), m_pObject(object), m_member(member),
          m_pIdentifier(Detail::CopyIdentifier(identifier))
    {
    }
    ~TConnectCommand() override { std::free(m_pIdentifier); }
    TConnectCommand(const TConnectCommand&) = delete;
    TConnectCommand& operator=(const TConnectCommand&) = delete;

    bool Execute() override
    {
        Target* target = FindModelObject<Target>(*m_pDictionary, m_pIdentifier, true);
        if (target == nullptr)
            return false;
        (m_pObject->*m_member)(target);
        return true;
    }

    const char* GetIdentifier() const { return m_pIdentifier; }

private:
    ISkinDynamicObjectsDictionary* m_pDictionary;
    Object* m_pObject;
    Member m_member;
    char* m_pIdentifier;
};

// Calls a member taking the identifier and a reference to the target, for
// objects that keep what they bind under its name: formula objects (the
// identifier is the formula's variable name) and FOREACH. The identifier
// handed to the member is valid during the call only.
template <class Object, class Target>
class TConnectByRefWithIdCommand : public virtual Core::TIReturnCommand<bool>
{
public:
    using Member = void (Object::*)(const char*, Target&);

    TConnectByRefWithIdCommand(ISkinDynamicObjectsDictionary& dictionary, Object* object, Member member,
                               const char* identifier)
        : m_pDictionary(&dictionary), m_pObject(object), m_member(member),
          m_pIdentifier(Detail::CopyIdentifier(identifier))
    {
    }
    ~TConnectByRefWithIdCommand() override { std::free(m_pIdentifier); }
    TConnectByRefWithIdCommand(const TConnectByRefWithIdCommand&) = delete;
    TConnectByRefWithIdCommand& operator=(const TConnectByRefWithIdCommand&) = delete;

    bool Execute() override
    {
        Target* target = FindModelObject<Target>(*m_pDictionary, m_pIdentifier, true);
        if (target == nullptr)
            return false;
        (m_pObject->*m_member)(m_pIdentifier != nullptr ? m_pIdentifier : "", *target);
        return true;
    }

    const char* GetIdentifier() const { return m_pIdentifier; }

private:
    ISkinDynamicObjectsDictionary* m_pDictionary;
    Object* m_pObject;
    Member m_member;
    char* m_pIdentifier;
};

// The binding by reference (recorders, the parameter animator) is the
// shared TConnectByRefCommand with the model's typed look-up.
template <class Object, class Target>
Core::TIReturnCommand<bool>* NewConnectByRefCommand(ISkinDynamicObjectsDictionary& dictionary, Object* object,
                                                    void (Object::*member)(Target&), const char* identifier)
{
    return new TConnectByRefCommand<Object, Target>(
        dictionary, static_cast<Target* (*)(ISkinDynamicObjectsDictionary&, const char*, const char*, bool)>(
                        &FindModelObject<Target>),
        object, member, identifier);
}

} // namespace SkinEngine
} // namespace Zarvo
