#pragma once

#include "Zarvo/Audio/DSP/Filters/BaseCoreDSPFilter.h"
#include "Zarvo/Audio/DSP/Filters/EqualiserChain.h"
#include "Zarvo/Audio/DSP/Filters/Gain.h"
#include "Zarvo/Audio/DSP/Filters/PeakFilter.h"
#include "Zarvo/Audio/DSP/Filters/ShelfFilters.h"
#include "Zarvo/Audio/DSP/ParamsVariations.h"
#include "Zarvo/Containers/PointersValueVector.h"
#include "Zarvo/Core/Dirty.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/Math/FunctionsAggregate.h"
#include "Zarvo/Math/FunctionsLibrary.h"

namespace PluginsFilters
{

// The product's DSP filter: on one channel, a pre-gain stage, a peak at the
// centre frequency, a low shelf below it and a high shelf above it, all
// driven by six parameters:
//   0 "Gain" (dB, pre-gain), 1 "Frequency" (Hz, the peak's), 2 "Bandwidth"
//   (octaves between the shelves, also the peak's bandwidth), 3 "Low",
//   4 "Mid", 5 "High" (dB, the low shelf's, the peak's, the high shelf's).
// The shelves sit at Frequency x 2^(-/+ Bandwidth / 2). Six curves describe
// the chain: its gain (linear and in dB), each band's gain in dB and the
// chain's phase in turns (the sum of the sections' phase lags, not folded
// into 0..1). Eleven built-in programs.
//
// Every section frequency is kept below half the sample rate: at or above
// it, a frequency becomes half the rate minus 20 Hz when set directly (and
// at the start of a ramp) and minus 50 Hz at the end of a ramp; a low-shelf
// ramp also ends at 10 Hz at least.
//
// The tail (GetTailSize) is what the slowest section needs, with its
// current coefficients, to ring down by 120 dB, at most kMaxTailSeconds; so
// silent blocks keep running the chain until its ring-out has died away.
//
// One thread at a time; no lock. Process, ProcessEmptyInput, SetParams,
// Skip, GetTailSize and UpdateOutputData allocate nothing once one block of
// each kind has run at the largest size (the section change list keeps its
// storage).
class CBrannelEQ : public Zarvo::Audio::DSP::CBaseCoreDSPFilter
{
public:
    using IConstParamsValues = Zarvo::Audio::DSP::IConstParamsValues;
    using IParamsVariations = Zarvo::Audio::DSP::IParamsVariations;
    using CDynamicParamsValues = Zarvo::Audio::DSP::CDynamicParamsValues;
    using CDynamicParamsVariations = Zarvo::Audio::DSP::CDynamicParamsVariations;

    enum EParam
    {
        kGain = 0,
        kFrequency = 1,
        kBandwidth = 2,
        kLow = 3,
        kMid = 4,
        kHigh = 5,
        kParamCount = 6,
    };

    enum ECurve
    {
        kChainGainCurve = 0,   // chain gain, linear
        kChainGaindBCurve = 1, // chain gain in dB
        kLowGaindBCurve = 2,   // the low shelf's gain in dB
        kMidGaindBCurve = 3,   // the peak's gain in dB
        kHighGaindBCurve = 4,  // the high shelf's gain in dB
        kChainPhaseCurve = 5,  // chain phase in turns
        kCurveCount = 6,
    };

    // How Process runs the chain. Fused (the default): gain, peak, low
    // shelf and high shelf in one pass over the block (Filters::
    // CEqualiserChain), with the widest vectors the CPU has, with SSE2 only
    // or with AVX2 at most; streams it does not take (a step other than 1,
    // an output overlapping its input in part) go section by section.
    // Section by section: each section's own Process over the whole block in
    // turn, the reference that the fused pass reproduces.
    enum EProcessing
    {
        kFused = 0,
        kFusedSse2 = 1,
        kSectionBySection = 2,
        kFusedAvx2 = 3,
    };

    // The longest tail, in seconds at the current sample rate.
    static constexpr double kMaxTailSeconds = 10.0;
    // The margins below half the sample rate of a limited frequency. A
    // margin is at most this share of half the rate, so that at rates below
    // a few hundred hertz a limited band stays between 0 Hz and half the
    // rate.
    static constexpr double kNyquistMargin = 20.0;
    static constexpr double kNyquistRampEndMargin = 50.0;
    static constexpr double kNyquistMarginMaxShare = 0.1;
    // The lowest frequency at which a low-shelf ramp ends.
    static constexpr float kLowShelfRampEndMinimum = 10.0f;

