/*
 * Wraps the performance counter. Init fixes the start and the frequency, and Update runs once per
 * frame to give the frame delta and a frame rate averaged over windows longer than 0.2 s. Elapsed
 * turns counter differences into seconds.
 */
#include "app/timer.h"

#include <cmath>
#include <cstdio>

#include "platform/win32.h"

int64_t Timer::Now()
{
    int64_t counter = 0;
    QueryPerformanceCounter(&counter);
    return counter;
}

void Timer::Mark(int64_t& counter)
{
    counter = Now();
}

bool Timer::Init()
{
    rateWindowStart = Now();
    start = Now();
    last = Now();
    QueryPerformanceFrequency(&frequency);
    return true;
}

void Timer::Update()
{
    frameCount += 1;
    // Measured before last is renewed, so delta is the time since the previous Update, or since
    // Init on the first call.
    delta = static_cast<float>(ElapsedSince(last));
    last = Now();
    const float window = static_cast<float>(ElapsedSince(rateWindowStart));
    if (window > 0.2f) {
        // For example, 15 frames in a 0.25 s window give 60 fps.
        fps = static_cast<float>(frameCount) / window;
        rateWindowStart = Now();
        frameCount = 0;
    }
}

double Timer::Elapsed(int64_t t0, int64_t t1) const
{
    const long double counts = static_cast<long double>(static_cast<uint64_t>(t1 - t0));
    return static_cast<double>(counts / static_cast<long double>(frequency));
}

double Timer::ElapsedSince(int64_t t0) const
{
    return Elapsed(t0, Now());
}

std::string Timer::Stamp() const
{
    const float t = static_cast<float>(ElapsedSince(start));
    // For t = 125.5 s: m = floor(125.5 / 60) = 2, s = floor(125.5 - 120) = 5 and ms = floor(125500
    // - 5000 - 120000) = 500, which gives "(02:05:500)".
    const int m = static_cast<int>(std::floor(t * 0.016666666666666666));
    const int s = static_cast<int>(std::floor(t - 60.0f * static_cast<float>(m)));
    const int ms = static_cast<int>(std::floor(1000.0 * t - 1000.0 * s - 60000.0 * m));
    char buffer[100];
    std::snprintf(buffer, sizeof buffer, "(%02i:%02i:%03i)", m, s, ms);
    return buffer;
}
