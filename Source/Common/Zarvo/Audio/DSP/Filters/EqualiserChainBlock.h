#pragma once

// The plain record through which the equaliser chain hands one block to its
// sample loop. The loop is compiled once per instruction set, each copy in
// its own file and namespace; this header gives them the record and the
// entry points, and nothing that either copy would compile for itself.

#include "Zarvo/Audio/DSP/Filters/PeakFilter.h"
#include "Zarvo/Audio/DSP/Filters/ShelfFilters.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{
namespace Filters
{
namespace Detail
{

// Samples whose ramped coefficients the chain computes ahead of its
// recursion (a multiple of every vector width).
constexpr int kChainChunk = 32;

// One channel of the chain. The loop reads and writes the sections' own
// records through these pointers.
struct SChainLane
{
    const float* input;  // n samples, step 1
    float* output;       // n samples, step 1; the input itself or apart from it
    float* gains;        // the gain stage's three values (current, step, step of the step)
    int gainOrder;       // variations the gain stage uses (a ramp from 2 on)
    CBiquadSection* sections[3]; // peak, low shelf, high shelf
    CPeakRamp* peakRamps;        // the peak's three ramp records
    CShelfRamp* shelfRamps[2];   // the low and the high shelf's
    int orders[3];               // variations each section uses (a ramp from 2 on)
    // Written by the loop for a ramping section: the values whose
    // coefficients the section holds after the block (those of the last
    // recomputation; the values at the block's end when k is 0).
    CPeakRamp peakHeld;
    CShelfRamp shelfHeld[2];
};

struct SChainBlock
{
    SChainLane lanes[2];
    int laneCount; // 1 or 2
    int n;         // samples, at least 1
    int k;         // coefficients recomputed every 2^k samples while ramping
    // Per section: lane 1 has lane 0's order and ramp records, so the ramp's
    // coefficients are computed once for both.
    bool shared[3];
};

// The sample loop with SSE2 (two angles per vector), with AVX2 (four) and
// with AVX-512 Foundation (eight); all give the same bits. RunChainAvx2 only
// on a CPU that has AVX2, RunChainAvx512 only on one that has AVX-512F.
void RunChainSse2(SChainBlock& block);
void RunChainAvx2(SChainBlock& block);
void RunChainAvx512(SChainBlock& block);

// SineCosine over `count` angles, with each variant's vectors.
void SineCosineSse2(const double* angles, double* sines, double* cosines, int count);
void SineCosineAvx2(const double* angles, double* sines, double* cosines, int count);
void SineCosineAvx512(const double* angles, double* sines, double* cosines, int count);

} // namespace Detail
} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
