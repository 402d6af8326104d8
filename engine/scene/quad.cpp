#include "engine/scene/quad.h"

namespace eng {

std::vector<DrawVertex> quadVertices(const DrawContext& ctx, const Mat4& world, Size2 size,
                                     const QuadLook& look, float u0, float v0, float u1, float v1) {
    const float w = size.width, h = size.height;
    auto vertex = [&](float fu, float fv) {
        const Vec2 p = ctx.project(world.apply(Vec3{fu * w, fv * h, 0.f}));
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
    };
    const DrawVertex a = vertex(u0, v0), b = vertex(u1, v0), c = vertex(u1, v1), d = vertex(u0, v1);
    return {a, b, c, a, c, d};
}

}  // namespace eng
