#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "RecordingFilter.h"
#include "Zarvo/Audio/DSP/ParamsVariations.h"

using namespace ZarvoTest;
using Zarvo::DataModel::Objects::CCurveInfo;
using Zarvo::DataModel::Objects::CParamInfo;
using Zarvo::DataModel::Objects::IParamInfo;

namespace
{

using CStrings = std::vector<std::string>;

// One output channel over a buffer of `n` samples filled with 7.0.
struct SOutput
{
    explicit SOutput(int n) : samples(static_cast<size_t>(n), 7.0f), view(samples.data(), n), set(1, &view) {}

    bool AllZero() const
    {
        for (float s : samples)
        {
            if (s != 0.0f)
                return false;
        }
        return true;
    }

    std::vector<float> samples;
    CAudioStream view;
    CAudioStreams set;
};

} // namespace

TEST(BaseFilterInit, WithResetRunsSetupDefaultsResetsAndUpdatesInOrder)
{
    CRecordingFilter filter;
    filter.Init(nullptr, true, 48000.0);

    EXPECT_EQ(filter.calls, (CStrings{"Setup", "SetParams", "ResetTail", "ResetState", "UpdateOutputValues",
                                      "UpdateCurves"}));
    EXPECT_EQ(filter.params, (std::vector<float>{650.0f, -3.0f}));
    EXPECT_EQ(filter.GetSampleRate(), 48000.0);
}

TEST(BaseFilterInit, WithoutResetKeepsTheHeldParameters)
{
    CRecordingFilter filter;
    filter.Init(nullptr, true, 44100.0);
    CParamsValues values(2);
    values.SetValue(0, 1000.0f);
    values.SetValue(1, 6.0f);
    filter.SetParams(values);
    filter.calls.clear();

    filter.Init(nullptr, false, 96000.0);

    EXPECT_EQ(filter.calls,
              (CStrings{"Setup", "ResetTail", "ResetState", "UpdateOutputValues", "UpdateCurves"}));
    EXPECT_EQ(filter.params, (std::vector<float>{1000.0f, 6.0f}));
    EXPECT_EQ(filter.GetSampleRate(), 96000.0);
}

TEST(BaseFilterInit, PassesSetupValuesOrTheSetupDefaults)
{
    CRecordingFilter plain;
    plain.Init(nullptr, true, 44100.0);
    EXPECT_TRUE(plain.setupValues.empty());

    CRecordingFilter withSetup;
    auto& setup = withSetup.GetSetupParamInfoCollection().GetVector();
    setup.SetSize(2, true);
    setup[0].SetDefault(3.0f);
    setup[1].SetDefault(-1.5f);
    withSetup.Init(nullptr, true, 44100.0);
    EXPECT_EQ(withSetup.setupValues, (std::vector<float>{3.0f, -1.5f}));

    const float given[] = {8.0f, 9.0f};
    CParamsValues values(2, given);
    withSetup.Init(&values, false, 44100.0);
    EXPECT_EQ(withSetup.setupValues, (std::vector<float>{8.0f, 9.0f}));
}

