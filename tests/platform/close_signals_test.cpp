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
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        while (StateOf(child) != 'S')
            std::this_thread::yield();
        kill(child, signal);

        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                ADD_FAILURE() << "the read went on waiting";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        for (const int end : {never[0], never[1], ready[0], ready[1]})
            close(end);
    }
}

}  // namespace
