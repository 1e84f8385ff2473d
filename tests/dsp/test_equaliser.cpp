// The equaliser: parameter mapping and limits, per-block conversion of the
// change list for each section, curves and their flags, programs, copies,
// stability at the edges and the tail.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../math/FunctionTestSupport.h"
#include "BrannelEQ/BrannelEQ.h"
#include "DSPTestSupport.h"
#include "Zarvo/Audio/DSP/DSPRegistrations.h"
#include "Zarvo/Math/FunctionsLibrary.h"

using namespace ZarvoTest;
using PluginsFilters::CBrannelEQ;
using Zarvo::Audio::DSP::Filters::CBiquadFilter;
using Zarvo::Audio::DSP::Filters::CBiquadSection;
namespace FL = Zarvo::Math::FunctionsLibrary;

namespace
{

constexpr double kTwoPi = 6.283185307179586;

// Exposes the shelf change lists.
class CTestEQ : public CBrannelEQ
{
public:
    using CBrannelEQ::ComputeHighShelfVariations;
    using CBrannelEQ::ComputeLowShelfVariations;
    using CBrannelEQ::GetSectionVariations;
};

std::vector<float> Defaults()
{
    return {0.0f, 650.0f, 1.0f, 0.0f, 0.0f, 0.0f};
}

CParamsValues ToValues(const std::vector<float>& values)
{
    return CParamsValues(static_cast<int>(values.size()), values.data());
}

// The usual record of the plug-in core: the previous values and the
// per-sample increment towards the new ones.
std::unique_ptr<CDynamicParamsVariations> RampTo(const std::vector<float>& from, const std::vector<float>& to,
                                                 int n)
{
    std::vector<float> step(from.size());
    for (size_t i = 0; i < from.size(); ++i)
        step[i] = (to[i] - from[i]) * (1.0f / static_cast<float>(n));
    auto result = std::make_unique<CDynamicParamsVariations>();
    result->GetEntries().SetSize(2, false);
    for (int e = 0; e < 2; ++e)
    {
        const std::vector<float>& values = e == 0 ? from : step;
        result->GetEntry(e).SetSize(static_cast<int>(values.size()), false);
        for (size_t i = 0; i < values.size(); ++i)
            result->GetEntry(e).SetValue(static_cast<int>(i), values[i]);
    }
    return result;
}

template <class EQ = CBrannelEQ>
std::unique_ptr<EQ> Made(const std::vector<float>& values, double rate = kRate)
{
    auto eq = std::make_unique<EQ>();
    eq->Init(nullptr, true, rate);
    eq->SetParams(ToValues(values));
    return eq;
}

double Hz(float omega, double rate = kRate)
{
    return static_cast<double>(omega) * rate / kTwoPi;
}

float Omega(double frequency, double rate = kRate)
{
    return static_cast<float>(kTwoPi * (1.0 / rate) * frequency);
}

std::vector<float> EntryValues(const IConstParamsValues& values)
{
    std::vector<float> result;
    for (int i = 0; i < values.GetCount(); ++i)
        result.push_back(values.GetValue(i));
    return result;
}

} // namespace

TEST(Equaliser, DefaultsPlaceTheShelvesHalfAnOctaveAroundAFlatPeak)
{
    CBrannelEQ eq;
    eq.Init(nullptr, true, kRate);
    EXPECT_NEAR(Hz(eq.GetLowShelf().GetCurrent().omega), 459.6, 0.05);
    EXPECT_NEAR(Hz(eq.GetPeak().GetCurrent().omega), 650.0, 0.01);
    EXPECT_NEAR(eq.GetPeak().GetCurrent().halfBandwidth, 0.5f, 0.0f);
    EXPECT_NEAR(Hz(eq.GetHighShelf().GetCurrent().omega), 919.2, 0.05);
    EXPECT_EQ(eq.GetLowShelf().GetCurrent().sqrtA, 1.0f);
    EXPECT_EQ(eq.GetPeak().GetCurrent().A, 1.0f);
    EXPECT_EQ(eq.GetHighShelf().GetCurrent().sqrtA, 1.0f);
    EXPECT_EQ(eq.GetGainStage().GetGain(), 1.0f);

    EXPECT_EQ(CurveDirtyFlags(eq), std::vector<bool>(6, true)) << "Init describes the defaults";
    const IConstCurveFunctions& curves = eq.GetCurveFunctions();
    for (float f = 20.0f; f <= 22000.0f; f *= 1.5f)
    {
        EXPECT_NEAR(curves.GetValue(CBrannelEQ::kChainGainCurve).GetValue(f), 1.0f, 1e-5) << f;
        EXPECT_NEAR(curves.GetValue(CBrannelEQ::kChainGaindBCurve).GetValue(f), 0.0f, 1e-4) << f;
        for (int band = CBrannelEQ::kLowGaindBCurve; band <= CBrannelEQ::kHighGaindBCurve; ++band)
            EXPECT_NEAR(curves.GetValue(band).GetValue(f), 0.0f, 1e-4) << f;
    }
    // A flat chain passes noise unchanged up to rounding.
    const Signal in = Noise(2048, 1);
    const Signal out = RunMono(eq, in);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(out[i], in[i], 2e-6) << i;
}

