#include "main/win_main.h"

#include <cstdio>
#include <string>

#include "app/log.h"
#include "app/running.h"
#include "app/timer.h"
#include "audio/sound_manager.h"
#include "game/game_state.h"
#include "game/particle_system.h"
#include "main/window_proc.h"
#include "menu/menu.h"
#include "render/renderer.h"
#include "world/physics.h"

// Only a missing window or device stops the start-up; without sound the game runs on
// silently.
int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    // Logged before the file is open, so these three reach no file.
    gLog.Print(Log::kFile, "Begin Timer Init");
    gTimer.Init();
    gLog.Print(Log::kFile, "Complete Timer Init");

    gLog.Print(Log::kFile, "Begin Log Init");
    std::string logFailure;
    if (gLog.Init(logFailure)) {
        gLog.Print(Log::kFile, "End Log Init");
    } else {
        gLog.Print(Log::kFile, "ERROR: Log Failed Init. Not a critical error, continuing...");
        // That line reaches no file: the player hears it here.
        std::fprintf(stderr, "Pip the Sky Mender runs without its log: debugLog.txt %s\n", logFailure.c_str());
    }

    // Without a window and a device nothing could be drawn: say why and stop here
    // rather than fail on the first frame.
    if (!gRenderer.Init(instance, showCommand, WindowProc)) {
        std::fprintf(stderr, "Pip the Sky Mender cannot start: %s (see debugLog.txt)\n",
                     gRenderer.failureReason.c_str());
        return 1;
    }

    gLog.Print(Log::kFile, "Begin Init Physics");
    gPhysics.Init();
    gLog.Print(Log::kFile, "Complete Init Physics");

    gLog.Print(Log::kFile, "Begin Generate");
    if (gGameState.LoadBlocks(GameState::kLevelFile))
        gPhysics.ResetHero();
    else
        gGameState.BuildDefaultMap();
    gLog.Print(Log::kFile, "Complete Generate");

    gLog.Print(Log::kFile, "Begin Init Menu");
    gMenu.Init();
    gLog.Print(Log::kFile, "Complete Init Menu");

    gLog.Print(Log::kFile, "Begin Init Sound");
    if (!gSoundManager.Init())
        gLog.Print(Log::kFile, "Error init'ing sound");
    gLog.Print(Log::kFile, "Complete Init Sound");

    gLog.Print(Log::kFile, "Complete Init Particle System");

    gGameState.Init();

    gLog.Print(Log::kFile, "Init Completed");

    gMenu.Open(Menu::kMainMenu);

    while (gRunning) {
        gLog.Update();
        gTimer.Update();
        gPhysics.Step();
        gParticleSystem.Update();
        gGameState.Update();
        gMenu.Update();
        if (!gRenderer.PumpMessage())
            gRunning = false;
        gRenderer.Render();
        gSoundManager.Update();
    }

    // The window is gone, so a failed exit save is said on stderr besides the log; the
    // exit goes on.
    gGameState.SaveBlocks("gamestate.db", Log::kFile | Log::kDebugger);
    return 0;
}
