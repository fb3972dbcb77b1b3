#pragma once
#include <cstdarg>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/math.h"
#include "platform/gfx/text_layout.h"
#include "platform/win32.h"
#include "render/display_preset.h"
#include "render/mrt_texture.h"
#include "render/post_passes.h"
#include "scene/scene_canvas.h"
#include "scene/scene_layers.h"

class Block;
class GfxEffect;
class GfxFont;
class QuadBatch;
class TexturePrefetch;

// The one drawing object: the game's window, the graphics device and every drawing
// resource. It draws what the view (app/view.h) shows.
class Renderer final : public SceneCanvas {
public:
    // One queued line: a start z of 0 marks a world line that fades with the menu.
    struct SketchLine {
        int textureRow;
        unsigned colour;
        float x1, y1, z1;
        float x2, y2, z2;
    };

    // Creates the window, with the window procedure main hands in, the device, the
    // render states, the effects, the fonts, the draw buffers and all textures, once at
    // start-up, in the program's display preset. False when the game cannot draw: no
    // window, no device, no fonts or no draw buffers; failureReason then says why.
    bool Init(HINSTANCE instance, int showCommand, WNDPROC windowProcedure)
    {
        return Init(instance, showCommand, windowProcedure, kDisplayPreset);
    }
    bool Init(HINSTANCE instance, int showCommand, WNDPROC windowProcedure, const DisplayPreset& preset);
    // Releases the device with every resource it made.
    ~Renderer();

    // G-buffer view mode 0 -> 1 -> 2 -> 0 (Tab).
    void CycleBufferView();
    // The menu's fade alpha, written by the menu update.
    void SetMenuAlpha(float alpha);
    // Dispatches at most one waiting window message; false when it was WM_QUIT, which
    // ends the main loop.
    bool PumpMessage();

    // Draws one whole frame and presents it; once per main-loop pass.
    void Render();

