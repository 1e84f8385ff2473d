// The stereo-from-mono wrapper, with the equaliser and with a recording
// filter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BrannelEQ/BrannelEQ.h"
#include "DSPTestSupport.h"
#include "RecordingFilter.h"
#include "Zarvo/Audio/DSP/StereoFromMonoFilter.h"

using namespace ZarvoTest;
using PluginsFilters::CBrannelEQ;

namespace
{

using CStereoEQ = TStereoFromMonoFilter<CBrannelEQ>;
using CStereoRecorder = TStereoFromMonoFilter<CRecordingFilter>;

CParamsValues Settings(std::vector<float> values)
{
    return CParamsValues(static_cast<int>(values.size()), values.data());
}

std::unique_ptr<CStereoEQ> MadeStereo(std::vector<float> values)
{
    auto stereo = std::make_unique<CStereoEQ>();
    stereo->Init(nullptr, true, kRate);
    stereo->SetParams(Settings(values));
    return stereo;
}

} // namespace

TEST(StereoWrapper, DescribesTheInputsOnceAndTheCurvesTwice)
{
    CStereoEQ stereo;
    EXPECT_STREQ(stereo.GetInfo().GetName(), "BrannelEQ");
    EXPECT_EQ(&stereo.GetInputParamInfos(), &stereo.GetLeft().GetInputParamInfos());
    EXPECT_EQ(stereo.GetInputParamInfos().GetCount(), 6);
    EXPECT_EQ(stereo.GetSetupParamInfos().GetCount(), 0);
    EXPECT_EQ(stereo.GetOutputParamInfos().GetCount(), 0);
    EXPECT_EQ(stereo.GetOutputValues().GetCount(), 0);
    EXPECT_EQ(&stereo.GetLegacyPresets(), &stereo.GetLeft().GetLegacyPresets());

    const ICurveInfos& curves = stereo.GetCurveInfos();
    ASSERT_EQ(curves.GetCount(), 12);
    EXPECT_STREQ(curves.GetAt(0).GetName(), "Frequency Response (Gain) (L)");
    EXPECT_STREQ(curves.GetAt(5).GetName(), "Frequency Response (Phase) (L)");
    EXPECT_STREQ(curves.GetAt(6).GetName(), "Frequency Response (Gain) (R)");
    EXPECT_STREQ(curves.GetAt(9).GetName(), "Mid Frequency Response (Gain dB) (R)");
    EXPECT_STREQ(curves.GetAt(9).GetYInfo().GetUnit(), "dB");
    EXPECT_EQ(stereo.GetCurveFunctions().GetCount(), 12);
    EXPECT_EQ(stereo.GetCurveDirtyFlags().GetCount(), 12);

    const IProcessInfo& info = stereo.GetProcessInfo();
    ASSERT_EQ(info.GetInputInfos().GetCount(), 2);
    ASSERT_EQ(info.GetOutputInfos().GetCount(), 2);
    EXPECT_STREQ(info.GetInputInfos().GetAt(1).GetName(), "In");
    EXPECT_STREQ(info.GetOutputInfos().GetAt(1).GetName(), "Out");
    EXPECT_EQ(stereo.GetOutputDataSync(), nullptr);
    EXPECT_EQ(stereo.GetLatency(), 0);

    // Renaming a mono curve afterwards does not rename the stereo ones.
    auto& monoCurve =
        dynamic_cast<DataModel::Objects::CCurveInfo&>(stereo.GetLeft().GetCurveInfos().GetAt(0));
    monoCurve.SetName("Renamed");
    EXPECT_STREQ(curves.GetAt(0).GetName(), "Frequency Response (Gain) (L)");
}

TEST(StereoWrapper, ProcessesBothChannelsWithTheSameSettings)
{
    auto stereo = MadeStereo({-3.0f, 1200.0f, 2.0f, 6.0f, -9.0f, 4.0f});
    const Signal in = Noise(512, 1);
    Channels out = RunBlock(*stereo, Channels{in, in});
    EXPECT_TRUE(SameSignal(out[0], out[1]));

    // The same record of changes reaches both.
    const std::vector<float> from = {-3.0f, 1200.0f, 2.0f, 6.0f, -9.0f, 4.0f};
    auto ramp = Variations({from, {0.01f, 2.0f, 0.001f, -0.02f, 0.03f, 0.0f}});
    out = RunBlock(*stereo, Channels{in, in}, ramp.get());
    EXPECT_TRUE(SameSignal(out[0], out[1]));

    // And matches a mono equaliser given the same calls.
    CBrannelEQ mono;
    mono.Init(nullptr, true, kRate);
    mono.SetParams(Settings(from));
    RunMono(mono, in);
    EXPECT_TRUE(SameSignal(RunMono(mono, in, ramp.get()), out[0]));
}

