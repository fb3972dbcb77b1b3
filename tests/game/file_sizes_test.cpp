// The readers refuse files above a size per kind: the largest file of each kind that the
// game itself can write must stay well below it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "game/block_state_file.h"
#include "scene/scene_file.h"
#include "scene/scene_layers.h"
#include "tests/scene/scene_trees.h"

namespace {

// A number within every range the files allow, in the writer's longest form
// ("-0.000123457").
constexpr float kLongestNumber = -0.000123457f;

// Two thirds of the cap at most, so a cap that creeps down is caught before it refuses
// a saved file.
void ExpectWellBelow(const char* kind, size_t size, size_t maxBytes)
{
    std::printf("largest %s: %zu bytes, cap %zu\n", kind, size, maxBytes);
    EXPECT_LT(size, maxBytes / 3 * 2) << kind;
}

TEST(FileSizesTest, AFullBlockMapFitsTheBlockMapCap)
{
    BlockStateFile file;
    const int most = static_cast<int>(BlockStateFile::kMaxCount);
    file.structureCount = BlockStateFile::kMaxCount;
    for (int b = 0; b < most; ++b) {
        BlockStateFile::BlockRecord block{most - 1, kLongestNumber, kLongestNumber, 99, 0xFFFFFFFFu, {}};
        block.outline.assign(BlockStateFile::kMaxOutline, {kLongestNumber, kLongestNumber});
        file.blocks.push_back(block);
        file.cells.push_back({most - 1, -1000, -1000, true, true, true, true, most - 1, most - 1, most - 1, most - 1});
    }
    ExpectWellBelow("block map", FormatBlockStateFile(file).size(), BlockStateFile::kMaxFileBytes);
}

TEST(FileSizesTest, AFullSceneFitsTheSceneCap)
{
    SceneLayers layers = EmptySceneLayers();
    int nodes = kSceneLayerCount;
    for (; nodes < SceneFileReader::kMaxNodes; ++nodes)
        scenetest::Add(*layers[0], 99, kLongestNumber, kLongestNumber);
    for (const std::unique_ptr<Node>& root : layers) {
        for (const std::unique_ptr<Node>& node : root->children) {
            for (D3DXMATRIX* matrix : {&node->sprite.local, &node->sprite.world, &node->sprite.rotation,
                                       &node->sprite.translation, &node->sprite.scale, &node->sprite.home}) {
                for (int k = 0; k < 16; ++k)
                    (&matrix->_11)[k] = kLongestNumber;
            }
        }
    }
    ExpectWellBelow("scene", WriteSceneLayers(layers).size(), SceneFileReader::kMaxFileBytes);
}

}  // namespace
