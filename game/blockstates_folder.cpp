#include "game/blockstates_folder.h"

#include "app/log.h"
#include "platform/text_file.h"

FileStatus ReadBlockStateText(const std::string& path, size_t maxBytes, std::string& text)
{
    std::string error;
    const FileStatus status = ReadTextFile(path, maxBytes, text, error);
    if (status == FileStatus::kMissing)
        gLog.Print(Log::kFile, "Could not load gamestate file: %s", path.c_str());
    else if (status == FileStatus::kRefused)
        gLog.Print(Log::kFile, "Could not load gamestate file: %s: %s", path.c_str(), error.c_str());
    return status;
}
