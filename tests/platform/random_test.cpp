#include <gtest/gtest.h>

#include <vector>

#include "platform/random.h"

namespace {

std::vector<int> Draw(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(Rand());
    return values;
}

// The classic C library's unseeded sequence, so every start plays the same on every machine.
TEST(RandomTest, UnseededGeneratorDrawsTheClassicSequence)
{
    const std::vector<int> classic{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    EXPECT_EQ(Draw(10), classic);
    SeedRand(1);
    EXPECT_EQ(Draw(10), classic);
}

}  // namespace
