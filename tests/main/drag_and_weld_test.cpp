#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "scripted_game.h"

namespace {

class DragAndWeldTest : public ScriptedGameTest {
protected:
    // The saved block nearest to a world position.
    static const BlockStateFile::BlockRecord& BlockNear(const BlockStateFile& map, float x, float y)
    {
        return *std::min_element(map.blocks.begin(), map.blocks.end(), [x, y](const auto& a, const auto& b) {
            return std::hypot(a.x - x, a.y - y) < std::hypot(b.x - x, b.y - y);
        });
    }
    static int BlocksIn(const BlockStateFile& map, int structure)
    {
        return static_cast<int>(std::count_if(map.blocks.begin(), map.blocks.end(),
                                              [structure](const auto& block) { return block.structure == structure; }));
    }
};

// The default map's upper row has a four-cell block at (420, 696) to (540, 732); every
// group starts held in place. The script, timed in frames, leaves the main menu with Esc
// and, once the menu has faded out (12 frames), takes that block by its middle, lifts it
// and brings it down again or leaves it in the air.
constexpr const char* kTakeTheBlock = "frames\n0 keydown Escape\n1 keyup Escape\n16 move 480 714\n17 ldown 480 714\n";
constexpr int kDefaultMapBlocks = 60;

// Where the block ends, and whether it joined the wall, after the rest of the script.
TEST_F(DragAndWeldTest, TheDroppedBlockWeldsWhereItTouchesAndStaysPutInTheAir)
{
    const struct {
        const char* name;
        const char* script;
        float x, y;
        bool welded;
    } cases[] = {
        {"dragged back into the wall", "18 move 480 600\n44 move 480 714\n74 lup 480 714\n80 close\n", 420, 696,
         true},
        {"left in the air", "18 move 480 400\n74 lup 480 400\n80 close\n", 420, 382, false},
    };
    for (const auto& c : cases) {
        const BlockStateFile map = Play(std::string(kTakeTheBlock) + c.script);
        ASSERT_EQ(map.blocks.size(), static_cast<size_t>(kDefaultMapBlocks)) << c.name;
        const auto& dropped = BlockNear(map, c.x, c.y);
        EXPECT_NEAR(dropped.x, c.x, 5.0f) << c.name;
        EXPECT_NEAR(dropped.y, c.y, 5.0f) << c.name;
        EXPECT_EQ(BlocksIn(map, dropped.structure) > 1, c.welded) << c.name;
        EXPECT_EQ(map.structureCount < static_cast<uint32_t>(kDefaultMapBlocks), c.welded) << c.name;
    }
}

}  // namespace
