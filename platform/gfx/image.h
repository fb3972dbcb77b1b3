#pragma once
// RGBA8 images, rows from the top, and their PNG files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width x height x 4 bytes, top row first

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Picture files above this size are refused unread: the largest shipped picture is
// 121 KB, and a full-screen one (1920 x 1080) stored with no compression at all fits twice.
constexpr size_t kMaxPngFileBytes = 16 << 20;

// Reads any PNG as RGBA8. False with a reason in error when the file is missing, not a
// regular file, larger than kMaxPngFileBytes, bad, or larger than 4096 pixels on a
// side; missing, if given, then tells whether there was no file at all.
bool LoadPng(const std::string& path, Image* image, std::string* error, bool* missing = nullptr);
// Writes an RGBA8 PNG. False with a reason in error when it cannot be written.
bool SavePng(const std::string& path, const Image& image, std::string* error);
