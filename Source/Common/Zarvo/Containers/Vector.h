#pragma once

namespace Zarvo
{
namespace Containers
{

// Something that has a number of elements.
class IConstCount
{
public:
    virtual int GetCount() const = 0;
    virtual ~IConstCount() = default;
};

class ICount : public virtual IConstCount
{
public:
    ~ICount() override = default;
    virtual void SetCount(int count) = 0;
};

// Read-only view of a counted sequence of elements, reached by reference.
// Indices run from 0 to GetCount() - 1 and are not checked.
template <class T> class TIConstVector : public virtual IConstCount
{
public:
    ~TIConstVector() override = default;
    virtual const T& GetAt(int index) const = 0;
};

// Writable view of a counted sequence of elements. The read-only base is
// virtual so that a class implementing both a read-only and a writable view
// (the muxes and adapters) is still one TIConstVector.
template <class T> class TIVector : public virtual TIConstVector<T>
{
public:
    ~TIVector() override = default;
    using TIConstVector<T>::GetAt;
    virtual T& GetAt(int index) = 0;
};

// Read-only view of a counted sequence of values, reached by value.
template <class T> class TIConstValueVector : public virtual IConstCount
{
public:
    ~TIConstValueVector() override = default;
    virtual T GetValue(int index) const = 0;
};

template <class T> class TIValueVector : public TIConstValueVector<T>
{
public:
    ~TIValueVector() override = default;
    virtual void SetValue(int index, T value) = 0;
};

} // namespace Containers
} // namespace Zarvo
