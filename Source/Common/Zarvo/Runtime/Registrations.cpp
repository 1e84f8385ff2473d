#include "Zarvo/Runtime/Registrations.h"

#include <mutex>

#include "Zarvo/Runtime/ObjectsFactory.h"
#include "Zarvo/Serialization/DataBuffer.h"

namespace Zarvo
{
namespace Runtime
{

void RegisterFoundationClasses()
{
    static std::once_flag once;
    std::call_once(once, [] { RegisterClassFactory<Serialization::CDataBuffer>(); });
}

} // namespace Runtime
} // namespace Zarvo
