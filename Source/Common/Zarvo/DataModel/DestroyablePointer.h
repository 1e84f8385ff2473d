#pragma once

#include <cstddef>

#include "Zarvo/Core/Ownership.h"

namespace Zarvo
{
namespace DataModel
{

// A pointer to an object whose type this library only declares (the
// graphics of an action belong to a higher library), together with the
// object's destroyable face, so that an owner can delete it through a
// virtual destructor without knowing its type. Both pointers are taken
// where the pointer is made, where the object's type is complete: the type
// must derive from I and from Core::IDestroy.
template <class I> class TDestroyablePointer
{
public:
    TDestroyablePointer(std::nullptr_t = nullptr) {}

    template <class T> TDestroyablePointer(T* object) : m_pObject(object), m_pDestroy(object) {}

    I* Get() const { return m_pObject; }
    const Core::IDestroy* GetDestroy() const { return m_pDestroy; }

private:
    I* m_pObject = nullptr;
    const Core::IDestroy* m_pDestroy = nullptr;
};

} // namespace DataModel
} // namespace Zarvo
