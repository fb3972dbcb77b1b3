// Pip: a round, sunny fellow in a propeller cap, on a 4 x 4 sheet of 128-pixel frames.
// The game centres his body circle (radius 30 world px) 65 px below the top of a 110 px
// quad, so in a frame the body sits at (64, 75) with his feet at y 110.
#include <cmath>

#include "art.h"

namespace {

constexpr int kFrame = 128;
const Colour kOutline = Rgb(0x7A3E12);
const Colour kBody = Rgb(0xFFB640);
const Colour kBelly = Rgb(0xFFE08A);
const Colour kCheek = Rgb(0xFF7B7B, 0.6f);
const Colour kCap = Rgb(0x3B82D6);
const Colour kCapLight = Rgb(0x8CC4FF);
const Colour kPropeller = Rgb(0xE8453C);
const Colour kEyeWhite = Rgb(0xFFFFFF);
const Colour kPupil = Rgb(0x222244);
const Colour kShoe = Rgb(0x5B3A8E);

struct Pose {
    float bob = 0;                  // body offset, + is down
    float squash = 1;               // width factor; height is its inverse
    float leftFoot = -10, rightFoot = 10;   // foot x offsets
    float leftLift = 0, rightLift = 0;      // foot lift
    float armLeft = 0.6f, armRight = 0.6f;  // arm angles from straight down (radians)
    bool blink = false;
    bool front = false;             // facing the viewer (turn)
    bool surprised = false;
    float propeller = 0;            // blade angle
};

void Foot(Canvas& c, float x, float y)
{
    c.Ellipse(x, y, 10, 6, kOutline);
    c.Ellipse(x, y - 0.5f, 8, 4.5f, kShoe);
}

void Arm(Canvas& c, float sx, float sy, float angle, float side)
{
    const float ex = sx + side * std::sin(angle) * 16, ey = sy + std::cos(angle) * 16;
    c.Line(sx, sy, ex, ey, 7, kOutline);
    c.Line(sx, sy, ex, ey, 4, kBody);
    c.Circle(ex, ey, 4.5f, kOutline);
    c.Circle(ex, ey, 3, kBelly);
}

void DrawPip(Canvas& c, float ox, float oy, const Pose& p)
{
    const float cx = ox + 64, cy = oy + 75 + p.bob;
    const float rx = 33 * p.squash, ry = 33 / p.squash;
    // Feet behind the body.
    Foot(c, cx + p.leftFoot, oy + 108 - p.leftLift);
    Foot(c, cx + p.rightFoot, oy + 108 - p.rightLift);
    // Body with a light belly.
    c.Ellipse(cx, cy, rx + 2.5f, ry + 2.5f, kOutline);
    c.Ellipse(cx, cy, rx, ry, kBody);
    c.Ellipse(cx + (p.front ? 0 : 4), cy + ry * 0.35f, rx * 0.6f, ry * 0.5f, kBelly);
    c.Ellipse(cx - rx * 0.45f, cy - ry * 0.5f, rx * 0.22f, ry * 0.14f, Rgb(0xFFFFFF, 0.55f));
    // Arms in front of the body.
    Arm(c, cx - rx + 3, cy + 4, p.armLeft, -1);
    Arm(c, cx + rx - 3, cy + 4, p.armRight, 1);
    // Cap and propeller.
    const float capY = cy - ry + 6;
    c.Ellipse(cx, capY, rx * 0.78f + 2, 14, kOutline);
    c.Ellipse(cx, capY, rx * 0.78f, 12, kCap);
    c.Ellipse(cx - 6, capY - 4, 8, 4, kCapLight);
    c.Line(cx, capY - 12, cx, capY - 20, 3, kOutline);
    const float blade = 17 * std::cos(p.propeller);
    c.Ellipse(cx, capY - 21, std::fabs(blade) + 3, 3.5f, kPropeller);
    c.Circle(cx, capY - 21, 3, kOutline);
    // Face, looking right unless he faces the viewer.
    const float look = p.front ? 0 : 9;
    const float eyeY = cy - 4;
    for (int side = -1; side <= 1; side += 2) {
        const float ex = cx + look + side * 10;
        if (p.blink) {
            c.Line(ex - 5, eyeY, ex + 5, eyeY, 2.5f, kOutline);
        } else {
            const float open = p.surprised ? 9 : 7.5f;
            c.Ellipse(ex, eyeY, 6, open, kOutline);
            c.Ellipse(ex, eyeY, 5, open - 1.3f, kEyeWhite);
            c.Circle(ex + (p.front ? 0 : 1.5f), eyeY + 1, p.surprised ? 2.5f : 3.2f, kPupil);
            c.Circle(ex + (p.front ? -1 : 0.5f), eyeY - 0.5f, 1.1f, kEyeWhite);
        }
        c.Ellipse(ex + side * 4, eyeY + 10, 5, 3, kCheek);
    }
    const float mouthX = cx + look, mouthY = cy + 10;
    if (p.surprised) {
        c.Ellipse(mouthX, mouthY + 1, 4, 5, kOutline);
        c.Ellipse(mouthX, mouthY + 1.5f, 2.5f, 3.3f, Rgb(0xC0392B));
    } else {
        for (int i = 0; i < 7; ++i) {
            const float a0 = 0.35f + i * 0.35f, a1 = a0 + 0.35f;
            c.Line(mouthX + 6 * std::cos(a0), mouthY - 2 + 5 * std::sin(a0), mouthX + 6 * std::cos(a1),
                   mouthY - 2 + 5 * std::sin(a1), 2.2f, kOutline);
        }
    }
}

// The sheet: frame f at column f mod 4, row f / 4.
Pose FramePose(int frame)
{
    Pose p;
    switch (frame) {
    case 1: p.squash = 1.05f; p.bob = 1.5f; p.propeller = 0.8f; break;  // breathing out
    case 4: p.blink = true; p.propeller = 1.6f; break;
    case 2: p.squash = 0.9f; p.bob = -6; p.leftLift = p.rightLift = 9; p.leftFoot = -7; p.rightFoot = 7;
        p.armLeft = p.armRight = 2.6f; p.propeller = 0.4f; break;
    case 3: p.squash = 0.92f; p.bob = -7; p.leftLift = p.rightLift = 10; p.leftFoot = -7; p.rightFoot = 7;
        p.armLeft = p.armRight = 2.8f; p.propeller = 2.0f; break;
    case 5: p.front = true; p.propeller = 1.2f; break;
    case 8: p.leftFoot = -17; p.rightFoot = 12; p.rightLift = 5; p.bob = 1; p.armLeft = 1.0f; p.armRight = 0.2f;
        p.propeller = 0.5f; break;
    case 9: p.leftFoot = -8; p.rightFoot = 18; p.leftLift = 5; p.bob = -1; p.armLeft = 0.2f; p.armRight = 1.0f;
        p.propeller = 1.9f; break;
    case 10: p.bob = -3; p.leftLift = 6; p.rightLift = 3; p.armLeft = 2.2f; p.armRight = 2.0f; p.surprised = true;
        p.propeller = 0.3f; break;
    case 11: p.bob = -3; p.leftLift = 3; p.rightLift = 6; p.armLeft = 2.0f; p.armRight = 2.2f; p.surprised = true;
        p.propeller = 1.7f; break;
    case 12: p.squash = 0.94f; p.bob = -4; p.leftLift = 8; p.rightLift = 2; p.leftFoot = -14; p.rightFoot = 14;
        p.armLeft = 2.9f; p.armRight = 1.9f; p.surprised = true; p.propeller = 0.0f; break;
    case 13: p.squash = 0.94f; p.bob = -4; p.leftLift = 2; p.rightLift = 8; p.leftFoot = -14; p.rightFoot = 14;
        p.armLeft = 1.9f; p.armRight = 2.9f; p.surprised = true; p.propeller = 1.4f; break;
    default: break;  // 0 and the spare frames stand
    }
    return p;
}

}  // namespace

bool MakeHero(const std::string& images)
{
    Canvas albedo(4 * kFrame, 4 * kFrame);
    for (int frame = 0; frame < 16; ++frame)
        DrawPip(albedo, static_cast<float>(frame % 4 * kFrame), static_cast<float>(frame / 4 * kFrame), FramePose(frame));
    Canvas depth(albedo.Width(), albedo.Height()), normal(albedo.Width(), albedo.Height());
    ReliefMaps(albedo, 6, &depth, &normal);
    return Save(albedo, images, "HeroTex.png") && Save(depth, images, "HeroDepth.png") &&
           Save(normal, images, "HeroNormals.png");
}
