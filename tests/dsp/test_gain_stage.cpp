// The gain stage: factors, ramps, curves and description.

#include <gtest/gtest.h>

#include <memory>

#include "DSPTestSupport.h"
#include "Zarvo/Audio/DSP/Filters/Gain.h"
#include "Zarvo/Math/FunctionsLibrary.h"

using namespace ZarvoTest;
using Zarvo::Audio::DSP::Filters::CGain;
namespace FL = Zarvo::Math::FunctionsLibrary;

namespace
{

std::unique_ptr<CGain> MadeStage(float gain)
{
    auto stage = std::make_unique<CGain>();
    stage->Init(nullptr, true, 44100.0);
    stage->SetParams(Values({gain}));
    return stage;
}

} // namespace

TEST(GainStage, MultipliesBySingleFactorsFromDecibels)
{
    struct SCase
    {
        float gain;
        float factor;
    };
    const SCase cases[] = {{0.0f, 1.0f}, {-60.0f, 0.001f}, {60.0f, 1000.0f}, {-6.0f, FL::FromdB(-6.0f)}};
    const Signal in = Noise(64, 3);
    for (const SCase& c : cases)
    {
        auto stage = MadeStage(c.gain);
        EXPECT_EQ(stage->GetGain(), FL::FromdB(c.gain));
        EXPECT_NEAR(stage->GetGain(), c.factor, c.factor * 1e-6) << c.gain;
        const Signal out = RunMono(*stage, in);
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_EQ(out[i], in[i] * stage->GetGain()) << c.gain << ", sample " << i;
    }
    // 0 dB copies exactly.
    auto unity = MadeStage(0.0f);
    EXPECT_TRUE(SameSignal(RunMono(*unity, in), in));
}

TEST(GainStage, RampsLinearlyInDecibelsAcrossTheBlock)
{
    auto stage = MadeStage(0.0f);
    auto ramp = Variations({{-20.0f}, {0.01f}});
    const Signal out = RunMono(*stage, Signal(1000, 1.0f), ramp.get());
    EXPECT_EQ(out[0], FL::FromdB(-20.0f));
    EXPECT_NEAR(out[0], 0.1f, 1e-7);
    EXPECT_NEAR(out[1] / out[0], FL::FromdB(0.01f), 1e-6);
    EXPECT_NEAR(stage->GetGain() / FL::FromdB(-10.0f), 1.0, 1e-4);

    // A third entry moves the step: the gain changes by 0.01, 0.03, 0.06 dB ...
    auto curved = MadeStage(0.0f);
    auto secondOrder = Variations({{0.0f}, {0.01f}, {0.02f}, {5.0f}});
    const Signal bent = RunMono(*curved, Signal(4, 1.0f), secondOrder.get());
    EXPECT_EQ(bent[0], 1.0f);
    EXPECT_NEAR(dB(bent[1]), 0.03, 1e-5);
    EXPECT_NEAR(dB(bent[2]), 0.08, 1e-5);
    EXPECT_NEAR(dB(bent[3]), 0.15, 1e-5);
}

TEST(GainStage, IgnoresValueVectorsOfAnotherLength)
{
    auto stage = MadeStage(6.0f);
    stage->SetParams(Values({1.0f, 2.0f}));
    stage->SetParams(Values({}));
    EXPECT_EQ(stage->GetGain(), FL::FromdB(6.0f));

    // Variation entries of another length keep their gain value.
    auto ramp = Variations({{1.0f, 2.0f}, {}});
    EXPECT_TRUE(SameSignal(RunMono(*stage, {1.0f, 1.0f}, ramp.get()), {FL::FromdB(6.0f), FL::FromdB(6.0f)}));

    // No sample rate yet: SetParams does nothing.
    CGain fresh;
    fresh.SetParams(Values({12.0f}));
    EXPECT_EQ(fresh.GetGain(), 0.0f);
}

