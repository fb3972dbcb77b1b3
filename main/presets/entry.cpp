// Every program's entry: the game's own entry point with the arguments Windows would
// pass it, run in the program's own folder as its shortcut would start it; there are no
// command-line options.
#include <cstdio>
#include <string>

#include "main/win_main.h"
#include "platform/close_signals.h"
#include "platform/input_script.h"
#include "platform/paths.h"
#include "platform/window.h"

int main()
{
    // First of all: from here on a close signal ends the game through its loop and the
    // exit save. One that comes before main, while the loader maps the libraries, ends
    // the process at once, when nothing of the player's exists yet.
    ListenForCloseSignals();
    // The test hook's script can set the clock, so it comes before anything reads it; its
    // path counts from the folder the program was started from.
    StartInputScript();
    // Without its assets the game would run with no art at all: better to say where it looked.
    std::string reason;
    if (!StartInProgramFolder(reason)) {
        std::fprintf(stderr, "Pip the Sky Mender cannot start: %s\n", reason.c_str());
        return 1;
    }
    return WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT);
}
