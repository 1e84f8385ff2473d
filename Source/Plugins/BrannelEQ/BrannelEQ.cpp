#include "BrannelEQ/BrannelEQ.h"

#include <climits>
#include <cmath>

#include "Zarvo/Audio/DSP/CopyrightNotice.h"
#include "Zarvo/Audio/DSP/DSPRegistrations.h"
#include "Zarvo/Audio/DSP/FrequencyResponseAxes.h"
#include "Zarvo/Audio/DSP/LegacyPresets.h"
#include "Zarvo/Audio/DSP/ProcessInfo.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/ParamValueToText.h"
#include "Zarvo/DataModel/Objects/ProductInfo.h"
#include "Zarvo/Math/UnaryFunctions.h"

namespace PluginsFilters
{

using namespace Zarvo;
using namespace Zarvo::Audio::DSP;
using Filters::CBiquadFilter;
using Filters::CBiquadSection;

namespace
{

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstParamInfo;
using CParamInfoTable = CoreUtilities::TCollection<CParamInfo, IConstParamInfo>;
using CCurveInfoTable = CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo>;
namespace FL = Math::FunctionsLibrary;

CParamInfoTable MakeParamInfos()
{
    struct SRow
    {
        const char* name;
        const char* unit;
        const char* comment;
        const char* format;
        float min;
        float max;
        float defaultValue;
    };
    static const SRow rows[CBrannelEQ::kParamCount] = {
        {"Gain", "dB", "Pre-gain", "%+.0f", -40.0f, 40.0f, 0.0f},
        {"Frequency", "Hz", "", "%.0f", 20.0f, 22000.0f, 650.0f},
        {"Bandwidth", "Oct", "", "%.2f", 0.01f, 5.0f, 1.0f},
        {"Low", "dB", "", "%+.0f", -40.0f, 40.0f, 0.0f},
        {"Mid", "dB", "", "%+.0f", -40.0f, 40.0f, 0.0f},
        {"High", "dB", "", "%+.0f", -40.0f, 40.0f, 0.0f},
    };
    CParamInfo params[CBrannelEQ::kParamCount];
    for (int i = 0; i < CBrannelEQ::kParamCount; ++i)
    {
        const SRow& row = rows[i];
        params[i].SetType(2);
        params[i].SetName(row.name);
        params[i].SetUnit(row.unit);
        params[i].SetComment(row.comment);
        params[i].SetMin(row.min);
        params[i].SetMax(row.max);
        params[i].SetDefault(row.defaultValue);
        params[i].SetValueToText(new CParamValueToText(row.format, false, "{value}"), 1);
    }
    return CParamInfoTable(params, CBrannelEQ::kParamCount);
}

CCurveInfoTable MakeCurveInfos()
{
    // The chain's gain as a factor is shown without a unit.
    const CFrequencyResponseAxes axes("");
    const CCurveInfo curves[CBrannelEQ::kCurveCount] = {
        CCurveInfo("Frequency Response (Gain)", "", axes.frequency, axes.gain, nullptr),
        CCurveInfo("Frequency Response (Gain dB)", "", axes.frequency, axes.gaindB, nullptr),
        CCurveInfo("Low Frequency Response (Gain dB)", "", axes.frequency, axes.gaindB, nullptr),
        CCurveInfo("Mid Frequency Response (Gain dB)", "", axes.frequency, axes.gaindB, nullptr),
        CCurveInfo("High Frequency Response (Gain dB)", "", axes.frequency, axes.gaindB, nullptr),
        CCurveInfo("Frequency Response (Phase)", "", axes.frequency, axes.phase, nullptr),
    };
    return CCurveInfoTable(curves, CBrannelEQ::kCurveCount);
}

// The description tables, built while the library loads (every instance
// copies them), and the registration of the DSP library's classes, which
// the plug-in thereby gets at load.
[[maybe_unused]] const bool g_bRegistered = (RegisterDSPClasses(), true);
const CParamInfoTable g_paramInfos = MakeParamInfos();
const CCurveInfoTable g_curveInfos = MakeCurveInfos();

// Value i of a vector, 0 when it holds fewer values.
float Value(const IConstParamsValues& values, int index)
{
    return CBiquadFilter::ReadValue(values, index);
}

// The number of samples after which the free response of a section has
// fallen 120 dB below the level of its signals before the input fell
// silent; infinite for a section that does not decay.
//
// With poles p1, p2 of radius r (the roots of z^2 - f1 z - f2), once the
// input taps have passed (two samples), the output is a1 p1^n + a2 p2^n,
// where |a1| + |a2| <= 4 S / |p1 - p2| for a start S bounded by (1 + the
// sum of the coefficients' magnitudes) times the level. For poles close
// together the distance is replaced by 1 - r, which bounds the n r^n term of
// a double pole.
double RingDownSamples(const CBiquadSection& s)
{
    const double f1 = s.outputCoeff1;
    const double f2 = s.outputCoeff2;
    const double discriminant = f1 * f1 + 4.0 * f2;
    double radius;
    double separation;
    if (discriminant < 0.0)
    {
        radius = std::sqrt(-f2);
        separation = std::sqrt(-discriminant);
    }
    else
    {
        const double root = std::sqrt(discriminant);
        const double a = std::fabs(f1 + root);
        const double b = std::fabs(f1 - root);
        radius = 0.5 * (a > b ? a : b);
        separation = root;
    }
    if (!(radius < 1.0))
        return HUGE_VAL;
    if (radius == 0.0)
        return 2.0;
    const double start =
        1.0 + std::fabs(s.inputCoeff1) + std::fabs(s.inputCoeff2) + std::fabs(f1) + std::fabs(f2);
    const double spread = separation > 1.0 - radius ? separation : 1.0 - radius;
    const double bound = 4.0 * start * start / spread;
    const double samples = 2.0 + std::log(bound * 1e6) / -std::log(radius);
    return samples == samples ? samples : HUGE_VAL;
}

} // namespace

CBrannelEQ::CBrannelEQ()
    : m_sectionValues(3), m_valuesInRange(kParamCount), m_variationsInRange(3, kParamCount),
      m_chainGain(4, 0), m_chainGaindB(2, 0), m_chainPhase(4, 0), m_bParamsChanged(false), m_processing(kFused)
{
    // Room for three entries of three values, the most any section reads.
    SetSectionVariationsSize(3, 3);
    SetSectionVariationsSize(0, 0);
    m_curveFunctions.GetPointers().SetSize(kCurveCount, true);
    m_dirtyFlags.GetVector().SetSize(kCurveCount, true);
    SetInputParamInfos(g_paramInfos);
    SetCurveInfos(g_curveInfos);
    ConnectCurves();
}

CBrannelEQ::CBrannelEQ(const CBrannelEQ& other)
    : IFilter(), CBaseCoreDSPFilter(other), m_gain(other.m_gain), m_lowShelf(other.m_lowShelf),
      m_peak(other.m_peak), m_highShelf(other.m_highShelf), m_sectionValues(3), m_valuesInRange(kParamCount),
      m_variationsInRange(3, kParamCount), m_chainGain(4, 0), m_chainGaindB(2, 0), m_chainPhase(4, 0),
      m_bParamsChanged(other.m_bParamsChanged), m_processing(other.m_processing)
{
    SetSectionVariationsSize(3, 3);
    SetSectionVariationsSize(0, 0);
    m_curveFunctions.GetPointers().SetSize(kCurveCount, true);
    m_dirtyFlags.GetVector().SetSize(kCurveCount, true);
    for (int i = 0; i < kCurveCount; ++i)
    {
        if (other.m_dirtyFlags.GetAt(i).IsDirty())
            m_dirtyFlags.GetVector()[i].SetDirty();
    }
    ConnectCurves();
}

CBrannelEQ::~CBrannelEQ() = default;

void CBrannelEQ::ConnectCurves()
{
    const IConstCurveFunctions& gain = m_gain.GetCurveFunctions();
    const IConstCurveFunctions& low = m_lowShelf.GetCurveFunctions();
    const IConstCurveFunctions& peak = m_peak.GetCurveFunctions();
    const IConstCurveFunctions& high = m_highShelf.GetCurveFunctions();

    m_chainGain.SetOperand(0, &gain.GetValue(Filters::CGain::kGainCurve));
    m_chainGain.SetOperand(1, &low.GetValue(CBiquadFilter::kGainCurve));
    m_chainGain.SetOperand(2, &peak.GetValue(CBiquadFilter::kGainCurve));
    m_chainGain.SetOperand(3, &high.GetValue(CBiquadFilter::kGainCurve));

    m_chainGaindB.SetOperand(0, &m_chainGain);
    m_chainGaindB.SetOperand(1, &Math::TFunction<&FL::TodB>::Instance());

    m_chainPhase.SetOperand(0, &gain.GetValue(Filters::CGain::kPhaseCurve));
    m_chainPhase.SetOperand(1, &low.GetValue(CBiquadFilter::kPhaseCurve));
    m_chainPhase.SetOperand(2, &peak.GetValue(CBiquadFilter::kPhaseCurve));
    m_chainPhase.SetOperand(3, &high.GetValue(CBiquadFilter::kPhaseCurve));

    auto& pointers = m_curveFunctions.GetPointers();
    pointers[kChainGainCurve] = &m_chainGain;
    pointers[kChainGaindBCurve] = &m_chainGaindB;
    pointers[kLowGaindBCurve] = &low.GetValue(CBiquadFilter::kGaindBCurve);
    pointers[kMidGaindBCurve] = &peak.GetValue(CBiquadFilter::kGaindBCurve);
    pointers[kHighGaindBCurve] = &high.GetValue(CBiquadFilter::kGaindBCurve);
    pointers[kChainPhaseCurve] = &m_chainPhase;
}

IFilter* CBrannelEQ::Clone() const
{
    return new CBrannelEQ(*this);
}

const DataModel::Objects::IConstProductInfo& CBrannelEQ::GetInfo() const
{
    static const DataModel::Objects::CProductInfo info("BrannelEQ", "3.0", kCopyrightNotice, "");
    return info;
}

void CBrannelEQ::Init(const IConstParamsValues* setupValues, bool resetParams, double sampleRate)
{
    m_gain.Init(nullptr, resetParams, sampleRate);
    m_lowShelf.Init(nullptr, resetParams, sampleRate);
    m_peak.Init(nullptr, resetParams, sampleRate);
    m_highShelf.Init(nullptr, resetParams, sampleRate);
    CBaseCoreDSPFilter::Init(setupValues, resetParams, sampleRate);
}

void CBrannelEQ::SampleRateChanged()
{
    const double sampleRate = GetSampleRate();
    m_gain.TakeSampleRate(sampleRate);
    m_lowShelf.TakeSampleRate(sampleRate);
    m_peak.TakeSampleRate(sampleRate);
    m_highShelf.TakeSampleRate(sampleRate);
    m_bParamsChanged = true;
}

void CBrannelEQ::SetParams(const IConstParamsValues& rawValues)
{
    m_bParamsChanged = true;
    const IConstParamsValues& values = ValuesInRange(rawValues);
    ComputeGainParams(values, m_sectionValues);
    m_gain.SetParams(m_sectionValues);
    ComputePeakParams(values, m_sectionValues);
    bool limited = false;
    m_sectionValues.SetValue(Filters::CPeakFilter::kFrequency,
                             LimitBelowNyquist(m_sectionValues.GetValue(Filters::CPeakFilter::kFrequency),
                                               kNyquistMargin, limited));
    m_peak.SetParams(m_sectionValues);
    ComputeLowShelfParams(values, m_sectionValues);
    m_lowShelf.SetParams(m_sectionValues);
    ComputeHighShelfParams(values, m_sectionValues);
    m_highShelf.SetParams(m_sectionValues);
}

const ILegacyPresets& CBrannelEQ::GetLegacyPresets() const
{
    struct SProgram
    {
        const char* name;
        float values[kParamCount];
    };
    static const SProgram table[] = {
        {"Guitar Speaker", {0.0f, 876.0f, 5.0f, -6.0f, 6.0f, -40.0f}},
        {"High Pass", {-40.0f, 200.0f, 1.71f, -40.0f, -40.0f, 40.0f}},
        {"Low Pass", {-40.0f, 6000.0f, 3.75f, 40.0f, -40.0f, -40.0f}},
        {"Metal", {0.0f, 2400.0f, 5.0f, 5.0f, -3.0f, 4.0f}},
        {"Mid Cut", {0.0f, 748.0f, 0.41f, 0.0f, -40.0f, 0.0f}},
        {"Mid Cut 2", {0.0f, 748.0f, 0.21f, 0.0f, -40.0f, 0.0f}},
        {"Mid Guitar", {0.0f, 286.0f, 2.36f, -40.0f, 18.0f, 6.0f}},
        {"Old Speaker", {-4.0f, 925.0f, 4.35f, -40.0f, 15.0f, -28.0f}},
        {"Resonator Filter", {-14.0f, 472.0f, 1.31f, 9.0f, 23.0f, -17.0f}},
        {"Snare Mid", {0.0f, 500.0f, 1.0f, -9.0f, 12.0f, 0.0f}},
        {"Ultra Bass", {0.0f, 280.0f, 5.0f, 15.0f, 0.0f, 0.0f}},
    };
    constexpr int kCount = static_cast<int>(sizeof(table) / sizeof(table[0]));
    static const CLegacyPreset programs[kCount] = {
        CLegacyPreset(0, CParamsValues(kParamCount, table[0].values), table[0].name, ""),
        CLegacyPreset(0, CParamsValues(kParamCount, table[1].values), table[1].name, ""),
        CLegacyPreset(0, CParamsValues(kParamCount, table[2].values), table[2].name, ""),
        CLegacyPreset(0, CParamsValues(kParamCount, table[3].values), table[3].name, ""),
        CLegacyPreset(0, CParamsValues(kParamCount, table[4].values), table[4].name, ""),
        CLegacyPreset(0, CParamsValues(kParamCount, table[5].values), table[5].name, ""),
        CLegacyPreset(0, CParamsValues(kParamCount, table[6].values), table[6].name, ""),
        CLegacyPreset(0, CParamsValues(kParamCount, table[7].values), table[7].name, ""),
        CLegacyPreset(0, CParamsValues(kParamCount, table[8].values), table[8].name, ""),
        CLegacyPreset(0, CParamsValues(kParamCount, table[9].values), table[9].name, ""),
        CLegacyPreset(0, CParamsValues(kParamCount, table[10].values), table[10].name, ""),
    };
    static const CLegacyPresets presets(kCount, programs);
    return presets;
}

const IProcessInfo& CBrannelEQ::GetProcessInfo() const
{
    static const CProcessInfo info(1, 1);
    return info;
}

void CBrannelEQ::SetSectionVariationsSize(int count, int values)
{
    CDynamicParamsVariations::CEntries& entries = m_sectionVariations.GetEntries();
    entries.SetSize(count, false);
    for (int i = 0; i < count; ++i)
        entries[i].SetSize(values, false);
}

template <class Visit>
void CBrannelEQ::ForEachSection(const IParamsVariations* rawVariations, int n, Visit visit)
{
    const IParamsVariations* variations = VariationsInRange(rawVariations, n);
    const int k = variations != nullptr ? variations->GetCount() : 0;

    // Gain stage: the pre-gain entries as they are.
    SetSectionVariationsSize(k, 1);
    for (int i = 0; i < k; ++i)
        ComputeGainParams(variations->Get(i), m_sectionVariations.GetEntry(i));
    m_sectionVariations.Trim();
    visit(m_gain, 0);

    // Peak: (Frequency, Bandwidth, Mid) entries, limited below half the rate.
    ComputePeakVariations(variations, n);
    m_sectionVariations.Trim();
    visit(m_peak, 1);

    ComputeLowShelfVariations(variations, n);
    m_sectionVariations.Trim();
    visit(m_lowShelf, 2);

    ComputeHighShelfVariations(variations, n);
    m_sectionVariations.Trim();
    visit(m_highShelf, 3);
}

Filters::CEqualiserChain::EVectors CBrannelEQ::Vectors(EProcessing a, EProcessing b)
{
    if (a == kFusedSse2 || b == kFusedSse2)
        return Filters::CEqualiserChain::kSse2Vectors;
    if (a == kFusedAvx2 || b == kFusedAvx2)
        return Filters::CEqualiserChain::kAvx2Vectors;
    return Filters::CEqualiserChain::kWidestVectors;
}

bool CBrannelEQ::TakeChannel(const IAudioStream& input, IAudioStream& output, int n,
                             Filters::CEqualiserChain::SChannel& channel)
{
    if (!Filters::CEqualiserChain::TakeStreams(input, output, n, channel))
        return false;
    channel.gain = &m_gain;
    channel.peak = &m_peak;
    channel.lowShelf = &m_lowShelf;
    channel.highShelf = &m_highShelf;
    return true;
}

void CBrannelEQ::BeginChannel(const IParamsVariations* variations, int n,
                              Filters::CEqualiserChain::SChannel& channel)
{
    if (variations != nullptr && variations->GetCount() > 0)
        m_bParamsChanged = true;
    ForEachSection(variations, n, [&](auto& section, int index)
                   { channel.orders[index] = Filters::CEqualiserChain::Begin(section, &m_sectionVariations); });
}

void CBrannelEQ::Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                         const IParamsVariations* variations)
{
    Filters::CEqualiserChain::SChannel channel;
    if (m_processing != kSectionBySection && inputs.GetCount() >= 1 && outputs.GetCount() >= 1 &&
        TakeChannel(inputs.GetAt(0), outputs.GetAt(0), n, channel))
    {
        BeginChannel(variations, n, channel);
        Filters::CEqualiserChain::Process(&channel, 1, n, 0, Vectors(m_processing, m_processing));
        return;
    }

    if (variations != nullptr && variations->GetCount() > 0)
        m_bParamsChanged = true;
    // The gain stage from the inputs into the outputs, then each biquad in
    // place on the outputs.
    ForEachSection(variations, n,
                   [&](auto& section, int index)
                   {
                       if (index == 0)
                           section.Process(inputs, outputs, n, &m_sectionVariations);
                       else
                           section.Process(outputs, outputs, n, &m_sectionVariations);
                   });
}

