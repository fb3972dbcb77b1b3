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

// Opening and closing the device is slow: the manager keeps the streams of this many
// inputs, each under a name of its own, before it starts afresh. Each input takes two of
// the device's sources and may keep two streams the header check lets pass, some 7 MB
// under the address sanitizer when they cost all it allows: 128 such inputs took the
// fuzzer to 1.1 GB, 32 to 440 MB.
constexpr int kInputsPerDevice = 32;

// What a sound file costs is bounded, not only its size. Fuzzing takes some 200 MB
// (250 MB after 20 minutes, as the corpus grows), and 440 MB when every input it keeps
// costs all the header check allows; a file of residue tables that the check refuses
// takes it past 1 GB as it first plays. libFuzzer's default of 2 GB once let a file
// whose codebooks took 1.1 GB pass.
constexpr const char* kRssLimitFlag = "-rss_limit_mb=640";

SoundManager gSound;
int gInputs = 0;

}  // namespace

// The address sanitizer keeps freed memory back to catch its later use, 256 MB by
// default: a quarter of that leaves the memory limit room to tell a costly file from
// what the fuzzer keeps. ASAN_OPTIONS overrides it.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=64";
}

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
