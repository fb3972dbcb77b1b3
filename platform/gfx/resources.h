#pragma once
// The device's resources: textures with their surfaces, depth surfaces, vertex and index
// buffers and vertex declarations. The device creates and owns them; callers hold plain
// pointers that stay valid while the device lives.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/types.h"

using GLuint = unsigned int;  // as OpenGL declares it
using GLenum = unsigned int;

class GfxDevice;

// One image a device can draw into or fill: a texture level, the back buffer or a
// depth buffer.
class GfxSurface {
public:
    int Width() const { return width; }
    int Height() const { return height; }
    D3DFORMAT Format() const { return format; }

private:
    friend class GfxDevice;
    friend class GfxTexture;
    GLuint texture = 0;       // colour surfaces: the texture and level
    int level = 0;
    GLuint renderbuffer = 0;  // depth surfaces
    int width = 0;
    int height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
};

class GfxTexture {
public:
    ~GfxTexture();
    int Width() const { return width; }
    int Height() const { return height; }
    int Levels() const { return levels; }
    D3DFORMAT Format() const { return format; }
    // Level 0 of a render target; null for other levels.
    GfxSurface* GetSurfaceLevel(int level);

private:
    friend class GfxDevice;
    friend class GfxEffect;
    GLuint id = 0;
    int width = 0;
    int height = 0;
    int levels = 1;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    bool renderTarget = false;
    GfxSurface surface;
};

// A vertex or 16-bit index buffer the caller fills between Lock and Unlock. Vertex
// bytes go to the GPU at the first draw that needs them, only as many as that draw
// reads; index bytes go up whole at Unlock, as they are written once.
class GfxBuffer {
public:
    ~GfxBuffer();
    // Whole buffer. False while it is already locked.
    bool Lock(void** data, uint32_t flags);
    void Unlock();
    size_t Size() const { return shadow.size(); }

private:
    friend class GfxDevice;
    GfxBuffer(GLenum target, GLenum usage, size_t bytes) : target(target), usage(usage), shadow(bytes, 0) {}
    void Upload(size_t bytes);
    GLenum target;
    GLenum usage;
    GLuint id = 0;
    std::vector<uint8_t> shadow;
    size_t uploaded = 0;
    bool locked = false;
};
using GfxVertexBuffer = GfxBuffer;
using GfxIndexBuffer = GfxBuffer;

class GfxVertexDeclaration {
public:
    const std::vector<D3DVERTEXELEMENT9>& Elements() const { return elements; }

private:
    friend class GfxDevice;
    std::vector<D3DVERTEXELEMENT9> elements;
};
