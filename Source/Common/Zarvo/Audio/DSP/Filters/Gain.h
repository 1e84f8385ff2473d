#pragma once

#include "Zarvo/Audio/DSP/Filters/BaseCoreDSPFilter.h"
#include "Zarvo/Containers/PointersValueVector.h"
#include "Zarvo/Core/Dirty.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/Math/Constants.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{
namespace Filters
{

// A mono gain stage: multiplies the signal by a gain given in dB (one
// parameter "Gain", -60 to 60 dB, default 0, shown as "%+.1f"). It keeps
// the gain as linear factors: the current gain, the factor by which it moves
// per sample and the factor by which that factor moves (both 1 until a ramp
// sets them), so a ramp that is linear in dB becomes repeated
// multiplications. Its two curves are flat:
// the current linear gain and a phase of 0.
//
// No history: Setup, ResetState and Skip are the base's empty operations.
// One thread at a time; no lock.
class CEqualiserChain;

class CGain final : public CBaseCoreDSPFilter
{
public:
    enum ECurve
    {
        kGainCurve = 0,
        kPhaseCurve = 1,
        kCurveCount = 2,
    };

    CGain();
    // Copies the base and the gain values; the copy has its own curves (at
    // 0 until its next UpdateCurves), flags (clear) and function vector.
    CGain(const CGain& other);
    CGain& operator=(const CGain&) = delete;
    ~CGain() override;

    IFilter* Clone() const override;
    // "Gain", version "1".
    const DataModel::Objects::IConstProductInfo& GetInfo() const override;
    // Current gain := FromdB(value 0), when the sample rate is not 0 and the
    // vector holds exactly one value; otherwise nothing.
    void SetParams(const IConstParamsValues& values) override;
    const IProcessInfo& GetProcessInfo() const override;
    // Writes input x gain into the output (channel 0 of each set, in single
    // precision; the sets may be the same). Variation j (j < 3) holding
    // exactly one value sets gain value j to FromdB of it; after each sample
    // the gain values move (value j *= value j + 1, from the last down).
    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override;
    const IConstCurveFunctions& GetCurveFunctions() const override { return m_curveFunctions; }
    IDirtyFlags& GetCurveDirtyFlags() override { return m_dirtyFlags; }
    // Publishes the current gain into the gain curve (flag 0 when it
    // changed); the phase curve is 0 and its flag never rises.
    void UpdateCurves() override;

    // The current linear gain (0 until the first SetParams or Process with
    // a start value).
    float GetGain() const { return m_gains[0]; }

private:
    // Runs the stage within an equaliser's one-pass chain.
    friend class CEqualiserChain;

    using CDirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;

    void BindCurves();
    // What Process does with the variations before its sample loop (gain
    // value j from variation j); answers how many it uses (0 to 3).
    int BeginBlock(const IParamsVariations* variations);

    float m_gains[3];
    Math::CConstantFunction m_gainCurve;
    Math::CConstantFunction m_phaseCurve;
    Containers::TPointersValueVector<Math::IFunction> m_curveFunctions;
    CDirtyFlags m_dirtyFlags;
};

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
