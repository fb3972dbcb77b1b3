// Sound files opened and played through the game's sound path, on OpenAL Soft's null
// driver. Runs from build/bin beside build/assets, like the game; sound files named on
// the command line are played too.
//
// First a table, a line for each file named and each of the shapes below, of process
// CPU (the decoder-build thread's included) as the file plays as an effect:
// - open ms: OpenEffect, which reads up to the first link's decoder and builds it;
// - start ms: Restart, which fills the source's whole queue at once;
// - fills, worst ms, mean ms: each FillBuffer after that, at least one, up to the
//   file's end, to 2,000 fills, or to half a second of CPU since the open, whichever
//   comes first;
// - sound s: the sound the start and the fills handed over, silence included, since
//   a fill that runs out of work hands over a whole buffer all the same;
// - ms/s and ms/1k units: all of that CPU, open included, for each second of it, and
//   for each 1,000 units of the reader's work (WorkDone).
// The reader charges its work fairly when ms/1k units stays within 4 times from the
// cheapest sound to the costliest.
//
// Then the timed benchmark: the CPU each MiB of file takes, for files that give little
// sound for their size (runs of empty packets, another stream's empty pages, many links
// each with a decoder to build) at 1, 4 and 32 MiB, beside the game's own music. A
// reader whose work is linear in the file keeps each figure flat from 1 to 32 MiB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "audio/sound_manager.h"
#include "harness/hostile_sounds.h"
#include "harness/sound_work_shapes.h"
#include "ogg_writer.h"

namespace {

namespace fs = std::filesystem;

enum Shape { kGameMusic, kEmptyPackets, kOtherStreamsTail, kManyLinks };

// A table's play stops here, so that a file of endless silence ends, and the run stays
// short while one fill can still cost seconds.
constexpr int kMostFills = 2000;
constexpr double kMostCpuMs = 500;

fs::path ScratchFolder()
{
    const fs::path folder = fs::temp_directory_path() / ("sound_benchmark_" + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder;
}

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

// What one play of a file took: CPU milliseconds, the sound it handed over and the
// reader's work.
struct Play {
    bool opened = false;
    double openMs = 0;
    double startMs = 0;
    int fills = 0;  // after the start, one at least
    double fillsMs = 0;
    double worstFillMs = 0;
    double soundSeconds = 0;
    long long work = 0;
};

double CpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The seconds of sound the stream last put in the buffer.
double SecondsIn(ALuint buffer, const SoundManager::StreamInfo& stream)
{
    ALint bytes = 0;
    alGetBufferi(buffer, AL_SIZE, &bytes);
    return static_cast<double>(bytes) / (2.0 * stream.info->channels) / static_cast<double>(stream.info->rate);
}

// Opens the file as an effect, starts it and fills buffers until nothing is left of it
// or the caps are met, each step timed on its own; the device opens and closes untimed.
Play PlayTimed(const std::string& path)
{
    SoundManager sound;
    if (!sound.Init())
        std::abort();
    Play play;
    const double opening = CpuMs();
    const int effect = sound.OpenEffect(path.c_str());
    play.openMs = CpuMs() - opening;
    play.opened = effect >= 0;
    if (play.opened) {
        SoundManager::StreamInfo& stream = *sound.streams.at(static_cast<unsigned>(effect));
        const double starting = CpuMs();
        sound.Restart(effect, false);
        play.startMs = CpuMs() - starting;
        // The null driver's mixer would play it on another thread, in the process's CPU.
        alSourceStop(stream.source);
        for (const ALuint queued : stream.buffers)
            play.soundSeconds += SecondsIn(queued, stream);
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        bool filled = true;
        do {
            const double filling = CpuMs();
            filled = sound.FillBuffer(stream, buffer);
            const double ms = CpuMs() - filling;
            ++play.fills;
            play.fillsMs += ms;
            play.worstFillMs = std::max(play.worstFillMs, ms);
            if (filled)
                play.soundSeconds += SecondsIn(buffer, stream);
        } while (filled && play.fills < kMostFills && CpuMs() - opening < kMostCpuMs);
        alDeleteBuffers(1, &buffer);
        play.work = stream.file.WorkDone();
    }
    sound.Release();
    return play;
}

// The milliseconds for each unit, or "-" where there are none.
std::string PerUnit(double ms, double units)
{
    if (units <= 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", ms / units);
    return text;
}

void PrintRow(const std::string& name, const std::string& path)
{
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    const auto bytes = static_cast<unsigned long long>(error ? 0 : size);
    const Play play = PlayTimed(path);
    if (!play.opened) {
        std::printf("%-40s %9llu %9.2f  does not play\n", name.c_str(), bytes, play.openMs);
        return;
    }
    const double totalMs = play.openMs + play.startMs + play.fillsMs;
    std::printf("%-40s %9llu %9.2f %9.2f %6d %9.2f %9.3f %8.2f %9s %11lld %11s\n", name.c_str(), bytes, play.openMs,
                play.startMs, play.fills, play.worstFillMs, play.fillsMs / play.fills, play.soundSeconds,
                PerUnit(totalMs, play.soundSeconds).c_str(), play.work,
                PerUnit(totalMs, static_cast<double>(play.work) / 1000).c_str());
}

// The files named, then the shapes, each played once.
void PrintTable(const std::vector<std::string>& files)
{
    const fs::path folder = ScratchFolder();
    // The tests' shapes of work, then the chains at other sizes, one link of the build
    // chain (the cost of one build) and many links of real sound.
    std::vector<std::pair<std::string, std::function<std::string()>>> shapes;
    for (const testsound::WorkShape& shape : testsound::WorkShapes("../assets/sounds/PSM_Ambient_v1.ogg"))
        shapes.emplace_back(shape.name, shape.make);
    for (const size_t kb : {2, 640}) {
        shapes.emplace_back("floor 0 links, " + std::to_string(kb) + " KB",
                            [kb] { return testsound::Floor0Chain(kb << 10); });
        shapes.emplace_back("build links, " + std::to_string(kb) + " KB",
                            [kb] { return testsound::BuildChain(kb << 10); });
    }
    shapes.emplace_back("one build link", [] { return testsound::BuildLink(); });
    shapes.emplace_back("many links of sound, 1 MiB", [&] { return MakeFile(kManyLinks, 1 << 20, folder); });

    std::printf("%-40s %9s %9s %9s %6s %9s %9s %8s %9s %11s %11s\n", "sound", "bytes", "open ms", "start ms", "fills",
                "worst ms", "mean ms", "sound s", "ms/s", "units", "ms/1k units");
    for (const std::string& file : files)
        PrintRow(file, file);
    const fs::path path = folder / "shape.ogg";
    for (const auto& [name, make] : shapes) {
        std::ofstream(path, std::ios::binary) << make();
        PrintRow(name, path.string());
    }
    std::fflush(stdout);
    fs::remove_all(folder);
}

void PlaySound(benchmark::State& state)
{
    const auto shape = static_cast<Shape>(state.range(0));
    const fs::path folder = ScratchFolder();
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
    // What the benchmark's own flags leave are sound files to play in the table.
    PrintTable(std::vector<std::string>(argv + 1, argv + argc));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
