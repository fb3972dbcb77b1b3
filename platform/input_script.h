#pragma once
// Test hook: scripted input for tests of the built programs, played to the main window
// as SDL events so that it takes the same road as a player's. The file named by the
// variable SKYMENDER_INPUT_SCRIPT holds one event a line, the time in ms counted from the
// first feed, never going back: "<ms> <event> <x> <y>" for move, ldown, lup, rdown, rup,
// mdown, mup and wheel (x, y in client pixels); "<ms> keydown <key>" and "<ms> keyup <key>"
// with SDL's key name; "<ms> close". Blank lines are skipped. A script with a bad line, or
// longer than 1 MiB, is refused whole with the reason on stderr. Without the variable
// nothing is fed.
#include <SDL.h>

#include <istream>
#include <string>
#include <vector>

struct ScriptedInput {
    Uint64 at;  // ms after the first feed
    SDL_Event event;
};

// Reads a script of events for the SDL window into inputs; for a bad line, false with
// the line and what is wrong in error, and inputs left as they were.
bool ParseInputScript(std::istream& text, Uint32 windowId, std::vector<ScriptedInput>& inputs,
                      std::string& error);

// Pushes the events that are due; the message queue calls it before it reads SDL's.
void FeedInputScript();
