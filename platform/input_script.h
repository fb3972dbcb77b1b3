#pragma once
// For tests of the built programs: scripted input, played to the main window as SDL
// events so that it takes the same road as a player's. The file named by the variable
// SKYMENDER_INPUT_SCRIPT holds one event a line, the time in ms counted from the first
// feed: "<ms> <event> <x> <y>" for move, ldown, lup, rdown, rup, mdown, mup and wheel (x,
// y in client pixels); "<ms> keydown <key>" and "<ms> keyup <key>" with SDL's key name;
// "<ms> close". Without the variable nothing is fed.

// Pushes the events that are due; the message queue calls it before it reads SDL's.
void FeedInputScript();
