#include "Zarvo/Audio/Plugin/PluginRegistrations.h"

#include <mutex>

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
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       DSP::RegisterDSPClasses();
                       Runtime::RegisterClassFactory<CMIDICCSetting>();
                   });
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
