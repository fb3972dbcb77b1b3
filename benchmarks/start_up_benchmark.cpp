// Start-up on llvmpipe: from a fresh process to its first presented frame, the game's
// renderer with every texture against a bare SDL + OpenGL 3.3 window that loads
// nothing, side by side, with the peak resident memory of each. Each repetition is a
// forked child, so every start is cold in the same way. Runs from build/bin beside
// build/assets, like the game.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "game/game_state.h"
#include "main/window_proc.h"
#include "menu/menu.h"
#include "platform/window.h"
#include "render/renderer.h"
#include "world/physics.h"

namespace {

// The game up to its first frame: renderer, physics, the default map, the main menu.
int StartGame(const DisplayPreset& preset, int frames)
{
    if (!gRenderer.Init(nullptr, SW_HIDE, WindowProc, preset))
        return 1;
    gPhysics.Init();
    gGameState.BuildDefaultMap();
    gMenu.Init();
    gMenu.Open(Menu::kMainMenu);
    for (int i = 0; i < frames; ++i)
        gRenderer.Render();
    return 0;
}

// A window of the same size with a core context, one shader draw and one present.
int StartBareWindow(const DisplayPreset& preset, int)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window =
        SDL_CreateWindow("bare", 0, 0, preset.width, preset.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr || SDL_GL_CreateContext(window) == nullptr)
        return 1;
    const char* vertexText = "#version 330 core\nvoid main() { gl_Position = vec4(vec2(gl_VertexID % 2, gl_VertexID / 2) * 4.0 - 1.0, 0.0, 1.0); }\n";
    const char* fragmentText = "#version 330 core\nout vec4 colour;\nvoid main() { colour = vec4(0.3, 0.6, 0.9, 1.0); }\n";
    const GLuint program = glCreateProgram();
    for (const auto& [stage, text] : {std::pair{GL_VERTEX_SHADER, vertexText}, {GL_FRAGMENT_SHADER, fragmentText}}) {
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    SDL_GL_SwapWindow(window);
    glFinish();
    return 0;
}

// Forks a child that runs start and leaves at once; the time is the whole child's, the
// counter its peak resident memory.
void RunChildren(benchmark::State& state, int (*start)(const DisplayPreset&, int), const DisplayPreset& preset,
                 int frames)
{
    double peakMiB = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0)
            _exit(start(preset, frames));
        int status = 0;
        rusage usage = {};
        wait4(child, &status, 0, &usage);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child failed to start");
            return;
        }
        state.SetIterationTime(elapsed.count());
        peakMiB += static_cast<double>(usage.ru_maxrss) / 1024.0;
        cpuMs += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
    }
    // CPU time of all the child's threads (the driver's too): steadier than the clock
    // on a busy machine.
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["peak_MiB"] = benchmark::Counter(peakMiB, benchmark::Counter::kAvgIterations);
}

void BM_FirstFrame(benchmark::State& state, int (*start)(const DisplayPreset&, int), const DisplayPreset* preset)
{
    RunChildren(state, start, *preset, 1);
}

// The running game's memory once the first frames have drawn every pass.
void BM_SixtyFrames(benchmark::State& state, const DisplayPreset* preset)
{
    RunChildren(state, StartGame, *preset, 60);
}

BENCHMARK_CAPTURE(BM_FirstFrame, bare_1024x768, StartBareWindow, &kPreset4By3)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_FirstFrame, game_1024x768, StartGame, &kPreset4By3)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_FirstFrame, bare_1920x1080, StartBareWindow, &kPresetWide)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_FirstFrame, game_1920x1080, StartGame, &kPresetWide)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_SixtyFrames, game_1024x768, &kPreset4By3)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
