#pragma once

#include <cstdint>
#include <ctime>

// Monotonic time for deadlines and intervals. It never jumps when the system
// time is changed, so waits computed from it are neither stretched nor cut.
namespace Platform
{

// The clock that GetMonotonicTime reads; condition variables that wait for a
// deadline computed from GetMonotonicTime must be set to this clock.
constexpr clockid_t kMonotonicClock = CLOCK_MONOTONIC;

// The current monotonic time (seconds and nanoseconds since an arbitrary start).
timespec GetMonotonicTime();

// The ratio that turns clock ticks into nanoseconds:
// nanoseconds = ticks x numerator / denominator.
struct ClockTimebase
{
    uint32_t numerator;
    uint32_t denominator;
};

// The tick counter behind stopwatches and timer schedules. By default it is
// the monotonic clock in nanoseconds, with the timebase {1, 1}.
uint64_t GetClockTicks();
ClockTimebase GetClockTimebase();

// A replacement tick counter: returns the current tick count.
using ClockTickSource = uint64_t (*)();

// Test hook: from now on GetClockTicks calls `source` and GetClockTimebase
// answers `timebase`. A null source or a timebase with a zero member restores
// the monotonic clock and {1, 1}. Stopwatches read the timebase when they are
// built, so replace the clock before building the objects under test and
// restore it after they are gone. Both values are read atomically, so a
// replacement source may be called from any thread; it must never run
// backwards.
void SetClockSource(ClockTickSource source, ClockTimebase timebase);

// Restores the monotonic clock and the timebase {1, 1}.
void ResetClockSource();

} // namespace Platform
