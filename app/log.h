#pragma once
#include <cstdint>
#include <list>
#include <string>

#include "platform/output_file_stream.h"

// One line shown over the game.
struct LogEntry {
    std::string text;
    uint64_t time;
};

// The program's single message sink. Flags: 1 log file, 2 on screen, 4 debugger.
class Log {
public:
    static constexpr int kFile = 1;
    static constexpr int kScreen = 2;
    static constexpr int kDebugger = 4;
    static constexpr int kMessageBuffer = 2024;
    static constexpr size_t kMaxScreenLines = 100;
    static constexpr double kScreenLineSeconds = 4.0;

    // Opens "debugLog.txt" in the working folder; true if it is open, otherwise the
    // reason is in reason. Only a regular file is opened: never a link planted at the
    // name, nor a pipe that would hold the start up.
    bool Init(std::string& reason, const char* path = "debugLog.txt");
    void Print(int flags, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Drops on-screen lines older than 4 seconds; true if any went.
    bool Update();

    std::list<LogEntry> screenLines;
    OutputFileStream logFile;
};

extern Log gLog;
