#include "Platform/Graphics/NativeObject.h"

namespace Platform::Graphics
{

void Retain(CNativeObject* object)
{
    if (object != nullptr)
        ++object->m_nReferences;
}

void Release(CNativeObject* object)
{
    if (object != nullptr && --object->m_nReferences == 0)
        delete object;
}

int GetRetainCount(const CNativeObject* object)
{
    return object != nullptr ? object->m_nReferences : 0;
}

} // namespace Platform::Graphics
