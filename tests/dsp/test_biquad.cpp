// The biquad section's sample loop, history, ramps and curve flags, through
// a section whose coefficients the test sets directly (and whose one ramped
// quantity is c0), and through the concrete sections.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "DSPTestSupport.h"
#include "Zarvo/Audio/DSP/Filters/BiquadFilter.h"
#include "Zarvo/Audio/DSP/Filters/PeakFilter.h"
#include "Zarvo/Audio/DSP/Filters/ShelfFilters.h"
#include "Zarvo/DataModel/Objects/ProductInfo.h"

using namespace ZarvoTest;
using Zarvo::Audio::DSP::Filters::CBiquadFilter;
using Zarvo::Audio::DSP::Filters::CBiquadSection;
using Zarvo::Audio::DSP::Filters::CHighShelfFilter;
using Zarvo::Audio::DSP::Filters::CLowShelfFilter;
using Zarvo::Audio::DSP::Filters::CPeakFilter;

namespace
{

struct CC0Ramp
{
    float omega;
    float c0;
};

// A section whose coefficients are set by the test. Its parameters (c0, w)
// are both added along a ramp; a parameter change makes the coefficients
// c0 + sin(w), 0, 0, 0, 0, so that with x = 1 the output shows both.
class CTestSection final : public CBiquadFilter
{
public:
    using CRamp = CC0Ramp;

    CTestSection() : m_ramps{} {}
    CTestSection(const CTestSection& other) = default;

    IFilter* Clone() const override { return new CTestSection(*this); }
    const DataModel::Objects::IConstProductInfo& GetInfo() const override
    {
        static const DataModel::Objects::CProductInfo info("Test Section", "1.0", "", "");
        return info;
    }
    void SetParams(const IConstParamsValues& values) override
    {
        ++setParamsCalls;
        if (GetSampleRate() == 0.0)
            return;
        m_ramps[0].c0 = ReadValue(values, 0);
        m_ramps[0].omega = ReadValue(values, 1);
        UpdateCoefficients();
    }
    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override
    {
        ProcessBlock(*this, m_section, inputs, outputs, n, variations, 0);
    }

    void SetCoefficients(double c0, double c1, double c2, double f1, double f2)
    {
        m_section.inputCoeff0 = c0;
        m_section.inputCoeff1 = c1;
        m_section.inputCoeff2 = c2;
        m_section.outputCoeff1 = f1;
        m_section.outputCoeff2 = f2;
        m_ramps[0].c0 = static_cast<float>(c0);
        m_ramps[0].omega = 0.0f;
        m_bCoefficientsChanged = true;
    }
    void SetHistory(double x1, double x2, double y1, double y2)
    {
        m_section.x1 = x1;
        m_section.x2 = x2;
        m_section.y1 = y1;
        m_section.y2 = y2;
    }
    void MarkChanged() { m_bCoefficientsChanged = true; }

    // What ProcessBlock reaches.
    void ReadStep(const IConstParamsValues& step, CC0Ramp& ramp) const
    {
        ramp.c0 = ReadValue(step, 0);
        ramp.omega = ReadValue(step, 1);
    }
    static void Combine(CC0Ramp& value, const CC0Ramp& step)
    {
        value.c0 += step.c0;
        value.omega += step.omega;
    }
    void UpdateCoefficients()
    {
        m_section = {Coefficient(m_ramps[0]),
                     0.0,
                     0.0,
                     0.0,
                     0.0,
                     m_section.x1,
                     m_section.x2,
                     m_section.y1,
                     m_section.y2};
        m_bCoefficientsChanged = true;
    }
    static double Coefficient(const CC0Ramp& ramp)
    {
        return ramp.c0 + std::sin(static_cast<double>(ramp.omega));
    }
    static void ComputeCoefficients(const CC0Ramp* values, const double* sines, const double*, int count,
                                    Zarvo::Audio::DSP::Filters::CCoefficientRun& out)
    {
        for (int t = 0; t < count; ++t)
        {
            out.inputCoeff0[t] = values[t].c0 + sines[t];
            out.inputCoeff1[t] = out.inputCoeff2[t] = out.outputCoeff1[t] = out.outputCoeff2[t] = 0.0;
        }
    }