TEST(StereoWrapper, KeepsTheChannelsApart)
{
    auto stereo = MadeStereo({0.0f, 800.0f, 1.0f, 12.0f, 12.0f, 12.0f});
    const Channels out = RunBlock(*stereo, Channels{Noise(512, 2), Signal(512, 0.0f)});
    EXPECT_GT(Peak(out[0]), 0.1f);
    EXPECT_TRUE(SameSignal(out[1], Signal(512, 0.0f)));
    const Channels next = RunBlock(*stereo, Channels{Signal(512, 0.0f), Signal(512, 0.0f)});
    EXPECT_GT(Peak(next[0]), 0.0f) << "the left copy rings on";
    EXPECT_TRUE(SameSignal(next[1], Signal(512, 0.0f)));
}

TEST(StereoWrapper, RunsSilentBlocksOnBothCopiesAndAnswersEither)
{
    CStereoRecorder stereo;
    stereo.Init(nullptr, true, kRate);
    stereo.GetLeft().ownTail = 0;
    stereo.GetRight().ownTail = 100;
    EXPECT_EQ(stereo.GetTailSize(), 100);
    stereo.GetRight().SetLatency(7);
    stereo.GetLeft().SetLatency(3);
    EXPECT_EQ(stereo.GetLatency(), 7);

    stereo.ResetTail();
    bool answer = false;
    RunSilent(stereo, 2, 64, answer);
    EXPECT_TRUE(answer) << "the right copy still sounds";
    EXPECT_EQ(stereo.GetLeft().calls.back(), "Skip");
    EXPECT_EQ(stereo.GetRight().calls.back(), "Process");
    RunSilent(stereo, 2, 64, answer);
    EXPECT_TRUE(answer);
    RunSilent(stereo, 2, 64, answer);
    EXPECT_FALSE(answer);

    stereo.GetLeft().ownTail = 1000;
    stereo.ResetTail();
    stereo.GetLeft().calls.clear();
    stereo.GetRight().calls.clear();
    RunSilent(stereo, 2, 64, answer);
    EXPECT_TRUE(answer);
    EXPECT_EQ(stereo.GetRight().calls, (std::vector<std::string>{"ProcessEmptyInput", "Process"}))
        << "the right copy is called whatever the left answered";
}

