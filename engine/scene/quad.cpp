/*
 * Turns fractions of a content rect into screen vertices with matching texture points. Position
 * and texture point come from the same fractions, so drawing part of a rect crops the picture
 * instead of squeezing it.
 */
#include "engine/scene/quad.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::uint8_t colorByte(float channel) {
    // Clamping first keeps the rounded value within a byte; 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}

namespace {

Vec2 cornerAt(const DrawContext& ctx, const Transform& world, Size2 size, float fu, float fv) {
    return ctx.project(world.apply(Vec3{fu * size.width, fv * size.height, 0.f}));
}

void setVertex(DrawVertex& v, Vec2 p, const QuadLook& look, float fu, float fv) {
    v.x = p.x;
    v.y = p.y;
    v.u = look.flipX ? 1.f - fu : fu;
    // fv grows upwards and texture v downwards, so the unflipped case is the one that inverts: fv
    // 0 samples v = 1.
    v.v = look.flipY ? fv : 1.f - fv;
    v.r = look.r;
    v.g = look.g;
    v.b = look.b;
    v.a = look.a;
}

}  // namespace

DrawVertex quadVertex(const DrawContext& ctx, const Transform& world, Size2 size,
                      const QuadLook& look, float fu, float fv) {
    DrawVertex v;
    setVertex(v, cornerAt(ctx, world, size, fu, fv), look, fu, fv);
    return v;
}

// Each vertex is written in place, field by field: copying whole vertices
// built a moment before stalls on reading back what was just stored.
void appendQuadVertices(std::vector<DrawVertex>& out, const DrawContext& ctx,
                        const Transform& world, Size2 size, const QuadLook& look, float u0,
                        float v0, float u1, float v1) {
    // Each corner is projected once, though a and c serve both triangles.
    const Vec2 a = cornerAt(ctx, world, size, u0, v0), b = cornerAt(ctx, world, size, u1, v0),
               c = cornerAt(ctx, world, size, u1, v1), d = cornerAt(ctx, world, size, u0, v1);
    const std::size_t n = out.size();
    out.resize(n + 6);
    // Taken after the resize, which may move the storage.
    DrawVertex* v = out.data() + n;
    setVertex(v[0], a, look, u0, v0);
    setVertex(v[1], b, look, u1, v0);
    setVertex(v[2], c, look, u1, v1);
    setVertex(v[3], a, look, u0, v0);
    setVertex(v[4], c, look, u1, v1);
    setVertex(v[5], d, look, u0, v1);
}

}  // namespace eng
