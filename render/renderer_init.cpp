// Start-up of the renderer: window, device, states, effects and every resource.
#include <string>
#include <vector>

#include "app/log.h"
#include "app/view.h"
#include "platform/gfx/effect.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "render/post_passes.h"
#include "render/renderer.h"

namespace {

// Serves as both the window class name and the window title.
const char* const kWindowName = "Pip the Sky Mender";
const char* const kPostEffectPath = "..\\assets\\shaders\\post.fx";
const char* const kSpriteEffectPath = "..\\assets\\shaders\\sprite.fx";

// The device attempts in order, where Direct3D would try hardware vertex processing,
// software vertex processing and the reference device: a hardware renderer first, then
// any renderer, twice.
const GfxDeviceKind kDeviceAttempts[] = {GFX_DEVICE_HARDWARE, GFX_DEVICE_ANY, GFX_DEVICE_ANY};

}  // namespace

// Sizes come first from the preset; postUsable starts true and only LoadEffects clears it. The
// texture prefetch is dropped on every return path.
bool Renderer::Init(HINSTANCE instance, int showCommand, WNDPROC windowProcedure, const DisplayPreset& preset)
{
    gView.clientWidth = gView.backBufferWidth = gGBufferWidth = preset.width;
    gView.clientHeight = gView.backBufferHeight = gGBufferHeight = preset.height;
    gView.aspect = preset.aspect;
    effects.postUsable = true;

    // Decoding needs no device: it runs while the window and the device are made.
    StartTexturePrefetch();
    // The helper that failed has already set failureReason; dropping the prefetch here releases
    // the decoding before Init returns.
    if (!CreateWindowAndDevice(instance, showCommand, windowProcedure, preset)) {
        texturePrefetch.reset();
        return false;
    }

    // The states need the device, so they are set only after it exists.
    SetDeviceStates();

    SetViewLookAt({0, 0, -1000}, {0, 0, 0}, {0, 1, 0});
    LoadEffects();
    LoadRamps();

    if (!CreateFonts()) {
        gLog.Print(Log::kFile, "Error, could not load font.");
        failureReason = "the fonts could not be created";
        texturePrefetch.reset();
        return false;
    }
    // A line failure is only logged and start-up goes on.
    if (!CreateLine())
        gLog.Print(Log::kFile, "Error, InitLine failed.");
    if (!CreateDrawBuffers()) {
        gLog.Print(Log::kFile, "Error, could not create draw buffers.");
        failureReason = "the draw buffers could not be created";
        texturePrefetch.reset();
        return false;
    }
    Setup2DProjection();
    if (effects.postUsable)
        gLog.Print(Log::kFile, "Post Processing Active");

    SetTextureStages();

    // The prefetch stays alive through both texture loads and is reset only after them.
    LoadAssetTextures();

    // The view ranges over the level's 8192 pixels.
    gView.SetCameraMaxX(static_cast<float>(8192 - gView.ViewWidth()));
    // With a view 1280 pixels wide, the camera's largest x is 8192 - 1280 = 6912.
    gView.ResetCameraMin();

    LoadTutorialWindowTextures();
    texturePrefetch.reset();
    gLog.Print(Log::kFile, "Finished Renderer Init");
    return true;
}

// Only the device is deleted here.
Renderer::~Renderer()
{
    // The device owns the textures, buffers, effects and fonts it made.
    delete device;
}

void Renderer::SetDeviceStates()
{
    // Sampler 0 gets linear magnify and minify, and samplers 1 to 4 get anisotropic; all five use
    // linear mipmaps. Render switches sampler 0 to anisotropic each frame.
    for (int sampler = 0; sampler < 5; ++sampler) {
        const bool first = sampler == 0;
        device->SetSamplerState(sampler, D3DSAMP_MAGFILTER, first ? D3DTEXF_LINEAR : D3DTEXF_ANISOTROPIC);
        device->SetSamplerState(sampler, D3DSAMP_MINFILTER, first ? D3DTEXF_LINEAR : D3DTEXF_ANISOTROPIC);
        device->SetSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    }
    // Only sampler 0 clamps, so its edge texels do not wrap.
    device->SetSamplerState(0, D3DSAMP_ADDRESSW, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);

    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, 1);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    // Pixels with alpha below 9 are dropped; the rest blend over the target by their own alpha.
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRS_ALPHAREF, 9);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void Renderer::SetTextureStages()
{
    // Colour and alpha are each the texture times the vertex colour, since at stage 0 the current
    // value is the diffuse. This lets the vertex alpha fade a textured quad.
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

bool Renderer::CreateWindowAndDevice(HINSTANCE instance, int showCommand, WNDPROC windowProcedure,
                                     const DisplayPreset& preset)
{
    // The device is tried only once a window exists.
    return CreateGameWindow(instance, showCommand, windowProcedure, preset) && CreateDevice(preset);
}

bool Renderer::CreateGameWindow(HINSTANCE instance, int showCommand, WNDPROC windowProcedure,
                                const DisplayPreset& preset)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = 48;
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowName;
    RegisterClassExA(&windowClass);

    // A windowed preset grows by the frame and caption, so the client area keeps the preset size.
    int width = preset.width;
    int height = preset.height;
    DWORD style = WS_POPUP | WS_VISIBLE;
    if (preset.windowed) {
        style = WS_VISIBLE | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        width += 2 * GetSystemMetrics(SM_CXDLGFRAME);
        height += GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
    }
    // Centred on the screen; a window larger than the screen gets a negative position.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    window = CreateWindowExA(0, kWindowName, kWindowName, style, x, y, width, height, nullptr, nullptr, instance,
                             nullptr);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    if (window == nullptr) {
        gLog.Print(Log::kFile, "Could not create the window: %s", LastWindowError().c_str());
        failureReason = "the window could not be created: " + LastWindowError();
        return false;
    }
    return true;
}

