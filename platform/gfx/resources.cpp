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
    if (uploaded == 0)  // a fresh fill: let the driver drop the old storage
        glBufferData(target, static_cast<GLsizeiptr>(shadow.size()), nullptr, usage);
    glBufferSubData(target, static_cast<GLintptr>(uploaded), static_cast<GLsizeiptr>(bytes - uploaded),
                    shadow.data() + uploaded);
    uploaded = bytes;
}
