/*
 * Runs a tool's writer inside a scratch game folder made under /tmp with mkdtemp, with bin/ beside
 * assets/blockstates/. The writer is called with bin/ as the working folder, so the relative
 * ../assets/blockstates path in CopyOut reaches what the game has just saved. Afterwards the
 * starting folder is restored and the scratch folder is removed.
 */
#include "tools/shipped/shipped_folder.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

ShippedFolder::ShippedFolder(const char* tool, fs::path folder) : tool(tool), folder(std::move(folder)) {}

bool ShippedFolder::CopyOut(const char* name) const
{
    std::error_code error;
    fs::copy_file(fs::path("../assets/blockstates") / name, folder / name, fs::copy_options::overwrite_existing,
                  error);
    if (error) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", tool, (folder / name).c_str(), error.message().c_str());
        return false;
    }
    return true;
}

int WriteShippedFiles(int argc, char** argv, const char* tool, const char* usage,
                      const std::function<bool(const ShippedFolder&)>& write)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s %s\n", tool, usage);
        return 2;
    }
    // Made absolute before the working folder changes, so a relative argument still names the
    // folder the user meant.
    const fs::path folder = fs::absolute(argv[1]);
    const fs::path start = fs::current_path();
    std::string pattern = std::string("/tmp/") + tool + "_XXXXXX";
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, so pattern holds the new folder's
    // name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror(tool);
        return 1;
    }
    const fs::path scratch = pattern;
    fs::create_directories(scratch / "bin");
    fs::create_directories(scratch / "assets" / "blockstates");
    fs::current_path(scratch / "bin");

    const bool written = write(ShippedFolder(tool, folder));
    // Back to where the tool started, which is there whatever the folder given is.
    fs::current_path(start);
    fs::remove_all(scratch);
    return written ? 0 : 1;
}
