#pragma once
#include <charconv>
#include <string>
#include <string_view>

// Reads a text file's whitespace-separated tokens (either line-break kind) as whole
// numbers in the locale-free form the game's writers use. The first fault stops the
// reading with a one-line reason that names its line.
class TextReader {
public:
    TextReader(std::string_view text, std::string& error) : text(text), error(error) {}

    // The next token into Token(); a fault when the text ends where `what` was due.
    bool Take(const char* what);
    std::string_view Token() const { return token; }
    // The line the last token was read from.
    int Line() const { return line; }

    // The next token as a number; the whole token must be it.
    template <typename T>
    bool ReadNumber(const char* what, T& value)
    {
        if (!Take(what))
            return false;
        const char* end = token.data() + token.size();
        const std::from_chars_result result = std::from_chars(token.data(), end, value);
        if (result.ec == std::errc::result_out_of_range)
            return Fail(std::string(what) + " " + std::string(token) + " is out of range");
        if (result.ec != std::errc() || result.ptr != end)
            return Fail(std::string(what) + " \"" + std::string(token) + "\" is not a number");
        return true;
    }

    // Whether only whitespace is left.
    bool AtEnd();

    // Records "line N: reason" as the error; always false.
    bool Fail(const std::string& reason);

private:
    static bool IsSpace(char c);
    void SkipSpace();

    std::string_view text;
    std::string& error;
    std::string_view token;
    size_t pos = 0;
    int line = 1;
};
