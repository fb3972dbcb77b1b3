#include "platform/close_signals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t gCloseRequested = 0;
bool gListening = false;

void OnCloseSignal(int)
{
    gCloseRequested = 1;
}

}  // namespace

void ListenForCloseSignals()
{
    if (gListening)
        return;
    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    gListening = true;
}

bool TakeCloseSignal()
{
    if (!gCloseRequested)
        return false;
    gCloseRequested = 0;
    return true;
}
