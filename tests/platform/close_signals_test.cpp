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

// How a child that lives through its signals exits.
constexpr int kCloseRequested = 10;
constexpr int kNoCloseRequest = 11;

// A child listening for close signals (with hangups ignored before, as nohup leaves them)
// that waits in a read that never ends. It exits once a handled signal interrupts the
// read; with the call restarted after the signal, it would go on waiting. Returned once
// the child sleeps in that read, or has died.
pid_t StartChildThatWaits(bool hangupIgnoredBefore, std::chrono::steady_clock::time_point deadline)
{
    int never[2], ready[2];
    if (pipe(never) != 0 || pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (hangupIgnoredBefore)
            signal(SIGHUP, SIG_IGN);
        ListenForCloseSignals();
        char byte = 0;
        if (write(ready[1], &byte, 1) != 1)
            _exit(2);
        const bool interrupted = read(never[0], &byte, 1) < 0 && errno == EINTR;
        _exit(!interrupted ? 1 : TakeCloseSignal() ? kCloseRequested : kNoCloseRequest);
    }
    // Only the child holds the writing end: one that dies first gives an end of file.
    close(ready[1]);
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the child died before it read";
    // One that died first ('Z') is no longer waited for.
    for (char state = StateOf(child); state != 'S' && state != 'Z'; state = StateOf(child)) {
        if (std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::yield();
    }
    for (const int end : {never[0], never[1], ready[0]})
        close(end);
    return child;
}

// A read that waits for ever is sent an interrupt or a termination: the read gives up at
// once and the close request is there.
TEST(CloseSignalsTest, ACloseSignalInterruptsACallThatWaits)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        const pid_t child = StartChildThatWaits(false, deadline);
        ASSERT_GT(child, 0) << "no child started";
        kill(child, signal);

        const int status = WaitForChild(child, deadline);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kCloseRequested) << "status " << status;
    }
}

// A close is cut short only by an interrupt or a termination after an earlier one, so
// that a close that never ends cannot keep the game. A hangup never cuts it short:
// closing a terminal sends two (the shell's and the kernel's), and a session or service
// manager that stops a program sends one with its termination. A game started to
// outlive its terminal (nohup) takes no hangup for a close.
TEST(CloseSignalsTest, OnlyASecondInterruptOrTerminationCutsACloseShort)
{
    enum Delivery {
        kOneByOne,  // raised by the child, each handled before the next
        kTogether,  // sent while the child is stopped: the kernel picks the order
    };
    const struct {
        const char* what;
        Delivery delivery;
        bool hangupIgnoredBefore;
        std::vector<int> signals;
        int endingSignal;  // none: the child lives on
        bool closeRequested;
    } cases[] = {
        {"hangup twice", kOneByOne, false, {SIGHUP, SIGHUP}, 0, true},
        {"hangup, then termination", kOneByOne, false, {SIGHUP, SIGTERM}, 0, true},
        {"termination, then hangup", kOneByOne, false, {SIGTERM, SIGHUP}, 0, true},
        {"hangup, then interrupt", kOneByOne, false, {SIGHUP, SIGINT}, 0, true},
        {"interrupt, then hangup", kOneByOne, false, {SIGINT, SIGHUP}, 0, true},
        {"interrupt twice", kOneByOne, false, {SIGINT, SIGINT}, SIGINT, false},
        {"hangup, termination, then interrupt", kOneByOne, false, {SIGHUP, SIGTERM, SIGINT}, SIGINT, false},
        {"hangup under nohup", kOneByOne, true, {SIGHUP}, 0, false},
        {"termination and hangup together", kTogether, false, {SIGTERM, SIGHUP}, 0, true},
        {"hangup and termination together", kTogether, false, {SIGHUP, SIGTERM}, 0, true},
        {"interrupt and hangup together", kTogether, false, {SIGINT, SIGHUP}, 0, true},
        {"hangup and interrupt together", kTogether, false, {SIGHUP, SIGINT}, 0, true},
        {"hangup and termination together under nohup", kTogether, true, {SIGHUP, SIGTERM}, 0, true},
        // The kernel hands over the lowest number first: the interrupt, then the termination.
        {"interrupt and termination together", kTogether, false, {SIGINT, SIGTERM}, SIGTERM, false},
        {"termination, interrupt and hangup together", kTogether, false, {SIGTERM, SIGINT, SIGHUP}, SIGTERM, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        pid_t child = -1;
        if (c.delivery == kOneByOne) {
            child = fork();
            if (child == 0) {
                if (c.hangupIgnoredBefore)
                    signal(SIGHUP, SIG_IGN);
                ListenForCloseSignals();
                // Raised in a program of one thread, each is handled before raise returns.
                for (const int signal : c.signals)
                    raise(signal);
                _exit(TakeCloseSignal() ? kCloseRequested : kNoCloseRequest);
            }
            ASSERT_GT(child, 0) << "no child started";
        } else {
            child = StartChildThatWaits(c.hangupIgnoredBefore, deadline);
            ASSERT_GT(child, 0) << "no child started";
            int stopped = 0;
            kill(child, SIGSTOP);
            EXPECT_TRUE(waitpid(child, &stopped, WUNTRACED) == child && WIFSTOPPED(stopped)) << "status " << stopped;
            for (const int signal : c.signals)
                kill(child, signal);
            kill(child, SIGCONT);
        }
        const int status = WaitForChild(child, deadline);
        if (c.endingSignal != 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.endingSignal) << "status " << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.closeRequested ? kCloseRequested : kNoCloseRequest);
        }
    }
}

}  // namespace
