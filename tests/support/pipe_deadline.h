#pragma once
// A deadline for the calls of a test that puts a pipe where the code reads or writes: an
// open that waits for the pipe's other end would wait for ever. At the deadline the
// waiting call is interrupted (it fails with EINTR) and the test fails saying so; a wait
// that goes on past a second deadline ends the program. Only a hang reaches it. The alarm
// goes to the process, so the calls must run on its only thread.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

class PipeDeadline {
public:
    static constexpr unsigned kSeconds = 10;

    PipeDeadline()
    {
        struct sigaction action = {};
        action.sa_handler = Interrupt;
        // Without SA_RESTART, so that the waiting call returns; the second alarm then
        // meets the default action.
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &previous);
        sPassed = 0;
        alarm(kSeconds);
    }
    ~PipeDeadline()
    {
        alarm(0);
        sigaction(SIGALRM, &previous, nullptr);
        EXPECT_FALSE(sPassed) << "still waiting after " << kSeconds << " s: a call waited on a pipe's other end";
    }
    PipeDeadline(const PipeDeadline&) = delete;
    PipeDeadline& operator=(const PipeDeadline&) = delete;

private:
    static void Interrupt(int)
    {
        static const char kSaid[] = "The deadline passed: a call waits on a pipe's other end; it is interrupted.\n";
        sPassed = 1;
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
        alarm(kSeconds);
    }

    static inline volatile sig_atomic_t sPassed = 0;
    struct sigaction previous = {};
};
