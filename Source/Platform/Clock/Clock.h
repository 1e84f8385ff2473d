#pragma once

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

} // namespace Platform
