#pragma once
#include <cstdint>
#include <string>

// The program's one clock, on the high-resolution performance counter.
class Timer {
public:
    Timer() = default;
    ~Timer() {}

    // Starts the clock; the origin of the log time stamps. Always true.
    bool Init();
    // Once per main-loop pass: the frame delta and the frame rate.
    void Update();

    float GetDelta() const { return delta; }
    static int64_t Now();
    static void Mark(int64_t& counter);
    // Seconds from t0 to t1.
    double Elapsed(int64_t t0, int64_t t1) const;
    double ElapsedSince(int64_t t0) const;
    // "(mm:ss:mmm)" since Init.
    std::string Stamp() const;

    float delta;
    float fps;
    int64_t start;
    int64_t last;
    int64_t frequency;
    int frameCount;
    int64_t rateWindowStart;
};

extern Timer gTimer;
