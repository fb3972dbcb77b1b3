// A word from an outside file as a message shows it: 24 bytes at most, counted before
// any escaping, and "..." only when something was left out.
#include <gtest/gtest.h>

#include <string>

#include "platform/quoted_excerpt.h"

namespace {

TEST(QuotedExcerptTest, WordsUpTo24BytesAreQuotedWholeAndLongerOnesAreCutThere)
{
    const std::string a23(23, 'a');
    const std::string a24(24, 'a');
    const struct {
        const char* name;
        std::string word;
        std::string quoted;
    } cases[] = {
        {"empty", "", "\"\""},
        {"23 bytes", a23, "\"" + a23 + "\""},
        {"24 bytes", a24, "\"" + a24 + "\""},
        {"25 bytes", a24 + "b", "\"" + a24 + "\"..."},
        {"a zero byte inside", std::string("a\0b", 3), "\"a\\x00b\""},
        {"24 bytes, the last a control byte", a23 + "\x01", "\"" + a23 + "\\x01\""},
        {"25 bytes, the last a control byte", a24 + "\x01", "\"" + a24 + "\"..."},
        {"24 bytes ending in a two-byte character", std::string(22, 'a') + "\xc3\xa9",
         "\"" + std::string(22, 'a') + "\\xc3\\xa9\""},
        {"25 bytes cut inside a two-byte character", a23 + "\xc3\xa9", "\"" + a23 + "\\xc3\"..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotedExcerpt(c.word), c.quoted) << c.name;
}

}  // namespace
