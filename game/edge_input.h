#pragma once

// Scroll input from the arrow keys and the cursor near a screen edge, -100 to 100. Later
// rules override earlier ones: the key towards low, the cursor before the low edge, the
// key towards high, the cursor past the high edge. The cursor's input grows by perUnit
// x 100 for each unit beyond the edge.
inline float EdgeInput(bool lowKey, bool highKey, int position, int lowEdge, int highEdge, float perUnit)
{
    float input = 0.0f;
    if (lowKey)
        input = -100.0f;
    if (position < lowEdge)
        input = static_cast<float>(lowEdge - position) * perUnit * -100.0f;
    if (highKey)
        input = 100.0f;
    if (position > highEdge)
        input = static_cast<float>(position - highEdge) * perUnit * 100.0f;
    return input;
}
