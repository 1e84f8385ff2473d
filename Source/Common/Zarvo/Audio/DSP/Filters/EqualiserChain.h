#pragma once

#include "Zarvo/Audio/DSP/AudioStream.h"
#include "Zarvo/Audio/DSP/Filters/Gain.h"
#include "Zarvo/Audio/DSP/Filters/PeakFilter.h"
#include "Zarvo/Audio/DSP/Filters/ShelfFilters.h"
#include "Zarvo/Audio/DSP/ParamsVariations.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{
namespace Filters
{

// An equaliser's chain of sections run over a block in one pass: a gain
// stage, then a peak, a low shelf and a high shelf, one sample at a time
// through all four with the sections' histories in registers, for one
// channel or for two channels at once (as the two lanes of a vector
// register). The result is that of each section's own Process over the
// whole block in turn (the gain stage from the input into the output, then
// each biquad in place), bit for bit while no biquad ramps. While one ramps,
// the chain computes its coefficients a few samples ahead, with the sines and
// cosines of Algorithm::SineCosine where the sections' own loop uses the C
// library's: the last bits of the output may differ. A ramp whose records
// are the same on both channels is computed once for both.
//
// Per block: Begin on the gain stage and on each section of each channel,
// with the change list that the section's Process would get (this applies
// it as Process would before its sample loop), then Process. Nothing
// allocates; no lock.
class CEqualiserChain
{
public:
    enum EVectors
    {
        kWidestVectors, // AVX-512 (where it runs at full clock) or AVX2 where the CPU has it, else SSE2
        kSse2Vectors,
        kAvx2Vectors, // AVX2 where the CPU has it, else SSE2
    };

    struct SChannel
    {
        CGain* gain;
        CPeakFilter* peak;
        CLowShelfFilter* lowShelf;
        CHighShelfFilter* highShelf;
        const float* input;
        float* output;
        // What Begin answered for the gain stage, the peak, the low shelf
        // and the high shelf.
        int orders[4];
    };

    // Applies `variations` as the stage's or the section's Process would
    // before its sample loop; answers how many variations the loop uses.
    static int Begin(CGain& gain, const IParamsVariations* variations) { return gain.BeginBlock(variations); }
    template <class F> static int Begin(F& section, const IParamsVariations* variations)
    {
        return CBiquadFilter::BeginBlock(section, variations);
    }

    // Whether a channel's streams suit Process for n samples: both with
    // data and a step of 1, the output the input itself or apart from it;
    // if so, `channel` gets their data.
    static bool TakeStreams(const IAudioStream& input, IAudioStream& output, int n, SChannel& channel);
    // Whether two channels taken by TakeStreams may run together: neither
    // writes where the other reads or writes.
    static bool Apart(const SChannel& left, const SChannel& right, int n);

    // Runs n samples (n >= 1) of `count` channels (1 or 2) whose sections
    // have been begun; the coefficients of a ramp are recomputed every 2^k
    // samples (k >= 0; every sample with 0). Two channels whose sections
    // ramp in one and not in the other run one after the other.
    static void Process(SChannel* channels, int count, int n, int k, EVectors vectors);

    // Whether this CPU has AVX2; AVX-512 that runs at full clock (Foundation
    // with VBMI2).
    static bool HasAvx2();
    static bool HasAvx512();
};

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
