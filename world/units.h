#pragma once

// The physics world measures in metres, the game and its files in pixels.
constexpr float kPixelsPerMetre = 100.0f;
constexpr float kMetresPerPixel = 0.01f;
