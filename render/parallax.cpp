/*
 * Places a parallax tile set from the camera's x and maximum.
 */
#include "render/parallax.h"

ParallaxPlacement PlaceTileSet(size_t tiles, float cameraX, float cameraMaxX)
{
    const float u = cameraX * 0.0001220703125f;  // camera x / 8192
    const float r = cameraX / cameraMaxX;
    const int count = static_cast<int>(tiles);
    // 4 tiles at the camera maximum: offset (8 − 4) × 1024 = 4096.
    return {static_cast<int>(static_cast<float>(count - 1) * u), static_cast<float>(8 - count) * r * 1024.0f};
}
