#pragma once
#include <charconv>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// The text's whitespace-separated words, in order.
std::vector<std::string> SplitWords(const std::string& text);

// Reads a text file's whitespace-separated tokens (either line-break kind) as whole
// numbers. The first fault stops the reading with a one-line reason that names its line
// and quotes the token as a short excerpt with its control bytes escaped.
class TextReader {
public:
    TextReader(std::string_view text, std::string& error) : text(text), error(error)
    {
        extraction.imbue(std::locale::classic());
    }

    // The next token into Token(); a fault when the text ends where `what` was due.
    bool Take(const char* what);
    std::string_view Token() const { return token; }
    // The token as a message shows it.
    std::string QuotedToken() const;
    // The line the last token was read from.
    int Line() const { return line; }

    // The next token as a number in the locale-free form the game's writers use; the
    // whole token must be it.
    template <typename T>
    bool ReadNumber(const char* what, T& value)
    {
        if (!Take(what))
            return false;
        const char* end = token.data() + token.size();
        const std::from_chars_result result = std::from_chars(token.data(), end, value);
        if (result.ec == std::errc::result_out_of_range)
            return OutOfRange(what);
        if (result.ec != std::errc() || result.ptr != end)
            return NotANumber(what);
        return true;
    }

    // The next token as the standard stream extraction reads it, in the classic locale:
    // a leading plus is taken, and a float too small for its type comes out as 0 or the
    // nearest subnormal. A value past the type is out of range; the whole token must be
    // the number.
    template <typename T>
    bool ReadExtracted(const char* what, T& value)
    {
        if (!Take(what))
            return false;
        extraction.clear();
        extraction.str(std::string(token));
        value = T();
        extraction >> value;
        // On a failure the extraction leaves 0, or the type's limit for a value past it.
        if (extraction.fail())
            return value == T() ? NotANumber(what) : OutOfRange(what);
        if (extraction.peek() != std::char_traits<char>::eof())
            return NotANumber(what);
        return true;
    }

    // Whether only whitespace is left.
    bool AtEnd();

    // Records "line N: reason" as the error; always false.
    bool Fail(const std::string& reason);

private:
    static bool IsSpace(char c);
    void SkipSpace();
    bool NotANumber(const char* what) { return Fail(std::string(what) + " " + QuotedToken() + " is not a number"); }
    bool OutOfRange(const char* what) { return Fail(std::string(what) + " " + QuotedToken() + " is out of range"); }

    std::string_view text;
    std::string& error;
    std::string_view token;
    size_t pos = 0;
    int line = 1;
    std::istringstream extraction;
};
