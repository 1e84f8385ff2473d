#pragma once

#include <cstdint>

#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/Identifier.h"
#include "Zarvo/Serialization/DataHolder.h"
#include "Zarvo/Serialization/DataStream.h"

namespace Zarvo
{
namespace Serialization
{

class CMemDataObject;

// The kind of value a CDataBuffer holds, and the numbering of its "type".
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

// One typed value of the in-memory stream: a scalar as its raw
// little-endian bytes (bool 1 byte, int and float 4, double 8), a text with
// its terminating NUL (a null text as no bytes), a copy of a byte block, or
// a nested object kept as its own CMemDataObject. Values are never converted
// between kinds: a getter of another kind, or a scalar whose byte count is
// not exactly its kind's, fails.
//
// Written into a stream as "type" (the kind's number) and "value" (the
// bytes as a block, or the nested object). Created by the object registry
// under its class identifier only.
class CDataBuffer : public IDataHolder, public ISerializable
{
public:
    // Holds no value; a non-zero size reserves a zero-filled block of that
    // many bytes (read by nothing but Serialize).
    explicit CDataBuffer(int size = 0);
    CDataBuffer(const CDataBuffer&) = delete;
    CDataBuffer& operator=(const CDataBuffer&) = delete;

    bool GetBool(bool& value) const override;
    bool GetInt(int& value) const override;
    bool GetFloat(float& value) const override;
    bool GetDouble(double& value) const override;
    // A null text when none is stored; the stored bytes are always handed
    // out terminated, whatever a stream delivered.
    bool GetString(char*& value) const override;
    bool GetData(void*& data, int& size) const override;
    bool GetObject(IDeSerialize& object) const override;
    ~CDataBuffer() override;

    bool SetBool(const bool& value) override;
    bool SetInt(const int& value) override;
    bool SetFloat(const float& value) override;
    bool SetDouble(const double& value) override;
    bool SetString(const char* value) override;
    // False, with the value unchanged, for a negative size or a null block
    // of a non-zero size.
    bool SetData(const void* data, int size) override;
    // Records what the object writes (whatever its result) and returns true.
    bool SetObject(const ISerialize& object) override;

    // Equality with a value of the kind; false for a value of another kind.
    // Floats and doubles compare equal when neither is less or greater than
    // the other, so a NaN equals anything; a null text equals a stored null
    // text only; a null block equals an empty block.
    bool IsEqual(bool value) const;
    bool IsEqual(int value) const;
    bool IsEqual(float value) const;
    bool IsEqual(double value) const;
    bool IsEqual(const char* value) const;
    bool IsEqual(const void* data, int size) const;

    bool Serialize(IWriteDataStream& stream) const override;
    bool DeSerialize(const IReadDataStream& stream) override;
    virtual const char* GetTypeId() const;

    // As SetObject, but returns the object's Serialize result (the value
    // keeps what the object wrote in any case).
    bool StoreObject(const ISerialize& object);

    int GetKind() const { return m_nType; }
    std::uint64_t GetLength() const { return m_nLength; }

private:
    void Release();
    template <class T> bool GetScalar(int kind, T& value) const;
    template <class T> bool SetScalar(int kind, const T& value);
    template <class T> bool IsEqualNumber(int kind, T value) const;

    std::uint64_t m_nLength;
    int m_nType;
    unsigned char* m_pBytes;   // kinds 1-6 (and a reserved block)
    CMemDataObject* m_pObject; // kind 0
};

} // namespace Serialization
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CDataBuffer, Zarvo::Serialization::CDataBuffer)
