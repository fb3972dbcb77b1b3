// The full-screen programs on an X server without a window manager, where nobody acts on
// a full-screen request and no display mode but the desktop's is offered: the whole main
// menu must show, kept in shape with black bars where the desktop's shape differs, a
// click where "Start New Game" is seen must start the game, and from the first picture on
// only the button under the pointer glows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/block_state_file.h"
#include "game/game_state.h"
#include "game_process.h"
#include "x_client.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

// The screen as Xvfb keeps it in its screen file (XWD, 32 bits a pixel), read whole.
class Screen {
public:
    explicit Screen(const fs::path& file) : data(ReadFile(file))
    {
        if (data.size() < 100)
            return;
        const uint32_t headerSize = Field(0);
        width = static_cast<int>(Field(4));
        height = static_cast<int>(Field(5));
        byteOrder = Field(7);
        const uint32_t bitsPerPixel = Field(11);
        bytesPerLine = Field(12);
        pixels = headerSize + Field(19) * 12;  // after the colour map
        if (bitsPerPixel != 32 || pixels + static_cast<size_t>(bytesPerLine) * height > data.size())
            width = height = 0;
    }

    int width = 0, height = 0;

    Rgb At(int x, int y) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + pixels + y * bytesPerLine + x * 4;
        // Least significant byte first: blue, green, red, unused.
        return byteOrder == 0 ? Rgb{p[2], p[1], p[0]} : Rgb{p[1], p[2], p[3]};
    }

private:
    uint32_t Field(int index) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + index * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }

    std::string data;
    uint32_t byteOrder = 0, bytesPerLine = 0;
    size_t pixels = 0;
};

