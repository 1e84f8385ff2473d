#pragma once

#include <cstdint>

#include "Zarvo/Serialization/DataStream.h"

namespace Zarvo
{
namespace Serialization
{

// The kind of value a CDataValue holds, and the numbering of its "type".
enum EDataKind
{
    kDataKindNone = -1,
    kDataKindObject = 0,
    kDataKindBool = 1,
    kDataKindInt = 2,
    kDataKindFloat = 3,
    kDataKindDouble = 4,
    kDataKindString = 5,
    kDataKindData = 6,
};

// One typed value of an in-memory stream: a scalar as its raw
// little-endian bytes (bool 1 byte, int and float 4, double 8), a text with
// its terminating NUL (a null text as no bytes), a copy of a byte block, or
// a nested object. Values are never converted between kinds: a getter of
// another kind, or a scalar whose byte count is not exactly its kind's,
// fails.
//
// The base of the value holders of the plain stream (CDataBuffer) and of
// the incremental snapshots (CIncrementalDataBuffer): each creates its own
// kind of nested object and hands it over with SetNestedObject; reading it
// back needs only the stream interface.
class CDataValue
{
public:
    CDataValue(const CDataValue&) = delete;
    CDataValue& operator=(const CDataValue&) = delete;

    bool GetBool(bool& value) const;
    bool GetInt(int& value) const;
    bool GetFloat(float& value) const;
    bool GetDouble(double& value) const;
    // A new[] copy of the text, or null when a null text is stored; the
    // stored bytes are always handed out terminated, whatever a stream
    // delivered.
    bool GetString(char*& value) const;
    // A new[] copy of the block, or null for an empty one.
    bool GetData(void*& data, int& size) const;
    // Lets the object read itself from the nested object.
    bool GetObject(IDeSerialize& object) const;

    bool SetBool(const bool& value);
    bool SetInt(const int& value);
    bool SetFloat(const float& value);
    bool SetDouble(const double& value);
    bool SetString(const char* value);
    // False, with the value unchanged, for a negative size or a null block
    // of a non-zero size.
    bool SetData(const void* data, int size);

    // Equality with a value of the kind; false for a value of another kind.
    // Floats and doubles compare equal when neither is less or greater than
    // the other, so a NaN equals anything; a null text equals a stored null
    // text only; an empty block (null, or of size 0) equals an empty block.
    bool IsEqual(bool value) const;
    bool IsEqual(int value) const;
    bool IsEqual(float value) const;
    bool IsEqual(double value) const;
    bool IsEqual(const char* value) const;
    bool IsEqual(const void* data, int size) const;

    // The kind (EDataKind), -1 without value.
    int GetKind() const { return m_nType; }
    std::uint64_t GetLength() const { return m_nLength; }

protected:
    // Holds no value; a non-zero size reserves a zero-filled block of that
    // many bytes.
    explicit CDataValue(int size);
    ~CDataValue();

    // Frees the bytes and the nested object; the kind stays.
    void Release();
    // Takes over `object` as the value, of kind 0. The value holds nothing
    // else (after Release).
    void SetNestedObject(IReadDataStream* object);

    std::uint64_t m_nLength;
    int m_nType;
    unsigned char* m_pBytes;    // kinds 1-6 (and a reserved block)
    IReadDataStream* m_pObject; // kind 0, of the class its holder created

private:
    template <class T> bool GetScalar(int kind, T& value) const;
    template <class T> bool SetScalar(int kind, const T& value);
    template <class T> bool IsEqualNumber(int kind, T value) const;
};

// A stream that keeps its values as CDataValues, one per name: the reads
// find the value of the name and use its getter of the kind, so a read
// fails for an absent name and for a value of another kind. The storage
// and the writes are the derived stream's.
class CDataValueStream : public IReadWriteDataStream
{
public:
    bool ReadBool(const char* name, bool& value) const override;
    bool ReadInt(const char* name, int& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadDouble(const char* name, double& value) const override;
    bool ReadString(const char* name, char*& value) const override;
    bool ReadData(const char* name, void*& data, int& size) const override;
    bool ReadObject(const char* name, IDeSerialize& object) const override;
    ~CDataValueStream() override = default;

protected:
    // The value of the name, or null.
    virtual const CDataValue* FindDataValue(const char* name) const = 0;
};

} // namespace Serialization
} // namespace Zarvo
