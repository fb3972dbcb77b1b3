#pragma once
#include <vector>

#include "game/menu_link.h"

class Menu : public MenuLink {
public:
    using TutorialWindow = ::TutorialWindow;

    bool IsVisible() const override { return visible; }
    std::vector<TutorialWindow>& TutorialWindows() override { return windows; }

    // A menu is shown (also while it fades out).
    bool visible;
    // The tutorial windows, in the order the level flow put them up.
    std::vector<TutorialWindow> windows;
    // The physics step does nothing while it is set; only the message box sets it.
    bool pausePhysics;
};

extern Menu gMenu;
