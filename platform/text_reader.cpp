/*
 * Splits text into words, and walks a TextReader through its text one whitespace-separated token
 * at a time, counting lines as it skips line feeds so each failure names its line.
 */
#include "platform/text_reader.h"

#include "platform/quoted_excerpt.h"

std::vector<std::string> SplitWords(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

bool TextReader::Take(const char* what)
{
    SkipSpace();
    // A token is due but only whitespace is left; the reason names the line reached so far.
    if (pos == text.size())
        return Fail(std::string("file ends where the ") + what + " was due");
    const size_t start = pos;
    while (pos < text.size() && !IsSpace(text[pos]))
        ++pos;
    token = text.substr(start, pos - start);
    return true;
}

std::string TextReader::QuotedToken() const
{
    return QuotedExcerpt(token);
}

bool TextReader::AtEnd()
{
    SkipSpace();
    return pos == text.size();
}

bool TextReader::Fail(const std::string& reason)
{
    error = "line " + std::to_string(line) + ": " + reason;
    return false;
}

bool TextReader::IsSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f';
}

void TextReader::SkipSpace()
{
    // Only a line feed raises the count, so CRLF text counts each line once and a lone carriage
    // return counts none.
    for (; pos < text.size() && IsSpace(text[pos]); ++pos) {
        if (text[pos] == '\n')
            ++line;
    }
}
