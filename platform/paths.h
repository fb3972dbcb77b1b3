#pragma once
#include <string>

// Turns a game path ("..\assets\images\HeroTex.png") into a host path: backslashes
// become slashes and "dir\..\" pairs are reduced as text, without looking at the disk.
std::string HostPath(const std::string& gamePath);
