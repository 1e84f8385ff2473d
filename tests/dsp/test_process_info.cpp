#include <gtest/gtest.h>

#include <climits>

#include "Zarvo/Audio/DSP/OutputDataSync.h"
#include "Zarvo/Audio/DSP/ProcessInfo.h"

using namespace Zarvo::Audio::DSP;

TEST(ProcessInfo, DefaultChannelsAreNamedInAndOut)
{
    CProcessInfo info(1, 1);
    const IProcessInfo& face = info;
    ASSERT_EQ(face.GetInputInfos().GetCount(), 1);
    ASSERT_EQ(face.GetOutputInfos().GetCount(), 1);
    EXPECT_STREQ(face.GetInputInfos().GetAt(0).GetName(), "In");
    EXPECT_STREQ(face.GetInputInfos().GetAt(0).GetComment(), "");
    EXPECT_STREQ(face.GetOutputInfos().GetAt(0).GetName(), "Out");

    CProcessInfo none(0, 0);
    EXPECT_EQ(none.GetInputInfos().GetCount(), 0);
    EXPECT_EQ(none.GetOutputInfos().GetCount(), 0);
}

TEST(ProcessInfo, TakesTheNamesOfGivenArraysAndCopiesThem)
{
    const CInputInfo inputs[] = {CInputInfo("Left In", "first"), CInputInfo("Right In")};
    const COutputInfo outputs[] = {COutputInfo("Left Out"), COutputInfo("Right Out", "second")};
    CProcessInfo info(2, 2, inputs, outputs);
    const IProcessInfo& face = info;
    EXPECT_STREQ(face.GetInputInfos().GetAt(0).GetName(), "Left In");
    EXPECT_STREQ(face.GetInputInfos().GetAt(0).GetComment(), "first");
    EXPECT_STREQ(face.GetInputInfos().GetAt(1).GetName(), "Right In");
    EXPECT_STREQ(face.GetOutputInfos().GetAt(0).GetName(), "Left Out");
    EXPECT_STREQ(face.GetOutputInfos().GetAt(1).GetComment(), "second");

    CProcessInfo copy(info);
    info.GetInputInfos().GetVector()[0].SetName("Renamed");
    EXPECT_STREQ(copy.GetInputInfos().GetAt(0).GetName(), "Left In");
    EXPECT_EQ(copy.GetOutputInfos().GetCount(), 2);
}

TEST(OutputDataSync, NewSyncNeedsASync)
{
    COutputDataSync sync;
    EXPECT_TRUE(sync.NeedsSync());
    EXPECT_EQ(sync.GetPeriod(), 0);
    EXPECT_EQ(sync.GetRefreshRate(), 0.0);
}

TEST(OutputDataSync, PublishesOncePerPeriodAfterBeingPrimed)
{
    COutputDataSync sync;
    sync.SetRefreshRate(20.0);
    sync.SetSampleRate(44100.0);
    EXPECT_EQ(sync.GetPeriod(), 2205);
    EXPECT_EQ(sync.GetCounter(), 2205);
    EXPECT_TRUE(sync.NeedsSync());

    sync.Reset();
    sync.Advance(2204);
    EXPECT_FALSE(sync.NeedsSync());
    sync.Advance(1);
    EXPECT_TRUE(sync.NeedsSync());

    // Blocks of 512: a publication after every fifth block.
    sync.Reset();
    int blocks = 0;
    do
    {
        sync.Advance(512);
        ++blocks;
    } while (!sync.NeedsSync());
    EXPECT_EQ(blocks, 5);
}

TEST(OutputDataSync, PeriodIsTheSampleRateOverTheRefreshRateTruncated)
{
    struct SCase
    {
        double rate;
        int period;
    };
    const SCase cases[] = {{20.0, 2205}, {30.0, 1470}, {7.0, 6300}, {0.7, 63000}, {0.0, 0}, {1e-9, INT_MAX}};
    for (const SCase& c : cases)
    {
        COutputDataSync sync;
        sync.SetSampleRate(44100.0);
        sync.SetRefreshRate(c.rate);
        EXPECT_EQ(sync.GetPeriod(), c.period) << c.rate;
        EXPECT_EQ(sync.GetRefreshRate(), c.rate);
    }
}

TEST(OutputDataSync, SetRefreshRateKeepsTheCounter)
{
    COutputDataSync sync;
    sync.SetRefreshRate(20.0);
    sync.SetSampleRate(44100.0);
    sync.Reset();
    sync.Advance(100);
    sync.SetRefreshRate(30.0);
    EXPECT_EQ(sync.GetCounter(), 100);
    EXPECT_EQ(sync.GetPeriod(), 1470);
}

TEST(OutputDataSync, RateZeroPublishesEveryBlock)
{
    COutputDataSync sync;
    sync.SetRefreshRate(0.0);
    sync.SetSampleRate(44100.0);
    for (int block = 0; block < 3; ++block)
    {
        sync.Reset();
        sync.Advance(64);
        EXPECT_TRUE(sync.NeedsSync());
    }

    // No sample rate either: the period is 0 as well.
    COutputDataSync noRate;
    noRate.SetRefreshRate(20.0);
    noRate.Reset();
    EXPECT_TRUE(noRate.NeedsSync());
}

TEST(OutputDataSync, CounterSaturatesInsteadOfWrapping)
{
    COutputDataSync sync;
    sync.SetRefreshRate(1e-9);
    sync.SetSampleRate(44100.0);
    sync.Reset();
    sync.Advance(INT_MAX - 5);
    sync.Advance(100);
    EXPECT_EQ(sync.GetCounter(), INT_MAX);
    EXPECT_TRUE(sync.NeedsSync());
}
