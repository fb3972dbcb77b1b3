// The message step of each main-loop pass.
#include "app/running.h"
#include "platform/messages.h"
#include "render/renderer.h"

void Renderer::PumpMessage()
{
    // At most one message a pass, so input is worked off in the frame's rhythm.
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        return;
    if (message.message == WM_QUIT) {
        gRunning = false;
        return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
}
