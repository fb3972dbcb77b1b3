// The small setters of the view state other subsystems call.
#include "render/renderer.h"

void Renderer::CycleBufferView()
{
    bufferViewMode = (bufferViewMode + 1) % 3;
}

void Renderer::SetMenuAlpha(float alpha)
{
    menuAlpha = alpha;
}
