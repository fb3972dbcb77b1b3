// Sound files opened and played through the game's sound path, on OpenAL Soft's null
// driver: the CPU each MiB of file takes, for files that give little sound for their
// size (runs of empty packets, another stream's empty pages, many links each with a
// decoder to build) at 1, 4 and 32 MiB, beside the game's own music. A reader whose work
// is linear in the file keeps each figure flat from 1 to 32 MiB. Runs from build/bin
// beside build/assets, like the game.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "harness/hostile_sounds.h"
#include "ogg_writer.h"

namespace {

namespace fs = std::filesystem;

enum Shape { kGameMusic, kEmptyPackets, kOtherStreamsTail, kManyLinks };

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Links of a tenth of a second of a tone, at two qualities in turn, so that each link's
// headers differ from those before and its decoder is built anew.
std::string ManyLinks(size_t bytes, const fs::path& folder)
{
    constexpr int kRate = 44100;
    std::vector<float> tone(kRate / 10);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / kRate);
    std::string links[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path path = folder / ("link" + std::to_string(i) + ".ogg");
        std::string error;
        WriteOgg(path.string(), kRate, {tone}, i == 0 ? 0.2f : 0.8f, &error);
        links[i] = ReadBytes(path);
    }
    std::string file;
    for (int i = 0; file.size() + links[i % 2].size() <= bytes; ++i)
        file += links[i % 2];
    return file;
}

std::string MakeFile(Shape shape, size_t bytes, const fs::path& folder)
{
    switch (shape) {
    case kGameMusic:
        return ReadBytes("../assets/sounds/PSM_Ambient_v1.ogg");
    case kEmptyPackets:
        return testsound::EmptyPackets(bytes);
    case kOtherStreamsTail:
        return testsound::OtherStreamsTail(bytes);
    case kManyLinks:
        return ManyLinks(bytes, folder);
    }
    return "";
}

// Opens the file as an effect, starts it and fills buffers until nothing is left of it;
// the device opens and closes outside the time.
void PlayOnce(benchmark::State& state, const std::string& path)
{
    state.PauseTiming();
    SoundManager sound;
    if (!sound.Init())
        std::abort();
    state.ResumeTiming();
    const int effect = sound.OpenEffect(path.c_str());
    if (effect < 0)
        std::abort();
    sound.Restart(effect, false);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    SoundManager::StreamInfo& stream = *sound.streams.at(static_cast<unsigned>(effect));
    while (sound.FillBuffer(stream, buffer)) {
    }
    alDeleteBuffers(1, &buffer);
    state.PauseTiming();
    sound.Release();
    state.ResumeTiming();
}

void PlaySound(benchmark::State& state)
{
    const auto shape = static_cast<Shape>(state.range(0));
    const fs::path folder = fs::temp_directory_path() / ("sound_benchmark_" + std::to_string(getpid()));
    fs::create_directories(folder);
    // The largest file the game plays is 32 MiB.
    const size_t size = std::min(static_cast<size_t>(state.range(1)) << 20, SoundManager::kMaxFileBytes);
    const std::string bytes = MakeFile(shape, size, folder);
    const fs::path path = folder / "sound.ogg";
    std::ofstream(path, std::ios::binary) << bytes;
    for (auto _ : state)
        PlayOnce(state, path.string());
    const double mib = static_cast<double>(bytes.size()) / (1 << 20);
    state.counters["MiB"] = mib;
    state.counters["CPU_s_per_MiB"] =
        benchmark::Counter(mib * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(PlaySound)
    ->ArgNames({"shape", "MiB"})
    ->Args({kGameMusic, 1})
    ->ArgsProduct({{kEmptyPackets, kOtherStreamsTail, kManyLinks}, {1, 4, 32}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
