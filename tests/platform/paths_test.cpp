/*
 * HostPath turns backslashes into slashes, merges repeated separators, drops "." segments and
 * resolves ".." against the preceding segment. A leading ".." is kept on a relative path but
 * dropped at an absolute root.
 */
#include <gtest/gtest.h>

#include "platform/paths.h"

namespace {

TEST(HostPathTest, GamePathsBecomeHostPaths)
{
    const struct {
        const char* game;
        const char* host;
    } cases[] = {
        {"..\\assets\\images\\HeroTex.png", "../assets/images/HeroTex.png"},
        {"../assets/blockstates/GameState.pzl", "../assets/blockstates/GameState.pzl"},
        {"..\\assets\\images\\sprites\\..\\Pip_BG_tut1.png", "../assets/images/Pip_BG_tut1.png"},
        {"a\\b\\..\\..\\c.txt", "c.txt"},
        {"a\\..\\..\\c.txt", "../c.txt"},
        {"..\\..\\x", "../../x"},
        {".\\debugLog.txt", "debugLog.txt"},
        {"dir\\\\file", "dir/file"},
        {"dir\\", "dir/"},
        {"dir\\..", "."},
        {"/tmp/../etc/x", "/etc/x"},
        {"/../x", "/x"},
        {"/", "/"},
        {"debugLog.txt", "debugLog.txt"},
        {"", ""},
    };
    // A trailing separator survives, a path that resolves to nothing becomes ".", and empty input
    // stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(HostPath(c.game), c.host) << c.game;
}

}  // namespace
