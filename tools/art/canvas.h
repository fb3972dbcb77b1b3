#pragma once
// A small anti-aliased painter for the stand-in art: shapes given by signed distance,
// painted over an RGBA image with straight alpha.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gfx/image.h"

struct Colour {
    float r, g, b, a;
};

// 0xRRGGBB with full alpha.
Colour Rgb(uint32_t rgb, float alpha = 1.0f);
Colour Mix(const Colour& a, const Colour& b, float t);

struct Point {
    float x, y;
};

class Canvas {
public:
    Canvas(int width, int height);
    int Width() const { return width; }
    int Height() const { return height; }

    // Paints colour where the signed distance (pixels, negative inside) is below 0, with a
    // one-pixel soft edge, inside the box [x0, x1) x [y0, y1).
    void Shape(const std::function<float(float, float)>& distance, const std::function<Colour(float, float)>& paint,
               int x0, int y0, int x1, int y1);
    void Circle(float cx, float cy, float r, const Colour& colour);
    void Ellipse(float cx, float cy, float rx, float ry, const Colour& colour);
    void RoundRect(float x0, float y0, float x1, float y1, float radius, const Colour& colour);
    void Line(float x0, float y0, float x1, float y1, float width, const Colour& colour);
    void Polygon(const std::vector<Point>& points, const Colour& colour);
    // Paints each pixel inside the polygon with the colour paint gives for it.
    void Polygon(const std::vector<Point>& points, const std::function<Colour(float, float)>& paint);
    // Vertical gradient over the whole canvas (top colour to bottom colour).
    void VerticalGradient(const Colour& top, const Colour& bottom);
    void Fill(const Colour& colour);

    Colour Get(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    void Set(int x, int y, const Colour& c) { pixels[static_cast<size_t>(y) * width + x] = c; }
    void Blend(int x, int y, const Colour& c, float coverage);
    Image ToImage() const;

private:
    int width, height;
    std::vector<Colour> pixels;
};

// Smooth value noise in 0..1 with the given cell size, the same for the same seed;
// periodic every period cells horizontally when period > 0.
float Noise(float x, float y, float cell, uint32_t seed, int period = 0);

// Height from a picture's alpha (blurred so shapes bulge), as depth and normal maps for
// the lighting: depth grey = height, normal = the height's slope.
void ReliefMaps(const Canvas& albedo, float bulge, Canvas* depth, Canvas* normal);
