/*
 * Stretches the design rect over the frame with a separate scale for each axis: a 1920 pixel frame
 * over a 960 unit design gives 2, so pixel 300 becomes 150.
 */
#include "engine/runtime/render_view.h"

namespace eng {

RenderView::RenderView(std::string name, Size2 framePixels)
    : name_(std::move(name)), frame_(framePixels) {}

void RenderView::setDesignResolutionSize(float width, float height) {
    // Written as negations so that NaN is refused too; the earlier design size then stays.
    if (!(width > 0.f) || !(height > 0.f)) return;
    design_ = {width, height};
    designSet_ = true;
}

float RenderView::getScaleX() const {
    return designSet_ ? frame_.width / design_.width : 1.f;
}

float RenderView::getScaleY() const {
    return designSet_ ? frame_.height / design_.height : 1.f;
}

Vec2 RenderView::pixelsToView(Vec2 p) const {
    const float sx = getScaleX(), sy = getScaleY();
    return {sx != 0.f ? p.x / sx : 0.f, sy != 0.f ? p.y / sy : 0.f};
}

}  // namespace eng
