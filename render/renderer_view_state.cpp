// The small setters of the view state other subsystems call.
#include "render/renderer.h"

void Renderer::CycleBufferView()
{
    controls.bufferViewMode = (controls.bufferViewMode + 1) % 3;
}

void Renderer::SetMenuAlpha(float alpha)
{
    controls.menuAlpha = alpha;
}
