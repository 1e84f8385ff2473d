#include "Zarvo/Runtime/ObjectsFactory.h"

#include "Zarvo/Core/CharString.h"

namespace Zarvo
{
namespace Runtime
{

namespace
{

// The registry's key of a pair: the class identifier, "-", the interface
// identifier; a null identifier contributes no text.
void BuildKey(const char* classId, const char* interfaceId, Core::CCharString& key)
{
    key.Assign(classId, true);
    key.Append("-", true);
    key.Append(interfaceId, true);
}

} // namespace

CObjectsFactory::CObjectsFactory() : m_factories(100) {}

CObjectsFactory::~CObjectsFactory() = default;

void* CObjectsFactory::Create(const char* classId, const char* interfaceId)
{
    Core::CCharString key;
    BuildKey(classId, interfaceId, key);
    IObjectFactory* const* factory = m_factories.Find(key.GetString());
    if (factory == nullptr)
        return nullptr;
    return (*factory)->Create(classId, interfaceId);
}

void* CObjectsFactory::Create(const char* classId)
{
    return Create(classId, classId);
}

bool CObjectsFactory::Register(const char* classId, const char* interfaceId, IObjectFactory* factory)
{
    if (factory == nullptr)
        return false;
    Core::CCharString key;
    BuildKey(classId, interfaceId, key);
    return m_factories.Insert(key.GetString(), factory).second;
}

CObjectsFactory& CObjectsFactory::Instance()
{
    static CObjectsFactory registry;
    return registry;
}

bool RegisterObjectFactory(const char* classId, const char* interfaceId, IObjectFactory* factory)
{
    return CObjectsFactory::Instance().Register(classId, interfaceId, factory);
}

} // namespace Runtime
} // namespace Zarvo
