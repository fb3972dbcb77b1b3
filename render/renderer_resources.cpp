// The renderer's drawing resources: fonts, the line flag, render targets, the quad
// buffers and every texture with the numbered sets.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/log.h"
#include "app/view.h"
#include "platform/gfx/effect.h"
#include "platform/gfx/font.h"
#include "platform/gfx/texture_prefetch.h"
#include "platform/paths.h"
#include "render/quad_batch.h"
#include "render/quad_vertex.h"
#include "render/renderer.h"

namespace {

// Holds exactly kMaxVertices vertices, which is what QuadBatch fills before it draws.
constexpr size_t kQuadBufferBytes = QuadBatch::kMaxVertices * sizeof(QuadVertex);  // 240000
constexpr int kQuadCount = QuadBatch::kMaxVertices / 4;
// Each quad takes six 16-bit indices. 12000 bytes divided by 12 is 1000 quads, so the highest
// vertex index is 3999, well inside uint16_t.
constexpr size_t kIndexBufferBytes = kQuadCount * 6 * sizeof(uint16_t);  // 12000

// One table row: a file and the Textures member it loads into, named through pointers to members.
// alpha, when set, names the member that receives the rows' measured alpha.
struct AssetTexture {
    const char* path;
    GfxTexture* Renderer::Textures::*texture;
    AlphaRows Renderer::Textures::*alpha = nullptr;  // where its rows' alpha is wanted
};

// LoadAssetTextures loads these, and StartTexturePrefetch lists them, in this order. DefaultNormal
// and DefaultDepth must load here before any set falls back to them.
const AssetTexture kAssetTextures[] = {
    {"..\\assets\\images\\HeroTex.png", &Renderer::Textures::HeroTex},
    {"..\\assets\\images\\HeroNormals.png", &Renderer::Textures::HeroNormals},
    {"..\\assets\\images\\HeroDepth.png", &Renderer::Textures::HeroDepth},
    {"..\\assets\\images\\BlockAlbedoTex.png", &Renderer::Textures::BlockAlbedoTex, &Renderer::Textures::blockAlbedoAlpha},
    {"..\\assets\\images\\BlockNormalTex.png", &Renderer::Textures::BlockNormalTex},
    {"..\\assets\\images\\BlockDepthTex.png", &Renderer::Textures::BlockDepthTex},
    {"..\\assets\\images\\ComitTex.png", &Renderer::Textures::ComitTex},
    {"..\\assets\\images\\LineTex.png", &Renderer::Textures::LineTex},
    {"..\\assets\\images\\BackgroundTex.png", &Renderer::Textures::BackgroundTex},
    {"..\\assets\\images\\MenuTop.png", &Renderer::Textures::MenuTop},
    {"..\\assets\\images\\DefaultNormal.png", &Renderer::Textures::DefaultNormal},
    {"..\\assets\\images\\DefaultDepth.png", &Renderer::Textures::DefaultDepth},
};

// Index 0 loads into textures.ramp and index 1 into textures.specramp.
const char* const kRampPaths[2] = {"..\\assets\\images\\ramp.png", "..\\assets\\images\\specramp.png"};
const char* const kTutorialWindowPattern = "..\\assets\\images\\TutorialWindow%i.png";
const char* const kParticlePattern = "..\\assets\\images\\particle%i.png";
const char* const kButtonPattern = "..\\assets\\images\\Button%i.png";
const char* const kSpritePattern = "Sprite%i";

struct BackgroundSet {
    const char* pattern;
    std::vector<MRTTexture> Renderer::Textures::*tiles;
};

// Each background pattern is numbered from 1, and its tiles load into the matching member.
const BackgroundSet kBackgroundSets[] = {
    {"..\\Pip_BG_tut.4.%i", &Renderer::Textures::backgroundTiles4},
    {"..\\Pip_BG_tut.3.%i", &Renderer::Textures::backgroundTiles3},
    {"..\\Pip_BG_tut.2.%i", &Renderer::Textures::backgroundTiles2},
    {"..\\Pip_BG_tut.1.%i", &Renderer::Textures::backgroundTiles1},
};

const char* const kAlbedo = "albedo";
const char* const kDepth = "depth";
const char* const kNormal = "normal";

// A set's map: the name under the sprites folder with the map's suffix.
std::string MRTTexturePath(const char* name, const char* map)
{
    return std::string("..\\assets\\images\\sprites\\") + name + "-" + map + ".png";
}

// Formats the pattern with one integer into 500 chars; snprintf truncates anything longer. For
// example, kButtonPattern with 3 gives "..\\assets\\images\\Button3.png".
std::string NumberedName(const char* pattern, int counter)
{
    char name[500];
    std::snprintf(name, sizeof name, pattern, counter);
    return name;
}

}  // namespace



