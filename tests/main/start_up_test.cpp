#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_process.h"
#include "tests/support/start_up_sounds.h"

namespace {

namespace fs = std::filesystem;

struct LogLine {
    int minutes, seconds, milliseconds;
    std::string text;
};

// "(mm:ss:mmm) text", minutes of two digits or more. Read by hand rather than by a
// regular expression: the log quotes outside files, and libstdc++'s matcher recurses
// once a character.
bool ParseLogLine(const std::string& line, LogLine& parsed)
{
    const auto digits = [&line](size_t from, size_t count) {
        for (size_t i = from; i < from + count; ++i) {
            if (i >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i])))
                return false;
        }
        return true;
    };
    const size_t colon = line.find(':');
    if (line.empty() || line[0] != '(' || colon == std::string::npos || colon < 3 || !digits(1, colon - 1) ||
        !digits(colon + 1, 2) || line.compare(colon + 3, 1, ":") != 0 || !digits(colon + 4, 3) ||
        line.compare(colon + 7, 2, ") ") != 0)
        return false;
    parsed = {std::stoi(line.substr(1, colon - 1)), std::stoi(line.substr(colon + 1, 2)),
              std::stoi(line.substr(colon + 4, 3)), line.substr(colon + 9)};
    return true;
}

std::vector<LogLine> ReadLog(const fs::path& path)
{
    std::ifstream file(path);
    std::vector<LogLine> lines;
    for (std::string line; std::getline(file, line);) {
        LogLine parsed;
        if (ParseLogLine(line, parsed))
            lines.push_back(parsed);
        else
            ADD_FAILURE() << "not a log line: " << line;
    }
    return lines;
}

// The windowed 1024x768 program in build/bin, as a player runs it.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(BuildDir().empty()) << "SKYMENDER_BUILD_DIR is not set";
        fs::remove(logPath);
    }

    const fs::path bin = BuildDir() / "bin";
    const fs::path logPath = bin / "debugLog.txt";
};

TEST_F(StartUpTest, LogsEveryStepInOrderAndExitsCleanlyOnTermination)
{
    GameProcess game("SkyMender-1024x768-windowed", bin);
    game.SetDeadline(kShortRunDeadline);
    ASSERT_TRUE(game.RunsUntil([&] { return FileHasLine(logPath, "Init Completed"); }))
        << (game.Hung() ? "the game hung" : "the game ended during start-up");
    EXPECT_EQ(game.Terminate(), 0);

    const auto lines = ReadLog(logPath);
    ASSERT_FALSE(lines.empty());
    // The timer and log steps are announced before the file is open.
    EXPECT_EQ(lines.front().text, "End Log Init");
    for (const auto& line : lines) {
        EXPECT_NE(line.text, "Begin Timer Init");
        EXPECT_NE(line.text, "Complete Timer Init");
        EXPECT_NE(line.text, "Begin Log Init");
    }

    // The start-up steps in order; the subsystems may log more lines between them.
    const std::vector<std::string> steps = {
        "End Log Init",         "Begin Init Physics", "Complete Init Physics",
        "Begin Generate",       "Complete Generate",  "Begin Init Menu",
        "Complete Init Menu",   "Begin Init Sound",   "Complete Init Sound",
        "Complete Init Particle System",              "Init Completed",
    };
    size_t next = 0;
    for (const auto& line : lines) {
        if (next < steps.size() && line.text == steps[next])
            ++next;
    }
    EXPECT_EQ(next, steps.size()) << "missing or out of order: " << steps[std::min(next, steps.size() - 1)];

    // Stamps count up from the timer's start.
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto& a = lines[i - 1];
        const auto& b = lines[i];
        EXPECT_LE(std::tie(a.minutes, a.seconds, a.milliseconds),
                  std::tie(b.minutes, b.seconds, b.milliseconds))
            << b.text;
        EXPECT_LT(b.seconds, 60);
    }
}

TEST_F(StartUpTest, WritesTheBlockMapOnExit)
{
    const fs::path saved = BuildDir() / "assets" / "blockstates" / "gamestate.db";
    fs::remove(saved);
    GameProcess game("SkyMender-1024x768-windowed", bin);
    game.SetDeadline(kShortRunDeadline);
    ASSERT_TRUE(game.RunsUntil([&] { return FileHasLine(logPath, "Init Completed"); }))
        << (game.Hung() ? "the game hung" : "the game ended during start-up");
    EXPECT_EQ(game.Terminate(), 0);
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_GT(fs::file_size(saved), 0u);
}

