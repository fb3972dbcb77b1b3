/*
 * Places the comet k short of its end on x and k/3 on y, where k = 10000/(0.1t + 22) shrinks with
 * elapsed time: 454.5 at t = 0, 100 at t = 780.
 */
#include "game/comet.h"

#include "app/timer.h"

Comet::Comet(float endX, float endY) : x(endX), y(endY), endX(endX), endY(endY), start(Timer::Now())
{
    Update();
}

void Comet::Update()
{
    const float t = static_cast<float>(gTimer.ElapsedSince(start));
    const float k = 10000.0f / (0.1f * t + 22.0f);
    x = endX - k;
    y = endY - k * 0.33333334f;
}
