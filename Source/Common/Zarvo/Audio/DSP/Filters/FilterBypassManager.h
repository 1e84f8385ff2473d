#pragma once

#include "Zarvo/Audio/DSP/AudioStream.h"
#include "Zarvo/Audio/DSP/Filter.h"
#include "Zarvo/Audio/DSP/ParamsVariations.h"
#include "Zarvo/Core/Ownership.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

// Runs a filter for the plug-in core and cross-fades bypass changes: the
// output moves between the filter's output and the dry input along a linear
// fade instead of jumping. While bypassed, the filter keeps running on
// silence (it follows parameter changes and its tail dies away) and the dry
// input is passed to the output.
//
// The owner calls SetSampleRate and then SetFadeTime whenever it
// initialises the filter at a sample rate, and SetBypass before every
// block, then Process, or ProcessEmptyInput for a silent block. SetBypass,
// SetBypassAtRest, ChangeSampleRate, SetFadeTime, Process and
// ProcessEmptyInput are audio-thread calls: they allocate only
// when a block is longer, or the filter has more output channels, than ever
// before. No lock: the manager is used by one thread at a time.
class CFilterBypassManagerBase
{
public:
    // Not fading, position 0, step 0, active; `buffers` (not owned) are the
    // private buffers into which the filter writes while its output is not
    // the plug-in's output.
    explicit CFilterBypassManagerBase(CDynamicAudioStreams& buffers);
    CFilterBypassManagerBase(const CFilterBypassManagerBase&) = delete;
    CFilterBypassManagerBase& operator=(const CFilterBypassManagerBase&) = delete;
    virtual ~CFilterBypassManagerBase() = default;

    // Stores the rate, stops any fade and puts the position at rest: 1 when
    // active, 0 when bypassed. The step is not recomputed.
    void SetSampleRate(double sampleRate);
    // Stores the rate of a stream that goes on: the position and a running
    // fade stay; SetFadeTime then gives the fade its step at the new rate.
    void ChangeSampleRate(double sampleRate) { m_dSampleRate = sampleRate; }
    // The step for a fade of `milliseconds` at the stored sample rate: one
    // over the fade length in samples, negative while bypassed; 0 when the
    // time or the rate is not positive. Position and fading stay.
    void SetFadeTime(float milliseconds);
    // Starts a fade when the state changes (from the position reached, so a
    // change during a fade reverses it). With a step of 0 the switch takes
    // effect at once.
    void SetBypass(bool bypass);
    // Takes the state without a fade: a running fade stops and the position
    // rests where the state wants it (the start of a stream).
    void SetBypassAtRest(bool bypass);

    // Processes one block with input. The variations are passed to the
    // filter.
    void Process(IFilter& filter, const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations);
    // Processes one block of silent input; answers the filter's own answer
    // (whether its output may still be audible). No ResetTail on this path,
    // so the filter's tail counts down whatever the bypass state.
    bool ProcessEmptyInput(IFilter& filter, IAudioStreams& outputs, int n,
                           const IParamsVariations* variations);

    // Sizes the private buffers for blocks of up to n samples of `filter`,
    // so that such blocks allocate nothing later; for the owner, at resume,
    // with the host's largest block. Never shrinks them.
    void Reserve(const IFilter& filter, int n);

    double GetSampleRate() const { return m_dSampleRate; }
    bool IsFading() const { return m_bFading; }
    // The weight of the filter's output: 1 filter only, 0 dry only.
    float GetPosition() const { return m_fPosition; }
    // Change of the position per sample.
    float GetStep() const { return m_fStep; }
    // Whether the filter's output is wanted (bypass off).
    bool IsActive() const { return m_bActive; }

private:
    // One private buffer per output channel of the filter, n samples each;
    // storage grows when needed and never shrinks.
    void ResizeBuffers(const IFilter& filter, int n);

    CDynamicAudioStreams& m_buffers;
    double m_dSampleRate;
    bool m_bFading;
    float m_fPosition;
    float m_fStep;
    bool m_bActive;
};

// The bypass manager with the storage of its private buffers.
class CFilterBypassManager : public Core::THolder<CDynamicAudioStreams>, public CFilterBypassManagerBase
{
public:
    CFilterBypassManager() : CFilterBypassManagerBase(GetHeld()) {}
    ~CFilterBypassManager() override = default;
};

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
