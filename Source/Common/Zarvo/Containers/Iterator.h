#pragma once

namespace Zarvo
{
namespace Containers
{

// Iterators are handed out with new by the container and deleted by the
// caller. The calling order is First, then while !IsEnd(): Get, Next.

// Iterator over values, read by value.
template <class T> class TIConstValueIterator
{
public:
    virtual bool IsEnd() const = 0;
    // Puts the iterator at the end.
    virtual void SetEnd() = 0;
    // Moves to the first element, or to the end when there is none.
    virtual void First() = 0;
    // Moves to the following element; at the end it stays there.
    virtual void Next() = 0;
    virtual T Get() const = 0;
    virtual ~TIConstValueIterator() = default;
};

// Iterator over elements, read by reference.
template <class T> class TIConstIterator
{
public:
    virtual bool IsEnd() const = 0;
    virtual void SetEnd() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual const T& Get() const = 0;
    virtual ~TIConstIterator() = default;
};

template <class T> class TIIterator : public TIConstIterator<T>
{
public:
    ~TIIterator() override = default;
    using TIConstIterator<T>::Get;
    virtual T& Get() = 0;
};

// Two-way iterators: Previous from the first element goes to the end.
template <class T> class TIConst2WaysIterator : public TIConstIterator<T>
{
public:
    ~TIConst2WaysIterator() override = default;
    virtual void Last() = 0;
    virtual void Previous() = 0;
};

template <class T> class TI2WaysIterator : public TIIterator<T>
{
public:
    ~TI2WaysIterator() override = default;
    virtual void Last() = 0;
    virtual void Previous() = 0;
};

} // namespace Containers
} // namespace Zarvo
