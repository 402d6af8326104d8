// A node that shows one picture. Its content size is the picture's pixel
// size; a missing picture gives an empty sprite of size 0.
#pragma once

#include <string>

#include "engine/scene/node.h"

namespace eng {

struct QuadLook;

class Sprite : public Node {
  public:
    Sprite();
    // An empty sprite that may be given a picture later.
    static Sprite* create();
    static Sprite* create(const std::string& file);
    bool init() override;
    virtual bool init(const std::string& file);
    const char* kindName() const override { return "Sprite"; }

    // Shows another picture; the content size becomes the new picture's.
    void setTexture(const std::string& file);
    const std::string& getTexture() const { return texture_; }

    // Mirror the picture inside the same box.
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void setAdditiveBlend(bool additive) { additive_ = additive; }

    void draw(DrawContext& ctx, const Transform& world) override;

  protected:
    // Appends the picture's quad for the part [u0,u1] x [v0,v1] of the
    // content rect (fractions, v up), with the node's colour and opacity.
    void emitQuad(DrawContext& ctx, const Transform& world, float u0, float v0, float u1, float v1);
    // The node's colour and opacity, and the picture's mirroring.
    QuadLook quadLook() const;

    std::string texture_;
    bool flipX_ = false;
    bool flipY_ = false;
    bool additive_ = false;
};

}  // namespace eng
