#pragma once
// Renderers started in a display preset on hidden windows, on the real OpenGL stack,
// run from build/bin beside build/assets; the log goes to a temporary file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/log.h"
#include "harness/fresh_physics.h"
#include "harness/fresh_renderer.h"
#include "main/window_proc.h"
#include "platform/gfx/device.h"
#include "platform/window.h"
#include "render/quad_vertex.h"
#include "render/renderer.h"

// One file per process: several runs of the suite may share the machine's temporary folder.
inline std::string TempLogPath(const std::string& name)
{
    const std::string file = "skymender_render_" + name + "_" + std::to_string(getpid()) + ".txt";
    return (std::filesystem::temp_directory_path() / file).string();
}

// Opens a fresh log file for the test.
inline void OpenLog(const std::string& path)
{
    gLog.logFile.close();
    gLog.screenLines.clear();
    std::string reason;
    ASSERT_TRUE(gLog.Init(reason, path.c_str())) << reason;
}

inline std::vector<std::string> LogMessages(const std::string& path)
{
    std::vector<std::string> messages;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        messages.push_back(line.substr(line.find(' ') + 1));  // without the time stamp
    return messages;
}

// A renderer of its own (the game's renderer is the global; tests make as many as they
// need), released with its device at the end of the test.
inline std::unique_ptr<Renderer> StartRenderer(const DisplayPreset& preset)
{
    auto renderer = std::make_unique<Renderer>();
    EXPECT_TRUE(renderer->Init(nullptr, SW_HIDE, WindowProc, preset)) << renderer->failureReason;
    return renderer;
}

// The game's renderer in a preset (1024 x 768 unless a test picks another), started once
// per test program and kept for the tests after; another preset gets a new renderer.
inline void StartGameRenderer(const DisplayPreset& preset = kPreset4By3)
{
    const D3DPRESENT_PARAMETERS& running = gRenderer.presentParameters;
    if (gRenderer.device != nullptr && running.BackBufferWidth == preset.width &&
        running.BackBufferHeight == preset.height && running.Windowed == preset.windowed)
        return;
    ASSERT_TRUE(harness::RestartGameRenderer(preset)) << gRenderer.failureReason;
}

// Runs a pass with the game renderer's device recording and returns its draws.
template <typename Pass>
std::vector<GfxDevice::DrawRecord> RecordedDraws(Pass pass)
{
    gRenderer.device->RecordDraws(true);
    pass();
    std::vector<GfxDevice::DrawRecord> draws = gRenderer.device->Draws();
    gRenderer.device->RecordDraws(false);
    return draws;
}

// The quad vertices one draw took from the quad buffer.
inline std::vector<QuadVertex> QuadVerticesOf(const GfxDevice::DrawRecord& draw)
{
    std::vector<QuadVertex> vertices(draw.vertexBytes.size() / sizeof(QuadVertex));
    // A draw of no vertices has no bytes to copy, and memcpy takes no null pointer.
    if (!vertices.empty())
        std::memcpy(vertices.data(), draw.vertexBytes.data(), vertices.size() * sizeof(QuadVertex));
    return vertices;
}

// Renders frames and returns the last one as presented. The frame runs the camera
// and the block outlines, which need the game's physics world.
inline Image RenderFrames(Renderer& renderer, int frames)
{
    if (gPhysics.world == nullptr)
        harness::RebuildPhysics();
    Image image;
    renderer.device->MakeCurrent();
    for (int i = 0; i < frames; ++i) {
        if (i == frames - 1)
            renderer.device->CaptureNextPresent(&image);
        renderer.Render();
    }
    return image;
}

// 0xAARRGGBB of a pixel of an image.
inline uint32_t PixelAt(const Image& image, int x, int y)
{
    const uint8_t* p = image.Pixel(x, y);
    return static_cast<uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
}

// What a frame that draws nothing shows: the back buffer's clear colour, or with the
// lighting on the G-buffer's albedo fill, unlit.
constexpr uint32_t kClearColour = 0xFFD3E6A8;
constexpr uint32_t kAlbedoFill = 0xFF4B96DB;

// Whether the pixel shows the colour word 0x00BBGGRR as lit by a texture: every
// channel the same share of the colour's, between 65 % and 105 %.
inline ::testing::AssertionResult ShowsColour(const Image& image, int x, int y, uint32_t colour)
{
    const uint8_t* p = image.Pixel(x, y);
    const float want[3] = {static_cast<float>(colour & 0xFF), static_cast<float>((colour >> 8) & 0xFF),
                           static_cast<float>((colour >> 16) & 0xFF)};
    const float share = (p[0] + p[1] + p[2]) / (want[0] + want[1] + want[2]);
    bool close = share > 0.65f && share < 1.05f;
    for (int c = 0; c < 3; ++c)
        close = close && std::fabs(p[c] - want[c] * share) < 20.0f;
    if (close)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << ", " << int(p[1])
                                         << ", " << int(p[2]) << "; wanted a shade of " << want[0] << ", "
                                         << want[1] << ", " << want[2];
}

// Pip's orange body or his lighter belly.
inline bool ShowsPip(const Image& image, int x, int y)
{
    const uint8_t* p = image.Pixel(x, y);
    return p[0] > 220 && p[1] > 140 && p[2] < 150;
}
