#pragma once
// Play with the menu through the window procedure, as the player's input reaches it, in
// the 1024 x 768 preset (a client pixel is a screen unit) unless a test picks another.
#include <string>

#include "app/running.h"
#include "app/view.h"
#include "main/window_proc.h"
#include "menu/menu.h"
#include "tests/support/gameplay_fixture.h"

namespace testmenu {

class MenuTest : public testplay::GameplayTest {
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        ResetMenu();
    }
    void TearDown() override
    {
        ResetMenu();
        gRunning = true;
        GameplayTest::TearDown();
    }
    static void ResetMenu()
    {
        gMenu = Menu();
        gMenu.Init();
    }

    static LRESULT Send(UINT message, int x, int y, WPARAM wParam = 0)
    {
        return WindowProc(nullptr, message, wParam, MakeLParam(x, y));
    }
    static LRESULT Press(WPARAM key)
    {
        const LRESULT result = WindowProc(nullptr, WM_KEYDOWN, key, 0);
        WindowProc(nullptr, WM_KEYUP, key, 0);
        return result;
    }
    // A press and a release at the client pixel; what the release answered.
    static LRESULT Click(int x, int y)
    {
        Send(WM_LBUTTONDOWN, x, y);
        return Send(WM_LBUTTONUP, x, y);
    }
    static const Menu::Button* ButtonNamed(const std::string& text)
    {
        for (const Menu::Button& button : gMenu.buttons)
            if (button.text == text)
                return &button;
        return nullptr;
    }
    // Clicks the middle of the open menu's button with that label (screen units are
    // client pixels here).
    static LRESULT ClickButton(const std::string& text)
    {
        const Menu::Button* button = ButtonNamed(text);
        EXPECT_NE(button, nullptr) << "no button \"" << text << "\"";
        if (button == nullptr)
            return 0;
        return Click(button->x + button->w / 2, button->y + button->h / 2);
    }
    // Lets a fade run out: the frames of `seconds` with the menu's update.
    static void RunMenu(double seconds, double frame = 0.05)
    {
        for (double t = 0.0; t < seconds - 1e-9; t += frame) {
            testworld::AdvanceFrame(frame);
            gMenu.Update();
        }
    }
    static void UsePreset(int width, int height, float aspect)
    {
        gView.backBufferWidth = gView.clientWidth = width;
        gView.backBufferHeight = gView.clientHeight = height;
        gView.aspect = aspect;
        gView.cameraMaxX = 8192.0f - static_cast<float>(gView.ViewWidth());
    }
};

}  // namespace testmenu
