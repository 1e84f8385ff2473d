#pragma once

#include <memory>

#include "Zarvo/Containers/HashMap.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/TypeInfo.h"

namespace Zarvo
{
namespace Runtime
{

// An object that hands out the interfaces it offers, asked for by interface
// identifier (compared byte for byte).
class IDynamicObject
{
public:
    // The description shared by every object of the class.
    virtual const IRTTypeInfo& GetTypeInfo() const = 0;
    // The object seen through the interface, or null when it does not offer
    // it. The caller converts the pointer to exactly that interface.
    virtual const void* GetInterface(const char* interfaceId) const = 0;
    virtual void* GetInterface(const char* interfaceId) = 0;
    virtual ~IDynamicObject() = default;
};

// A dynamic object assembled from holders, one per interface: each holder
// (normally a Core::TOwnership of the interface type) gives the pointer to
// hand out. The object owns its holders; a holder deletes the object behind
// it only when it owns it, so at most one holder of one object may own it.
// Filled on one thread before it is published, then only read.
class CDynamicObject : public IDynamicObject
{
public:
    CDynamicObject();
    CDynamicObject(const CDynamicObject&) = delete;
    CDynamicObject& operator=(const CDynamicObject&) = delete;

    const IRTTypeInfo& GetTypeInfo() const override;
    const void* GetInterface(const char* interfaceId) const override;
    void* GetInterface(const char* interfaceId) override;
    // Deletes every holder, in the table's order.
    ~CDynamicObject() override;

    // Stores `holder` under the interface identifier (null is the empty
    // text). The holder is handed over in every case: when a holder is
    // stored under that identifier already, the new one is deleted at once
    // (with its object when it owns it) and the result is false.
    bool AddInterface(Core::IVoid* holder, const char* interfaceId);

private:
    Containers::TStringHashMap<std::unique_ptr<Core::IVoid>> m_interfaces;
};

} // namespace Runtime
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CDynamicObject, Zarvo::Runtime::CDynamicObject)

template <> struct Zarvo::Runtime::TTypeName<Zarvo::Runtime::CDynamicObject>
{
    static const char* Get() { return "CDynamicObject"; }
};
