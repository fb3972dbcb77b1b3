#pragma once

// One outline vertex of a block, in block-local pixels.
struct BoundPoint {
    float x;
    float y;
};
