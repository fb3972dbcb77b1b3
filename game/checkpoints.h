#pragma once

// Where the hero is put back after falling out of the level, in world pixels.
struct Checkpoint {
    float x, y;
};

constexpr int kCheckpointCount = 8;
extern const Checkpoint kCheckpoints[kCheckpointCount];
