// Writes every picture the game loads into the given images folder (and its sprites
// folder): the hero, the blocks, the interface and the scenery.
#include <cstdio>
#include <filesystem>
#include <string>

#include "art.h"

bool Save(const Canvas& canvas, const std::string& folder, const std::string& name)
{
    std::string error;
    if (SavePng(folder + "/" + name, canvas.ToImage(), &error))
        return true;
    std::fprintf(stderr, "make_art: %s/%s: %s\n", folder.c_str(), name.c_str(), error.c_str());
    return false;
}

bool SaveLit(const Canvas& albedo, float bulge, const std::string& folder, const std::string& name)
{
    Canvas depth(albedo.Width(), albedo.Height()), normal(albedo.Width(), albedo.Height());
    ReliefMaps(albedo, bulge, &depth, &normal);
    return Save(albedo, folder, name + "-albedo.png") && Save(depth, folder, name + "-depth.png") &&
           Save(normal, folder, name + "-normal.png");
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_art IMAGES_FOLDER\n");
        return 2;
    }
    const std::string images = argv[1];
    std::error_code error;
    std::filesystem::create_directories(images + "/sprites", error);
    const bool ok = MakeHero(images) && MakeBlocks(images) && MakeInterface(images) && MakeScenery(images);
    return ok ? 0 : 1;
}
