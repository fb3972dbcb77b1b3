#include "platform/gfx/device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/gfx/effect.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gl_program.h"

namespace {

const char* const kFixedVertex = R"(
uniform mat4 fxWorldViewProj;
out vec2 uv;
out vec4 diffuse;
void main()
{
    gl_Position = fxWorldViewProj * vec4(inPosition, 1.0);
    uv = inTexCoord;
    diffuse = inColor;
}
)";

// Texture stage 0 as the fixed pipeline combines it: op, arg1, arg2 (D3DTOP_*, D3DTA_*).
// A stage without a texture reads white.
const char* const kFixedFragment = R"(
in vec2 uv;
in vec4 diffuse;
uniform sampler2D fxStage0;
uniform bool fxHasTexture;
uniform ivec3 fxColourStage;
uniform ivec3 fxAlphaStage;
vec4 Argument(int which, vec4 texel)
{
    return which == 2 ? texel : diffuse;
}
vec4 Combine(ivec3 stage, vec4 texel)
{
    vec4 a = Argument(stage.y, texel);
    vec4 b = Argument(stage.z, texel);
    if (stage.x == 2) return a;
    if (stage.x == 3) return b;
    if (stage.x == 4) return a * b;
    return diffuse;
}
void main()
{
    vec4 texel = fxHasTexture ? texture(fxStage0, uv) : vec4(1.0);
    fxTarget0 = vec4(Combine(fxColourStage, texel).rgb, Combine(fxAlphaStage, texel).a);
}
)";

const char* const kTextVertex = R"(
uniform vec2 fxTargetSize;
out vec2 uv;
void main()
{
    gl_Position = vec4(inPosition.x / fxTargetSize.x * 2.0 - 1.0, 1.0 - inPosition.y / fxTargetSize.y * 2.0, 0.0, 1.0);
    uv = inTexCoord;
}
)";

const char* const kTextFragment = R"(
in vec2 uv;
uniform sampler2D fxAtlas;
uniform vec4 fxTextColour;
void main()
{
    fxTarget0 = vec4(fxTextColour.rgb, fxTextColour.a * texture(fxAtlas, uv).r);
}
)";

struct FormatInfo {
    D3DFORMAT format;
    GLenum internalFormat;
    GLenum pixelFormat;
    GLenum pixelType;
};

