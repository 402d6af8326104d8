/*
 * Maps design coordinates to the window, reading the window size afresh on every call, so nothing
 * is cached and positions already handed out do not follow a later size change.
 */
#include "app/design.h"

#include "engine/runtime/director.h"

namespace design {

namespace {
eng::Vec2 lowered(eng::Vec2 p, float drop) {
    return {p.x, p.y - drop};
}
}  // namespace

eng::Size2 window() {
    return eng::Director::instance().getWinSize();
}

float factorX() {
    // A 1024 x 768 window gives 1 here and 1 in factorY; a square window divides by 1024 in both.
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

eng::Vec2 loweredPoint(float x, float y, float drop) {
    return lowered(point(x, y), drop);
}

float portraitFactorX() {
    return window().width / 768.f;
}

float portraitFactorY() {
    return window().height / 1024.f;
}

eng::Vec2 portraitPoint(float x, float y) {
    return {x * portraitFactorX(), y * portraitFactorY()};
}

eng::Vec2 loweredPortraitPoint(float x, float y, float drop) {
    return lowered(portraitPoint(x, y), drop);
}

}  // namespace design
