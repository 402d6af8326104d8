#include "app/design.h"

#include "engine/runtime/director.h"

namespace design {

eng::Size2 window() {
    return eng::Director::instance().getWinSize();
}

float factorX() {
    const eng::Size2 w = window();
    return w.width / (w.width < w.height ? 768.f : 1024.f);
}

float factorY() {
    const eng::Size2 w = window();
    return w.height / (w.width > w.height ? 768.f : 1024.f);
}

float uniform() {
    return (factorX() + factorY()) * 0.5f;
}

eng::Vec2 point(float x, float y) {
    return {x * factorX(), y * factorY()};
}

}  // namespace design