const FormatInfo kFormats[] = {
    {D3DFMT_A8R8G8B8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {D3DFMT_X8R8G8B8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {D3DFMT_R5G6B5, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {D3DFMT_A2B10G10R10, GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV},
    {D3DFMT_R32F, GL_R32F, GL_RED, GL_FLOAT},
    {D3DFMT_L8, GL_R8, GL_RED, GL_UNSIGNED_BYTE},
};

const FormatInfo* FindFormat(D3DFORMAT format)
{
    for (const FormatInfo& info : kFormats)
        if (info.format == format)
            return &info;
    return nullptr;
}

GLenum DepthFormat(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_D16: return GL_DEPTH_COMPONENT16;
    case D3DFMT_D24X8: return GL_DEPTH_COMPONENT24;
    default: return 0;
    }
}

GLenum CompareFunction(uint32_t value)
{
    static const GLenum kFunctions[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return value >= D3DCMP_NEVER && value <= D3DCMP_ALWAYS ? kFunctions[value - D3DCMP_NEVER] : GL_ALWAYS;
}

GLenum BlendFactor(uint32_t value)
{
    static const GLenum kFactors[] = {GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
                                      GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR,
                                      GL_ONE_MINUS_DST_COLOR};
    return value >= D3DBLEND_ZERO && value <= D3DBLEND_INVDESTCOLOR ? kFactors[value - D3DBLEND_ZERO] : GL_ONE;
}

GLint AddressMode(uint32_t value)
{
    switch (value) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

// Anisotropic filtering with Direct3D's default maximum anisotropy of 1 is linear.
GLint MinFilter(uint32_t minFilter, uint32_t mipFilter)
{
    const bool nearest = minFilter == D3DTEXF_POINT || minFilter == D3DTEXF_NONE;
    switch (mipFilter) {
    case D3DTEXF_NONE: return nearest ? GL_NEAREST : GL_LINEAR;
    case D3DTEXF_POINT: return nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
    default: return nearest ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
    }
}

GLint MagFilter(uint32_t magFilter)
{
    return magFilter == D3DTEXF_POINT || magFilter == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR;
}

void ColourToFloats(D3DCOLOR colour, float* rgba)
{
    rgba[0] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    rgba[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    rgba[2] = static_cast<float>(colour & 0xFF) / 255.0f;
    rgba[3] = static_cast<float>((colour >> 24) & 0xFF) / 255.0f;
}

int FullMipCount(int width, int height)
{
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

bool IsSoftwareRenderer(const char* renderer)
{
    static const char* const kSoftware[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SwiftShader"};
    for (const char* name : kSoftware)
        if (std::strstr(renderer, name) != nullptr)
            return true;
    return false;
}

}  // namespace

bool GfxGetAdapterDisplayMode(GfxDisplayMode* mode)
{
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        return false;
    mode->width = desktop.w;
    mode->height = desktop.h;
    mode->format = SDL_BITSPERPIXEL(desktop.format) == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
    return true;
}

bool GfxCheckDeviceType(D3DFORMAT backBufferFormat)
{
    return backBufferFormat == D3DFMT_X8R8G8B8 || backBufferFormat == D3DFMT_A8R8G8B8 ||
           backBufferFormat == D3DFMT_R5G6B5;
}

std::unique_ptr<GfxDevice> GfxDevice::Create(SDL_Window* window, const D3DPRESENT_PARAMETERS& parameters,
                                             GfxDeviceKind kind, int* result, std::string* error)
{
    if (window == nullptr || parameters.BackBufferWidth <= 0 || parameters.BackBufferHeight <= 0 ||
        FindFormat(parameters.BackBufferFormat) == nullptr) {
        *result = GFX_ERR_INVALIDCALL;
        *error = window == nullptr ? "no window" : "bad back buffer";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    std::unique_ptr<GfxDevice> device(new GfxDevice());
    device->window = window;
    device->context = SDL_GL_CreateContext(window);
    if (device->context == nullptr) {
        *result = GFX_ERR_NOTAVAILABLE;
        *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (kind == GFX_DEVICE_HARDWARE && (renderer == nullptr || IsSoftwareRenderer(renderer))) {
        *result = GFX_ERR_NOTAVAILABLE;
        *error = std::string("no hardware renderer, only ") + (renderer ? renderer : "none");
        return nullptr;
    }
    if (!device->Initialise(window, parameters, error)) {
        *result = GFX_ERR_OUTOFVIDEOMEMORY;
        return nullptr;
    }
    *result = GFX_OK;
    return device;
}

GfxDevice::~GfxDevice()
{
    if (context == nullptr)
        return;
    SDL_GL_MakeCurrent(window, context);
    effects.clear();
    fonts.clear();
    fixedProgram.reset();
    textProgram.reset();
    textures.clear();
    vertexBuffers.clear();
    indexBuffers.clear();
    for (const auto& surface : depthSurfaces)
        glDeleteRenderbuffers(1, &surface->renderbuffer);
    if (autoDepth.renderbuffer != 0)
        glDeleteRenderbuffers(1, &autoDepth.renderbuffer);
    if (backBuffer.texture != 0)
        glDeleteTextures(1, &backBuffer.texture);
    glDeleteSamplers(kMaxStages, samplers);
    glDeleteFramebuffers(1, &drawFramebuffer);
    glDeleteFramebuffers(1, &fillFramebuffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &textBuffer);
    SDL_GL_DeleteContext(context);
}

void GfxDevice::MakeCurrent()
{
    SDL_GL_MakeCurrent(window, context);
}

bool GfxDevice::Initialise(SDL_Window*, const D3DPRESENT_PARAMETERS& parameters, std::string* error)
{
    SDL_GL_SetSwapInterval(0);
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenFramebuffers(1, &drawFramebuffer);
    glGenFramebuffers(1, &fillFramebuffer);
    glGenBuffers(1, &textBuffer);
    glGenSamplers(kMaxStages, samplers);

    if (!MakeColourSurface(&backBuffer, parameters.BackBufferWidth, parameters.BackBufferHeight,
                           parameters.BackBufferFormat)) {
        *error = "no back buffer";
        return false;
    }
    if (parameters.EnableAutoDepthStencil) {
        GfxSurface* depth = CreateDepthStencilSurface(parameters.BackBufferWidth, parameters.BackBufferHeight,
                                                      parameters.AutoDepthStencilFormat);
        if (depth == nullptr) {
            *error = "no depth buffer";
            return false;
        }
        autoDepth = *depth;
        depthSurfaces.pop_back();
    }
    fixedProgram = std::make_unique<GlProgram>();
    textProgram = std::make_unique<GlProgram>();
    if (!fixedProgram->Build(kFixedVertex, 1, kFixedFragment, 1, error) ||
        !textProgram->Build(kTextVertex, 1, kTextFragment, 1, error))
        return false;

    // Direct3D's defaults.
    renderStates[D3DRS_ZENABLE] = parameters.EnableAutoDepthStencil ? 1 : 0;
    renderStates[D3DRS_FILLMODE] = D3DFILL_SOLID;
    renderStates[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    renderStates[D3DRS_ZWRITEENABLE] = 1;
    renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    renderStates[D3DRS_LIGHTING] = 1;
    for (int i = 0; i < kMaxRenderTargets; ++i)
        renderStates[D3DRS_COLORWRITEENABLE + i] = 15;
    for (auto& sampler : samplerStates) {
        sampler[D3DSAMP_ADDRESSU] = sampler[D3DSAMP_ADDRESSV] = sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MAGFILTER] = sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    }
    stageStates[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    stageStates[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    stageStates[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    stageStates[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    stageStates[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    stageStates[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    for (D3DXMATRIX& transform : transforms)
        D3DXMatrixIdentity(&transform);

    SetRenderTarget(0, &backBuffer);
    SetDepthStencilSurface(GetDepthStencilSurface());
    return true;
}

bool GfxDevice::MakeColourSurface(GfxSurface* surface, int width, int height, D3DFORMAT format)
{
    const FormatInfo* info = FindFormat(format);
    if (info == nullptr || width <= 0 || height <= 0)
        return false;
    glGenTextures(1, &surface->texture);
    glBindTexture(GL_TEXTURE_2D, surface->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info->internalFormat), width, height, 0, info->pixelFormat,
                 info->pixelType, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    surface->width = width;
    surface->height = height;
    surface->format = format;
    surface->level = 0;
    return glGetError() == GL_NO_ERROR;
}

GfxTexture* GfxDevice::CreateTexture(int width, int height, int levels, uint32_t usage, D3DFORMAT format)
{
    const FormatInfo* info = FindFormat(format);
    if (info == nullptr || width <= 0 || height <= 0)
        return nullptr;
    auto texture = std::make_unique<GfxTexture>();
    texture->width = width;
    texture->height = height;
    texture->levels = levels > 0 ? levels : FullMipCount(width, height);
    texture->format = format;
    texture->renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
    glGenTextures(1, &texture->id);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    for (int level = 0, w = width, h = height; level < texture->levels; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(info->internalFormat), w, h, 0, info->pixelFormat,
                     info->pixelType, nullptr);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, texture->levels - 1);
    if (format == D3DFMT_R32F) {  // Direct3D reads a one-channel float as (r, 1, 1, 1)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    }
    if (glGetError() != GL_NO_ERROR)
        return nullptr;
    texture->surface.texture = texture->id;
    texture->surface.width = width;
    texture->surface.height = height;
    texture->surface.format = format;
    if (texture->renderTarget) {
        glBindFramebuffer(GL_FRAMEBUFFER, fillFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->id, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        targetsDirty = true;
        if (!complete)
            return nullptr;
    }
    textures.push_back(std::move(texture));
    return textures.back().get();
}

GfxTexture* GfxDevice::CreateTextureFromFile(const std::string& path, std::string* error)
{
    Image image;
    if (!LoadPng(path, &image, error))
        return nullptr;
    GfxTexture* texture = CreateTextureFromImage(image);
    if (texture == nullptr)
        *error = "texture could not be created";
    return texture;
}

GfxTexture* GfxDevice::CreateTextureFromImage(const Image& image)
{
    GfxTexture* texture = CreateTexture(image.width, image.height, 0, 0, D3DFMT_A8R8G8B8);
    if (texture == nullptr)
        return nullptr;
    glBindTexture(GL_TEXTURE_2D, texture->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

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

GfxVertexBuffer* GfxDevice::CreateVertexBuffer(size_t bytes, uint32_t, uint32_t)
{
    if (bytes == 0)
        return nullptr;
    auto buffer = std::make_unique<GfxVertexBuffer>();
    buffer->shadow.assign(bytes, 0);
    glGenBuffers(1, &buffer->id);
    glBindBuffer(GL_ARRAY_BUFFER, buffer->id);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    if (glGetError() != GL_NO_ERROR)
        return nullptr;
    vertexBuffers.push_back(std::move(buffer));
    return vertexBuffers.back().get();
}

GfxIndexBuffer* GfxDevice::CreateIndexBuffer(size_t bytes, uint32_t, D3DFORMAT format)
{
    if (bytes == 0 || format != D3DFMT_INDEX16)
        return nullptr;
    auto buffer = std::make_unique<GfxIndexBuffer>();
    buffer->shadow.assign(bytes, 0);
    glGenBuffers(1, &buffer->id);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer->id);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STATIC_DRAW);
    if (glGetError() != GL_NO_ERROR)
        return nullptr;
    indexBuffers.push_back(std::move(buffer));
    return indexBuffers.back().get();
}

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
    std::ifstream file(path);
    if (!file) {
        *error = path + ": cannot be opened";
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::unique_ptr<GfxEffect> effect = GfxEffect::Create(this, text.str(), path, error);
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

void GfxDevice::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value)
{
    renderStates[state] = value;
    statesDirty = true;
}

void GfxDevice::SetSamplerState(int sampler, D3DSAMPLERSTATETYPE state, uint32_t value)
{
    samplerStates[sampler][state] = value;
    samplersDirty = true;
}

void GfxDevice::SetTextureStageState(int stage, D3DTEXTURESTAGESTATETYPE state, uint32_t value)
{
    if (stage == 0)  // the fixed pipeline here has one stage
        stageStates[state] = value;
}

void GfxDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DXMATRIX& matrix)
{
    transforms[state] = matrix;
}

void GfxDevice::SetViewport(const D3DVIEWPORT9& value)
{
    viewport = value;
    statesDirty = true;
}

void GfxDevice::SetTexture(int stage, GfxTexture* texture)
{
    stageTextures[stage] = texture;
}

void GfxDevice::SetRenderTarget(int index, GfxSurface* surface)
{
    renderTargets[index] = surface;
    targetsDirty = true;
    if (index == 0 && surface != nullptr)
        SetViewport({0, 0, surface->width, surface->height, 0.0f, 1.0f});
}

void GfxDevice::SetDepthStencilSurface(GfxSurface* surface)
{
    depthSurface = surface;
    targetsDirty = true;
}

void GfxDevice::SetStreamSource(int, GfxVertexBuffer* buffer, unsigned offset, unsigned stride)
{
    stream = buffer;
    streamOffset = offset;
    streamStride = stride;
}

void GfxDevice::SetVertexDeclaration(GfxVertexDeclaration* value)
{
    declaration = value;
}

void GfxDevice::SetFVF(uint32_t fvf)
{
    fvfDeclaration.elements.clear();
    uint16_t offset = 0;
    if (fvf & D3DFVF_XYZ) {
        fvfDeclaration.elements.push_back({0, offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION});
        offset += 12;
    }
    if (fvf & D3DFVF_TEX1)
        fvfDeclaration.elements.push_back({0, offset, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD});
    declaration = &fvfDeclaration;
    appliedLayout.clear();  // the same object may now describe another layout
}

bool GfxDevice::BeginScene()
{
    return true;
}

bool GfxDevice::EndScene()
{
    return true;
}

void GfxDevice::BindTargets()
{
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
    if (!targetsDirty)
        return;
    GLenum buffers[kMaxRenderTargets];
    for (int i = 0; i < kMaxRenderTargets; ++i) {
        const GfxSurface* target = renderTargets[i];
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, target ? target->texture : 0,
                               target ? target->level : 0);
        buffers[i] = target ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
    }
    glDrawBuffers(kMaxRenderTargets, buffers);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              depthSurface ? depthSurface->renderbuffer : 0);
    targetsDirty = false;
    statesDirty = true;  // depth testing depends on whether a depth buffer is bound
}

void GfxDevice::ApplyStates()
{
    if (!statesDirty)
        return;
    const uint32_t* rs = renderStates;
    if (rs[D3DRS_ZENABLE] && depthSurface != nullptr) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunction(rs[D3DRS_ZFUNC]));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    if (rs[D3DRS_ALPHABLENDENABLE]) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(rs[D3DRS_SRCBLEND]), BlendFactor(rs[D3DRS_DESTBLEND]));
    } else {
        glDisable(GL_BLEND);
    }
    if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        // Rows run from the top, which mirrors the winding Direct3D sees.
        glEnable(GL_CULL_FACE);
        glFrontFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_CCW : GL_CW);
        glCullFace(GL_BACK);
    }
    glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                     : rs[D3DRS_FILLMODE] == D3DFILL_POINT   ? GL_POINT
                                                                             : GL_FILL);
    for (int i = 0; i < kMaxRenderTargets; ++i) {
        const uint32_t mask = rs[D3DRS_COLORWRITEENABLE + i];
        // The fixed pipeline writes render target 0 only.
        const bool written = effectProgram != nullptr || i == 0;
        glColorMaski(static_cast<GLuint>(i), written && (mask & 1), written && (mask & 2), written && (mask & 4),
                     written && (mask & 8));
    }
    glViewport(viewport.X, viewport.Y, viewport.Width, viewport.Height);
    glDepthRange(std::clamp(viewport.MinZ, 0.0f, 1.0f), std::clamp(viewport.MaxZ, 0.0f, 1.0f));
    glDisable(GL_SCISSOR_TEST);
    statesDirty = false;
}

unsigned GfxDevice::MakeSampler(D3DTEXTUREADDRESS address, D3DTEXTUREFILTERTYPE filter)
{
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(address));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(address));
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, MinFilter(filter, filter));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, MagFilter(filter));
    return sampler;
}

void GfxDevice::ApplySamplers()
{
    if (!samplersDirty)
        return;
    for (int i = 0; i < kMaxStages; ++i) {
        const uint32_t* s = samplerStates[i];
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_S, AddressMode(s[D3DSAMP_ADDRESSU]));
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_T, AddressMode(s[D3DSAMP_ADDRESSV]));
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_R, AddressMode(s[D3DSAMP_ADDRESSW]));
        glSamplerParameteri(samplers[i], GL_TEXTURE_MIN_FILTER, MinFilter(s[D3DSAMP_MINFILTER], s[D3DSAMP_MIPFILTER]));
        glSamplerParameteri(samplers[i], GL_TEXTURE_MAG_FILTER, MagFilter(s[D3DSAMP_MAGFILTER]));
        glBindSampler(static_cast<GLuint>(i), samplers[i]);
    }
    samplersDirty = false;
}

