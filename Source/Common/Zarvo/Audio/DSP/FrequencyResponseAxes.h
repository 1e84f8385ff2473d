#pragma once

#include "Zarvo/DataModel/Objects/ParamInfo.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

// The axes of the frequency-response curves that the filters and the
// equaliser describe: the frequency, 20 Hz to 22 kHz; the gain as a factor,
// -40 dB to +40 dB with unity as default; the gain in dB, -40 to +40; the
// phase, 0 to 1.
struct CFrequencyResponseAxes
{
    // `gainUnit` is the unit shown for the gain as a factor.
    explicit CFrequencyResponseAxes(const char* gainUnit);

    DataModel::Objects::CParamInfo frequency;
    DataModel::Objects::CParamInfo gain;
    DataModel::Objects::CParamInfo gaindB;
    DataModel::Objects::CParamInfo phase;
};

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
