/*
 * Shows a picture as one textured quad the size of its content rect. setTexture keeps name and
 * size in step, and draw passes the full rect to emitQuad, which subclasses can call with a
 * smaller part.
 */
#include "engine/scene/sprite.h"

#include "engine/media/assets.h"
#include "engine/render/draw_list.h"
#include "engine/scene/quad.h"

namespace eng {

Sprite::Sprite() {
    anchor_ = {0.5f, 0.5f};
}

Sprite* Sprite::create() {
    return makeNode<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return makeNode<Sprite>(file);
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::init(const std::string& file) {
    if (!Node::init()) return false;
    setTexture(file);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    texture_ = file;
    setContentSize(Assets::instance().pictureSize(file));
}

void Sprite::emitQuad(DrawContext& ctx, const Transform& world, float u0, float v0, float u1,
                      float v1) {
    // An empty size leaves before a command is taken, so a missing picture adds nothing to the
    // draw list.
    if (contentSize_.width <= 0.f || contentSize_.height <= 0.f) return;
    DrawCommand& cmd = ctx.list->commands.next();
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.texture = texture_;
    cmd.additive = additive_;
    cmd.source = this;
    appendQuadVertices(cmd.vertices, ctx, world, contentSize_, quadLook(), u0, v0, u1, v1);
}

QuadLook Sprite::quadLook() const {
    // The values are matched by position, so they must follow the field order of QuadLook.
    return {color_.r, color_.g, color_.b, opacity_, flipX_, flipY_};
}

void Sprite::draw(DrawContext& ctx, const Transform& world) {
    if (texture_.empty()) return;
    emitQuad(ctx, world, 0.f, 0.f, 1.f, 1.f);
}

}  // namespace eng