void GfxDevice::ApplyVertexLayout(unsigned baseBytes)
{
    const std::vector<D3DVERTEXELEMENT9>& elements = declaration->elements;
    const bool same = appliedStream == stream && appliedBase == baseBytes && appliedStride == streamStride &&
                      appliedLayout.size() == elements.size() &&
                      std::equal(elements.begin(), elements.end(), appliedLayout.begin(),
                                 [](const D3DVERTEXELEMENT9& a, const D3DVERTEXELEMENT9& b) {
                                     return a.offset == b.offset && a.type == b.type && a.usage == b.usage;
                                 });
    if (same)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, stream->id);
    bool present[kDeclUsageCount] = {};
    for (const D3DVERTEXELEMENT9& element : elements) {
        const GLuint location = static_cast<GLuint>(element.usage);
        const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(baseBytes + element.offset));
        const GLsizei stride = static_cast<GLsizei>(streamStride);
        glEnableVertexAttribArray(location);
        switch (element.type) {
        case D3DDECLTYPE_FLOAT2: glVertexAttribPointer(location, 2, GL_FLOAT, GL_FALSE, stride, offset); break;
        case D3DDECLTYPE_FLOAT3: glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, stride, offset); break;
        case D3DDECLTYPE_D3DCOLOR: glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset); break;
        case D3DDECLTYPE_UNUSED: break;
        }
        present[element.usage] = true;
    }
    for (int usage = 0; usage < kDeclUsageCount; ++usage)
        if (!present[usage])
            glDisableVertexAttribArray(static_cast<GLuint>(usage));
    glVertexAttrib4f(D3DDECLUSAGE_COLOR, 1.0f, 1.0f, 1.0f, 1.0f);  // no colour: white, as Direct3D
    appliedLayout = elements;
    appliedStream = stream;
    appliedBase = baseBytes;
    appliedStride = streamStride;
}

