#include "soak_script.h"

#include <algorithm>
#include <random>
#include <sstream>

namespace {

struct Point {
    int x, y;
};

// The client area; in the windowed 1024 x 768 program a client pixel is a screen unit,
// so the menus' centre column is at x 512.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Every menu but the block menu has "Exit" here (the message box its "Ok"): no button
// is ever released inside it.
constexpr int kExitLeft = 384, kExitTop = 650, kExitRight = 640, kExitBottom = 735;

// Button centres of the main menu and the two pause menus: new game or restart, the
// sandbox or its block menu, the sandbox's reload and save, game mode, resume.
constexpr Point kMenuButtons[] = {
    {512, 242}, {512, 342}, {359, 242}, {665, 242}, {512, 442}, {512, 592},
};
// The block menu's eleven shapes, then "Save Blocks", "Resume" and the editor switch
// (clicked below the other menus' "Exit").
constexpr Point kAddButtons[] = {
    {354, 221}, {512, 221}, {670, 221}, {430, 296}, {594, 296}, {430, 371},
    {594, 371}, {430, 471}, {594, 471}, {430, 546}, {594, 546},
};
constexpr Point kBlockMenuButtons[] = {{342, 642}, {682, 642}, {512, 750}};

// Keys tapped at random: space mode, anchor-all, lighting, the buffer view, the surface
// colour, the pause menu and the block menu.
const char* const kTappedKeys[] = {"P", "O", "G", "Tab", "H", "N", "J", "M", "Y", "U", "Escape", "F2"};
// Keys that act on the hovered block: delete its group, recolour it.
const char* const kHoverKeys[] = {"Delete", "Space"};
const char* const kArrowKeys[] = {"Left", "Right", "Up", "Down"};

// A menu fades in over 0.4 s: its buttons are clicked after that.
constexpr int kMenuFadeFrames = 30;
// How long the warm-up shows each drawing state.
constexpr int kStateFrames = 10;

class ScriptWriter {
public:
    explicit ScriptWriter(uint32_t seed) : random(seed) { text << "frames\n"; }

    // The script goes on for so many frames from here.
    void PlayFor(int frames) { end = frame + frames; }
    bool Full() const { return frame >= end - kMenuFadeFrames; }
    // The close, once the last action is done.
    std::string Finish()
    {
        text << std::max(end, frame + 1) << " close\n";
        return text.str();
    }

    int Uniform(int low, int high) { return low + static_cast<int>(random() % static_cast<uint32_t>(high - low + 1)); }
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N])
    {
        return items[Uniform(0, static_cast<int>(N) - 1)];
    }

    // A point where a release can never hit "Exit".
    Point AnyPoint()
    {
        for (;;) {
            const Point point{Uniform(0, kWidth - 1), Uniform(0, kHeight - 1)};
            if (!InsideExit(point))
                return point;
        }
    }
    Point Near(Point from, int reach)
    {
        for (;;) {
            const Point point{Clamp(from.x + Uniform(-reach, reach), kWidth), Clamp(from.y + Uniform(-reach, reach), kHeight)};
            if (!InsideExit(point))
                return point;
        }
    }

    // Each event after the last, the given number of frames on (one message a pass).
    void Mouse(const char* kind, Point at, int after = 1)
    {
        frame += after;
        text << frame << ' ' << kind << ' ' << at.x << ' ' << at.y << '\n';
    }
    void Key(const char* kind, const char* key, int after = 1)
    {
        frame += after;
        text << frame << ' ' << kind << ' ' << key << '\n';
    }
    void Tap(const char* key)
    {
        Key("keydown", key);
        Key("keyup", key);
    }
    void Click(Point at)
    {
        Mouse("move", at);
        Mouse("ldown", at);
        Mouse("lup", at);
    }
    void Wait(int frames) { frame += frames; }

private:
    static bool InsideExit(Point point)
    {
        return kExitLeft <= point.x && point.x <= kExitRight && kExitTop <= point.y && point.y <= kExitBottom;
    }
    static int Clamp(int value, int size) { return value < 0 ? 0 : value >= size ? size - 1 : value; }

    std::mt19937 random;
    std::ostringstream text;
    int frame = 0;
    int end = 0;
};

// Takes a block (the right button: its whole group in the sandbox and the editor),
// carries it about and lets it go, to weld where it lands.
void Drag(ScriptWriter& script)
{
    const bool right = script.Uniform(0, 3) == 0;
    Point at = script.AnyPoint();
    script.Mouse("move", at);
    script.Mouse(right ? "rdown" : "ldown", at);
    for (int moves = script.Uniform(1, 4); moves > 0; --moves) {
        at = script.Near(at, 200);
        script.Mouse("move", at, script.Uniform(3, 15));
    }
    script.Mouse(right ? "rup" : "lup", at, script.Uniform(1, 20));
}

