#pragma once
// A world test that runs in a temporary folder laid out as the game's: the working
// folder "bin" beside "assets/blockstates".
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

    // The temporary files of saves ("<file>.XXXXXX.part") still in the folder.
    std::vector<std::string> TemporaryFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(MapPath(""))) {
            if (entry.path().extension() == ".part")
                names.push_back(entry.path().filename());
        }
        return names;
    }

    // The map as the writer sees it.
    std::string SavedText()
    {
        EXPECT_TRUE(gGameState.SaveBlocks("snapshot.db"));
        return ReadMap("snapshot.db");
    }

    std::filesystem::path root;
    std::filesystem::path previousFolder;
};

// The undefined-behaviour sanitizer checks an object's type through a pipe of its own,
// which it cannot make while no file is left, and then reports a sound text stream as
// broken: the cases with no file left run in the normal build only.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kNoFileLeftRuns = false;
#else
constexpr bool kNoFileLeftRuns = true;
#endif

// While it lives the program can open no more files, as when it holds too many: a save
// then fails where it makes its new file, with the system's reason.
class NoFileLeft {
public:
    NoFileLeft()
    {
        getrlimit(RLIMIT_NOFILE, &saved);
        const int lowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC);
        close(lowestFree);
        rlimit limit = saved;
        limit.rlim_cur = static_cast<rlim_t>(lowestFree);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    ~NoFileLeft() { setrlimit(RLIMIT_NOFILE, &saved); }
    NoFileLeft(const NoFileLeft&) = delete;
    NoFileLeft& operator=(const NoFileLeft&) = delete;

private:
    rlimit saved = {};
};

}  // namespace blocktest
