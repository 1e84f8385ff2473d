#pragma once

#include <type_traits>
#include <utility>

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/ItemNames.h"

namespace Zarvo
{
namespace Serialization
{

namespace Detail
{

// Items are written and read with the stream operation of their type:
// numbers and flags as such, objects as nested objects.
inline bool WriteItem(IWriteDataStream& stream, const char* name, const bool& value)
{
    return stream.WriteBool(name, value);
}
inline bool WriteItem(IWriteDataStream& stream, const char* name, const int& value)
{
    return stream.WriteInt(name, value);
}
inline bool WriteItem(IWriteDataStream& stream, const char* name, const float& value)
{
    return stream.WriteFloat(name, value);
}
inline bool WriteItem(IWriteDataStream& stream, const char* name, const double& value)
{
    return stream.WriteDouble(name, value);
}
inline bool WriteItem(IWriteDataStream& stream, const char* name, const ISerialize& object)
{
    return stream.WriteObject(name, object);
}

inline bool ReadItem(const IReadDataStream& stream, const char* name, bool& value)
{
    return stream.ReadBool(name, value);
}
inline bool ReadItem(const IReadDataStream& stream, const char* name, int& value)
{
    return stream.ReadInt(name, value);
}
inline bool ReadItem(const IReadDataStream& stream, const char* name, float& value)
{
    return stream.ReadFloat(name, value);
}
inline bool ReadItem(const IReadDataStream& stream, const char* name, double& value)
{
    return stream.ReadDouble(name, value);
}
inline bool ReadItem(const IReadDataStream& stream, const char* name, IDeSerialize& object)
{
    return stream.ReadObject(name, object);
}

// The element type of a vector class with an index operator.
template <class V> using TVectorItem = std::remove_reference_t<decltype(std::declval<V&>()[0])>;

} // namespace Detail

// Writes the items of a vector (a Core::TDynamicVector): the count under
// item name + "Count", then item i under item name + i. Every item is
// written even after a failure; the result is the AND of all writes.
template <class V> class TVectorSerializer : public ISerialize
{
public:
    TVectorSerializer(const V& vector, const char* itemName) : m_pVector(&vector), m_pszItemName(itemName) {}

    bool Serialize(IWriteDataStream& stream) const override
    {
        Core::CCharString name;
        const int count = m_pVector->GetCount();
        BuildCountName(m_pszItemName, name);
        bool result = stream.WriteInt(name.GetString(), count);
        for (int i = 0; i < count; ++i)
        {
            BuildItemName(m_pszItemName, i, name);
            result = Detail::WriteItem(stream, name.GetString(), (*m_pVector)[i]) && result;
        }
        return result;
    }

    ~TVectorSerializer() override = default;

private:
    const V* m_pVector;
    const char* m_pszItemName;
};

// Reads the items that a vector already has, without reading the count:
// item i from item name + i. An item whose read fails keeps its value; the
// result is the AND of all reads (true for an empty vector).
template <class V> class TVectorDeSerializer : public IDeSerialize
{
public:
    TVectorDeSerializer(V& vector, const char* itemName) : m_pVector(&vector), m_pszItemName(itemName) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        return ReadItems(stream, 0, m_pVector->GetCount());
    }

    ~TVectorDeSerializer() override = default;

protected:
    bool ReadItems(const IReadDataStream& stream, int first, int end)
    {
        Core::CCharString name;
        bool result = true;
        for (int i = first; i < end; ++i)
        {
            BuildItemName(m_pszItemName, i, name);
            result = Detail::ReadItem(stream, name.GetString(), (*m_pVector)[i]) && result;
        }
        return result;
    }

