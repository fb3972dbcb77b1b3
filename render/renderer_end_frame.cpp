// The end of every frame: present the back buffer and clear it for the next frame.
#include "render/renderer.h"

void Renderer::EndFrame()
{
    // While the G-buffer is in use, the deferred lighting and post passes of post.fx run
    // here first; they join with the lighting.
    device->SetRenderTarget(0, backBufferSurface);
    for (int target = 1; target < GfxDevice::kMaxRenderTargets; ++target)
        device->SetRenderTarget(target, nullptr);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->Present();
    device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFD3E6A8, 1.0f, 0);
    // With the G-buffer in use, its four targets are filled with their background
    // values and bound again here for the next frame; that joins with the lighting.
}
