#pragma once
#include <string>
#include <vector>

// One tutorial window, placed in the level in world pixels. The menu owns the list
// (Menu::TutorialWindow names this type); the level flow puts windows up.
struct TutorialWindow {
    unsigned x, y;
    unsigned w, h;
    int icon;        // the tutorial step that put it up; picks its picture
    float alpha;     // 0 to 0.7
    float fadeRate;  // alpha per second; 0 once a bound is reached
    std::string text;

    // One frame of the fade (game/tutorial_window.cpp); the menu runs it while no menu shows.
    void UpdateFade();
    // Border and text of a window without a picture. The menu draws it, through the link.
    void Draw() const;
};

// What the game and the frame ask of the menu, which sits above them: the menu
// implements it and main points gMenuLink at it.
class MenuLink {
public:
    // A menu is shown (also while it fades out).
    virtual bool IsVisible() const = 0;
    // The tutorial windows, in the order the level flow put them up; the menu fades
    // them, the frame draws them.
    virtual std::vector<TutorialWindow>& TutorialWindows() = 0;
    // The sandbox's welcome message box, shown as the sandbox starts.
    virtual void ShowMessage() = 0;
    // What TutorialWindow::Draw draws: the frame asks it for a window without a picture.
    virtual void DrawTutorialWindow(const TutorialWindow& window) const = 0;

protected:
    ~MenuLink() = default;
};

extern MenuLink* gMenuLink;