TEST(Equaliser, MapsItsParametersOntoTheSections)
{
    auto eq = Made({-6.0f, 1000.0f, 2.0f, 3.0f, -9.0f, 12.0f});
    EXPECT_EQ(eq->GetGainStage().GetGain(), FL::FromdB(-6.0f));
    EXPECT_EQ(eq->GetPeak().GetCurrent().omega, Omega(1000.0));
    EXPECT_EQ(eq->GetPeak().GetCurrent().halfBandwidth, 1.0f);
    EXPECT_EQ(eq->GetPeak().GetCurrent().A, FL::FromdB(-4.5f));
    EXPECT_EQ(eq->GetLowShelf().GetCurrent().omega, Omega(1000.0f * std::pow(2.0f, -1.0f)));
    EXPECT_EQ(eq->GetLowShelf().GetCurrent().sqrtA, FL::FromdB(0.75f));
    EXPECT_EQ(eq->GetHighShelf().GetCurrent().omega, Omega(1000.0f * std::pow(2.0f, 1.0f)));
    EXPECT_EQ(eq->GetHighShelf().GetCurrent().sqrtA, FL::FromdB(3.0f));

    // Missing values read as 0, brought into their ranges (Frequency's
    // lowest is 20 Hz).
    eq->SetParams(ToValues({6.0f}));
    EXPECT_EQ(eq->GetGainStage().GetGain(), FL::FromdB(6.0f));
    EXPECT_EQ(eq->GetPeak().GetCurrent().omega, Omega(20.0));
}

TEST(Equaliser, KeepsTheHighShelfBelowHalfTheRateWithItsTwoMargins)
{
    auto eq = Made({0.0f, 22000.0f, 5.0f, 0.0f, 0.0f, 6.0f});
    EXPECT_EQ(eq->GetHighShelf().GetCurrent().omega, Omega(22030.0));
    EXPECT_EQ(eq->GetPeak().GetCurrent().omega, Omega(22000.0)) << "below half the rate: kept";

    auto ramped = Made(Defaults());
    auto ramp = RampTo(Defaults(), {0.0f, 22000.0f, 5.0f, 0.0f, 0.0f, 6.0f}, 512);
    RunMono(*ramped, Noise(512, 2), ramp.get());
    EXPECT_NEAR(Hz(ramped->GetHighShelf().GetCurrent().omega), 22000.0, 0.5);
    EXPECT_NEAR(Hz(ramped->GetPeak().GetCurrent().omega), 22000.0, 0.5);
}

TEST(Equaliser, EndsALowShelfRampAtTenHertzAtLeast)
{
    auto eq = Made({0.0f, 20.0f, 5.0f, 6.0f, 0.0f, 0.0f});
    EXPECT_NEAR(Hz(eq->GetLowShelf().GetCurrent().omega), 3.5355, 1e-3);

    auto ramped = Made(Defaults());
    auto ramp = RampTo(Defaults(), {0.0f, 20.0f, 5.0f, 6.0f, 0.0f, 0.0f}, 512);
    RunMono(*ramped, Noise(512, 3), ramp.get());
    EXPECT_NEAR(Hz(ramped->GetLowShelf().GetCurrent().omega), 10.0, 0.01);
    // The next unchanged block carries the target once, as SetParams does.
    auto target = Variations({{0.0f, 20.0f, 5.0f, 6.0f, 0.0f, 0.0f}});
    RunMono(*ramped, Noise(512, 4), target.get());
    EXPECT_NEAR(Hz(ramped->GetLowShelf().GetCurrent().omega), 3.5355, 1e-3);
}

TEST(Equaliser, KeepsThePeakAndTheLowShelfBelowHalfTheRateToo)
{
    // At 40000 Hz a peak at 20000 Hz sits exactly at half the rate.
    auto eq = Made({0.0f, 20000.0f, 0.5f, 0.0f, 12.0f, 0.0f}, 40000.0);
    EXPECT_EQ(eq->GetPeak().GetCurrent().omega, Omega(19980.0, 40000.0));
    EXPECT_EQ(eq->GetHighShelf().GetCurrent().omega, Omega(19980.0, 40000.0));
    EXPECT_EQ(eq->GetLowShelf().GetCurrent().omega, Omega(20000.0f * std::pow(2.0f, -0.25f), 40000.0));

    // A low shelf above half the rate (frequency 22000 Hz, bandwidth 0.01,
    // 22050 Hz).
    auto low = Made({0.0f, 22000.0f, 0.01f, 12.0f, 0.0f, 0.0f}, 22050.0);
    EXPECT_EQ(low->GetLowShelf().GetCurrent().omega, Omega(11005.0, 22050.0));
    EXPECT_EQ(low->GetPeak().GetCurrent().omega, Omega(11005.0, 22050.0));

    // Ramps towards such settings end 50 Hz below half the rate, moving
    // linearly from a start that is limited as SetParams limits it.
    auto ramped = Made({0.0f, 15000.0f, 0.5f, 0.0f, 12.0f, 0.0f}, 40000.0);
    auto up =
        RampTo({0.0f, 15000.0f, 0.5f, 0.0f, 12.0f, 0.0f}, {0.0f, 21000.0f, 0.5f, 0.0f, 12.0f, 0.0f}, 256);
    RunMono(*ramped, Noise(256, 5), up.get());
    EXPECT_NEAR(Hz(ramped->GetPeak().GetCurrent().omega, 40000.0), 19950.0, 0.5);
    auto further =
        RampTo({0.0f, 21000.0f, 0.5f, 0.0f, 12.0f, 0.0f}, {0.0f, 1000.0f, 0.5f, 0.0f, 12.0f, 0.0f}, 256);
    RunMono(*ramped, Noise(256, 6), further.get());
    EXPECT_NEAR(Hz(ramped->GetPeak().GetCurrent().omega, 40000.0), 1000.0, 0.5);
}

