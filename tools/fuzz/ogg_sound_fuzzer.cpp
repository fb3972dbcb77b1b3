// libFuzzer target: any bytes as an Ogg Vorbis file, opened by the sound manager on
// OpenAL Soft's null driver as music and as an effect, played to its end, started over
// and played to its end again, as the game loops it.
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
// the device's sources and may keep two streams the reader lets play, some 7 MB under
// the address sanitizer when they cost all it allows: 128 such inputs took the fuzzer to
// 1.1 GB, 32 to 440 MB.
constexpr int kInputsPerDevice = 32;

// What a sound file costs is bounded, not only its size. Fuzzing takes some 200 MB
// (250 MB after 20 minutes, as the corpus grows), and 440 MB when every input it keeps
// costs all the reader allows; a file of residue tables it refuses would take it past
// 1 GB. libFuzzer's default of 2 GB once let a file whose codebooks took 1.1 GB pass.
constexpr const char* kRssLimitFlag = "-rss_limit_mb=640";
// So is the time: the reader's work is linear in the file, and the costliest file of
// the largest size (32 MiB of empty packets, played twice) takes some 11 s here, while a
// 4 MB tail of another stream's pages held vorbisfile's open for over a minute.
constexpr const char* kTimeoutFlag = "-timeout=25";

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
    fuzzfolder::DefaultFlags({fuzzfolder::MaxLenFlag(SoundManager::kMaxFileBytes), kRssLimitFlag, kTimeoutFlag},
                             argc, argv);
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
