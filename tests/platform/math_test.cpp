/*
 * Checks the Direct3D-style math on row vectors. Transform applies a matrix to a point, including
 * the divide by w, and ExpectNear compares within 1e-5. The tests cover translation in the fourth
 * row, the order of matrix products, the game's orthographic projection, a look-at view, and
 * normalising with zero included.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/math.h"

namespace {

D3DXVECTOR3 Transform(const D3DXMATRIX& m, D3DXVECTOR3 v)
{
    D3DXVECTOR3 out;
    // TransformCoord treats v as (x, y, z, 1) and divides by the resulting w, so the translation
    // row applies.
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(MathTest, RowVectorsWithTranslationInTheFourthRow)
{
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 10, 20, 30);
    EXPECT_EQ(m._41, 10);
    EXPECT_EQ(m._42, 20);
    EXPECT_EQ(m._43, 30);
    ExpectNear(Transform(m, {1, 2, 3}), {11, 22, 33});

    D3DXVECTOR3 direction = {1, 2, 3};
    // TransformNormal uses w = 0, so the translation row is ignored and the direction stays (1, 2,
    // 3).
    D3DXVec3TransformNormal(&direction, &direction, &m);
    ExpectNear(direction, {1, 2, 3});
}

TEST(MathTest, ProductAppliesTheLeftMatrixFirst)
{
    D3DXMATRIX scale, rotate, move, m;
    D3DXMatrixScaling(&scale, 2, 3, 1);
    D3DXMatrixRotationZ(&rotate, 3.14159265f / 2);
    D3DXMatrixTranslation(&move, 100, 0, 0);
    D3DXMatrixMultiply(&m, &scale, &rotate);
    D3DXMatrixMultiply(&m, &m, &move);
    // (1, 1) scaled to (2, 3), turned a quarter to (-3, 2), moved to (97, 2).
    ExpectNear(Transform(m, {1, 1, 0}), {97, 2, 0});

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Multiplying by the identity on the left leaves all 16 entries unchanged.
    D3DXMatrixMultiply(&identity, &identity, &m);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(identity.Data()[i], m.Data()[i]);
}

TEST(MathTest, OrthoOffCenterMapsTheBoxToClipSpace)
{
    // The game's world projection: y grows downwards, near plane 10, far plane 0.
    D3DXMATRIX m;
    // x 100..1124 maps to -1..1, y 768..0 maps to -1..1, and z 10..0 maps to 0..1; for example, z
    // = 1 gives (1 - 10) / (0 - 10) = 0.9.
    D3DXMatrixOrthoOffCenterLH(&m, 100, 1124, 768, 0, 10, 0);
    const struct {
        D3DXVECTOR3 in, out;
    } cases[] = {
        {{100, 0, 0}, {-1, 1, 1}},
        {{1124, 768, 0}, {1, -1, 1}},
        {{612, 384, 10}, {0, 0, 0}},
        {{100, 0, 1}, {-1, 1, 0.9f}},
    };
    for (const auto& c : cases)
        ExpectNear(Transform(m, c.in), c.out);
}

TEST(MathTest, LookAtLooksDownTheAxisFromTheEye)
{
    const D3DXVECTOR3 eye = {0, 0, -1000}, at = {0, 0, 0}, up = {0, 1, 0};
    D3DXMATRIX m;
    D3DXMatrixLookAtLH(&m, &eye, &at, &up);
    // An eye at z = -1000 looking at the origin puts the origin 1000 ahead along view z.
    ExpectNear(Transform(m, {0, 0, 0}), {0, 0, 1000});
    ExpectNear(Transform(m, {5, 7, -1000}), {5, 7, 0});
}

TEST(MathTest, NormalizeGivesUnitLengthAndKeepsZero)
{
    D3DXVECTOR3 v = {3, 0, 4};
    D3DXVec3Normalize(&v, &v);
    ExpectNear(v, {0.6f, 0, 0.8f});
    D3DXVECTOR3 zero = {0, 0, 0};
    // A zero vector stays zero instead of turning into NaNs from the divide by its length.
    D3DXVec3Normalize(&zero, &zero);
    ExpectNear(zero, {0, 0, 0});
}

}  // namespace