bool CBrannelEQ::ProcessPair(CBrannelEQ& left, CBrannelEQ& right, const IConstAudioStreams& inputs,
                             IAudioStreams& outputs, int n, const IParamsVariations* variations)
{
    if (left.m_processing == kSectionBySection || right.m_processing == kSectionBySection)
        return false;
    if (inputs.GetCount() < 2 || outputs.GetCount() < 2)
        return false;
    Filters::CEqualiserChain::SChannel channels[2];
    if (!left.TakeChannel(inputs.GetAt(0), outputs.GetAt(0), n, channels[0]) ||
        !right.TakeChannel(inputs.GetAt(1), outputs.GetAt(1), n, channels[1]) ||
        !Filters::CEqualiserChain::Apart(channels[0], channels[1], n))
        return false;
    left.BeginChannel(variations, n, channels[0]);
    right.BeginChannel(variations, n, channels[1]);
    Filters::CEqualiserChain::Process(channels, 2, n, 0, Vectors(left.m_processing, right.m_processing));
    return true;
}

void CBrannelEQ::Skip(int n)
{
    m_lowShelf.Skip(n);
    m_peak.Skip(n);
    m_highShelf.Skip(n);
}

int CBrannelEQ::GetTailSize() const
{
    const double sampleRate = GetSampleRate();
    if (!(sampleRate > 0.0))
        return 0;
    double samples = RingDownSamples(m_lowShelf.GetSection());
    const double peak = RingDownSamples(m_peak.GetSection());
    const double high = RingDownSamples(m_highShelf.GetSection());
    if (peak > samples)
        samples = peak;
    if (high > samples)
        samples = high;
    const double cap = kMaxTailSeconds * sampleRate;
    if (samples > cap)
        samples = cap;
    samples = std::ceil(samples);
    return samples < static_cast<double>(INT_MAX) ? static_cast<int>(samples) : INT_MAX;
}

