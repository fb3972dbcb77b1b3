// libFuzzer target: any bytes as an effect file, loaded by the graphics device on the real
// OpenGL stack (Mesa compiles the shaders), then every pass of it run.
// Build with clang: cmake -S . -B build-fuzz -DSKYMENDER_FUZZ=ON (CC=clang CXX=clang++).
#include <cstdint>
#include <memory>

#include "platform/gfx/effect.h"
#include "tools/fuzz/effect_play.h"
#include "tools/fuzz/fault.h"
#include "tools/fuzz/game_folder.h"
#include "tools/fuzz/hidden_device.h"
#include "tools/fuzz/input_length.h"

namespace {

// The device keeps every effect it loads until it goes.
constexpr int kEffectsPerDevice = 200;

std::unique_ptr<fuzzdevice::HiddenDevice> gDevice;
int gLoaded = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzfolder::InputsUpTo(GfxEffect::kMaxFileBytes, argc, argv);
    fuzzfolder::WorkInTemporaryGameFolder();
    gDevice = std::make_unique<fuzzdevice::HiddenDevice>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfolder::WriteInput("fuzz.fx", data, size);
    const effectfuzz::Outcome outcome = effectfuzz::LoadAndRun(gDevice->get(), "fuzz.fx");
    fuzzfolder::AbortOnFault(outcome.fault);
    if (outcome.loaded && ++gLoaded % kEffectsPerDevice == 0)
        gDevice->Renew();
    return 0;
}
