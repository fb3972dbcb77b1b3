// Every program's entry: the game's own entry point with the arguments Windows would
// pass it, run in the program's own folder as its shortcut would start it; there are no
// command-line options.
#include <cstdio>
#include <string>

#include "main/win_main.h"
#include "platform/paths.h"
#include "platform/window.h"

int main()
{
    // Without its assets the game would run with no art at all: better to say where it looked.
    std::string reason;
    if (!StartInProgramFolder(reason)) {
        std::fprintf(stderr, "Pip the Sky Mender cannot start: %s\n", reason.c_str());
        return 1;
    }
    return WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT);
}
