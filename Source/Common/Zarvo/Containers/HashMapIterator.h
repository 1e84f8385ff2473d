#pragma once

#include <utility>

#include "Zarvo/Containers/HashMap.h"
#include "Zarvo/Containers/Iterator.h"

namespace Zarvo
{
namespace Containers
{

// The walk of a TStringHashMap (or a const one) behind one of the iterator
// interfaces of Iterator.h; a derived class adds Get. It follows the map's
// order, starts at the end, and must not outlive the map nor be used while
// the map changes.
template <class Map, class Interface> class THashMapIteratorBase : public Interface
{
public:
    explicit THashMapIteratorBase(Map& map) : m_map(map), m_position(map.end()) {}

    bool IsEnd() const override { return m_position == m_map.end(); }
    void SetEnd() override { m_position = m_map.end(); }
    void First() override { m_position = m_map.begin(); }
    void Next() override
    {
        if (m_position != m_map.end())
            ++m_position;
    }

protected:
    using Position = decltype(std::declval<Map&>().begin());

    Map& m_map;
    Position m_position;
};

} // namespace Containers
} // namespace Zarvo
