/*
 * Backs the Win32 performance counter with the host's steady clock in nanoseconds, or with a
 * source installed through SetCounterSource, which must count in the same nanosecond units as the
 * fixed frequency.
 */
#include <chrono>

#include "platform/win32.h"

namespace {
CounterSource gCounterSource = nullptr;
}

void SetCounterSource(CounterSource source)
{
    gCounterSource = source;
}

// Nanoseconds of the host's monotonic clock.
bool QueryPerformanceCounter(int64_t* count)
{
    if (gCounterSource) {
        *count = gCounterSource();
        return true;
    }
    *count = std::chrono::duration_cast<std::chrono::nanoseconds>(
                 std::chrono::steady_clock::now().time_since_epoch())
                 .count();
    return true;
}

bool QueryPerformanceFrequency(int64_t* frequency)
{
    *frequency = 1000000000;
    return true;
}