bool Renderer::CreateDevice(const DisplayPreset& preset)
{
    gLog.Print(Log::kFile, "Starting DirectX");
    GfxDisplayMode mode;
    if (!GfxGetAdapterDisplayMode(&mode)) {
        gLog.Print(Log::kFile, "Could not get display adapter information");
        failureReason = "no display adapter information";
        return false;
    }
    presentParameters = {};
    presentParameters.BackBufferWidth = preset.width;
    presentParameters.BackBufferHeight = preset.height;
    // Windowed mode uses the desktop's format and full screen uses X8R8G8B8. If the device type
    // check rejects it, R5G6B5 is used without a second check.
    presentParameters.BackBufferFormat = preset.windowed ? mode.format : D3DFMT_X8R8G8B8;
    if (!GfxCheckDeviceType(presentParameters.BackBufferFormat))
        presentParameters.BackBufferFormat = D3DFMT_R5G6B5;
    presentParameters.Windowed = preset.windowed;
    // A 16-bit depth buffer comes with the device.
    presentParameters.EnableAutoDepthStencil = true;
    presentParameters.AutoDepthStencilFormat = D3DFMT_D16;
    gLog.Print(Log::kFile, "Multisampling Setting: %i, Actual Level: %i", 0, 0);

    std::string reason;
    const int attempts = static_cast<int>(sizeof kDeviceAttempts / sizeof kDeviceAttempts[0]);
    // Stops at the first device made. Every failed attempt but the last logs its code here; the
    // last attempt's reason is reported below.
    for (int attempt = 0; attempt < attempts && device == nullptr; ++attempt) {
        int result = GFX_OK;
        // The renderer takes ownership of the device, and the destructor deletes it.
        device = GfxDevice::Create(SdlWindowOf(window), presentParameters, kDeviceAttempts[attempt], &result, &reason)
                     .release();
        if (device != nullptr || attempt == attempts - 1)
            continue;
        gLog.Print(Log::kFile, "Video Error %i", result);
        if (result == GFX_ERR_INVALIDCALL)
            gLog.Print(Log::kFile, "Video Error INVALIDCALL");
    }
    if (device == nullptr) {
        gLog.Print(Log::kFile, "Could not create the graphics device: %s", reason.c_str());
        failureReason = "the graphics device could not be created: " + reason;
        return false;
    }
    return true;
}

// Each file is loaded, then each listed technique must exist and, where a count is given, have
// that many passes. DifferedShade needs exactly kPostPassCount, while LitSprite needs at least
// one.
void Renderer::LoadEffects()
{
    // What the frame asks of each file: its techniques with their number of passes
    // (0: any number).
    struct Technique {
        const char* name;
        unsigned passes;
    };
    const struct {
        const char* path;
        const char* failure;
        GfxEffect** effect;
        std::vector<Technique> techniques;
    } effectFiles[] = {
        {kPostEffectPath,
         "Non Fatal Error: Could not load post effect: %s",
         &effects.postEffect,
         {{"DifferedShade", kPostPassCount}}},
        {kSpriteEffectPath,
         "Non Fatal Error: Could not load sprite effect: %s",
         &effects.spriteEffect,
         {{"LitSprite", 0}, {"UnlitSprite", 0}}},
    };
    for (const auto& entry : effectFiles) {
        std::string reason;
        *entry.effect = device->CreateEffectFromFile(HostPath(entry.path), &reason);
        for (const Technique& technique : entry.techniques) {
            // Once the effect is nulled, the rest of its techniques are skipped, so reason keeps
            // the first failure.
            if (*entry.effect == nullptr)
                break;
            const unsigned passes = (*entry.effect)->PassCount(technique.name);
            // PassCount 0 counts as missing.
            if (passes == 0 || (technique.passes != 0 && passes != technique.passes)) {
                reason = std::string("technique ") + technique.name + " missing or with " + std::to_string(passes) +
                         " passes";
                *entry.effect = nullptr;
            }
        }
        if (*entry.effect != nullptr)
            continue;
        // A failure in either file turns off post processing, not only a failed post effect.
        effects.postUsable = false;
        gLog.Print(Log::kFile, entry.failure, entry.path);
        gLog.Print(Log::kFile, "Effect error: %s", reason.c_str());
    }
}
