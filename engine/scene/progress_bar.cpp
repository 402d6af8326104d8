/*
 * Draws part of a picture in proportion to a percentage, reusing the sprite's texture, size and
 * quad code. The bar type hands a smaller rectangle to emitQuad, while the radial type builds its
 * own fan of triangles around the midpoint. Both work in fractions of the content rect, so texture
 * and shape stay aligned.
 */
#include "engine/scene/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/scene/quad.h"

namespace eng {

ProgressBar* ProgressBar::create(Sprite* picture) {
    return makeNode<ProgressBar>(picture);
}

bool ProgressBar::init(Sprite* picture) {
    if (!Sprite::init()) return false;
    if (picture) {
        // Also sets the content size. Tint and opacity are not taken over, and a null picture
        // leaves a bar that draws nothing.
        setTexture(picture->getTexture());
        setFlippedX(picture->isFlippedX());
        setFlippedY(picture->isFlippedY());
    }
    return true;
}

void ProgressBar::setPercentage(float p) {
    // std::clamp lets NaN through, and it would reach the step count in drawRadial.
    if (std::isnan(p)) p = 0.f;
    percent_ = std::clamp(p, 0.f, 100.f);
}

void ProgressBar::draw(DrawContext& ctx, const Transform& world) {
    if (texture_.empty() || percent_ <= 0.f) return;
    if (type_ == Type::Radial) {
        drawRadial(ctx, world);
        return;
    }
    const float p = percent_ / 100.f;
    // On each axis the visible extent is rate * p + (1 - rate), starting at
    // midpoint * (1 - extent).
    const float ex = std::clamp(rate_.x * p + (1.f - rate_.x), 0.f, 1.f);
    const float ey = std::clamp(rate_.y * p + (1.f - rate_.y), 0.f, 1.f);
    const float x0 = std::clamp(midpoint_.x, 0.f, 1.f) * (1.f - ex);
    const float y0 = std::clamp(midpoint_.y, 0.f, 1.f) * (1.f - ey);
    emitQuad(ctx, world, x0, y0, x0 + ex, y0 + ey);
}

void ProgressBar::drawRadial(DrawContext& ctx, const Transform& world) {
    const float w = contentSize_.width, h = contentSize_.height;
    if (w <= 0.f || h <= 0.f) return;
    DrawCommand& cmd = ctx.list->commands.next();
    cmd.texture = texture_;
    cmd.source = this;
    const Vec2 mid{std::clamp(midpoint_.x, 0.f, 1.f), std::clamp(midpoint_.y, 0.f, 1.f)};
    const QuadLook look = quadLook();
    auto vertex = [&](float fu, float fv) {
        return quadVertex(ctx, world, contentSize_, look, fu, fv);
    };
    // Walk the sweep in small steps; each point is where the ray from the
    // midpoint meets the picture's border.
    const int steps = std::max(2, static_cast<int>(std::ceil(percent_ / 2.f)));
    const double sweep = percent_ / 100.0 * 2.0 * 3.14159265358979323846;
    auto border = [&](double angle) {
        const double dx = std::sin(angle), dy = std::cos(angle);  // clockwise from 12
        double tMax = 1e9;
        // Each axis limits the ray to the side it heads for, and the nearer side wins; near-zero
        // components are skipped to avoid dividing by them. From the middle, angle 0 gives t = 0.5
        // and the point (0.5, 1).
        if (dx > 1e-9) tMax = std::min(tMax, (1.0 - mid.x) / dx);
        if (dx < -1e-9) tMax = std::min(tMax, -mid.x / dx);
        if (dy > 1e-9) tMax = std::min(tMax, (1.0 - mid.y) / dy);
        if (dy < -1e-9) tMax = std::min(tMax, -mid.y / dy);
        return Vec2{static_cast<float>(mid.x + dx * tMax), static_cast<float>(mid.y + dy * tMax)};
    };
    const DrawVertex centre = vertex(mid.x, mid.y);
    Vec2 prev = border(0.0);
    for (int i = 1; i <= steps; ++i) {
        const Vec2 next = border(sweep * i / steps);
        cmd.vertices.push_back(centre);
        cmd.vertices.push_back(vertex(prev.x, prev.y));
        cmd.vertices.push_back(vertex(next.x, next.y));
        prev = next;
    }
}

}  // namespace eng
