// Plain value types of the engine: points, sizes, rectangles, colours and
// the 4x4 transform that node trees are built from.
//
// Coordinates are design units with the origin at the bottom-left and y up.
// Angles are degrees; a positive rotation about z turns clockwise.
#pragma once

#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    constexpr bool operator==(const Vec3&) const = default;
};

struct Size2 {
    float width = 0.f;
    float height = 0.f;

    constexpr Size2() = default;
    constexpr Size2(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size2&) const = default;
};

// Origin is the bottom-left corner. Both tests are closed on every edge.
struct Rect2 {
    Vec2 origin;
    Size2 size;

    constexpr Rect2() = default;
    constexpr Rect2(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }

    // A rect with no width or no height holds no point: a node scaled to 0
    // must never answer a tap.
    bool containsPoint(Vec2 p) const;
    // Touching edges meet, and a zero-size rect is a point that meets any
    // rect containing it. A rect holding a NaN meets nothing.
    bool intersectsRect(const Rect2& other) const;
};

struct Color3 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    constexpr bool operator==(const Color3&) const = default;
};

struct Color4 {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;
    constexpr bool operator==(const Color4&) const = default;
};

// Column-major 4x4 matrix; m[col * 4 + row].
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 translation(float x, float y, float z = 0.f);
    static Mat4 scale(float sx, float sy);
    // Clockwise about z for positive degrees, as the scene tree wants it.
    static Mat4 rotationZClockwise(float degrees);
    static Mat4 rotationX(float degrees);
    static Mat4 rotationY(float degrees);

    Mat4 operator*(const Mat4& o) const;
    Vec3 apply(Vec3 p) const;
    // z = 0 in, x and y out (orthographic)
    Vec2 apply(Vec2 p) const {
        return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
    }
    // False when the transform cannot be inverted (a node at scale 0).
    bool inverse(Mat4& out) const;
};

// A transform of the plane: x' = a x + c y + tx, y' = b x + d y + ty. Its
// arithmetic is Mat4's on a matrix with no z part, term for term and in the
// same order, so the two give the same bits; it only skips the terms that
// cannot change a finite result.
struct Affine2 {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    // The plane part of a matrix that has no z part.
    static Affine2 of(const Mat4& m) { return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]}; }
    // The plane parts of Mat4's translation, scale and z rotation.
    static Affine2 translation(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
    static Affine2 scale(float sx, float sy) { return {sx, 0.f, 0.f, sy, 0.f, 0.f}; }
    static Affine2 rotationZClockwise(float degrees);
    Mat4 toMat4() const;
    // Mat4's sums start from 0 and add the z and w terms, which are zeros
    // here; adding a zero changes nothing once the sum has started from +0.
    Affine2 operator*(const Affine2& o) const {
        return {(0.f + a * o.a) + c * o.b,          (0.f + b * o.a) + d * o.b,
                (0.f + a * o.c) + c * o.d,          (0.f + b * o.c) + d * o.d,
                ((0.f + a * o.tx) + c * o.ty) + tx, ((0.f + b * o.tx) + d * o.ty) + ty};
    }
};

// A node's place on the screen: plane arithmetic while no node on the way
// up the tree turns about x or y, the full matrix from there down.
struct Transform {
    bool flat = true;
    Affine2 plane;
    Mat4 full;  // when not flat

    Mat4 matrix() const { return flat ? plane.toMat4() : full; }
    Transform operator*(const Transform& o) const;
    // this * o into out, which must not be this or o. The full matrix of a
    // flat product is left as it was: nothing reads it.
    void multiply(const Transform& o, Transform& out) const {
        if (flat && o.flat) {
            out.flat = true;
            out.plane = plane * o.plane;
            return;
        }
        out = *this * o;
    }
    Vec3 apply(Vec3 p) const {
        if (!flat) return full.apply(p);
        const Affine2& t = plane;
        // The zero terms stay: 0 * z turns a -0 sum into +0, as Mat4 does.
        return {t.a * p.x + t.c * p.y + 0.f * p.z + t.tx, t.b * p.x + t.d * p.y + 0.f * p.z + t.ty,
                0.f * p.x + 0.f * p.y + p.z + 0.f};
    }
    // z = 0 in, x and y out (orthographic)
    Vec2 apply(Vec2 p) const {
        if (!flat) return full.apply(p);
        return {plane.a * p.x + plane.c * p.y + plane.tx, plane.b * p.x + plane.d * p.y + plane.ty};
    }
};

}  // namespace eng
