#include "Zarvo/Serialization/DataBuffer.h"

#include <memory>

#include "Zarvo/Serialization/MemDataObject.h"

namespace Zarvo
{
namespace Serialization
{

CDataBuffer::CDataBuffer(int size) : CDataValue(size) {}

CDataBuffer::~CDataBuffer() = default;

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
    SetNestedObject(nested.release());
    return result;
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
    // The nested object is always the CMemDataObject made by StoreObject or
    // DeSerialize.
    const bool valueWritten = stream.WriteObject("value", *static_cast<const CMemDataObject*>(m_pObject));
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
        SetNestedObject(nested.release());
    else
        result = false;
    return result;
}

const char* CDataBuffer::GetTypeId() const
{
    return Runtime::TIdentifier<CDataBuffer>::Get();
}

} // namespace Serialization
} // namespace Zarvo