TEST(BaseFilterCopy, OwnsItsOwnDescriptions)
{
    CRecordingFilter source;
    source.GetSetupParamInfoCollection().GetVector().SetSize(1, true);
    source.GetOutputParamInfoCollection().GetVector().SetSize(1, true);
    source.SetTailSize(12);
    source.SetLatency(3);
    source.Init(nullptr, true, 22050.0);
    source.SetSilenceCount(5);

    std::unique_ptr<IFilter> copy(source.Clone());
    auto& copied = dynamic_cast<CRecordingFilter&>(*copy);
    EXPECT_EQ(copied.GetSampleRate(), 22050.0);
    EXPECT_EQ(copied.GetTailSize(), 12);
    EXPECT_EQ(copied.GetLatency(), 3);
    EXPECT_EQ(copied.GetSilenceCount(), 5);
    ASSERT_EQ(copy->GetInputParamInfos().GetCount(), 2);
    ASSERT_EQ(copy->GetCurveInfos().GetCount(), 1);
    EXPECT_EQ(copy->GetSetupParamInfos().GetCount(), 1);
    EXPECT_EQ(copy->GetOutputParamInfos().GetCount(), 1);
    EXPECT_STREQ(copy->GetInputParamInfos().GetAt(1).GetName(), "Gain");
    EXPECT_EQ(copy->GetInputParamInfos().GetAt(0).GetDefault(), 650.0f);

    dynamic_cast<IParamInfo&>(copy->GetInputParamInfos().GetAt(0)).SetName("Renamed");
    dynamic_cast<IParamInfo&>(copy->GetSetupParamInfos().GetAt(0)).SetName("Renamed");
    dynamic_cast<IParamInfo&>(copy->GetOutputParamInfos().GetAt(0)).SetName("Renamed");
    dynamic_cast<CCurveInfo&>(copy->GetCurveInfos().GetAt(0)).SetName("Renamed");

    EXPECT_STREQ(copy->GetInputParamInfos().GetAt(0).GetName(), "Renamed");
    EXPECT_STREQ(source.GetInputParamInfos().GetAt(0).GetName(), "Frequency");
    EXPECT_STREQ(source.GetSetupParamInfos().GetAt(0).GetName(), "");
    EXPECT_STREQ(source.GetOutputParamInfos().GetAt(0).GetName(), "");
    EXPECT_STREQ(source.GetCurveInfos().GetAt(0).GetName(), "Response");
}

TEST(BaseFilterDescriptions, AnswerTheSameCollectionInBothForms)
{
    CRecordingFilter filter;
    const IFilter& constFilter = filter;
    EXPECT_EQ(&constFilter.GetInputParamInfos(), &filter.GetInputParamInfos());
    EXPECT_EQ(&constFilter.GetSetupParamInfos(), &filter.GetSetupParamInfos());
    EXPECT_EQ(&constFilter.GetOutputParamInfos(), &filter.GetOutputParamInfos());
    EXPECT_EQ(&constFilter.GetCurveInfos(), &filter.GetCurveInfos());
}

TEST(BaseFilterSilence, AfterTheTailAppliesEntryZeroSkipsAndWritesSilence)
{
    CRecordingFilter filter;
    filter.Init(nullptr, true, 44100.0);
    filter.calls.clear();
    CParamsVariations variations(2, 2);
    const float start[] = {100.0f, 2.0f};
    const float step[] = {1.0f, 0.5f};
    variations.SetValues(0, CParamsValues(2, start));
    variations.SetValues(1, CParamsValues(2, step));

    SOutput output(64);
    EXPECT_FALSE(filter.ProcessEmptyInput(output.set, 64, &variations));

    EXPECT_EQ(filter.calls, (CStrings{"ProcessEmptyInput", "SetParams", "Skip"}));
    EXPECT_EQ(filter.params, (std::vector<float>{100.0f, 2.0f}));
    EXPECT_EQ(filter.skips, (std::vector<int>{64}));
    EXPECT_TRUE(output.AllZero());
    EXPECT_EQ(filter.GetSilenceCount(), 64);
}

TEST(BaseFilterSilence, CallsNoSetParamsWithoutARecordOrWithAnEmptyOne)
{
    CRecordingFilter filter;
    filter.Init(nullptr, true, 44100.0);
    filter.calls.clear();
    SOutput output(16);

    EXPECT_FALSE(filter.ProcessEmptyInput(output.set, 16, nullptr));
    CParamsVariations empty(2, 2);
    empty.SetCount(0);
    EXPECT_FALSE(filter.ProcessEmptyInput(output.set, 16, &empty));
    CParamsVariations none(0, 2);
    EXPECT_FALSE(filter.ProcessEmptyInput(output.set, 16, &none));

    EXPECT_EQ(filter.calls, (CStrings{"ProcessEmptyInput", "Skip", "ProcessEmptyInput", "Skip",
                                      "ProcessEmptyInput", "Skip"}));
}

