#pragma once
// A Direct3D 9-shaped drawing device on OpenGL 3.3 core: render, sampler and
// texture-stage states, transforms, render targets, one stream of vertices with an index
// buffer, clear, colour fill and present. The back buffer is a framebuffer object that
// Present copies to the window, so it can also be read back for tests and screenshots.
//
// Without an effect pass, draws run the fixed pipeline: position x WORLD x VIEW x
// PROJECTION, texture stage 0 combined with the vertex colour, the alpha test. With an
// effect pass begun (GfxEffect), draws run that pass's shaders. Every draw rasterises
// with Direct3D 9's pixel centres, so half-texel corrections made for it hold here.
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/image.h"
#include "platform/gfx/math.h"
#include "platform/gfx/resources.h"
#include "platform/gfx/types.h"
#include "platform/win32.h"

class GfxEffect;
class GfxFont;
class GlProgram;
struct SDL_Window;

struct D3DVIEWPORT9 {
    int X, Y, Width, Height;
    float MinZ, MaxZ;
};

struct GfxDisplayMode {
    int width;
    int height;
    D3DFORMAT format;
};

// The desktop's mode; false when no display can be asked.
bool GfxGetAdapterDisplayMode(GfxDisplayMode* mode);
// Whether a device can present a back buffer of this format.
bool GfxCheckDeviceType(D3DFORMAT backBufferFormat);

class GfxDevice {
public:
    static constexpr int kMaxStages = 8;
    static constexpr int kMaxRenderTargets = 4;

    // Makes an OpenGL 3.3 core context on the window with a back buffer and, if asked, its
    // depth buffer. Null on failure, with a GFX_ERR_* code in result and a reason in error.
    static std::unique_ptr<GfxDevice> Create(SDL_Window* window, const D3DPRESENT_PARAMETERS& parameters,
                                             GfxDeviceKind kind, int* result, std::string* error);
    ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    // Resources, owned by the device. Each returns null when it cannot be made.
    GfxTexture* CreateTexture(int width, int height, int levels, uint32_t usage, D3DFORMAT format);
    // An A8R8G8B8 texture from a PNG file with its full mip chain; null with a reason in error.
    GfxTexture* CreateTextureFromFile(const std::string& path, std::string* error);
    // A texture from pixels in memory, with its full mip chain.
    GfxTexture* CreateTextureFromImage(const Image& image);
    // A texture from its level 0 and as many levels below it as given (at least one);
    // the driver makes the rest of the full chain, or there is no chain when it is not
    // mipmapped. A8R8G8B8, or L8 from the red channel (it reads as (l, l, l, 1)).
    GfxTexture* CreateTextureFromLevels(const std::vector<Image>& levels, D3DFORMAT format = D3DFMT_A8R8G8B8,
                                        bool mipmapped = true);
    // Writes pixels into level 0 (L8: one byte, A8R8G8B8: RGBA bytes per pixel).
    bool UpdateTexture(GfxTexture* texture, int x, int y, int width, int height, const uint8_t* pixels);
    GfxSurface* CreateDepthStencilSurface(int width, int height, D3DFORMAT format);
    GfxVertexBuffer* CreateVertexBuffer(size_t bytes, uint32_t usage, uint32_t fvf);
    GfxIndexBuffer* CreateIndexBuffer(size_t bytes, uint32_t usage, D3DFORMAT format);
    GfxVertexDeclaration* CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements);
    // An effect from its text file (effect.h), a regular file of at most
    // GfxEffect::kMaxFileBytes; null with the file, line and reason in error.
    GfxEffect* CreateEffectFromFile(const std::string& path, std::string* error);
    // A font of the family with the given cell height (font.h); null with a reason in error.
    GfxFont* CreateFont(int height, const std::string& family, std::string* error);
    GfxSurface* GetBackBuffer() { return &backBuffer; }
    // The depth buffer made with the device (null if none was asked for).
    GfxSurface* GetDepthStencilSurface() { return autoDepth.renderbuffer != 0 ? &autoDepth : nullptr; }

    // States.
    void SetRenderState(D3DRENDERSTATETYPE state, uint32_t value);
    uint32_t GetRenderState(D3DRENDERSTATETYPE state) const { return renderStates[state]; }
    // Whether the alpha test, as set, discards every fragment of alpha at most maxAlpha
    // (0 to 255): a draw whose alpha can go no higher leaves no trace.
    bool AlphaTestDiscardsUpTo(uint32_t maxAlpha) const;
    // Whether blending, as set, writes a wholly opaque fragment over what is there
    // unchanged, so that drawing it without blending gives the same picture.
    bool BlendingKeepsOpaque() const;
    void SetSamplerState(int sampler, D3DSAMPLERSTATETYPE state, uint32_t value);
    void SetTextureStageState(int stage, D3DTEXTURESTAGESTATETYPE state, uint32_t value);
    void SetTransform(D3DTRANSFORMSTATETYPE state, const D3DXMATRIX& matrix);
    void GetTransform(D3DTRANSFORMSTATETYPE state, D3DXMATRIX* matrix) const { *matrix = transforms[state]; }
    void SetViewport(const D3DVIEWPORT9& viewport);
    // The rectangle of the target, in pixels from its top left, that draws keep to while
    // D3DRS_SCISSORTESTENABLE is set (clears and colour fills ignore it).
    void SetScissorRect(const RECT& rect);
    void SetTexture(int stage, GfxTexture* texture);
    // Binding target 0 also resets the viewport to the whole target, as Direct3D does.
    void SetRenderTarget(int index, GfxSurface* surface);
    void SetDepthStencilSurface(GfxSurface* surface);
    void SetStreamSource(int stream, GfxVertexBuffer* buffer, unsigned offset, unsigned stride);
    void SetIndices(GfxIndexBuffer* buffer) { indices = buffer; }
    void SetVertexDeclaration(GfxVertexDeclaration* declaration);
    void SetFVF(uint32_t fvf);

    // Drawing. BeginScene and EndScene only bracket a scene, as on Direct3D.
    bool BeginScene();
    bool EndScene();
    // Clears the bound render targets and/or depth buffer.
    void Clear(uint32_t flags, D3DCOLOR colour, float z, uint32_t stencil);
    // Fills a whole colour surface.
    bool ColorFill(GfxSurface* surface, D3DCOLOR colour);
    void DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int baseVertex, unsigned minIndex, unsigned numVertices,
                              unsigned startIndex, unsigned primitiveCount);
    void DrawPrimitive(D3DPRIMITIVETYPE type, unsigned startVertex, unsigned primitiveCount);
    // Copies the back buffer to the window and shows it.
    bool Present();

    // The pixels of a colour surface, rows from the top.
    bool ReadPixels(GfxSurface* surface, Image* image);
    // The texels of one level of an A8R8G8B8 or L8 texture as RGBA, rows as they were
    // uploaded.
    bool ReadTextureLevel(GfxTexture* texture, int level, Image* image);
    // The next Present also copies the frame it shows into image (tests, screenshots).
    void CaptureNextPresent(Image* image) { capture = image; }

    // One draw as the device saw it; kept while recording is on (tests and benchmarks).
    struct DrawRecord {
        unsigned vertices;
        unsigned primitives;
        GfxTexture* texture;  // stage 0 at the time of the draw
        bool effect;          // drawn by an effect pass
        std::vector<uint8_t> vertexBytes;  // the vertices drawn, as the stream held them
    };
    void RecordDraws(bool on)
    {
        recording = on;
        draws.clear();
    }
    const std::vector<DrawRecord>& Draws() const { return draws; }

    // Used by GfxEffect between BeginPass and EndPass: draws then run this program.
    void UseEffectProgram(const GlProgram* program);
    // Used by GfxFont: draws textured quads in target pixels, (x, y, u, v) per corner,
    // six corners per quad, alpha from the atlas' red channel, in one colour, clipped to
    // the rectangle if one is given.
    void DrawTextQuads(GfxTexture* atlas, const std::vector<float>& corners, D3DCOLOR colour, const int* clip);
    unsigned MakeSampler(D3DTEXTUREADDRESS address, D3DTEXTUREFILTERTYPE filter);
    // The sampler object carrying a stage's sampler states, for effects that read with them.
    unsigned StageSampler(int stage)
    {
        ApplySamplers();
        return samplers[stage];
    }
    // Makes the device's context current (tests that hold several devices).
    void MakeCurrent();

