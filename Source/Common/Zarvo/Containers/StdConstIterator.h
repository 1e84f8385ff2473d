#pragma once

#include <utility>

#include "Zarvo/Containers/Iterator.h"

namespace Zarvo
{
namespace Containers
{

// Turns a stored pointer into a reference to the element it points at, for
// TStdConstIterator over a container of pointers.
template <class T> struct TPointerToRefConverter
{
    template <class P> const T& operator()(const P& pointer) const { return *pointer; }
};

// A TIConstIterator over a container that offers const begin() and end()
// (a standard list, vector or map). Get passes the current element through
// Converter, a default-constructible function object taking the element by
// const reference and returning a const T&.
//
// The iterator refers to the container, which must outlive it, and is
// invalidated by whatever invalidates the container's own iterators. It
// starts at the end; First moves to the first element. Get may be called
// only when the iterator is not at the end.
template <class T, class Container, class Converter> class TStdConstIterator : public TIConstIterator<T>
{
    using Position = decltype(std::declval<const Container&>().begin());

public:
    explicit TStdConstIterator(const Container& container)
        : m_container(container), m_position(container.end())
    {
    }
    ~TStdConstIterator() override = default;

    bool IsEnd() const override { return m_position == m_container.end(); }
    void SetEnd() override { m_position = m_container.end(); }
    void First() override { m_position = m_container.begin(); }
    void Next() override
    {
        if (!IsEnd())
            ++m_position;
    }
    const T& Get() const override { return Converter()(*m_position); }

private:
    const Container& m_container;
    Position m_position;
};

} // namespace Containers
} // namespace Zarvo
