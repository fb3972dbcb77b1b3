#pragma once

// How the block and line textures are laid out: the renderer maps them by these, the art
// tool draws them by these.
namespace TextureLayout {
// The block texture repeats along u every 240 world pixels.
constexpr float kBlockPixelsPerU = 240.0f;
constexpr float kBlockUPerPixel = 1.0f / kBlockPixelsPerU;
// Its rows along v: the face in six takes, then the goal and stone.
constexpr int kBlockRows = 8;
constexpr float kBlockRowHeight = 1.0f / kBlockRows;
// The line texture: a stroke in eight takes, one per row.
constexpr int kLineRows = 8;

static_assert(kBlockUPerPixel == 0.0041666669f && kBlockRowHeight == 0.125f, "the block texture's mapping moved");
}  // namespace TextureLayout