void CBrannelEQ::UpdateCurves()
{
    if (!m_bParamsChanged)
        return;
    m_bParamsChanged = false;
    m_gain.UpdateCurves();
    m_lowShelf.UpdateCurves();
    m_peak.UpdateCurves();
    m_highShelf.UpdateCurves();

    bool chainChanged = false;
    Core::IDirty& gainFlag = m_gain.GetCurveDirtyFlags().GetAt(Filters::CGain::kGainCurve);
    if (gainFlag.IsDirty())
    {
        gainFlag.ClearDirty();
        chainChanged = true;
    }
    CBiquadFilter* const sections[] = {&m_lowShelf, &m_peak, &m_highShelf};
    const int bandCurves[] = {kLowGaindBCurve, kMidGaindBCurve, kHighGaindBCurve};
    for (int i = 0; i < 3; ++i)
    {
        Core::IDirty& flag = sections[i]->GetCurveDirtyFlags().GetAt(CBiquadFilter::kGaindBCurve);
        if (flag.IsDirty())
        {
            m_dirtyFlags.GetVector()[bandCurves[i]].SetDirty();
            flag.ClearDirty();
            chainChanged = true;
        }
    }
    if (chainChanged)
    {
        m_dirtyFlags.GetVector()[kChainGainCurve].SetDirty();
        m_dirtyFlags.GetVector()[kChainGaindBCurve].SetDirty();
    }

    bool phaseChanged = false;
    for (CBiquadFilter* section : sections)
    {
        Core::IDirty& flag = section->GetCurveDirtyFlags().GetAt(CBiquadFilter::kPhaseCurve);
        if (flag.IsDirty())
        {
            flag.ClearDirty();
            phaseChanged = true;
        }
    }
    if (phaseChanged)
        m_dirtyFlags.GetVector()[kChainPhaseCurve].SetDirty();
}