// With a sound device every sound opens; without one (OpenAL Soft's wave driver with no
// file to write cannot open) the game says so once per sound and runs on silently.
TEST_F(StartUpTest, SoundOpensOnADeviceAndTheGameRunsSilentlyWithoutOne)
{
    const struct {
        const char* drivers;
        bool device;
    } cases[] = {{"null", true}, {"wave", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drivers);
        fs::remove(logPath);
        setenv("ALSOFT_DRIVERS", c.drivers, 1);
        {
            GameProcess game("SkyMender-1024x768-windowed", bin);
            game.SetDeadline(kShortRunDeadline);
            ASSERT_TRUE(game.RunsUntil([&] { return FileHasLine(logPath, "Init Completed"); }))
                << (game.Hung() ? "the game hung" : "the game ended during start-up");
            EXPECT_EQ(game.Terminate(), 0);
        }
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::vector<std::string> soundLines;
        for (const auto& line : ReadLog(logPath)) {
            if (line.text.find("sound") != std::string::npos || line.text.find("Ogg") != std::string::npos)
                soundLines.push_back(line.text);
        }
        std::vector<std::string> expected;
        if (!c.device) {
            expected = AllStartUpSoundFailures();
            expected.insert(expected.begin(), "Error init'ing sound");
        }
        EXPECT_EQ(soundLines, expected);
    }
}

// A folder like build/bin beside the real assets, where "debugLog.txt" is a folder
// and so cannot be opened as the log.
TEST(RunWithoutLogTest, RunsAndExitsCleanlyWhenTheLogCannotBeCreated)
{
    char pattern[] = "/tmp/no_log_XXXXXX";
    const fs::path root = mkdtemp(pattern);
    const fs::path bin = root / "bin";
    fs::create_directories(bin / "debugLog.txt");
    fs::create_directory_symlink(BuildDir() / "assets", root / "assets");

    {
        GameProcess game("SkyMender_d", bin);
        game.SetDeadline(kShortRunDeadline);
        // Without a log, readiness shows as the termination signal being caught: from
        // then on it ends the game through its loop and the exit save.
        ASSERT_TRUE(game.RunsUntil([&] { return game.CatchesTermination(); })) << (game.Hung() ? "the game hung" : "the game ended during start-up");
        EXPECT_EQ(game.Terminate(), 0);
    }

    EXPECT_TRUE(fs::is_empty(bin / "debugLog.txt"));
    for (const auto& entry : fs::directory_iterator(bin)) {
        EXPECT_TRUE(entry.path().filename() == "debugLog.txt" || entry.path().filename() == "SkyMender_d")
            << "the game wrote " << entry.path() << " in its folder";
    }
    fs::remove_all(root);
}

// Started from any folder, the program works as from its shortcut: in its own folder.
class StartFolderTest : public StartUpTest {
protected:
    void SetUp() override
    {
        StartUpTest::SetUp();
        char pattern[] = "/tmp/start_folder_XXXXXX";
        elsewhere = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(elsewhere); }

    fs::path elsewhere;
};

TEST_F(StartFolderTest, FromAnotherFolderItFindsItsAssetsAndLogsBesideItself)
{
    {
        GameProcess game("SkyMender-1024x768-windowed", bin, elsewhere);
        game.SetDeadline(kShortRunDeadline);
        ASSERT_TRUE(game.RunsUntil([&] { return FileHasLine(logPath, "Init Completed"); }))
            << (game.Hung() ? "the game hung" : "the game ended during start-up");
        EXPECT_EQ(game.Terminate(), 0);
    }
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "the game wrote into the folder it was started from";

    // The numbered sets are probed until a file is missing: each texture it could not
    // load must really be absent from build/assets, and the effects must have loaded.
    int missingTextures = 0;
    for (const auto& line : ReadLog(logPath)) {
        const std::string prefix = "Could Not Load Texture: ..\\assets\\";
        EXPECT_EQ(line.text.find("Could not load sprite effect"), std::string::npos);
        if (line.text.rfind(prefix, 0) != 0)
            continue;
        ++missingTextures;
        std::string file = line.text.substr(prefix.size());
        std::replace(file.begin(), file.end(), '\\', '/');
        EXPECT_FALSE(fs::exists(BuildDir() / "assets" / file)) << line.text;
    }
    EXPECT_GT(missingTextures, 0) << "no numbered set was probed to its end";
}

TEST_F(StartFolderTest, WithoutItsAssetsFolderItSaysWhereItLookedAndFails)
{
    const fs::path bin = elsewhere / "game" / "bin";
    fs::create_directories(bin);
    const fs::path errors = elsewhere / "stderr.txt";
    {
        GameProcess game("SkyMender-1024x768-windowed", bin, elsewhere, errors);
        game.SetDeadline(kShortRunDeadline);
        EXPECT_EQ(game.WaitForExit(), 1) << "it did not fail for want of its assets";
    }
    const std::string text = ReadFile(errors);
    EXPECT_NE(text.find("no assets folder at " + (elsewhere / "game" / "assets").string()), std::string::npos)
        << text;
    EXPECT_FALSE(fs::exists(bin / "debugLog.txt"));
    EXPECT_FALSE(fs::exists(elsewhere / "debugLog.txt"));
}

}  // namespace
