#include "Zarvo/Audio/DSP/DSPRegistrations.h"

#include "Zarvo/Audio/DSP/Algorithm/BiquadFrequencyResponse.h"
#include "Zarvo/Math/MathRegistrations.h"
#include "Zarvo/Runtime/ObjectsFactory.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

void RegisterDSPClasses()
{
    // A function-local static runs it once: std::call_once would reach the
    // C++ runtime's thread-locals through __tls_get_addr, which the plug-in
    // libraries keep out of their code.
    static const bool registered = []
    {
        Math::RegisterMathClasses();
        Runtime::RegisterClassFactory<Algorithm::CBiquadGain>();
        Runtime::RegisterClassFactory<Algorithm::CBiquadGain, Math::IFunction>();
        Runtime::RegisterClassFactory<Algorithm::CBiquadPhaseShift>();
        Runtime::RegisterClassFactory<Algorithm::CBiquadPhaseShift, Math::IFunction>();
        return true;
    }();
    static_cast<void>(registered);
}

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