    CC0Ramp m_ramps[3];
    int setParamsCalls = 0;
};

bool AnyDirty(IFilter& filter)
{
    for (int i = 0; i < filter.GetCurveDirtyFlags().GetCount(); ++i)
    {
        if (filter.GetCurveDirtyFlags().GetAt(i).IsDirty())
            return true;
    }
    return false;
}

} // namespace

TEST(BiquadSection, EverySectionOutputsSilenceBeforeItsFirstInit)
{
    std::vector<std::unique_ptr<IFilter>> sections;
    sections.emplace_back(new CLowShelfFilter());
    sections.emplace_back(new CHighShelfFilter());
    sections.emplace_back(new CPeakFilter());
    sections.emplace_back(new CTestSection());
    for (auto& section : sections)
    {
        // Parameters are ignored while the sample rate is 0.
        section->SetParams(Values({1000.0f, 1.0f, 12.0f}));
        const Signal out = RunMono(*section, Noise(64, 1));
        EXPECT_TRUE(SameSignal(out, Signal(64, 0.0f))) << section->GetInfo().GetName();
        auto ramp = Variations({{1000.0f, 1.0f, 12.0f}, {1.0f, 0.0f, 0.1f}});
        EXPECT_TRUE(SameSignal(RunMono(*section, Noise(64, 2), ramp.get()), Signal(64, 0.0f)));
    }
}

TEST(BiquadSection, PassesAnImpulseWithC0OfOneAndKeepsItInItsHistory)
{
    CTestSection section;
    section.Init(nullptr, false, kRate);
    section.SetCoefficients(1.0, 0.0, 0.0, 0.0, 0.0);
    EXPECT_TRUE(SameSignal(RunMono(section, {0.75f}), {0.75f}));
    EXPECT_EQ(section.GetSection().x1, 0.75);
    EXPECT_EQ(section.GetSection().y1, 0.75);
    EXPECT_EQ(section.GetSection().x2, 0.0);
    EXPECT_EQ(section.GetSection().y2, 0.0);
    EXPECT_TRUE(SameSignal(RunMono(section, {0.0f, 0.0f}), {0.0f, 0.0f}));
    EXPECT_EQ(section.GetSection().y1, 0.0);
}

TEST(BiquadSection, AddsItsTermsInDoublePrecisionInTheFixedOrder)
{
    CTestSection section;
    section.Init(nullptr, false, kRate);
    const double c0 = 0.3, c1 = -0.7, c2 = 0.11, f1 = 1.3, f2 = -0.45;
    section.SetCoefficients(c0, c1, c2, f1, f2);
    section.SetHistory(0.2, -0.4, 0.35, 0.05);
    const Signal in = Noise(32, 7);
    const Signal out = RunMono(section, in);

    double x1 = 0.2, x2 = -0.4, y1 = 0.35, y2 = 0.05;
    for (size_t i = 0; i < in.size(); ++i)
    {
        const double x = in[i];
        const double y = x2 * c2 + x1 * c1 + y1 * f1 + y2 * f2 + x * c0;
        EXPECT_EQ(FloatBits(out[i]), FloatBits(static_cast<float>(y))) << i;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
    }
    // The fed-back value is the double, not the rounded output.
    EXPECT_EQ(section.GetSection().y1, y1);
    EXPECT_EQ(section.GetSection().y2, y2);
}

