#pragma once

#include "Zarvo/Containers/Iterator.h"
#include "Zarvo/Runtime/DynamicObject.h"

namespace Zarvo
{
namespace Runtime
{

// A table of dynamic objects by identifier text (case-sensitive), each with
// an ownership flag (1 = the table deletes the object when its entry goes).
class IDynamicObjectsDictionary
{
public:
    // Removes every entry, deleting the owned objects.
    virtual void Clear() = 0;
    // Stores the object under the identifier (null counts as the empty
    // text). False when the identifier is taken: the object is then deleted
    // at once when it was handed over owned.
    virtual bool Add(const char* id, IDynamicObject* object, int owned) = 0;
    // Takes the entry out without deleting its object, writes its ownership
    // flag to *ownedOut and returns the object; the caller then answers for
    // an owned one. Null, with *ownedOut untouched, for an absent or null
    // identifier.
    virtual IDynamicObject* Detach(const char* id, int* ownedOut) = 0;
    // Takes the entry out and deletes its object when owned.
    virtual void Remove(const char* id) = 0;
    // The object stored under the identifier; null when absent or null.
    virtual IDynamicObject* Find(const char* id) = 0;
    // New iterators, standing at the end, that the caller deletes; the table
    // must not change while one is used. Their order is the table's, not the
    // order of addition. The objects iterators pass over entries stored
    // with a null object.
    virtual Containers::TIIterator<IDynamicObject>* CreateObjectsIterator() = 0;
    virtual Containers::TIConstIterator<IDynamicObject>* CreateObjectsIterator() const = 0;
    // Gives the table's own copies of the identifiers.
    virtual Containers::TIConstValueIterator<const char*>* CreateIdsIterator() const = 0;
    virtual ~IDynamicObjectsDictionary() = default;
};

} // namespace Runtime
} // namespace Zarvo
