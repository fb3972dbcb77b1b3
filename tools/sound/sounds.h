#pragma once
// The game's stand-in music and effects, each drawn into a track of its own.
#include "synth.h"

// Music loops: each track is exactly one pass, its end running on into its start.
Track AmbientLoop();
Track ToyLoop();
Track SandboxLoop();
// Jingles, played once.
Track GameOverJingle();
Track VictoryJingle();
// Three clicks for a weld and three pops for a split, each audibly its own (0 to 2).
Track AttachSound(int which);
Track DetachSound(int which);
