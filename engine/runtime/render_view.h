// The host's drawing surface: its frame size in pixels and the design
// resolution that is stretched over it (exact fit, no borders, aspect not
// kept).
#pragma once

#include <string>

#include "engine/core/geometry.h"

namespace eng {

class RenderView {
  public:
    RenderView(std::string name, Size2 framePixels);
    const std::string& getName() const { return name_; }

    Size2 getFrameSize() const { return frame_; }
    void setFrameSize(Size2 pixels) { frame_ = pixels; }

    // Only the exact-fit policy exists: the design rect fills the frame.
    void setDesignResolutionSize(float width, float height);
    bool hasDesignResolution() const { return designSet_; }
    Size2 getDesignResolutionSize() const { return design_; }

    // Frame pixels per design unit on each axis (1 before a design size).
    float getScaleX() const;
    float getScaleY() const;

    // Host pixels (y down) to view points (design units, y down).
    Vec2 pixelsToView(Vec2 pixels) const;

  private:
    std::string name_;
    Size2 frame_;
    Size2 design_;
    bool designSet_ = false;
};

}  // namespace eng
