#pragma once
// Runs a built program of the game as its own process, the way a player starts it.
#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

// The build folder that CTest names in SKYMENDER_BUILD_DIR.
std::filesystem::path BuildDir();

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

// A short run of the game (its start, a few hundred frames and its exit) ends well
// within this, under the sanitizers on a loaded machine too: one that has not has hung.
constexpr std::chrono::seconds kShortRunDeadline{180};

class GameProcess {
public:
    // What WaitForExit gives for a program that was still running at its deadline.
    static constexpr int kHung = -2;

    // Starts <program> placed in programFolder, build/bin's own or a copy made there, so
    // that it runs beside that folder's ../assets. It is started from startFolder (the
    // program's folder if empty) with the test's environment; its stderr goes to
    // errorFile if one is named.
    GameProcess(const std::string& program, const std::filesystem::path& programFolder,
                const std::filesystem::path& startFolder = {}, const std::filesystem::path& errorFile = {});
    // Kills the program if a failed test left it running.
    ~GameProcess();

    // True while the program runs. A program past its deadline is killed here, and so is
    // one with a thread that waits in an open for a pipe's other end: no test gives it one,
    // so it would wait for ever.
    bool Running();
    // From now on the program has this long to run: past it, it is killed as hung, so
    // that no wait for it lasts longer. Without one, a game that hangs is left to the
    // test's time limit.
    void SetDeadline(std::chrono::seconds fromNow);
    // Killed at its deadline or waiting on a pipe.
    bool Hung() const { return hung; }
    // Says which, once it has hung.
    std::string HowItHung() const;
    // Waits, however long a loaded machine takes, until the condition holds while the
    // program runs; false if the program ended first or hung.
    bool RunsUntil(const std::function<bool()>& condition);
    // The same, but false too once hangLimit has passed: a limit that only a game that
    // hangs or lost the input it waits on meets, however loaded the machine.
    bool RunsUntil(const std::function<bool()>& condition, std::chrono::seconds hangLimit);
    // True once the program turns SIGTERM into a close request instead of dying of it.
    bool CatchesTermination() const;
    // Sends the signal without waiting for its effect.
    void Send(int signal);
    // Sends the signals at one moment of the program's: it is stopped, and goes on once
    // they are all pending.
    void SendTogether(std::initializer_list<int> signals);
    // Waits for the program to end by itself: the exit code, -1 for a crash or a signal
    // (EndingSignal says which) or kHung.
    int WaitForExit();
    // The signal that ended the program, once it has ended; 0 if none did.
    int EndingSignal() const;
    // Sends SIGTERM unless the program has ended and waits for the exit, as above; the
    // exit has kShortRunDeadline at most, whatever deadline was set before.
    int Terminate();
    // The memory the running program holds resident now (KiB); 0 once it has ended.
    long ResidentKiB() const;
    // The most memory the program held resident at once (KiB), once it has ended.
    long PeakResidentKiB() const { return usage.ru_maxrss; }

private:
    pid_t pid;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    bool hung = false;
    bool waitedOnPipe = false;
    bool exited = false;
    int status = 0;
    rusage usage = {};
};
