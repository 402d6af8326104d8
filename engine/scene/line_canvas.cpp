/*
 * Keeps a list of segments and emits one line command for each on every draw, until clear()
 * empties the list.
 */
#include "engine/scene/line_canvas.h"

#include <cmath>

#include "engine/render/draw_list.h"

namespace eng {

LineCanvas* LineCanvas::create() {
    return makeNode<LineCanvas>();
}

void LineCanvas::segment(Vec2 from, Vec2 to, float radius, Color4 color) {
    segments_.push_back({from, to, radius, color});
}

void LineCanvas::draw(DrawContext& ctx, const Transform& world) {
    if (segments_.empty()) return;
    // Radii follow the node's scale (the mean of the two axes).
    const Vec2 o = world.apply(Vec2{0, 0});
    // Subtracting the transformed origin removes the translation, leaving the axis's scaled
    // length.
    const Vec2 ux = world.apply(Vec2{1, 0}) - o;
    const Vec2 uy = world.apply(Vec2{0, 1}) - o;
    // Scales of 2 and 4 give 3, so a radius of 5 is drawn as 15.
    const float k = 0.5f * (std::hypot(ux.x, ux.y) + std::hypot(uy.x, uy.y));
    for (const Segment& s : segments_) {
        DrawCommand& cmd = ctx.list->commands.next();
        cmd.kind = DrawCommand::Kind::Line;
        cmd.from = ctx.project(world.apply(Vec3{s.from.x, s.from.y, 0}));
        cmd.to = ctx.project(world.apply(Vec3{s.to.x, s.to.y, 0}));
        cmd.radius = s.radius * k;
        cmd.color = s.color;
        // Opacity fades the segment's own alpha; the node's colour is not applied.
        cmd.color.a *= opacity_ / 255.f;
        cmd.source = this;
    }
}

}  // namespace eng
