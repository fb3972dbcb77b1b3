#pragma once

// A picture of width x height scaled to fit an area of areaWidth x areaHeight, keeping
// its shape, centred: where a full-screen back buffer lands on a larger desktop.
struct FitRect {
    int x, y, width, height;
};

inline FitRect FitInto(int width, int height, int areaWidth, int areaHeight)
{
    if (width <= 0 || height <= 0)
        return {0, 0, areaWidth, areaHeight};
    // Whichever side fills the area first decides the scale.
    FitRect rect = {0, 0, areaWidth, areaHeight};
    if (static_cast<long long>(areaWidth) * height > static_cast<long long>(areaHeight) * width)
        rect.width = static_cast<int>(static_cast<long long>(areaHeight) * width / height);
    else
        rect.height = static_cast<int>(static_cast<long long>(areaWidth) * height / width);
    rect.x = (areaWidth - rect.width) / 2;
    rect.y = (areaHeight - rect.height) / 2;
    return rect;
}
