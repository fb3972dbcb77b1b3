/*
 * Turns game paths into host paths and sets the working folder; StartInProgramFolder uses HostPath
 * to locate the assets folder beside the program's folder.
 */
#include "platform/paths.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

std::string HostPath(const std::string& gamePath)
{
    std::string path = gamePath;
    std::replace(path.begin(), path.end(), '\\', '/');

    const bool absolute = !path.empty() && path.front() == '/';
    const bool trailingSlash = path.size() > 1 && path.back() == '/';

    std::vector<std::string> parts;
    std::istringstream stream(path);
    std::string part;
    while (std::getline(stream, part, '/')) {
        if (part.empty() || part == ".")
            continue;
        // A name followed by ".." cancels out, even if the name is not a folder on disk.
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
            continue;
        }
        // The root has no parent.
        if (part == ".." && absolute)
            continue;
        parts.push_back(part);
    }

    std::string result = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result += '/';
        result += parts[i];
    }
    // "dir\.." names the folder it started from.
    if (result.empty())
        return gamePath.empty() ? "" : ".";
    // "a\b\" keeps its slash as "a/b/", while a result of "/" already has one.
    if (trailingSlash && result.back() != '/')
        result += '/';
    return result;
}

bool StartInProgramFolder(std::string& reason)
{
    const std::unique_ptr<char, decltype(&SDL_free)> folder(SDL_GetBasePath(), SDL_free);
    if (!folder) {
        reason = std::string("cannot find the program's own folder: ") + SDL_GetError();
        return false;
    }
    std::error_code error;
    std::filesystem::current_path(folder.get(), error);
    if (error) {
        reason = std::string("cannot enter ") + folder.get() + ": " + error.message();
        return false;
    }
    // SDL's base path ends in a separator, so "/opt/game/bin/" becomes "/opt/game/assets" after
    // the textual ".." reduction.
    const std::string assets = HostPath(std::string(folder.get()) + "..\\assets");
    // An error while checking counts as no assets folder.
    if (!std::filesystem::is_directory(assets, error)) {
        reason = "no assets folder at " + assets;
        return false;
    }
    return true;
}
