#pragma once

#include "Zarvo/Serialization/Serializable.h"

namespace Zarvo
{
namespace Serialization
{

// A set of named values read back by name. Names are NUL-terminated texts
// compared exactly. Reading a name that is absent returns false and leaves
// the target untouched; each stream says what else makes a read fail.
class IReadDataStream
{
public:
    virtual bool ReadBool(const char* name, bool& value) const = 0;
    virtual bool ReadInt(const char* name, int& value) const = 0;
    virtual bool ReadFloat(const char* name, float& value) const = 0;
    virtual bool ReadDouble(const char* name, double& value) const = 0;
    // On success `value` receives a new[] copy of the text (or null for a
    // stored null text); the caller frees it with delete[].
    virtual bool ReadString(const char* name, char*& value) const = 0;
    // On success `data` receives a new[] copy of the block (null for an
    // empty one) and `size` its byte count; the caller frees it with
    // delete[].
    virtual bool ReadData(const char* name, void*& data, int& size) const = 0;
    // Lets `object` read itself from the nested object of that name; the
    // result is the object's DeSerialize result.
    virtual bool ReadObject(const char* name, IDeSerialize& object) const = 0;
    virtual ~IReadDataStream() = default;
};

// A set of named values written by name. A write replaces any value of the
// same name.
class IWriteDataStream
{
public:
    virtual bool WriteBool(const char* name, const bool& value) = 0;
    virtual bool WriteInt(const char* name, const int& value) = 0;
    virtual bool WriteFloat(const char* name, const float& value) = 0;
    virtual bool WriteDouble(const char* name, const double& value) = 0;
    // The text is copied.
    virtual bool WriteString(const char* name, const char* value) = 0;
    // The block is copied; a null block is allowed with size 0 only.
    virtual bool WriteData(const char* name, const void* data, int size) = 0;
    // Creates a nested object of that name and lets `object` write itself
    // into it; the result is the object's Serialize result.
    virtual bool WriteObject(const char* name, const ISerialize& object) = 0;
    virtual ~IWriteDataStream() = default;
};

// A stream that is read and written. Each implementation adds its own
// HasValue, RemoveValue and Clear.
class IReadWriteDataStream : public IReadDataStream, public IWriteDataStream
{
public:
    ~IReadWriteDataStream() override = default;
};

} // namespace Serialization
} // namespace Zarvo
