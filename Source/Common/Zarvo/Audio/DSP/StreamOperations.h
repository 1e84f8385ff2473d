#pragma once

#include "Zarvo/Audio/DSP/AudioStream.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

// Block operations on streams and stream sets. They run on the audio thread:
// none allocates or locks, and each touches every sample once. `n` is the
// number of samples; each stream is walked with its own step. Apart from the
// null tests stated below, the callers keep every stream at least n samples
// long. Sets are combined channel by channel over the smaller count; extra
// channels of the larger set are left alone.

// destination[k] += source[k] for k < n. Nothing when either stream's data
// (read-only for the source, writable for the destination) is null or n <= 0.
void AddStream(const IAudioStream& source, IAudioStream& destination, int n);

// destination[k] = source[k] for k < n; n zeros when the source has no data.
// Nothing when the destination cannot be written, n <= 0, or both streams
// answer the same data and the same step.
void CopyStream(const IAudioStream& source, IAudioStream& destination, int n);

void CopyStreams(const IConstAudioStreams& sources, IAudioStreams& destinations, int n);
void AddStreams(const IConstAudioStreams& sources, IAudioStreams& destinations, int n);

// Linear cross-fade from `dry` to `wet` into `outputs`, over the smallest of
// the three channel counts. Every channel starts from `position` p and, for
// each sample, writes (wet - dry) * p + dry in single precision and then
// moves p by `step`, held within [0, 1]. The position reached is stored back
// (unchanged with no channel or n <= 0). Answers whether the stored position
// is neither 0 nor 1, that is whether the fade goes on.
// The output may be the same set as the dry or the wet one.
bool CrossFadeStreams(const IConstAudioStreams& dry, const IConstAudioStreams& wet, IAudioStreams& outputs,
                      int n, float& position, float step);

// Writes 0.0 into every sample (GetSampleCount of them) of every channel of
// the set. Channels without writable data are skipped.
void ClearStreams(IAudioStreams& streams);

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
