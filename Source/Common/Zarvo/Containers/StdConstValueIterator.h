#pragma once

#include <utility>

#include "Zarvo/Containers/Iterator.h"

namespace Zarvo
{
namespace Containers
{

// A TIConstValueIterator over a container that offers const begin() and
// end() (a standard container or a TStringHashMap). Get passes the current
// element through Converter, a default-constructible function object taking
// the element by const reference and returning T.
//
// The iterator refers to the container, which must outlive it, and is
// invalidated by whatever invalidates the container's own iterators. It
// starts at the end; First moves to the first element. Get at the end
// returns T().
template <class T, class Container, class Converter>
class TStdConstValueIterator : public TIConstValueIterator<T>
{
    using Position = decltype(std::declval<const Container&>().begin());

public:
    explicit TStdConstValueIterator(const Container& container)
        : m_container(container), m_position(container.end())
    {
    }
    ~TStdConstValueIterator() override = default;

    bool IsEnd() const override { return m_position == m_container.end(); }
    void SetEnd() override { m_position = m_container.end(); }
    void First() override { m_position = m_container.begin(); }
    void Next() override
    {
        if (!IsEnd())
            ++m_position;
    }
    T Get() const override { return IsEnd() ? T() : Converter()(*m_position); }

private:
    const Container& m_container;
    Position m_position;
};

} // namespace Containers
} // namespace Zarvo