TEST(BiquadSection, WritesZeroForASubnormalResultAndForgetsIt)
{
    CTestSection section;
    section.Init(nullptr, false, kRate);
    section.SetCoefficients(0.5, 0.0, 0.0, 0.5, 0.0);

    // 0.5 x (2^-125 - 2^-148) = 2^-126 - 2^-149, the largest subnormal float.
    const float justBelow = std::ldexp(1.0f, -125) - std::ldexp(1.0f, -148);
    const Signal out = RunMono(section, {justBelow, 0.0f});
    EXPECT_EQ(FloatBits(out[0]), 0u);
    EXPECT_EQ(FloatBits(out[1]), 0u) << "no feedback from the flushed result";
    EXPECT_EQ(section.GetSection().y2, 0.0);

    // 0.5 x (2^-125 - 2^-149) = 2^-126 - 2^-150 rounds to the smallest normal
    // float, so it is kept (and fed back as the double).
    section.ResetState();
    const float justAbove = std::ldexp(1.0f, -125) - std::ldexp(1.0f, -149);
    const Signal kept = RunMono(section, {justAbove});
    EXPECT_EQ(kept[0], std::numeric_limits<float>::min());
    EXPECT_EQ(section.GetSection().y1, std::ldexp(1.0, -126) - std::ldexp(1.0, -150));

    // -0 becomes +0 too.
    section.ResetState();
    EXPECT_EQ(FloatBits(RunMono(section, {-0.0f})[0]), 0u);
}

TEST(BiquadSection, SkipOfNoSampleKeepsTheHistoryAndOfOneClearsIt)
{
    CTestSection section;
    section.Init(nullptr, false, kRate);
    section.SetHistory(1.0, 2.0, 3.0, 4.0);
    section.Skip(0);
    EXPECT_EQ(section.GetSection().x1, 1.0);
    EXPECT_EQ(section.GetSection().y2, 4.0);
    section.Skip(-5);
    EXPECT_EQ(section.GetSection().x2, 2.0);
    section.Skip(1);
    EXPECT_EQ(section.GetSection().x1, 0.0);
    EXPECT_EQ(section.GetSection().x2, 0.0);
    EXPECT_EQ(section.GetSection().y1, 0.0);
    EXPECT_EQ(section.GetSection().y2, 0.0);
}

TEST(BiquadSection, RampsUseTheValuesAfterISteps)
{
    struct SCase
    {
        const char* name;
        std::vector<std::vector<float>> entries;
        int n;
    };
    const SCase cases[] = {
        {"one entry", {{0.5f, 0.25f}}, 20},
        {"two entries", {{0.5f, 0.25f}, {0.25f, 0.01f}}, 75},
        {"three entries", {{0.5f, 0.25f}, {0.25f, 0.01f}, {-0.125f, -0.001f}}, 75},
        {"four entries", {{0.5f, 0.25f}, {0.25f, 0.01f}, {-0.125f, -0.001f}, {100.0f, 1.0f}}, 75},
        {"one sample", {{0.5f, 0.25f}, {0.25f, 0.01f}}, 1},
        {"two chunks exactly", {{0.5f, 0.25f}, {0.25f, 0.01f}}, 32},
        {"no sample", {{0.5f, 0.25f}, {0.25f, 0.01f}}, 0},
    };
    for (const SCase& c : cases)
    {
        CTestSection section;
        section.Init(nullptr, false, kRate);
        section.SetCoefficients(9.0, 0.0, 0.0, 0.0, 0.0);
        CDynamicParamsVariations variations;
        variations.GetEntries().SetSize(static_cast<int>(c.entries.size()), false);
        for (size_t j = 0; j < c.entries.size(); ++j)
        {
            CDynamicParamsValues& entry = variations.GetEntry(static_cast<int>(j));
            entry.SetSize(2, false);
            entry.SetValue(0, c.entries[j][0]);
            entry.SetValue(1, c.entries[j][1]);
        }
        const Signal out = RunMono(section, Signal(static_cast<size_t>(c.n), 1.0f), &variations);

        // With x = 1 and only c0, each output is c0 itself: the values
        // reached after i steps, the step moving first.
        CC0Ramp value = {c.entries[0][1], c.entries[0][0]};
        CC0Ramp step = {c.entries.size() > 1 ? c.entries[1][1] : 0.0f,
                        c.entries.size() > 1 ? c.entries[1][0] : 0.0f};
        const CC0Ramp stepOfStep = {c.entries.size() > 2 ? c.entries[2][1] : 0.0f,
                                    c.entries.size() > 2 ? c.entries[2][0] : 0.0f};
        for (size_t i = 0; i < out.size(); ++i)
        {
            EXPECT_EQ(out[i], static_cast<float>(CTestSection::Coefficient(value)))
                << c.name << ", sample " << i;
            if (c.entries.size() > 1)
            {
                CTestSection::Combine(step, stepOfStep);
                CTestSection::Combine(value, step);
            }
        }
        EXPECT_EQ(section.setParamsCalls, 1) << c.name;
        // After the block the current values are those reached at its end.
        EXPECT_EQ(section.m_ramps[0].c0, value.c0) << c.name;
        EXPECT_EQ(section.m_ramps[0].omega, value.omega) << c.name;
        EXPECT_EQ(section.GetSection().inputCoeff0, CTestSection::Coefficient(value)) << c.name;
    }
}

