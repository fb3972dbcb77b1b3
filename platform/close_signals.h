#pragma once

// From the first call on, SIGINT, SIGTERM and SIGHUP (the terminal closed; unless it was
// ignored from the start, as under nohup) no longer end the process at once: one is kept
// as a close request, so the game leaves through its normal exit, and interrupts whatever
// call was waiting. Only a SIGINT or SIGTERM after an earlier SIGINT or SIGTERM ends the
// process at once, in whatever order the kernel hands them over. A hangup never does: a
// second one is ignored, and a SIGINT or SIGTERM with or after one is an ordinary close.
void ListenForCloseSignals();

// True if a close request came since the last call.
bool TakeCloseSignal();
