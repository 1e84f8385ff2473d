#pragma once

#include <utility>

#include "Zarvo/Containers/Iterator.h"

namespace Zarvo
{
namespace Containers
{

// Turns a stored pointer to a TOwnership holder into a reference to the
// object it holds.
template <class T> struct TOwnershipToRefConverter
{
    template <class P> T& operator()(const P& holder) const { return *holder->Get(); }
};

// A TI2WaysIterator over a standard list (or any container with
// bidirectional iterators). Get passes the current element through
// Converter, a default-constructible function object taking the element by
// const reference and returning a T&.
//
// The iterator refers to the container, which must outlive it, and is
// invalidated by whatever invalidates the container's own iterators. It
// starts at the end; Next at the end stays there and Previous from the first
// element goes to the end. Get may be called only away from the end.
template <class T, class Container, class Converter> class TStd2WaysIterator : public TI2WaysIterator<T>
{
    using Position = typename Container::iterator;

public:
    explicit TStd2WaysIterator(Container& container) : m_container(container), m_position(container.end()) {}
    ~TStd2WaysIterator() override = default;

    bool IsEnd() const override { return m_position == m_container.end(); }
    void SetEnd() override { m_position = m_container.end(); }
    void First() override { m_position = m_container.begin(); }
    void Next() override
    {
        if (!IsEnd())
            ++m_position;
    }
    void Last() override
    {
        m_position = m_container.end();
        if (!m_container.empty())
            --m_position;
    }
    void Previous() override
    {
        if (m_position == m_container.begin())
            m_position = m_container.end();
        else
            --m_position;
    }
    const T& Get() const override { return Converter()(*m_position); }
    T& Get() override { return Converter()(*m_position); }

private:
    Container& m_container;
    Position m_position;
};

} // namespace Containers
} // namespace Zarvo
