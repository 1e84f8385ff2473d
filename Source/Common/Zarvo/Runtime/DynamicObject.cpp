#include "Zarvo/Runtime/DynamicObject.h"

namespace Zarvo
{
namespace Runtime
{

CDynamicObject::CDynamicObject() : m_interfaces(100) {}

CDynamicObject::~CDynamicObject() = default;

const IRTTypeInfo& CDynamicObject::GetTypeInfo() const
{
    return TTypeInfo<CDynamicObject>::Instance();
}

const void* CDynamicObject::GetInterface(const char* interfaceId) const
{
    const std::unique_ptr<Core::IVoid>* holder = m_interfaces.Find(interfaceId);
    if (holder == nullptr || *holder == nullptr)
        return nullptr;
    const Core::IVoid& face = **holder;
    return face.Get();
}

void* CDynamicObject::GetInterface(const char* interfaceId)
{
    return const_cast<void*>(static_cast<const CDynamicObject*>(this)->GetInterface(interfaceId));
}

bool CDynamicObject::AddInterface(Core::IVoid* holder, const char* interfaceId)
{
    std::unique_ptr<Core::IVoid> owned(holder);
    return m_interfaces.Insert(interfaceId, std::move(owned)).second;
}

} // namespace Runtime
} // namespace Zarvo