TEST(BaseFilterSilence, ProcessesSilenceUntilTheTailHasPassed)
{
    CRecordingFilter filter(2);
    filter.SetTailSize(100);
    filter.Init(nullptr, true, 44100.0);
    filter.offset = 0.5f;
    filter.calls.clear();
    CParamsVariations variations(2, 2);

    SOutput output(64);
    EXPECT_TRUE(filter.ProcessEmptyInput(output.set, 64, &variations));
    EXPECT_EQ(filter.GetSilenceCount(), 64);
    EXPECT_TRUE(filter.ProcessEmptyInput(output.set, 64, &variations));
    EXPECT_EQ(filter.GetSilenceCount(), 128);
    EXPECT_EQ(output.samples[0], 0.5f); // the filter's own output
    EXPECT_FALSE(filter.ProcessEmptyInput(output.set, 64, &variations));
    EXPECT_TRUE(output.AllZero());

    // Silent inputs, one per input channel, n samples reading 0.0; the
    // block's variations reach Process.
    EXPECT_EQ(filter.processInputCounts, (std::vector<int>{2, 2}));
    EXPECT_EQ(filter.processCounts, (std::vector<int>{64, 64}));
    EXPECT_EQ(filter.processVariationCounts, (std::vector<int>{2, 2}));
    EXPECT_EQ(filter.firstInputSamples, (std::vector<float>{0.0f, 0.0f}));

    // Sound restarts the count.
    filter.ResetTail();
    EXPECT_TRUE(filter.ProcessEmptyInput(output.set, 64, nullptr));
}

TEST(BaseFilterSilence, FollowsTheTailOfTheDerivedFilter)
{
    CRecordingFilter filter;
    filter.ownTail = 10;
    filter.Init(nullptr, true, 44100.0);
    SOutput output(8);
    EXPECT_TRUE(filter.ProcessEmptyInput(output.set, 8, nullptr));
    EXPECT_TRUE(filter.ProcessEmptyInput(output.set, 8, nullptr));
    EXPECT_FALSE(filter.ProcessEmptyInput(output.set, 8, nullptr));
}

TEST(BaseFilterSilence, CounterSaturatesInsteadOfWrapping)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct SCase
    {
        std::int64_t before;
        std::int64_t after;
    };
    const SCase cases[] = {
        {kMax - 10, kMax - 10},
        {kMax - 64, kMax - 64},
        {kMax - 65, kMax - 1},
        {kMax, kMax},
    };
    for (const SCase& c : cases)
    {
        CRecordingFilter filter;
        filter.SetSilenceCount(c.before);
        SOutput output(64);
        EXPECT_FALSE(filter.ProcessEmptyInput(output.set, 64, nullptr));
        EXPECT_EQ(filter.GetSilenceCount(), c.after) << "from " << c.before;
    }
}

TEST(BaseFilterDefaults, AnswerSharedEmptyObjects)
{
    CRecordingFilter first;
    CRecordingFilter second;

    const IConstParamsValues& values = first.GetOutputValues();
    EXPECT_EQ(values.GetCount(), 0);
    EXPECT_EQ(values.GetValue(0), 0.0f);
    EXPECT_EQ(values.GetValue(5), 0.0f);
    EXPECT_EQ(first.GetLegacyPresets().GetCount(), 0);
    EXPECT_EQ(first.GetLegacyPresets().GetFixedCount(), 0);
    EXPECT_EQ(first.GetCurveFunctions().GetCount(), 0);
    EXPECT_EQ(first.GetCurveDirtyFlags().GetCount(), 0);
    EXPECT_EQ(first.GetOutputDataSync(), nullptr);
    EXPECT_EQ(first.GetTailSize(), 0);
    EXPECT_EQ(first.GetLatency(), 0);

    EXPECT_EQ(&values, &second.GetOutputValues());
    EXPECT_EQ(&first.GetLegacyPresets(), &second.GetLegacyPresets());
    EXPECT_EQ(&first.GetCurveFunctions(), &second.GetCurveFunctions());
    EXPECT_EQ(&first.GetCurveDirtyFlags(), &second.GetCurveDirtyFlags());
}

TEST(BaseFilterDefaults, UpdateOutputDataUpdatesValuesThenCurves)
{
    CRecordingFilter filter;
    filter.UpdateOutputData();
    EXPECT_EQ(filter.calls, (CStrings{"UpdateOutputValues", "UpdateCurves"}));
}
