#pragma once

namespace Zarvo
{
namespace Serialization
{

class IReadDataStream;
class IWriteDataStream;

// Writes an object's members into a stream as named values. True on
// success; a composite writer ANDs the results of its parts and writes
// every part even after a failure.
class ISerialize
{
public:
    virtual bool Serialize(IWriteDataStream& stream) const = 0;
    virtual ~ISerialize() = default;
};

// Reads an object's members back by name. A member whose name is absent
// keeps its value and makes the result false; the remaining members are
// still read.
class IDeSerialize
{
public:
    virtual bool DeSerialize(const IReadDataStream& stream) = 0;
    virtual ~IDeSerialize() = default;
};

// A persistent object. The bases are virtual so that a class may reach
// either through several of its interfaces.
class ISerializable : public virtual ISerialize, public virtual IDeSerialize
{
public:
    ~ISerializable() override = default;
};

// A persistent object that a stream stores with its class identifier, so
// that the object registry can re-create it (see CTypeSerializer and
// TRuntimeDeSerializer).
class ITypeSerializable : public ISerializable
{
public:
    ~ITypeSerializable() override = default;
    // The class identifier of the object (one of "Zarvo/Runtime/ClassIds.h"),
    // or null for an object that cannot be re-created.
    virtual const char* GetTypeId() const = 0;
};

} // namespace Serialization
} // namespace Zarvo
