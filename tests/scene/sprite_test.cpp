// A sprite's world matrix is rotation x scale x local x translation after every change.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "scene/sprite.h"

namespace {

// A parent placement turned by 90 degrees, scaled by 3 and standing at (100, 50).
D3DXMATRIX TurnedParentAt100And50()
{
    // Rows in D3DX order: a quarter turn with 3 off the diagonal, then the position (100, 50) in
    // the last row.
    return {0, 3, 0, 0, -3, 0, 0, 0, 0, 0, 1, 0, 100, 50, 0, 1};
}

// The six entries a flat placement uses: the 2 x 2 turn and scale, and the x, y position.
struct Placement {
    float _11, _12, _21, _22, _41, _42;
};

TEST(SpriteTest, WorldMatrixFollowsEveryChangeInItsOrder)
{
    // Cosine and sine of the two turns' sum, 0.2, for the expected matrix.
    const float c02 = std::cos(0.2f), s02 = std::sin(0.2f);
    const struct {
        const char* name;
        std::function<void(Sprite&)> change;
        Placement expected;
    } cases[] = {
        // The scale of 10 only shows at the first recomputation.
        {"new", [](Sprite&) {}, {1, 0, 0, 1, 0, 0}},
        {"parent's position kept, its turn and size dropped",
         [](Sprite& s) { s.SetLocal(TurnedParentAt100And50()); },
         {10, 0, 0, 10, 100, 50}},
        {"own offset added to the parent's position",
         [](Sprite& s) {
             s.SetLocal(TurnedParentAt100And50());
             // The offset takes x from the second argument and y from the negated first: (5, -10),
             // so (100, 50) becomes (105, 40).
             s.MoveBy(10, 5);
         },
         {10, 0, 0, 10, 105, 40}},
        {"set position lands on the world point",
         [](Sprite& s) {
             s.SetLocal(TurnedParentAt100And50());
             // World (30, 40) is reached whatever the parent's position.
             s.SetPosition(30, 40);
         },
         {10, 0, 0, 10, 30, 40}},
        {"set x replaces the offset's x only",
         [](Sprite& s) {
             s.MoveBy(-8, 3);
             // MoveBy(-8, 3) leaves the offset at (3, 8); SetX then replaces only the 3.
             s.SetX(250);
         },
         {10, 0, 0, 10, 250, 8}},
        // Turned about its own origin: the offset is not turned with it.
        {"quarter turn",
         [](Sprite& s) {
             s.MoveBy(-8, 7);
             // The offset (7, 8) stays, while the 2 x 2 part turns from diag(10, 10) to rows (0,
             // 10) and (-10, 0).
             s.Rotate(1.5707964f);
         },
         {0, 10, -10, 0, 7, 8}},
        {"two turns are one turn of their sum",
         [](Sprite& s) {
             s.Rotate(0.1f);
             s.Rotate(0.1f);
         },
         {10 * c02, 10 * s02, -10 * s02, 10 * c02, 0, 0}},
        {"grow", [](Sprite& s) { s.Grow(); }, {11, 0, 0, 11, 0, 0}},
        {"eleven shrinks mirror it",
         [](Sprite& s) {
             // Each shrink takes 1 off the scale: 10 - 11 = -1, a mirror on both axes.
             for (int i = 0; i < 11; ++i)
                 s.Shrink();
         },
         {-1, 0, 0, -1, 0, 0}},
    };
    for (const auto& c : cases) {
        Sprite sprite;
        c.change(sprite);
        const D3DXMATRIX& w = sprite.world;
        EXPECT_NEAR(w._11, c.expected._11, 1e-4f) << c.name;
        EXPECT_NEAR(w._12, c.expected._12, 1e-4f) << c.name;
        EXPECT_NEAR(w._21, c.expected._21, 1e-4f) << c.name;
        EXPECT_NEAR(w._22, c.expected._22, 1e-4f) << c.name;
        // Positions get a looser tolerance than the turn and scale entries.
        EXPECT_NEAR(w._41, c.expected._41, 1e-3f) << c.name;
        EXPECT_NEAR(w._42, c.expected._42, 1e-3f) << c.name;
    }
}

TEST(SpriteTest, RotationIsRebuiltFromTheWholeAngle)
{
    Sprite sprite;
    sprite.rotation = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};  // as a file may leave it
    // Rotate rebuilds the whole matrix from the angle, so even _13 and _44 return to 0 and 1.
    sprite.Rotate(0.1f);
    EXPECT_FLOAT_EQ(sprite.angle, 0.1f);
    EXPECT_NEAR(sprite.rotation._11, std::cos(0.1f), 1e-6f);
    EXPECT_NEAR(sprite.rotation._12, std::sin(0.1f), 1e-6f);
    EXPECT_EQ(sprite.rotation._13, 0.0f);
    EXPECT_EQ(sprite.rotation._44, 1.0f);
}

}  // namespace
