#pragma once
#include <cstdint>

// A sprite drifting in towards its end point, ever slower. The game state can hold one;
// no level puts one up.
class Comet {
public:
    Comet(float endX, float endY);

    // Per frame: the position for the time since it appeared.
    void Update();
    float GetX() const { return x; }
    float GetY() const { return y; }

    float x, y;
    float endX, endY;
    int64_t start;
};
