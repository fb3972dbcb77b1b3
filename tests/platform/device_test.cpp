/*
 * Checks GfxDevice, a device with Direct3D 9 style calls and state that is drawn through OpenGL on
 * SDL windows, by drawing into a 64 x 48 GfxWindow and reading its pixels back. The DeviceTest
 * fixture builds a projection in pixel units with rows counted from the top, one dynamic vertex
 * buffer of four Vertex and a fixed index buffer of two triangles, so Quad can redraw any
 * rectangle just by refilling the vertices. Each test sets render, texture-stage or sampler state,
 * draws, and compares screen.Pixel values, or the device's own predictions (AlphaTestDiscardsUpTo,
 * BlendingKeepsOpaque), with what was drawn. The DeviceCreationTest cases create their own SDL
 * windows to check full-screen handling, black bars around a picture of another shape, and the
 * messages given when creation is refused.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx_window.h"
#include "platform/gfx/effect.h"
#include "platform/gfx/mip_chain.h"

namespace {

// Field order must match kLayout: x, y, z fill bytes 0 to 11, u, v bytes 12 to 19, and the colour
// starts at 20. Reordering the fields needs the offsets there changed too.
struct Vertex {
    float x, y, z;
    float u, v;
    D3DCOLOR colour;
};

// Every element reads from stream 0, the one SetStreamSource binds. D3DDECL_END ends the list.
const D3DVERTEXELEMENT9 kLayout[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION},
    {0, 12, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD},
    {0, 20, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR},
    D3DDECL_END,
};

// A 64 x 48 device with a pixel-space projection (y down) and one quad buffer.
class DeviceTest : public ::testing::Test {
protected:
    // The ASSERT stops the test before any call through a null device. The 12-byte index buffer
    // holds six 16-bit indices, triangles 0-1-2 and 0-2-3 over Quad's corners. The projection maps
    // x 0 to 64 and y 0 to 48, top to bottom. Near 10 and far 0 give depth 1 - z / 10, so z 0
    // lands at depth 1.0 and z 1 at 0.9. With culling off, winding does not matter. The clear to
    // opaque black is what the tests read as untouched.
    void SetUp() override
    {
        ASSERT_TRUE(screen.device) << screen.error;
        device = screen.device.get();
        vertices = device->CreateVertexBuffer(sizeof(Vertex) * 4, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0);
        indices = device->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16);
        uint16_t* index = nullptr;
        ASSERT_TRUE(indices->Lock(reinterpret_cast<void**>(&index), 0));
        const uint16_t pattern[] = {0, 1, 2, 0, 2, 3};
        std::copy(std::begin(pattern), std::end(pattern), index);
        indices->Unlock();
        D3DXMATRIX projection;
        D3DXMatrixOrthoOffCenterLH(&projection, 0, 64, 48, 0, 10, 0);
        device->SetTransform(D3DTS_PROJECTION, projection);
        device->SetVertexDeclaration(device->CreateVertexDeclaration(kLayout));
        device->SetStreamSource(0, vertices, 0, sizeof(Vertex));
        device->SetIndices(indices);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ZENABLE, 0);
        device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    }

    // Corners go top-left, top-right, bottom-right, bottom-left with u, v running 0 to 1, so texel
    // row 0 maps to the top edge. The discard lock rewrites the whole buffer. The draw takes 4
    // vertices and 2 triangles from index 0.
    void Quad(float x0, float y0, float x1, float y1, D3DCOLOR colour)
    {
        Vertex* v = nullptr;
        ASSERT_TRUE(vertices->Lock(reinterpret_cast<void**>(&v), D3DLOCK_DISCARD));
        v[0] = {x0, y0, 0, 0, 0, colour};
        v[1] = {x1, y0, 0, 1, 0, colour};
        v[2] = {x1, y1, 0, 1, 1, colour};
        v[3] = {x0, y1, 0, 0, 1, colour};
        vertices->Unlock();
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
    }

    // Created before SetUp runs. The test fails there if it holds no device.
    GfxWindow screen{64, 48};
    GfxDevice* device = nullptr;
    GfxVertexBuffer* vertices = nullptr;
    GfxIndexBuffer* indices = nullptr;
};

// The ARGB fill 0xFF4B96DB reads back with red 0x4B in byte 0, green in byte 1 and blue in byte 2.
TEST_F(DeviceTest, ClearAndColourFillReadBack)
{
    device->Clear(D3DCLEAR_TARGET, 0xFFD3E6A8, 1.0f, 0);
    EXPECT_EQ(screen.Pixel(0, 0), 0xFFD3E6A8u);
    EXPECT_EQ(screen.Pixel(63, 47), 0xFFD3E6A8u);

    GfxTexture* target = device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(device->ColorFill(target->GetSurfaceLevel(0), 0xFF4B96DB));
    Image image;
    ASSERT_TRUE(device->ReadPixels(target->GetSurfaceLevel(0), &image));
    EXPECT_EQ(image.Pixel(3, 3)[0], 0x4B);
    EXPECT_EQ(image.Pixel(3, 3)[1], 0x96);
    EXPECT_EQ(image.Pixel(3, 3)[2], 0xDB);
}

// Rows from the top: the quad covers pixels 8 to 23 across and 4 to 11 down, so (23, 11) is its
// last pixel. Counted from the bottom, it would cover rows 36 to 43 and light (10, 40).
TEST_F(DeviceTest, QuadLandsWhereTheProjectionPutsItWithRowsFromTheTop)
{
    Quad(8, 4, 24, 12, 0xFF0D69AB);
    EXPECT_EQ(screen.Pixel(10, 6), 0xFF0D69ABu);
    EXPECT_EQ(screen.Pixel(23, 11), 0xFF0D69ABu);
    EXPECT_EQ(screen.Pixel(10, 40), 0xFF000000u);  // not mirrored to the bottom
    EXPECT_EQ(screen.Pixel(30, 6), 0xFF000000u);
}

// Texel i goes to column i % 2, row i / 2: red top-left, green top-right, blue bottom-left, white
// bottom-right. A 2 x 2 image gets two levels, 2 x 2 and 1 x 1. Modulating by a white vertex
// leaves each texel as it is.
TEST_F(DeviceTest, TextureTopRowIsVZeroAndStageModulatesWithTheVertexColour)
{
    Image image(2, 2);
    const uint8_t texels[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int i = 0; i < 4; ++i)
        std::copy_n(texels[i], 4, image.Pixel(i % 2, i / 2));
    GfxTexture* texture = device->CreateTextureFromImage(image);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Levels(), 2);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Quad(0, 0, 64, 48, 0xFFFFFFFF);
    EXPECT_EQ(screen.Pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(screen.Pixel(61, 2), 0xFF00FF00u);
    EXPECT_EQ(screen.Pixel(2, 45), 0xFF0000FFu);

    // The texture stays bound, so the grey vertex colour times the white texel gives 0x808080.
    Quad(0, 0, 64, 48, 0xFF808080);
    EXPECT_EQ(screen.Pixel(61, 45), 0xFF808080u);
}

// The left half has alpha 8, below the reference 9, so it is discarded and stays black. The right
// half blends white at alpha 0x80 over black, 255 x 128 / 255, about 0x80; the tolerance of 2
// allows for rounding.
TEST_F(DeviceTest, AlphaTestDiscardsAndBlendingMixes)
{
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRS_ALPHAREF, 9);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Quad(0, 0, 32, 48, 0x08FFFFFF);  // alpha 8 < 9: discarded
    Quad(32, 0, 64, 48, 0x80FFFFFF);
    EXPECT_EQ(screen.Pixel(10, 10), 0xFF000000u);
    const uint32_t mixed = screen.Pixel(50, 10);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 0x80, 2);
}

// The device's word that a draw would leave no trace holds on the real stack.
TEST_F(DeviceTest, AlphaTestDiscardsUpToSaysWhichAlphasLeaveNoTrace)
{
    // SELECTARG2 with DIFFUSE takes the alpha from the vertex colour alone, so the tested alpha is
    // exactly c.alpha. For example, GREATEREQUAL with alpha 8 against reference 9 fails, leaves
    // black, and must be predicted as discarded.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ALPHAREF, 9);
    const struct {
        D3DCMPFUNC function;
        uint32_t alpha;
    } cases[] = {
        {D3DCMP_GREATEREQUAL, 8}, {D3DCMP_GREATEREQUAL, 9}, {D3DCMP_GREATER, 9}, {D3DCMP_GREATER, 10},
        {D3DCMP_NEVER, 255},      {D3DCMP_LESS, 0},         {D3DCMP_ALWAYS, 0},
    };
    for (const auto& c : cases) {
        device->SetRenderState(D3DRS_ALPHAFUNC, c.function);
        // Cleared each round so that an earlier case's quad cannot count as this one's trace.
        device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        // The alpha goes into the top byte over opaque white RGB.
        Quad(0, 0, 64, 48, c.alpha << 24 | 0xFFFFFF);
        const bool traced = screen.Pixel(30, 20) != 0xFF000000u;
        EXPECT_EQ(device->AlphaTestDiscardsUpTo(c.alpha), !traced) << c.function << " " << c.alpha;
    }
}

// Draws keep to the scissor rectangle while the test is on, rows counted from the top;
// clears ignore it.
TEST_F(DeviceTest, TheScissorRectangleBoundsDrawsNotClears)
{
    // Left and top are inclusive, right and bottom exclusive. (8, 4) and (23, 11) are the corner
    // pixels inside; (7, 4), (8, 3), (24, 11) and (23, 12) lie just outside on each side.
    device->SetScissorRect({8, 4, 24, 12});
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
    Quad(0, 0, 64, 48, 0xFF0D69AB);
    EXPECT_EQ(screen.Pixel(8, 4), 0xFF0D69ABu);
    EXPECT_EQ(screen.Pixel(23, 11), 0xFF0D69ABu);
    for (const auto& [x, y] : {std::pair{7, 4}, {8, 3}, {24, 11}, {23, 12}})
        EXPECT_EQ(screen.Pixel(x, y), 0xFF000000u) << x << ", " << y;
    // The scissor test is still on here, yet (40, 40), far outside the rectangle, takes the clear
    // colour.
    device->Clear(D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
    EXPECT_EQ(screen.Pixel(40, 40), 0xFF102030u);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
    Quad(0, 0, 64, 48, 0xFF0D69AB);
    EXPECT_EQ(screen.Pixel(40, 40), 0xFF0D69ABu);
}

// Where the device says blending keeps an opaque fragment as it is, an opaque quad drawn
// with blending leaves the same pixels as without it; in the other cases here it does not.
TEST_F(DeviceTest, BlendingKeepsOpaqueSaysWhenBlendingCanBeLeftOff)
{
    // Each case draws an opaque quad over grey with blending as the case sets it, then with
    // blending off, and compares one pixel. At source alpha 0xFF, SRCALPHA / INVSRCALPHA gives the
    // source exactly. ONE / ONE, and SRCALPHA / ONE, add the destination, so the pixel changes.
    const struct {
        uint32_t enable;
        D3DBLEND source, destination;
        bool keeps;
    } cases[] = {
        {1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, true},
        {0, D3DBLEND_ONE, D3DBLEND_ONE, true},
        {1, D3DBLEND_ONE, D3DBLEND_ONE, false},
        {1, D3DBLEND_SRCALPHA, D3DBLEND_ONE, false},
    };
    for (const auto& c : cases) {
        // Source and destination folded into one number for the trace, source x 100 + destination.
        SCOPED_TRACE(c.source * 100 + c.destination);
        device->SetRenderState(D3DRS_SRCBLEND, c.source);
        device->SetRenderState(D3DRS_DESTBLEND, c.destination);
        uint32_t pixels[2];
        for (uint32_t blending : {c.enable, 0u}) {
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, blending);
            if (blending == c.enable) {
                EXPECT_EQ(device->BlendingKeepsOpaque(), c.keeps);
            }
            device->Clear(D3DCLEAR_TARGET, 0xFF405060, 1.0f, 0);
            Quad(0, 0, 64, 48, 0xFF2B7FC3);
            pixels[blending == c.enable ? 0 : 1] = screen.Pixel(30, 20);
        }
        EXPECT_EQ(pixels[0] == pixels[1], c.keeps);
    }
}

TEST_F(DeviceTest, DepthTestKeepsTheNearerQuad)
{
    // A depth surface of the back buffer's size is needed before the z test has anything to
    // compare against. The clear sets every depth to 1.0.
    GfxSurface* depth = device->CreateDepthStencilSurface(64, 48, D3DFMT_D24X8);
    ASSERT_NE(depth, nullptr);
    device->SetDepthStencilSurface(depth);
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // Depth 0.9 (z = 1 in the game's projection) first, then depth 1.0 behind it.
    Vertex* v = nullptr;
    ASSERT_TRUE(vertices->Lock(reinterpret_cast<void**>(&v), D3DLOCK_DISCARD));
    v[0] = {0, 0, 1, 0, 0, 0xFFFF0000};
    v[1] = {64, 0, 1, 0, 0, 0xFFFF0000};
    v[2] = {64, 48, 1, 0, 0, 0xFFFF0000};
    v[3] = {0, 48, 1, 0, 0, 0xFFFF0000};
    vertices->Unlock();
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
    // Quad draws at z 0, depth 1.0. Under LESSEQUAL, 1.0 <= 0.9 fails, so the green quad is
    // rejected and the red one stays.
    Quad(0, 0, 64, 48, 0xFF00FF00);
    EXPECT_EQ(screen.Pixel(5, 5), 0xFFFF0000u);
}

TEST_F(DeviceTest, DrawRecordsAndLockTwiceFails)
{
    // With recording on, each draw keeps its counts and the vertex bytes it read. The zero-count
    // draw is recorded too, with no bytes.
    device->RecordDraws(true);
    Quad(0, 0, 4, 4, 0xFFFFFFFF);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 0, 0, 0);
    ASSERT_EQ(device->Draws().size(), 2u);
    EXPECT_EQ(device->Draws()[0].vertices, 4u);
    ASSERT_EQ(device->Draws()[0].vertexBytes.size(), 4 * sizeof(Vertex));
    Vertex drawn[4];
    std::memcpy(drawn, device->Draws()[0].vertexBytes.data(), sizeof drawn);
    // drawn[2] is Quad's bottom-right corner, (x1, y1) = (4, 4).
    EXPECT_EQ(drawn[2].x, 4.0f);
    EXPECT_EQ(drawn[2].colour, 0xFFFFFFFFu);
    EXPECT_EQ(device->Draws()[1].primitives, 0u);
    EXPECT_TRUE(device->Draws()[1].vertexBytes.empty());

    void* data = nullptr;
    ASSERT_TRUE(vertices->Lock(&data, D3DLOCK_DISCARD));
    // A second lock while the first is held fails; one Unlock releases the buffer.
    EXPECT_FALSE(vertices->Lock(&data, D3DLOCK_DISCARD));
    vertices->Unlock();
}

// The same buffer and declaration read with another stride take the new stride.
TEST_F(DeviceTest, AStrideChangeOnTheSameBufferIsHonoured)
{
    const unsigned strides[] = {sizeof(Vertex), sizeof(Vertex) + 4};
    const D3DCOLOR colours[] = {0xFFFF0000, 0xFF00FF00};
    // Sized for the larger stride. In the second pass, vertices sit 28 bytes apart, with 4
    // unwritten bytes after each. A device still reading at 24 bytes would take the wrong
    // positions and colour.
    GfxVertexBuffer* buffer = device->CreateVertexBuffer(4 * strides[1], D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0);
    const float corners[4][2] = {{0, 0}, {64, 0}, {64, 48}, {0, 48}};
    for (int i = 0; i < 2; ++i) {
        uint8_t* bytes = nullptr;
        ASSERT_TRUE(buffer->Lock(reinterpret_cast<void**>(&bytes), D3DLOCK_DISCARD));
        for (int j = 0; j < 4; ++j) {
            const Vertex vertex = {corners[j][0], corners[j][1], 0, 0, 0, colours[i]};
            std::memcpy(bytes + j * strides[i], &vertex, sizeof vertex);
        }
        buffer->Unlock();
        device->SetStreamSource(0, buffer, 0, strides[i]);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
        EXPECT_EQ(screen.Pixel(32, 24), colours[i]) << "stride " << strides[i];
    }
}

// A texture of one-texel black and white columns, drawn 1:1 with the half-texel
// correction Direct3D 9 needs (u - 0.5 / width), reads back as the same columns: the
// device rasterises on Direct3D 9's pixel centres.
TEST_F(DeviceTest, AOneTexelPatternDrawnOneToOneReadsBackCrisp)
{
    // Even columns black, odd white, opaque; 16 texels drawn onto the 16 pixels from x 8 to 24.
    Image stripes(16, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint8_t level = x % 2 ? 255 : 0;
            const uint8_t texel[4] = {level, level, level, 255};
            std::copy_n(texel, 4, stripes.Pixel(x, y));
        }
    device->SetTexture(0, device->CreateTextureFromImage(stripes));
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    for (D3DSAMPLERSTATETYPE filter : {D3DSAMP_MAGFILTER, D3DSAMP_MINFILTER, D3DSAMP_MIPFILTER})
        device->SetSamplerState(0, filter, D3DTEXF_LINEAR);
    Vertex* v = nullptr;
    ASSERT_TRUE(vertices->Lock(reinterpret_cast<void**>(&v), D3DLOCK_DISCARD));
    // Half a texel in each direction: 1 / 32 of u for width 16, 1 / 8 of v for height 4. With
    // linear filtering, sample points between texels would give grey instead of black or white.
    const float du = 0.5f / 16, dv = 0.5f / 4;
    v[0] = {8, 8, 0, 0 - du, 0 - dv, 0xFFFFFFFF};
    v[1] = {24, 8, 0, 1 - du, 0 - dv, 0xFFFFFFFF};
    v[2] = {24, 12, 0, 1 - du, 1 - dv, 0xFFFFFFFF};
    v[3] = {8, 12, 0, 0 - du, 1 - dv, 0xFFFFFFFF};
    vertices->Unlock();
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);

    // Pixel 8 + i shows texel i - 1.
    for (int x = 9; x < 24; ++x) {
        const uint32_t expected = (x - 9) % 2 ? 0xFFFFFFFF : 0xFF000000;
        EXPECT_EQ(screen.Pixel(x, 10), expected) << "x " << x;
    }
}

// A full-screen device (Windowed false) takes the whole screen, as Direct3D's does; a
// windowed one leaves its window as it is.
TEST(DeviceCreationTest, AFullScreenDeviceMakesItsWindowFullScreen)
{
    // The device is reset before its window is destroyed, in both passes.
    SDL_Init(SDL_INIT_VIDEO);
    for (bool windowed : {false, true}) {
        SDL_Window* window = SDL_CreateWindow("test", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr);
        const D3DPRESENT_PARAMETERS parameters = {800, 600, D3DFMT_X8R8G8B8, windowed, true, D3DFMT_D16};
        int result = 0;
        std::string error;
        auto device = GfxDevice::Create(window, parameters, GFX_DEVICE_ANY, &result, &error);
        ASSERT_TRUE(device) << error;
        // The full-screen flag must be set only when windowed is false.
        EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0, !windowed) << "windowed " << windowed;
        EXPECT_TRUE(device->Present());
        device.reset();
        SDL_DestroyWindow(window);
    }
}

// A full-screen picture of another shape than the screen's keeps its shape, with black bars
// beside it whatever the window held before: not every driver clears a new window, and
// what it held would show through. The window is filled with magenta first, the picture
// is white.
TEST(DeviceCreationTest, AFullScreenPictureOfAnotherShapeHasBlackBarsBesideIt)
{
    SDL_Init(SDL_INIT_VIDEO);
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    const struct {
        const char* shape;
        int width, height;  // the back buffer's, in halves of the screen's sides
    } cases[] = {
        {"wider than the screen: bars above and below", 2, 1},
        {"taller than the screen: bars left and right", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        // Case 2, 1 makes the back buffer the full screen width but half its height, so twice the
        // screen's width-to-height ratio. Case 1, 2 makes it twice as tall for its width.
        const int width = desktop.w * c.width / 2, height = desktop.h * c.height / 2;
        // Made the screen's size at once: a window of the offscreen driver keeps the size of
        // picture it was made with.
        SDL_Window* window =
            SDL_CreateWindow("test", 0, 0, desktop.w, desktop.h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr);
        const D3DPRESENT_PARAMETERS parameters = {width, height, D3DFMT_X8R8G8B8, false, true, D3DFMT_D16};
        int result = 0;
        std::string error;
        auto device = GfxDevice::Create(window, parameters, GFX_DEVICE_ANY, &result, &error);
        ASSERT_TRUE(device) << error;
        int windowWidth = 0, windowHeight = 0;
        SDL_GL_GetDrawableSize(window, &windowWidth, &windowHeight);
        // Compared to three decimals of width over height, so rounding in the drawable size does
        // not fail it.
        ASSERT_EQ(windowWidth * 1000 / windowHeight, desktop.w * 1000 / desktop.h)
            << "the window is not the screen's shape";

        // Magenta goes straight into the window's framebuffer through GL, so any bar the device
        // does not paint black shows as magenta.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        device->Clear(D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
        ASSERT_TRUE(device->Present());

        // The window's picture as presented, its rows from the bottom, as 0xRRGGBB: the
        // offscreen driver's window has one buffer, which the swap leaves as it is.
        std::vector<uint8_t> pixels(static_cast<size_t>(windowWidth) * windowHeight * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(0, 0, windowWidth, windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL rows start at the bottom, so y is flipped; the red, green and blue bytes are packed
        // as 0xRRGGBB and alpha is dropped.
        const auto at = [&](int x, int y) {
            const uint8_t* p = &pixels[(static_cast<size_t>(windowHeight - 1 - y) * windowWidth + x) * 4];
            return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
        };
        // The picture fills the window's width or height and is centred on the other, half
        // of it: a quarter of the window on each side is bar.
        const bool barsAbove = c.width > c.height;
        // Seven lines at eighths across the long axis. Each samples two points in the first bar (2
        // and side / 4 - 2), the picture's middle, and two in the second bar (side * 3 / 4 + 2 and
        // side - 3). The 2-pixel margins keep samples off the edges of the bars.
        for (int i = 1; i < 8; ++i) {
            const int across = (barsAbove ? windowWidth : windowHeight) * i / 8;
            const int side = barsAbove ? windowHeight : windowWidth;
            const struct {
                int along;
                uint32_t colour;
            } samples[] = {{2, 0x000000}, {side / 4 - 2, 0x000000}, {side / 2, 0xFFFFFF},
                           {side * 3 / 4 + 2, 0x000000}, {side - 3, 0x000000}};
            for (const auto& sample : samples) {
                const int x = barsAbove ? across : sample.along, y = barsAbove ? sample.along : across;
                EXPECT_EQ(at(x, y), sample.colour) << "at (" << x << ", " << y << ")";
            }
        }
        device.reset();
        SDL_DestroyWindow(window);
    }
}

TEST(DeviceCreationTest, RefusalsSayWhy)
{
    SDL_Init(SDL_INIT_VIDEO);
    const D3DPRESENT_PARAMETERS parameters = {64, 48, D3DFMT_X8R8G8B8, true, true, D3DFMT_D16};
    int result = 0;
    std::string error;
    // A null window is refused with GFX_ERR_INVALIDCALL and the text "no window".
    EXPECT_FALSE(GfxDevice::Create(nullptr, parameters, GFX_DEVICE_ANY, &result, &error));
    EXPECT_EQ(result, GFX_ERR_INVALIDCALL);
    EXPECT_EQ(error, "no window");

    // This machine renders in software, so a hardware-only device is not to be had.
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    auto device = GfxDevice::Create(window, parameters, GFX_DEVICE_HARDWARE, &result, &error);
    // Checked only when creation is refused; if a hardware device is created, the test passes as
    // it is.
    if (!device) {
        EXPECT_EQ(result, GFX_ERR_NOTAVAILABLE);
        EXPECT_NE(error.find("no hardware renderer"), std::string::npos) << error;
    }
    device.reset();
    SDL_DestroyWindow(window);
}

}  // namespace

// A grey opaque picture kept in one channel draws exactly as its RGBA copy, magnified
// and minified through the mip chain, with the filters the game samples with.
TEST_F(DeviceTest, AGreyPictureStoredAsLuminanceDrawsAsItsColourCopy)
{
    Image grey(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = grey.Pixel(x, y);
            // A varied grey, so filtering has differences to blend; alpha 255 keeps it opaque.
            p[0] = p[1] = p[2] = static_cast<uint8_t>((x * 37 + y * 91 + x * y) & 0xFF);
            p[3] = 255;
        }
    // One chain is uploaded twice, as single-channel L8 and as A8R8G8B8, so the two textures
    // differ only in how they are stored.
    const std::vector<Image> chain = MakeMipChain(grey);
    GfxTexture* luminance = device->CreateTextureFromLevels(chain, D3DFMT_L8);
    GfxTexture* colour = device->CreateTextureFromLevels(chain, D3DFMT_A8R8G8B8);
    ASSERT_NE(luminance, nullptr);
    ASSERT_NE(colour, nullptr);
    Image level;
    ASSERT_TRUE(device->ReadTextureLevel(luminance, 0, &level));
    // Level 0 of the L8 texture must read back as the same RGBA bytes: grey in all three colour
    // channels, alpha 255.
    EXPECT_EQ(level.rgba, grey.rgba);

    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    for (const D3DTEXTUREFILTERTYPE filter : {D3DTEXF_LINEAR, D3DTEXF_ANISOTROPIC}) {
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
        device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        Image pictures[2];
        for (int i = 0; i < 2; ++i) {
            device->SetTexture(0, i == 0 ? luminance : colour);
            device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
            // 19 x 13 pixels for a 32 x 32 texture samples the smaller mip levels. The 43 x 47
            // quad, modulated by grey 0xC0, magnifies level 0.
            Quad(0, 0, 19, 13, 0xFFFFFFFF);   // minified
            Quad(20, 0, 63, 47, 0xFFC0C0C0);  // magnified
            ASSERT_TRUE(device->ReadPixels(device->GetBackBuffer(), &pictures[i]));
        }
        EXPECT_EQ(pictures[0].rgba, pictures[1].rgba) << "filter " << filter;
        // (40, 20) lies in the magnified quad. A zero there would mean both pictures matched only
        // because nothing was drawn.
        EXPECT_NE(pictures[0].Pixel(40, 20)[0], 0) << "nothing drawn";
    }
}
