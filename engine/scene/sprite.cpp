#include "engine/scene/sprite.h"

#include "engine/media/assets.h"
#include "engine/render/draw_list.h"

namespace eng {

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

Sprite* Sprite::create() { return makeNode<Sprite>(); }

Sprite* Sprite::create(const std::string& file) { return makeNode<Sprite>(file); }

bool Sprite::init() { return Node::init(); }

bool Sprite::init(const std::string& file) {
    if (!Node::init()) return false;
    setTexture(file);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    texture_ = file;
    setContentSize(Assets::instance().pictureSize(file));
}

void Sprite::emitQuad(DrawContext& ctx, const Mat4& world, float u0, float v0, float u1,
                      float v1) {
    if (contentSize_.width <= 0.f || contentSize_.height <= 0.f) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.texture = texture_;
    cmd.additive = additive_;
    cmd.source = this;
    const float w = contentSize_.width, h = contentSize_.height;
    auto vertex = [&](float fu, float fv) {
        const Vec2 p = ctx.project(world.apply(Vec3{fu * w, fv * h, 0.f}));
        DrawVertex v;
        v.x = p.x;
        v.y = p.y;
        const float tu = flipX_ ? 1.f - fu : fu;
        const float tv = flipY_ ? fv : 1.f - fv;  // texture v grows downwards
        v.u = tu;
        v.v = tv;
        v.r = color_.r;
        v.g = color_.g;
        v.b = color_.b;
        v.a = opacity_;
        return v;
    };
    const DrawVertex a = vertex(u0, v0), b = vertex(u1, v0), c = vertex(u1, v1),
                     d = vertex(u0, v1);
    cmd.vertices = {a, b, c, a, c, d};
    ctx.list->commands.push_back(std::move(cmd));
}

void Sprite::draw(DrawContext& ctx, const Mat4& world) {
    if (texture_.empty()) return;
    emitQuad(ctx, world, 0.f, 0.f, 1.f, 1.f);
}

}  // namespace eng