void HoverKey(ScriptWriter& script)
{
    script.Mouse("move", script.AnyPoint());
    script.Tap(script.Pick(kHoverKeys));
}

// Steps a block's kind on and splits it off (in the sandbox and the editor).
void MiddleClick(ScriptWriter& script)
{
    const Point at = script.AnyPoint();
    script.Mouse("move", at);
    if (script.Uniform(0, 1) == 0) {
        script.Mouse("mdown", at);
        script.Mouse("mup", at);
    } else {
        script.Mouse("wheel", at);
    }
}

void TapKey(ScriptWriter& script)
{
    script.Tap(script.Pick(kTappedKeys));
}

void HoldArrow(ScriptWriter& script)
{
    const char* key = script.Pick(kArrowKeys);
    script.Key("keydown", key);
    script.Key("keyup", key, script.Uniform(10, 60));
}

// Opens the pause menu (or closes an open one) and clicks the button.
void PauseMenuButton(ScriptWriter& script, Point button)
{
    script.Tap("Escape");
    script.Wait(kMenuFadeFrames);
    script.Click(button);
}

void PauseMenu(ScriptWriter& script)
{
    PauseMenuButton(script, script.Pick(kMenuButtons));
}

void BlockMenu(ScriptWriter& script)
{
    script.Tap("F2");
    script.Wait(kMenuFadeFrames);
    script.Click(script.Pick(kBlockMenuButtons));
}

// Esc closes the open menu; while it fades out, keys still go to it.
void CloseMenu(ScriptWriter& script)
{
    script.Tap("Escape");
    script.Wait(kMenuFadeFrames);
}

void AddBlocksOfShape(ScriptWriter& script, Point button, int blocks)
{
    script.Tap("F2");
    script.Wait(kMenuFadeFrames);
    for (; blocks > 0; --blocks)
        script.Click(button);
    CloseMenu(script);
}

// A burst of new blocks of one shape, towards the block cap.
void AddBlocks(ScriptWriter& script)
{
    const Point button = script.Pick(kAddButtons);
    AddBlocksOfShape(script, button, script.Uniform(5, 60));
}

const struct {
    void (*write)(ScriptWriter&);
    int weight;
} kActions[] = {
    {Drag, 30}, {HoverKey, 10}, {MiddleClick, 6}, {TapKey, 20},
    {HoldArrow, 5}, {PauseMenu, 12}, {BlockMenu, 6}, {AddBlocks, 4},
};

// What a mode draws, each once: a burst of blocks, lighting off and on, the buffer views
// round to the normal one, space mode on and off, a drag.
void TryEverythingOnce(ScriptWriter& script)
{
    AddBlocksOfShape(script, script.Pick(kAddButtons), 20);
    for (const char* key : {"G", "G", "Tab", "Tab", "Tab", "P", "P"}) {
        script.Tap(key);
        script.Wait(kStateFrames);
    }
    Drag(script);
}

// From the main menu: the sandbox (its welcome message closed), the level, the sandbox
// again, and at last the sandbox's first save, which marks the warm-up's end.
void WarmUp(ScriptWriter& script)
{
    constexpr Point kStartSandbox = {512, 342};  // in the main menu and the game's pause menu
    constexpr Point kStartGameMode = {512, 442};
    constexpr Point kSaveSandbox = {665, 242};
    script.Wait(kMenuFadeFrames);
    script.Click(kStartSandbox);
    script.Wait(kMenuFadeFrames);
    CloseMenu(script);
    TryEverythingOnce(script);
    PauseMenuButton(script, kStartGameMode);
    script.Wait(kMenuFadeFrames);
    TryEverythingOnce(script);
    PauseMenuButton(script, kStartSandbox);
    script.Wait(kMenuFadeFrames);
    CloseMenu(script);
    PauseMenuButton(script, kSaveSandbox);
    CloseMenu(script);
}

}  // namespace

std::string MakeSoakScript(uint32_t seed, int frames)
{
    int totalWeight = 0;
    for (const auto& action : kActions)
        totalWeight += action.weight;

    ScriptWriter script(seed);
    WarmUp(script);
    script.PlayFor(frames);
    while (!script.Full()) {
        int choice = script.Uniform(0, totalWeight - 1);
        for (const auto& action : kActions) {
            if (choice < action.weight) {
                action.write(script);
                break;
            }
            choice -= action.weight;
        }
        script.Wait(script.Uniform(0, 10));
    }
    return script.Finish();
}
