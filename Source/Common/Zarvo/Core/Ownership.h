#pragma once

#include <type_traits>
#include <utility>

namespace Zarvo
{
namespace Core
{

// Lets an owner delete objects of unrelated types through one base.
class IDestroy
{
public:
    virtual ~IDestroy() = default;
};

// Type-erased face of a holder: the held pointer without its type.
class IVoid : public IDestroy
{
public:
    ~IVoid() override = default;
    virtual const void* Get() const = 0;
    virtual void* Get() = 0;
};

namespace Detail
{

// The state of a TOwnership and its typed accessor.
template <class T> class TOwnershipState
{
public:
    T* Get() const { return m_pObject; }

protected:
    TOwnershipState(T* object, int owned) : m_pObject(object), m_nOwned(owned) {}

    T* m_pObject;
    int m_nOwned;
};

// Implements IVoid over the state; its Get hides the typed one, which
// TOwnership brings back.
template <class T> class TOwnershipVoid : public TOwnershipState<T>, public virtual IVoid
{
public:
    const void* Get() const override { return static_cast<const void*>(this->m_pObject); }
    void* Get() override { return const_cast<void*>(static_cast<const void*>(this->m_pObject)); }

protected:
    TOwnershipVoid(T* object, int owned) : TOwnershipState<T>(object, owned) {}
};

} // namespace Detail

// A pointer with an ownership flag: 1 means the holder deletes the object
// when it is replaced, reset or destroyed; any other value means the object
// belongs to someone else. Get returns the typed pointer; through IVoid it is
// returned untyped.
template <class T> class TOwnership : public Detail::TOwnershipVoid<T>
{
public:
    TOwnership() : Detail::TOwnershipVoid<T>(nullptr, 0) {}
    TOwnership(T* object, int owned) : Detail::TOwnershipVoid<T>(object, owned) {}

    TOwnership(const TOwnership&) = delete;
    TOwnership& operator=(const TOwnership&) = delete;

    ~TOwnership() override { Reset(); }

    using Detail::TOwnershipState<T>::Get;

    int GetOwnership() const { return this->m_nOwned; }
    bool IsOwned() const { return this->m_nOwned == 1; }
    void SetOwnership(int owned) { this->m_nOwned = owned; }

    // Holds `object` with the flag `owned`. The object held so far is deleted
    // first when it is owned, unless it is the very object being set again.
    void Set(T* object, int owned)
    {
        if (object != this->m_pObject)
            DeleteOwned();
        this->m_pObject = object;
        this->m_nOwned = owned;
    }

    // Deletes an owned object and leaves null with the flag 1.
    void Reset()
    {
        DeleteOwned();
        this->m_pObject = nullptr;
        this->m_nOwned = 1;
    }

private:
    void DeleteOwned()
    {
        if (this->m_nOwned == 1 && this->m_pObject != nullptr)
        {
            T* object = this->m_pObject;
            this->m_pObject = nullptr;
            delete object;
        }
    }
};

// A TOwnership whose copies hold an owned clone of the object (made with its
// Clone operation), or null when the source holds nothing.
template <class T> class TOwnershipWithClone : public TOwnership<T>
{
public:
    TOwnershipWithClone() = default;
    TOwnershipWithClone(T* object, int owned) : TOwnership<T>(object, owned) {}

    TOwnershipWithClone(const TOwnershipWithClone& other) : TOwnership<T>(CloneOf(other), 1) {}

    TOwnershipWithClone& operator=(const TOwnershipWithClone& other)
    {
        if (this != &other)
            this->Set(CloneOf(other), 1);
        return *this;
    }

    ~TOwnershipWithClone() override = default;

private:
    static T* CloneOf(const TOwnershipWithClone& other)
    {
        T* object = other.Get();
        return object != nullptr ? object->Clone() : nullptr;
    }
};

// A base class that holds one T by value. A class that lists it as its first
// base has the T built before its other bases and destroyed after them. N
// tells apart several holders of one type.
template <class T, int N = 0> class THolder
{
public:
    THolder() = default;

    template <class A, class... Rest,
              class = std::enable_if_t<!std::is_base_of<THolder, std::decay_t<A>>::value>>
    explicit THolder(A&& first, Rest&&... rest) : m_held(std::forward<A>(first), std::forward<Rest>(rest)...)
    {
    }

    virtual ~THolder() = default;

    T& GetHeld() { return m_held; }
    const T& GetHeld() const { return m_held; }

protected:
    T m_held;
};

// Same as THolder, for objects that are built around a reference to
// something else (a control bound to its value, an action to its model).
template <class T, int N = 0> class TRefHolder
{
public:
    TRefHolder() = default;

    template <class A, class... Rest,
              class = std::enable_if_t<!std::is_base_of<TRefHolder, std::decay_t<A>>::value>>
    explicit TRefHolder(A&& first, Rest&&... rest)
        : m_held(std::forward<A>(first), std::forward<Rest>(rest)...)
    {
    }

    virtual ~TRefHolder() = default;

    T& GetHeld() { return m_held; }
    const T& GetHeld() const { return m_held; }

protected:
    T m_held;
};

} // namespace Core

namespace CoreUtilities
{

// Owns one object and deletes it (through its virtual destructor) when the
// adapter is destroyed, so that unrelated objects can be kept in one list of
// IDestroy pointers.
template <class T> class TDestroyAdapter : public Core::IDestroy
{
public:
    explicit TDestroyAdapter(T* object) : m_pObject(object) {}
    TDestroyAdapter(const TDestroyAdapter&) = delete;
    TDestroyAdapter& operator=(const TDestroyAdapter&) = delete;

    ~TDestroyAdapter() override { delete m_pObject; }

    T* Get() const { return m_pObject; }

private:
    T* m_pObject;
};

} // namespace CoreUtilities
} // namespace Zarvo
