#pragma once

#include "Platform/Clock/Clock.h"

#include <cstdint>

namespace Zarvo::System
{

// A stopwatch on the platform's high-resolution tick counter, which never runs
// backwards when the wall clock is changed. The timebase (ticks to
// nanoseconds) is read once, when the watch is built.
//
// The watch has no lock; owners that share it between threads guard it.
class CPreciseCPUWatch
{
public:
    CPreciseCPUWatch() : m_timebase(Platform::GetClockTimebase()) {}
    virtual ~CPreciseCPUWatch();

    // Starts measuring from now (also when already running).
    void Start()
    {
        m_running = true;
        m_start = Platform::GetClockTicks();
    }

    // Freezes the elapsed value.
    void Stop()
    {
        m_stop = Platform::GetClockTicks();
        m_running = false;
    }

    // Stops the watch with zero elapsed time.
    void Reset()
    {
        m_start = m_stop = Platform::GetClockTicks();
        m_running = false;
    }

    bool IsRunning() const { return m_running; }

    // Ticks since Start while running, otherwise between Start and Stop.
    uint64_t GetElapsedTicks() const { return (m_running ? Platform::GetClockTicks() : m_stop) - m_start; }

    double GetElapsedMs() const { return TicksToMs(GetElapsedTicks()); }

    // ticks x numerator / (denominator x 1 000 000), in double precision.
    double TicksToMs(uint64_t ticks) const
    {
        return static_cast<double>(ticks) * m_timebase.numerator / (m_timebase.denominator * 1000000.0);
    }

    // milliseconds x 1 000 000 x denominator / numerator, truncated. The
    // result is 0 for zero, negative or not-a-number milliseconds and the
    // largest count for values beyond the counter's range.
    uint64_t MsToTicks(double milliseconds) const
    {
        const double ticks = milliseconds * 1000000.0 * m_timebase.denominator / m_timebase.numerator;
        if (!(ticks > 0.0))
            return 0;
        if (ticks >= 18446744073709551615.0)
            return UINT64_MAX;
        return static_cast<uint64_t>(ticks);
    }

    Platform::ClockTimebase GetTimebase() const { return m_timebase; }

private:
    uint64_t m_start = 0;
    uint64_t m_stop = 0;
    bool m_running = false;
    Platform::ClockTimebase m_timebase;
};

} // namespace Zarvo::System
