#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/gfx/effect.h"
#include "render/quad_vertex.h"
#include "renderer_fixture.h"

namespace {

namespace fs = std::filesystem;

// A stand-in post effect: one technique of five passes that only copies the albedo.
const char* const kPostEffect = R"(@common
uniform sampler2D MRTAlbedo;
uniform sampler2D ramp;
uniform float g_ScreenWidth;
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
    fxTarget0 = texture(MRTAlbedo, uv) + texture(ramp, uv) * 0.0 + vec4(g_ScreenWidth * 0.0);
}
@technique DifferedShade
@pass 0 Screen Copy
@pass 1 Screen Copy
@pass 2 Screen Copy
@pass 3 Screen Copy
@pass 4 Screen Copy
)";

// A game folder of its own: bin/ as the working folder, the build's pictures, and the
// effect files given; the renderer started there in the 1024 x 768 preset.
class EffectFilesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (!previous.empty())
            fs::current_path(previous);
        if (!root.empty())
            fs::remove_all(root);
    }

    // postEffect is the text of post.fx, or null for none; sprite.fx is the shipped one,
    // or spriteText if one is given.
    std::unique_ptr<Renderer> StartWith(bool spriteEffect, const char* postEffect, const std::string& spriteText = "")
    {
        char pattern[] = "/tmp/effect_files_XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "assets" / "shaders");
        const fs::path build = std::getenv("SKYMENDER_BUILD_DIR");
        fs::create_directory_symlink(build / "assets" / "images", root / "assets" / "images");
        if (spriteEffect && spriteText.empty())
            fs::copy_file(build / "assets" / "shaders" / "sprite.fx", root / "assets" / "shaders" / "sprite.fx");
        if (spriteEffect && !spriteText.empty())
            std::ofstream(root / "assets" / "shaders" / "sprite.fx") << spriteText;
        if (postEffect != nullptr)
            std::ofstream(root / "assets" / "shaders" / "post.fx") << postEffect;
        previous = fs::current_path();
        fs::current_path(root / "bin");
        log = (root / "log.txt").string();
        OpenLog(log);
        return StartRenderer(kPreset4By3);
    }

    bool Logged(const std::string& message) const
    {
        const std::vector<std::string> messages = LogMessages(log);
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }

    fs::path root;
    fs::path previous;
    std::string log;
};

// Comment lines that end a working effect file with a long run where a sampler
// declaration goes on: blanks or line ends after "uniform", or a long name.
const struct {
    const char* run;
    std::string text;
} kLongRuns[] = {
    {"blanks after uniform", "// uniform" + std::string(30000, ' ') + "\n"},
    {"line ends after uniform", "// uniform\n" + std::string(30000, '\n')},
    {"a long sampler name", "// uniform sampler2D " + std::string(30000, 'a') + "\n"},
};

TEST_F(EffectFilesTest, WithBothEffectsPostProcessingIsActiveAndItsTargetsAreMade)
{
    auto renderer = StartWith(true, kPostEffect);
    EXPECT_TRUE(renderer->effects.postUsable);
    EXPECT_TRUE(renderer->effects.mrtUsable);
    EXPECT_TRUE(Logged("Post Processing Active"));
    const struct {
        GfxTexture* texture;
        D3DFORMAT format;
    } targets[] = {
        {renderer->targets.frame, D3DFMT_A8R8G8B8},        {renderer->targets.lastFrame, D3DFMT_A8R8G8B8},
        {renderer->targets.pp1, D3DFMT_A8R8G8B8},          {renderer->targets.pp2, D3DFMT_A8R8G8B8},
        {renderer->targets.MRTNormal, D3DFMT_A2B10G10R10}, {renderer->targets.MRTSurface, D3DFMT_A8R8G8B8},
        {renderer->targets.MRTAlbedo, D3DFMT_A8R8G8B8},    {renderer->targets.MRT2Specular, D3DFMT_A2B10G10R10},
        {renderer->targets.MRT2Diffuse, D3DFMT_A2B10G10R10}, {renderer->targets.MRTDepth, D3DFMT_R32F},
    };
    for (const auto& target : targets) {
        ASSERT_NE(target.texture, nullptr);
        EXPECT_EQ(target.texture->Format(), target.format);
        EXPECT_EQ(target.texture->Width(), 1024);
        EXPECT_EQ(target.texture->Levels(), 1);
    }
    ASSERT_NE(renderer->targets.ownDepthSurface, nullptr);
    EXPECT_EQ(renderer->targets.ownDepthSurface->Format(), D3DFMT_D24X8);
    EXPECT_EQ(renderer->targets.deviceDepthSurface, renderer->device->GetDepthStencilSurface());

    // The full-screen quads: all of clip space, every z 0.
    void* data = nullptr;
    ASSERT_TRUE(renderer->buffers.screenVertexBuffer->Lock(&data, 0));
    const ScreenVertex* screen = static_cast<const ScreenVertex*>(data);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(screen[i].z, 0.0f) << i;
        EXPECT_EQ(std::abs(screen[i].x), 1.0f) << i;
    }
    EXPECT_FLOAT_EQ(screen[0].u, 0.5f / 1024);
    EXPECT_FLOAT_EQ(screen[0].v, 1 + 0.5f / 768);
    EXPECT_EQ(screen[5].v, 0.0f);
    renderer->buffers.screenVertexBuffer->Unlock();

    const Image frame = RenderFrames(*renderer, 2);
    EXPECT_EQ(frame.width, 1024);
}

