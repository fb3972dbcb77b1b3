/*
 * Implements the D3DX-style helpers on row-major matrices applied to row vectors. Each builder
 * writes all sixteen elements, so the old contents of out never matter. Multiply works in a
 * temporary, so out may be one of its inputs. LookAt and the vector transforms rely on Normalize
 * mapping a zero vector to zero instead of dividing by zero.
 */
#include "platform/gfx/math.h"

#include <cmath>

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out)
{
    *out = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz)
{
    *out = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1};
    return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *out = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z)
{
    *out = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b)
{
    // The sum goes into a local matrix first. When out is a or b, writing straight into *out would
    // change inputs that later elements still read.
    D3DXMATRIX product;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += (*a)(row, k) * (*b)(k, column);
            product(row, column) = sum;
        }
    *out = product;
    return out;
}

// For left 0 and right 640, x is scaled by 2/640 and offset by 640/-640 = -1, so 0 maps to -1 and
// 640 maps to 1. z maps zn to zn/(zf-zn) + zn/(zn-zf) = 0 and zf to 1.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float left, float right, float bottom,
                                       float top, float zn, float zf)
{
    *out = {2.0f / (right - left), 0, 0, 0,
            0, 2.0f / (top - bottom), 0, 0,
            0, 0, 1.0f / (zf - zn), 0,
            (left + right) / (left - right), (top + bottom) / (bottom - top), zn / (zn - zf), 1};
    return out;
}

namespace {

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up)
{
    // The forward axis points from eye toward at. If at equals eye it normalizes to zero. If up is
    // parallel to it, the cross product on the next lines is zero and stays zero.
    D3DXVECTOR3 zaxis = {at->x - eye->x, at->y - eye->y, at->z - eye->z};
    D3DXVec3Normalize(&zaxis, &zaxis);
    D3DXVECTOR3 xaxis = Cross(*up, zaxis);
    D3DXVec3Normalize(&xaxis, &xaxis);
    // xaxis is built perpendicular to zaxis and both are unit length, so their cross product is
    // already unit length and needs no normalizing. The bottom row subtracts each axis's dot
    // product with eye, so eye itself maps to the origin.
    const D3DXVECTOR3 yaxis = Cross(zaxis, xaxis);
    *out = {xaxis.x, yaxis.x, zaxis.x, 0,
            xaxis.y, yaxis.y, zaxis.y, 0,
            xaxis.z, yaxis.z, zaxis.z, 0,
            -Dot(xaxis, *eye), -Dot(yaxis, *eye), -Dot(zaxis, *eye), 1};
    return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    const float x = v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41;
    const float y = v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42;
    const float z = v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43;
    const float w = v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44;
    // A w of zero gives the origin instead of infinities. For affine matrices (_14, _24, _34 zero
    // and _44 one), w is 1 and the division changes nothing.
    const float inverse = w != 0.0f ? 1.0f / w : 0.0f;
    *out = {x * inverse, y * inverse, z * inverse};
    return out;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    // The fourth row is left out, so translation never moves a direction.
    const D3DXVECTOR3 r = {v->x * m->_11 + v->y * m->_21 + v->z * m->_31,
                           v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                           v->x * m->_13 + v->y * m->_23 + v->z * m->_33};
    *out = r;
    return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v)
{
    const float length = std::sqrt(Dot(*v, *v));
    // Only an exactly zero length is special-cased. Any other length, however small, is divided
    // by.
    if (length == 0.0f)
        *out = {0, 0, 0};
    else
        *out = {v->x / length, v->y / length, v->z / length};
    return out;
}
