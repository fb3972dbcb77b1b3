#pragma once

class SoundManager {
public:
};

extern SoundManager gSoundManager;