void CBrannelEQ::ComputeGainParams(const IConstParamsValues& values, CDynamicParamsValues& out) const
{
    out.SetSize(1, false);
    out.SetValue(0, Value(values, kGain));
}

void CBrannelEQ::ComputePeakParams(const IConstParamsValues& values, CDynamicParamsValues& out) const
{
    out.SetSize(Filters::CPeakFilter::kParamCount, false);
    out.SetValue(Filters::CPeakFilter::kFrequency, Value(values, kFrequency));
    out.SetValue(Filters::CPeakFilter::kBandwidth, Value(values, kBandwidth));
    out.SetValue(Filters::CPeakFilter::kGain, Value(values, kMid));
}

void CBrannelEQ::ComputeLowShelfParams(const IConstParamsValues& values, CDynamicParamsValues& out) const
{
    const float bandwidth = Value(values, kBandwidth);
    float frequency = Value(values, kFrequency) * std::pow(2.0f, -0.5f * bandwidth);
    bool limited = false;
    frequency = LimitBelowNyquist(frequency, kNyquistMargin, limited);
    out.SetSize(Filters::CLowShelfFilter::kParamCount, false);
    out.SetValue(Filters::CLowShelfFilter::kFrequency, frequency);
    out.SetValue(Filters::CLowShelfFilter::kGain, Value(values, kLow));
}

