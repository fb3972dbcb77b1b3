#pragma once

// From the first call on, SIGINT, SIGTERM and SIGHUP (the terminal closed; unless it was
// ignored from the start, as under nohup) no longer end the process at once: the first
// is kept as a close request, so the game leaves through its normal exit, and interrupts
// whatever call was waiting. A second one, whenever it comes, ends the process at once.
void ListenForCloseSignals();

// True if a close request came since the last call.
bool TakeCloseSignal();
