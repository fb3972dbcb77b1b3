// libFuzzer target: any bytes as a PNG picture, loaded into a texture by the graphics
// device on the real OpenGL stack, as the renderer loads its pictures.
// Build with clang: cmake -S . -B build-fuzz -DSKYMENDER_FUZZ=ON (CC=clang CXX=clang++).
#include <cstdint>
#include <memory>

#include "platform/gfx/image.h"
#include "tools/fuzz/fault.h"
#include "tools/fuzz/game_folder.h"
#include "tools/fuzz/hidden_device.h"
#include "tools/fuzz/input_length.h"
#include "tools/fuzz/picture_play.h"

namespace {

// The device keeps every texture it makes until it goes: a new one after this many pixels.
constexpr long kPixelsPerDevice = 16L << 20;

std::unique_ptr<fuzzdevice::HiddenDevice> gDevice;
long gPixels = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzfolder::InputsUpTo(kMaxPngFileBytes, argc, argv);
    fuzzfolder::WorkInTemporaryGameFolder();
    gDevice = std::make_unique<fuzzdevice::HiddenDevice>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfolder::WriteInput("fuzz.png", data, size);
    const picturefuzz::Outcome outcome = picturefuzz::LoadTexture(gDevice->get(), "fuzz.png");
    fuzzfolder::AbortOnFault(outcome.fault);
    gPixels += outcome.pixels;
    if (gPixels > kPixelsPerDevice) {
        gDevice->Renew();
        gPixels = 0;
    }
    return 0;
}