void CBrannelEQ::ComputeHighShelfParams(const IConstParamsValues& values, CDynamicParamsValues& out) const
{
    const float bandwidth = Value(values, kBandwidth);
    float frequency = Value(values, kFrequency) * std::pow(2.0f, 0.5f * bandwidth);
    bool limited = false;
    frequency = LimitBelowNyquist(frequency, kNyquistMargin, limited);
    out.SetSize(Filters::CHighShelfFilter::kParamCount, false);
    out.SetValue(Filters::CHighShelfFilter::kFrequency, frequency);
    out.SetValue(Filters::CHighShelfFilter::kGain, Value(values, kHigh));
}

float CBrannelEQ::LimitBelowNyquist(float frequency, double margin, bool& limited) const
{
    const double nyquist = 0.5 * GetSampleRate();
    limited = static_cast<double>(frequency) >= nyquist;
    if (!limited)
        return frequency;
    const double widest = kNyquistMarginMaxShare * nyquist;
    return static_cast<float>(nyquist - (margin < widest ? margin : widest));
}

float CBrannelEQ::EstimateEnd(const IParamsVariations& variations, int n, int index)
{
    const int k = variations.GetCount();
    const float length = static_cast<float>(n);
    float end = Value(variations.Get(0), index);
    float power = 1.0f;
    for (int i = 1; i < k; ++i)
    {
        power *= length;
        end += Value(variations.Get(i), index) * power / static_cast<float>(i);
    }
    return end;
}

