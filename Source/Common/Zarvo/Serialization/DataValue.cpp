#include "Zarvo/Serialization/DataValue.h"

#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "stored scalars are the value's little-endian bytes; a big-endian target must swap them");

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

CDataValue::CDataValue(int size) : m_nLength(0), m_nType(kDataKindNone), m_pBytes(nullptr), m_pObject(nullptr)
{
    if (size > 0)
    {
        m_pBytes = new unsigned char[static_cast<std::size_t>(size)]();
        m_nLength = static_cast<std::uint64_t>(size);
    }
}

CDataValue::~CDataValue()
{
    Release();
}

void CDataValue::Release()
{
    delete[] m_pBytes;
    m_pBytes = nullptr;
    delete m_pObject;
    m_pObject = nullptr;
    m_nLength = 0;
}

void CDataValue::SetNestedObject(IReadDataStream* object)
{
    m_pObject = object;
    m_nLength = kObjectLength;
    m_nType = kDataKindObject;
}

template <class T> bool CDataValue::GetScalar(int kind, T& value) const
{
    if (m_nType != kind || m_nLength != sizeof(T) || m_pBytes == nullptr)
        return false;
    std::memcpy(&value, m_pBytes, sizeof(T));
    return true;
}

template <class T> bool CDataValue::SetScalar(int kind, const T& value)
{
    unsigned char* bytes = CopyBytes(&value, sizeof(T));
    Release();
    m_pBytes = bytes;
    m_nLength = sizeof(T);
    m_nType = kind;
    return true;
}

bool CDataValue::GetBool(bool& value) const
{
    unsigned char byte = 0;
    if (!GetScalar(kDataKindBool, byte))
        return false;
    value = byte != 0;
    return true;
}

bool CDataValue::GetInt(int& value) const
{
    return GetScalar(kDataKindInt, value);
}

bool CDataValue::GetFloat(float& value) const
{
    return GetScalar(kDataKindFloat, value);
}

bool CDataValue::GetDouble(double& value) const
{
    return GetScalar(kDataKindDouble, value);
}

bool CDataValue::GetString(char*& value) const
{
    if (m_nType != kDataKindString)
        return false;
    if (m_nLength == 0 || m_pBytes == nullptr)
    {
        value = nullptr;
        return true;
    }
    // Text read from a stream may lack its terminator: one is added then.
    const std::size_t length = static_cast<std::size_t>(m_nLength);
    const bool terminated = m_pBytes[length - 1] == '\0';
    char* text = new char[terminated ? length : length + 1];
    std::memcpy(text, m_pBytes, length);
    if (!terminated)
        text[length] = '\0';
    value = text;
    return true;
}

bool CDataValue::GetData(void*& data, int& size) const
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

bool CDataValue::GetObject(IDeSerialize& object) const
{
    if (m_nType != kDataKindObject || m_pObject == nullptr || m_nLength == 0)
        return false;
    return object.DeSerialize(*m_pObject);
}

bool CDataValue::SetBool(const bool& value)
{
    const unsigned char byte = value ? 1 : 0;
    return SetScalar(kDataKindBool, byte);
}

bool CDataValue::SetInt(const int& value)
{
    return SetScalar(kDataKindInt, value);
}

bool CDataValue::SetFloat(const float& value)
{
    return SetScalar(kDataKindFloat, value);
}

bool CDataValue::SetDouble(const double& value)
{
    return SetScalar(kDataKindDouble, value);
}

bool CDataValue::SetString(const char* value)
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

bool CDataValue::SetData(const void* data, int size)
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

bool CDataValue::IsEqual(bool value) const
{
    if (m_nType != kDataKindBool || m_nLength != 1 || m_pBytes == nullptr)
        return false;
    return m_pBytes[0] == (value ? 1 : 0);
}

bool CDataValue::IsEqual(int value) const
{
    int stored = 0;
    return GetScalar(kDataKindInt, stored) && stored == value;
}

template <class T> bool CDataValue::IsEqualNumber(int kind, T value) const
{
    T stored = 0;
    if (!GetScalar(kind, stored))
        return false;
    return !(stored < value) && !(stored > value);
}

bool CDataValue::IsEqual(float value) const
{
    return IsEqualNumber(kDataKindFloat, value);
}

bool CDataValue::IsEqual(double value) const
{
    return IsEqualNumber(kDataKindDouble, value);
}

bool CDataValue::IsEqual(const char* value) const
{
    if (m_nType != kDataKindString)
        return false;
    const bool storedNull = m_nLength == 0 || m_pBytes == nullptr;
    if (value == nullptr)
        return storedNull;
    if (storedNull)
        return false;
    // The stored text ends at its first NUL, or at its last byte when a
    // stream delivered it without one.
    const char* stored = reinterpret_cast<const char*>(m_pBytes);
    const std::size_t storedLength = strnlen(stored, static_cast<std::size_t>(m_nLength));
    return storedLength == std::strlen(value) && std::memcmp(stored, value, storedLength) == 0;
}

bool CDataValue::IsEqual(const void* data, int size) const
{
    if (m_nType != kDataKindData)
        return false;
    const bool storedEmpty = m_nLength == 0 || m_pBytes == nullptr;
    // An empty block, null or of size 0 whatever its pointer, equals no
    // stored bytes: a value that holds a zero-length array (read from an
    // empty base-64 text, such as an empty CDATA section) writes that
    // array's pointer with the size 0, and must still equal its own copy
    // (a snapshot of an unchanged state would otherwise count as changed).
    if (data == nullptr || size == 0)
        return storedEmpty;
    if (size < 0 || storedEmpty || m_nLength != static_cast<std::uint64_t>(size))
        return false;
    return std::memcmp(m_pBytes, data, static_cast<std::size_t>(size)) == 0;
}

bool CDataValueStream::ReadBool(const char* name, bool& value) const
{
    const CDataValue* found = FindDataValue(name);
    return found != nullptr && found->GetBool(value);
}

bool CDataValueStream::ReadInt(const char* name, int& value) const
{
    const CDataValue* found = FindDataValue(name);
    return found != nullptr && found->GetInt(value);
}

bool CDataValueStream::ReadFloat(const char* name, float& value) const
{
    const CDataValue* found = FindDataValue(name);
    return found != nullptr && found->GetFloat(value);
}

bool CDataValueStream::ReadDouble(const char* name, double& value) const
{
    const CDataValue* found = FindDataValue(name);
    return found != nullptr && found->GetDouble(value);
}

bool CDataValueStream::ReadString(const char* name, char*& value) const
{
    const CDataValue* found = FindDataValue(name);
    return found != nullptr && found->GetString(value);
}

bool CDataValueStream::ReadData(const char* name, void*& data, int& size) const
{
    const CDataValue* found = FindDataValue(name);
    return found != nullptr && found->GetData(data, size);
}

bool CDataValueStream::ReadObject(const char* name, IDeSerialize& object) const
{
    const CDataValue* found = FindDataValue(name);
    return found != nullptr && found->GetObject(object);
}

} // namespace Serialization
} // namespace Zarvo
