#include "Zarvo/Serialization/NamedAttributesSerializer.h"

#include <memory>

#include "Zarvo/Core/CharString.h"
#include "Zarvo/CoreUtilities/StringUtilities.h"
#include "Zarvo/Serialization/NamedValues.h"

namespace Zarvo
{
namespace Serialization
{

using Containers::TIConstValueIterator;

namespace
{

const char kCount[] = "count";

} // namespace

// --- CNamedAttributesSerializer ---

CNamedAttributesSerializer::CNamedAttributesSerializer(const Containers::IConstNamedAttributes* attributes)
    : m_pAttributes(attributes)
{
}

CNamedAttributesSerializer::~CNamedAttributesSerializer() = default;

bool CNamedAttributesSerializer::Serialize(IWriteDataStream& stream) const
{
    if (m_pAttributes == nullptr)
        return true;
    std::unique_ptr<TIConstValueIterator<const char*>> names(m_pAttributes->CreateNamesIterator());
    std::unique_ptr<TIConstValueIterator<const char*>> values(m_pAttributes->CreateValuesIterator());
    if (!names || !values)
        return true;

    int count = 0;
    for (names->First(); !names->IsEnd(); names->Next())
        ++count;
    stream.WriteInt(kCount, count);

    Core::CCharString itemName;
    int i = 0;
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd();
         names->Next(), values->Next(), ++i)
    {
        const TSerializableNamedValue<char*> item(names->Get(), values->Get());
        CoreUtilities::ToString<int>(i, itemName, false);
        stream.WriteObject(itemName.GetString(), item);
    }
    return true;
}

// --- CNamedAttributesDeSerializer ---

CNamedAttributesDeSerializer::CNamedAttributesDeSerializer(Containers::INamedAttributes* attributes)
    : m_pAttributes(attributes)
{
}

CNamedAttributesDeSerializer::~CNamedAttributesDeSerializer() = default;

bool CNamedAttributesDeSerializer::DeSerialize(const IReadDataStream& stream)
{
    if (m_pAttributes == nullptr)
        return false;
    m_pAttributes->Clear();
    int count = 0;
    if (!stream.ReadInt(kCount, count))
        return true;

    bool result = true;
    Core::CCharString itemName;
    for (int i = 0; i < count; ++i)
    {
        TSerializableNamedValue<char*> item;
        CoreUtilities::ToString<int>(i, itemName, false);
        result = stream.ReadObject(itemName.GetString(), item) && result;
        m_pAttributes->SetValue(item.GetName().GetString(), item.GetValue().GetString());
    }
    return result;
}

// --- CSerializableNamedAttributes ---

CSerializableNamedAttributes::CSerializableNamedAttributes(Containers::INamedAttributes* attributes)
    : m_serializer(attributes), m_deserializer(attributes)
{
}

CSerializableNamedAttributes::~CSerializableNamedAttributes() = default;

bool CSerializableNamedAttributes::Serialize(IWriteDataStream& stream) const
{
    return m_serializer.Serialize(stream);
}

bool CSerializableNamedAttributes::DeSerialize(const IReadDataStream& stream)
{
    return m_deserializer.DeSerialize(stream);
}

} // namespace Serialization
} // namespace Zarvo