void CBrannelEQ::EstimateEnd(const IParamsVariations& variations, int n, float& frequency, float& bandwidth)
{
    frequency = EstimateEnd(variations, n, kFrequency);
    bandwidth = EstimateEnd(variations, n, kBandwidth);
}

const IConstParamsValues& CBrannelEQ::ValuesInRange(const IConstParamsValues& values)
{
    for (int i = 0; i < kParamCount; ++i)
        m_valuesInRange.SetValue(i,
                                 DataModel::Objects::ValueInRange(g_paramInfos.GetAt(i), Value(values, i)));
    return m_valuesInRange;
}

const IParamsVariations* CBrannelEQ::VariationsInRange(const IParamsVariations* variations, int n)
{
    const int k = variations != nullptr ? variations->GetCount() : 0;
    if (k == 0)
        return variations;
    SetVariationsInRangeSize(k);
    for (int i = 0; i < k; ++i)
    {
        CDynamicParamsValues& entry = m_variationsInRange.GetEntry(i);
        for (int p = 0; p < kParamCount; ++p)
            entry.SetValue(p, Value(variations->Get(i), p));
    }
    CDynamicParamsValues& first = m_variationsInRange.GetEntry(0);
    for (int p = 0; p < kParamCount; ++p)
    {
        const IConstParamInfo& info = g_paramInfos.GetAt(p);
        const float start = first.GetValue(p);
        const float startInRange = DataModel::Objects::ValueInRange(info, start);
        first.SetValue(p, startInRange);
        if (k < 2 || n <= 0)
            continue;
        const float end = EstimateEnd(*variations, n, p);
        const float endInRange = DataModel::Objects::ValueInRange(info, end);
        if (startInRange == start && endInRange == end)
            continue;
        m_variationsInRange.GetEntry(1).SetValue(p, (endInRange - startInRange) / static_cast<float>(n));
        for (int i = 2; i < k; ++i)
            m_variationsInRange.GetEntry(i).SetValue(p, 0.0f);
    }
    return &m_variationsInRange;
}

