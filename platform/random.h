#pragma once
// The game's one pseudo-random generator: the classic 15-bit generator, never seeded,
// so every start draws the same sequence on every machine.
constexpr int kRandMax = 32767;

int Rand();
// Restarts the sequence; for tests only.
void SeedRand(unsigned seed);
