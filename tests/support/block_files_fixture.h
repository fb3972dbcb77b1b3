#pragma once
// A world test that runs in a temporary folder laid out as the game's: the working
// folder "bin" beside "assets/blockstates".
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/block_helpers.h"

namespace blocktest {

class BlockFilesTest : public testworld::WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        previousFolder = std::filesystem::current_path();
        char pattern[] = "/tmp/skymender-maps-XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root / "bin");
        std::filesystem::create_directories(root / "assets" / "blockstates");
        std::filesystem::current_path(root / "bin");
    }

    void TearDown() override
    {
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(root);
        WorldTest::TearDown();
    }

    std::filesystem::path MapPath(const std::string& name) const { return root / "assets" / "blockstates" / name; }

    void WriteMap(const std::string& name, const std::string& text) const
    {
        std::ofstream(MapPath(name), std::ios::binary) << text;
    }

    std::string ReadMap(const std::string& name) const { return testworld::ReadFile(MapPath(name).string()); }

    // The map as the writer sees it.
    std::string SavedText()
    {
        EXPECT_TRUE(gGameState.SaveBlocks("snapshot.db"));
        return ReadMap("snapshot.db");
    }

    std::filesystem::path root;
    std::filesystem::path previousFolder;
};

}  // namespace blocktest
