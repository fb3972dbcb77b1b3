// Every subsystem's global object, defined in one place so that they are constructed
// in this order before the entry point runs and destroyed in the reverse order.
#include "app/key_table.h"
#include "app/log.h"
#include "app/running.h"
#include "app/timer.h"
#include "app/view.h"
#include "audio/sound_manager.h"
#include "game/camera.h"
#include "game/game_state.h"
#include "game/particle_system.h"
#include "main/game_world_link.h"
#include "main/globals.h"
#include "menu/menu.h"
#include "platform/random.h"
#include "render/renderer.h"
#include "world/physics.h"

bool gRunning = true;
KeyTable gKeyTable;

// First, so that it outlives the physics, which frees its heroes through it at exit.
GameWorldLink gGameWorldLink;

Camera gCamera;
int gGBufferWidth = 0;
int gGBufferHeight = 0;
GameState gGameState;
Log gLog;
Menu gMenu;
ParticleSystem gParticleSystem;
Physics gPhysics;
Renderer gRenderer;
SoundManager gSoundManager;
Timer gTimer;
View gView;

// The upward interfaces, each pointed at the subsystem above that answers it.
WorldLink* gWorldLink = &gGameWorldLink;
LineSink* gLineSink = &gRenderer;
MenuLink* gMenuLink = &gMenu;
MenuDrawing* gMenuDrawing = &gMenu;

// A global added above that holds only play state is renewed here too.
void ResetGlobals()
{
    gRunning = true;
    gKeyTable = KeyTable();
    gGameState = GameState();
    gMenu = Menu();
    gCamera = Camera();
    gView = View();
    gParticleSystem = ParticleSystem();
    SeedRand(kRandFirstState);
}
