#pragma once
#include <string>
#include <string_view>

// A word from an outside file as a message may show it: in double quotes, its first 24
// bytes only (then "..." after the closing quote), every byte outside printable ASCII as
// \xNN. A file can hold anything, and the terminal that shows the log should not.
std::string QuotedExcerpt(std::string_view word);
