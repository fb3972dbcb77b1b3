#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/menu_link.h"
#include "platform/win32.h"
#include "render/menu_drawing.h"

// The game's one menu: the buttons of the open menu with its fade, the message box
// text, and the tutorial windows the level flow puts up. At most one menu is open.
// The game and the frame reach it through the links they own.
class Menu : public MenuLink, public MenuDrawing {
public:
    // Which menu is open.
    enum Type : int {
        kBlockMenu = 0,
        kNone = 1,  // also while a menu fades out
        kMainMenu = 2,
        kSandboxPause = 3,
        kGamePause = 4,
        kMessageBox = 5,
    };

    // What a button does when clicked.
    enum Action : int {
        kExit = 0,
        kSave = 1,
        kResume = 2,
        kReload = 3,
        kOpenBlockMenu = 4,
        kStartGame = 5,
        kStartSandbox = 6,
        kAddSmallBlock = 7,  // 7 to 17: one block shape each
        kAddSmallDownRight = 17,
        kEditorOn = 18,
        kEditorOff = 19,
    };

    // One button of the open menu, in screen units (int(aspect x 768) wide, 768 high).
    struct Button {
        int x, y;
        int w, h;
        std::string text;
        int action;
        uint32_t colour;  // 0x00BBGGRR, a block colour
        int icon;         // Button%i.png; without that picture the label is drawn
        bool hovered;

        // Runs the action. It may rebuild or erase the button list, so it is called on a
        // copy taken out of the list.
        void DoAction() const;
        // The label of a button without a picture (menu/menu_drawing.cpp).
        void DrawLabel() const;
        // Whether the point (screen units) lies on the button, edges included.
        bool Contains(int cursorX, int cursorY) const;
    };

    // One tutorial window, placed in the level in world pixels; the game puts them up.
    using TutorialWindow = ::TutorialWindow;

    // The defaults: hidden, nothing open, full opacity 0.75, fades of 0.4 s in, 0.2 s out.
    bool Init();
    // Opens the menu of the type with its fade-in; the game hears of it first.
    void Open(int menuType);
    // Starts the fade-out; leaving the main menu starts the game.
    void Close();
    // The sandbox's welcome message box; it pauses the physics until closed.
    void ShowMessage() override;
    // Once per main-loop pass: the menu fade, or the tutorial windows' while no menu shows.
    void Update();

    // Every window message while a menu is visible (menu/menu_messages.cpp).
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // What the game asks (MenuLink).
    bool IsVisible() const override { return visible; }
    std::vector<TutorialWindow>& TutorialWindows() override { return windows; }
    // Border and text of a tutorial window without a picture (TutorialWindow::Draw).
    void DrawTutorialWindow(const TutorialWindow& window) const override;

    // What the frame draws (MenuDrawing; menu/menu_drawing.cpp).
    std::vector<MenuButtonFace> ButtonFaces() const override;
    // The menu's texts: credits, code libraries, help lines, message box, labels.
    void Draw() const override;

    // A menu is shown (also while it fades out).
    bool visible;
    std::vector<Button> buttons;
    // The tutorial windows, in the order the level flow put them up.
    std::vector<TutorialWindow> windows;
    // The physics step does nothing while it is set; only the message box sets it.
    bool pausePhysics;
    float maxAlpha;
    float alpha;
    float fadeInTime;
    float fadeOutTime;
    bool opening;
    bool closing;
    // The counter when the running fade began.
    int64_t stamp;
    int type;
    // The message box text.
    std::string message;

private:
    // Marks the menu shown with a fresh fade-in and no buttons.
    void StartFadeIn();
};

extern Menu gMenu;
