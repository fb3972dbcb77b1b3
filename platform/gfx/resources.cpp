#include "platform/gfx/resources.h"

#include <epoxy/gl.h>

#include <algorithm>

GfxTexture::~GfxTexture()
{
    if (id != 0)
        glDeleteTextures(1, &id);
}

GfxSurface* GfxTexture::GetSurfaceLevel(int level)
{
    return level == 0 ? &surface : nullptr;
}

GfxBuffer::~GfxBuffer()
{
    if (id != 0)
        glDeleteBuffers(1, &id);
}

bool GfxBuffer::Lock(void** data, uint32_t)
{
    if (locked)
        return false;
    locked = true;
    *data = shadow.data();
    return true;
}

void GfxBuffer::Unlock()
{
    locked = false;
    uploaded = 0;
    if (target == GL_ELEMENT_ARRAY_BUFFER)
        Upload(shadow.size());
}

void GfxBuffer::Upload(size_t bytes)
{
    bytes = std::min(bytes, shadow.size());
    if (bytes <= uploaded)
        return;
    glBindBuffer(target, id);
    // A new store of just the bytes in use, so the driver drops the old one to the draws
    // still reading it; a store of the whole buffer would be zero-filled on every fill.
    glBufferData(target, static_cast<GLsizeiptr>(bytes), shadow.data(), usage);
    uploaded = bytes;
}
