#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode;
    std::string output;  // stderr and stdout
    std::string log;
};

// Runs the 1024 x 768 program with extra environment in a folder of its own beside the
// build's assets, until it ends; withoutFonts gives it a font configuration that knows
// no fonts. A game that starts after all closes itself on its first pass; the three
// minutes it is given are for a hang, far past any start a loaded machine makes slow.
GameRun RunGame(std::string environment, bool withoutFonts)
{
    const char* build = std::getenv("SKYMENDER_BUILD_DIR");
    EXPECT_NE(build, nullptr);
    char pattern[] = "/tmp/graphics_failure_XXXXXX";
    const fs::path root = mkdtemp(pattern);
    fs::create_directories(root / "bin");
    fs::create_directory_symlink(fs::path(build) / "assets", root / "assets");
    if (withoutFonts) {
        std::ofstream(root / "no-fonts.conf") << "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n";
        environment += " FONTCONFIG_FILE=" + (root / "no-fonts.conf").string();
    }
    // A copy, since the program runs in its own folder.
    const fs::path program = root / "bin" / "SkyMender-1024x768";
    fs::copy_file(fs::path(build) / "bin" / "SkyMender-1024x768", program);
    std::ofstream(root / "close.txt") << "frames\n0 close\n";
    environment += " SKYMENDER_INPUT_SCRIPT=" + (root / "close.txt").string();
    // As in the end-to-end tests: with no session bus, SDL on X would have libdbus fork to
    // start one, and under the sanitizers that child can hang on the allocator's lock.
    environment += " DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/skymender-test-bus";
    // timeout ends the program's whole process group, any child it forked included.
    const std::string command = "timeout -s KILL 180 env " + environment + " " + program.string() + " 2>&1";
    GameRun run{-1, "", ""};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream log(root / "bin" / "debugLog.txt");
    std::ostringstream text;
    text << log.rdbuf();
    run.log = text.str();
    fs::remove_all(root);
    return run;
}

// Without a window or a device the game says why and ends, rather than failing on its
// first frame.
TEST(GraphicsFailureTest, NoWindowOrNoDeviceEndsTheProgramWithAReason)
{
    const struct {
        const char* name;
        std::string environment;
        bool withoutFonts;
        std::string message;
        std::string logLine;
    } cases[] = {
        // SDL's own reason is given too.
        {"no video system", "SDL_VIDEODRIVER=nonexistent", false,
         "cannot start: the window could not be created: nonexistent not available",
         "Could not create the window: nonexistent not available"},
        {"no X server", "SDL_VIDEODRIVER=x11 DISPLAY=:9876", false,
         "cannot start: the window could not be created: x11 not available",
         "Could not create the window: x11 not available"},
        {"no OpenGL 3.3", "SDL_VIDEODRIVER=offscreen MESA_GL_VERSION_OVERRIDE=3.0", false,
         "cannot start: the graphics device could not be created", "Video Error -2"},
        {"no fonts", "SDL_VIDEODRIVER=offscreen", true, "cannot start: the fonts could not be created",
         "Error, could not load font."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = RunGame(c.environment, c.withoutFonts);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_NE(run.log.find(c.logLine), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("Init Completed"), std::string::npos);
    }
}

}  // namespace