// At rates so low that a margin would take a limited band to 0 Hz or below,
// the band sits a tenth of half the rate below half the rate, also at the
// end of a ramp; from 400 Hz (1000 Hz for ramp ends) the margins hold.
TEST(Equaliser, KeepsLimitedBandsAboveZeroHertzAtLowRates)
{
    struct SCase
    {
        double rate;
        double limit;
        double rampEnd;
    };
    const SCase cases[] = {
        {1.0, 0.45, 0.45},     {30.0, 13.5, 13.5},    {90.0, 40.5, 40.5},
        {300.0, 135.0, 135.0}, {800.0, 380.0, 360.0}, {2000.0, 980.0, 950.0},
    };
    const std::vector<float> top = {0.0f, 22000.0f, 5.0f, 6.0f, 6.0f, 6.0f};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.rate);
        auto eq = Made(top, c.rate);
        const float limit = Omega(static_cast<float>(c.limit), c.rate);
        EXPECT_EQ(eq->GetPeak().GetCurrent().omega, limit);
        EXPECT_EQ(eq->GetLowShelf().GetCurrent().omega, limit);
        EXPECT_EQ(eq->GetHighShelf().GetCurrent().omega, limit);

        auto ramped = Made(Defaults(), c.rate);
        auto ramp = RampTo(Defaults(), top, 64);
        RunMono(*ramped, Noise(64, 7), ramp.get());
        EXPECT_NEAR(Hz(ramped->GetPeak().GetCurrent().omega, c.rate), c.rampEnd, 1e-4 * c.rate);
        EXPECT_NEAR(Hz(ramped->GetLowShelf().GetCurrent().omega, c.rate), c.rampEnd, 1e-4 * c.rate);
        EXPECT_NEAR(Hz(ramped->GetHighShelf().GetCurrent().omega, c.rate), c.rampEnd, 1e-4 * c.rate);
    }
}

TEST(Equaliser, RaisesTheFlagsOfTheCurvesThatEachParameterMoves)
{
    const std::vector<float> base = {0.0f, 1000.0f, 1.0f, 3.0f, -3.0f, 6.0f};
    struct SCase
    {
        int param;
        float value;
        std::vector<bool> flags;
    };
    const SCase cases[] = {
        {CBrannelEQ::kGain, 6.0f, {true, true, false, false, false, false}},
        {CBrannelEQ::kLow, -3.0f, {true, true, true, false, false, true}},
        {CBrannelEQ::kMid, 9.0f, {true, true, false, true, false, true}},
        {CBrannelEQ::kHigh, 0.0f, {true, true, false, false, true, true}},
        {CBrannelEQ::kFrequency, 1200.0f, std::vector<bool>(6, true)},
        {CBrannelEQ::kBandwidth, 1.5f, std::vector<bool>(6, true)},
    };
    for (const SCase& c : cases)
    {
        std::vector<float> changed = base;
        changed[c.param] = c.value;

        auto direct = Made(base);
        direct->UpdateCurves();
        ClearCurveDirtyFlags(*direct);
        direct->SetParams(ToValues(changed));
        direct->UpdateCurves();
        EXPECT_EQ(CurveDirtyFlags(*direct), c.flags) << "SetParams, parameter " << c.param;

        auto ramped = Made(base);
        ramped->UpdateCurves();
        ClearCurveDirtyFlags(*ramped);
        auto ramp = RampTo(base, changed, 64);
        RunMono(*ramped, Noise(64, 7), ramp.get());
        ramped->UpdateCurves();
        EXPECT_EQ(CurveDirtyFlags(*ramped), c.flags) << "ramp, parameter " << c.param;
    }
}

TEST(Equaliser, UpdatesItsCurvesOnlyAfterAChange)
{
    auto eq = Made({0.0f, 1000.0f, 1.0f, 3.0f, -3.0f, 6.0f});
    eq->UpdateCurves();
    ClearCurveDirtyFlags(*eq);
    RunMono(*eq, Noise(64, 8));
    CDynamicParamsVariations none;
    RunMono(*eq, Noise(64, 9), &none);
    eq->UpdateCurves();
    EXPECT_EQ(CurveDirtyFlags(*eq), std::vector<bool>(6, false));

    // The flags stay until the reader clears them; the sections' flags are
    // consumed by the equaliser.
    auto change = Variations({{0.0f, 1000.0f, 1.0f, 3.0f, 0.0f, 6.0f}});
    RunMono(*eq, Noise(64, 10), change.get());
    eq->UpdateCurves();
    EXPECT_EQ(CurveDirtyFlags(*eq), (std::vector<bool>{true, true, false, true, false, true}));
    eq->UpdateCurves();
    EXPECT_EQ(CurveDirtyFlags(*eq), (std::vector<bool>{true, true, false, true, false, true}));
}

TEST(Equaliser, CurvesFollowTheSectionsResponses)
{
    auto eq = Made({-6.0f, 1000.0f, 1.0f, 12.0f, -6.0f, 3.0f});
    eq->UpdateCurves();
    const IConstCurveFunctions& curves = eq->GetCurveFunctions();
    const auto& low = eq->GetLowShelf().GetCurveFunctions();
    const auto& peak = eq->GetPeak().GetCurveFunctions();
    const auto& high = eq->GetHighShelf().GetCurveFunctions();
    for (float f : {20.0f, 300.0f, 1000.0f, 5000.0f, 20000.0f})
    {
        const float product = FL::FromdB(-6.0f) * low.GetValue(0).GetValue(f) * peak.GetValue(0).GetValue(f) *
                              high.GetValue(0).GetValue(f);
        EXPECT_EQ(curves.GetValue(0).GetValue(f), product) << f;
        EXPECT_EQ(curves.GetValue(1).GetValue(f), FL::TodB(product)) << f;
        EXPECT_EQ(curves.GetValue(2).GetValue(f), low.GetValue(1).GetValue(f)) << f;
        EXPECT_EQ(curves.GetValue(3).GetValue(f), peak.GetValue(1).GetValue(f)) << f;
        EXPECT_EQ(curves.GetValue(4).GetValue(f), high.GetValue(1).GetValue(f)) << f;
        const float phase = ((0.0f + low.GetValue(2).GetValue(f)) + peak.GetValue(2).GetValue(f)) +
                            high.GetValue(2).GetValue(f);
        EXPECT_EQ(curves.GetValue(5).GetValue(f), phase) << f;
    }
    // Near the plateaus the chain is the pre-gain plus each shelf.
    EXPECT_NEAR(curves.GetValue(1).GetValue(20.0f), -6.0f + 12.0f, 0.1f);
    EXPECT_NEAR(curves.GetValue(1).GetValue(20000.0f), -6.0f + 3.0f, 0.1f);
}