void GfxDevice::PrepareDraw(size_t vertexBytes)
{
    BindTargets();
    ApplyStates();
    ApplySamplers();
    stream->Upload(vertexBytes);

    const GlProgram& program = effectProgram ? *effectProgram : *fixedProgram;
    glUseProgram(program.Id());
    const bool alphaTest = renderStates[D3DRS_ALPHATESTENABLE] != 0;
    glUniform1i(program.alphaFuncLocation, alphaTest ? static_cast<GLint>(renderStates[D3DRS_ALPHAFUNC]) : static_cast<GLint>(D3DCMP_ALWAYS));
    glUniform1f(program.alphaRefLocation, static_cast<float>(renderStates[D3DRS_ALPHAREF] & 0xFF));
    if (effectProgram != nullptr)
        return;

    D3DXMATRIX worldView;
    D3DXMATRIX worldViewProj;
    D3DXMatrixMultiply(&worldView, &transforms[D3DTS_WORLD], &transforms[D3DTS_VIEW]);
    D3DXMatrixMultiply(&worldViewProj, &worldView, &transforms[D3DTS_PROJECTION]);
    glUniformMatrix4fv(fixedProgram->Location("fxWorldViewProj"), 1, GL_FALSE, worldViewProj.Data());
    GfxTexture* texture = stageTextures[0];
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->id : 0);
    glUniform1i(fixedProgram->Location("fxStage0"), 0);
    glUniform1i(fixedProgram->Location("fxHasTexture"), texture != nullptr);
    glUniform3i(fixedProgram->Location("fxColourStage"), static_cast<GLint>(stageStates[D3DTSS_COLOROP]),
                static_cast<GLint>(stageStates[D3DTSS_COLORARG1]), static_cast<GLint>(stageStates[D3DTSS_COLORARG2]));
    glUniform3i(fixedProgram->Location("fxAlphaStage"), static_cast<GLint>(stageStates[D3DTSS_ALPHAOP]),
                static_cast<GLint>(stageStates[D3DTSS_ALPHAARG1]), static_cast<GLint>(stageStates[D3DTSS_ALPHAARG2]));
}

