/*
 * Paints anti-aliased shapes into a float RGBA canvas and turns it into an 8-bit image. Each shape
 * routine builds a signed-distance function and a bounding box and hands them to Shape. Shape
 * samples pixel centres and blends them through Blend's straight-alpha over. ToImage bleeds colour
 * into transparent pixels before quantising. Noise gives hashed value noise, and ReliefMaps
 * derives depth and normal canvases from a picture's alpha.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

Colour Rgb(uint32_t rgb, float alpha)
{
    // Bytes come from bits 16, 8 and 0, so 0xFF8000 gives r 1, g about 0.502, b 0.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

Colour Mix(const Colour& a, const Colour& b, float t)
{
    // Linear per channel, alpha included; t is not clamped, so values outside 0..1 extrapolate.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Every pixel starts fully transparent black, so the first shapes blend over nothing.
Canvas::Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, Colour{0, 0, 0, 0}) {}

void Canvas::Blend(int x, int y, const Colour& c, float coverage)
{
    // Points outside the canvas are ignored, so shapes may run past the edges.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    Colour& d = pixels[static_cast<size_t>(y) * width + x];
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    // Straight-alpha over: the result alpha is a + dst.a(1 - a), and colours are weighted by their
    // alphas and divided back by it; e.g. half-alpha red over opaque blue gives alpha 1, r 0.5, b
    // 0.5.
    const float out = a + d.a * (1 - a);
    // Both are transparent, so there is nothing to add, and the division by out would divide by
    // zero.
    if (out <= 0.0f)
        return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
}

void Canvas::Shape(const std::function<float(float, float)>& distance, const std::function<Colour(float, float)>& paint,
                   int x0, int y0, int x1, int y1)
{
    // The box is clipped to the canvas so the loops only touch stored pixels.
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(width, x1);
    y1 = std::min(height, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float px = x + 0.5f;
            const float py = y + 0.5f;
            // Coverage falls linearly from 1 at distance -0.5 to 0 at +0.5, which is the one-pixel
            // soft edge; e.g. distance 0.2 gives 0.3.
            const float coverage = std::clamp(0.5f - distance(px, py), 0.0f, 1.0f);
            // Pixels wholly outside skip the paint callback.
            if (coverage > 0.0f)
                Blend(x, y, paint(px, py), coverage);
        }
}

void Canvas::Circle(float cx, float cy, float r, const Colour& colour)
{
    Ellipse(cx, cy, r, r, colour);
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, const Colour& colour)
{
    // The distance in unit-circle space is scaled by the smaller radius to read as pixels; this is
    // exact for a circle and only approximate for a stretched ellipse. The box is padded by 2 and
    // 3 pixels so the soft edge survives the truncation to int.
    const float scale = std::min(rx, ry);
    Shape([=](float x, float y) {
              const float dx = (x - cx) / rx, dy = (y - cy) / ry;
              return (std::sqrt(dx * dx + dy * dy) - 1.0f) * scale;
          },
          [=](float, float) { return colour; }, static_cast<int>(cx - rx - 2), static_cast<int>(cy - ry - 2),
          static_cast<int>(cx + rx + 3), static_cast<int>(cy + ry + 3));
}

void Canvas::RoundRect(float x0, float y0, float x1, float y1, float radius, const Colour& colour)
{
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // hx and hy are the half sizes of the inner rectangle whose corners are rounded by radius. The
    // distance is the length of the part of q outside it, or its negative depth inside, minus
    // radius.
    const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    Shape([=](float x, float y) {
              const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
              const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
              return outside + std::min(std::max(qx, qy), 0.0f) - radius;
          },
          [=](float, float) { return colour; }, static_cast<int>(x0 - 2), static_cast<int>(y0 - 2),
          static_cast<int>(x1 + 3), static_cast<int>(y1 + 3));
}

void Canvas::Line(float x0, float y0, float x1, float y1, float lineWidth, const Colour& colour)
{
    const float dx = x1 - x0, dy = y1 - y0;
    // A floor on the squared length keeps a zero-length line from dividing by zero; t is then 0,
    // so it draws a disc of radius r.
    const float length2 = std::max(dx * dx + dy * dy, 1e-6f);
    const float r = lineWidth / 2;
    Shape([=](float x, float y) {
              // t is the point's projection on the segment clamped to its ends, which gives the
              // line round caps.
              const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0f, 1.0f);
              return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - r;
          },
          [=](float, float) { return colour; }, static_cast<int>(std::min(x0, x1) - r - 2),
          static_cast<int>(std::min(y0, y1) - r - 2), static_cast<int>(std::max(x0, x1) + r + 3),
          static_cast<int>(std::max(y0, y1) + r + 3));
}

void Canvas::Polygon(const std::vector<Point>& points, const Colour& colour)
{
    Polygon(points, [=](float, float) { return colour; });
}

void Canvas::Polygon(const std::vector<Point>& points, const std::function<Colour(float, float)>& paint)
{
    // The bounding box of the points limits the pixels Shape visits.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Point& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // Signed distance to a polygon: distance to the nearest edge, negative inside.
    Shape([&](float x, float y) {
              float best = 1e9f;
              bool inside = false;
              // j trails i by one and starts at the last point, so every edge, the closing one
              // included, is visited once.
              for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                  const Point& a = points[i];
                  const Point& b = points[j];
                  const float ex = b.x - a.x, ey = b.y - a.y;
                  // Distance to the edge segment, clamped as in Line; the floor avoids dividing by
                  // zero for repeated points.
                  const float t = std::clamp(((x - a.x) * ex + (y - a.y) * ey) / std::max(ex * ex + ey * ey, 1e-6f), 0.0f, 1.0f);
                  best = std::min(best, std::hypot(x - (a.x + t * ex), y - (a.y + t * ey)));
                  // Even-odd crossing test: each edge crossing the point's row to its right flips
                  // inside. The first condition also guarantees that b.y - a.y is non-zero.
                  if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                      inside = !inside;
              }
              return inside ? -best : best;
          },
          paint, static_cast<int>(minX - 2), static_cast<int>(minY - 2),
          static_cast<int>(maxX + 3), static_cast<int>(maxY + 3));
}

void Canvas::VerticalGradient(const Colour& top, const Colour& bottom)
{
    for (int y = 0; y < height; ++y) {
        // The divisor is at least 1, so a one-row canvas gets the top colour; with more rows the
        // last row gets exactly bottom.
        const Colour c = Mix(top, bottom, static_cast<float>(y) / std::max(1, height - 1));
        for (int x = 0; x < width; ++x)
            Set(x, y, c);
    }
}

void Canvas::Fill(const Colour& colour)
{
    std::fill(pixels.begin(), pixels.end(), colour);
}

namespace {

// Transparent pixels take the colour of their nearest painted neighbours, so that
// filtering and mip levels do not darken the edges of shapes.
std::vector<Colour> BleedEdges(std::vector<Colour> pixels, int width, int height)
{
    // Pixels with any alpha count as known and keep their colour.
    std::vector<bool> known(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        known[i] = pixels[i].a > 0.0f;
    // Each pass grows the known region by one step in four directions, for at most 32 passes;
    // pixels farther than that from paint stay as they were.
    for (int pass = 0; pass < 32; ++pass) {
        // Pixels filled in this pass are marked known only after it, so one pass spreads exactly
        // one step whatever the scan order.
        std::vector<size_t> filled;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                if (known[i])
                    continue;
                Colour sum = {0, 0, 0, 0};
                int count = 0;
                const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + dx[k], ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    const size_t n = static_cast<size_t>(ny) * width + nx;
                    if (!known[n])
                        continue;
                    sum = {sum.r + pixels[n].r, sum.g + pixels[n].g, sum.b + pixels[n].b, 0};
                    ++count;
                }
                if (count > 0) {
                    // Alpha stays 0; only the hidden colour changes, to the average of the known
                    // four-neighbours.
                    pixels[i] = {sum.r / count, sum.g / count, sum.b / count, 0};
                    filled.push_back(i);
                }
            }
        // Stops early when a pass fills nothing, e.g. a canvas with no painted pixel or one
        // already fully filled.
        if (filled.empty())
            break;
        for (size_t i : filled)
            known[i] = true;
    }
    return pixels;
}

}  // namespace

Image Canvas::ToImage() const
{
    Image image(width, height);
    // BleedEdges works on a copy, so the canvas keeps its transparent black.
    const std::vector<Colour> bled = BleedEdges(pixels, width, height);
    for (size_t i = 0; i < bled.size(); ++i) {
        const Colour& c = bled[i];
        const float channels[4] = {c.r, c.g, c.b, c.a};
        for (int k = 0; k < 4; ++k)
            image.rgba[i * 4 + k] = static_cast<uint8_t>(std::lround(std::clamp(channels[k], 0.0f, 1.0f) * 255.0f));
    }
    return image;
}

namespace {

float Hash(int x, int y, uint32_t seed)
{
    // Multiplies and xor-shifts mix the cell coordinates and seed into 16 bits, which are scaled
    // to 0..1; the same inputs always give the same value.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

}  // namespace

float Noise(float x, float y, float cell, uint32_t seed, int period)
{
    // The point is placed in cell units; t is its place within the cell and s the smoothstep of t,
    // so values ease between the cell corners.
    const float fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = fx - ix, ty = fy - iy;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    auto at = [&](int cx, int cy) {
        // Only x wraps: the double modulo keeps negative cells in 0..period-1 (e.g. -1 with period
        // 6 becomes 5), so the noise repeats every period * cell pixels horizontally.
        if (period > 0)
            cx = ((cx % period) + period) % period;
        return Hash(cx, cy, seed);
    };
    // Bilinear blend of the four corner hashes with the eased weights.
    const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

void ReliefMaps(const Canvas& albedo, float bulge, Canvas* depth, Canvas* normal)
{
    // depth and normal must point to canvases at least as large as albedo; only albedo's alpha is
    // read.
    const int w = albedo.Width(), h = albedo.Height();
    std::vector<float> height(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            height[static_cast<size_t>(y) * w + x] = albedo.Get(x, y).a;
    // A few box blurs round the edges into slopes.
    const int radius = std::max(1, static_cast<int>(bulge));
    // The radius is bulge truncated and at least 1; e.g. bulge 6 averages 13 pixels in each
    // direction.
    std::vector<float> blurred(height.size());
    // Three passes of a separable box blur run horizontally into blurred, then vertically back
    // into height. The clamps repeat the border pixels at the edges.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += height[static_cast<size_t>(y) * w + std::clamp(x + k, 0, w - 1)];
                blurred[static_cast<size_t>(y) * w + x] = sum / (2 * radius + 1);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += blurred[static_cast<size_t>(std::clamp(y + k, 0, h - 1)) * w + x];
                height[static_cast<size_t>(y) * w + x] = sum / (2 * radius + 1);
            }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float hgt = height[static_cast<size_t>(y) * w + x];
            depth->Set(x, y, {hgt, hgt, hgt, 1.0f});
            // Central differences, clamped at the borders, give the slope across two pixels.
            const float dx = height[static_cast<size_t>(y) * w + std::min(x + 1, w - 1)] -
                             height[static_cast<size_t>(y) * w + std::max(x - 1, 0)];
            const float dy = height[static_cast<size_t>(std::min(y + 1, h - 1)) * w + x] -
                             height[static_cast<size_t>(std::max(y - 1, 0)) * w + x];
            // The normal leans against the slope scaled by bulge, is normalised, then packed from
            // -1..1 into 0..1; a flat area gives (0.5, 0.5, 1).
            float nx = -dx * bulge, ny = -dy * bulge, nz = 1.0f;
            const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= length;
            ny /= length;
            nz /= length;
            normal->Set(x, y, {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, nz * 0.5f + 0.5f, 1.0f});
        }
}
