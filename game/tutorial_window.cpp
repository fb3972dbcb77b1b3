// A tutorial window's fade, and its drawing, which the menu does.
#include "app/timer.h"
#include "game/menu_link.h"

namespace {

// A tutorial window fades in up to this opacity.
constexpr float kWindowMaxAlpha = 0.7f;

}  // namespace

void TutorialWindow::UpdateFade()
{
    alpha += fadeRate * gTimer.GetDelta();
    if (alpha < 0.0f) {
        alpha = 0.0f;
        fadeRate = 0.0f;
    }
    if (alpha > kWindowMaxAlpha) {
        alpha = kWindowMaxAlpha;
        fadeRate = 0.0f;
    }
}

void TutorialWindow::Draw() const
{
    gMenuLink->DrawTutorialWindow(*this);
}
