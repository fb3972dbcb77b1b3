#pragma once
#include <string>

// Turns a game path ("..\assets\images\HeroTex.png") into a host path: backslashes
// become slashes and "dir\..\" pairs are reduced as text, without looking at the disk.
std::string HostPath(const std::string& gamePath);

// Does what the game's shortcut does: makes the program's own folder the working folder,
// so that every relative game path ("..\assets\...", "debugLog.txt") counts from there,
// whichever folder the program was started from. False, with the reason, if that folder
// cannot be entered or has no assets folder beside it.
bool StartInProgramFolder(std::string& reason);
