#pragma once

#include <cstring>

#include "Zarvo/Containers/HashMap.h"
#include "Zarvo/Runtime/Identifier.h"

namespace Zarvo
{
namespace Runtime
{

// Makes objects of classes known by identifier, seen through an interface
// known by identifier. Identifiers are compared byte for byte.
class IObjectFactory
{
public:
    // A new object of the class, already converted to a pointer to the
    // interface, or null when this factory does not make that pair. The
    // caller owns the object and converts the pointer back to exactly the
    // requested interface (never through another type), then deletes it
    // through that interface.
    virtual void* Create(const char* classId, const char* interfaceId) = 0;
    // Create with the class identifier given twice: the class seen as itself.
    virtual void* Create(const char* classId) = 0;
    virtual ~IObjectFactory() = default;
};

// The factory of class C seen through interface I (C itself or an interface
// that C implements). It makes a default-constructed C for the pair
// (identifier of C, identifier of I) only.
template <class C, class I> class TObjectFactory : public IObjectFactory
{
public:
    void* Create(const char* classId, const char* interfaceId) override
    {
        if (classId == nullptr || interfaceId == nullptr)
            return nullptr;
        if (std::strcmp(classId, TIdentifier<C>::Get()) != 0 ||
            std::strcmp(interfaceId, TIdentifier<I>::Get()) != 0)
            return nullptr;
        I* object = new C();
        return object;
    }

    void* Create(const char* classId) override { return Create(classId, classId); }
};

// The object registry: factories by the pair (class identifier, interface
// identifier). It points to its factories and does not own them.
//
// The process uses one registry, Instance, filled by the registration
// functions of the libraries before any reader starts and only read
// afterwards, from any thread, without a lock. Other instances serve tests.
class CObjectsFactory : public IObjectFactory
{
public:
    CObjectsFactory();
    CObjectsFactory(const CObjectsFactory&) = delete;
    CObjectsFactory& operator=(const CObjectsFactory&) = delete;

    // The factory registered for the pair, asked with the caller's two
    // identifiers; null when no factory is registered for it.
    void* Create(const char* classId, const char* interfaceId) override;
    void* Create(const char* classId) override;

    ~CObjectsFactory() override;

    // Registers `factory` for the pair. False when the pair is registered
    // already (the first factory stays) or when `factory` is null.
    bool Register(const char* classId, const char* interfaceId, IObjectFactory* factory);

    // The number of registered pairs.
    int GetCount() const { return m_factories.GetCount(); }

    // The process-wide registry, made at the first call and destroyed at
    // process exit (or when the library is unloaded).
    static CObjectsFactory& Instance();

private:
    Containers::TStringHashMap<IObjectFactory*> m_factories;
};

// Registers `factory` with the process-wide registry.
bool RegisterObjectFactory(const char* classId, const char* interfaceId, IObjectFactory* factory);

// Registers class C seen through I (C itself by default) with the
// process-wide registry, through one TObjectFactory of C and I that lives
// until process exit. Registration functions call it once per pair.
template <class C, class I = C> bool RegisterClassFactory()
{
    static TObjectFactory<C, I> factory;
    return RegisterObjectFactory(TIdentifier<C>::Get(), TIdentifier<I>::Get(), &factory);
}

} // namespace Runtime
} // namespace Zarvo
