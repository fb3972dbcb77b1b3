#include "audio/sound_manager.h"

// Silent for now: the streams come with the sound manager proper, a later step.
void SoundManager::Restart(int, bool) {}

void SoundManager::SetGain(int, float) {}

void SoundManager::SetFade(int, float, float) {}
