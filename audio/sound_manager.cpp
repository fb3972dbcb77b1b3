#include "audio/sound_manager.h"

// The streams come with the sound manager proper, a later step; until then a start is
// only counted.
void SoundManager::Restart(int source, bool)
{
    if (source < 0)
        return;
    ++restarts[static_cast<unsigned>(source)];
}

void SoundManager::SetGain(int source, float gain)
{
    if (source < 0)
        return;
    fades[static_cast<unsigned>(source)].gain = gain;
}

void SoundManager::SetFade(int source, float target, float rate)
{
    if (source < 0)
        return;
    Fade& fade = fades[static_cast<unsigned>(source)];
    fade.rate = rate;
    fade.target = target;
}
