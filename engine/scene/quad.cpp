#include "engine/scene/quad.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::uint8_t colorByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}

DrawVertex quadVertex(const DrawContext& ctx, const Transform& world, Size2 size,
                      const QuadLook& look, float fu, float fv) {
    const Vec2 p = ctx.project(world.apply(Vec3{fu * size.width, fv * size.height, 0.f}));
    DrawVertex v;
    v.x = p.x;
    v.y = p.y;
    v.u = look.flipX ? 1.f - fu : fu;
    v.v = look.flipY ? fv : 1.f - fv;
    v.r = look.r;
    v.g = look.g;
    v.b = look.b;
    v.a = look.a;
    return v;
}

void appendQuadVertices(std::vector<DrawVertex>& out, const DrawContext& ctx,
                        const Transform& world, Size2 size, const QuadLook& look, float u0,
                        float v0, float u1, float v1) {
    auto vertex = [&](float fu, float fv) { return quadVertex(ctx, world, size, look, fu, fv); };
    const DrawVertex a = vertex(u0, v0), b = vertex(u1, v0), c = vertex(u1, v1), d = vertex(u0, v1);
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace eng
