#pragma once

#include "Zarvo/Audio/DSP/AudioStream.h"
#include "Zarvo/Audio/DSP/LegacyPresets.h"
#include "Zarvo/Audio/DSP/OutputDataSync.h"
#include "Zarvo/Audio/DSP/ParamsValues.h"
#include "Zarvo/Audio/DSP/ParamsVariations.h"
#include "Zarvo/Audio/DSP/ProcessInfo.h"
#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/Dirty.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/ProductInfo.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

// Description lists of a filter: parameters and curves.
using IParamInfos = Containers::TIVector<DataModel::Objects::IConstParamInfo>;
using IConstParamInfos = Containers::TIConstVector<DataModel::Objects::IConstParamInfo>;
using ICurveInfos = Containers::TIVector<DataModel::Objects::IConstCurveInfo>;
using IConstCurveInfos = Containers::TIConstVector<DataModel::Objects::IConstCurveInfo>;
// Curve i's current function, x in the unit of the curve's X axis.
using IConstCurveFunctions = Containers::TIConstValueVector<const Math::IFunction&>;
using IDirtyFlags = Containers::TIVector<Core::IDirty>;

// The one interface through which audio processing is run. A filter
// describes itself, is initialised for a sample rate, takes parameter
// values, processes blocks of audio with the block's parameter changes,
// handles silent blocks specially, and publishes output values and curve
// functions with one dirty flag per curve.
//
// Every filter class inherits this interface virtually. A filter is used by
// one thread at a time and takes no lock; its owner serialises the calls.
// Every reference answered here belongs to the filter and lives as long as
// it; the description accessors answer the same collection in both forms.
//
// Calling order (the plug-in core's; a filter that runs sections drives
// them the same way):
// 1. Init(null, true, 44100) right after creation, then Init again at the
//    effect's sample rate.
// 2. On every resume: Init(null, false, rate), SetParams with the current
//    values, GetLatency, then a publication (item 4).
// 3. Per block, through the bypass manager: ResetTail then Process for a
//    block with sound while active or fading; ProcessEmptyInput for a
//    silent block or while bypassed. A rate that the host set while
//    streaming reaches the filter before the next block (ChangeSampleRate).
// 4. When the output data sync says so: UpdateOutputData, then
//    GetOutputValues, GetCurveDirtyFlags and GetCurveFunctions; the reader
//    clears each dirty flag that it publishes.
// 5. While the host does not process: SetParams, then UpdateOutputData and a
//    publication.
//
// Audio-thread calls, which allocate nothing once the filter is warmed up:
// SetParams, ChangeSampleRate, Process, ProcessEmptyInput, Skip, ResetTail,
// UpdateOutputData and the getters.
class IFilter
{
public:
    // A new filter of the same class, copied from this one; the caller owns it.
    virtual IFilter* Clone() const = 0;
    virtual const DataModel::Objects::IConstProductInfo& GetInfo() const = 0;

    virtual const IParamInfos& GetSetupParamInfos() const = 0;
    virtual IParamInfos& GetSetupParamInfos() = 0;
    // Initialises the filter for `sampleRate` Hz. `setupValues` may be null
    // (the setup descriptions' defaults are used); with `resetParams` the
    // input parameters take their descriptions' defaults, without it they
    // keep their values.
    virtual void Init(const IConstParamsValues* setupValues, bool resetParams, double sampleRate) = 0;
    // Runs at `sampleRate` from now on, with `values` as the input
    // parameters (as SetParams), while the stream goes on: the processing
    // history (delay lines, silence count) stays; coefficients, curves (their
    // dirty flags raised) and whatever else follows the rate, an own output
    // data sync included, take the new rate. Allocates nothing.
    virtual void ChangeSampleRate(double sampleRate, const IConstParamsValues& values) = 0;

    virtual const IParamInfos& GetInputParamInfos() const = 0;
    virtual IParamInfos& GetInputParamInfos() = 0;
    // One value per input parameter, in parameter order and units.
    virtual void SetParams(const IConstParamsValues& values) = 0;
    virtual const ILegacyPresets& GetLegacyPresets() const = 0;
    virtual const IProcessInfo& GetProcessInfo() const = 0;

    // Processes n samples of every input channel into the output channels,
    // following `variations` (null: the parameters stay). The two sets may
    // be the same set (processing in place).
    virtual void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                         const IParamsVariations* variations) = 0;
    // Processes a block of silent input. Answers true when it produced
    // output, false when it skipped the block and wrote silence.
    virtual bool ProcessEmptyInput(IAudioStreams& outputs, int n, const IParamsVariations* variations) = 0;
    // Lets n samples of silence pass without computing them.
    virtual void Skip(int n) = 0;
    // Samples of output that follow the input's becoming silent.
    virtual int GetTailSize() const = 0;
    // The filter's delay in samples.
    virtual int GetLatency() const = 0;
    // Restarts the count of silent samples.
    virtual void ResetTail() = 0;
    // The filter's own publication clock, or null when its owner paces it.
    virtual IOutputDataSync* GetOutputDataSync() = 0;
    // Brings the output values and the curve functions up to date.
    virtual void UpdateOutputData() = 0;

    virtual const IParamInfos& GetOutputParamInfos() const = 0;
    virtual IParamInfos& GetOutputParamInfos() = 0;
    virtual const IConstParamsValues& GetOutputValues() const = 0;
    virtual const ICurveInfos& GetCurveInfos() const = 0;
    virtual ICurveInfos& GetCurveInfos() = 0;
    // Item i is curve i's current function.
    virtual const IConstCurveFunctions& GetCurveFunctions() const = 0;
    // Flag i is set when curve i changed; whoever publishes it clears it.
    virtual IDirtyFlags& GetCurveDirtyFlags() = 0;

    virtual ~IFilter() = default;
};

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
