#pragma once

// Between tests: every global that holds only play state starts over as a new object,
// and the random sequence where a new process starts it.
// The ones that own a device, a file or the physics world (the log, the timer, the
// sound manager, the physics and the renderer) are kept; a fixture renews what it needs.
void ResetGlobals();
