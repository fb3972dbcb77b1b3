#pragma once
// Runs a built program of the game as its own process, the way a player starts it.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

// The build folder that CTest names in SKYMENDER_BUILD_DIR.
std::filesystem::path BuildDir();

// Polls the condition until it holds or the seconds run out; true if it held.
bool WaitUntil(const std::function<bool()>& condition, double seconds);

class GameProcess {
public:
    // Starts build/bin/<program> in the working folder, with the test's environment.
    GameProcess(const std::string& program, const std::filesystem::path& workingFolder);
    // Kills the program if a failed test left it running.
    ~GameProcess();

    bool Running();
    // True once the program turns SIGTERM into a close request instead of dying of it.
    bool CatchesTermination() const;
    // Sends SIGTERM and waits for the exit: the exit code, or -1 for a crash or a hang.
    int Terminate();

private:
    pid_t pid;
    bool exited = false;
    int status = 0;
};
