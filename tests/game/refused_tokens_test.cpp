// A refused block map or scene names its bad word in the log as a short excerpt with its
// control bytes escaped: the log is read on terminals, and a file can hold anything.
#include <string>

#include "scene/scene_file.h"
#include "tests/support/block_files_fixture.h"
#include "tests/support/block_state_texts.h"

using namespace blocktest;
using namespace blocktext;

namespace {

std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A scene whose layer-0 root has `word` where its layer, or its first matrix entry, is due.
std::string SceneWith(const std::string& word, bool asLayer)
{
    const std::string scene = WriteSceneLayers(EmptySceneLayers());
    return asLayer ? "0\r\n" + word + scene.substr(4) : "0\r\n0\r\n" + word + scene.substr(7);
}

TEST_F(BlockFilesTest, ARefusedWordIsLoggedAsAShortEscapedExcerpt)
{
    const struct {
        const char* name;
        std::string word;
        std::string excerpt;  // as the log shows it
    } words[] = {
        {"a long word", std::string(5000, 'A'), "\"AAAAAAAAAAAAAAAAAAAAAAAA\"..."},
        {"a terminal clear", "\x1b[2J\x1b[Hx", "\"\\x1b[2J\\x1b[Hx\""},
        {"colour codes over and over", Repeated("\x1b[31m", 400),
         "\"\\x1b[31m\\x1b[31m\\x1b[31m\\x1b[31m\\x1b[31\"..."},
        {"eight-bit controls", "\x9b" "2J\x7f\x01", "\"\\x9b2J\\x7f\\x01\""},
        {"a number of 2000 digits", "1" + std::string(1999, '0'), "\"100000000000000000000000\"..."},
    };
    const std::string rectangle = kRectangle;
    for (const auto& w : words) {
        const struct {
            const char* place;
            const char* file;
            std::string text;
        } places[] = {
            {"a block's x", "GameState.pzl", WithLine(rectangle, 3, "0 0 " + w.word + " 732 2 4888395 ")},
            {"a cell's flag", "GameState.pzl", WithLine(rectangle, 10, "0 0 0 0 1 " + w.word + " 1 0")},
            {"a scene layer", "SceneState3.pzl", SceneWith(w.word, true)},
            {"a matrix entry", "SceneState3.pzl", SceneWith(w.word, false)},
        };
        for (const auto& p : places) {
            SCOPED_TRACE(std::string(w.name) + " as " + p.place);
            WriteMap(p.file, p.text);
            const size_t logged = LogFile().size();
            if (std::string(p.file) == "GameState.pzl") {
                EXPECT_FALSE(gGameState.LoadBlocks(p.file));
            } else {
                EXPECT_FALSE(gGameState.LoadScene(p.file, 0.0f, false));
            }
            const std::string line = LogFile().substr(logged);
            EXPECT_NE(line.find(" " + w.excerpt + " is "), std::string::npos) << line;
            EXPECT_LT(line.size(), 200u) << line;
            for (size_t i = 0; i + 1 < line.size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(line[i]);
                EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << i << " of " << line;
            }
        }
    }
}

}  // namespace