TEST(Equaliser, BuildsTheShelfChangeLists)
{
    const int n = 100;
    auto eq = Made<CTestEQ>(Defaults());
    const float lowStart = 650.0f * std::pow(2.0f, -0.5f);

    // Only "Low" moves.
    auto onlyLow = RampTo(Defaults(), {0.0f, 650.0f, 1.0f, 10.0f, 0.0f, 0.0f}, n);
    eq->ComputeLowShelfVariations(onlyLow.get(), n);
    ASSERT_EQ(eq->GetSectionVariations().GetCount(), 2);
    EXPECT_EQ(EntryValues(eq->GetSectionVariations().Get(0)), (std::vector<float>{lowStart, 0.0f}));
    EXPECT_EQ(EntryValues(eq->GetSectionVariations().Get(1)),
              (std::vector<float>{0.0f, 10.0f * (1.0f / 100.0f)}));

    // Only "Frequency" moves: the increment reaches the mapped end value.
    auto onlyFrequency = RampTo(Defaults(), {0.0f, 1300.0f, 1.0f, 0.0f, 0.0f, 0.0f}, n);
    eq->ComputeLowShelfVariations(onlyFrequency.get(), n);
    ASSERT_EQ(eq->GetSectionVariations().GetCount(), 2);
    const float end = (650.0f + 6.5f * 100.0f) * std::pow(2.0f, -0.5f);
    EXPECT_EQ(EntryValues(eq->GetSectionVariations().Get(1)),
              (std::vector<float>{(end - lowStart) / 100.0f, 0.0f}));
    eq->ComputeHighShelfVariations(onlyFrequency.get(), n);
    const float highStart = 650.0f * std::pow(2.0f, 0.5f);
    const float highEnd = (650.0f + 6.5f * 100.0f) * std::pow(2.0f, 0.5f);
    EXPECT_EQ(EntryValues(eq->GetSectionVariations().Get(0)), (std::vector<float>{highStart, 0.0f}));
    EXPECT_EQ(EntryValues(eq->GetSectionVariations().Get(1)),
              (std::vector<float>{(highEnd - highStart) / 100.0f, 0.0f}));

    // Three entries: the third adds n^2 / 2 of its values to the end, and
    // the shelves' third entry carries no frequency.
    auto three = Variations({{0.0f, 650.0f, 1.0f, 0.0f, 0.0f, 0.0f},
                             {0.0f, 1.0f, 0.0f, 0.5f, 0.0f, 0.25f},
                             {0.0f, 0.02f, 0.001f, 0.1f, 0.0f, 0.2f}});
    eq->ComputeLowShelfVariations(three.get(), n);
    ASSERT_EQ(eq->GetSectionVariations().GetCount(), 3);
    const float frequency = 650.0f + 1.0f * 100.0f + 0.02f * 10000.0f / 2.0f;
    const float bandwidth = 1.0f + 0.001f * 10000.0f / 2.0f;
    const float lowEnd = frequency * std::pow(2.0f, -0.5f * bandwidth);
    EXPECT_EQ(EntryValues(eq->GetSectionVariations().Get(1)),
              (std::vector<float>{(lowEnd - lowStart) / 100.0f, 0.5f}));
    EXPECT_EQ(EntryValues(eq->GetSectionVariations().Get(2)), (std::vector<float>{0.0f, 0.1f}));
    eq->ComputeHighShelfVariations(three.get(), n);
    EXPECT_EQ(EntryValues(eq->GetSectionVariations().Get(2)), (std::vector<float>{0.0f, 0.2f}));

    // No list, no entry, or no sample: no entries.
    CDynamicParamsVariations empty;
    eq->ComputeLowShelfVariations(nullptr, n);
    EXPECT_EQ(eq->GetSectionVariations().GetCount(), 0);
    eq->ComputeHighShelfVariations(&empty, n);
    EXPECT_EQ(eq->GetSectionVariations().GetCount(), 0);
    eq->ComputeLowShelfVariations(onlyLow.get(), 0);
    EXPECT_EQ(eq->GetSectionVariations().GetCount(), 0);
}

TEST(Equaliser, ABlockOfNoSampleMovesTheGainAndThePeakButNotTheShelves)
{
    auto eq = Made(Defaults());
    const float lowOmega = eq->GetLowShelf().GetCurrent().omega;
    const float highOmega = eq->GetHighShelf().GetCurrent().omega;
    auto change = RampTo({-12.0f, 2000.0f, 2.0f, 6.0f, 6.0f, 6.0f}, Defaults(), 64);
    Signal none;
    RunBlock(*eq, Channels{none}, change.get());
    EXPECT_EQ(eq->GetGainStage().GetGain(), FL::FromdB(-12.0f));
    EXPECT_EQ(eq->GetPeak().GetCurrent().omega, Omega(2000.0));
    EXPECT_EQ(eq->GetLowShelf().GetCurrent().omega, lowOmega);
    EXPECT_EQ(eq->GetHighShelf().GetCurrent().omega, highOmega);
    EXPECT_EQ(eq->GetLowShelf().GetCurrent().sqrtA, 1.0f);
}

