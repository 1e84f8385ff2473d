#pragma once

#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/Serializable.h"
#include "Zarvo/Serialization/TypeSerializer.h"

namespace Zarvo
{
namespace Math
{
namespace Detail
{

// Writes a function object held by another one as a polymorphic member
// under `name`: "isNull", "type" and "content".
inline bool WriteFunctionMember(Serialization::IWriteDataStream& stream, const char* name,
                                const Serialization::ITypeSerializable* member)
{
    const Serialization::CTypeSerializer serializer(member);
    return stream.WriteObject(name, serializer);
}

// Reads back a member written by WriteFunctionMember, re-created through the
// object registry as an I. The caller owns the new object. Null when the
// read failed and also when the member was stored as null: a function
// object never evaluates an absent member, so the holders treat both alike
// and put their default in place.
template <class I> I* ReadFunctionMember(const Serialization::IReadDataStream& stream, const char* name)
{
    Serialization::TRuntimeDeSerializer<I> reader;
    const bool read = stream.ReadObject(name, reader);
    I* object = reader.GetObject();
    if (!read && object != nullptr)
    {
        delete object;
        object = nullptr;
    }
    return object;
}

} // namespace Detail
} // namespace Math
} // namespace Zarvo
