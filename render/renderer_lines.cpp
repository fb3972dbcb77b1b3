/*
 * Queues line segments for a later line pass, logging instead when lines are not ready; a polygon
 * outline becomes a closed loop of such segments.
 */
#include "app/log.h"
#include "render/renderer.h"

void Renderer::AddLine(float x1, float y1, float x2, float y2, unsigned colour)
{
    if (!queues.lineReady) {
        gLog.Print(Log::kFile | Log::kScreen, "Tried to draw line but could not");
        return;
    }
    queues.sketchLines.push_back(SketchLine{0, colour, x1, y1, 0.0f, x2, y2, 0.0f});
}

void Renderer::DrawPolygonOutline(const float* points, int count, unsigned colour)
{
    if (!queues.lineReady) {
        gLog.Print(Log::kFile | Log::kScreen, "Tried to draw line but could not");
        return;
    }
    // Each point joins the next and the last wraps to the first, so three points give 0-1, 1-2 and
    // 2-0, and a count of zero adds nothing.
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        AddLine(points[2 * i], points[2 * i + 1], points[2 * j], points[2 * j + 1], colour);
    }
}