TEST(GainStage, CurvesAreTheFlatGainAndAZeroPhase)
{
    auto stage = MadeStage(12.0f);
    Zarvo::Core::IDirty& gainFlag = stage->GetCurveDirtyFlags().GetAt(CGain::kGainCurve);
    Zarvo::Core::IDirty& phaseFlag = stage->GetCurveDirtyFlags().GetAt(CGain::kPhaseCurve);
    EXPECT_TRUE(gainFlag.IsDirty()) << "Init brings the curve up to date";
    stage->UpdateCurves();
    const auto& gain = stage->GetCurveFunctions().GetValue(CGain::kGainCurve);
    const auto& phase = stage->GetCurveFunctions().GetValue(CGain::kPhaseCurve);
    for (float f : {20.0f, 1000.0f, 22000.0f})
    {
        EXPECT_EQ(gain.GetValue(f), FL::FromdB(12.0f));
        EXPECT_EQ(phase.GetValue(f), 0.0f);
    }
    gainFlag.ClearDirty();
    stage->UpdateCurves();
    EXPECT_FALSE(gainFlag.IsDirty());
    EXPECT_FALSE(phaseFlag.IsDirty());
    stage->SetParams(Values({-3.0f}));
    stage->UpdateCurves();
    EXPECT_TRUE(gainFlag.IsDirty());
    EXPECT_FALSE(phaseFlag.IsDirty());
}

TEST(GainStage, ACopyKeepsTheGainAndHasItsOwnCurves)
{
    auto stage = MadeStage(-9.0f);
    stage->UpdateCurves();
    std::unique_ptr<Zarvo::Audio::DSP::IFilter> copy(stage->Clone());
    auto& clone = dynamic_cast<CGain&>(*copy);
    EXPECT_EQ(clone.GetGain(), stage->GetGain());
    EXPECT_EQ(clone.GetCurveFunctions().GetValue(0).GetValue(100.0f), 0.0f);
    EXPECT_FALSE(clone.GetCurveDirtyFlags().GetAt(0).IsDirty());
    clone.UpdateCurves();
    EXPECT_EQ(clone.GetCurveFunctions().GetValue(0).GetValue(100.0f), FL::FromdB(-9.0f));
    EXPECT_TRUE(clone.GetCurveDirtyFlags().GetAt(0).IsDirty());
}

TEST(GainStage, DescribesItsParameterWithASignAndOneDecimal)
{
    CGain stage;
    EXPECT_STREQ(stage.GetInfo().GetName(), "Gain");
    EXPECT_STREQ(stage.GetInfo().GetVersion(), "1");
    ASSERT_EQ(stage.GetInputParamInfos().GetCount(), 1);
    const auto& info = stage.GetInputParamInfos().GetAt(0);
    EXPECT_STREQ(info.GetName(), "Gain");
    EXPECT_STREQ(info.GetUnit(), "dB");
    EXPECT_EQ(info.GetMin(), -60.0f);
    EXPECT_EQ(info.GetMax(), 60.0f);
    EXPECT_EQ(info.GetDefault(), 0.0f);
    struct SText
    {
        float value;
        const char* text;
    };
    for (const SText& t :
         {SText{3.0f, "+3.0"}, SText{-3.0f, "-3.0"}, SText{0.0f, "+0.0"}, SText{59.96f, "+60.0"}})
    {
        char* text = nullptr;
        info.GetValueToText().ToText(text, t.value);
        EXPECT_STREQ(text, t.text);
        delete[] text;
    }
    ASSERT_EQ(stage.GetCurveInfos().GetCount(), 2);
    EXPECT_STREQ(stage.GetCurveInfos().GetAt(0).GetName(), "Frequency Response (Gain)");
    EXPECT_STREQ(stage.GetCurveInfos().GetAt(1).GetName(), "Frequency Response (Phase)");
    EXPECT_EQ(stage.GetProcessInfo().GetInputInfos().GetCount(), 1);
    EXPECT_EQ(stage.GetProcessInfo().GetOutputInfos().GetCount(), 1);
}
