#pragma once
// Test hook: scripted input for tests of the built programs, played to the main window
// as SDL events so that it takes the same road as a player's. The file named by the
// variable SKYMENDER_INPUT_SCRIPT holds one event a line, each with its time, never going
// back: "<t> <event> <x> <y>" for move, ldown, lup, rdown, rup, mdown, mup and wheel (x, y
// in client pixels); "<t> keydown <key>" and "<t> keyup <key>" with SDL's key name;
// "<t> close". The time is in ms from the first feed; after a first line "frames" it is
// the main-loop pass instead, and the game's clock then runs a fixed 1/60 s a pass, so
// the same script plays the same game on any machine under any load. Blank lines are
// skipped. A script with a bad line, longer than 1 MiB or not a regular file is refused
// whole with the reason on stderr. Without the variable nothing is fed.
#include <SDL.h>

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

struct ScriptedInput {
    Uint64 at;  // ms after the first feed, or the pass
    SDL_Event event;  // without its window, which the feed fills in
};

struct InputScript {
    bool inFrames = false;
    std::vector<ScriptedInput> inputs;
};

// Reads a script into script; for a bad line, false with the line and what is wrong in
// error, and script left as it was.
bool ParseInputScript(std::istream& text, InputScript& script, std::string& error);

// The longest script a test plays, 70,000 clicks to overfill SDL's queue, is 770 KB.
constexpr size_t kMaxInputScriptBytes = 1 << 20;

// Reads a script file: only a regular file of at most kMaxInputScriptBytes; false with
// the reason in error otherwise.
bool ReadInputScript(const char* path, InputScript& script, std::string& error);

// Loads the script the variable names, before anything reads the clock, and in frames
// puts the clock on the passes.
void StartInputScript();

// Once a main-loop pass, before the message queue reads SDL's: pushes the events that
// are due to the main window, at most 64 ahead of the messages still waiting, then
// counts the pass. A close that is due goes at once, skipping what waits before it.
// What SDL refuses is reported on stderr.
void FeedInputScript(size_t waiting);
