#include "Platform/Clock/Clock.h"

namespace Platform
{

timespec GetMonotonicTime()
{
    timespec now{};
    // CLOCK_MONOTONIC is always available on Linux; the call cannot fail with
    // a valid pointer and a supported clock.
    clock_gettime(kMonotonicClock, &now);
    return now;
}

} // namespace Platform
