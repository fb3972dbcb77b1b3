#include "platform/gfx/image.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/regular_file.h"

namespace {

// Wider or taller than any picture the game draws (the widest screen is 1920 pixels):
// refused from the header, before the pixels are allocated.
constexpr png_uint_32 kMaxSide = 4096;
// No chunk the game reads comes near this; libpng allocates what a chunk's length claims
// before it reads the chunk, so a damaged length could otherwise ask for 2 GiB.
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;
// Text, calibration and suggested-palette chunks never change the pixels: skipped
// unread.
constexpr png_byte kUnreadChunks[] = "tEXt\0zTXt\0iTXt\0pCAL\0sPLT\0sCAL\0eXIf\0iCCP\0hIST\0tIME\0pHYs\0oFFs";

// The error, after the warning that explains it if there was one (libpng warns "Image
// width exceeds user limit" and then fails with "Invalid IHDR data").
void OnPngError(png_structp png, png_const_charp message)
{
    std::string& reason = *static_cast<std::string*>(png_get_error_ptr(png));
    reason = reason.empty() ? message : std::string(message) + ": " + reason;
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports an error by jumping back here; everything that outlives the jump lives
// in the caller's objects.
bool Decode(png_structp png, png_infop info, std::FILE* file, Image* image, std::vector<png_bytep>* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnreadChunks, sizeof kUnreadChunks / 5);
    png_read_info(png, info);

    // Whatever the file holds becomes 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    *image = Image(static_cast<int>(png_get_image_width(png, info)), static_cast<int>(png_get_image_height(png, info)));
    rows->resize(static_cast<size_t>(image->height));
    for (int y = 0; y < image->height; ++y)
        (*rows)[static_cast<size_t>(y)] = image->Pixel(0, y);
    png_read_image(png, rows->data());
    return true;
}

}  // namespace

bool LoadPng(const std::string& path, Image* image, std::string* error, bool* missing)
{
    std::FILE* opened = nullptr;
    const FileStatus status = OpenRegularFile(path, kMaxPngFileBytes, opened, *error);
    if (missing != nullptr)
        *missing = status == FileStatus::kMissing;
    if (status != FileStatus::kOpened) {
        *error = path + ": " + *error;
        return false;
    }
    const std::unique_ptr<std::FILE, FileCloser> file(opened);
    std::string reason;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        *error = "out of memory";
        return false;
    }
    Image loaded;
    std::vector<png_bytep> rows;
    const bool read = Decode(png, info, file.get(), &loaded, &rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (read)
        *image = std::move(loaded);
    else
        *error = reason;
    return read;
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