void CBrannelEQ::SetVariationsInRangeSize(int count)
{
    CDynamicParamsVariations::CEntries& entries = m_variationsInRange.GetEntries();
    entries.SetSize(count, false);
    for (int i = 0; i < count; ++i)
        entries[i].SetSize(kParamCount, false);
}

void CBrannelEQ::ComputePeakVariations(const IParamsVariations* variations, int n)
{
    const int k = variations != nullptr ? variations->GetCount() : 0;
    SetSectionVariationsSize(k, Filters::CPeakFilter::kParamCount);
    for (int i = 0; i < k; ++i)
        ComputePeakParams(variations->Get(i), m_sectionVariations.GetEntry(i));
    if (k == 0)
        return;

    const int f = Filters::CPeakFilter::kFrequency;
    CDynamicParamsValues& first = m_sectionVariations.GetEntry(0);
    bool startLimited = false;
    first.SetValue(f, LimitBelowNyquist(first.GetValue(f), kNyquistMargin, startLimited));
    if (k < 2 || n <= 0)
        return;

    float end;
    float bandwidth;
    EstimateEnd(*variations, n, end, bandwidth);
    bool endLimited = false;
    end = LimitBelowNyquist(end, kNyquistRampEndMargin, endLimited);
    if (!startLimited && !endLimited)
        return;
    m_sectionVariations.GetEntry(1).SetValue(f, (end - first.GetValue(f)) / static_cast<float>(n));
    for (int i = 2; i < k; ++i)
        m_sectionVariations.GetEntry(i).SetValue(f, 0.0f);
}

