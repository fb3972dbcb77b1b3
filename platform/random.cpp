/*
 * Advances a linear congruential state with unsigned wrap-around; Rand returns bits 16 to 30.
 */
#include "platform/random.h"

namespace {
unsigned gRandState = kRandFirstState;
}

int Rand()
{
    gRandState = gRandState * 214013u + 2531011u;
    return static_cast<int>((gRandState >> 16) & 0x7FFF);
}

void SeedRand(unsigned seed)
{
    gRandState = seed;
}
