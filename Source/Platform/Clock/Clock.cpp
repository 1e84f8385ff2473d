#include "Platform/Clock/Clock.h"

#include <atomic>

namespace Platform
{

namespace
{

constexpr uint64_t kNanosecondsPerSecond = 1000000000ULL;

uint64_t MonotonicNanoseconds()
{
    const timespec now = GetMonotonicTime();
    return static_cast<uint64_t>(now.tv_sec) * kNanosecondsPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

// The timebase packed into one word (numerator high, denominator low) so that
// a reader never sees half of a replacement.
constexpr uint64_t Pack(ClockTimebase timebase)
{
    return (static_cast<uint64_t>(timebase.numerator) << 32) | timebase.denominator;
}

constexpr uint64_t kDefaultTimebase = Pack(ClockTimebase{1, 1});

std::atomic<ClockTickSource> g_source{&MonotonicNanoseconds};
std::atomic<uint64_t> g_timebase{kDefaultTimebase};

} // namespace

timespec GetMonotonicTime()
{
    timespec now{};
    // CLOCK_MONOTONIC is always available on Linux; the call cannot fail with
    // a valid pointer and a supported clock.
    clock_gettime(kMonotonicClock, &now);
    return now;
}

uint64_t GetClockTicks()
{
    return g_source.load()();
}

ClockTimebase GetClockTimebase()
{
    const uint64_t packed = g_timebase.load();
    return ClockTimebase{static_cast<uint32_t>(packed >> 32), static_cast<uint32_t>(packed)};
}

void SetClockSource(ClockTickSource source, ClockTimebase timebase)
{
    if (source == nullptr || timebase.numerator == 0 || timebase.denominator == 0)
    {
        ResetClockSource();
        return;
    }
    g_timebase.store(Pack(timebase));
    g_source.store(source);
}

void ResetClockSource()
{
    g_source.store(&MonotonicNanoseconds);
    g_timebase.store(kDefaultTimebase);
}

} // namespace Platform
