#pragma once

// Starts SDL's video and event subsystems once; true when they run. SDL leaves
// SIGINT, SIGTERM and SIGHUP alone: the message queue turns them into WM_CLOSE.
bool StartVideo();
