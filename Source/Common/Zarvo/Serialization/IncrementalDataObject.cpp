#include "Zarvo/Serialization/IncrementalDataObject.h"

#include <cstring>
#include <memory>

#include "Zarvo/Serialization/DataBuffer.h"

namespace Zarvo
{
namespace Serialization
{

namespace
{

// The length recorded for a nested object: any non-zero value marks it.
constexpr std::uint64_t kObjectLength = 1;

unsigned char* CopyBytes(const void* data, std::size_t count)
{
    unsigned char* bytes = new unsigned char[count];
    std::memcpy(bytes, data, count);
    return bytes;
}

} // namespace

// --- CIncrementalDataBuffer ---

CIncrementalDataBuffer::CIncrementalDataBuffer(int size)
    : m_nLength(0), m_nType(kDataKindNone), m_pBytes(nullptr), m_pObject(nullptr)
{
    if (size > 0)
    {
        m_pBytes = new unsigned char[static_cast<std::size_t>(size)]();
        m_nLength = static_cast<std::uint64_t>(size);
    }
}

CIncrementalDataBuffer::~CIncrementalDataBuffer()
{
    Release();
}

void CIncrementalDataBuffer::Release()
{
    delete[] m_pBytes;
    m_pBytes = nullptr;
    delete m_pObject;
    m_pObject = nullptr;
    m_nLength = 0;
}

template <class T> bool CIncrementalDataBuffer::GetScalar(int kind, T& value) const
{
    if (m_nType != kind || m_nLength != sizeof(T) || m_pBytes == nullptr)
        return false;
    std::memcpy(&value, m_pBytes, sizeof(T));
    return true;
}

template <class T> bool CIncrementalDataBuffer::SetScalar(int kind, const T& value)
{
    unsigned char* bytes = CopyBytes(&value, sizeof(T));
    Release();
    m_pBytes = bytes;
    m_nLength = sizeof(T);
    m_nType = kind;
    return true;
}

template <class T> bool CIncrementalDataBuffer::IsEqualNumber(int kind, T value) const
{
    T stored = 0;
    if (!GetScalar(kind, stored))
        return false;
    return !(stored < value) && !(stored > value);
}

bool CIncrementalDataBuffer::GetBool(bool& value) const
{
    unsigned char byte = 0;
    if (!GetScalar(kDataKindBool, byte))
        return false;
    value = byte != 0;
    return true;
}

bool CIncrementalDataBuffer::GetInt(int& value) const
{
    return GetScalar(kDataKindInt, value);
}

bool CIncrementalDataBuffer::GetFloat(float& value) const
{
    return GetScalar(kDataKindFloat, value);
}

bool CIncrementalDataBuffer::GetDouble(double& value) const
{
    return GetScalar(kDataKindDouble, value);
}

bool CIncrementalDataBuffer::GetString(char*& value) const
{
    if (m_nType != kDataKindString)
        return false;
    if (m_nLength == 0 || m_pBytes == nullptr)
    {
        value = nullptr;
        return true;
    }
    const std::size_t length = static_cast<std::size_t>(m_nLength);
    const bool terminated = m_pBytes[length - 1] == '\0';
    char* text = new char[terminated ? length : length + 1];
    std::memcpy(text, m_pBytes, length);
    if (!terminated)
        text[length] = '\0';
    value = text;
    return true;
}

bool CIncrementalDataBuffer::GetData(void*& data, int& size) const
{
    if (m_nType != kDataKindData)
        return false;
    if (m_nLength == 0 || m_pBytes == nullptr)
    {
        data = nullptr;
        size = 0;
        return true;
    }
    data = CopyBytes(m_pBytes, static_cast<std::size_t>(m_nLength));
    size = static_cast<int>(m_nLength);
    return true;
}

bool CIncrementalDataBuffer::GetObject(IDeSerialize& object) const
{
    if (m_nType != kDataKindObject || m_pObject == nullptr || m_nLength == 0)
        return false;
    return object.DeSerialize(*m_pObject);
}

bool CIncrementalDataBuffer::SetBool(const bool& value)
{
    const unsigned char byte = value ? 1 : 0;
    return SetScalar(kDataKindBool, byte);
}

bool CIncrementalDataBuffer::SetInt(const int& value)
{
    return SetScalar(kDataKindInt, value);
}

bool CIncrementalDataBuffer::SetFloat(const float& value)
{
    return SetScalar(kDataKindFloat, value);
}

bool CIncrementalDataBuffer::SetDouble(const double& value)
{
    return SetScalar(kDataKindDouble, value);
}

bool CIncrementalDataBuffer::SetString(const char* value)
{
    unsigned char* bytes = nullptr;
    std::size_t length = 0;
    if (value != nullptr)
    {
        length = std::strlen(value) + 1;
        bytes = CopyBytes(value, length);
    }
    Release();
    m_pBytes = bytes;
    m_nLength = length;
    m_nType = kDataKindString;
    return true;
}

bool CIncrementalDataBuffer::SetData(const void* data, int size)
{
    if (size < 0 || (data == nullptr && size != 0))
        return false;
    unsigned char* bytes = size > 0 ? CopyBytes(data, static_cast<std::size_t>(size)) : nullptr;
    Release();
    m_pBytes = bytes;
    m_nLength = static_cast<std::uint64_t>(size);
    m_nType = kDataKindData;
    return true;
}

bool CIncrementalDataBuffer::SetObject(const ISerialize& object, const CIncrementalDataBuffer* previous,
                                       bool& identical)
{
    Release();
    const CIncrementalMemDataObject* nestedBase = nullptr;
    if (previous != nullptr && previous->m_nType == kDataKindObject && previous->m_nLength != 0)
        nestedBase = previous->m_pObject;
    std::unique_ptr<CIncrementalMemDataObject> nested(new CIncrementalMemDataObject(nestedBase));
    const bool result = object.Serialize(*nested);
    identical = nested->IsIdentical();
    m_pObject = nested.release();
    m_nLength = kObjectLength;
    m_nType = kDataKindObject;
    return result;
}

bool CIncrementalDataBuffer::IsEqual(bool value) const
{
    if (m_nType != kDataKindBool || m_nLength != 1 || m_pBytes == nullptr)
        return false;
    return m_pBytes[0] == (value ? 1 : 0);
}

bool CIncrementalDataBuffer::IsEqual(int value) const
{
    int stored = 0;
    return GetScalar(kDataKindInt, stored) && stored == value;
}

bool CIncrementalDataBuffer::IsEqual(float value) const
{
    return IsEqualNumber(kDataKindFloat, value);
}

bool CIncrementalDataBuffer::IsEqual(double value) const
{
    return IsEqualNumber(kDataKindDouble, value);
}

bool CIncrementalDataBuffer::IsEqual(const char* value) const
{
    if (m_nType != kDataKindString)
        return false;
    const bool storedNull = m_nLength == 0 || m_pBytes == nullptr;
    if (value == nullptr)
        return storedNull;
    if (storedNull)
        return false;
    const char* stored = reinterpret_cast<const char*>(m_pBytes);
    const std::size_t storedLength = strnlen(stored, static_cast<std::size_t>(m_nLength));
    return storedLength == std::strlen(value) && std::memcmp(stored, value, storedLength) == 0;
}

bool CIncrementalDataBuffer::IsEqual(const void* data, int size) const
{
    if (m_nType != kDataKindData)
        return false;
    const bool storedEmpty = m_nLength == 0 || m_pBytes == nullptr;
    if (data == nullptr)
        return storedEmpty;
    if (size < 0 || storedEmpty || m_nLength != static_cast<std::uint64_t>(size))
        return false;
    return std::memcmp(m_pBytes, data, static_cast<std::size_t>(size)) == 0;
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

const CIncrementalDataBuffer* CIncrementalMemDataObject::FindBuffer(const char* name) const
{
    const CSharedValue* record = FindRecord(name);
    return record != nullptr ? record->buffer : nullptr;
}

void CIncrementalMemDataObject::Store(const char* name, CSharedValue* record)
{
    m_values.Insert(name, Detail::CSharedValueReference(record));
}

bool CIncrementalMemDataObject::ReadBool(const char* name, bool& value) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer != nullptr && buffer->GetBool(value);
}

bool CIncrementalMemDataObject::ReadInt(const char* name, int& value) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer != nullptr && buffer->GetInt(value);
}

bool CIncrementalMemDataObject::ReadFloat(const char* name, float& value) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer != nullptr && buffer->GetFloat(value);
}

bool CIncrementalMemDataObject::ReadDouble(const char* name, double& value) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer != nullptr && buffer->GetDouble(value);
}

bool CIncrementalMemDataObject::ReadString(const char* name, char*& value) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer != nullptr && buffer->GetString(value);
}

bool CIncrementalMemDataObject::ReadData(const char* name, void*& data, int& size) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer != nullptr && buffer->GetData(data, size);
}

bool CIncrementalMemDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer != nullptr && buffer->GetObject(object);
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
