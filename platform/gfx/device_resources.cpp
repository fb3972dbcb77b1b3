// GfxDevice: making textures, surfaces, buffers, vertex declarations, effects and fonts.
#include "platform/gfx/device.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/gfx/device_gl.h"
#include "platform/gfx/effect.h"
#include "platform/gfx/font.h"
#include "platform/gfx/mip_chain.h"
#include "platform/gfx/texture_prefetch.h"
#include "platform/regular_file.h"

namespace DeviceGl {

const FormatInfo kFormats[] = {
    {D3DFMT_A8R8G8B8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {D3DFMT_X8R8G8B8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {D3DFMT_R5G6B5, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {D3DFMT_A2B10G10R10, GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV},
    {D3DFMT_R32F, GL_R32F, GL_RED, GL_FLOAT},
    {D3DFMT_L8, GL_R8, GL_RED, GL_UNSIGNED_BYTE},
};

// Searches the six entries in order and returns a pointer into the static table, so the result
// stays valid for the whole run. Any other format, depth formats included, gives null; depth
// formats go through DepthFormat instead.
const FormatInfo* FindFormat(D3DFORMAT format)
{
    for (const FormatInfo& info : kFormats)
        if (info.format == format)
            return &info;
    return nullptr;
}

}  // namespace DeviceGl

using DeviceGl::FindFormat;
using DeviceGl::FormatInfo;

namespace {

// Only D16 and D24X8 are accepted. The 0 returned for any other format is what
// CreateDepthStencilSurface takes as a refusal.
GLenum DepthFormat(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_D16: return GL_DEPTH_COMPONENT16;
    case D3DFMT_D24X8: return GL_DEPTH_COMPONENT24;
    default: return 0;
    }
}

// Counts levels by halving the larger side with integer division until it reaches 1. For 256x64
// the sizes are 256, 128, 64, 32, 16, 8, 4, 2 and 1, giving 9 levels; for 5x3 they are 5, 2 and 1,
// giving 3.
int FullMipCount(int width, int height)
{
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

// Every level's storage at once where the context can (one allocation in the driver),
// else level by level.
void AllocateLevels(const FormatInfo& info, int width, int height, int levels)
{
    // epoxy reports the version times ten, so 42 means 4.2. Either that version or the ARB
    // extension provides immutable storage.
    if (epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage")) {
        glTexStorage2D(GL_TEXTURE_2D, levels, info.internalFormat, width, height);
        return;
    }
    // Each level halves with floor and is held at 1, so 5x3 allocates 5x3, 2x1 and 1x1, the chain
    // OpenGL expects for those levels.
    for (int level = 0; level < levels; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(info.internalFormat), width, height, 0, info.pixelFormat,
                     info.pixelType, nullptr);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
}

}  // namespace

// Gives a surface the caller passes in a single-level texture with undefined contents. The surface
// is not added to any of the device's lists. An unknown format or a non-positive size is refused
// before any OpenGL call.
bool GfxDevice::MakeColourSurface(GfxSurface* surface, int width, int height, D3DFORMAT format)
{
    const FormatInfo* info = FindFormat(format);
    if (info == nullptr || width <= 0 || height <= 0)
        return false;
    glGenTextures(1, &surface->texture);
    glBindTexture(GL_TEXTURE_2D, surface->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info->internalFormat), width, height, 0, info->pixelFormat,
                 info->pixelType, nullptr);
    // Without capping the level range at 0, a mipmapped minifying filter would leave the texture
    // incomplete, because only level 0 exists.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    surface->width = width;
    surface->height = height;
    surface->format = format;
    surface->level = 0;
    // glGetError reports any error raised since it was last read, not only errors from these
    // calls.
    return glGetError() == GL_NO_ERROR;
}

// The usage flags matter only through the render-target bit. The returned pointer stays owned by
// the device's textures list.
GfxTexture* GfxDevice::CreateTexture(int width, int height, int levels, uint32_t usage, D3DFORMAT format)
{
    const FormatInfo* info = FindFormat(format);
    if (info == nullptr || width <= 0 || height <= 0)
        return nullptr;
    auto texture = std::make_unique<GfxTexture>();
    texture->width = width;
    texture->height = height;
    // A count of 0 or less asks for the full chain. For example, 0 for a 256x64 texture gives 9
    // levels through FullMipCount.
    texture->levels = levels > 0 ? levels : FullMipCount(width, height);
    texture->format = format;
    texture->renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
    glGenTextures(1, &texture->id);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    AllocateLevels(*info, width, height, texture->levels);
    // Capping at levels - 1 keeps sampling inside the levels that AllocateLevels made.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, texture->levels - 1);
    if (format == D3DFMT_R32F) {  // Direct3D reads a one-channel float as (r, 1, 1, 1)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    }
    if (format == D3DFMT_L8) {  // and luminance as (l, l, l, 1)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
    }
    if (glGetError() != GL_NO_ERROR)
        return nullptr;
    // The embedded surface names the same OpenGL texture, so SetRenderTarget and ColorFill can
    // address the texture through it.
    texture->surface.texture = texture->id;
    texture->surface.width = width;
    texture->surface.height = height;
    texture->surface.format = format;
    if (texture->renderTarget) {
        // Completeness is tested by attaching level 0 to fillFramebuffer for a moment and then
        // detaching it. Because the framebuffer binding changed, targetsDirty makes the next
        // BindTargets reattach every target.
        glBindFramebuffer(GL_FRAMEBUFFER, fillFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->id, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        targetsDirty = true;
        if (!complete)
            return nullptr;
        // A new target starts transparent black, not with whatever the memory held.
        ColorFill(&texture->surface, 0);
    }
    textures.push_back(std::move(texture));
    return textures.back().get();
}

// An empty level list is how DecodeTextureFile signals failure; its own message is passed on.
// error must point to a string.
GfxTexture* GfxDevice::CreateTextureFromFile(const std::string& path, std::string* error)
{
    const DecodedTexture decoded = DecodeTextureFile(path);
    if (decoded.levels.empty()) {
        *error = decoded.error;
        return nullptr;
    }
    GfxTexture* texture = CreateTextureFromLevels(decoded.levels);
    if (texture == nullptr)
        *error = "texture could not be created";
    return texture;
}

GfxTexture* GfxDevice::CreateTextureFromImage(const Image& image)
{
    return CreateTextureFromLevels(MakeMipChain(image));
}

// Only the two 8-bit formats are taken, because pixels are read from RGBA byte images. The first
// image sets the size, so levels must hold at least one image. mipmapped asks CreateTexture for a
// full chain; otherwise it asks for one level.
GfxTexture* GfxDevice::CreateTextureFromLevels(const std::vector<Image>& levels, D3DFORMAT format, bool mipmapped)
{
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_L8)
        return nullptr;
    const Image& top = levels.front();
    GfxTexture* texture = CreateTexture(top.width, top.height, mipmapped ? 0 : 1, 0, format);
    if (texture == nullptr)
        return nullptr;
    glBindTexture(GL_TEXTURE_2D, texture->id);
    // Rows are packed at one-byte alignment because an L8 row, or an odd-width row, need not be a
    // multiple of four bytes. For example, a 3-pixel L8 row is 3 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Images beyond the allocated level count are ignored.
    const size_t given = std::min(levels.size(), static_cast<size_t>(texture->levels));
    std::vector<uint8_t> red;
    for (size_t level = 0; level < given; ++level) {
        const Image& image = levels[level];
        const uint8_t* pixels = image.rgba.data();
        // For L8, the red byte of each RGBA pixel becomes the luminance value. The red buffer is
        // reused from level to level.
        if (format == D3DFMT_L8) {
            red.resize(image.rgba.size() / 4);
            for (size_t i = 0; i < red.size(); ++i)
                red[i] = image.rgba[i * 4];
            pixels = red.data();
        }
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, image.width, image.height,
                        format == D3DFMT_L8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    // glGenerateMipmap derives every level above the base from level 0. So when, say, 2 of 9
    // levels were given, levels 1 to 8 all come from level 0, including the given level 1.
    if (static_cast<int>(given) < texture->levels)
        glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

// Writes a rectangle of level 0 from tightly packed rows in the texture's own pixel format. For
// A8R8G8B8 that is RGBA byte order, as the format table says. Only the two 8-bit formats are
// accepted.
bool GfxDevice::UpdateTexture(GfxTexture* texture, int x, int y, int width, int height, const uint8_t* pixels)
{
    const FormatInfo* info = FindFormat(texture->format);
    if (texture->format != D3DFMT_L8 && texture->format != D3DFMT_A8R8G8B8)
        return false;
    glBindTexture(GL_TEXTURE_2D, texture->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, info->pixelFormat, info->pixelType, pixels);
    return glGetError() == GL_NO_ERROR;
}

// Depth surfaces are renderbuffers, not textures, so BindTargets attaches them with
// glFramebufferRenderbuffer. On a storage error the renderbuffer is deleted and nothing is kept.
GfxSurface* GfxDevice::CreateDepthStencilSurface(int width, int height, D3DFORMAT format)
{
    const GLenum internalFormat = DepthFormat(format);
    if (internalFormat == 0 || width <= 0 || height <= 0)
        return nullptr;
    auto surface = std::make_unique<GfxSurface>();
    glGenRenderbuffers(1, &surface->renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteRenderbuffers(1, &surface->renderbuffer);
        return nullptr;
    }
    surface->width = width;
    surface->height = height;
    surface->format = format;
    depthSurfaces.push_back(std::move(surface));
    return depthSurfaces.back().get();
}

// The usage and vertex-format arguments are ignored. Every vertex buffer gets stream-draw storage.
GfxVertexBuffer* GfxDevice::CreateVertexBuffer(size_t bytes, uint32_t, uint32_t)
{
    return CreateBuffer(GL_ARRAY_BUFFER, GL_STREAM_DRAW, bytes);
}

// Only 16-bit indices are accepted.
GfxIndexBuffer* GfxDevice::CreateIndexBuffer(size_t bytes, uint32_t, D3DFORMAT format)
{
    if (format != D3DFMT_INDEX16)
        return nullptr;
    return CreateBuffer(GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW, bytes);
}

// Zero bytes is refused. The storage is allocated without contents, and the buffer is kept in the
// device's buffers list.
GfxBuffer* GfxDevice::CreateBuffer(GLenum target, GLenum usage, size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    std::unique_ptr<GfxBuffer> buffer(new GfxBuffer(target, usage, bytes));
    glGenBuffers(1, &buffer->id);
    glBindBuffer(target, buffer->id);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, usage);
    if (glGetError() != GL_NO_ERROR)
        return nullptr;
    buffers.push_back(std::move(buffer));
    return buffers.back().get();
}

// Copies elements up to the terminator, which is recognised only by its stream field matching
// D3DDECL_END's. The terminator itself is not copied.
GfxVertexDeclaration* GfxDevice::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements)
{
    auto declaration = std::make_unique<GfxVertexDeclaration>();
    for (const D3DVERTEXELEMENT9* element = elements; element->stream != D3DDECL_END.stream; ++element)
        declaration->elements.push_back(*element);
    declarations.push_back(std::move(declaration));
    return declarations.back().get();
}

GfxEffect* GfxDevice::CreateEffectFromFile(const std::string& path, std::string* error)
{
    std::string text, reason;
    // The file is read with GfxEffect::kMaxFileBytes as its size limit. A read failure is reported
    // as the path followed by the reason.
    if (ReadRegularFile(path, GfxEffect::kMaxFileBytes, text, reason) != FileStatus::kOpened) {
        *error = path + ": " + reason;
        return nullptr;
    }
    std::unique_ptr<GfxEffect> effect = GfxEffect::Create(this, text, path, error);
    if (!effect)
        return nullptr;
    effects.push_back(std::move(effect));
    return effects.back().get();
}

GfxFont* GfxDevice::CreateFont(int height, const std::string& family, std::string* error)
{
    std::unique_ptr<GfxFont> font = GfxFont::Create(this, height, family, error);
    if (!font)
        return nullptr;
    fonts.push_back(std::move(font));
    return fonts.back().get();
}
