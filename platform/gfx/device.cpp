// GfxDevice: making the context and its defaults, presenting and reading pixels back.
#include "platform/gfx/device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/fit_rect.h"
#include "platform/gfx/device_gl.h"
#include "platform/gfx/effect.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gl_program.h"
#include "platform/window_handle.h"

namespace {

// Positions are transformed by the one matrix PrepareDraw builds from WORLD x VIEW x PROJECTION;
// the texture coordinate and vertex colour pass through unchanged.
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

// Maps target pixels straight to clip space and flips y so that pixel row 0 is the top: on a
// 640x480 target, (320, 0) lands at (0, 1), the top centre.
const char* const kTextVertex = R"(
uniform vec2 fxTargetSize;
out vec2 uv;
void main()
{
    gl_Position = vec4(inPosition.x / fxTargetSize.x * 2.0 - 1.0, 1.0 - inPosition.y / fxTargetSize.y * 2.0, 0.0, 1.0);
    uv = inTexCoord;
}
)";

// The atlas' red channel is coverage scaling the colour's alpha: red 128 under a colour of alpha
// 255 gives about 0.5, which DrawTextQuads blends with SRC_ALPHA, ONE_MINUS_SRC_ALPHA.
const char* const kTextFragment = R"(
in vec2 uv;
uniform sampler2D fxAtlas;
uniform vec4 fxTextColour;
void main()
{
    fxTarget0 = vec4(fxTextColour.rgb, fxTextColour.a * texture(fxAtlas, uv).r);
}
)";

// Puts the window over the display's area itself. Without a window manager nobody acts on
// a full-screen request: the window would keep the place and size it was made with while
// SDL reports the screen's size, and the picture laid out for that would be cut off.
void CoverDisplay(SDL_Window* window, const SDL_Rect& bounds, int width, int height)
{
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, width, height);
}

// A full-screen device as Direct3D makes one, its window over the whole display: the
// display switched to a mode of the back buffer's size, or, where no such mode is
// offered, the desktop as it is with the back buffer scaled to fit.
void GoFullScreen(SDL_Window* window, int width, int height)
{
    // If the display's bounds cannot be had, the window is laid at the origin at the back buffer's
    // size.
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) != 0)
        bounds = {0, 0, width, height};
    // Looks for a mode exactly the back buffer's size. Only the first match is tried: if switching
    // to it fails, the break skips any later mode and falls back to the desktop. For example, an
    // 800x600 back buffer on a 1920x1080 desktop with no 800x600 mode gets a 1920x1080 window, and
    // Present letterboxes the picture to 1440x1080 at x = 240.
    for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) != 0 || mode.w != width || mode.h != height)
            continue;
        // The window takes the mode's size before the switch, so it covers the screen the mode
        // makes.
        CoverDisplay(window, bounds, width, height);
        if (SDL_SetWindowDisplayMode(window, &mode) == 0 && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0)
            return;
        break;
    }
    // The fallback keeps the desktop's mode, so the window covers the whole desktop at its own
    // size.
    CoverDisplay(window, bounds, bounds.w, bounds.h);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Substring, case-sensitive match against the GL_RENDERER string, so a renderer string that merely
// contains one of these names still counts.
bool IsSoftwareRenderer(const char* renderer)
{
    static const char* const kSoftware[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SwiftShader"};
    for (const char* name : kSoftware)
        if (std::strstr(renderer, name) != nullptr)
            return true;
    return false;
}

}  // namespace

// Always asks display 0, whatever display the window is on. A desktop of 16 bits per pixel is
// reported as R5G6B5; any other depth as X8R8G8B8.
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

// Depends on no display or context: only these three formats are accepted.
bool GfxCheckDeviceType(D3DFORMAT backBufferFormat)
{
    return backBufferFormat == D3DFMT_X8R8G8B8 || backBufferFormat == D3DFMT_A8R8G8B8 ||
           backBufferFormat == D3DFMT_R5G6B5;
}

