#pragma once
// What the input-script fuzzer does with a script file, shared with the test that replays
// its corpus.
#include <cctype>
#include <sstream>
#include <string>

#include "platform/input_script.h"

namespace scriptfuzz {

struct Outcome {
    bool loaded = false;
    std::string fault;  // what went wrong that never should; empty if nothing did
};

// Longer than any reason the reader gives, with its excerpt of the line.
constexpr size_t kMaxReason = 160;

// Parses the text as the hook parses its file, over a script read before: either the
// whole new script, its times never going back, or the old one untouched and a short,
// printable reason, whatever bytes the text holds.
inline Outcome ParseScript(const std::string& text)
{
    InputScript script;
    script.inputs.push_back({7, {}});
    std::string error;
    Outcome outcome;
    std::istringstream lines(text);
    outcome.loaded = ParseInputScript(lines, script, error);
    if (outcome.loaded) {
        for (size_t i = 1; i < script.inputs.size(); ++i)
            if (script.inputs[i].at < script.inputs[i - 1].at)
                outcome.fault = "the time goes back at event " + std::to_string(i);
        return outcome;
    }
    if (script.inputs.size() != 1 || script.inputs[0].at != 7 || script.inFrames)
        outcome.fault = "a refused script changed the one read before";
    if (error.empty() || error.size() > kMaxReason)
        outcome.fault = "a reason of " + std::to_string(error.size()) + " bytes";
    for (const char c : error)
        if (!std::isprint(static_cast<unsigned char>(c)))
            outcome.fault = "an unprintable reason";
    return outcome;
}

}  // namespace scriptfuzz