TEST(Equaliser, ARampEndsWhereSetParamsPutsTheSections)
{
    const std::vector<float> from = {0.0f, 300.0f, 0.5f, -12.0f, 9.0f, 4.0f};
    const std::vector<float> to = {-3.0f, 3000.0f, 3.0f, 6.0f, -9.0f, -2.0f};
    auto ramped = Made(from);
    auto ramp = RampTo(from, to, 512);
    const Signal out = RunMono(*ramped, Noise(512, 12), ramp.get());
    EXPECT_TRUE(AllFinite(out));
    const auto target = Made(to);
    EXPECT_NEAR(ramped->GetGainStage().GetGain() / target->GetGainStage().GetGain(), 1.0, 1e-4);
    EXPECT_NEAR(ramped->GetPeak().GetCurrent().omega / target->GetPeak().GetCurrent().omega, 1.0, 1e-4);
    EXPECT_NEAR(ramped->GetPeak().GetCurrent().halfBandwidth, target->GetPeak().GetCurrent().halfBandwidth,
                1e-4);
    EXPECT_NEAR(ramped->GetPeak().GetCurrent().A / target->GetPeak().GetCurrent().A, 1.0, 1e-4);
    EXPECT_NEAR(ramped->GetLowShelf().GetCurrent().omega / target->GetLowShelf().GetCurrent().omega, 1.0,
                1e-4);
    EXPECT_NEAR(ramped->GetLowShelf().GetCurrent().sqrtA / target->GetLowShelf().GetCurrent().sqrtA, 1.0,
                1e-4);
    EXPECT_NEAR(ramped->GetHighShelf().GetCurrent().omega / target->GetHighShelf().GetCurrent().omega, 1.0,
                1e-4);
    EXPECT_NEAR(ramped->GetHighShelf().GetCurrent().sqrtA / target->GetHighShelf().GetCurrent().sqrtA, 1.0,
                1e-4);
}

TEST(Equaliser, SharesElevenProgramsBetweenAllInstances)
{
    CBrannelEQ a;
    CBrannelEQ b;
    const ILegacyPresets& programs = a.GetLegacyPresets();
    EXPECT_EQ(&programs, &b.GetLegacyPresets());
    ASSERT_EQ(programs.GetCount(), 11);
    EXPECT_EQ(programs.GetFixedCount(), 11);
    EXPECT_STREQ(programs.Get(0).GetName(), "Guitar Speaker");
    EXPECT_STREQ(programs.Get(10).GetName(), "Ultra Bass");
    EXPECT_STREQ(programs.Get(10).GetText(), "");
    EXPECT_EQ(programs.Get(10).GetKind(), 0);
    EXPECT_EQ(EntryValues(programs.Get(10).GetValues()),
              (std::vector<float>{0.0f, 280.0f, 5.0f, 15.0f, 0.0f, 0.0f}));
    EXPECT_EQ(EntryValues(programs.Get(8).GetValues()),
              (std::vector<float>{-14.0f, 472.0f, 1.31f, 9.0f, 23.0f, -17.0f}));
}

TEST(Equaliser, DescribesItsSixParametersAndSixCurves)
{
    CBrannelEQ eq;
    EXPECT_STREQ(eq.GetInfo().GetName(), "BrannelEQ");
    EXPECT_STREQ(eq.GetInfo().GetVersion(), "3.0");
    EXPECT_EQ(&eq.GetInfo(), &CBrannelEQ().GetInfo());
    EXPECT_EQ(eq.GetProcessInfo().GetInputInfos().GetCount(), 1);
    EXPECT_EQ(eq.GetProcessInfo().GetOutputInfos().GetCount(), 1);
    EXPECT_EQ(eq.GetLatency(), 0);
    EXPECT_EQ(eq.GetOutputDataSync(), nullptr);
    EXPECT_EQ(eq.GetOutputParamInfos().GetCount(), 0);
    EXPECT_EQ(eq.GetOutputValues().GetCount(), 0);

    struct SParam
    {
        const char* name;
        const char* unit;
        const char* comment;
        float min, max, defaultValue;
        float sample;
        const char* text;
    };
    const SParam params[] = {
        {"Gain", "dB", "Pre-gain", -40, 40, 0, 3.0f, "+3"},
        {"Frequency", "Hz", "", 20, 22000, 650, 650.4f, "650"},
        {"Bandwidth", "Oct", "", 0.01f, 5, 1, 1.0f, "1.00"},
        {"Low", "dB", "", -40, 40, 0, -4.2f, "-4"},
        {"Mid", "dB", "", -40, 40, 0, 0.0f, "+0"},
        {"High", "dB", "", -40, 40, 0, 12.0f, "+12"},
    };
    const IParamInfos& infos = eq.GetInputParamInfos();
    ASSERT_EQ(infos.GetCount(), 6);
    for (int i = 0; i < 6; ++i)
    {
        const auto& info = infos.GetAt(i);
        EXPECT_EQ(info.GetType(), 2);
        EXPECT_STREQ(info.GetName(), params[i].name);
        EXPECT_STREQ(info.GetUnit(), params[i].unit);
        EXPECT_STREQ(info.GetComment(), params[i].comment);
        EXPECT_EQ(info.GetMin(), params[i].min);
        EXPECT_EQ(info.GetMax(), params[i].max);
        EXPECT_EQ(info.GetDefault(), params[i].defaultValue);
        char* text = nullptr;
        info.GetValueToText().ToText(text, params[i].sample);
        EXPECT_STREQ(text, params[i].text) << params[i].name;
        delete[] text;
    }

    struct SCurve
    {
        const char* name;
        const char* yName;
        const char* yUnit;
        float min, max, defaultValue;
    };
    const SCurve curves[] = {
        {"Frequency Response (Gain)", "Gain", "", FL::FromdB(-40), FL::FromdB(40), FL::FromdB(0)},
        {"Frequency Response (Gain dB)", "Gain", "dB", -40, 40, 0},
        {"Low Frequency Response (Gain dB)", "Gain", "dB", -40, 40, 0},
        {"Mid Frequency Response (Gain dB)", "Gain", "dB", -40, 40, 0},
        {"High Frequency Response (Gain dB)", "Gain", "dB", -40, 40, 0},
        {"Frequency Response (Phase)", "Phase", "", 0, 1, 0},
    };
    const ICurveInfos& curveInfos = eq.GetCurveInfos();
    ASSERT_EQ(curveInfos.GetCount(), 6);
    ASSERT_EQ(eq.GetCurveFunctions().GetCount(), 6);
    ASSERT_EQ(eq.GetCurveDirtyFlags().GetCount(), 6);
    for (int i = 0; i < 6; ++i)
    {
        const auto& info = curveInfos.GetAt(i);
        EXPECT_STREQ(info.GetName(), curves[i].name);
        EXPECT_STREQ(info.GetXInfo().GetName(), "Frequency");
        EXPECT_STREQ(info.GetXInfo().GetUnit(), "Hz");
        EXPECT_EQ(info.GetXInfo().GetMin(), 20.0f);
        EXPECT_EQ(info.GetXInfo().GetMax(), 22000.0f);
        EXPECT_EQ(info.GetXInfo().GetDefault(), 20.0f);
        EXPECT_STREQ(info.GetYInfo().GetName(), curves[i].yName);
        EXPECT_STREQ(info.GetYInfo().GetUnit(), curves[i].yUnit);
        EXPECT_EQ(info.GetYInfo().GetMin(), curves[i].min);
        EXPECT_EQ(info.GetYInfo().GetMax(), curves[i].max);
        EXPECT_EQ(info.GetYInfo().GetDefault(), curves[i].defaultValue);
    }

    // Every instance has its own descriptions.
    CBrannelEQ other;
    EXPECT_NE(&other.GetInputParamInfos().GetAt(0), &infos.GetAt(0));
    EXPECT_NE(&other.GetCurveInfos().GetAt(0), &curveInfos.GetAt(0));
}