TEST(BiquadSection, WithoutVariationsOrStreamsLeavesItsParameters)
{
    CTestSection section;
    section.Init(nullptr, false, kRate);
    section.SetCoefficients(2.0, 0.0, 0.0, 0.0, 0.0);
    EXPECT_TRUE(SameSignal(RunMono(section, {1.0f, 2.0f}), {2.0f, 4.0f}));
    CDynamicParamsVariations none;
    EXPECT_TRUE(SameSignal(RunMono(section, {1.0f}, &none), {2.0f}));
    EXPECT_EQ(section.setParamsCalls, 0);

    // An empty output set: nothing written, nothing remembered.
    Signal in = {5.0f};
    CAudioStream inView(in.data(), 1);
    CAudioStreams inSet(1, &inView);
    CAudioStreams noStreams(0, nullptr);
    auto entry = Variations({{3.0f}, {1.0f}});
    section.Process(inSet, noStreams, 1, entry.get());
    section.Process(noStreams, inSet, 1, entry.get());
    EXPECT_EQ(in[0], 5.0f);
    EXPECT_EQ(section.GetSection().x1, 1.0);
    EXPECT_EQ(section.setParamsCalls, 0);
}

TEST(BiquadSection, ReadsAndWritesWithTheStreamsStepsAndInPlace)
{
    CTestSection section;
    section.Init(nullptr, false, kRate);
    section.SetCoefficients(0.5, 0.25, 0.0, 0.0, 0.0);
    Signal buffer = {1.0f, -1.0f, 2.0f, -2.0f, 4.0f, -4.0f};
    CAudioStream even(buffer.data(), 6, 0, 2);
    CAudioStreams set(1, &even);
    section.Process(set, set, 3, nullptr);
    EXPECT_TRUE(SameSignal(buffer, {0.5f, -1.0f, 1.25f, -2.0f, 2.5f, -4.0f}));

    // A silent input stream of step 0.
    section.ResetState();
    CEmptyStreams silence(1, 3);
    Signal out(3, 9.0f);
    CAudioStream outView(out.data(), 3);
    CAudioStreams outSet(1, &outView);
    section.Process(silence, outSet, 3, nullptr);
    EXPECT_TRUE(SameSignal(out, {0.0f, 0.0f, 0.0f}));
}

TEST(BiquadSection, ClearsAHistoryThatIsNoLongerFiniteAtTheEndOfTheBlock)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf})
    {
        CTestSection section;
        section.Init(nullptr, false, kRate);
        section.SetCoefficients(1.0, 0.5, 0.0, 0.5, 0.0);
        const Signal out = RunMono(section, {1.0f, bad, 1.0f});
        // The block's output stays as computed.
        EXPECT_EQ(out[0], 1.0f);
        EXPECT_FALSE(std::isfinite(out[1]));
        EXPECT_FALSE(std::isfinite(out[2]));
        EXPECT_EQ(section.GetSection().x1, 0.0);
        EXPECT_EQ(section.GetSection().x2, 0.0);
        EXPECT_EQ(section.GetSection().y1, 0.0);
        EXPECT_EQ(section.GetSection().y2, 0.0);
        EXPECT_TRUE(SameSignal(RunMono(section, {1.0f, 0.0f}), {1.0f, 1.0f}));
    }
}