    // Text in the 1024 x 768 text space, opaque black, printf-style.
    void DrawText(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void DrawTextSmall(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void DrawTextBoxCentred(int left, int top, int right, int bottom, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    void DrawTextBoxSmallRight(int left, int top, int right, int bottom, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    // The log's on-screen lines, newest at the bottom.
    void DrawLogOverlay();

    // Queues a world line (0xAABBGGRR colour, texture row of the line texture) without
    // looking at line ready: the block outlines and seams.
    void AddSketchLine(float x1, float y1, float x2, float y2, int textureRow, uint32_t colour) override;
    // Queues a black line in screen units, placed relative to the camera.
    void AddScreenLine(float x1, float y1, float x2, float y2);
    // Queues a world line of texture row 0 if the line object is ready; else logs.
    void AddLine(float x1, float y1, float x2, float y2, uint32_t colour) override;
    // A closed outline of count (x, y) points through AddLine.
    void DrawPolygonOutline(const float* points, int count, uint32_t colour) override;

    // One textured quad at (x, y) in world pixels, white with the alpha; source is
    // (u, v, width, height) in texture units or null for the whole texture.
    void DrawQuad(float x, float y, float alpha, GfxTexture* texture, float width, float height, const float* source);

    // Files a scene sprite of a layer (0 to 4) under its picture (0 when the index has
    // none), unless it stands over 300 px beyond either side of the view.
    void QueueSprite(int layer, int spriteIndex, const D3DXMATRIX& world) override;
    // Draws a layer's filed sprites through the sprite effect at the layer's depth, one
    // batch per picture in index order, and empties the layer.
    void DrawSpriteLayer(int layer);

    // Whether the block's body-transformed reference point lies within 120 pixels of
    // the view.
    bool IsBlockVisible(const Block* block) const override;
    // Every block as one textured quad through the sprite effect, with a white quad over
    // the hovered block.
    void DrawBlocks();

    // Whether the button's icon names a loaded Button texture.
    bool HasButtonTexture(unsigned icon) const { return icon < textures.buttonTextures.size(); }

    // A texture file, or a set's three maps; smallestDrawnSide is the fewest screen
    // pixels a texture side is ever drawn over, 0 when it may be drawn at any size. Its
    // rows' alpha goes into alpha when one is given.
    bool LoadTexture(const char* path, GfxTexture** texture, int smallestDrawnSide = 0, AlphaRows* alpha = nullptr);
    bool LoadMRTTexture(const char* name, MRTTexture* set, int smallestDrawnSide = 0);

    // The frame's passes that the tests and benchmarks run one by one.
    // The tile sets with scene layers 4 to 1 over them; layer 0 is only filed here.
    void DrawParallaxBackground();
    void DrawBackgroundTile(float x, const MRTTexture& set, float depthMin);
    bool DrawTutorialWindows();
    bool DrawSketchLines();
    bool DrawHero();
    // Every particle of the particle system, faded by its age.
    void DrawParticles();
    // Render targets 0 and 1 (either may be null), 2 and 3 none.
    void SetTargets(GfxSurface* first, GfxSurface* second);
    // Makes the quad vertex and index buffers, with their declaration, the device's input.
    void BindQuadBuffers();

    // Leaves out the fill work whose every fragment the alpha test would throw away or
    // that blending could not change; off only to compare pictures and timings with it.
    bool leaveOutHiddenFill = true;
    // The device, made once by Init, and why Init failed, for the message the program
    // ends with.
    GfxDevice* device = nullptr;
    D3DPRESENT_PARAMETERS presentParameters = {};
    std::string failureReason;

    // What the keys and the menu set: the MRTSurface fill, the G-buffer view mode and
    // the menu's fade alpha.
    struct Controls {
        float surfaceClear[3] = {};
        int bufferViewMode = 0;
        float menuAlpha = 0.0f;
    } controls;

    // What the frame draws and empties: the queued lines, refused until the line is
    // ready, and each scene layer's filed sprites by picture.
    struct Queues {
        std::vector<SketchLine> sketchLines;  // its room kept from frame to frame
        bool lineReady = false;
        std::map<int, std::vector<D3DXMATRIX>> spriteInstances[kSceneLayerCount];  // room kept too
    } queues;

    // The textures read from the assets folder, with the numbered sets.
    struct Textures {
        GfxTexture* ComitTex = nullptr;
        GfxTexture* ramp = nullptr;
        GfxTexture* specramp = nullptr;
        GfxTexture* BlockAlbedoTex = nullptr;
        AlphaRows blockAlbedoAlpha;
        GfxTexture* BlockNormalTex = nullptr;
        GfxTexture* BlockDepthTex = nullptr;
        GfxTexture* HeroTex = nullptr;
        GfxTexture* HeroNormals = nullptr;
        GfxTexture* HeroDepth = nullptr;
        GfxTexture* LineTex = nullptr;
        GfxTexture* DefaultNormal = nullptr;
        GfxTexture* DefaultDepth = nullptr;
        GfxTexture* BackgroundTex = nullptr;
        GfxTexture* MenuTop = nullptr;
        std::vector<MRTTexture> spriteTextures;
        // Parallax tiles, in member order set 4, set 3, set 2, set 1.
        std::vector<MRTTexture> backgroundTiles4;
        std::vector<MRTTexture> backgroundTiles3;
        std::vector<MRTTexture> backgroundTiles2;
        std::vector<MRTTexture> backgroundTiles1;
        std::vector<GfxTexture*> tutorialWindowTextures;
        std::vector<GfxTexture*> particleTextures;
        std::vector<GfxTexture*> buttonTextures;
    } textures;

    // What the passes draw into: the G-buffer, the post targets and the surfaces.
    struct Targets {
        GfxTexture* MRTAlbedo = nullptr;
        GfxTexture* MRTDepth = nullptr;
        GfxTexture* MRTNormal = nullptr;
        GfxTexture* MRTSurface = nullptr;
        GfxTexture* MRT2Specular = nullptr;
        GfxTexture* MRT2Diffuse = nullptr;
        GfxTexture* lastFrame = nullptr;
        GfxTexture* frame = nullptr;
        GfxTexture* pp1 = nullptr;
        GfxTexture* pp2 = nullptr;
        GfxSurface* backBufferSurface = nullptr;
        GfxSurface* deviceDepthSurface = nullptr;
        GfxSurface* ownDepthSurface = nullptr;
    } targets;

    // The vertex and index buffers every quad and the screen passes are drawn from.
    struct Buffers {
        GfxVertexDeclaration* quadDeclaration = nullptr;
        GfxVertexBuffer* quadVertexBuffer = nullptr;
        GfxIndexBuffer* quadIndexBuffer = nullptr;
        GfxVertexBuffer* screenVertexBuffer = nullptr;
    } buffers;

    struct Fonts {
        GfxFont* bigFont = nullptr;
        GfxFont* smallFont = nullptr;
    } fonts;

    // The two effect files (null when unreadable) and which passes they allow: post
    // processing, and the G-buffer pipeline in use.
    struct Effects {
        GfxEffect* postEffect = nullptr;
        GfxEffect* spriteEffect = nullptr;
        bool postUsable = false;
        bool mrtUsable = false;
    } effects;

private:
    // The frame's own steps and state: only the renderer's members use them.
    void Setup2DProjection();
    void SetViewLookAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, const D3DXVECTOR3& up);
    // The block texture's maps on stage 0 and in the sprite effect, with its depths.
    void BindBlockTextures();
    // Start-up steps, in Init's order.
    bool CreateFonts();
    bool CreateLine();
    bool CreateDrawBuffers();
    // One orthographic view that follows the camera, given to the sprite effect too.
    void SetWorldTransforms();
    // The victory backdrop over the view and the menu's banner, each fading with its alpha.
    void DrawScreenQuads();
    // The tile at x in the quad buffer: only the screen rows where it shows, those where
    // its picture is opaque without blending.
    void DrawTileRows(float x, const AlphaRows& alpha, bool throughEffect);
    // What a tile's picture does to each row of the screen (tile_rows.h).
    std::vector<RowRun> TileRunsOnScreen(const AlphaRows& alpha) const;
    // Whether a tile set's tiles, as the parallax places them, cover the whole view with
    // opaque rows.
    bool CoversTheViewOpaquely(const std::vector<MRTTexture>& tiles) const;
    // The open menu's buttons: pictures, or panels with a border.
    void DrawMenuButtons();
    void DrawEditorText();
    void EndFrame();
    // EndFrame's steps: the lighting and post passes, the G-buffer view over them, and
    // the G-buffer filled and bound again for the next frame.
    void DrawLighting();
    void DrawBufferView();
    void BindGBuffer();
    // The G-buffer fills BindGBuffer put off, made before the frame's first draw unless
    // the first tile row covers them.
    void FillGBufferUnlessCovered();
    // DrawLighting's steps: the constants the light passes share; a post pass's targets
    // (cleared before its first pass of the frame) with its light's place; the clear
    // unless the pass covers it; the pass's blending and screen quad.
    struct PostSurfaces {
        GfxSurface* of[static_cast<unsigned>(PostTarget::kCount)][2];  // targets 0 and 1 of each PostTarget
    };
    void SetLightConstants();
    void TargetPostPass(unsigned pass, const PostSurfaces& surfaces, const D3DXVECTOR3& light, bool first);
    void ClearPostTarget(const PostPass& pass);
    // ontoBlack: the pass adds to a target that would be all black, so it may write it.
    void DrawPostPass(unsigned pass, bool ontoBlack);
    // Draws count vertices of the quad buffer, through every pass of the sprite effect
    // when throughEffect is set and the effect exists, else plainly.
    void DrawQuadVertices(unsigned count, bool throughEffect);
    // The same for quads whose every fragment is opaque: unblended where blending would
    // keep them as they are and the fill is spared.
    void DrawOpaqueQuadVertices(unsigned count, bool throughEffect);
    // Work put off until the frame shows whether it leaves a trace: the back buffer's
    // clear after Present, and the G-buffer's fills.
    struct Spared {
        bool backBufferClear = false;
        bool gBufferFillsDue = false;
        struct Fill {
            GfxSurface* surface;
            D3DCOLOR colour;
        } gBufferFills[4] = {};
    } spared;

    // The game's window, made once by Init.
    HWND window = nullptr;
    // The texture files decoding ahead while Init runs; none after it.
    std::shared_ptr<TexturePrefetch> texturePrefetch;

    bool CreateWindowAndDevice(HINSTANCE instance, int showCommand, WNDPROC windowProcedure,
                               const DisplayPreset& preset);
    bool CreateGameWindow(HINSTANCE instance, int showCommand, WNDPROC windowProcedure, const DisplayPreset& preset);
    bool CreateDevice(const DisplayPreset& preset);
    // CreateDrawBuffers' steps: the post effect's render targets and screen buffer, its
    // two full-screen quads, its textures and constants (each clears postUsable when it
    // fails), then the quad buffers every pass draws from.
    void CreatePostTargets();
    void FillScreenQuads();
    void BindPostEffect();
    bool CreateQuadBuffers();
    // Init's steps besides those above: samplers and render states, the lighting ramps,
    // the texture stages.
    void SetDeviceStates();
    void LoadRamps();
    // Starts decoding every texture file Init will load on worker threads; each load
    // takes its file from there.
    void StartTexturePrefetch();
    void SetTextureStages();
    void LoadEffects();
    void LoadAssetTextures();
    void LoadTextureSet(const char* pattern, int first, std::vector<GfxTexture*>* list);
    void LoadMRTTextureSet(const char* pattern, int first, std::vector<MRTTexture>* list, int smallestDrawnSide = 0);
    void LoadTutorialWindowTextures();
    // Text space (1024 x 768) to back-buffer pixels.
    TextRect ToTextSpace(int left, int top, int right, int bottom) const;
    void DrawTextAt(GfxFont* font, int x, int y, const char* format, va_list arguments);
    void DrawTextInBox(GfxFont* font, int left, int top, int right, int bottom, unsigned flags, const char* format,
                       va_list arguments);
};

// The G-buffer textures' size, W x H of the preset.
extern int gGBufferWidth;
extern int gGBufferHeight;

extern Renderer gRenderer;
