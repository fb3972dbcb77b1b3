#pragma once

// Starts SDL's video and event subsystems once; true when they run. SDL leaves
// SIGINT and SIGTERM alone: the message queue turns them into WM_CLOSE.
bool StartVideo();
