// A progress bar wrapping a picture: bar type (a part of the picture grows
// along the axes the change rate names, from the midpoint) or radial type
// (a clockwise sweep from 12 o'clock around the midpoint). Its bounding box
// is the whole picture at any percentage.
#pragma once

#include <string>

#include "engine/scene/sprite.h"

namespace eng {

class ProgressBar : public Sprite {
  public:
    enum class Type { Bar, Radial };

    // The picture is taken from the sprite; the bar keeps its own copy of
    // the picture name and size.
    static ProgressBar* create(Sprite* picture);
    using Sprite::init;
    bool init(Sprite* picture);
    const char* kindName() const override { return "ProgressBar"; }

    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r) { rate_ = r; }
    Vec2 getBarChangeRate() const { return rate_; }

    void draw(DrawContext& ctx, const Transform& world) override;

  private:
    void drawRadial(DrawContext& ctx, const Transform& world);
    Type type_ = Type::Radial;
    float percent_ = 0.f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1.f, 1.f};
};

}  // namespace eng
