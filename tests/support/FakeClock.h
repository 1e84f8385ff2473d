#pragma once

// A tick counter that only moves when the test moves it, installed through the
// platform clock's test hook for the lifetime of one object. Build it before
// the stopwatches, loops or timers under test (they read the timebase when they
// are built) and let it go after them. One fake clock at a time per process;
// the tick count may be read and advanced from any thread.

#include "Platform/Clock/Clock.h"

#include <atomic>
#include <cstdint>

namespace ZarvoTest
{

class CFakeClock
{
public:
    // Starts far from zero so that no schedule depends on a zero start.
    static constexpr uint64_t kStartTicks = 1000000000000ULL;

    explicit CFakeClock(Platform::ClockTimebase timebase = Platform::ClockTimebase{1, 1})
        : m_timebase(timebase)
    {
        Ticks().store(kStartTicks);
        Platform::SetClockSource(&Read, timebase);
    }

    ~CFakeClock() { Platform::ResetClockSource(); }

    CFakeClock(const CFakeClock&) = delete;
    CFakeClock& operator=(const CFakeClock&) = delete;

    uint64_t Now() const { return Ticks().load(); }
    void AdvanceTicks(uint64_t ticks) { Ticks().fetch_add(ticks); }

    // Moves on by whole milliseconds, converted with the installed timebase.
    void AdvanceMs(uint64_t milliseconds)
    {
        AdvanceTicks(milliseconds * 1000000ULL * m_timebase.denominator / m_timebase.numerator);
    }

    // Milliseconds since the clock was installed.
    double ElapsedMs() const
    {
        return static_cast<double>(Now() - kStartTicks) * m_timebase.numerator /
               (m_timebase.denominator * 1000000.0);
    }

private:
    static std::atomic<uint64_t>& Ticks()
    {
        static std::atomic<uint64_t> ticks{kStartTicks};
        return ticks;
    }

    static uint64_t Read() { return Ticks().load(); }

    Platform::ClockTimebase m_timebase;
};

} // namespace ZarvoTest