private:
    GfxDevice() = default;
    bool Initialise(SDL_Window* window, const D3DPRESENT_PARAMETERS& parameters, std::string* error);
    bool MakeColourSurface(GfxSurface* surface, int width, int height, D3DFORMAT format);
    GfxBuffer* CreateBuffer(GLenum target, GLenum usage, size_t bytes);
    void BindTargets();
    void ApplyStates();
    void ApplySamplers();
    void ApplyVertexLayout(unsigned baseBytes);
    void PrepareDraw(size_t vertexBytes);
    void Record(unsigned firstVertex, unsigned vertices, unsigned primitives);

    SDL_Window* window = nullptr;
    bool fullScreen = false;
    void* context = nullptr;  // SDL_GLContext
    unsigned vertexArray = 0;
    unsigned drawFramebuffer = 0;
    unsigned fillFramebuffer = 0;
    GfxSurface backBuffer;
    GfxSurface autoDepth;

    std::vector<std::unique_ptr<GfxTexture>> textures;
    std::vector<std::unique_ptr<GfxSurface>> depthSurfaces;
    std::vector<std::unique_ptr<GfxBuffer>> buffers;
    std::vector<std::unique_ptr<GfxVertexDeclaration>> declarations;
    std::vector<std::unique_ptr<GfxEffect>> effects;
    std::vector<std::unique_ptr<GfxFont>> fonts;

    uint32_t renderStates[kRenderStateCount] = {};
    uint32_t samplerStates[kMaxStages][kSamplerStateCount] = {};
    uint32_t stageStates[kTextureStageStateCount] = {};
    unsigned samplers[kMaxStages] = {};
    bool samplersDirty = true;
    bool statesDirty = true;
    D3DXMATRIX transforms[kTransformCount];
    D3DVIEWPORT9 viewport = {};
    RECT scissor = {};
    GfxTexture* stageTextures[kMaxStages] = {};

    GfxSurface* renderTargets[kMaxRenderTargets] = {};
    GfxSurface* depthSurface = nullptr;
    bool targetsDirty = true;

    GfxVertexBuffer* stream = nullptr;
    unsigned streamOffset = 0;
    unsigned streamStride = 0;
    GfxIndexBuffer* indices = nullptr;
    GfxVertexDeclaration* declaration = nullptr;
    GfxVertexDeclaration fvfDeclaration;
    std::vector<D3DVERTEXELEMENT9> appliedLayout;
    GfxVertexBuffer* appliedStream = nullptr;
    unsigned appliedBase = ~0u;
    unsigned appliedStride = 0;

    std::unique_ptr<GlProgram> fixedProgram;
    std::unique_ptr<GlProgram> textProgram;
    const GlProgram* effectProgram = nullptr;
    unsigned textBuffer = 0;

    Image* capture = nullptr;
    bool recording = false;
    std::vector<DrawRecord> draws;
};
