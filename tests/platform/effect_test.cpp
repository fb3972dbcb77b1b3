/*
 * Checks the effect loader against a real device. Each test loads effect text built from @common,
 * @shader, @sampler, @technique and @pass directives, sets parameters by name, draws through every
 * pass and reads pixels back from the window or a second target. SetUp must run first: it fills
 * and binds the vertex and index buffers with their layout, turns culling off and clears to opaque
 * black. Load compiles text against that device, and DrawAllPasses wraps one indexed draw per pass
 * in Begin, BeginPass, EndPass and End. The sampling fixture replaces the stream source with a
 * clip-space quad before drawing, and broken files are judged by the prefix of their error.
 */
#include <gtest/gtest.h>

#include "gfx_window.h"
#include "platform/gfx/effect.h"

namespace {

// Position, then texture coordinate: 20 bytes, matching kLayout's offsets 0 and 12 and used as the
// stream stride.
struct Vertex {
    float x, y, z;
    float u, v;
};

// Stream 0 holds a float3 position at byte 0 and a float2 texture coordinate at byte 12, and
// D3DDECL_END closes the list.
const D3DVERTEXELEMENT9 kLayout[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION},
    {0, 12, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD},
    D3DDECL_END,
};

// Two techniques over one vertex shader; "Split" writes a colour parameter to target 0
// and its inverse to target 1.
const char* const kEffect = R"(// test effect
@common
uniform mat4 g_mViewProj;
uniform vec4 tint;
@shader Vertex vertex
void main()
{
    gl_Position = g_mViewProj * vec4(inPosition, 1.0);
}
@shader Flat fragment
void main()
{
    fxTarget0 = tint;
}
@shader Split fragment
void main()
{
    fxTarget0 = tint;
    fxTarget1 = vec4(1.0) - tint;
}
@technique Plain
@pass 0 Vertex Flat
@technique Twice
@pass 0 Vertex Flat
@pass 1 Vertex Split
)";

// Fixture over a hidden 64 x 48 window whose device draws one quad of two triangles through
// whatever effect a test loads.
class EffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test and shows why creation failed when there is no device, since every later
        // step dereferences it.
        ASSERT_TRUE(screen.device) << screen.error;
        device = screen.device.get();
        // Room for four vertices, and dynamic so that it can be locked with D3DLOCK_DISCARD below.
        GfxVertexBuffer* vertices = device->CreateVertexBuffer(sizeof(Vertex) * 4, D3DUSAGE_DYNAMIC, 0);
        // 12 bytes hold six 16-bit indices.
        GfxIndexBuffer* indices = device->CreateIndexBuffer(12, 0, D3DFMT_INDEX16);
        uint16_t* index = nullptr;
        ASSERT_TRUE(indices->Lock(reinterpret_cast<void**>(&index), 0));
        // The two triangles (0, 1, 2) and (0, 2, 3) cover the quad spanned by corners 0 to 3.
        const uint16_t pattern[] = {0, 1, 2, 0, 2, 3};
        std::copy(std::begin(pattern), std::end(pattern), index);
        indices->Unlock();
        Vertex* v = nullptr;
        ASSERT_TRUE(vertices->Lock(reinterpret_cast<void**>(&v), D3DLOCK_DISCARD));
        // Corners of a 32 x 24 rectangle at the top-left of the 64 x 48 target, in pixel units, so
        // only the top-left quarter is covered once the orthographic matrix maps pixels to clip
        // space.
        v[0] = {0, 0, 0, 0, 0};
        v[1] = {32, 0, 0, 1, 0};
        v[2] = {32, 24, 0, 1, 1};
        v[3] = {0, 24, 0, 0, 1};
        vertices->Unlock();
        // The declaration has to match Vertex, because the stream below uses sizeof(Vertex) as its
        // stride.
        device->SetVertexDeclaration(device->CreateVertexDeclaration(kLayout));
        device->SetStreamSource(0, vertices, 0, sizeof(Vertex));
        device->SetIndices(indices);
        // With culling off, the winding of the quad does not matter after the projection flips y.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // Undrawn pixels, such as (40, 30), are expected to read back as this opaque black.
        device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }

    std::unique_ptr<GfxEffect> Load(const std::string& text, std::string* error)
    {
        // Errors come out prefixed with the name test.fx, which the broken-file cases compare
        // against.
        return GfxEffect::Create(device, text, "test.fx", error);
    }

    // Begin reports the pass count of the technique in force. Every pass draws the same two
    // triangles, so a later pass writes over an earlier one.
    void DrawAllPasses(GfxEffect* effect)
    {
        unsigned passes = 0;
        ASSERT_TRUE(effect->Begin(&passes, 0));
        for (unsigned i = 0; i < passes; ++i) {
            ASSERT_TRUE(effect->BeginPass(i));
            // Base vertex 0, four vertices, start index 0 and two triangles from the bound index
            // buffer.
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
            effect->EndPass();
        }
        effect->End();
    }

    // The window is built before SetUp reads its device, and its back buffer is 64 x 48.
    GfxWindow screen{64, 48};
    GfxDevice* device = nullptr;
};