    V* m_pVector;
    const char* m_pszItemName;
};

// Reads a vector together with its count: the vector gets the count stored
// under item name + "Count" (its first elements keep their values), then the
// items are read as TVectorDeSerializer reads them.
//
// A stored count is not trusted for allocation: a negative count is refused
// with the vector unchanged, and items beyond the vector's former count are
// appended as they are read. The first of those that fails to read ends the
// read with false and is not kept, so a count larger than the items present
// never allocates or loops beyond them.
template <class V> class TDynamicVectorDeSerializer : public TVectorDeSerializer<V>
{
    using Base = TVectorDeSerializer<V>;
    using Item = Detail::TVectorItem<V>;

public:
    TDynamicVectorDeSerializer(V& vector, const char* itemName) : Base(vector, itemName) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        Core::CCharString name;
        BuildCountName(this->m_pszItemName, name);
        int count = 0;
        if (!stream.ReadInt(name.GetString(), count) || count < 0)
            return false;

        V& vector = *this->m_pVector;
        const int kept = vector.GetCount();
        if (count <= kept)
        {
            vector.SetSize(count, true);
            return this->ReadItems(stream, 0, count);
        }

        bool result = this->ReadItems(stream, 0, kept);
        int size = kept;
        while (size < count)
        {
            if (size == vector.GetCount())
                vector.SetSize(GrownSize(size, count), false);
            vector[size] = Item();
            BuildItemName(this->m_pszItemName, size, name);
            if (!Detail::ReadItem(stream, name.GetString(), vector[size]))
            {
                result = false;
                break;
            }
            ++size;
        }
        vector.SetSize(size, true);
        return result;
    }

    ~TDynamicVectorDeSerializer() override = default;

private:
    // Room for at least one more item: the size doubled (at least 16 more),
    // never beyond the stored count.
    static int GrownSize(int size, int count)
    {
        long long grown = static_cast<long long>(size) * 2;
        if (grown < static_cast<long long>(size) + 16)
            grown = static_cast<long long>(size) + 16;
        return grown < count ? static_cast<int>(grown) : count;
    }
};

// Writes the elements of a standard list of serialisable items: the count
// under item name + "Count", then the elements in list order as nested
// objects under item name + i. AND of all writes.
template <class List> class TStdContainerSerializer : public ISerialize
{
public:
    TStdContainerSerializer(const List& list, const char* itemName) : m_pList(&list), m_pszItemName(itemName)
    {
    }

    bool Serialize(IWriteDataStream& stream) const override
    {
        Core::CCharString name;
        BuildCountName(m_pszItemName, name);
        bool result = stream.WriteInt(name.GetString(), static_cast<int>(m_pList->size()));
        int i = 0;
        for (const auto& item : *m_pList)
        {
            BuildItemName(m_pszItemName, i++, name);
            result = Detail::WriteItem(stream, name.GetString(), item) && result;
        }
        return result;
    }

    ~TStdContainerSerializer() override = default;

private:
    const List* m_pList;
    const char* m_pszItemName;
};

// Appends to a standard list the elements stored by TStdContainerSerializer.
// The list is not emptied first. Each element is a default-constructed item
// that reads itself from item name + i; a copy of it is appended when the
// read succeeds. The first failed read ends the read with false (the
// elements before it stay appended); a negative count is refused with the
// list unchanged.
template <class List> class TStdContainerDeSerializer : public IDeSerialize
{
public:
    TStdContainerDeSerializer(List& list, const char* itemName) : m_pList(&list), m_pszItemName(itemName) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        Core::CCharString name;
        BuildCountName(m_pszItemName, name);
        int count = 0;
        if (!stream.ReadInt(name.GetString(), count) || count < 0)
            return false;
        for (int i = 0; i < count; ++i)
        {
            typename List::value_type item;
            BuildItemName(m_pszItemName, i, name);
            if (!Detail::ReadItem(stream, name.GetString(), item))
                return false;
            m_pList->push_back(item);
        }
        return true;
    }

    ~TStdContainerDeSerializer() override = default;

private:
    List* m_pList;
    const char* m_pszItemName;
};

} // namespace Serialization
} // namespace Zarvo
