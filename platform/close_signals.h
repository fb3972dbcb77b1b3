#pragma once

// From the first call on, SIGINT and SIGTERM no longer end the process at once: they
// are kept as a close request, so the game leaves through its normal exit.
void ListenForCloseSignals();

// True if a close request came since the last call.
bool TakeCloseSignal();
