/*
 * Builds a quoted, length-capped copy of a word for messages, escaping unprintable bytes.
 */
#include "platform/quoted_excerpt.h"

#include <cstdio>

std::string QuotedExcerpt(std::string_view word)
{
    constexpr size_t kMaxQuoted = 24;
    std::string quoted = "\"";
    for (size_t i = 0; i < word.size() && i < kMaxQuoted; ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7f) {
            quoted += static_cast<char>(c);
        } else {
            char escaped[5];
            // Four characters and the terminator fill the 5-byte buffer, so a tab becomes \x09.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            quoted += escaped;
        }
    }
    return quoted + (word.size() > kMaxQuoted ? "\"..." : "\"");
}
