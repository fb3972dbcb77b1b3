#pragma once
// The tools that author the shipped files run the game's own writers, which save
// "../assets/blockstates/<name>" from the working folder. So each works in a game folder
// of its own, bin/ beside assets/blockstates/, and copies each file it saved out into the
// folder named on its command line.
#include <filesystem>
#include <functional>

// The folder named on a tool's command line.
class ShippedFolder {
public:
    ShippedFolder(const char* tool, std::filesystem::path folder);
    // Copies the file the game has just saved as name into the folder; false, with a line
    // on stderr, when it cannot.
    bool CopyOut(const char* name) const;

private:
    const char* tool;
    std::filesystem::path folder;
};

// A tool's main: reads the folder from the command line (usage says what goes there), runs
// write in a scratch game folder and removes that again. The exit code is 0 when write
// succeeded, 1 when it failed and 2 for a wrong command line.
int WriteShippedFiles(int argc, char** argv, const char* tool, const char* usage,
                      const std::function<bool(const ShippedFolder&)>& write);
