#pragma once
// The game's sound files, in the order the start-up opens them (the order fixes the
// source ids). Data only, so that the sound tool composes exactly the files the game
// opens, under the same names.
#include "game/game_state.h"

struct SoundFile {
    // What the sound tool composes into the file.
    enum Piece { kAmbientLoop, kToyLoop, kSandboxLoop, kGameOverJingle, kVictoryJingle, kAttachSound, kDetachSound };

    const char* name;        // in the sounds folder
    const char* failure;     // what the line for a file that fails to open calls it (the game's own names)
    bool loop;               // opened as a loop, else as an effect
    bool stereo;             // music and jingles; the short effects are mono, played from one point
    Piece piece;
    int variant;             // which of the three clicks or pops
    int& (*id)(GameState&);  // where the game keeps the file's source id
};

inline constexpr SoundFile kSoundFiles[] = {
    {"PSM_Game_Over.ogg", "PSM_Game_Over.ogg", false, true, SoundFile::kGameOverJingle, 0,
     [](GameState& game) -> int& { return game.gameOverSound; }},
    {"PSM_Ambient_v1.ogg", "PSM_Ambient_v1.ogg", true, true, SoundFile::kAmbientLoop, 0,
     [](GameState& game) -> int& { return game.ambientLoop; }},
    {"PSM_Toy_v1.ogg", "PSM_Ambient_Toy_v1.ogg", true, true, SoundFile::kToyLoop, 0,
     [](GameState& game) -> int& { return game.toyLoop; }},
    {"PSM_Sandbox.ogg", "PSM_Sandbox.ogg", true, true, SoundFile::kSandboxLoop, 0,
     [](GameState& game) -> int& { return game.sandboxLoop; }},
    {"attach1.ogg", "attach1", false, false, SoundFile::kAttachSound, 0,
     [](GameState& game) -> int& { return game.attachSounds[0]; }},
    {"attach2.ogg", "attach2", false, false, SoundFile::kAttachSound, 1,
     [](GameState& game) -> int& { return game.attachSounds[1]; }},
    {"attach3.ogg", "attach3", false, false, SoundFile::kAttachSound, 2,
     [](GameState& game) -> int& { return game.attachSounds[2]; }},
    {"detach1.ogg", "detach1", false, false, SoundFile::kDetachSound, 0,
     [](GameState& game) -> int& { return game.detachSounds[0]; }},
    {"detach2.ogg", "detach2", false, false, SoundFile::kDetachSound, 1,
     [](GameState& game) -> int& { return game.detachSounds[1]; }},
    {"detach3.ogg", "detach3", false, false, SoundFile::kDetachSound, 2,
     [](GameState& game) -> int& { return game.detachSounds[2]; }},
    {"PSM_Victory.ogg", "Victory", false, true, SoundFile::kVictoryJingle, 0,
     [](GameState& game) -> int& { return game.victorySound; }},
};
