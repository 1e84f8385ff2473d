#pragma once

#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/Identifier.h"
#include "Zarvo/Serialization/DataHolder.h"
#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/DataValue.h"

namespace Zarvo
{
namespace Serialization
{

// The value holder of the in-memory stream (CMemDataObject): a CDataValue
// whose nested object is kept as its own CMemDataObject.
//
// Written into a stream as "type" (the kind's number) and "value" (the
// bytes as a block, or the nested object). Created by the object registry
// under its class identifier only.
class CDataBuffer : public IDataHolder, public ISerializable, public CDataValue
{
public:
    // Holds no value; a non-zero size reserves a zero-filled block of that
    // many bytes (read by nothing but Serialize).
    explicit CDataBuffer(int size = 0);
    CDataBuffer(const CDataBuffer&) = delete;
    CDataBuffer& operator=(const CDataBuffer&) = delete;

    // The holder interface over CDataValue's getters and setters.
    bool GetBool(bool& value) const override { return CDataValue::GetBool(value); }
    bool GetInt(int& value) const override { return CDataValue::GetInt(value); }
    bool GetFloat(float& value) const override { return CDataValue::GetFloat(value); }
    bool GetDouble(double& value) const override { return CDataValue::GetDouble(value); }
    bool GetString(char*& value) const override { return CDataValue::GetString(value); }
    bool GetData(void*& data, int& size) const override { return CDataValue::GetData(data, size); }
    bool GetObject(IDeSerialize& object) const override { return CDataValue::GetObject(object); }
    ~CDataBuffer() override;

    bool SetBool(const bool& value) override { return CDataValue::SetBool(value); }
    bool SetInt(const int& value) override { return CDataValue::SetInt(value); }
    bool SetFloat(const float& value) override { return CDataValue::SetFloat(value); }
    bool SetDouble(const double& value) override { return CDataValue::SetDouble(value); }
    bool SetString(const char* value) override { return CDataValue::SetString(value); }
    bool SetData(const void* data, int size) override { return CDataValue::SetData(data, size); }
    // Records what the object writes (whatever its result) and returns true.
    bool SetObject(const ISerialize& object) override;

    bool Serialize(IWriteDataStream& stream) const override;
    bool DeSerialize(const IReadDataStream& stream) override;
    virtual const char* GetTypeId() const;

    // As SetObject, but returns the object's Serialize result (the value
    // keeps what the object wrote in any case).
    bool StoreObject(const ISerialize& object);
};

} // namespace Serialization
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CDataBuffer, Zarvo::Serialization::CDataBuffer)