    CBrannelEQ();
    // Copies the parameters, the sections (state included), the curve flags
    // and the changed mark; the copy's curves point at its own sections.
    CBrannelEQ(const CBrannelEQ& other);
    CBrannelEQ& operator=(const CBrannelEQ&) = delete;
    ~CBrannelEQ() override;

    Zarvo::Audio::DSP::IFilter* Clone() const override;
    // "BrannelEQ", version "3.0"; one object for every instance.
    const Zarvo::DataModel::Objects::IConstProductInfo& GetInfo() const override;
    // Initialises the gain stage, the low shelf, the peak and the high shelf
    // with the same arguments (no setup values), then the base (defaults
    // through SetParams when `resetParams`, then the curves).
    void Init(const IConstParamsValues* setupValues, bool resetParams, double sampleRate) override;
    // Maps the six values (a missing one reads as 0), each brought into its
    // description's range, onto the sections.
    void SetParams(const IConstParamsValues& values) override;
    // Every section takes the rate (their history kept); the next SetParams,
    // which ChangeSampleRate runs, maps the values at the new rate, with the
    // frequency limits of the new half rate.
    void SampleRateChanged() override;
    // The eleven built-in programs, one collection for every instance.
    const Zarvo::Audio::DSP::ILegacyPresets& GetLegacyPresets() const override;
    // One input and one output channel.
    const Zarvo::Audio::DSP::IProcessInfo& GetProcessInfo() const override;
    // The gain stage from the inputs into the outputs, then the peak, the
    // low shelf and the high shelf in place on the outputs, each with the
    // block's changes converted to its own parameters. The changes are first
    // brought into the parameters' ranges (see VariationsInRange).
    void Process(const Zarvo::Audio::DSP::IConstAudioStreams& inputs,
                 Zarvo::Audio::DSP::IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override;
    // Two equalisers on the two channels of a stereo stream in one pass:
    // channel 0 through `left`, channel 1 through `right`, with the same
    // results as left.Process and then right.Process on one channel each.
    // False, with nothing done, when either processes section by section or
    // the streams do not suit the fused pass (the caller then runs each).
    static bool ProcessPair(CBrannelEQ& left, CBrannelEQ& right,
                            const Zarvo::Audio::DSP::IConstAudioStreams& inputs,
                            Zarvo::Audio::DSP::IAudioStreams& outputs, int n,
                            const IParamsVariations* variations);
    // Skip on the low shelf, the peak and the high shelf.
    void Skip(int n) override;
    // Samples for the slowest section to ring down by 120 dB, from the
    // current coefficients; at most kMaxTailSeconds at the sample rate; 0
    // before Init.
    int GetTailSize() const override;
    const Zarvo::Audio::DSP::IConstCurveFunctions& GetCurveFunctions() const override
    {
        return m_curveFunctions;
    }
    Zarvo::Audio::DSP::IDirtyFlags& GetCurveDirtyFlags() override { return m_dirtyFlags; }
    // When the parameters changed since the last call: updates the
    // sections' curves and raises the flags of the curves that changed. The
    // flags are cleared by the reader of the curves.
    void UpdateCurves() override;

    // Fused unless told otherwise; a copy keeps it.
    void SetProcessing(EProcessing processing) { m_processing = processing; }
    EProcessing GetProcessing() const { return m_processing; }

    // The sections, for inspection.
    const Zarvo::Audio::DSP::Filters::CGain& GetGainStage() const { return m_gain; }
    const Zarvo::Audio::DSP::Filters::CLowShelfFilter& GetLowShelf() const { return m_lowShelf; }
    const Zarvo::Audio::DSP::Filters::CPeakFilter& GetPeak() const { return m_peak; }
    const Zarvo::Audio::DSP::Filters::CHighShelfFilter& GetHighShelf() const { return m_highShelf; }

protected:
    // Builds the low (high) shelf's change list from the block's changes and
    // its length: entry 0 is the mapped start, and with two entries or more
    // the frequency moves linearly to the mapped end of the block. With no
    // change, no entry or n <= 0 the list has no entries.
    void ComputeLowShelfVariations(const IParamsVariations* variations, int n);
    void ComputeHighShelfVariations(const IParamsVariations* variations, int n);
    // The section change list as last built.
    const CDynamicParamsVariations& GetSectionVariations() const { return m_sectionVariations; }

private:
    void ComputeGainParams(const IConstParamsValues& values, CDynamicParamsValues& out) const;
    void ComputePeakParams(const IConstParamsValues& values, CDynamicParamsValues& out) const;
    void ComputeLowShelfParams(const IConstParamsValues& values, CDynamicParamsValues& out) const;
    void ComputeHighShelfParams(const IConstParamsValues& values, CDynamicParamsValues& out) const;
    // The peak's change list (linear in the equaliser's values), with the
    // frequency limit at its start and end.
    void ComputePeakVariations(const IParamsVariations* variations, int n);
    // Frequency and bandwidth at the end of a block of n samples.
    static void EstimateEnd(const IParamsVariations& variations, int n, float& frequency, float& bandwidth);
    // Parameter `index` at the end of a block of n samples, from the series
    // of its changes.
    static float EstimateEnd(const IParamsVariations& variations, int n, int index);
    // The six values, each brought into its description's range, in
    // m_valuesInRange.
    const IConstParamsValues& ValuesInRange(const IConstParamsValues& values);
    // The block's changes with every parameter kept inside its range: the
    // start values are brought into range, and a parameter whose start or
    // estimated end lies outside ramps linearly between the two values
    // brought into range. A parameter that stays inside keeps its entries
    // bit for bit. Null or empty changes come back as they are.
    const IParamsVariations* VariationsInRange(const IParamsVariations* variations, int n);
    // A frequency at or above half the sample rate becomes half the rate
    // minus `margin` (at most kNyquistMarginMaxShare of half the rate);
    // `limited` tells whether it did.
    float LimitBelowNyquist(float frequency, double margin, bool& limited) const;
    // Resizes the section change list to `count` entries of `values` values
    // (keeping its storage).
    void SetSectionVariationsSize(int count, int values);
    // Resizes the in-range change list to `count` entries of six values.
    void SetVariationsInRangeSize(int count);
    void ConnectCurves();
    // Converts the block's changes for the gain stage, the peak, the low
    // shelf and the high shelf in turn, each into the section change list,
    // and after each calls visit(section, index) with index 0 to 3. The
    // changes are first brought into the parameters' ranges.
    template <class Visit> void ForEachSection(const IParamsVariations* variations, int n, Visit visit);
    // The fused pass's channel: this equaliser's sections and the streams'
    // data, when the pass takes the streams.
    bool TakeChannel(const Zarvo::Audio::DSP::IAudioStream& input, Zarvo::Audio::DSP::IAudioStream& output,
                     int n, Zarvo::Audio::DSP::Filters::CEqualiserChain::SChannel& channel);
    // The vectors of a fused pass over channels processed `a` and `b`: the
    // narrower of the two.
    static Zarvo::Audio::DSP::Filters::CEqualiserChain::EVectors Vectors(EProcessing a, EProcessing b);
    // Begins every section of `channel` with the block's changes.
    void BeginChannel(const IParamsVariations* variations, int n,
                      Zarvo::Audio::DSP::Filters::CEqualiserChain::SChannel& channel);

    using CDirtyFlags = Zarvo::CoreUtilities::TDynamicCollection<Zarvo::Core::CDirty, Zarvo::Core::IDirty>;

    Zarvo::Audio::DSP::Filters::CGain m_gain;
    Zarvo::Audio::DSP::Filters::CLowShelfFilter m_lowShelf;
    Zarvo::Audio::DSP::Filters::CPeakFilter m_peak;
    Zarvo::Audio::DSP::Filters::CHighShelfFilter m_highShelf;
    CDynamicParamsVariations m_sectionVariations;
    // Scratch values for SetParams, sized once.
    CDynamicParamsValues m_sectionValues;
    // The equaliser's own values and changes brought into range, sized once.
    CDynamicParamsValues m_valuesInRange;
    CDynamicParamsVariations m_variationsInRange;
    Zarvo::Containers::TPointersValueVector<const Zarvo::Math::IFunction> m_curveFunctions;
    Zarvo::Math::TFunctionsOperation<&Zarvo::Math::FunctionsLibrary::Product> m_chainGain;
    Zarvo::Math::CFunctionsComposition m_chainGaindB;
    Zarvo::Math::TFunctionsOperation<&Zarvo::Math::FunctionsLibrary::Sum> m_chainPhase;
    CDirtyFlags m_dirtyFlags;
    bool m_bParamsChanged;
    EProcessing m_processing;
};

} // namespace PluginsFilters
