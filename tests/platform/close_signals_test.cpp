// Close signals against a program that waits: each in a child process of its own, whose
// signal handling is its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/close_signals.h"

namespace {

// Far beyond the moment a signal takes: past it, the child waits on and is killed.
constexpr std::chrono::seconds kDeadline{30};

// The state letter of the process in /proc ('S' while it sleeps in a call that waits).
char StateOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t end = line.rfind(')');
    return end == std::string::npos || end + 2 >= line.size() ? '?' : line[end + 2];
}

// The child's status once it has ended; one still running at the deadline is killed.
int WaitForChild(pid_t child, std::chrono::steady_clock::time_point deadline)
{
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the child went on waiting";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

// A read that waits for ever, in a child listening for close signals, is sent an
// interrupt or a termination: the read gives up at once and the close request is there. With the
// call restarted after the signal, the child would go on waiting.
TEST(CloseSignalsTest, ACloseSignalInterruptsACallThatWaits)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        int never[2], ready[2];
        ASSERT_EQ(pipe(never), 0);
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        if (child == 0) {
            ListenForCloseSignals();
            char byte = 0;
            if (write(ready[1], &byte, 1) != 1)
                _exit(2);
            const bool interrupted = read(never[0], &byte, 1) < 0 && errno == EINTR;
            _exit(interrupted && TakeCloseSignal() ? 0 : 1);
        }
        // Only the child holds the writing end: one that dies first gives an end of file.
        close(ready[1]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the child died before it read";
        // One that died first ('Z') is no longer waited for.
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        for (char state = StateOf(child); state != 'S' && state != 'Z'; state = StateOf(child)) {
            if (std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::yield();
        }
        kill(child, signal);

        const int status = WaitForChild(child, deadline);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        for (const int end : {never[0], never[1], ready[0]})
            close(end);
    }
}

// Closing a terminal sends its game a hangup twice, from the shell and from the kernel:
// the second must not end the game before its exit save. A second interrupt or
// termination still ends it at once, and a game started to outlive its terminal (nohup)
// takes no hangup for a close.
TEST(CloseSignalsTest, OnlyAHangupIsIgnoredOnceTheGameIsClosing)
{
    const struct {
        const char* what;
        bool hangupIgnoredBefore;
        std::vector<int> signals;
        int endingSignal;  // none: the child lives on
        bool closeRequested;
    } cases[] = {
        {"hangup twice", false, {SIGHUP, SIGHUP}, 0, true},
        {"hangup, then termination", false, {SIGHUP, SIGTERM}, SIGTERM, false},
        {"termination, then hangup", false, {SIGTERM, SIGHUP}, 0, true},
        {"interrupt twice", false, {SIGINT, SIGINT}, SIGINT, false},
        {"hangup under nohup", true, {SIGHUP}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const pid_t child = fork();
        if (child == 0) {
            if (c.hangupIgnoredBefore)
                signal(SIGHUP, SIG_IGN);
            ListenForCloseSignals();
            // Raised in a program of one thread, each is handled before raise returns.
            for (const int signal : c.signals)
                raise(signal);
            _exit(TakeCloseSignal() ? 10 : 11);
        }
        const int status = WaitForChild(child, std::chrono::steady_clock::now() + kDeadline);
        if (c.endingSignal != 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.endingSignal) << "status " << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.closeRequested ? 10 : 11);
        }
    }
}

}  // namespace
