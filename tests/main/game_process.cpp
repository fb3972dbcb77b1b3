#include "game_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

// True if a thread of the process waits in an open for a pipe's other end: the kernel
// names that wait "wait_for_partner". Where it does not say (an older kernel, /proc
// hidden), this never holds, and the deadline is left to find the hang.
bool WaitsOnPipe(pid_t pid)
{
    namespace fs = std::filesystem;
    std::error_code failed;
    for (fs::directory_iterator task("/proc/" + std::to_string(pid) + "/task", failed);
         !failed && task != fs::directory_iterator(); task.increment(failed)) {
        std::ifstream waitingIn(task->path() / "wchan");
        std::string function;
        if (waitingIn >> function && function == "wait_for_partner")
            return true;
    }
    return false;
}

}  // namespace

std::filesystem::path BuildDir()
{
    const char* dir = std::getenv("SKYMENDER_BUILD_DIR");
    return dir ? dir : "";
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool FileHasLine(const std::filesystem::path& path, const std::string& text)
{
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

GameFolder::GameFolder(const std::string& name)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / (name + "_XXXXXX")).string();
    root = mkdtemp(pattern.data());
    bin = root / "bin";
    blockStates = root / "assets" / "blockstates";
    fs::create_directories(bin);
    fs::create_directories(blockStates);
    for (const auto& entry : fs::directory_iterator(BuildDir() / "assets")) {
        if (entry.path().filename() != "blockstates")
            fs::create_directory_symlink(entry.path(), root / "assets" / entry.path().filename());
    }
}

GameFolder::~GameFolder()
{
    std::filesystem::remove_all(root);
}

GameProcess::GameProcess(const std::string& program, const std::filesystem::path& programFolder,
                         const std::filesystem::path& startFolder, const std::filesystem::path& errorFile)
{
    namespace fs = std::filesystem;
    const fs::path built = BuildDir() / "bin" / program;
    const std::string path = programFolder / program;
    if (!fs::equivalent(programFolder, built.parent_path()))
        fs::copy_file(built, path, fs::copy_options::overwrite_existing);
    const fs::path workingFolder = startFolder.empty() ? programFolder : startFolder;
    pid = fork();
    if (pid == 0) {
        if (!errorFile.empty()) {
            const int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (error < 0 || dup2(error, STDERR_FILENO) < 0)
                _exit(127);
        }
        // In the sanitizer build the game is checked for leaks at exit. The runtime's own
        // record of dynamically loaded modules' thread-local blocks goes wrong for the GL
        // driver's, and its leak check then crashes reading them: it is not kept.
        setenv("ASAN_OPTIONS", "detect_leaks=1:intercept_tls_get_addr=0", 1);
        // A test machine has no session bus. On an X display SDL would then have libdbus
        // fork to start one while the game's loader threads run, and in the sanitizer
        // build the forked child can hang on the allocator's lock, and the game with it.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/skymender-test-bus", 1);
        // As a player's shell starts it, whatever the test's own start left ignored.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signal, SIG_DFL);
        if (chdir(workingFolder.c_str()) == 0)
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

GameProcess::~GameProcess()
{
    if (pid > 0 && Running()) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

bool GameProcess::Running()
{
    if (!exited && pid > 0 && wait4(pid, &status, WNOHANG, &usage) == pid)
        exited = true;
    if (!exited && pid > 0) {
        waitedOnPipe = WaitsOnPipe(pid);
        if (waitedOnPipe || (deadline && std::chrono::steady_clock::now() >= *deadline)) {
            hung = true;
            kill(pid, SIGKILL);
            exited = wait4(pid, &status, 0, &usage) == pid;
        }
    }
    return pid > 0 && !exited;
}

std::string GameProcess::HowItHung() const
{
    return waitedOnPipe ? "the game waited on a pipe's other end" : "the game hung";
}

void GameProcess::SetDeadline(std::chrono::seconds fromNow)
{
    deadline = std::chrono::steady_clock::now() + fromNow;
}

bool GameProcess::RunsUntil(const std::function<bool()>& condition)
{
    return RunsUntil(condition, std::chrono::seconds::max());
}

bool GameProcess::RunsUntil(const std::function<bool()>& condition, std::chrono::seconds hangLimit)
{
    using namespace std::chrono;
    const auto start = steady_clock::now();
    while (Running()) {
        if (condition())
            return true;
        if (duration_cast<seconds>(steady_clock::now() - start) >= hangLimit)
            return false;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return false;
}

bool GameProcess::CatchesTermination() const
{
    std::ifstream statusFile("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(statusFile, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            return caught & (1ull << (SIGTERM - 1));
        }
    }
    return false;
}

long GameProcess::ResidentKiB() const
{
    std::ifstream statusFile("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(statusFile, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

void GameProcess::Send(int signal)
{
    if (Running())
        kill(pid, signal);
}

void GameProcess::SendTogether(std::initializer_list<int> signals)
{
    Send(SIGSTOP);
    if (waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) {
        exited = true;
        return;
    }
    for (const int signal : signals)
        kill(pid, signal);
    kill(pid, SIGCONT);
}

int GameProcess::WaitForExit()
{
    while (deadline && Running())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!exited && pid > 0 && wait4(pid, &status, 0, &usage) == pid)
        exited = true;
    if (hung)
        return kHung;
    return exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int GameProcess::EndingSignal() const
{
    return exited && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

int GameProcess::Terminate()
{
    Send(SIGTERM);
    // An exit save that hangs fails the test within a short run's time, not at its limit.
    const auto exitDeadline = std::chrono::steady_clock::now() + kShortRunDeadline;
    if (!deadline || *deadline > exitDeadline)
        deadline = exitDeadline;
    return WaitForExit();
}
