// The low shelf, the high shelf and the peak: their coefficients, responses,
// ramps and descriptions.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DSPTestSupport.h"
#include "Zarvo/Audio/DSP/Filters/PeakFilter.h"
#include "Zarvo/Audio/DSP/Filters/ShelfFilters.h"
#include "Zarvo/Math/FunctionsLibrary.h"

using namespace ZarvoTest;
using Zarvo::Audio::DSP::Filters::CBiquadFilter;
using Zarvo::Audio::DSP::Filters::CBiquadSection;
using Zarvo::Audio::DSP::Filters::CHighShelfFilter;
using Zarvo::Audio::DSP::Filters::CLowShelfFilter;
using Zarvo::Audio::DSP::Filters::CPeakFilter;

namespace
{

constexpr double kPi = 3.14159265358979323846;

template <class F> std::unique_ptr<F> MadeFilter(std::initializer_list<float> values, double rate = kRate)
{
    auto filter = std::make_unique<F>();
    filter->Init(nullptr, true, rate);
    filter->SetParams(Values(values));
    return filter;
}

float GainAt(const CBiquadFilter& filter, float frequency)
{
    return filter.GetCurveFunctions().GetValue(CBiquadFilter::kGainCurve).GetValue(frequency);
}

// The shelving formulas of the usual biquad cookbook with shelf slope S = 1,
// in long double, normalised as the sections store them.
CBiquadSection CookbookShelf(bool high, double frequency, double gain, double rate)
{
    const long double A = std::pow(10.0L, gain / 40.0L);
    const long double w = 2.0L * kPi * frequency / rate;
    const long double S = 1.0L;
    const long double alpha = std::sin(w) / 2.0L * std::sqrt((A + 1.0L / A) * (1.0L / S - 1.0L) + 2.0L);
    const long double c = std::cos(w);
    const long double k = 2.0L * std::sqrt(A) * alpha;
    long double b0, b1, b2, a0, a1, a2;
    if (high)
    {
        b0 = A * ((A + 1) + (A - 1) * c + k);
        b1 = -2 * A * ((A - 1) + (A + 1) * c);
        b2 = A * ((A + 1) + (A - 1) * c - k);
        a0 = (A + 1) - (A - 1) * c + k;
        a1 = 2 * ((A - 1) - (A + 1) * c);
        a2 = (A + 1) - (A - 1) * c - k;
    }
    else
    {
        b0 = A * ((A + 1) - (A - 1) * c + k);
        b1 = 2 * A * ((A - 1) - (A + 1) * c);
        b2 = A * ((A + 1) - (A - 1) * c - k);
        a0 = (A + 1) + (A - 1) * c + k;
        a1 = -2 * ((A - 1) + (A + 1) * c);
        a2 = (A + 1) + (A - 1) * c - k;
    }
    return {static_cast<double>(b0 / a0),
            static_cast<double>(b1 / a0),
            static_cast<double>(b2 / a0),
            static_cast<double>(-a1 / a0),
            static_cast<double>(-a2 / a0),
            0.0,
            0.0,
            0.0,
            0.0};
}

::testing::AssertionResult CloseSections(const CBiquadSection& a, const CBiquadSection& b, double tolerance)
{
    const double av[] = {a.inputCoeff0, a.inputCoeff1, a.inputCoeff2, a.outputCoeff1, a.outputCoeff2};
    const double bv[] = {b.inputCoeff0, b.inputCoeff1, b.inputCoeff2, b.outputCoeff1, b.outputCoeff2};
    for (int i = 0; i < 5; ++i)
    {
        if (!(std::fabs(av[i] - bv[i]) <= tolerance * (1.0 + std::fabs(bv[i]))))
            return ::testing::AssertionFailure() << "coefficient " << i << ": " << av[i] << " vs " << bv[i];
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(ShelfFilters, CoefficientsAreTheSlopeOneShelvingFormulas)
{
    // The frequency and the gain pass through single precision (omega and
    // sqrt(A) are floats), hence the tolerance.
    for (double frequency : {10.0, 100.0, 459.6, 3000.0, 15000.0, 22000.0})
    {
        for (double gain : {-40.0, -12.0, 0.0, 3.0, 12.0, 40.0})
        {
            const auto low =
                MadeFilter<CLowShelfFilter>({static_cast<float>(frequency), static_cast<float>(gain)});
            const auto high =
                MadeFilter<CHighShelfFilter>({static_cast<float>(frequency), static_cast<float>(gain)});
            EXPECT_TRUE(CloseSections(low->GetSection(), CookbookShelf(false, frequency, gain, kRate), 1e-5))
                << "low " << frequency << " Hz " << gain << " dB";
            EXPECT_TRUE(CloseSections(high->GetSection(), CookbookShelf(true, frequency, gain, kRate), 1e-5))
                << "high " << frequency << " Hz " << gain << " dB";
        }
    }
}

TEST(ShelfFilters, ReachTheirGainOnTheirPlateauAndUnityOnTheOtherSide)
{
    for (float gain : {-24.0f, -6.0f, 12.0f, 40.0f})
    {
        const auto low = MadeFilter<CLowShelfFilter>({1000.0f, gain});
        const auto high = MadeFilter<CHighShelfFilter>({1000.0f, gain});
        low->UpdateCurves();
        high->UpdateCurves();
        EXPECT_NEAR(dB(GainAt(*low, 0.0f)), gain, 1e-4) << gain;
        EXPECT_NEAR(dB(GainAt(*low, 22050.0f)), 0.0, 1e-4) << gain;
        EXPECT_NEAR(dB(GainAt(*high, 0.0f)), 0.0, 1e-4) << gain;
        EXPECT_NEAR(dB(GainAt(*high, 22050.0f)), gain, 1e-4) << gain;
        // Half the gain at the shelf frequency.
        EXPECT_NEAR(dB(GainAt(*low, 1000.0f)), gain / 2.0, 1e-3) << gain;
        EXPECT_NEAR(dB(GainAt(*high, 1000.0f)), gain / 2.0, 1e-3) << gain;
    }
}

TEST(PeakFilter, ReachesItsGainAtTheCentreFrequency)
{
    for (float frequency : {50.0f, 650.0f, 5000.0f, 16000.0f})
    {
        for (float bandwidth : {0.01f, 1.0f, 5.0f})
        {
            for (float gain : {-40.0f, -3.0f, 9.0f, 40.0f})
            {
                const auto peak = MadeFilter<CPeakFilter>({frequency, bandwidth, gain});
                peak->UpdateCurves();
                EXPECT_NEAR(GainAt(*peak, frequency) / std::pow(10.0, gain / 20.0), 1.0, 1e-4)
                    << frequency << " Hz " << bandwidth << " oct " << gain << " dB";
            }
        }
    }
}

TEST(PeakFilter, CoefficientsUseTheBandwidthLinearlyInTheDamping)
{
    const auto peak = MadeFilter<CPeakFilter>({1000.0f, 2.0f, 6.0f});
    const double w = static_cast<double>(static_cast<float>(6.283185307179586 / kRate * 1000.0));
    const double A = static_cast<double>(Math::FunctionsLibrary::FromdB(3.0f));
    const double alpha = 1.0 * std::sin(w);
    const double r = 1.0 / (1.0 + alpha / A);
    const CBiquadSection& s = peak->GetSection();
    EXPECT_EQ(s.inputCoeff0, (1.0 + alpha * A) * r);
    EXPECT_EQ(s.inputCoeff1, -2.0 * std::cos(w) * r);
    EXPECT_EQ(s.inputCoeff2, (1.0 - alpha * A) * r);
    EXPECT_EQ(s.outputCoeff1, -s.inputCoeff1);
    EXPECT_EQ(s.outputCoeff2, (alpha / A - 1.0) * r);
}

TEST(BiquadSections, AtZeroDecibelsPassTheSignalUpToRounding)
{
    std::vector<std::unique_ptr<CBiquadFilter>> sections;
    sections.push_back(MadeFilter<CLowShelfFilter>({300.0f, 0.0f}));
    sections.push_back(MadeFilter<CHighShelfFilter>({3000.0f, 0.0f}));
    sections.push_back(MadeFilter<CPeakFilter>({1000.0f, 1.0f, 0.0f}));
    // The defaults after Init with reset are flat too.
    auto byDefault = std::make_unique<CPeakFilter>();
    byDefault->Init(nullptr, true, kRate);
    sections.push_back(std::move(byDefault));
    const Signal in = Noise(4096, 11);
    for (auto& section : sections)
    {
        const Signal out = RunMono(*section, in);
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_NEAR(out[i], in[i], 1e-6) << section->GetInfo().GetName() << " sample " << i;
    }
}

TEST(BiquadSections, AGainRampEndsAtTheValuesOfItsTarget)
{
    const int n = 512;
    const float step = 80.0f / n;
    auto low = MadeFilter<CLowShelfFilter>({200.0f, -40.0f});
    auto ramp = Variations({{200.0f, -40.0f}, {0.0f, step}});
    RunMono(*low, Noise(n, 5), ramp.get());
    const auto target = MadeFilter<CLowShelfFilter>({200.0f, 40.0f});
    EXPECT_NEAR(low->GetCurrent().sqrtA / target->GetCurrent().sqrtA, 1.0, 1e-4);
    EXPECT_EQ(low->GetCurrent().omega, target->GetCurrent().omega);
    EXPECT_TRUE(CloseSections(low->GetSection(), target->GetSection(), 1e-3));

    auto peak = MadeFilter<CPeakFilter>({2000.0f, 1.0f, -40.0f});
    auto peakRamp = Variations({{2000.0f, 1.0f, -40.0f}, {0.0f, 0.0f, step}});
    RunMono(*peak, Noise(n, 6), peakRamp.get());
    const auto peakTarget = MadeFilter<CPeakFilter>({2000.0f, 1.0f, 40.0f});
    EXPECT_NEAR(peak->GetCurrent().A / peakTarget->GetCurrent().A, 1.0, 1e-4);
    EXPECT_TRUE(CloseSections(peak->GetSection(), peakTarget->GetSection(), 1e-3));
}

TEST(BiquadSections, FrequencyAndBandwidthRampsMoveLinearlyAndSetTheCurveFlags)
{
    auto peak = MadeFilter<CPeakFilter>({500.0f, 1.0f, 6.0f});
    peak->UpdateCurves();
    for (int i = 0; i < 3; ++i)
        peak->GetCurveDirtyFlags().GetAt(i).ClearDirty();
    auto ramp = Variations({{500.0f, 1.0f, 6.0f}, {1.0f, 0.002f, 0.0f}});
    const Signal out = RunMono(*peak, Noise(1000, 8), ramp.get());
    EXPECT_TRUE(AllFinite(out));
    const auto target = MadeFilter<CPeakFilter>({1500.0f, 3.0f, 6.0f});
    EXPECT_NEAR(peak->GetCurrent().omega / target->GetCurrent().omega, 1.0, 1e-4);
    EXPECT_NEAR(peak->GetCurrent().halfBandwidth, 1.5f, 1e-4);
    peak->UpdateCurves();
    EXPECT_TRUE(peak->GetCurveDirtyFlags().GetAt(0).IsDirty());
    EXPECT_TRUE(peak->GetCurveDirtyFlags().GetAt(2).IsDirty());
}

TEST(ShelfFilters, StayFiniteFromTenHertzToJustBelowHalfTheRate)
{
    for (float frequency : {10.0f, 22000.0f})
    {
        for (float gain : {-40.0f, 40.0f})
        {
            auto low = MadeFilter<CLowShelfFilter>({frequency, gain});
            auto high = MadeFilter<CHighShelfFilter>({frequency, gain});
            EXPECT_LT(low->GetCurrent().omega, static_cast<float>(kPi));
            for (CBiquadFilter* section :
                 {static_cast<CBiquadFilter*>(low.get()), static_cast<CBiquadFilter*>(high.get())})
            {
                const CBiquadSection& s = section->GetSection();
                EXPECT_TRUE(std::isfinite(s.inputCoeff0) && std::isfinite(s.inputCoeff1) &&
                            std::isfinite(s.inputCoeff2) && std::isfinite(s.outputCoeff1) &&
                            std::isfinite(s.outputCoeff2));
                EXPECT_TRUE(AllFinite(RunMono(*section, Noise(44100, 9))));
            }
        }
    }
}

TEST(BiquadSections, DescribeThemselvesAndTheirParameters)
{
    struct SParam
    {
        const char* name;
        const char* unit;
        float min, max, defaultValue;
    };
    struct SCase
    {
        std::unique_ptr<Zarvo::Audio::DSP::IFilter> filter;
        const char* name;
        std::vector<SParam> params;
    };
    SCase cases[3];
    cases[0] = {std::make_unique<CLowShelfFilter>(),
                "Low Shelf Filter",
                {{"Frequency", "Hz", 10, 22000, 500}, {"Gain", "dB", -40, 40, 0}}};
    cases[1] = {std::make_unique<CHighShelfFilter>(),
                "High Shelf Filter",
                {{"Frequency", "Hz", 10, 22000, 500}, {"Gain", "dB", -40, 40, 0}}};
    cases[2] = {std::make_unique<CPeakFilter>(),
                "Peak Filter",
                {{"Frequency", "Hz", 20, 16000, 500},
                 {"Bandwidth", "Octave", 0.01f, 5, 1},
                 {"Gain", "dB", -40, 40, 0}}};
    for (const SCase& c : cases)
    {
        EXPECT_STREQ(c.filter->GetInfo().GetName(), c.name);
        EXPECT_STREQ(c.filter->GetInfo().GetVersion(), "1.0");
        const IParamInfos& infos = c.filter->GetInputParamInfos();
        ASSERT_EQ(infos.GetCount(), static_cast<int>(c.params.size())) << c.name;
        for (size_t i = 0; i < c.params.size(); ++i)
        {
            const auto& info = infos.GetAt(static_cast<int>(i));
            EXPECT_EQ(info.GetType(), 2);
            EXPECT_STREQ(info.GetName(), c.params[i].name);
            EXPECT_STREQ(info.GetUnit(), c.params[i].unit);
            EXPECT_EQ(info.GetMin(), c.params[i].min);
            EXPECT_EQ(info.GetMax(), c.params[i].max);
            EXPECT_EQ(info.GetDefault(), c.params[i].defaultValue);
            char* text = nullptr;
            info.GetValueToText().ToText(text, 1.234f);
            EXPECT_STREQ(text, "1.23");
            delete[] text;
        }
        EXPECT_TRUE(c.filter->GetSetupParamInfos().GetCount() == 0);
        EXPECT_EQ(c.filter->GetOutputParamInfos().GetCount(), 0);
    }
}