TEST_F(EffectFilesTest, WithoutTheSpriteEffectTheGameStartsAndDraws)
{
    auto renderer = StartWith(false, nullptr);
    EXPECT_EQ(renderer->effects.spriteEffect, nullptr);
    EXPECT_FALSE(renderer->effects.postUsable);
    EXPECT_FALSE(renderer->effects.mrtUsable);
    EXPECT_TRUE(Logged("Non Fatal Error: Could not load sprite effect: ..\\assets\\shaders\\sprite.fx"));
    EXPECT_TRUE(Logged("Non Fatal Error: Could not load post effect: ..\\assets\\shaders\\post.fx"));
    EXPECT_FALSE(Logged("Post Processing Active"));
    // The sky tiles still cover the top of the view.
    const Image frame = RenderFrames(*renderer, 2);
    const uint8_t* sky = frame.Pixel(500, 20);
    EXPECT_GT(sky[2], sky[0]);
}

TEST_F(EffectFilesTest, ABrokenEffectFileIsLoggedWithItsReasonAndTheGameGoesOn)
{
    auto renderer = StartWith(true, "@technique DifferedShade\n@pass 0 Nowhere Nothing\n");
    EXPECT_EQ(renderer->effects.postEffect, nullptr);
    EXPECT_FALSE(renderer->effects.postUsable);
    EXPECT_TRUE(Logged("Non Fatal Error: Could not load post effect: ..\\assets\\shaders\\post.fx"));
    EXPECT_TRUE(Logged("Effect error: ../assets/shaders/post.fx:2: no vertex shader Nowhere"));
    EXPECT_NE(renderer->effects.spriteEffect, nullptr);
}

// The lighting path runs DifferedShade's five passes; a post.fx without them would leave
// the picture unmade, so it is refused like a broken file and the frame is drawn plain.
TEST_F(EffectFilesTest, APostEffectWithoutTheFiveLightingPassesIsRefused)
{
    std::string fourPasses = kPostEffect;
    fourPasses.erase(fourPasses.find("@pass 4"));
    auto renderer = StartWith(true, fourPasses.c_str());
    EXPECT_EQ(renderer->effects.postEffect, nullptr);
    EXPECT_FALSE(renderer->effects.mrtUsable);
    EXPECT_TRUE(Logged("Effect error: technique DifferedShade missing or with 4 passes"));
    const Image frame = RenderFrames(*renderer, 2);
    const uint8_t* sky = frame.Pixel(500, 20);
    EXPECT_GT(sky[2], sky[0]);
}

// A long run in an effect file is read in one pass: the file is refused or read, and
// the game goes on with it in either place.
TEST_F(EffectFilesTest, ALongRunWhereASamplerIsDeclaredIsReadOrRefusedInEitherFile)
{
    std::ifstream shipped(std::string(SKYMENDER_SOURCE_DIR) + "/assets/shaders/sprite.fx", std::ios::binary);
    const std::string sprite{std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(sprite.empty());
    for (const auto& longRun : kLongRuns) {
        for (const bool inPost : {true, false}) {
            SCOPED_TRACE(std::string(longRun.run) + (inPost ? " in post.fx" : " in sprite.fx"));
            const std::string post = std::string(kPostEffect) + (inPost ? longRun.text : "");
            auto renderer = StartWith(true, post.c_str(), inPost ? sprite : sprite + longRun.text);
            EXPECT_NE(inPost ? renderer->effects.postEffect : renderer->effects.spriteEffect, nullptr);
            const Image frame = RenderFrames(*renderer, 2);
            EXPECT_EQ(frame.width, 1024);
            renderer.reset();
            TearDown();
        }
    }
}

}  // namespace
