#pragma once
// The eleven sounds start-up opens, in its order, each with the line its failure logs.
#include <string>
#include <vector>

struct StartUpSound {
    const char* file;
    const char* failureLine;
};

inline const StartUpSound kStartUpSounds[] = {
    {"PSM_Game_Over.ogg", "Failed to add sound loop PSM_Game_Over.ogg"},
    {"PSM_Ambient_v1.ogg", "Failed to add sound loop PSM_Ambient_v1.ogg"},
    {"PSM_Toy_v1.ogg", "Failed to add sound loop PSM_Ambient_Toy_v1.ogg"},
    {"PSM_Sandbox.ogg", "Failed to add sound loop PSM_Sandbox.ogg"},
    {"attach1.ogg", "Failed to add sound loop attach1"},
    {"attach2.ogg", "Failed to add sound loop attach2"},
    {"attach3.ogg", "Failed to add sound loop attach3"},
    {"detach1.ogg", "Failed to add sound loop detach1"},
    {"detach2.ogg", "Failed to add sound loop detach2"},
    {"detach3.ogg", "Failed to add sound loop detach3"},
    {"PSM_Victory.ogg", "Failed to add sound loop Victory"},
};

// What a start without any sound device logs for the sounds: every one fails.
inline std::vector<std::string> AllStartUpSoundFailures()
{
    std::vector<std::string> lines;
    for (const StartUpSound& sound : kStartUpSounds)
        lines.push_back(sound.failureLine);
    return lines;
}
