#include "Zarvo/Serialization/DataBuffer.h"

#include <cstring>
#include <memory>

#include "Zarvo/Serialization/MemDataObject.h"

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

CDataBuffer::CDataBuffer(int size)
    : m_nLength(0), m_nType(kDataKindNone), m_pBytes(nullptr), m_pObject(nullptr)
{
    if (size > 0)
    {
        m_pBytes = new unsigned char[static_cast<std::size_t>(size)]();
        m_nLength = static_cast<std::uint64_t>(size);
    }
}

CDataBuffer::~CDataBuffer()
{
    Release();
}

void CDataBuffer::Release()
{
    delete[] m_pBytes;
    m_pBytes = nullptr;
    delete m_pObject;
    m_pObject = nullptr;
    m_nLength = 0;
}

template <class T> bool CDataBuffer::GetScalar(int kind, T& value) const
{
    if (m_nType != kind || m_nLength != sizeof(T) || m_pBytes == nullptr)
        return false;
    std::memcpy(&value, m_pBytes, sizeof(T));
    return true;
}

template <class T> bool CDataBuffer::SetScalar(int kind, const T& value)
{
    unsigned char* bytes = CopyBytes(&value, sizeof(T));
    Release();
    m_pBytes = bytes;
    m_nLength = sizeof(T);
    m_nType = kind;
    return true;
}

bool CDataBuffer::GetBool(bool& value) const
{
    unsigned char byte = 0;
    if (!GetScalar(kDataKindBool, byte))
        return false;
    value = byte != 0;
    return true;
}

bool CDataBuffer::GetInt(int& value) const
{
    return GetScalar(kDataKindInt, value);
}

bool CDataBuffer::GetFloat(float& value) const
{
    return GetScalar(kDataKindFloat, value);
}

bool CDataBuffer::GetDouble(double& value) const
{
    return GetScalar(kDataKindDouble, value);
}

bool CDataBuffer::GetString(char*& value) const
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

bool CDataBuffer::GetData(void*& data, int& size) const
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

bool CDataBuffer::GetObject(IDeSerialize& object) const
{
    if (m_nType != kDataKindObject || m_pObject == nullptr || m_nLength == 0)
        return false;
    return object.DeSerialize(*m_pObject);
}

bool CDataBuffer::SetBool(const bool& value)
{
    const unsigned char byte = value ? 1 : 0;
    return SetScalar(kDataKindBool, byte);
}

bool CDataBuffer::SetInt(const int& value)
{
    return SetScalar(kDataKindInt, value);
}

bool CDataBuffer::SetFloat(const float& value)
{
    return SetScalar(kDataKindFloat, value);
}

bool CDataBuffer::SetDouble(const double& value)
{
    return SetScalar(kDataKindDouble, value);
}

bool CDataBuffer::SetString(const char* value)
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

bool CDataBuffer::SetData(const void* data, int size)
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

bool CDataBuffer::SetObject(const ISerialize& object)
{
    StoreObject(object);
    return true;
}

bool CDataBuffer::StoreObject(const ISerialize& object)
{
    std::unique_ptr<CMemDataObject> nested(new CMemDataObject());
    const bool result = object.Serialize(*nested);
    Release();
    m_pObject = nested.release();
    m_nLength = kObjectLength;
    m_nType = kDataKindObject;
    return result;
}

bool CDataBuffer::IsEqual(bool value) const
{
    if (m_nType != kDataKindBool || m_nLength != 1 || m_pBytes == nullptr)
        return false;
    return m_pBytes[0] == (value ? 1 : 0);
}

bool CDataBuffer::IsEqual(int value) const
{
    int stored = 0;
    return GetScalar(kDataKindInt, stored) && stored == value;
}

template <class T> bool CDataBuffer::IsEqualNumber(int kind, T value) const
{
    T stored = 0;
    if (!GetScalar(kind, stored))
        return false;
    return !(stored < value) && !(stored > value);
}

bool CDataBuffer::IsEqual(float value) const
{
    return IsEqualNumber(kDataKindFloat, value);
}

bool CDataBuffer::IsEqual(double value) const
{
    return IsEqualNumber(kDataKindDouble, value);
}

bool CDataBuffer::IsEqual(const char* value) const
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

bool CDataBuffer::IsEqual(const void* data, int size) const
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

bool CDataBuffer::Serialize(IWriteDataStream& stream) const
{
    const bool typeWritten = stream.WriteInt("type", m_nType);
    if (m_nType != kDataKindObject)
    {
        const bool valueWritten =
            stream.WriteData("value", m_pBytes, m_pBytes != nullptr ? static_cast<int>(m_nLength) : 0);
        return typeWritten && valueWritten;
    }
    // An object value whose read failed holds no nested object: there is
    // nothing to write.
    if (m_pObject == nullptr)
        return false;
    const bool valueWritten = stream.WriteObject("value", *m_pObject);
    return typeWritten && valueWritten;
}

bool CDataBuffer::DeSerialize(const IReadDataStream& stream)
{
    Release();
    bool result = stream.ReadInt("type", m_nType);
    if (m_nType != kDataKindObject)
    {
        void* data = nullptr;
        int size = 0;
        if (stream.ReadData("value", data, size) && size >= 0)
        {
            m_pBytes = static_cast<unsigned char*>(data);
            m_nLength = data != nullptr ? static_cast<std::uint64_t>(size) : 0;
        }
        else
        {
            delete[] static_cast<unsigned char*>(data);
            result = false;
        }
        return result;
    }
    std::unique_ptr<CMemDataObject> nested(new CMemDataObject());
    if (stream.ReadObject("value", *nested))
    {
        m_pObject = nested.release();
        m_nLength = kObjectLength;
    }
    else
    {
        result = false;
    }
    return result;
}

const char* CDataBuffer::GetTypeId() const
{
    return Runtime::TIdentifier<CDataBuffer>::Get();
}

} // namespace Serialization
} // namespace Zarvo
