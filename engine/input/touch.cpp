/*
 * Makes autoreleased touches, keeps each one's start, previous and current points in view
 * coordinates, and converts to world coordinates when asked for the location.
 */
#include "engine/input/touch.h"

#include "engine/runtime/director.h"

namespace eng {

Touch* Touch::create(int id, Vec2 viewPoint) {
    auto* t = new Touch();
    t->id_ = id;
    t->view_ = t->previousView_ = t->startView_ = viewPoint;
    t->autorelease();
    return t;
}

void Touch::moveTo(Vec2 viewPoint) {
    previousView_ = view_;
    view_ = viewPoint;
}

Vec2 Touch::getLocation() const {
    return Director::instance().convertToGL(view_);
}

}  // namespace eng
