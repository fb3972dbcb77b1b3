/*
 * Checks that the key table sets a key's byte on key-down and clears it on key-up, and that codes
 * from 256 up change nothing in it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/key_table.h"
#include "platform/win32.h"

namespace {

TEST(KeyTableTest, KeyMessagesSetAndClearTheirByte)
{
    // Each step is checked straight after its message, so the repeated down and the edge codes 0
    // and 255 are each seen in place.
    const struct {
        UINT message;
        uint64_t key;
        unsigned char down;
    } steps[] = {
        {WM_KEYDOWN, VK_LEFT, 1},
        {WM_KEYDOWN, VK_LEFT, 1},  // auto-repeat leaves it down
        {WM_KEYUP, VK_LEFT, 0},
        {WM_KEYDOWN, 'A', 1},
        {WM_KEYDOWN, 0, 1},
        {WM_KEYDOWN, 255, 1},
        {WM_KEYUP, 255, 0},
    };
    KeyTable table{};
    for (const auto& step : steps) {
        table.OnKeyMessage(step.message, step.key);
        EXPECT_EQ(table.IsDown(step.key), step.down) << step.key;
    }
    EXPECT_EQ(table.IsDown('A'), 1);
    EXPECT_EQ(table.IsDown(VK_RIGHT), 0);
}

TEST(KeyTableTest, CodesPastTheTableAreIgnored)
{
    KeyTable table{};
    table.OnKeyMessage(WM_KEYDOWN, VK_UP);
    // Taken before the out-of-range messages; the final memcmp shows that none of them wrote
    // anywhere in keys.
    KeyTable before = table;

    for (const uint64_t key : {uint64_t{256}, uint64_t{0x1000}, ~uint64_t{0}}) {
        table.OnKeyMessage(WM_KEYDOWN, key);
        EXPECT_EQ(table.IsDown(key), 0) << key;
    }
    EXPECT_EQ(std::memcmp(table.keys, before.keys, sizeof table.keys), 0);
}

}  // namespace
