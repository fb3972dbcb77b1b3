#pragma once
// A long input script of random but legal play for the windowed 1024 x 768 program,
// timed in frames. A warm-up comes first: the sandbox and the level each with a burst of
// blocks and every drawing mode, then the sandbox's first save ("Sandbox.pzl"), which
// marks its end. Then the given number of frames of drags and drops (welds and splits),
// middle clicks, the game's keys and the menus' buttons (modes, sandbox, editor, blocks
// added in bursts towards the cap, saves and reloads). It never presses "Exit", so the
// game runs to the script's close; the same seed always gives the same script.
#include <cstdint>
#include <string>

std::string MakeSoakScript(uint32_t seed, int frames);