TEST_F(EffectTest, ParametersByNameReachTheShadersOfTheSelectedTechnique)
{
    std::string error;
    auto effect = Load(kEffect, &error);
    ASSERT_TRUE(effect) << error;
    EXPECT_EQ(effect->Technique(), "Plain");  // the first technique is in force
    D3DXMATRIX projection;
    // Left 0, right 64, bottom 48, top 0: pixel (0, 0) maps to clip (-1, 1), so y grows downwards
    // like the Pixel coordinates.
    D3DXMatrixOrthoOffCenterLH(&projection, 0, 64, 48, 0, 10, 0);
    EXPECT_TRUE(effect->SetMatrix("g_mViewProj", projection));
    const float tint[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_TRUE(effect->SetValue("tint", tint, sizeof tint));
    // An unknown parameter name is refused with false rather than silently ignored.
    EXPECT_FALSE(effect->SetFloat("noSuchParameter", 1.0f));
    // A refused SetTechnique leaves Plain in force, so the draw runs its single Flat pass.
    EXPECT_FALSE(effect->SetTechnique("Missing"));
    DrawAllPasses(effect.get());
    // (5, 5) lies inside the 32 x 24 quad and takes the green tint, while (40, 30) lies outside
    // and keeps the clear colour.
    EXPECT_EQ(screen.Pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(screen.Pixel(40, 30), 0xFF000000u);
}

TEST_F(EffectTest, PassesWriteSeveralRenderTargets)
{
    std::string error;
    auto effect = Load(kEffect, &error);
    ASSERT_TRUE(effect) << error;
    // A second render-target texture in a 10-bit format, whose read-back channels are compared as
    // bytes below.
    GfxTexture* second = device->CreateTexture(64, 48, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A2B10G10R10);
    ASSERT_NE(second, nullptr);
    // Bound to slot 1 so that fxTarget1 of the Split shader lands here.
    device->SetRenderTarget(1, second->GetSurfaceLevel(0));
    D3DXMATRIX projection;
    D3DXMatrixOrthoOffCenterLH(&projection, 0, 64, 48, 0, 10, 0);
    effect->SetMatrix("g_mViewProj", projection);
    const float tint[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    effect->SetValue("tint", tint, sizeof tint);
    ASSERT_TRUE(effect->SetTechnique("Twice"));
    unsigned passes = 0;
    // Twice declares pass 0 and pass 1, so Begin reports 2.
    effect->Begin(&passes, 0);
    EXPECT_EQ(passes, 2u);
    DrawAllPasses(effect.get());
    // Pass 1 runs Split, which also writes the red tint to target 0, so the back buffer shows red.
    EXPECT_EQ(screen.Pixel(5, 5), 0xFFFF0000u);
    Image image;
    // Target 1 holds vec4(1.0) minus the tint (1, 0, 0, 1), that is (0, 1, 1, 0): red reads 0,
    // green and blue read 255.
    ASSERT_TRUE(device->ReadPixels(second->GetSurfaceLevel(0), &image));
    EXPECT_EQ(image.Pixel(5, 5)[0], 0);
    EXPECT_EQ(image.Pixel(5, 5)[1], 255);
    EXPECT_EQ(image.Pixel(5, 5)[2], 255);
}

// A pass that copies "pattern" over the whole target, its corners given in clip space
// with the texture coordinates of each.
const char* const kCopyEffect = R"(@common
uniform sampler2D pattern;
@shader Screen vertex
out vec2 uv;
void main()
{
    gl_Position = vec4(inPosition.xy, 0.0, 1.0);
    uv = inTexCoord;
}
@shader Copy fragment
in vec2 uv;
void main()
{
    fxTarget0 = texture(pattern, uv);
}
@technique Copy
@pass 0 Screen Copy
)";

// Adds a full-screen clip-space quad and textures whose pixels come from a function.
class EffectSamplingTest : public EffectTest {
protected:
    // The whole target, u from 0 to uRight across, v from 0 to 1 down, each shifted by
    // the given texel offsets.
    void FullScreen(float uRight, float du, float dv)
    {
        // This quad replaces the fixture's stream source. The Screen shader uses the positions
        // directly as clip coordinates, without the view-projection matrix.
        GfxVertexBuffer* quad = device->CreateVertexBuffer(sizeof(Vertex) * 4, D3DUSAGE_DYNAMIC, 0);
        Vertex* v = nullptr;
        ASSERT_TRUE(quad->Lock(reinterpret_cast<void**>(&v), D3DLOCK_DISCARD));
        // Corner (-1, 1) is the top-left of the target, so v grows downwards with screen y.
        v[0] = {-1, 1, 0, du, dv};
        v[1] = {1, 1, 0, uRight + du, dv};
        v[2] = {1, -1, 0, uRight + du, 1 + dv};
        v[3] = {-1, -1, 0, du, 1 + dv};
        quad->Unlock();
        device->SetStreamSource(0, quad, 0, sizeof(Vertex));
    }

    // Builds a width x height texture in which pixel (x, y) takes the colour returned by colour(x,
    // y), given as 0xAARRGGBB.
    GfxTexture* Texture(int width, int height, uint32_t (*colour)(int x, int y))
    {
        Image image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t c = colour(x, y);
                // Unpacks 0xAARRGGBB into the image's R, G, B, A byte order; for example,
                // 0xFFFF0000 becomes {255, 0, 0, 255}.
                const uint8_t rgba[4] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)};
                std::copy_n(rgba, 4, image.Pixel(x, y));
            }
        return device->CreateTextureFromImage(image);
    }
};