void GfxDevice::Record(unsigned firstVertex, unsigned vertices, unsigned primitives)
{
    if (!recording)
        return;
    DrawRecord record{vertices, primitives, stageTextures[0], effectProgram != nullptr, {}};
    if (stream != nullptr) {
        const std::vector<uint8_t>& bytes = stream->shadow;
        const size_t begin = std::min(bytes.size(), streamOffset + static_cast<size_t>(firstVertex) * streamStride);
        const size_t end = std::min(bytes.size(), begin + static_cast<size_t>(vertices) * streamStride);
        record.vertexBytes.assign(bytes.begin() + static_cast<ptrdiff_t>(begin), bytes.begin() + static_cast<ptrdiff_t>(end));
    }
    draws.push_back(std::move(record));
}

void GfxDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int baseVertex, unsigned minIndex, unsigned numVertices,
                                     unsigned startIndex, unsigned primitiveCount)
{
    Record(static_cast<unsigned>(baseVertex) + minIndex, numVertices, primitiveCount);
    if (primitiveCount == 0 || stream == nullptr || indices == nullptr || declaration == nullptr)
        return;
    const size_t vertexBytes =
        streamOffset + (static_cast<size_t>(baseVertex) + minIndex + numVertices) * streamStride;
    PrepareDraw(vertexBytes);
    ApplyVertexLayout(streamOffset);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->id);
    const GLenum mode = type == D3DPT_TRIANGLESTRIP ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
    const GLsizei count = static_cast<GLsizei>(type == D3DPT_TRIANGLESTRIP ? primitiveCount + 2 : primitiveCount * 3);
    glDrawElementsBaseVertex(mode, count, GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * 2), baseVertex);
}