// Font heights scale with the back buffer: at 768 rows, 0.03125 gives 24 and 0.020833334 gives 16.
// The first font that fails ends the call with false. A failed glyph preload is only logged.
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
        // 0x20 to 0x7E is printable ASCII.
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

// The post-effect steps cannot fail this call; only the quad buffers can. mrtUsable ends up
// following postUsable, and the depth buffer is cleared to 0.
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

// Creates the render targets in table order and stops at the first one that fails. Where a
// fallBack format is given, it is tried before giving up. The device's own depth surface is kept
// for restoring later. The 8-vertex screen buffer holds the two quads written by FillScreenQuads.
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

// Writes two full-screen quads in clip space as 4-vertex strips. For example, on a 1024-wide
// buffer dw is 0.5 / 1024, about 0.00049, and it is added to every u of the first quad. A lock
// failure turns the post effect off.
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

// Binds every target and fixed constant to the post effect by name; g_ScreenSpaceWidth is the
// view's width, not the back buffer's. lastFrame starts filled with opaque black rather than
// undefined contents.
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

// The vertex buffer is left empty for each draw to fill. The index buffer is written once here and
// never changes. Only the two buffers are checked for creation.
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
    // Quad 2, for example, starts at vertex 8 and gets indices 8, 9, 10, 8, 10, 11.
    for (int quad = 0; quad < kQuadCount; ++quad) {
        const uint16_t first = static_cast<uint16_t>(quad * 4);
        const uint16_t pattern[6] = {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                     first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)};
        std::copy(std::begin(pattern), std::end(pattern), index + quad * 6);
    }
    buffers.quadIndexBuffer->Unlock();
    return true;
}

// Takes the decoded file from the prefetcher, keyed by host path, or decodes it now. *texture is
// cleared first, so any failure leaves it null. The row alpha is measured only when decoding
// succeeded.
bool Renderer::LoadTexture(const char* path, GfxTexture** texture, int smallestDrawnSide, AlphaRows* alpha)
{
    DecodedTexture decoded;
    if (texturePrefetch == nullptr || !texturePrefetch->Take(HostPath(path), &decoded))
        decoded = DecodeTextureFile(HostPath(path));
    *texture = nullptr;
    if (!decoded.levels.empty()) {
        // Grey opaque maps (depth maps) sample the same from one channel. A texture
        // always drawn larger than itself is never minified and needs no chain.
        const Image& top = decoded.levels.front();
        // A side of 0 always builds the chain. For example, a 512 x 512 image with a smallest
        // drawn side of 600 is never minified, so it gets one level.
        const bool minified = smallestDrawnSide == 0 || top.width >= smallestDrawnSide || top.height >= smallestDrawnSide;
        *texture = device->CreateTextureFromLevels(decoded.levels, decoded.greyAndOpaque ? D3DFMT_L8 : D3DFMT_A8R8G8B8,
                                                   minified);
        if (alpha != nullptr)
            *alpha = MeasureAlphaRows(top);
    }
    if (*texture != nullptr)
        return true;
    gLog.Print(Log::kFile, "Could Not Load Texture: %s", path);
    // A missing file is how a numbered set ends; any other failure says why.
    if (!decoded.missing && !decoded.error.empty())
        gLog.Print(Log::kFile, "Texture error: %s", decoded.error.c_str());
    return false;
}

// Only the albedo map is required. A missing depth or normal map falls back to the default texture
// and marks the set unlit.
bool Renderer::LoadMRTTexture(const char* name, MRTTexture* set, int smallestDrawnSide)
{
    set->lit = true;
    if (!LoadTexture(MRTTexturePath(name, kAlbedo).c_str(), &set->albedo, smallestDrawnSide, &set->albedoAlpha))
        return false;
    if (!LoadTexture(MRTTexturePath(name, kDepth).c_str(), &set->depth, smallestDrawnSide)) {
        set->lit = false;
        set->depth = textures.DefaultDepth;
    }
    if (!LoadTexture(MRTTexturePath(name, kNormal).c_str(), &set->normal, smallestDrawnSide)) {
        set->lit = false;
        set->normal = textures.DefaultNormal;
    }
    return true;
}

// Loads from first upward until any load fails, so a gap or a broken file ends the set. Each
// ending file is logged as not loaded.
void Renderer::LoadTextureSet(const char* pattern, int first, std::vector<GfxTexture*>* list)
{
    for (int counter = first;; ++counter) {
        GfxTexture* texture = nullptr;
        if (!LoadTexture(NumberedName(pattern, counter).c_str(), &texture))
            return;
        list->push_back(texture);
    }
}

