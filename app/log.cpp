/*
 * Formats each message once and sends it to every sink set in the flag mask, so kFile|kScreen (3)
 * writes to both the file and the screen. On-screen lines are kept newest first, which lets Update
 * trim them by age.
 */
#include "app/log.h"

#include <cstdarg>
#include <cstdio>

#include "app/timer.h"
#include "platform/win32.h"

bool Log::Init(std::string& reason, const char* path)
{
    return logFile.open(path, reason);
}

void Log::Print(int flags, const char* format, ...)
{
    // Bounded: an over-long message is cut, never overflows.
    char message[kMessageBuffer];
    va_list args;
    va_start(args, format);
    // Writes at most kMessageBuffer - 1 characters and always ends the string.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    if (logFile.is_open() && (flags & kFile)) {
        logFile << gTimer.Stamp() << ' ' << message << '\n';
        // Flushed on every line, so the line has reached the file before Print returns.
        logFile.flush();
    }
    if (flags & kDebugger) {
        OutputDebugStringA(message);
        OutputDebugStringA("\n");
    }
    if (flags & kScreen) {
        LogEntry entry;
        entry.time = static_cast<uint64_t>(Timer::Now());
        entry.text = gTimer.Stamp() + " " + message;
        screenLines.push_front(entry);
        while (screenLines.size() > kMaxScreenLines)
            screenLines.pop_back();
    }
}

bool Log::Update()
{
    const int64_t now = Timer::Now();
    // The list runs from newest to oldest, so the first line past 4 seconds has only older lines
    // behind it, and one erase removes them all.
    for (auto it = screenLines.begin(); it != screenLines.end(); ++it) {
        if (gTimer.Elapsed(static_cast<int64_t>(it->time), now) > kScreenLineSeconds) {
            screenLines.erase(it, screenLines.end());
            return true;
        }
    }
    return false;
}
