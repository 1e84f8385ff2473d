#pragma once

#include <cstdint>

#include "Zarvo/Audio/DSP/Filter.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

// The base of the system's concrete filters. It holds the sample rate, the
// tail and latency, the four description collections and the silence
// counter; it fixes the order of initialisation, the handling of silent
// input and the output-data update. Derived filters implement Clone,
// GetInfo, GetProcessInfo and Process, fill their descriptions in their
// constructor (SetInputParamInfos, SetCurveInfos), and fill in the four
// hooks below as they need.
//
// The base holds no output values, curve functions or dirty flags: a filter
// with curves owns its function vector and flags (kept at the count of its
// curve descriptions) and overrides GetCurveFunctions and
// GetCurveDirtyFlags; a filter with output values overrides
// GetOutputValues. The base versions answer process-wide empty objects.
//
// No lock and no atomic: calls on one filter never overlap. The description
// collections do not change after construction.
class CBaseCoreDSPFilter : public virtual IFilter
{
public:
    using CParamInfos = CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo,
                                                          DataModel::Objects::IConstParamInfo>;
    using CCurveInfos = CoreUtilities::TDynamicCollection<DataModel::Objects::CCurveInfo,
                                                          DataModel::Objects::IConstCurveInfo>;

    ~CBaseCoreDSPFilter() override;

    const IParamInfos& GetSetupParamInfos() const override { return m_setupParamInfos; }
    IParamInfos& GetSetupParamInfos() override { return m_setupParamInfos; }
    // Stores the sample rate; Setup with the given setup values (or the
    // setup descriptions' defaults); with `resetParams`, SetParams with the
    // input descriptions' defaults; then ResetTail, ResetState,
    // UpdateOutputValues and UpdateCurves. Allocates two temporary vectors:
    // not an audio-thread call.
    void Init(const IConstParamsValues* setupValues, bool resetParams, double sampleRate) override;
    // TakeSampleRate, then SetParams with `values`.
    void ChangeSampleRate(double sampleRate, const IConstParamsValues& values) override;
    // Stores the rate and calls SampleRateChanged; the parameters stay as
    // they are until the next SetParams. For a filter that runs others (its
    // sections) and gives them their parameters itself afterwards.
    void TakeSampleRate(double sampleRate);

    const IParamInfos& GetInputParamInfos() const override { return m_inputParamInfos; }
    IParamInfos& GetInputParamInfos() override { return m_inputParamInfos; }
    // Does nothing.
    void SetParams(const IConstParamsValues& values) override;
    // The shared empty program list.
    const ILegacyPresets& GetLegacyPresets() const override;

    // While fewer silent samples than the tail (GetTailSize) have passed,
    // counts the block and runs Process on silent inputs (one per input
    // channel) and answers true. Afterwards: SetParams with entry 0 of the
    // variations (when present and not empty), Skip(n), silence into every
    // output, the counter moves on (saturating), and answers false.
    bool ProcessEmptyInput(IAudioStreams& outputs, int n, const IParamsVariations* variations) override;
    // Does nothing.
    void Skip(int n) override;
    int GetTailSize() const override { return m_nTailSize; }
    int GetLatency() const override { return m_nLatency; }
    // Silence counter := 0.
    void ResetTail() override { m_nSilenceCount = 0; }
    // Null: the owner paces the publication.
    IOutputDataSync* GetOutputDataSync() override { return nullptr; }
    // UpdateOutputValues, then UpdateCurves.
    void UpdateOutputData() override;

    const IParamInfos& GetOutputParamInfos() const override { return m_outputParamInfos; }
    IParamInfos& GetOutputParamInfos() override { return m_outputParamInfos; }
    // The shared empty value vector.
    const IConstParamsValues& GetOutputValues() const override;
    const ICurveInfos& GetCurveInfos() const override { return m_curveInfos; }
    ICurveInfos& GetCurveInfos() override { return m_curveInfos; }
    // The shared empty function vector.
    const IConstCurveFunctions& GetCurveFunctions() const override;
    // The shared empty flag collection.
    IDirtyFlags& GetCurveDirtyFlags() override;

    // Recomputes the output values. Empty here.
    virtual void UpdateOutputValues();
    // Refreshes the curve functions from the current parameters and sets the
    // dirty flags of the curves that changed. Empty here.
    virtual void UpdateCurves();
    // Takes the setup values. Empty here.
    virtual void Setup(const IConstParamsValues& setupValues);
    // Clears the processing history (delay lines). Empty here.
    virtual void ResetState();
    // Brings what follows the sample rate, other than the parameters, to
    // the rate just stored, after a change while streaming: no allocation,
    // the history kept. Empty here.
    virtual void SampleRateChanged();

protected:
    // Sample rate 0, tail and latency 0, no descriptions, counter 0.
    CBaseCoreDSPFilter();
    // Copies every field; each description is copied, so the copy shares
    // none with the source.
    CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other);
    CBaseCoreDSPFilter& operator=(const CBaseCoreDSPFilter&) = delete;

    // Makes the input descriptions copies of `infos`, in order.
    void SetInputParamInfos(const IConstParamInfos& infos);
    // Makes the curve descriptions copies of `infos`, in order.
    void SetCurveInfos(const IConstCurveInfos& infos);

    // The concrete collections behind GetSetupParamInfos and
    // GetOutputParamInfos, for derived constructors that declare setup or
    // output parameters.
    CParamInfos& GetSetupParamInfoCollection() { return m_setupParamInfos; }
    CParamInfos& GetOutputParamInfoCollection() { return m_outputParamInfos; }

    double GetSampleRate() const { return m_dSampleRate; }
    // For derived constructors.
    void SetTailSize(int tailSize) { m_nTailSize = tailSize; }
    void SetLatency(int latency) { m_nLatency = latency; }
    // Silent samples processed or skipped since the last ResetTail.
    std::int64_t GetSilenceCount() const { return m_nSilenceCount; }
    void SetSilenceCount(std::int64_t count) { m_nSilenceCount = count; }

private:
    double m_dSampleRate;
    int m_nTailSize;
    int m_nLatency;
    CParamInfos m_setupParamInfos;
    CParamInfos m_inputParamInfos;
    CParamInfos m_outputParamInfos;
    CCurveInfos m_curveInfos;
    std::int64_t m_nSilenceCount;
};

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