TEST(StereoWrapper, HandsEveryCallToTheLeftThenTheRightCopy)
{
    CStereoRecorder stereo;
    stereo.Init(nullptr, false, 48000.0);
    stereo.SetParams(Values({1.0f, 2.0f}));
    stereo.Skip(32);
    stereo.ResetTail();
    stereo.UpdateOutputData();
    const std::vector<std::string> expected = {
        "Setup",     "ResetTail", "ResetState", "UpdateOutputValues", "UpdateCurves",
        "SetParams", "Skip",      "ResetTail",  "UpdateOutputValues", "UpdateCurves"};
    EXPECT_EQ(stereo.GetLeft().calls, expected);
    EXPECT_EQ(stereo.GetRight().calls, expected);
    EXPECT_EQ(stereo.GetRight().params, (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(stereo.GetRight().GetSampleRate(), 48000.0);

    // Process: channel 0 to the left copy, channel 1 to the right one.
    stereo.GetLeft().offset = 10.0f;
    stereo.GetRight().offset = 20.0f;
    const Channels out = RunBlock(stereo, Channels{{1.0f}, {2.0f}});
    EXPECT_EQ(out[0][0], 11.0f);
    EXPECT_EQ(out[1][0], 22.0f);
    EXPECT_EQ(stereo.GetLeft().processInputCounts.back(), 1);
}

TEST(StereoWrapper, ClearingFlagCPlusIClearsTheRightCopysFlagI)
{
    auto stereo = MadeStereo({0.0f, 1000.0f, 1.0f, 3.0f, 3.0f, 3.0f});
    IDirtyFlags& flags = stereo->GetCurveDirtyFlags();
    const int c = CBrannelEQ::kCurveCount;
    for (int i = 0; i < c; ++i)
    {
        ASSERT_TRUE(stereo->GetRight().GetCurveDirtyFlags().GetAt(i).IsDirty());
        flags.GetAt(c + i).ClearDirty();
        EXPECT_FALSE(stereo->GetRight().GetCurveDirtyFlags().GetAt(i).IsDirty()) << i;
        EXPECT_TRUE(stereo->GetLeft().GetCurveDirtyFlags().GetAt(i).IsDirty()) << i;
        flags.GetAt(i).ClearDirty();
        EXPECT_FALSE(stereo->GetLeft().GetCurveDirtyFlags().GetAt(i).IsDirty()) << i;
    }
    // Curve functions: the left copy's, then the right one's.
    EXPECT_EQ(&stereo->GetCurveFunctions().GetValue(2), &stereo->GetLeft().GetCurveFunctions().GetValue(2));
    EXPECT_EQ(&stereo->GetCurveFunctions().GetValue(c + 2),
              &stereo->GetRight().GetCurveFunctions().GetValue(2));
    stereo->UpdateOutputData();
    EXPECT_EQ(&stereo->GetCurveFunctions().GetValue(c + 5),
              &stereo->GetRight().GetCurveFunctions().GetValue(5));
}

TEST(StereoWrapper, ACloneReadsItsOwnCopiesAndEvolvesApart)
{
    auto stereo = MadeStereo({0.0f, 1000.0f, 1.0f, 6.0f, 6.0f, 6.0f});
    RunBlock(*stereo, Channels{Noise(256, 3), Noise(256, 4)});
    std::unique_ptr<IFilter> clone(stereo->Clone());
    auto& copy = dynamic_cast<CStereoEQ&>(*clone);
    EXPECT_EQ(&copy.GetCurveFunctions().GetValue(0), &copy.GetLeft().GetCurveFunctions().GetValue(0));
    EXPECT_EQ(&copy.GetCurveFunctions().GetValue(6), &copy.GetRight().GetCurveFunctions().GetValue(0));
    copy.GetCurveDirtyFlags().GetAt(7).ClearDirty();
    EXPECT_FALSE(copy.GetRight().GetCurveDirtyFlags().GetAt(1).IsDirty());
    EXPECT_EQ(copy.GetProcessInfo().GetInputInfos().GetCount(), 2);
    EXPECT_STREQ(copy.GetCurveInfos().GetAt(11).GetName(), "Frequency Response (Phase) (R)");

    const Channels in = {Noise(256, 5), Noise(256, 6)};
    const Channels a = RunBlock(*stereo, in);
    const Channels b = RunBlock(copy, in);
    EXPECT_TRUE(SameSignal(a[0], b[0]));
    EXPECT_TRUE(SameSignal(a[1], b[1]));

    stereo->SetParams(Settings({0.0f, 1000.0f, 1.0f, -12.0f, 6.0f, 6.0f}));
    stereo->UpdateOutputData();
    copy.UpdateOutputData();
    EXPECT_NEAR(copy.GetCurveFunctions().GetValue(8).GetValue(30.0f), 6.0f, 0.1f);
    EXPECT_NEAR(stereo->GetCurveFunctions().GetValue(8).GetValue(30.0f), -12.0f, 0.2f);
}

TEST(StereoWrapper, AnswersTheLongerTailOfItsCopies)
{
    auto stereo = MadeStereo({0.0f, 1000.0f, 0.01f, 0.0f, 40.0f, 0.0f});
    EXPECT_EQ(stereo->GetTailSize(), stereo->GetLeft().GetTailSize());
    stereo->GetRight().SetParams(Settings({0.0f, 100.0f, 0.01f, 0.0f, 40.0f, 0.0f}));
    EXPECT_GT(stereo->GetRight().GetTailSize(), stereo->GetLeft().GetTailSize());
    EXPECT_EQ(stereo->GetTailSize(), stereo->GetRight().GetTailSize());

    // Sound on the left only: both copies run their silent blocks until the
    // longer tail has passed.
    stereo->SetParams(Settings({0.0f, 1000.0f, 1.0f, 0.0f, 12.0f, 0.0f}));
    stereo->ResetTail();
    RunBlock(*stereo, Channels{Noise(512, 7), Signal(512, 0.0f)});
    bool answer = true;
    int blocks = 0;
    while (answer && blocks < 100)
    {
        RunSilent(*stereo, 2, 512, answer);
        ++blocks;
    }
    EXPECT_FALSE(answer);
    EXPECT_EQ(blocks - 1, (stereo->GetTailSize() + 511) / 512);
}
