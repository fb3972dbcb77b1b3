// The renderer's drawing resources: fonts, the line flag, render targets, the quad
// buffers and every texture with the numbered sets.
#include <cstdio>

#include "app/log.h"
#include "app/view.h"
#include "platform/gfx/effect.h"
#include "platform/gfx/font.h"
#include "platform/paths.h"
#include "render/quad_batch.h"
#include "render/quad_vertex.h"
#include "render/renderer.h"

namespace {

constexpr size_t kQuadBufferBytes = QuadBatch::kMaxVertices * sizeof(QuadVertex);  // 240000
constexpr int kQuadCount = QuadBatch::kMaxVertices / 4;
constexpr size_t kIndexBufferBytes = kQuadCount * 6 * sizeof(uint16_t);  // 12000

}  // namespace

bool Renderer::CreateFonts()
{
    const float height = static_cast<float>(gView.backBufferHeight);
    const struct {
        int height;
        GfxFont** font;
    } fontSizes[] = {
        {static_cast<int>(height * 0.03125f), &fonts.bigFont},
        {static_cast<int>(height * 0.020833334f), &fonts.smallFont},
    };
    for (const auto& entry : fontSizes) {
        std::string reason;
        *entry.font = device->CreateFont(entry.height, "Arial", &reason);
        if (*entry.font == nullptr) {
            gLog.Print(Log::kFile, "Terminal Font Load Failure.");
            gLog.Print(Log::kFile, "Font error: %s", reason.c_str());
            return false;
        }
        if (!(*entry.font)->PreloadCharacters(0x20, 0x7E))
            gLog.Print(Log::kFile, "Terminal Preload Glyphs Failed.");
    }
    return true;
}

// Lines are drawn as textured bands by the frame; nothing is needed beyond the device.
bool Renderer::CreateLine()
{
    queues.lineReady = device != nullptr;
    return queues.lineReady;
}

bool Renderer::CreateDrawBuffers()
{
    effects.mrtUsable = true;
    gView.lightingOn = true;
    // Any post-effect step that fails turns the post effect and the lighting off; the
    // frame is then drawn plainly.
    if (effects.postUsable)
        CreatePostTargets();
    if (effects.postUsable)
        FillScreenQuads();
    if (effects.postUsable)
        BindPostEffect();
    effects.mrtUsable = effects.postUsable;

    targets.backBufferSurface = device->GetBackBuffer();
    device->Clear(D3DCLEAR_ZBUFFER, 0xFF000000, 0.0f, 0);
    return CreateQuadBuffers();
}

