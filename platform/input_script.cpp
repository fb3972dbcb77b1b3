#include "platform/input_script.h"

#include <SDL.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/window.h"
#include "platform/window_handle.h"

namespace {

struct ScriptedEvent {
    Uint64 at;  // ms after the first feed
    std::string kind;
    int x, y;
    std::string key;
};

struct Script {
    bool loaded = false;
    Uint64 start = 0;
    std::deque<ScriptedEvent> events;
};

Script gScript;

void Load(Script& script)
{
    script.loaded = true;
    script.start = SDL_GetTicks64();
    const char* path = std::getenv("SKYMENDER_INPUT_SCRIPT");
    if (!path)
        return;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        ScriptedEvent event{0, "", 0, 0, ""};
        if (!(fields >> event.at >> event.kind))
            continue;
        if (event.kind == "keydown" || event.kind == "keyup")
            fields >> event.key;
        else
            fields >> event.x >> event.y;
        script.events.push_back(event);
    }
}

bool ButtonEvent(const std::string& kind, SDL_Event& event)
{
    static const struct {
        const char* kind;
        Uint32 type;
        Uint8 button;
    } kButtons[] = {
        {"ldown", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT},  {"lup", SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT},
        {"rdown", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT}, {"rup", SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT},
        {"mdown", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE}, {"mup", SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE},
    };
    for (const auto& entry : kButtons) {
        if (kind == entry.kind) {
            event.type = entry.type;
            event.button.button = entry.button;
            event.button.state = entry.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            return true;
        }
    }
    return false;
}

// The SDL event of a scripted line for the window; false for an unknown event.
bool MakeEvent(const ScriptedEvent& scripted, Uint32 windowId, SDL_Event& event)
{
    event = SDL_Event{};
    if (scripted.kind == "move") {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = windowId;
        event.motion.x = scripted.x;
        event.motion.y = scripted.y;
        return true;
    }
    if (scripted.kind == "wheel") {
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = windowId;
        event.wheel.y = 1;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        event.wheel.mouseX = scripted.x;
        event.wheel.mouseY = scripted.y;
        return true;
    }
    if (scripted.kind == "keydown" || scripted.kind == "keyup") {
        event.type = scripted.kind == "keydown" ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = windowId;
        event.key.state = event.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDL_GetKeyFromName(scripted.key.c_str());
        return event.key.keysym.sym != SDLK_UNKNOWN;
    }
    if (scripted.kind == "close") {
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        return true;
    }
    if (!ButtonEvent(scripted.kind, event))
        return false;
    event.button.windowID = windowId;
    event.button.x = scripted.x;
    event.button.y = scripted.y;
    return true;
}

}  // namespace

void FeedInputScript()
{
    if (!gScript.loaded)
        Load(gScript);
    SDL_Window* window = SdlWindowOf(MainWindow());
    if (gScript.events.empty() || !window)
        return;
    const Uint64 now = SDL_GetTicks64() - gScript.start;
    while (!gScript.events.empty() && gScript.events.front().at <= now) {
        SDL_Event event;
        if (MakeEvent(gScript.events.front(), SDL_GetWindowID(window), event))
            SDL_PushEvent(&event);
        gScript.events.pop_front();
    }
}
