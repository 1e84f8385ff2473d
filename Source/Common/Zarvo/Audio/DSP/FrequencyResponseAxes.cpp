#include "Zarvo/Audio/DSP/FrequencyResponseAxes.h"

#include "Zarvo/Math/FunctionsLibrary.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

CFrequencyResponseAxes::CFrequencyResponseAxes(const char* gainUnit)
    : frequency(2, "Frequency", "Hz", "", nullptr, 20.0f, 22000.0f, 20.0f),
      gain(2, "Gain", gainUnit, "", nullptr, Math::FunctionsLibrary::FromdB(-40.0f),
           Math::FunctionsLibrary::FromdB(40.0f), Math::FunctionsLibrary::FromdB(0.0f)),
      gaindB(2, "Gain", "dB", "", nullptr, -40.0f, 40.0f, 0.0f),
      phase(2, "Phase", "", "", nullptr, 0.0f, 1.0f, 0.0f)
{
}

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