// The full-screen passes' half-texel offset (0.5 / W, 0.5 / H) samples every texel at its
// centre, so a one-texel checkerboard copies through unblurred.
TEST_F(EffectSamplingTest, AFullScreenPassWithTheHalfTexelOffsetCopiesTexelForPixel)
{
    std::string error;
    auto effect = Load(kCopyEffect, &error);
    ASSERT_TRUE(effect) << error;
    effect->SetTexture("pattern", Texture(64, 48, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u; }));
    // With linear filtering, any miss of a texel centre would blend black and white into grey, so
    // an offset error shows up.
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    FullScreen(1, 0.5f / 64, 0.5f / 48);
    DrawAllPasses(effect.get());
    // Steps of 7 rows and 5 columns change the parity of x + y, so the samples hit both checker
    // colours.
    for (int y = 0; y < 48; y += 7)
        for (int x = 0; x < 64; x += 5)
            EXPECT_EQ(screen.Pixel(x, y), (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u) << x << ", " << y;
}

// A sampler without a line of its own reads with the device's states of its stage, as
// Direct3D 9 effects do; one with a line keeps its own.
TEST_F(EffectSamplingTest, SamplersFollowTheDeviceUnlessTheEffectSetsTheirStates)
{
    const struct {
        const char* name;
        const char* ownStates;
        D3DTEXTUREADDRESS deviceAddress;
        uint32_t right;  // at u 1.25
    } cases[] = {
        {"device clamps", "", D3DTADDRESS_CLAMP, 0xFF00FF00},
        {"device wraps", "", D3DTADDRESS_WRAP, 0xFFFF0000},
        {"own wrap over the device's clamp", "@sampler pattern wrap point\n", D3DTADDRESS_CLAMP, 0xFFFF0000},
    };
    // Red on the left half, green on the right; u runs to 2 across the target.
    GfxTexture* halves = Texture(2, 1, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0xFF00FF00u; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The own-states line is put in front of the copy effect, so its @sampler directive comes
        // before @common.
        auto effect = Load(std::string(c.ownStates) + kCopyEffect, &error);
        ASSERT_TRUE(effect) << error;
        effect->SetTexture("pattern", halves);
        // With u running from 0 to 2 across 64 pixels, pixel 8 samples u ≈ 0.27 (red) and pixel 40
        // samples u ≈ 1.27. Clamp takes that to 1 (green), and wrap takes it to 0.27 (red).
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, c.deviceAddress);
        // Point sampling makes each pixel take exactly one of the two texels.
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        FullScreen(2, 0, 0);
        DrawAllPasses(effect.get());
        EXPECT_EQ(screen.Pixel(8, 24), 0xFFFF0000u);
        EXPECT_EQ(screen.Pixel(40, 24), c.right);
    }
}

