#pragma once

#include "Zarvo/Containers/NamedAttributes.h"
#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/Serializable.h"

namespace Zarvo
{
namespace Serialization
{

// Writes an attribute set: "count" (int), then for i = 0 .. count - 1 the
// object named by the decimal text of i with the attribute's "name" and
// "value" (strings), in the set's iteration order. The set is not owned and
// must outlive the serializer.
class CNamedAttributesSerializer : public ISerialize
{
public:
    explicit CNamedAttributesSerializer(const Containers::IConstNamedAttributes* attributes);

    // True; the results of the single writes are not reported.
    bool Serialize(IWriteDataStream& stream) const override;
    ~CNamedAttributesSerializer() override;

private:
    const Containers::IConstNamedAttributes* m_pAttributes;
};

// Reads an attribute set in the form CNamedAttributesSerializer writes,
// replacing the set's content.
class CNamedAttributesDeSerializer : public IDeSerialize
{
public:
    explicit CNamedAttributesDeSerializer(Containers::INamedAttributes* attributes);

    // Without "count" the set is left empty and the result is true. Every
    // item is tried; one that cannot be read is stored as the empty name
    // with the empty value and makes the result false.
    bool DeSerialize(const IReadDataStream& stream) override;
    ~CNamedAttributesDeSerializer() override;

private:
    Containers::INamedAttributes* m_pAttributes;
};

// An attribute set as a serialisable object, for the owner of the set
// (which must outlive this object) to store it in a stream.
class CSerializableNamedAttributes : public ISerializable
{
public:
    explicit CSerializableNamedAttributes(Containers::INamedAttributes* attributes);

    bool Serialize(IWriteDataStream& stream) const override;
    ~CSerializableNamedAttributes() override;
    bool DeSerialize(const IReadDataStream& stream) override;

private:
    CNamedAttributesSerializer m_serializer;
    CNamedAttributesDeSerializer m_deserializer;
};

} // namespace Serialization
} // namespace Zarvo