void Renderer::CreatePostTargets()
{
    targets.ownDepthSurface =
        device->CreateDepthStencilSurface(gView.backBufferWidth, gView.backBufferHeight, D3DFMT_D24X8);
    if (targets.ownDepthSurface == nullptr)
        effects.postUsable = false;
    targets.deviceDepthSurface = device->GetDepthStencilSurface();
    const struct {
        GfxTexture** target;
        int width, height;
        D3DFORMAT format, fallBack;
    } postTargets[] = {
        {&targets.frame, gView.backBufferWidth, gView.backBufferHeight, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN},
        {&targets.lastFrame, gView.backBufferWidth, gView.backBufferHeight, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN},
        {&targets.pp1, gView.backBufferWidth, gView.backBufferHeight, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN},
        {&targets.pp2, gView.backBufferWidth, gView.backBufferHeight, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN},
        {&targets.MRTNormal, gGBufferWidth, gGBufferHeight, D3DFMT_A2B10G10R10, D3DFMT_A8R8G8B8},
        {&targets.MRTSurface, gGBufferWidth, gGBufferHeight, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN},
        {&targets.MRTAlbedo, gGBufferWidth, gGBufferHeight, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN},
        {&targets.MRT2Specular, gGBufferWidth, gGBufferHeight, D3DFMT_A2B10G10R10, D3DFMT_A8R8G8B8},
        {&targets.MRT2Diffuse, gGBufferWidth, gGBufferHeight, D3DFMT_A2B10G10R10, D3DFMT_A8R8G8B8},
        {&targets.MRTDepth, gGBufferWidth, gGBufferHeight, D3DFMT_R32F, D3DFMT_A8R8G8B8},
    };
    for (const auto& target : postTargets) {
        if (!effects.postUsable)
            break;
        *target.target = device->CreateTexture(target.width, target.height, 1, D3DUSAGE_RENDERTARGET, target.format);
        if (*target.target == nullptr && target.fallBack != D3DFMT_UNKNOWN)
            *target.target =
                device->CreateTexture(target.width, target.height, 1, D3DUSAGE_RENDERTARGET, target.fallBack);
        if (*target.target == nullptr)
            effects.postUsable = false;
    }
    if (effects.postUsable) {
        buffers.screenVertexBuffer = device->CreateVertexBuffer(
            8 * sizeof(ScreenVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_TEX1);
        if (buffers.screenVertexBuffer == nullptr)
            effects.postUsable = false;
    }
}

void Renderer::FillScreenQuads()
{
    void* locked = nullptr;
    if (!buffers.screenVertexBuffer->Lock(&locked, D3DLOCK_DISCARD)) {
        effects.postUsable = false;
        return;
    }
    // The whole screen twice: sampled half a texel right and down, and exactly.
    const float dw = 0.5f / static_cast<float>(gView.backBufferWidth);
    const float dh = 0.5f / static_cast<float>(gView.backBufferHeight);
    const ScreenVertex screen[8] = {
        {-1, -1, 0, dw, 1 + dh, 0}, {-1, 1, 0, dw, dh, 0}, {1, -1, 0, 1 + dw, 1 + dh, 0}, {1, 1, 0, 1 + dw, dh, 0},
        {-1, -1, 0, 0, 1, 0},       {-1, 1, 0, 0, 0, 0},   {1, -1, 0, 1, 1, 0},           {1, 1, 0, 1, 0, 0},
    };
    std::copy(std::begin(screen), std::end(screen), static_cast<ScreenVertex*>(locked));
    buffers.screenVertexBuffer->Unlock();
}

void Renderer::BindPostEffect()
{
    effects.postEffect->OnResetDevice();
    const struct {
        const char* name;
        GfxTexture* texture;
    } bindings[] = {
        {"lastFrame", targets.lastFrame}, {"frame", targets.frame},         {"pp1", targets.pp1},
        {"pp2", targets.pp2},             {"MRTNormal", targets.MRTNormal}, {"MRTDepth", targets.MRTDepth},
        {"MRTAlbedo", targets.MRTAlbedo}, {"MRTSurface", targets.MRTSurface}, {"MRT2Specular", targets.MRT2Specular},
        {"MRT2Diffuse", targets.MRT2Diffuse},
    };
    for (const auto& texture : bindings)
        effects.postEffect->SetTexture(texture.name, texture.texture);
    const struct {
        const char* name;
        float value;
    } floats[] = {
        {"BlurIntensity", 1.1f},
        {"BlurWidth", 1.5f},
        {"g_ScreenWidth", static_cast<float>(gView.backBufferWidth)},
        {"g_ScreenHeight", static_cast<float>(gView.backBufferHeight)},
        {"g_ScreenSpaceWidth", static_cast<float>(gView.ViewWidth())},
        {"trailFactor", 0.7f},
        {"lastFactor", 0.3f},
    };
    for (const auto& value : floats)
        effects.postEffect->SetFloat(value.name, value.value);
    if (GfxSurface* surface = targets.lastFrame->GetSurfaceLevel(0))
        device->ColorFill(surface, 0xFF000000);
}

bool Renderer::CreateQuadBuffers()
{
    buffers.quadDeclaration = device->CreateVertexDeclaration(kQuadVertexElements);
    buffers.quadVertexBuffer = device->CreateVertexBuffer(kQuadBufferBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0);
    if (buffers.quadVertexBuffer == nullptr) {
        gLog.Print(Log::kFile | Log::kScreen, "Could Not Create Quad Rendering V Buff");
        return false;
    }
    buffers.quadIndexBuffer =
        device->CreateIndexBuffer(kIndexBufferBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFMT_INDEX16);
    if (buffers.quadIndexBuffer == nullptr) {
        gLog.Print(Log::kFile, "Could Not Create Quad Vertex Rendering Index Bufer");
        return false;
    }
    void* locked = nullptr;
    if (!buffers.quadIndexBuffer->Lock(&locked, D3DLOCK_DISCARD)) {
        gLog.Print(Log::kFile, "Could not Lock I buff");
        return false;
    }
    // Two triangles over each quad's four corners in order.
    uint16_t* index = static_cast<uint16_t*>(locked);
    for (int quad = 0; quad < kQuadCount; ++quad) {
        const uint16_t first = static_cast<uint16_t>(quad * 4);
        const uint16_t pattern[6] = {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                     first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)};
        std::copy(std::begin(pattern), std::end(pattern), index + quad * 6);
    }
    buffers.quadIndexBuffer->Unlock();
    return true;
}

