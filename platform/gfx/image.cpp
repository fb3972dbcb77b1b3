#include "platform/gfx/image.h"

#include <png.h>

#include <cstring>
#include <string>

namespace {

// Wider or taller than any texture a device takes: refused before the pixels are
// allocated, so a damaged header cannot ask for gigabytes.
constexpr png_uint_32 kMaxSide = 16384;

}  // namespace

bool LoadPng(const std::string& path, Image* image, std::string* error)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        *error = png.message;
        png_image_free(&png);
        return false;
    }
    if (png.width > kMaxSide || png.height > kMaxSide) {
        *error = "image too large: " + std::to_string(png.width) + " x " + std::to_string(png.height);
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    Image loaded(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, loaded.rgba.data(), 0, nullptr)) {
        *error = png.message;
        png_image_free(&png);
        return false;
    }
    *image = std::move(loaded);
    return true;
}

bool SavePng(const std::string& path, const Image& image, std::string* error)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr)) {
        *error = png.message;
        return false;
    }
    return true;
}