// The set ends at the first missing albedo; a missing depth or normal map does not end it.
void Renderer::LoadMRTTextureSet(const char* pattern, int first, std::vector<MRTTexture>* list,
                                  int smallestDrawnSide)
{
    for (int counter = first;; ++counter) {
        MRTTexture set = {};
        if (!LoadMRTTexture(NumberedName(pattern, counter).c_str(), &set, smallestDrawnSide))
            return;
        list->push_back(set);
    }
}

// A single texture that fails is left null and loading goes on.
void Renderer::LoadAssetTextures()
{
    for (const AssetTexture& asset : kAssetTextures)
        LoadTexture(asset.path, &(textures.*asset.texture), 0, asset.alpha ? &(textures.*asset.alpha) : nullptr);

    LoadTextureSet(kParticlePattern, 0, &textures.particleTextures);
    gLog.Print(Log::kFile, "Button Start");
    LoadTextureSet(kButtonPattern, 0, &textures.buttonTextures);
    gLog.Print(Log::kFile, "Button Complete");
    gLog.Print(Log::kFile, "Sprite Start");
    LoadMRTTextureSet(kSpritePattern, 0, &textures.spriteTextures);
    gLog.Print(Log::kFile, "Sprite Complete");
    // A tile covers 1024 x 1024 world pixels, so many screen pixels at the least.
    const int viewHeight = static_cast<int>(View::kHeight);
    // Integer arithmetic, taking the smaller axis. For example, a 1920 x 1080 back buffer with a
    // 1024-wide view and a height of 768 gives min(1920, 1440) = 1440. Tiles under 1440 texels on
    // both sides then get no mip chain.
    const int tileOnScreen =
        std::min(1024 * gView.backBufferWidth / gView.ViewWidth(), 1024 * gView.backBufferHeight / viewHeight);
    for (const BackgroundSet& set : kBackgroundSets)
        LoadMRTTextureSet(set.pattern, 1, &(textures.*set.tiles), tileOnScreen);
}

// A ramp that fails is bound as null. The four frame targets are bound again along with the ramps.
void Renderer::LoadRamps()
{
    LoadTexture(kRampPaths[0], &textures.ramp);
    LoadTexture(kRampPaths[1], &textures.specramp);
    if (effects.postUsable) {
        effects.postEffect->SetTexture("ramp", textures.ramp);
        effects.postEffect->SetTexture("specramp", textures.specramp);
        effects.postEffect->SetTexture("lastFrame", targets.lastFrame);
        effects.postEffect->SetTexture("frame", targets.frame);
        effects.postEffect->SetTexture("pp1", targets.pp1);
        effects.postEffect->SetTexture("pp2", targets.pp2);
    }
}

// Tutorial windows are numbered from 1.
void Renderer::LoadTutorialWindowTextures()
{
    LoadTextureSet(kTutorialWindowPattern, 1, &textures.tutorialWindowTextures);
}

// Only files that exist are queued, so each list stops where the matching load would stop. The new
// prefetcher replaces any earlier one.
void Renderer::StartTexturePrefetch()
{
    // The files every load above will ask for, in the same order: the ramps, the single
    // textures, each numbered set up to its first missing file, the tutorial windows.
    std::vector<std::string> paths;
    const auto existing = [&paths](const std::string& path) {
        // The host path is recorded because LoadTexture asks the prefetcher by the same host path.
        const std::string host = HostPath(path.c_str());
        if (access(host.c_str(), F_OK) != 0)
            return false;
        paths.push_back(host);
        return true;
    };
    for (const char* ramp : kRampPaths)
        existing(ramp);
    for (const AssetTexture& asset : kAssetTextures)
        existing(asset.path);
    const auto numbered = [&](const char* pattern, int first) {
        // The empty body is deliberate: existing() both tests each file and records it.
        for (int counter = first; existing(NumberedName(pattern, counter)); ++counter) {
        }
    };
    const auto numberedSets = [&](const char* pattern, int first) {
        for (int counter = first;; ++counter) {
            const std::string name = NumberedName(pattern, counter);
            // As in LoadMRTTextureSet, a missing albedo ends the set, while depth and normal are
            // queued only if present.
            if (!existing(MRTTexturePath(name.c_str(), kAlbedo)))
                return;
            existing(MRTTexturePath(name.c_str(), kDepth));
            existing(MRTTexturePath(name.c_str(), kNormal));
        }
    };
    numbered(kParticlePattern, 0);
    numbered(kButtonPattern, 0);
    numberedSets(kSpritePattern, 0);
    for (const BackgroundSet& set : kBackgroundSets)
        numberedSets(set.pattern, 1);
    numbered(kTutorialWindowPattern, 1);
    texturePrefetch = std::make_shared<TexturePrefetch>(std::move(paths));
}
