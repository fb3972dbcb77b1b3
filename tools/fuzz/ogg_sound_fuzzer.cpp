// libFuzzer target: any bytes as an Ogg Vorbis file, opened and played by the sound
// manager on OpenAL Soft's null driver, as music and as an effect.
// Build with clang: cmake -S . -B build-fuzz -DSKYMENDER_FUZZ=ON (CC=clang CXX=clang++).
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/sound_manager.h"
#include "tools/fuzz/fault.h"
#include "tools/fuzz/game_folder.h"
#include "tools/fuzz/input_length.h"
#include "tools/fuzz/sound_play.h"

namespace {

// Opening and closing the device takes a quarter of a second: the manager keeps the
// streams of this many inputs, each under a name of its own, before it starts afresh.
// Each input takes two of the device's 256 sources.
constexpr int kInputsPerDevice = 128;

// What a sound file costs is bounded, not only its size: a file under the size cap whose
// codebooks took libvorbis 1.1 GB passed libFuzzer's default limit of 2 GB. The fuzzer
// itself levels off near 400 MB (the address sanitizer keeps 256 MB of freed memory).
constexpr const char* kRssLimitFlag = "-rss_limit_mb=768";

SoundManager gSound;
int gInputs = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzfolder::DefaultFlags({fuzzfolder::MaxLenFlag(SoundManager::kMaxFileBytes), kRssLimitFlag}, argc, argv);
    fuzzfolder::WorkInTemporaryGameFolder();
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("ALSOFT_LOGLEVEL", "0", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (gInputs++ % kInputsPerDevice == 0) {
        gSound.Release();
        if (!gSound.Init()) {
            std::fprintf(stderr, "No OpenAL device for the fuzzer\n");
            std::exit(1);
        }
    }
    const std::string path = "fuzz" + std::to_string(gInputs % kInputsPerDevice) + ".ogg";
    fuzzfolder::WriteInput(path, data, size);
    fuzzfolder::AbortOnFault(soundfuzz::PlayBothWays(gSound, path).fault);
    return 0;
}