// A bare X server of its own, on the first free display, its root window white so that
// any part of the screen the game's window leaves uncovered shows.
class BareXServer {
public:
    BareXServer(int width, int height) : folder(fs::temp_directory_path() / "bare_x_XXXXXX")
    {
        std::string pattern = folder.string();
        folder = mkdtemp(pattern.data());
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const std::string displayFd = std::to_string(pipeEnds[1]);
        pid = fork();
        if (pid == 0) {
            close(pipeEnds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(), "-fbdir",
                   folder.c_str(), "-wr", "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        // The server writes its display number once it takes clients; nothing if it fails.
        std::string number;
        char c;
        while (read(pipeEnds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeEnds[0]);
        if (!number.empty())
            display = ":" + number;
    }
    ~BareXServer()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        fs::remove_all(folder);
    }

    Screen Read() const { return Screen(folder / "Xvfb_screen0"); }

    std::string display;  // empty if the server did not start

private:
    fs::path folder;
    pid_t pid = -1;
};

using Rect = ScreenRect;
using Point = ScreenPoint;

// A program on a desktop, where its picture lands (worked out by hand: the back buffer's
// shape scaled to fit, centred) and the screen's width in the game's screen units.
struct Case {
    const char* program;
    int desktopWidth, desktopHeight;
    Rect picture;
    int screenUnitsWide;
};

const Case kCases[] = {
    // A desktop larger than the back buffer and of another shape: bars above and below.
    {"SkyMender-800x600", 1280, 1024, {0, 32, 1280, 960}, 1024},
    // A desktop smaller than the back buffer, of its shape.
    {"SkyMender-800x600", 640, 480, {0, 0, 640, 480}, 1024},
    {"SkyMender-1920x1080", 1280, 1024, {0, 152, 1280, 720}, 1365},
    // The desktop's mode is the back buffer's own.
    {"SkyMender-1024x768", 1024, 768, {0, 0, 1024, 768}, 1024},
};

std::string NameOf(const Case& c)
{
    return std::string(c.program) + " on " + std::to_string(c.desktopWidth) + "x" + std::to_string(c.desktopHeight);
}

// The main menu's buttons in screen units: 128 left of the centre, 256 x 85, their tops
// at 200 ("Start New Game") and 650 ("Exit").
constexpr int kStartTop = 200, kExitTop = 650, kButtonWidth = 256, kButtonHeight = 85;

// A point of the button box of that top, given as fractions of its width and height, in
// screen pixels.
Point InButton(const Case& c, int top, double fx, double fy)
{
    const double unitsX = c.screenUnitsWide / 2 - kButtonWidth / 2 + fx * kButtonWidth;
    const double unitsY = top + fy * kButtonHeight;
    return {c.picture.x + static_cast<int>(unitsX * c.picture.w / c.screenUnitsWide),
            c.picture.y + static_cast<int>(unitsY * c.picture.h / 768)};
}

// The game takes a while to start on a loaded machine, and a few frames to answer the
// pointer; only a game that hung, or lost what it was waiting on, passes these.
constexpr std::chrono::seconds kStartLimit{180}, kAnswerLimit{60};

bool IsBlack(Rgb p)
{
    return p.r < 8 && p.g < 8 && p.b < 8;
}
bool IsRoot(Rgb p)
{
    return p.r == 255 && p.g == 255 && p.b == 255;
}
// The buttons' own green and red, which neither the sky nor the hills behind them come
// near, nor their hovered faces, which are mixed with white.
bool IsButtonGreen(Rgb p)
{
    return p.g > 110 && p.g > p.r + 50 && p.g > p.b + 50;
}
bool IsButtonRed(Rgb p)
{
    return p.r > 150 && p.r > p.g + 120 && p.r > p.b + 120;
}

// What of the expected picture the screen does not show; empty when it shows all of it.
std::string Mismatch(const Screen& screen, const Case& c)
{
    std::ostringstream out;
    if (screen.width != c.desktopWidth || screen.height != c.desktopHeight)
        return "no screen file of the desktop's size";
    // The window covers the screen: nothing of the white root is left at its edges.
    for (int x : {0, c.desktopWidth / 2, c.desktopWidth - 1})
        for (int y : {0, c.desktopHeight / 2, c.desktopHeight - 1})
            if (IsRoot(screen.At(x, y)))
                out << "root window uncovered at (" << x << ", " << y << "); ";
    // Black bars where the desktop's shape differs from the picture's, picture up to them.
    const Rect& p = c.picture;
    int barGaps = 0;
    for (int x = 0; x < c.desktopWidth && p.y > 0; x += 16)
        barGaps += !IsBlack(screen.At(x, p.y - 1)) + !IsBlack(screen.At(x, c.desktopHeight - p.y));
    for (int y = 0; y < c.desktopHeight && p.x > 0; y += 16)
        barGaps += !IsBlack(screen.At(p.x - 1, y)) + !IsBlack(screen.At(c.desktopWidth - p.x, y));
    if (barGaps > 0)
        out << barGaps << " points of the black bars are not black; ";
    int blackEdge = 0;
    for (int x = 0; x < c.desktopWidth; x += 16)
        blackEdge += IsBlack(screen.At(x, p.y)) + IsBlack(screen.At(x, p.y + p.h - 1));
    if (blackEdge > c.desktopWidth / 16)
        out << "the picture does not reach its top and bottom edges; ";
    // "Start New Game": its green inside the box, beside and below its caption, and none
    // of it just outside the box.
    const struct {
        double fx, fy;
        bool green;
    } samples[] = {
        {0.5, 0.8, true},   {0.08, 0.8, true},  {0.92, 0.8, true},  {0.08, 0.5, true}, {0.92, 0.5, true},
        {-0.05, 0.5, false}, {1.05, 0.5, false}, {0.5, -0.08, false}, {0.08, 1.1, false},
    };
    for (const auto& sample : samples) {
        const Point at = InButton(c, kStartTop, sample.fx, sample.fy);
        const Rgb colour = screen.At(at.x, at.y);
        if (IsButtonGreen(colour) != sample.green)
            out << "(" << at.x << ", " << at.y << ") is " << colour.r << "," << colour.g << "," << colour.b
                << (sample.green ? ", not the button's green; " : ", the button's green outside it; ");
    }
    return out.str();
}

// Whether the game has put any of its picture on the screen: a point off the white root,
// away from the pointer, which the server draws into the screen itself.
bool ShowsTheGame(const Screen& screen, Point pointer)
{
    for (int y = 0; y < screen.height; y += 16)
        for (int x = 0; x < screen.width; x += 16)
            if ((std::abs(x - pointer.x) > 32 || std::abs(y - pointer.y) > 32) && !IsRoot(screen.At(x, y)))
                return true;
    return false;
}

// Points of the button of that top beside its caption, far enough from a click on its
// centre that the pointer the server draws there covers none of them.
std::vector<Point> BesideTheCaption(const Case& c, int top)
{
    std::vector<Point> points;
    for (double fx : {0.08, 0.92})
        for (double fy : {0.5, 0.8})
            points.push_back(InButton(c, top, fx, fy));
    return points;
}

// The colours there, or none if the screen is not the desktop's.
std::vector<Rgb> ColoursAt(const Screen& screen, const Case& c, const std::vector<Point>& points)
{
    std::vector<Rgb> colours;
    if (screen.width == c.desktopWidth && screen.height == c.desktopHeight)
        for (const Point& at : points)
            colours.push_back(screen.At(at.x, at.y));
    return colours;
}

bool NoneIs(const std::vector<Rgb>& colours, const std::function<bool(Rgb)>& is)
{
    return !colours.empty() && std::none_of(colours.begin(), colours.end(), is);
}

// The window is the screen's own size and place, as a full-screen window should be.
bool IsTheScreen(const Rect& window, int width, int height)
{
    return window.x == 0 && window.y == 0 && window.w == width && window.h == height;
}

// One case's game on a bare X server of its own, started once the test has put the pointer
// where it wants it. The script only turns the lighting off at once (key G, which the menu
// takes too), so the software renderer draws each frame in half the time, the layout
// being the same.
class BareXGame {
public:
    explicit BareXGame(const Case& c) : program(c.program), server(c.desktopWidth, c.desktopHeight), x(server.display)
    {
    }

    // The reason the case cannot run here; empty if it can.
    std::string CannotRun() const
    {
        if (server.display.empty())
            return "Xvfb did not start";
        return x.CanClick() ? "" : "no test extension on " + server.display;
    }

    void Start(const fs::path& level)
    {
        setenv("DISPLAY", server.display.c_str(), 1);
        fs::copy_file(level, folder.blockStates / GameState::kLevelFile);
        const fs::path scriptPath = folder.root / "script.txt";
        std::ofstream(scriptPath) << "frames\n0 keydown G\n1 keyup G\n";
        setenv("SKYMENDER_INPUT_SCRIPT", scriptPath.c_str(), 1);
        game = std::make_unique<GameProcess>(program, folder.bin, fs::path(), Errors());
    }

    // Waits for the whole menu with "Start New Game" in its normal face; empty once it
    // shows, else what went wrong. The window is placed before anything is drawn in it,
    // and X does a client's requests in order: once the game's picture is seen, the window
    // is where it stays, and one that is not the screen fails at once.
    std::string WaitForTheMenu(const Case& c)
    {
        const Point pointer = x.Pointer();
        std::string lastMismatch = "the screen was never read";
        Rect window = {0, 0, 0, 0};
        const bool settled = game->RunsUntil(
            [&] {
                const Screen screen = server.Read();
                lastMismatch = Mismatch(screen, c);
                if (lastMismatch.empty())
                    return true;
                if (!ShowsTheGame(screen, pointer))
                    return false;
                window = x.ShownWindow();
                return !IsTheScreen(window, c.desktopWidth, c.desktopHeight);
            },
            kStartLimit);
        if (!settled)
            return WhyNot() + "; last seen: " + lastMismatch;
        if (lastMismatch.empty())
            return "";
        return "the window is " + std::to_string(window.w) + "x" + std::to_string(window.h) + " at +" +
               std::to_string(window.x) + "+" + std::to_string(window.y) + ": " + lastMismatch;
    }

    // Why a wait for the game failed.
    std::string WhyNot()
    {
        if (game->Running())
            return "nothing came within the time limit";
        return "the game ended first: " + ReadFile(Errors());
    }

    fs::path Errors() const { return folder.root / "stderr.txt"; }

    const char* program;
    BareXServer server;
    XClient x;
    GameFolder folder{"full_screen"};
    std::unique_ptr<GameProcess> game;
};

class FullScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(BuildDir().empty()) << "SKYMENDER_BUILD_DIR is not set";
        if (const char* driver = getenv("SDL_VIDEODRIVER"))
            videoDriver = driver;
        if (const char* display = getenv("DISPLAY"))
            xDisplay = display;
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void TearDown() override
    {
        Restore("SDL_VIDEODRIVER", videoDriver);
        Restore("DISPLAY", xDisplay);
        unsetenv("SKYMENDER_INPUT_SCRIPT");
    }
    static void Restore(const char* name, const std::string& value)
    {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }

    std::string videoDriver, xDisplay;
    const fs::path shippedLevel = fs::path(SKYMENDER_SOURCE_DIR) / "assets" / "blockstates" / GameState::kLevelFile;
};

// The rest waits on what the screen shows, never on the clock: the menu shown whole, a
// click where its button is seen, the menu gone, then a close by SIGTERM, which saves the
// map in play. Each wait has a limit that only a game that hung or lost the click meets.
TEST_F(FullScreenTest, TheWholeMenuShowsAndTakesClicksWhereItsButtonsAreSeen)
{
    BlockStateFile level;
    std::string error;
    ASSERT_TRUE(ParseBlockStateFile(ReadFile(shippedLevel), level, error)) << error;

    for (const Case& c : kCases) {
        const std::string name = NameOf(c);
        BareXGame run(c);
        ASSERT_EQ(run.CannotRun(), "") << name;
        run.Start(shippedLevel);
        const std::string notShown = run.WaitForTheMenu(c);
        if (!notShown.empty()) {
            ADD_FAILURE() << name << ": " << notShown;
            continue;
        }

        // The pointer onto the button first: the game shows its hovered face, another green,
        // which stays until the click closes the menu. Waiting for the normal face to go
        // and then for the hovered one to go, the click is known taken before the close.
        const Point click = InButton(c, kStartTop, 0.5, 0.5);
        const std::vector<Point> beside = BesideTheCaption(c, kStartTop);
        run.x.MovePointer(click.x, click.y);
        std::vector<Rgb> hovered;
        ASSERT_TRUE(run.game->RunsUntil(
            [&] {
                hovered = ColoursAt(run.server.Read(), c, beside);
                return NoneIs(hovered, IsButtonGreen);
            },
            kAnswerLimit))
            << name << ": the pointer on \"Start New Game\": " << run.WhyNot();
        run.x.Click();
        EXPECT_TRUE(run.game->RunsUntil(
            [&] {
                return NoneIs(ColoursAt(run.server.Read(), c, beside), [&](Rgb colour) {
                    return std::any_of(hovered.begin(), hovered.end(), [&](Rgb face) {
                        return face.r == colour.r && face.g == colour.g && face.b == colour.b;
                    });
                });
            },
            kAnswerLimit))
            << name << ": the menu stayed after the click: " << run.WhyNot();
        EXPECT_EQ(run.game->Terminate(), 0) << name << ": " << ReadFile(run.Errors());

        // The click started the game: the level's map, not the start's default one, is saved.
        BlockStateFile saved;
        ASSERT_TRUE(ParseBlockStateFile(ReadFile(run.folder.blockStates / "gamestate.db"), saved, error))
            << name << ": " << error;
        EXPECT_EQ(saved.blocks.size(), level.blocks.size()) << name << ": the click missed \"Start New Game\"";
    }
}

// The pointer rests on "Exit" from before the start and never moves. The window is made at
// the preset's size in the desktop's centre and only then made to cover the desktop, so X
// last told the game where the pointer was in the window's first place: still, "Exit"
// must glow from the first picture on, and "Start New Game" must not.
TEST_F(FullScreenTest, RightAfterTheStartOnlyTheButtonUnderTheStillPointerGlows)
{
    for (const Case& c : kCases) {
        const std::string name = NameOf(c);
        BareXGame run(c);
        ASSERT_EQ(run.CannotRun(), "") << name;
        const Point onExit = InButton(c, kExitTop, 0.5, 0.5);
        run.x.MovePointer(onExit.x, onExit.y);
        run.Start(shippedLevel);
        const std::string notShown = run.WaitForTheMenu(c);
        if (!notShown.empty()) {
            ADD_FAILURE() << name << ": " << notShown;
            continue;
        }
        // One picture with both, since the first frames of a start may show neither.
        const std::vector<Point> exit = BesideTheCaption(c, kExitTop);
        std::string lastSeen;
        EXPECT_TRUE(run.game->RunsUntil(
            [&] {
                const Screen screen = run.server.Read();
                const bool exitGlows = NoneIs(ColoursAt(screen, c, exit), IsButtonRed);
                lastSeen = exitGlows ? Mismatch(screen, c) : "\"Exit\" under the pointer does not glow";
                return lastSeen.empty();
            },
            kAnswerLimit))
            << name << ": " << run.WhyNot() << "; last seen: " << lastSeen;
        EXPECT_EQ(run.game->Terminate(), 0) << name << ": " << ReadFile(run.Errors());
    }
}

}  // namespace
