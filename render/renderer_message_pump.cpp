// The message step of each main-loop pass.
#include "platform/messages.h"
#include "render/renderer.h"

bool Renderer::PumpMessage()
{
    // At most one message a pass, so input is worked off in the frame's rhythm.
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        return true;
    if (message.message == WM_QUIT)
        return false;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return true;
}
