/*
 * Does the rectangle tests and the matrix arithmetic that place nodes: building moves, scales and
 * turns, composing them, applying them to points and inverting them. In a product the right-hand
 * operand acts on a point first. Transform stays in the six-number plane form while both operands
 * are flat and otherwise goes through the full matrix. Both forms must agree bit for bit, so they
 * share one z rotation and sum in the same order.
 */
#include "engine/core/geometry.h"

#include <cmath>

namespace eng {

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}

bool Rect2::containsPoint(Vec2 p) const {
    // The edge tests below are closed, so without this line a rect of zero width would still hold
    // points with x equal to both minX and maxX. Negative and NaN sizes fail here too.
    if (!(size.width > 0.f) || !(size.height > 0.f)) return false;
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

// Rects spanning x 0 to 10 and 10 to 15 meet, since 10 >= 10. Testing for "apart" and negating
// would make a NaN rect meet everything.
bool Rect2::intersectsRect(const Rect2& o) const {
    // Written as "every edge is on the right side", so a rect with a NaN
    // anywhere (a box converted through a node at scale 0) meets nothing.
    return maxX() >= o.minX() && o.maxX() >= minX() && maxY() >= o.minY() && o.maxY() >= minY();
}

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::scale(float sx, float sy) {
    Mat4 r;
    r.m[0] = sx;
    r.m[5] = sy;
    return r;
}

// Takes its terms from the plane version instead of its own sine and cosine, which keeps the flat
// and full paths identical.
Mat4 Mat4::rotationZClockwise(float degrees) {
    Mat4 r;
    const Affine2 t = Affine2::rotationZClockwise(degrees);
    r.m[0] = t.a;
    r.m[1] = t.b;
    r.m[4] = t.c;
    r.m[5] = t.d;
    return r;
}

// At 90 degrees c is about 0 and s is 1, so (1, 0) goes to (0, -1): right turns to down, clockwise
// with y up.
Affine2 Affine2::rotationZClockwise(float degrees) {
    const double a = degrees * kDegToRad;
    const float c = static_cast<float>(std::cos(a));
    const float s = static_cast<float>(std::sin(a));
    // x' = x c + y s, y' = -x s + y c
    return {c, -s, s, c, 0.f, 0.f};
}

// The sign is opposite to the z turn: a positive angle is counter-clockwise seen from +x, and 90
// degrees takes +y to +z.
Mat4 Mat4::rotationX(float degrees) {
    Mat4 r;
    const double a = degrees * kDegToRad;
    const float c = static_cast<float>(std::cos(a));
    const float s = static_cast<float>(std::sin(a));
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

// Counter-clockwise seen from +y: 90 degrees takes +x to -z.
Mat4 Mat4::rotationY(float degrees) {
    Mat4 r;
    const double a = degrees * kDegToRad;
    const float c = static_cast<float>(std::cos(a));
    const float s = static_cast<float>(std::sin(a));
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

// Order matters: translation(10, 0) * scale(2, 2) takes x = 1 to 12, the reverse to 22.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float v = 0.f;
            // Affine2's product repeats this order of additions, so changing it here would break
            // their bit equality.
            for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = v;
        }
    }
    return r;
}

// Takes w as 1 and ignores the bottom row, so there is no perspective divide.
Vec3 Mat4::apply(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Mat4 Affine2::toMat4() const {
    Mat4 r;
    r.m[0] = a;
    r.m[1] = b;
    r.m[4] = c;
    r.m[5] = d;
    r.m[12] = tx;
    r.m[13] = ty;
    return r;
}

Transform Transform::operator*(const Transform& o) const {
    Transform r;
    if (flat && o.flat) {
        r.plane = plane * o.plane;
        return r;
    }
    // A product with one full operand stays full, even if the turns cancel out.
    r.flat = false;
    r.full = matrix() * o.matrix();
    return r;
}

// On failure out is left untouched. The entries are copied first, so out may be this same matrix.
bool Mat4::inverse(Mat4& out) const {
    // General 4x4 inverse by cofactors, in double so tiny scales survive.
    double a[16];
    for (int i = 0; i < 16; ++i) a[i] = m[i];
    double inv[16];
    // The cofactors are stored already transposed. For scale(2, 4), inv[0] is 4 and det is 8,
    // giving 0.5.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Only an exact zero counts as singular, so a scale of 0.001 still inverts; NaN and infinite
    // entries are refused here.
    if (det == 0.0 || !std::isfinite(det)) return false;
    for (int i = 0; i < 16; ++i) out.m[i] = static_cast<float>(inv[i] / det);
    return true;
}

}  // namespace eng