void GfxDevice::DrawPrimitive(D3DPRIMITIVETYPE type, unsigned startVertex, unsigned primitiveCount)
{
    const unsigned count = type == D3DPT_TRIANGLESTRIP ? primitiveCount + 2 : primitiveCount * 3;
    Record(startVertex, count, primitiveCount);
    if (primitiveCount == 0 || stream == nullptr || declaration == nullptr)
        return;
    PrepareDraw(streamOffset + (static_cast<size_t>(startVertex) + count) * streamStride);
    ApplyVertexLayout(streamOffset);
    glDrawArrays(type == D3DPT_TRIANGLESTRIP ? GL_TRIANGLE_STRIP : GL_TRIANGLES, static_cast<GLint>(startVertex),
                 static_cast<GLsizei>(count));
}

void GfxDevice::Clear(uint32_t flags, D3DCOLOR colour, float z, uint32_t)
{
    BindTargets();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        float rgba[4];
        ColourToFloats(colour, rgba);
        glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        for (int i = 0; i < kMaxRenderTargets; ++i)
            glColorMaski(static_cast<GLuint>(i), GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_ZBUFFER) && depthSurface != nullptr) {
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glDisable(GL_SCISSOR_TEST);
    if (mask != 0)
        glClear(mask);
    statesDirty = true;
}

