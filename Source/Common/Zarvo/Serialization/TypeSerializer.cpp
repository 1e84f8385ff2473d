#include "Zarvo/Serialization/TypeSerializer.h"

#include "Zarvo/Runtime/ObjectsFactory.h"

namespace Zarvo
{
namespace Serialization
{

void* CreateObject(const char* classId, const char* interfaceId)
{
    return Runtime::CObjectsFactory::Instance().Create(classId, interfaceId);
}

bool CTypeSerializer::Serialize(IWriteDataStream& stream) const
{
    const bool isNull = m_pObject == nullptr;
    if (!stream.WriteBool("isNull", isNull))
        return false;
    if (isNull)
        return true;
    const char* type = m_pObject->GetTypeId();
    if (type == nullptr)
        return true;
    if (!stream.WriteString("type", type))
        return false;
    return stream.WriteObject("content", *m_pObject);
}

} // namespace Serialization
} // namespace Zarvo
