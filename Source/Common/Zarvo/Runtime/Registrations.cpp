#include "Zarvo/Runtime/Registrations.h"

#include "Zarvo/Runtime/ObjectsFactory.h"
#include "Zarvo/Serialization/DataBuffer.h"

namespace Zarvo
{
namespace Runtime
{

void RegisterFoundationClasses()
{
    // A function-local static runs it once: std::call_once would reach the
    // C++ runtime's thread-locals through __tls_get_addr, which the plug-in
    // libraries keep out of their code.
    static const bool registered = (RegisterClassFactory<Serialization::CDataBuffer>(), true);
    static_cast<void>(registered);
}

} // namespace Runtime
} // namespace Zarvo
