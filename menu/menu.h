#pragma once

class Menu {
public:
    // A menu is shown (also while it fades out).
    bool visible;
    // The physics step does nothing while it is set; only the message box sets it.
    bool pausePhysics;
};

extern Menu gMenu;