TEST(Equaliser, ACloneStartsTheSameAndEvolvesApart)
{
    auto eq = Made({0.0f, 800.0f, 1.5f, 6.0f, -6.0f, 3.0f});
    RunMono(*eq, Noise(300, 13));
    eq->UpdateCurves();
    ClearCurveDirtyFlags(*eq);
    eq->SetParams(ToValues({0.0f, 800.0f, 1.5f, 9.0f, -6.0f, 3.0f}));
    std::unique_ptr<IFilter> clone(eq->Clone());
    EXPECT_EQ(CurveDirtyFlags(*clone), CurveDirtyFlags(*eq));

    // The same continuation, sample for sample.
    const Signal in = Noise(300, 14);
    EXPECT_TRUE(SameSignal(RunMono(*clone, in), RunMono(*eq, in)));
    clone->UpdateOutputData();
    eq->UpdateCurves();
    EXPECT_EQ(CurveDirtyFlags(*clone), (std::vector<bool>{true, true, true, false, false, true}));
    const float before = clone->GetCurveFunctions().GetValue(CBrannelEQ::kLowGaindBCurve).GetValue(30.0f);
    EXPECT_NEAR(before, 9.0f, 0.1f);

    // Changing the original leaves the clone's curves and output alone.
    eq->SetParams(ToValues({0.0f, 800.0f, 1.5f, -20.0f, -6.0f, 3.0f}));
    eq->UpdateCurves();
    EXPECT_NEAR(eq->GetCurveFunctions().GetValue(CBrannelEQ::kLowGaindBCurve).GetValue(30.0f), -20.0f, 0.2f);
    EXPECT_EQ(clone->GetCurveFunctions().GetValue(CBrannelEQ::kLowGaindBCurve).GetValue(30.0f), before);
    EXPECT_NEAR(clone->GetCurveFunctions().GetValue(CBrannelEQ::kChainGaindBCurve).GetValue(30.0f), 9.0f,
                0.2f);
    const Signal next = Noise(300, 15);
    EXPECT_FALSE(SameSignal(RunMono(*clone, next), RunMono(*eq, next)));
}

TEST(Equaliser, TheCloneOfEveryCurveIsStoredAndReadBack)
{
    Audio::DSP::RegisterDSPClasses();
    auto eq = Made({-3.0f, 1500.0f, 2.0f, 6.0f, -9.0f, 4.0f});
    eq->UpdateCurves();
    const std::vector<float> frequencies = {20.0f, 100.0f, 1000.0f, 1500.0f, 8000.0f, 22000.0f};
    for (int i = 0; i < CBrannelEQ::kCurveCount; ++i)
    {
        std::unique_ptr<IFunction> snapshot(eq->GetCurveFunctions().GetValue(i).Clone());
        std::unique_ptr<IFunction> copies[] = {RoundTrip<IFunction>(*snapshot),
                                               XmlRoundTrip<IFunction>(*snapshot)};
        for (const auto& copy : copies)
        {
            ASSERT_NE(copy, nullptr) << "curve " << i;
            EXPECT_STREQ(copy->GetTypeId(), snapshot->GetTypeId());
            for (float f : frequencies)
            {
                EXPECT_TRUE(SameFloat(copy->GetValue(f), eq->GetCurveFunctions().GetValue(i).GetValue(f)))
                    << "curve " << i << " at " << f;
            }
        }
        // The snapshot stays when the equaliser moves on.
        const float at1k = snapshot->GetValue(1000.0f);
        eq->SetParams(ToValues({3.0f, 500.0f, 1.0f, -6.0f, 9.0f, -4.0f}));
        eq->UpdateCurves();
        EXPECT_EQ(snapshot->GetValue(1000.0f), at1k);
        eq->SetParams(ToValues({-3.0f, 1500.0f, 2.0f, 6.0f, -9.0f, 4.0f}));
        eq->UpdateCurves();
    }
}

