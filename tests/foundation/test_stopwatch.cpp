// The stopwatch on the platform tick counter, and the clock's test hook.

#include "FakeClock.h"
#include "Platform/Clock/Clock.h"
#include "Zarvo/System/PreciseCPUWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

using Zarvo::System::CPreciseCPUWatch;
using ZarvoTest::CFakeClock;

TEST(PreciseCPUWatch, ReadsZeroWhenNew)
{
    CFakeClock clock;
    CPreciseCPUWatch watch;
    clock.AdvanceMs(5);
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.GetElapsedTicks(), 0u);
    EXPECT_EQ(watch.GetElapsedMs(), 0.0);
}

TEST(PreciseCPUWatch, CountsWhileRunningAndFreezesAtStop)
{
    CFakeClock clock;
    CPreciseCPUWatch watch;
    watch.Start();
    clock.AdvanceTicks(2500000);
    EXPECT_EQ(watch.GetElapsedTicks(), 2500000u);
    EXPECT_DOUBLE_EQ(watch.GetElapsedMs(), 2.5);

    watch.Stop();
    clock.AdvanceMs(100);
    EXPECT_EQ(watch.GetElapsedTicks(), 2500000u);
    EXPECT_DOUBLE_EQ(watch.GetElapsedMs(), 2.5);

    // Start measures from now again.
    watch.Start();
    clock.AdvanceMs(3);
    EXPECT_DOUBLE_EQ(watch.GetElapsedMs(), 3.0);

    // Reset stops with nothing elapsed.
    watch.Reset();
    clock.AdvanceMs(3);
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.GetElapsedTicks(), 0u);
}

TEST(PreciseCPUWatch, ConvertsTicksAndMillisecondsThroughTheTimebase)
{
    struct Case
    {
        Platform::ClockTimebase timebase;
        uint64_t ticks;
        double milliseconds;
    };
    const Case cases[] = {
        {{1, 1}, 2500000, 2.5},                             // ticks are nanoseconds
        {{1, 1}, 20000000, 20.0}, {{125, 3}, 480000, 20.0}, // 480 000 x 125 / 3 ns
        {{125, 3}, 60000, 2.5},   {{3, 125}, 83333333, 1.999999992},
    };
    for (const Case& c : cases)
    {
        CFakeClock clock(c.timebase);
        CPreciseCPUWatch watch;
        EXPECT_EQ(watch.GetTimebase().numerator, c.timebase.numerator);
        EXPECT_NEAR(watch.TicksToMs(c.ticks), c.milliseconds, 1e-9) << c.ticks;
        watch.Start();
        clock.AdvanceTicks(c.ticks);
        EXPECT_NEAR(watch.GetElapsedMs(), c.milliseconds, 1e-9) << c.ticks;
    }

    CFakeClock unit;
    CPreciseCPUWatch nanoseconds;
    EXPECT_EQ(nanoseconds.MsToTicks(20.0), 20000000u);
    EXPECT_EQ(nanoseconds.MsToTicks(2.5), 2500000u);
    EXPECT_EQ(nanoseconds.MsToTicks(0.0), 0u);
    EXPECT_EQ(nanoseconds.MsToTicks(-5.0), 0u); // never a wrapped-around count
    EXPECT_EQ(nanoseconds.MsToTicks(1e300), UINT64_MAX);
}

TEST(PreciseCPUWatch, TruncatesMillisecondsToWholeTicks)
{
    CFakeClock clock(Platform::ClockTimebase{125, 3});
    CPreciseCPUWatch watch;
    // 1 ms = 1 000 000 x 3 / 125 = 24 000 ticks; 0.001 ms = 24 ticks; 0.00005 ms = 1.2 ticks.
    EXPECT_EQ(watch.MsToTicks(1.0), 24000u);
    EXPECT_EQ(watch.MsToTicks(0.001), 24u);
    EXPECT_EQ(watch.MsToTicks(0.00005), 1u);
}

TEST(PlatformClock, IsTheMonotonicClockInNanosecondsUnlessReplaced)
{
    Platform::ResetClockSource();
    const Platform::ClockTimebase timebase = Platform::GetClockTimebase();
    EXPECT_EQ(timebase.numerator, 1u);
    EXPECT_EQ(timebase.denominator, 1u);

    const timespec before = Platform::GetMonotonicTime();
    const uint64_t ticks = Platform::GetClockTicks();
    const timespec after = Platform::GetMonotonicTime();
    const auto nanoseconds = [](const timespec& time)
    { return static_cast<uint64_t>(time.tv_sec) * 1000000000ULL + static_cast<uint64_t>(time.tv_nsec); };
    EXPECT_GE(ticks, nanoseconds(before));
    EXPECT_LE(ticks, nanoseconds(after));

    CPreciseCPUWatch watch;
    watch.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(watch.GetElapsedMs(), 20.0);
}

TEST(PlatformClock, ANullSourceOrAZeroTimebaseRestoresTheRealClock)
{
    {
        CFakeClock clock(Platform::ClockTimebase{125, 3});
        EXPECT_EQ(Platform::GetClockTicks(), CFakeClock::kStartTicks);
        Platform::SetClockSource(nullptr, Platform::ClockTimebase{7, 7});
        EXPECT_EQ(Platform::GetClockTimebase().numerator, 1u);
        EXPECT_NE(Platform::GetClockTicks(), CFakeClock::kStartTicks);
    }
    {
        CFakeClock clock(Platform::ClockTimebase{0, 3});
        EXPECT_EQ(Platform::GetClockTimebase().denominator, 1u);
        EXPECT_NE(Platform::GetClockTicks(), CFakeClock::kStartTicks);
    }
    EXPECT_EQ(Platform::GetClockTimebase().numerator, 1u);
}

} // namespace
