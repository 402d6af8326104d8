// A node that draws capsules (line segments with round ends) in its own
// space.
#pragma once

#include <vector>

#include "engine/scene/node.h"

namespace eng {

class LineCanvas : public Node {
  public:
    static LineCanvas* create();
    const char* kindName() const override { return "Lines"; }

    struct Segment {
        Vec2 from, to;
        float radius;
        Color4 color;
    };

    void segment(Vec2 from, Vec2 to, float radius, Color4 color);
    void clear() { segments_.clear(); }
    std::size_t segmentCount() const { return segments_.size(); }
    const std::vector<Segment>& segments() const { return segments_; }

    void draw(DrawContext& ctx, const Transform& world) override;

  private:
    std::vector<Segment> segments_;
};

}  // namespace eng