TEST_F(EffectTest, BrokenFilesAreRefusedWithFileLineAndReason)
{
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "test.fx:1: no technique"},
        {"@common\nuniform float x;\n@technique A\n", "test.fx:1: technique A has no pass"},
        {"@techniqe A\n", "test.fx:1: unknown or malformed directive: @techniqe A"},
        {"void main() {}\n", "test.fx:1: text outside a shader"},
        {"@technique A\n@pass 1 V F\n", "test.fx:2: expected pass 0"},
        {"@pass 0 V F\n", "test.fx:1: pass outside a technique"},
        {"@shader V vertex\nvoid main(){gl_Position=vec4(0.0);}\n@technique A\n@pass 0 V F\n", "test.fx:4: no fragment shader F"},
        {"@shader V geometry\n", "test.fx:1: a shader is vertex or fragment, not geometry"},
        {"@sampler albedo sideways linear\n", "test.fx:1: bad sampler: @sampler albedo sideways linear"},
        {"@shader V vertex\nvoid main(){gl_Position=vec4(0.0);}\n@shader F fragment\nvoid main()\n{\n  fxTarget0 = oops;\n}\n"
         "@technique A\n@pass 0 V F\n",
         "test.fx:9: A pass 0: fragment shader: 0:6("},
    };
    // Every case must fail, and only the start of its error is compared, so the shader compiler's
    // own text after "0:6(" may vary.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Load(c.text, &error)) << c.text;
        // If the error is shorter than the expected text, substr returns the whole error and the
        // comparison fails.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << error;
    }
}

TEST_F(EffectTest, GameSpriteEffectHasItsTechniquesAndParameters)
{
    std::string error;
    // Goes through the device's file loader rather than GfxEffect::Create, and the loader reports
    // errors under the full path.
    GfxEffect* effect = device->CreateEffectFromFile(std::string(SKYMENDER_SOURCE_DIR) + "/assets/shaders/sprite.fx", &error);
    ASSERT_NE(effect, nullptr) << error;
    // After loading, the first technique in the file is in force.
    EXPECT_EQ(effect->Technique(), "LitSprite");
    EXPECT_TRUE(effect->SetTechnique("UnlitSprite"));
    for (const char* name : {"g_mViewProj", "albedo", "depth", "normal", "depthRange", "depthMin"})
        EXPECT_TRUE(effect->HasParameter(name)) << name;

    // A missing file yields null and an error naming the path and the system's reason.
    EXPECT_EQ(device->CreateEffectFromFile("/nonexistent/post.fx", &error), nullptr);
    EXPECT_EQ(error, "/nonexistent/post.fx: cannot be read: No such file or directory");
}

}  // namespace
