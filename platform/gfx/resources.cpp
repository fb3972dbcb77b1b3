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

GfxVertexBuffer::~GfxVertexBuffer()
{
    if (id != 0)
        glDeleteBuffers(1, &id);
}

bool GfxVertexBuffer::Lock(void** data, uint32_t)
{
    if (locked)
        return false;
    locked = true;
    *data = shadow.data();
    return true;
}

void GfxVertexBuffer::Unlock()
{
    locked = false;
    uploaded = 0;
}

void GfxVertexBuffer::Upload(size_t bytes)
{
    bytes = std::min(bytes, shadow.size());
    if (bytes <= uploaded)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, id);
    if (uploaded == 0)  // a fresh fill: let the driver drop the old storage
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadow.size()), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(uploaded), static_cast<GLsizeiptr>(bytes - uploaded),
                    shadow.data() + uploaded);
    uploaded = bytes;
}

GfxIndexBuffer::~GfxIndexBuffer()
{
    if (id != 0)
        glDeleteBuffers(1, &id);
}

bool GfxIndexBuffer::Lock(void** data, uint32_t)
{
    if (locked)
        return false;
    locked = true;
    *data = shadow.data();
    return true;
}

void GfxIndexBuffer::Unlock()
{
    locked = false;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, id);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadow.size()), shadow.data(), GL_STATIC_DRAW);
}
