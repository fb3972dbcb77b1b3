#include "platform/text_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/paths.h"

bool ReadTextFile(const std::string& gamePath, std::string& text)
{
    std::ifstream in(HostPath(gamePath), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    return !in.bad();
}

bool ReplaceTextFile(const std::string& gamePath, const std::string& text)
{
    const std::string target = HostPath(gamePath);
    const std::string partial = target + ".part";
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out || std::rename(partial.c_str(), target.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    return true;
}