std::unique_ptr<GfxDevice> GfxDevice::Create(SDL_Window* window, const D3DPRESENT_PARAMETERS& parameters,
                                             GfxDeviceKind kind, int* result, std::string* error)
{
    // Only a null window gives "no window"; a non-positive size or a format with no GL equivalent
    // gives "bad back buffer".
    if (window == nullptr || parameters.BackBufferWidth <= 0 || parameters.BackBufferHeight <= 0 ||
        DeviceGl::FindFormat(parameters.BackBufferFormat) == nullptr) {
        *result = GFX_ERR_INVALIDCALL;
        *error = window == nullptr ? "no window" : "bad back buffer";
        return nullptr;
    }
    // These attributes only affect contexts made afterwards, so they must come before
    // SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The device exists before its context so that every early return below destroys it. When the
    // context is null, the destructor returns before making any GL call.
    std::unique_ptr<GfxDevice> device(new GfxDevice());
    device->window = window;
    device->context = SDL_GL_CreateContext(window);
    if (device->context == nullptr) {
        *result = GFX_ERR_NOTAVAILABLE;
        *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // Reads from the context just made, which SDL_GL_CreateContext makes current.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Only GFX_DEVICE_HARDWARE refuses a software rasteriser, and it treats a missing renderer
    // string the same way; other kinds accept either.
    if (kind == GFX_DEVICE_HARDWARE && (renderer == nullptr || IsSoftwareRenderer(renderer))) {
        *result = GFX_ERR_NOTAVAILABLE;
        *error = std::string("no hardware renderer, only ") + (renderer ? renderer : "none");
        return nullptr;
    }
    // Every Initialise failure is reported as GFX_ERR_OUTOFVIDEOMEMORY; the reason in error comes
    // from Initialise or from the shader build.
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
    // GL deletes act on the current context, so this device's context is made current first, as
    // when several devices exist.
    SDL_GL_MakeCurrent(window, context);
    effects.clear();
    fonts.clear();
    fixedProgram.reset();
    textProgram.reset();
    textures.clear();
    buffers.clear();
    // The renderbuffers of depth surfaces are deleted here. autoDepth is a copy held outside
    // depthSurfaces (see Initialise), so its renderbuffer is deleted separately.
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

// The window parameter is unused; the member that Create set is used instead.
bool GfxDevice::Initialise(SDL_Window*, const D3DPRESENT_PARAMETERS& parameters, std::string* error)
{
    // Full screen is entered before any GL object is made. fullScreen later makes Present keep the
    // picture's shape.
    if (!parameters.Windowed) {
        GoFullScreen(window, parameters.BackBufferWidth, parameters.BackBufferHeight);
        FitBackBufferToWindow(window, parameters.BackBufferWidth, parameters.BackBufferHeight);
        fullScreen = true;
    }
    // Interval 0: a present does not wait for vertical sync.
    SDL_GL_SetSwapInterval(0);
    // A core profile has no default vertex array object, so one is made and stays bound for the
    // device's life.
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
    // CreateDepthStencilSurface appends its surface to depthSurfaces. The surface is copied into
    // autoDepth and the owning entry is popped, which relies on the new surface being the last
    // entry. The destructor then deletes its renderbuffer through autoDepth.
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
    // Build fills error; the programs stay allocated, and the destructor releases them.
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
    // 15 sets all four channel bits, so each target writes red, green, blue and alpha.
    for (int i = 0; i < kMaxRenderTargets; ++i)
        renderStates[D3DRS_COLORWRITEENABLE + i] = 15;
    // Every stage's sampler wraps in all three directions, with point filtering and no mip
    // filtering.
    for (auto& sampler : samplerStates) {
        sampler[D3DSAMP_ADDRESSU] = sampler[D3DSAMP_ADDRESSV] = sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MAGFILTER] = sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    }
    // Stage 0 starts by modulating the texture with the current colour, taking alpha from the
    // texture alone.
    stageStates[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    stageStates[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    stageStates[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    stageStates[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    stageStates[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    stageStates[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // With identity transforms, a fixed-pipeline draw made before any SetTransform passes
    // positions through unchanged.
    for (D3DXMATRIX& transform : transforms)
        D3DXMatrixIdentity(&transform);

    // Binding target 0 also sets the viewport to the whole back buffer. The depth surface bound is
    // autoDepth, or null when none was asked for.
    SetRenderTarget(0, &backBuffer);
    SetDepthStencilSurface(GetDepthStencilSurface());
    return true;
}

bool GfxDevice::Present()
{
    // The capture is read before the blit, so it holds the back buffer at its own size, not the
    // scaled window picture. It is taken once: capture is cleared afterwards.
    if (capture != nullptr) {
        ReadPixels(&backBuffer, capture);
        capture = nullptr;
    }
    int width = 0;
    int height = 0;
    // The drawable size is in pixels and can differ from the window's size.
    SDL_GL_GetDrawableSize(window, &width, &height);
    // The back buffer, attached to fillFramebuffer, is the read source; the window's default
    // framebuffer 0 is the destination.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fillFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, backBuffer.texture, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A windowed device stretches the picture over the client area; a full-screen one
    // keeps its shape, black beside it where the screen is wider or taller.
    FitRect area = {0, 0, width, height};
    if (fullScreen) {
        // An 800x600 back buffer on a 1920x1080 drawable gives area {240, 0, 1440, 1080}, so the
        // bars are cleared first.
        area = FitInto(backBuffer.width, backBuffer.height, width, height);
        // glClear, not glClearBufferfv: Mesa's offscreen surface ignores the latter.
        if (area.width != width || area.height != height) {
            // The colour mask and scissor may still hold draw state that would limit the clear.
            // statesDirty makes the next draw set them again.
            glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            statesDirty = true;
        }
    }
    // Our rows run from the top; the window's from the bottom.
    glBlitFramebuffer(0, 0, backBuffer.width, backBuffer.height, area.x, height - area.y, area.x + area.width,
                      height - area.y - area.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(window);
    // Detaches the back buffer and leaves drawFramebuffer bound for both reading and drawing, the
    // state the draw code starts from.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fillFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
    return true;
}

bool GfxDevice::ReadPixels(GfxSurface* surface, Image* image)
{
    // Surfaces without a texture (depth surfaces hold a renderbuffer) cannot be read.
    if (surface == nullptr || surface->texture == 0)
        return false;
    // llvmpipe lets a read overtake a clear still queued for the surface: wait for it.
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fillFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->texture, surface->level);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Pack alignment 1 makes rows tightly packed at width x 4 bytes. Rows come out top first
    // because the device keeps its top row at y = 0, the layout that Present's flipped blit
    // undoes.
    Image pixels(surface->width, surface->height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, surface->width, surface->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
    *image = std::move(pixels);
    // glGetError also returns any error still pending from an earlier call, which then counts as a
    // failed read.
    return glGetError() == GL_NO_ERROR;
}

bool GfxDevice::ReadTextureLevel(GfxTexture* texture, int level, Image* image)
{
    const bool luminance = texture != nullptr && texture->format == D3DFMT_L8;
    if (texture == nullptr || level < 0 || level >= texture->levels ||
        (texture->format != D3DFMT_A8R8G8B8 && !luminance))
        return false;
    glFinish();
    glBindTexture(GL_TEXTURE_2D, texture->id);
    // Level sizes halve but never drop below 1: a 256x64 texture read at level 7 is 2x1.
    Image pixels(std::max(1, texture->width >> level), std::max(1, texture->height >> level));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
    // Red is copied into green and blue, so each texel reads as (l, l, l, a).
    if (luminance)  // the read ignores the swizzle
        for (size_t i = 0; i < pixels.rgba.size(); i += 4)
            pixels.rgba[i + 1] = pixels.rgba[i + 2] = pixels.rgba[i];
    *image = std::move(pixels);
    return glGetError() == GL_NO_ERROR;
}
