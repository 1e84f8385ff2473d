#include "Zarvo/Audio/Plugin/PluginRegistrations.h"

#include "Zarvo/Audio/Plugin/MIDICCSetting.h"
#include "Zarvo/Audio/DSP/DSPRegistrations.h"
#include "Zarvo/Runtime/ObjectsFactory.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

void RegisterPluginClasses()
{
    // A function-local static runs it once: std::call_once would reach the
    // C++ runtime's thread-locals through __tls_get_addr, which the plug-in
    // libraries keep out of their code.
    static const bool registered = []
    {
        DSP::RegisterDSPClasses();
        Runtime::RegisterClassFactory<CMIDICCSetting>();
        return true;
    }();
    static_cast<void>(registered);
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