TEST(Equaliser, StaysStableAtTheEdgesOfTheFrequencyRange)
{
    struct SCase
    {
        double rate;
        float frequency;
        float bandwidth;
    };
    const SCase cases[] = {
        {32000.0, 20000.0f, 1.0f}, {22050.0, 22000.0f, 0.01f}, {40000.0, 20000.0f, 0.01f},
        {44100.0, 22000.0f, 5.0f}, {44100.0, 20.0f, 5.0f},
    };
    for (const SCase& c : cases)
    {
        for (float gain : {0.0f, 12.0f})
        {
            const std::vector<float> values = {0.0f, c.frequency, c.bandwidth, gain, gain, gain};
            auto eq = Made(Defaults(), c.rate);
            // Ramp there, then stay: about five seconds of noise in blocks.
            auto ramp = RampTo(Defaults(), values, 512);
            float peak = Peak(RunMono(*eq, Noise(512, 20), ramp.get()));
            auto settle = Variations({values});
            peak = std::max(peak, Peak(RunMono(*eq, Noise(512, 21), settle.get())));
            for (int block = 0; block < 430; ++block)
                peak = std::max(peak, Peak(RunMono(*eq, Noise(512, 22 + block))));
            EXPECT_TRUE(std::isfinite(peak)) << c.rate << " Hz, " << c.frequency << " Hz, " << gain << " dB";
            // Noise of 0.5 with up to 36 dB of boost stays bounded.
            EXPECT_LT(peak, 100.0f) << c.rate << " Hz, " << c.frequency << " Hz, " << gain << " dB";
        }
    }
}

TEST(Equaliser, BringsValuesOutsideTheRangesIntoThemBeforeComputingCoefficients)
{
    // Values that no section can take (a negative frequency or bandwidth, a
    // gain of 1e30 dB), set directly and reached by a ramp: the equaliser
    // acts as if given the nearest edge (the default for NaN).
    const std::vector<float> lows = {-40.0f, 20.0f, 0.01f, -40.0f, -40.0f, -40.0f};
    const std::vector<float> highs = {40.0f, 22000.0f, 5.0f, 40.0f, 40.0f, 40.0f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int p = 0; p < CBrannelEQ::kParamCount; ++p)
    {
        struct SCase
        {
            float value;
            float edge;
        };
        const SCase cases[] = {
            {-1e30f, lows[p]},           {lows[p] - 1.0f, lows[p]}, {-lows[p] - 100.0f, lows[p]},
            {highs[p] * 2.0f, highs[p]}, {1e30f, highs[p]},         {nan, Defaults()[p]}};
        for (const SCase& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "parameter " << p << " = " << c.value);
            std::vector<float> outside = Defaults();
            std::vector<float> edge = Defaults();
            outside[p] = c.value;
            edge[p] = c.edge;
            const Signal in = Noise(1024, 40);

            auto direct = Made(outside);
            auto reference = Made(edge);
            const Signal out = RunMono(*direct, in);
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return std::isfinite(x); }));
            EXPECT_TRUE(SameSignal(out, RunMono(*reference, in)));

            // A ramp from the defaults to the value, then a block at rest.
            auto ramped = Made(Defaults());
            auto rampedReference = Made(Defaults());
            Signal rampOut = RunMono(*ramped, in, RampTo(Defaults(), outside, 1024).get());
            Signal rampReference = RunMono(*rampedReference, in, RampTo(Defaults(), edge, 1024).get());
            const Signal restOut = RunMono(*ramped, in);
            const Signal restReference = RunMono(*rampedReference, in);
            rampOut.insert(rampOut.end(), restOut.begin(), restOut.end());
            rampReference.insert(rampReference.end(), restReference.begin(), restReference.end());
            const float peak = Peak(rampReference);
            for (size_t i = 0; i < rampOut.size(); ++i)
            {
                ASSERT_TRUE(std::isfinite(rampOut[i])) << i;
                ASSERT_NEAR(rampOut[i], rampReference[i], 1e-4f * std::max(peak, 1.0f)) << i;
            }
        }
    }
}

TEST(Equaliser, RecoversFromANonFiniteBlock)
{
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float value : bad)
    {
        auto eq = Made({0.0f, 1000.0f, 1.0f, 12.0f, 12.0f, 12.0f});
        RunMono(*eq, Noise(256, 30));
        Signal broken = Noise(256, 31);
        broken[100] = value;
        RunMono(*eq, broken);
        const Signal next = RunMono(*eq, Noise(256, 32));
        EXPECT_TRUE(AllFinite(next)) << value;
        EXPECT_LT(Peak(next), 20.0f);
    }
}

TEST(Equaliser, RingsOutThroughSilentBlocksThenSkips)
{
    const int n = 512;
    const std::vector<float> values = {0.0f, 1000.0f, 0.01f, 0.0f, 40.0f, 0.0f};
    auto eq = Made(values);
    const int tail = eq->GetTailSize();
    EXPECT_GT(tail, 44100) << "a narrow +40 dB peak rings for seconds";
    EXPECT_LT(tail, 441000);

    // Sound until the peak has settled.
    Signal out;
    for (int block = 0; block < 400; ++block)
    {
        eq->ResetTail();
        out = RunMono(*eq, Sine(n, 1000.0, kRate, 0.01f, block * n));
    }
    const float level = Peak(out);
    EXPECT_NEAR(level, 1.0f, 0.05f) << "+40 dB on 0.01";

    // Silent blocks as the plug-in core sends them, beside a copy that
    // processes zeros.
    std::unique_ptr<IFilter> reference(eq->Clone());
    int soundingBlocks = 0;
    float lastSounding = level;
    bool sounding = true;
    while (sounding)
    {
        bool answer = false;
        const Signal silent = RunSilent(*eq, 1, n, answer)[0];
        const Signal zeros = RunMono(*reference, Signal(n, 0.0f));
        if (!answer)
        {
            EXPECT_TRUE(SameSignal(silent, Signal(n, 0.0f)));
            sounding = false;
            break;
        }
        ASSERT_TRUE(SameSignal(silent, zeros)) << "silent block " << soundingBlocks;
        lastSounding = silent.back();
        ++soundingBlocks;
        ASSERT_LT(soundingBlocks, 1000);
    }
    EXPECT_EQ(soundingBlocks, (tail + n - 1) / n);
    EXPECT_LT(std::fabs(lastSounding), 1e-6f * level);
    for (int block = 0; block < 3; ++block)
    {
        bool answer = true;
        EXPECT_TRUE(SameSignal(RunSilent(*eq, 1, n, answer)[0], Signal(n, 0.0f)));
        EXPECT_FALSE(answer);
    }

    // The same peak at 20 Hz would ring for longer than the cap.
    auto low = Made({0.0f, 20.0f, 0.01f, 0.0f, 40.0f, 0.0f});
    EXPECT_EQ(low->GetTailSize(), static_cast<int>(CBrannelEQ::kMaxTailSeconds * kRate));
    auto low96 = Made({0.0f, 20.0f, 0.01f, 0.0f, 40.0f, 0.0f}, 96000.0);
    EXPECT_EQ(low96->GetTailSize(), static_cast<int>(CBrannelEQ::kMaxTailSeconds * 96000.0));

    // Ordinary settings ring for a few milliseconds; no rate, no tail.
    auto ordinary = Made(Defaults());
    EXPECT_GT(ordinary->GetTailSize(), 0);
    EXPECT_LT(ordinary->GetTailSize(), 4096);
    CBrannelEQ fresh;
    EXPECT_EQ(fresh.GetTailSize(), 0);
}

