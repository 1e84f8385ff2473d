#include "Zarvo/Serialization/IncrementalDataObject.h"

#include <memory>

namespace Zarvo
{
namespace Serialization
{

// --- CIncrementalDataBuffer ---

bool CIncrementalDataBuffer::SetObject(const ISerialize& object, const CIncrementalDataBuffer* previous,
                                       bool& identical)
{
    Release();
    const CIncrementalMemDataObject* nestedBase = nullptr;
    if (previous != nullptr && previous->m_nType == kDataKindObject && previous->m_nLength != 0)
        nestedBase = previous->GetNestedObject();
    std::unique_ptr<CIncrementalMemDataObject> nested(new CIncrementalMemDataObject(nestedBase));
    const bool result = object.Serialize(*nested);
    identical = nested->IsIdentical();
    SetNestedObject(nested.release());
    return result;
}

const CIncrementalMemDataObject* CIncrementalDataBuffer::GetNestedObject() const
{
    // The nested object is always the snapshot made by SetObject.
    return static_cast<const CIncrementalMemDataObject*>(m_pObject);
}

// --- CIncrementalMemDataObject ---

CIncrementalMemDataObject::CIncrementalMemDataObject(const CIncrementalMemDataObject* base)
    : m_pBase(base), m_values(100), m_bIdentical(base != nullptr)
{
}

CIncrementalMemDataObject::~CIncrementalMemDataObject() = default;

CSharedValue* CIncrementalMemDataObject::FindRecord(const char* name) const
{
    const Detail::CSharedValueReference* reference = m_values.Find(name);
    return reference != nullptr ? reference->Get() : nullptr;
}

const CSharedValue* CIncrementalMemDataObject::FindValue(const char* name) const
{
    return FindRecord(name);
}

const CDataValue* CIncrementalMemDataObject::FindDataValue(const char* name) const
{
    const CSharedValue* record = FindRecord(name);
    return record != nullptr ? record->buffer : nullptr;
}

void CIncrementalMemDataObject::Store(const char* name, CSharedValue* record)
{
    m_values.Insert(name, Detail::CSharedValueReference(record));
}

bool CIncrementalMemDataObject::HasValue(const char* name) const
{
    return m_values.Contains(name);
}

template <class Equals, class Set>
bool CIncrementalMemDataObject::WriteValue(const char* name, const Equals& equals, const Set& set)
{
    RemoveValue(name);
    if (m_pBase != nullptr)
    {
        CSharedValue* previous = m_pBase->FindRecord(name);
        if (previous != nullptr && equals(*previous->buffer))
        {
            previous->AddReference();
            Store(name, previous);
            return true;
        }
    }
    m_bIdentical = false;
    std::unique_ptr<CIncrementalDataBuffer> buffer(new CIncrementalDataBuffer());
    const bool result = set(*buffer);
    std::unique_ptr<CSharedValue> record(new CSharedValue(buffer.get()));
    buffer.release();
    Store(name, record.release());
    return result;
}

bool CIncrementalMemDataObject::WriteBool(const char* name, const bool& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqual(value); },
        [&](CIncrementalDataBuffer& b) { return b.SetBool(value); });
}

bool CIncrementalMemDataObject::WriteInt(const char* name, const int& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqual(value); },
        [&](CIncrementalDataBuffer& b) { return b.SetInt(value); });
}

bool CIncrementalMemDataObject::WriteFloat(const char* name, const float& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqual(value); },
        [&](CIncrementalDataBuffer& b) { return b.SetFloat(value); });
}

bool CIncrementalMemDataObject::WriteDouble(const char* name, const double& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqual(value); },
        [&](CIncrementalDataBuffer& b) { return b.SetDouble(value); });
}

bool CIncrementalMemDataObject::WriteString(const char* name, const char* value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqual(value); },
        [&](CIncrementalDataBuffer& b) { return b.SetString(value); });
}

bool CIncrementalMemDataObject::WriteData(const char* name, const void* data, int size)
{
    if (size < 0 || (data == nullptr && size != 0))
        return false;
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqual(data, size); },
        [&](CIncrementalDataBuffer& b) { return b.SetData(data, size); });
}

bool CIncrementalMemDataObject::WriteObject(const char* name, const ISerialize& object)
{
    RemoveValue(name);
    CSharedValue* previous = m_pBase != nullptr ? m_pBase->FindRecord(name) : nullptr;
    std::unique_ptr<CIncrementalDataBuffer> buffer(new CIncrementalDataBuffer());
    bool identical = false;
    const bool result =
        buffer->SetObject(object, previous != nullptr ? previous->buffer : nullptr, identical);
    m_bIdentical = m_bIdentical && identical;
    if (!result)
        return false;
    if (identical)
    {
        // The object wrote nothing new: the base's nested snapshot serves.
        previous->AddReference();
        Store(name, previous);
        return true;
    }
    std::unique_ptr<CSharedValue> record(new CSharedValue(buffer.get()));
    buffer.release();
    Store(name, record.release());
    return true;
}

void CIncrementalMemDataObject::Clear()
{
    m_values.Clear();
    m_bIdentical = false;
}

bool CIncrementalMemDataObject::RemoveValue(const char* name)
{
    m_values.Remove(name);
    return true;
}

} // namespace Serialization
} // namespace Zarvo
