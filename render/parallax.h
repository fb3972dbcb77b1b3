#pragma once
#include <cstddef>

// Where a parallax tile set stands for a camera position: its first visible tile and
// the offset of the whole set. At camera x 0 the offset is 0; at the camera maximum the
// set's last tile ends at x 8192, the level's right end, so a set of fewer tiles moves
// more slowly. A set of more than 8 tiles moves faster than the level (negative offset).
struct ParallaxPlacement {
    int firstTile;
    float offset;
};

// tiles must be at least 1.
ParallaxPlacement PlaceTileSet(size_t tiles, float cameraX, float cameraMaxX);
