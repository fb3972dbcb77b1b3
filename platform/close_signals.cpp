#include "platform/close_signals.h"

#include <atomic>
#include <csignal>

namespace {

constexpr int kCloseSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Lock-free, so the handler may use it, whichever thread it runs on.
std::atomic<bool> gCloseRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);
bool gListening = false;
// Which of kCloseSignals this program catches.
bool gCaught[sizeof kCloseSignals / sizeof kCloseSignals[0]] = {};

// From now on the signal does what it does by default, it ends the program; all but a
// hangup, which is ignored: closing a terminal sends a second one (the shell's to its
// jobs, then the kernel's as the shell ends), which must not cut the exit save short.
void GiveBack(int signal)
{
    struct sigaction fallback = {};
    fallback.sa_handler = signal == SIGHUP ? SIG_IGN : SIG_DFL;
    sigaction(signal, &fallback, nullptr);
}

// The next interrupt or termination ends the program at once: a close that never ends,
// such as a save that waits for ever, cannot keep it. One that reached another thread
// before the signals were given back finds the first still waiting to be taken.
void OnCloseSignal(int signal)
{
    if (gCloseRequested.exchange(true)) {
        GiveBack(signal);
        // Blocked while its handler runs, it ends the program as the handler returns
        // (a hangup, ignored now, is dropped).
        raise(signal);
        return;
    }
    for (size_t i = 0; i < sizeof kCloseSignals / sizeof kCloseSignals[0]; ++i) {
        if (gCaught[i])
            GiveBack(kCloseSignals[i]);
    }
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
    for (size_t i = 0; i < sizeof kCloseSignals / sizeof kCloseSignals[0]; ++i) {
        struct sigaction previous = {};
        sigaction(kCloseSignals[i], nullptr, &previous);
        // A game started to outlive its terminal (nohup) keeps on when the terminal goes.
        if (kCloseSignals[i] == SIGHUP && previous.sa_handler == SIG_IGN)
            continue;
        sigaction(kCloseSignals[i], &action, nullptr);
        gCaught[i] = true;
    }
    gListening = true;
}

bool TakeCloseSignal()
{
    return gCloseRequested.exchange(false);
}