TEST(BiquadSection, UpdateCurvesSetsTheFlagsOnceForARealChange)
{
    CTestSection section;
    section.Init(nullptr, false, kRate);
    ClearCurveDirtyFlags(section);

    section.SetCoefficients(0.5, 0.1, 0.2, 0.3, 0.4);
    section.UpdateCurves();
    EXPECT_EQ(CurveDirtyFlags(section), (std::vector<bool>{true, true, true}));
    ClearCurveDirtyFlags(section);
    section.UpdateCurves();
    EXPECT_FALSE(AnyDirty(section)) << "the changed flag was consumed";

    // A computation that gives the same coefficients raises nothing.
    section.MarkChanged();
    section.UpdateCurves();
    EXPECT_FALSE(AnyDirty(section));

    // The responses follow the section: |H(0)| = |c0 + c1 + c2| / |1 - f1 - f2|.
    const float gain = section.GetCurveFunctions().GetValue(CBiquadFilter::kGainCurve).GetValue(0.0f);
    EXPECT_FLOAT_EQ(gain, static_cast<float>(0.8 / std::fabs(1.0 - 0.3 - 0.4)));
    const float gaindB = section.GetCurveFunctions().GetValue(CBiquadFilter::kGaindBCurve).GetValue(0.0f);
    EXPECT_NEAR(gaindB, dB(gain), 1e-4);
}

TEST(BiquadSection, SetParamsWithUnchangedValuesRaisesNoCurveFlag)
{
    CPeakFilter peak;
    peak.Init(nullptr, true, kRate);
    peak.SetParams(Values({1000.0f, 2.0f, 6.0f}));
    peak.UpdateCurves();
    EXPECT_EQ(CurveDirtyFlags(peak), (std::vector<bool>{true, true, true}));
    ClearCurveDirtyFlags(peak);
    peak.SetParams(Values({1000.0f, 2.0f, 6.0f}));
    peak.UpdateCurves();
    EXPECT_FALSE(AnyDirty(peak));
    peak.UpdateCurves();
    EXPECT_FALSE(AnyDirty(peak));
}

TEST(BiquadSection, InitSetsTheInverseSampleRateAndDescribesTheDefaults)
{
    CLowShelfFilter shelf;
    EXPECT_EQ(shelf.GetInverseSampleRate(), 0.0);
    shelf.Init(nullptr, true, 48000.0);
    EXPECT_EQ(shelf.GetInverseSampleRate(), 1.0 / 48000.0);
    // Flat by default, and the curves describe it at once.
    EXPECT_TRUE(AnyDirty(shelf));
    const Math::IFunction& gain = shelf.GetCurveFunctions().GetValue(CBiquadFilter::kGainCurve);
    EXPECT_NEAR(gain.GetValue(100.0f), 1.0f, 1e-6);
    EXPECT_NEAR(gain.GetValue(20000.0f), 1.0f, 1e-6);
    shelf.Init(nullptr, false, 0.0);
    EXPECT_EQ(shelf.GetInverseSampleRate(), 0.0);
}

