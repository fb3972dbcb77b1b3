#pragma once
// Runs a built program of the game as its own process, the way a player starts it.
#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

// The build folder that CTest names in SKYMENDER_BUILD_DIR.
std::filesystem::path BuildDir();

// Polls the condition until it holds or the seconds run out; true if it held.
bool WaitUntil(const std::function<bool()>& condition, double seconds);

// The whole file, or "" if it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// True if a line of the file holds the text.
bool FileHasLine(const std::filesystem::path& path, const std::string& text);

// A temporary folder for one game, removed with the object: bin/ to run the program in,
// and assets/ with the build's assets but an empty blockstates/, so the level starts on
// the default map and every save lands here.
class GameFolder {
public:
    explicit GameFolder(const std::string& name);
    ~GameFolder();

    std::filesystem::path root;
    std::filesystem::path bin;
    std::filesystem::path blockStates;
};

class GameProcess {
public:
    // Starts <program> placed in programFolder, build/bin's own or a copy made there, so
    // that it runs beside that folder's ../assets. It is started from startFolder (the
    // program's folder if empty) with the test's environment; its stderr goes to
    // errorFile if one is named.
    GameProcess(const std::string& program, const std::filesystem::path& programFolder,
                const std::filesystem::path& startFolder = {}, const std::filesystem::path& errorFile = {});
    // Kills the program if a failed test left it running.
    ~GameProcess();

    bool Running();
    // True once the program turns SIGTERM into a close request instead of dying of it.
    bool CatchesTermination() const;
    // Sends the signal without waiting for its effect.
    void Send(int signal);
    // Sends SIGTERM unless the program has ended and waits for the exit: the exit code, or
    // -1 for a crash or a hang.
    int Terminate();
    // The most memory the program held resident at once (KiB), once it has ended.
    long PeakResidentKiB() const { return usage.ru_maxrss; }

private:
    pid_t pid;
    bool exited = false;
    int status = 0;
    rusage usage = {};
};
