/*
 * Fills the vertex buffer four vertices per quad under a discard lock, and draws and relocks each
 * time 4000 vertices are in; Begin comes first, and End closes the batch.
 */
#include "render/quad_batch.h"

#include "app/log.h"
#include "platform/gfx/resources.h"

bool QuadBatch::Lock()
{
    void* data = nullptr;
    if (buffer == nullptr || !buffer->Lock(&data, D3DLOCK_DISCARD)) {
        gLog.Print(Log::kFile, "ERROR, could not lock quadVertexBuffer, had to quit rendering");
        return false;
    }
    vertices = static_cast<QuadVertex*>(data);
    count = 0;
    return true;
}

bool QuadBatch::Begin()
{
    return Lock();
}

bool QuadBatch::EndQuad()
{
    // The 1000th quad brings count to 4000 and draws, so the buffer never holds more than
    // kMaxVertices.
    count += 4;
    if (count < kMaxVertices)
        return true;
    buffer->Unlock();
    draw(count);
    return Lock();
}

bool QuadBatch::Flush()
{
    if (count == 0)
        return true;
    buffer->Unlock();
    draw(count);
    return Lock();
}

void QuadBatch::End()
{
    // Draws even when count is 0.
    buffer->Unlock();
    draw(count);
    count = 0;
}