void CBrannelEQ::ComputeLowShelfVariations(const IParamsVariations* variations, int n)
{
    const int k = variations != nullptr ? variations->GetCount() : 0;
    if (k == 0 || n <= 0)
    {
        SetSectionVariationsSize(0, 0);
        return;
    }
    SetSectionVariationsSize(k, Filters::CLowShelfFilter::kParamCount);
    for (int i = 0; i < k; ++i)
        ComputeLowShelfParams(variations->Get(i), m_sectionVariations.GetEntry(i));
    if (k < 2)
        return;

    float frequency;
    float bandwidth;
    EstimateEnd(*variations, n, frequency, bandwidth);
    float end = frequency * std::pow(2.0f, -0.5f * bandwidth);
    if (end < kLowShelfRampEndMinimum)
        end = kLowShelfRampEndMinimum;
    bool limited = false;
    end = LimitBelowNyquist(end, kNyquistRampEndMargin, limited);

    const int f = Filters::CLowShelfFilter::kFrequency;
    const float start = m_sectionVariations.GetEntry(0).GetValue(f);
    m_sectionVariations.GetEntry(1).SetValue(f, (end - start) / static_cast<float>(n));
    for (int i = 2; i < k; ++i)
        m_sectionVariations.GetEntry(i).SetValue(f, 0.0f);
}

void CBrannelEQ::ComputeHighShelfVariations(const IParamsVariations* variations, int n)
{
    const int k = variations != nullptr ? variations->GetCount() : 0;
    if (k == 0 || n <= 0)
    {
        SetSectionVariationsSize(0, 0);
        return;
    }
    SetSectionVariationsSize(k, Filters::CHighShelfFilter::kParamCount);
    for (int i = 0; i < k; ++i)
        ComputeHighShelfParams(variations->Get(i), m_sectionVariations.GetEntry(i));
    if (k < 2)
        return;

    float frequency;
    float bandwidth;
    EstimateEnd(*variations, n, frequency, bandwidth);
    bool limited = false;
    const float end =
        LimitBelowNyquist(frequency * std::pow(2.0f, 0.5f * bandwidth), kNyquistRampEndMargin, limited);

    const int f = Filters::CHighShelfFilter::kFrequency;
    const float start = m_sectionVariations.GetEntry(0).GetValue(f);
    m_sectionVariations.GetEntry(1).SetValue(f, (end - start) / static_cast<float>(n));
    for (int i = 2; i < k; ++i)
        m_sectionVariations.GetEntry(i).SetValue(f, 0.0f);
}

} // namespace PluginsFilters
