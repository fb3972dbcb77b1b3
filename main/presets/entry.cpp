// Every program's entry: the game's own entry point with the arguments Windows would
// pass it; there are no command-line options.
#include "main/win_main.h"
#include "platform/window.h"

int main()
{
    return WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT);
}
