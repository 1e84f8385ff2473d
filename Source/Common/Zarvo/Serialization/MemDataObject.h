#pragma once

#include <memory>

#include "Zarvo/Containers/HashMap.h"
#include "Zarvo/Serialization/DataBuffer.h"
#include "Zarvo/Serialization/DataStream.h"

namespace Zarvo
{
namespace Serialization
{

// The in-memory stream: named values, one CDataBuffer per name, kept in a
// hash map (193 buckets to start with; the order of its iteration is the
// table's). A read fails for an absent name and for a value of another kind
// (there is no conversion). A write replaces the value of its name.
//
// Written into another stream it stores "ItemsCount", then for each value i
// "ItemName" + i (its name) and "Item" + i (the value holder's "type" and
// "value"). One thread at a time.
class CMemDataObject : public CDataValueStream, public ISerializable
{
public:
    CMemDataObject();
    CMemDataObject(const CMemDataObject&) = delete;
    CMemDataObject& operator=(const CMemDataObject&) = delete;

    ~CMemDataObject() override;

    virtual bool HasValue(const char* name) const;

    bool WriteBool(const char* name, const bool& value) override;
    bool WriteInt(const char* name, const int& value) override;
    bool WriteFloat(const char* name, const float& value) override;
    bool WriteDouble(const char* name, const double& value) override;
    // A null text is stored as a null text.
    bool WriteString(const char* name, const char* value) override;
    // False, with the stream unchanged, for a negative size or a null block
    // of a non-zero size.
    bool WriteData(const char* name, const void* data, int size) override;
    // Stores what the object writes, also when its Serialize fails; the
    // result is the object's.
    bool WriteObject(const char* name, const ISerialize& object) override;

    // Removes the value of the name, if any; always true.
    virtual bool RemoveValue(const char* name);
    virtual void Clear();

    bool Serialize(IWriteDataStream& stream) const override;
    // Replaces the content with the form that Serialize writes. Every item
    // that reads completely is kept; the result is false when any read
    // failed. A negative "ItemsCount" is refused with the content unchanged;
    // reading stops at the first index whose item and name are both
    // missing, so a count beyond the items present costs nothing.
    bool DeSerialize(const IReadDataStream& stream) override;

    int GetCount() const { return m_values.GetCount(); }

private:
    const CDataValue* FindDataValue(const char* name) const override;
    // Stores the holder under the name, which holds no value.
    void Store(const char* name, std::unique_ptr<CDataBuffer> holder);

    Containers::TStringHashMap<std::unique_ptr<CDataBuffer>> m_values;
};

} // namespace Serialization
} // namespace Zarvo
