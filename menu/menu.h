#pragma once
#include <string>
#include <vector>

class Menu {
public:
    // One tutorial window, placed in the level in world pixels.
    struct TutorialWindow {
        unsigned x, y;
        unsigned w, h;
        int icon;        // the tutorial step that put it up; picks its picture
        float alpha;     // 0 to 0.7
        float fadeRate;  // alpha per second; 0 once a bound is reached
        std::string text;
    };

    // A menu is shown (also while it fades out).
    bool visible;
    // The tutorial windows, in the order the level flow put them up.
    std::vector<TutorialWindow> windows;
    // The physics step does nothing while it is set; only the message box sets it.
    bool pausePhysics;
};

extern Menu gMenu;