bool GfxDevice::ColorFill(GfxSurface* surface, D3DCOLOR colour)
{
    if (surface == nullptr || surface->texture == 0)
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fillFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->texture, surface->level);
    const GLenum buffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &buffer);
    float rgba[4];
    ColourToFloats(colour, rgba);
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glClearBufferfv(GL_COLOR, 0, rgba);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    statesDirty = true;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
    return true;
}

bool GfxDevice::Present()
{
    if (capture != nullptr) {
        ReadPixels(&backBuffer, capture);
        capture = nullptr;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fillFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, backBuffer.texture, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Our rows run from the top; the window's from the bottom.
    glBlitFramebuffer(0, 0, backBuffer.width, backBuffer.height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(window);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fillFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
    return true;
}

bool GfxDevice::ReadPixels(GfxSurface* surface, Image* image)
{
    if (surface == nullptr || surface->texture == 0)
        return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fillFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->texture, surface->level);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    Image pixels(surface->width, surface->height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, surface->width, surface->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
    *image = std::move(pixels);
    return glGetError() == GL_NO_ERROR;
}

void GfxDevice::UseEffectProgram(const GlProgram* program)
{
    if ((effectProgram == nullptr) != (program == nullptr))
        statesDirty = true;  // colour masks differ between the fixed pipeline and effects
    effectProgram = program;
    if (program != nullptr)
        glUseProgram(program->Id());
}

void GfxDevice::DrawTextQuads(GfxTexture* atlas, const std::vector<float>& corners, D3DCOLOR colour, const int* clip)
{
    if (corners.empty())
        return;
    BindTargets();
    const GfxSurface* target = renderTargets[0];
    glViewport(0, 0, target->width, target->height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (int i = 0; i < kMaxRenderTargets; ++i)
        glColorMaski(static_cast<GLuint>(i), i == 0, i == 0, i == 0, i == 0);
    if (clip != nullptr) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip[0], clip[1], std::max(0, clip[2] - clip[0]), std::max(0, clip[3] - clip[1]));
    }
    glUseProgram(textProgram->Id());
    glUniform2f(textProgram->Location("fxTargetSize"), static_cast<float>(target->width), static_cast<float>(target->height));
    float rgba[4];
    ColourToFloats(colour, rgba);
    glUniform4fv(textProgram->Location("fxTextColour"), 1, rgba);
    glUniform1i(textProgram->Location("fxAtlas"), 0);
    glUniform1i(textProgram->alphaFuncLocation, D3DCMP_ALWAYS);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas->id);
    glBindSampler(0, 0);

    glBindBuffer(GL_ARRAY_BUFFER, textBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(), GL_STREAM_DRAW);
    for (int usage = 0; usage < kDeclUsageCount; ++usage)
        glDisableVertexAttribArray(static_cast<GLuint>(usage));
    glEnableVertexAttribArray(D3DDECLUSAGE_POSITION);
    glVertexAttribPointer(D3DDECLUSAGE_POSITION, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(D3DDECLUSAGE_TEXCOORD);
    glVertexAttribPointer(D3DDECLUSAGE_TEXCOORD, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size() / 4));

    // Everything the draw touched is set again by the next ordinary draw.
    glDisable(GL_SCISSOR_TEST);
    glBindSampler(0, samplers[0]);
    appliedLayout.clear();
    appliedStream = nullptr;
    statesDirty = true;
    if (effectProgram != nullptr)
        glUseProgram(effectProgram->Id());
}
