/*
 * Reads and writes block-state text with logging: a read passes the platform reader's status on,
 * and a save writes only text that the caller's reader accepts; each failure logs its reason.
 */
#include "game/blockstates_folder.h"

#include "app/log.h"
#include "platform/text_file.h"

FileStatus ReadBlockStateText(const std::string& path, size_t maxBytes, std::string& text)
{
    std::string error;
    const FileStatus status = ReadTextFile(path, maxBytes, text, error);
    // Any other status, success included, returns without a log line.
    if (status == FileStatus::kMissing)
        gLog.Print(Log::kFile, "Could not load gamestate file: %s", path.c_str());
    else if (status == FileStatus::kRefused)
        gLog.Print(Log::kFile, "Could not load gamestate file: %s: %s", path.c_str(), error.c_str());
    return status;
}

bool SaveBlockStateText(const std::string& path, const std::string& text, TextReadBack readBack,
                        int writeFailureFlags)
{
    std::string error;
    // The check comes before the write, so refused text never replaces the file on disk; this
    // failure always reaches the screen.
    if (!readBack(text, error)) {
        gLog.Print(Log::kFile | Log::kScreen, "Could not save gamestate file: %s: it would not load back: %s",
                   path.c_str(), error.c_str());
        return false;
    }
    if (!ReplaceTextFile(path, text, error)) {
        gLog.Print(writeFailureFlags, "Could not save gamestate file: %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}
