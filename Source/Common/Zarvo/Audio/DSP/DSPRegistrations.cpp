#include "Zarvo/Audio/DSP/DSPRegistrations.h"

#include <mutex>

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
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       Math::RegisterMathClasses();
                       Runtime::RegisterClassFactory<Algorithm::CBiquadGain>();
                       Runtime::RegisterClassFactory<Algorithm::CBiquadGain, Math::IFunction>();
                       Runtime::RegisterClassFactory<Algorithm::CBiquadPhaseShift>();
                       Runtime::RegisterClassFactory<Algorithm::CBiquadPhaseShift, Math::IFunction>();
                   });
}

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