TEST(BiquadSection, DescribesOneChannelAndThreeCurves)
{
    CHighShelfFilter shelf;
    EXPECT_EQ(shelf.GetProcessInfo().GetInputInfos().GetCount(), 1);
    EXPECT_EQ(shelf.GetProcessInfo().GetOutputInfos().GetCount(), 1);
    const ICurveInfos& curves = shelf.GetCurveInfos();
    ASSERT_EQ(curves.GetCount(), 3);
    EXPECT_STREQ(curves.GetAt(0).GetName(), "Frequency Response (Gain)");
    EXPECT_STREQ(curves.GetAt(1).GetName(), "Frequency Response (Gain dB)");
    EXPECT_STREQ(curves.GetAt(2).GetName(), "Frequency Response (Phase)");
    EXPECT_STREQ(curves.GetAt(0).GetXInfo().GetUnit(), "Hz");
    EXPECT_EQ(curves.GetAt(0).GetXInfo().GetMin(), 20.0f);
    EXPECT_EQ(curves.GetAt(0).GetXInfo().GetMax(), 22000.0f);
    EXPECT_FLOAT_EQ(curves.GetAt(0).GetYInfo().GetMin(), 0.01f);
    EXPECT_FLOAT_EQ(curves.GetAt(0).GetYInfo().GetMax(), 100.0f);
    EXPECT_EQ(curves.GetAt(0).GetYInfo().GetDefault(), 1.0f);
    EXPECT_STREQ(curves.GetAt(0).GetYInfo().GetUnit(), "dB");
    EXPECT_EQ(curves.GetAt(1).GetYInfo().GetMin(), -40.0f);
    EXPECT_STREQ(curves.GetAt(2).GetYInfo().GetName(), "Phase");
    EXPECT_EQ(curves.GetAt(2).GetYInfo().GetMax(), 1.0f);
    EXPECT_EQ(shelf.GetCurveFunctions().GetCount(), 3);
    EXPECT_EQ(shelf.GetCurveDirtyFlags().GetCount(), 3);
}

TEST(BiquadSection, ACopyHasTheSectionAndItsOwnCurves)
{
    CPeakFilter peak;
    peak.Init(nullptr, true, kRate);
    peak.SetParams(Values({2000.0f, 1.0f, 12.0f}));
    RunMono(peak, Noise(100, 3));
    peak.UpdateCurves();
    std::unique_ptr<IFilter> copy(peak.Clone());
    auto& clone = dynamic_cast<CPeakFilter&>(*copy);
    EXPECT_EQ(clone.GetSection().y1, peak.GetSection().y1);
    EXPECT_EQ(clone.GetSection().inputCoeff0, peak.GetSection().inputCoeff0);
    EXPECT_FALSE(AnyDirty(clone));

    // The clone's curves are its own objects and evaluate as the source's.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NE(&clone.GetCurveFunctions().GetValue(i), &peak.GetCurveFunctions().GetValue(i));
        EXPECT_EQ(clone.GetCurveFunctions().GetValue(i).GetValue(2000.0f),
                  peak.GetCurveFunctions().GetValue(i).GetValue(2000.0f));
    }
    // Both process the same continuation, then evolve apart.
    const Signal in = Noise(50, 4);
    EXPECT_TRUE(SameSignal(RunMono(clone, in), RunMono(peak, in)));
    peak.SetParams(Values({500.0f, 1.0f, -12.0f}));
    peak.UpdateCurves();
    clone.UpdateCurves();
    EXPECT_NEAR(clone.GetCurveFunctions().GetValue(0).GetValue(2000.0f), std::pow(10.0, 12.0 / 20.0), 1e-5);
    EXPECT_NEAR(peak.GetCurveFunctions().GetValue(0).GetValue(500.0f), std::pow(10.0, -12.0 / 20.0), 1e-6);
}

TEST(BiquadSection, ACopyMadeBeforeTheCurvesCaughtUpDescribesItsOwnSection)
{
    CLowShelfFilter shelf;
    shelf.Init(nullptr, true, kRate);
    shelf.UpdateCurves();
    shelf.SetParams(Values({200.0f, 12.0f}));
    std::unique_ptr<IFilter> copy(shelf.Clone());
    copy->UpdateOutputData();
    EXPECT_TRUE(copy->GetCurveDirtyFlags().GetAt(CBiquadFilter::kGainCurve).IsDirty());
    EXPECT_NEAR(copy->GetCurveFunctions().GetValue(CBiquadFilter::kGaindBCurve).GetValue(0.0f), 12.0f, 1e-3);
}
