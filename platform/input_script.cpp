/*
 * Reads a text script of timed input events and replays it into SDL's event queue for the main
 * window, once per main-loop pass. ParseInputScript turns each line into a time and, through
 * EventFromFields, an SDL_Event, and it keeps the times non-decreasing. StartInputScript installs
 * the result in one global playback state, which FeedInputScript advances pass by pass. In frame
 * mode FrameClock derives the performance counter from the same pass count, so game time and
 * script time move together.
 */
#include "platform/input_script.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "platform/message_translation.h"
#include "platform/quoted_excerpt.h"
#include "platform/regular_file.h"
#include "platform/win32.h"
#include "platform/window.h"
#include "platform/window_handle.h"

namespace {

// Button is 0 for move and wheel, where MouseEvent ignores it.
const struct {
    const char* name;
    Uint32 type;
    Uint8 button;
} kMouseEvents[] = {
    {"move", SDL_MOUSEMOTION, 0},
    {"wheel", SDL_MOUSEWHEEL, 0},
    {"ldown", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT},
    {"lup", SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT},
    {"rdown", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT},
    {"rup", SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT},
    {"mdown", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE},
    {"mup", SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE},
};

// Consumes leading whitespace, so an all-blank line counts as empty.
bool AtEnd(std::istream& fields)
{
    return (fields >> std::ws).eof();
}

SDL_Event MouseEvent(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event = {};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else if (type == SDL_MOUSEWHEEL) {
        // One notch forward.
        event.wheel.y = 1;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        event.wheel.mouseX = x;
        event.wheel.mouseY = y;
    } else {
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

// The event of a line's fields after its time; the reason if they make none.
std::string EventFromFields(std::istream& fields, SDL_Event& event)
{
    std::string kind;
    fields >> kind;
    event = SDL_Event{};
    if (kind == "close") {
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        return AtEnd(fields) ? "" : "close takes nothing after it";
    }
    if (kind == "keydown" || kind == "keyup") {
        std::string name;
        // The name is the rest of the line, so SDL names with spaces such as "Left Shift" work.
        // Trailing spaces, tabs and a CR are cut.
        std::getline(fields >> std::ws, name);
        name.erase(name.find_last_not_of(" \t\r") + 1);
        const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
        // Refused at parse time, because MessageFromEvent would drop a key with no virtual key
        // anyway.
        if (VirtualKeyFromSdl(key) == 0)
            return "no key of the game is called " + QuotedExcerpt(name);
        event.type = kind == "keydown" ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = event.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        return "";
    }
    for (const auto& mouse : kMouseEvents) {
        if (kind == mouse.name) {
            int x = 0, y = 0;
            // Exactly two integers and nothing more: "ldown 10" and "ldown 10 20 30" both fail.
            if (!(fields >> x >> y) || !AtEnd(fields))
                return kind + " takes two whole numbers, x and y";
            event = MouseEvent(mouse.type, mouse.button, x, y);
            return "";
        }
    }
    return "no event is called " + QuotedExcerpt(kind);
}

constexpr int64_t kFramesPerSecond = 60;
// The game takes one message a pass: more than this many waiting would only delay a close
// and could fill SDL's queue, which refuses events past 65535.
constexpr size_t kMaxAhead = 64;

// start is the SDL tick of the first feed in ms mode, next is the first input not yet pushed, and
// frame is the number of feeds so far.
struct Playback {
    InputScript script;
    Uint64 start = 0;
    size_t next = 0;
    int64_t frame = 0;
};

Playback gPlayback;

// The clock of a script in frames: a fixed step a pass.
int64_t FrameClock()
{
    // QueryPerformanceFrequency gives 1,000,000,000, so after integer division a pass is
    // 16,666,666 ns and pass 3 reads 49,999,998.
    int64_t frequency = 0;
    QueryPerformanceFrequency(&frequency);
    return gPlayback.frame * (frequency / kFramesPerSecond);
}

// A refused event is only reported; the feed still counts it as played.
void Push(const ScriptedInput& input, Uint32 windowId)
{
    SDL_Event event = input.event;
    SetEventWindowId(event, windowId);
    if (SDL_PushEvent(&event) < 0)
        std::fprintf(stderr, "Input script: SDL refused the event at %llu: %s\n",
                     static_cast<unsigned long long>(input.at), SDL_GetError());
}

}  // namespace

bool ParseInputScript(std::istream& text, InputScript& script, std::string& error)
{
    InputScript read;
    int number = 0;
    bool first = true;
    for (std::string line; std::getline(text, line);) {
        // Blank lines are counted too, so an error's line number matches the file.
        ++number;
        std::istringstream fields(line);
        if (AtEnd(fields))
            continue;
        // exchange clears the flag and returns its old value, so only the first non-blank line may
        // be the "frames" header.
        if (std::exchange(first, false)) {
            std::string word;
            if (fields >> word && word == "frames" && AtEnd(fields)) {
                read.inFrames = true;
                continue;
            }
            // Not the header: the line is read again from its start, because the check consumed a
            // word.
            fields = std::istringstream(line);
        }
        ScriptedInput input{0, {}};
        std::string reason;
        // A digit must open the line, so "-5" is refused rather than read by >> into the unsigned
        // time. Equal times are allowed and keep file order.
        if (!std::isdigit(fields.peek()) || !(fields >> input.at))
            reason = read.inFrames ? "a line starts with its frame" : "a line starts with its time in ms";
        else if (!read.inputs.empty() && input.at < read.inputs.back().at)
            reason = "the time goes back";
        else
            reason = EventFromFields(fields, input.event);
        if (!reason.empty()) {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        read.inputs.push_back(input);
    }
    script = std::move(read);
    return true;
}

bool ReadInputScript(const char* path, InputScript& script, std::string& error)
{
    std::string text;
    // A missing file fails too, with ReadRegularFile's reason in error.
    if (ReadRegularFile(path, kMaxInputScriptBytes, text, error) != FileStatus::kOpened)
        return false;
    std::istringstream lines(text);
    return ParseInputScript(lines, script, error);
}

void StartInputScript()
{
    const char* path = std::getenv("SKYMENDER_INPUT_SCRIPT");
    if (!path)
        return;
    std::string error;
    InputScript script;
    if (!ReadInputScript(path, script, error)) {
        std::fprintf(stderr, "Input script %s refused: %s\n", path, error.c_str());
        return;
    }
    // A script plays from its start, whatever played before it.
    gPlayback = Playback{std::move(script)};
    if (gPlayback.script.inFrames)
        SetCounterSource(FrameClock);
    std::fprintf(stderr, "Playing input script %s: %zu events%s\n", path, gPlayback.script.inputs.size(),
                 gPlayback.script.inFrames ? " in frames" : "");
}

void FeedInputScript(size_t waiting)
{
    const HWND window = MainWindow();
    if (!window)
        return;
    const std::vector<ScriptedInput>& inputs = gPlayback.script.inputs;
    // In ms mode, times count from the first feed, not from when the script was loaded.
    if (gPlayback.frame == 0 && !gPlayback.script.inFrames)
        gPlayback.start = SDL_GetTicks64();
    const Uint64 now =
        gPlayback.script.inFrames ? static_cast<Uint64>(gPlayback.frame) : SDL_GetTicks64() - gPlayback.start;
    const Uint32 windowId = SDL_GetWindowID(SdlWindowOf(window));
    size_t& next = gPlayback.next;
    // Stops at the first input not yet due, or once waiting reaches kMaxAhead. With 60 messages
    // waiting and 10 inputs due, 4 are pushed and 6 wait for later passes.
    for (; next < inputs.size() && inputs[next].at <= now && waiting < kMaxAhead; ++next, ++waiting)
        Push(inputs[next], windowId);
    // A close never waits behind the rest: it goes at once, and what it skips is moot.
    for (size_t due = next; due < inputs.size() && inputs[due].at <= now; ++due) {
        // EventFromFields makes a window event only for close, so this finds the first due close.
        if (inputs[due].event.type == SDL_WINDOWEVENT) {
            Push(inputs[due], windowId);
            // next jumps past the close, so due inputs between the old next and the close are
            // never pushed.
            next = due + 1;
            break;
        }
    }
    ++gPlayback.frame;
}
