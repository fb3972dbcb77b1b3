#include "platform/close_signals.h"

#include <atomic>
#include <csignal>

namespace {

constexpr int kCloseSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Lock-free, so the handler may use them, whichever thread it runs on.
std::atomic<bool> gCloseRequested{false};
// Held while a first interrupt or termination is handled, so that one handled on
// another thread at the same moment is told apart.
std::atomic<bool> gHandling{false};
static_assert(std::atomic<bool>::is_always_lock_free);
bool gListening = false;

void OnCloseSignal(int signal);

void SetAction(int signal, void (*action)(int))
{
    struct sigaction disposition = {};
    disposition.sa_handler = action;
    sigaction(signal, &disposition, nullptr);
}

// False once an earlier interrupt or termination gave the signals back.
bool StillCaught(int signal)
{
    struct sigaction disposition = {};
    sigaction(signal, nullptr, &disposition);
    return disposition.sa_handler == OnCloseSignal;
}

// Blocked while its handler runs, the signal ends the program as the handler returns.
void EndAtOnce(int signal)
{
    SetAction(signal, SIG_DFL);
    raise(signal);
}

// Only an interrupt or a termination after an earlier one ends the program at once: a
// close that never ends, such as a save that waits for ever, cannot keep it. A hangup
// never does: closing a terminal sends two (the shell's to its jobs, then the kernel's as
// the shell ends), and a session or service manager that stops a program sends one with
// its termination, which the kernel, taking the lower number first, hands over after it.
void OnCloseSignal(int signal)
{
    if (signal == SIGHUP) {
        SetAction(SIGHUP, SIG_IGN);
        gCloseRequested = true;
        return;
    }
    // Another thread may be handling an earlier one now, or have handled it after this
    // one was taken but before the signals were given back.
    if (gHandling.exchange(true)) {
        EndAtOnce(signal);
        return;
    }
    if (StillCaught(signal)) {
        gCloseRequested = true;
        // From now on an interrupt or a termination does what it does by default, and a
        // hangup is ignored (as it was already under nohup).
        SetAction(SIGINT, SIG_DFL);
        SetAction(SIGTERM, SIG_DFL);
        SetAction(SIGHUP, SIG_IGN);
    } else {
        EndAtOnce(signal);
    }
    gHandling = false;
}

}  // namespace

void ListenForCloseSignals()
{
    if (gListening)
        return;
    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    // Without SA_RESTART a call that waits (on a pipe, a lock) gives up on the signal
    // instead of waiting on. One signal at a time: a second waits for the first's handling.
    sigemptyset(&action.sa_mask);
    for (const int signal : kCloseSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : kCloseSignals) {
        struct sigaction previous = {};
        sigaction(signal, nullptr, &previous);
        // A game started to outlive its terminal (nohup) keeps on when the terminal goes.
        if (signal == SIGHUP && previous.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
    gListening = true;
}

bool TakeCloseSignal()
{
    return gCloseRequested.exchange(false);
}