bool Renderer::LoadTexture(const char* path, GfxTexture** texture)
{
    std::string reason;
    *texture = device->CreateTextureFromFile(HostPath(path), &reason);
    if (*texture != nullptr)
        return true;
    gLog.Print(Log::kFile, "Could Not Load Texture: %s", path);
    return false;
}

bool Renderer::LoadMRTTexture(const char* name, MRTTexture* set)
{
    const std::string path = std::string("..\\assets\\images\\sprites\\") + name;
    set->lit = true;
    if (!LoadTexture((path + "-albedo.png").c_str(), &set->albedo))
        return false;
    if (!LoadTexture((path + "-depth.png").c_str(), &set->depth)) {
        set->lit = false;
        set->depth = textures.DefaultDepth;
    }
    if (!LoadTexture((path + "-normal.png").c_str(), &set->normal)) {
        set->lit = false;
        set->normal = textures.DefaultNormal;
    }
    return true;
}

void Renderer::LoadTextureSet(const char* pattern, int first, std::vector<GfxTexture*>* list)
{
    char path[500];
    for (int counter = first;; ++counter) {
        std::snprintf(path, sizeof path, pattern, counter);
        GfxTexture* texture = nullptr;
        if (!LoadTexture(path, &texture))
            return;
        list->push_back(texture);
    }
}

void Renderer::LoadMRTTextureSet(const char* pattern, int first, std::vector<MRTTexture>* list)
{
    char name[500];
    for (int counter = first;; ++counter) {
        std::snprintf(name, sizeof name, pattern, counter);
        MRTTexture set = {};
        if (!LoadMRTTexture(name, &set))
            return;
        list->push_back(set);
    }
}

void Renderer::LoadAssetTextures()
{
    const struct {
        const char* path;
        GfxTexture** texture;
    } assets[] = {
        {"..\\assets\\images\\HeroTex.png", &textures.HeroTex},
        {"..\\assets\\images\\HeroNormals.png", &textures.HeroNormals},
        {"..\\assets\\images\\HeroDepth.png", &textures.HeroDepth},
        {"..\\assets\\images\\BlockAlbedoTex.png", &textures.BlockAlbedoTex},
        {"..\\assets\\images\\BlockNormalTex.png", &textures.BlockNormalTex},
        {"..\\assets\\images\\BlockDepthTex.png", &textures.BlockDepthTex},
        {"..\\assets\\images\\ComitTex.png", &textures.ComitTex},
        {"..\\assets\\images\\LineTex.png", &textures.LineTex},
        {"..\\assets\\images\\BackgroundTex.png", &textures.BackgroundTex},
        {"..\\assets\\images\\MenuTop.png", &textures.MenuTop},
        {"..\\assets\\images\\DefaultNormal.png", &textures.DefaultNormal},
        {"..\\assets\\images\\DefaultDepth.png", &textures.DefaultDepth},
    };
    for (const auto& asset : assets)
        LoadTexture(asset.path, asset.texture);

    LoadTextureSet("..\\assets\\images\\particle%i.png", 0, &textures.particleTextures);
    gLog.Print(Log::kFile, "Button Start");
    LoadTextureSet("..\\assets\\images\\Button%i.png", 0, &textures.buttonTextures);
    gLog.Print(Log::kFile, "Button Complete");
    gLog.Print(Log::kFile, "Sprite Start");
    LoadMRTTextureSet("Sprite%i", 0, &textures.spriteTextures);
    gLog.Print(Log::kFile, "Sprite Complete");
    LoadMRTTextureSet("..\\Pip_BG_tut.4.%i", 1, &textures.backgroundTiles4);
    LoadMRTTextureSet("..\\Pip_BG_tut.3.%i", 1, &textures.backgroundTiles3);
    LoadMRTTextureSet("..\\Pip_BG_tut.2.%i", 1, &textures.backgroundTiles2);
    LoadMRTTextureSet("..\\Pip_BG_tut.1.%i", 1, &textures.backgroundTiles1);
}
