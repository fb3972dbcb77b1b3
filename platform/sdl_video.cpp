/*
 * Starts SDL video once, turning SDL's signal handlers off before it starts.
 */
#include "platform/sdl_video.h"

#include <SDL.h>

bool StartVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}
