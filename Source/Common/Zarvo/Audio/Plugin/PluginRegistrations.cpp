#include "Zarvo/Audio/Plugin/PluginRegistrations.h"

#include <mutex>

#include "Zarvo/Audio/Plugin/MIDICCSetting.h"
#include "Zarvo/Math/MathRegistrations.h"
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
                       Math::RegisterMathClasses();
                       Runtime::RegisterClassFactory<CMIDICCSetting>();
                   });
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
