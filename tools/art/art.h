#pragma once
// The stand-in pictures of the game, one function per group; each writes its PNG files
// into the images folder and returns false when a file cannot be written.
#include <string>

#include "canvas.h"

// Writes canvas as folder/name; false (with a line on stderr) on failure.
bool Save(const Canvas& canvas, const std::string& folder, const std::string& name);
// Writes name-albedo.png, name-depth.png and name-normal.png for a lit picture.
bool SaveLit(const Canvas& albedo, float bulge, const std::string& folder, const std::string& name);

bool MakeHero(const std::string& images);
bool MakeBlocks(const std::string& images);
bool MakeInterface(const std::string& images);
bool MakeScenery(const std::string& images);
