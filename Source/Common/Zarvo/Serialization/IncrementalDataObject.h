#pragma once

#include "Zarvo/Containers/HashMap.h"
#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/DataValue.h"

namespace Zarvo
{
namespace Serialization
{

class CIncrementalMemDataObject;

// One typed value of an incremental snapshot: a CDataValue whose nested
// object is kept as an incremental snapshot written against the previous
// value's.
class CIncrementalDataBuffer : public CDataValue
{
public:
    // Holds no value; a non-zero size reserves a zero-filled block of that
    // many bytes.
    explicit CIncrementalDataBuffer(int size = 0) : CDataValue(size) {}
    CIncrementalDataBuffer(const CIncrementalDataBuffer&) = delete;
    CIncrementalDataBuffer& operator=(const CIncrementalDataBuffer&) = delete;

    // Lets the object write itself into a new nested snapshot whose base is
    // the nested snapshot of `previous` (when that holds an object).
    // `identical` tells whether everything written equals that base (false
    // without one). The result is the object's Serialize result; the value
    // holds the nested snapshot in any case.
    bool SetObject(const ISerialize& object, const CIncrementalDataBuffer* previous, bool& identical);

    // The nested snapshot of an object value, else null.
    const CIncrementalMemDataObject* GetNestedObject() const;
};

// A value shared by the snapshots whose maps hold it: `references` counts
// them. The last release destroys the buffer (with a nested snapshot) and
// the record.
struct CSharedValue
{
    explicit CSharedValue(CIncrementalDataBuffer* ownedBuffer) : buffer(ownedBuffer), references(1) {}
    ~CSharedValue() { delete buffer; }
    CSharedValue(const CSharedValue&) = delete;
    CSharedValue& operator=(const CSharedValue&) = delete;

    void AddReference() { ++references; }
    void ReleaseReference()
    {
        if (--references == 0)
            delete this;
    }

    CIncrementalDataBuffer* buffer;
    int references;
};

namespace Detail
{

// One reference to a shared value, released when the holder goes.
class CSharedValueReference
{
public:
    // Takes over one reference already counted.
    explicit CSharedValueReference(CSharedValue* value) : m_pValue(value) {}
    CSharedValueReference(CSharedValueReference&& other) noexcept : m_pValue(other.m_pValue)
    {
        other.m_pValue = nullptr;
    }
    CSharedValueReference(const CSharedValueReference&) = delete;
    CSharedValueReference& operator=(const CSharedValueReference&) = delete;
    ~CSharedValueReference()
    {
        if (m_pValue != nullptr)
            m_pValue->ReleaseReference();
    }

    CSharedValue* Get() const { return m_pValue; }

private:
    CSharedValue* m_pValue;
};

} // namespace Detail

// An in-memory snapshot written against a base snapshot: a value equal to
// the base's value of the same name (same kind, equal as CDataValue
// compares) is shared with the base instead of being stored again, and a
// nested object that did not change at all is shared whole. IsIdentical
// tells whether everything written so far equals the base; names of the
// base that are not written do not count.
//
// Reads look only at this snapshot's own values, never at the base. The
// base is used only while the snapshot is written and must live until then.
// One thread at a time.
class CIncrementalMemDataObject : public CDataValueStream
{
public:
    explicit CIncrementalMemDataObject(const CIncrementalMemDataObject* base = nullptr);
    CIncrementalMemDataObject(const CIncrementalMemDataObject&) = delete;
    CIncrementalMemDataObject& operator=(const CIncrementalMemDataObject&) = delete;

    // Releases every value.
    ~CIncrementalMemDataObject() override;

    virtual bool HasValue(const char* name) const;

    bool WriteBool(const char* name, const bool& value) override;
    bool WriteInt(const char* name, const int& value) override;
    bool WriteFloat(const char* name, const float& value) override;
    bool WriteDouble(const char* name, const double& value) override;
    bool WriteString(const char* name, const char* value) override;
    // False, with the snapshot unchanged, for a negative size or a null
    // block of a non-zero size.
    bool WriteData(const char* name, const void* data, int size) override;
    // When the object's Serialize fails the name is left without value and
    // the result is false.
    bool WriteObject(const char* name, const ISerialize& object) override;

    // Releases every value and marks the snapshot as different from its base.
    virtual void Clear();
    // Releases the value of the name, if any; always true.
    virtual bool RemoveValue(const char* name);

    bool IsIdentical() const { return m_bIdentical; }
    // Changes the base; the snapshot then counts as different from it.
    void SetBase(const CIncrementalMemDataObject* base)
    {
        m_pBase = base;
        m_bIdentical = false;
    }
    // Starts a rewrite against the same base.
    void ResetIdentical() { m_bIdentical = m_pBase != nullptr; }

    // The shared record of a name, or null.
    const CSharedValue* FindValue(const char* name) const;
    int GetCount() const { return m_values.GetCount(); }

private:
    CSharedValue* FindRecord(const char* name) const;
    const CDataValue* FindDataValue(const char* name) const override;
    // Shares the base's record of the name when `equals` holds for its
    // buffer; otherwise stores a new buffer filled by `set`.
    template <class Equals, class Set>
    bool WriteValue(const char* name, const Equals& equals, const Set& set);
    // Inserts the record (one reference already counted for this map).
    void Store(const char* name, CSharedValue* record);

    const CIncrementalMemDataObject* m_pBase;
    Containers::TStringHashMap<Detail::CSharedValueReference> m_values;
    bool m_bIdentical;
};

} // namespace Serialization
} // namespace Zarvo
