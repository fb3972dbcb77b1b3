// Every program's entry: the game's own entry point with the arguments Windows would
// pass it; there are no command-line options.
#include "main/win_main.h"
#include "platform/input_script.h"
#include "platform/window.h"

int main()
{
    // The test hook's script can set the clock, so it comes before anything reads it.
    StartInputScript();
    return WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT);
}