TEST(Equaliser, SkipForgetsTheSectionsHistory)
{
    auto eq = Made({0.0f, 1000.0f, 1.0f, 12.0f, 12.0f, 12.0f});
    RunMono(*eq, Noise(64, 40));
    eq->Skip(0);
    EXPECT_NE(eq->GetPeak().GetSection().y1, 0.0);
    eq->Skip(64);
    EXPECT_EQ(eq->GetLowShelf().GetSection().y1, 0.0);
    EXPECT_EQ(eq->GetPeak().GetSection().x1, 0.0);
    EXPECT_EQ(eq->GetHighShelf().GetSection().y2, 0.0);
}

TEST(Equaliser, InitWithoutResetKeepsTheParameters)
{
    auto eq = Made({0.0f, 2000.0f, 1.0f, 0.0f, 6.0f, 0.0f});
    RunMono(*eq, Noise(64, 41));
    const float omega = eq->GetPeak().GetCurrent().omega;
    eq->Init(nullptr, false, kRate);
    EXPECT_EQ(eq->GetPeak().GetCurrent().omega, omega);
    EXPECT_EQ(eq->GetPeak().GetSection().y1, 0.0) << "the history is cleared";
    eq->Init(nullptr, true, kRate);
    EXPECT_EQ(eq->GetPeak().GetCurrent().omega, Omega(650.0));
}

// A rate that changes while the stream goes on: every section keeps its
// history and takes the coefficients, band limits, tail and curves of an
// equaliser started at the new rate with the same settings; every curve's
// flag is raised. The high shelf (30 kHz) lies above half of 44.1 kHz and
// below half of 96 kHz.
TEST(Equaliser, ChangeSampleRateKeepsTheHistoryAndPlaysAsIfStartedAtTheNewRate)
{
    const std::vector<float> settings = {3.0f, 15000.0f, 2.0f, 6.0f, -4.0f, 9.0f};
    const std::pair<double, double> changes[] = {{44100.0, 96000.0}, {96000.0, 44100.0}};
    for (const auto& [from, to] : changes)
    {
        SCOPED_TRACE(std::to_string(from) + " Hz to " + std::to_string(to) + " Hz");
        auto eq = Made(settings, from);
        RunMono(*eq, Noise(256, 42));
        const CBiquadFilter* sections[] = {&eq->GetLowShelf(), &eq->GetPeak(), &eq->GetHighShelf()};
        std::vector<CBiquadSection> history;
        for (const CBiquadFilter* section : sections)
            history.push_back(section->GetSection());
        eq->UpdateOutputData();
        ClearCurveDirtyFlags(*eq);

        eq->ChangeSampleRate(to, ToValues(settings));
        auto fresh = Made(settings, to);
        const CBiquadFilter* freshSections[] = {&fresh->GetLowShelf(), &fresh->GetPeak(), &fresh->GetHighShelf()};
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE("section " + std::to_string(i));
            const CBiquadSection& s = sections[i]->GetSection();
            const CBiquadSection& f = freshSections[i]->GetSection();
            EXPECT_EQ(s.inputCoeff0, f.inputCoeff0);
            EXPECT_EQ(s.inputCoeff1, f.inputCoeff1);
            EXPECT_EQ(s.inputCoeff2, f.inputCoeff2);
            EXPECT_EQ(s.outputCoeff1, f.outputCoeff1);
            EXPECT_EQ(s.outputCoeff2, f.outputCoeff2);
            EXPECT_EQ(s.x1, history[i].x1);
            EXPECT_EQ(s.x2, history[i].x2);
            EXPECT_EQ(s.y1, history[i].y1);
            EXPECT_EQ(s.y2, history[i].y2);
            EXPECT_NE(s.y1, 0.0);
        }
        EXPECT_EQ(eq->GetTailSize(), fresh->GetTailSize());

        eq->UpdateOutputData();
        fresh->UpdateOutputData();
        EXPECT_EQ(CurveDirtyFlags(*eq), std::vector<bool>(CBrannelEQ::kCurveCount, true));
        for (int c = 0; c < CBrannelEQ::kCurveCount; ++c)
            for (const float frequency : {30.0f, 1000.0f, 15000.0f, 21000.0f})
                EXPECT_EQ(eq->GetCurveFunctions().GetValue(c).GetValue(frequency),
                          fresh->GetCurveFunctions().GetValue(c).GetValue(frequency))
                    << "curve " << c << " at " << frequency << " Hz";
    }
}
