/*
 * The eight respawn points in world pixels, indexed by the game state's checkpointIndex.
 */
#include "game/checkpoints.h"

const Checkpoint kCheckpoints[kCheckpointCount] = {
    {200.0f, 620.0f},  {839.0f, 519.0f},  {3873.0f, 515.0f}, {4497.0f, 479.0f},
    {4741.0f, 555.0f}, {5700.0f, 37.0f},  {6401.0f, 620.0f}, {7151.0f, 499.0f},
};
