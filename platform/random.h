#pragma once
// The game's one pseudo-random generator: the classic 15-bit generator, never seeded,
// so every start draws the same sequence on every machine.
constexpr int kRandMax = 32767;
// Where the sequence stands when the program starts.
constexpr unsigned kRandFirstState = 1;

int Rand();
// A uniform draw from 0 to 1, both included.
inline float RandUnit() { return static_cast<float>(Rand()) * (1.0f / kRandMax); }
// Restarts the sequence; for tests only.
void SeedRand(unsigned seed);
