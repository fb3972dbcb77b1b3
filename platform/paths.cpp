#include "platform/paths.h"

#include <algorithm>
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
    if (trailingSlash && result.back() != '/')
        result += '/';
    return result;
}
