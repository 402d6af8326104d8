/*
 * Turns touches on a sprite into callback calls. The touch listener set up in init claims a touch
 * only if hitTest accepts its starting point. Later moves and the end are passed on without
 * another test, so Ended can arrive with the finger off the button.
 */
#include "engine/scene/button.h"

#include "engine/input/listeners.h"
#include "engine/runtime/director.h"

namespace eng {

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
    return makeNode<Button>(normal, pressed, disabled);
}

bool Button::init(const std::string& normal, const std::string& pressed,
                  const std::string& disabled) {
    if (!Sprite::init(normal)) return false;
    pressed_ = pressed;
    disabled_ = disabled;
    auto* l = TouchOneByOneListener::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch* t, Event*) {
        if (!hitTest(t->getLocation())) return false;
        if (callback_) callback_(this, TouchEventType::Began);
        return true;
    };
    l->onTouchMoved = [this](Touch*, Event*) {
        if (callback_) callback_(this, TouchEventType::Moved);
    };
    l->onTouchEnded = [this](Touch*, Event*) {
        if (callback_) callback_(this, TouchEventType::Ended);
    };
    l->onTouchCancelled = [this](Touch*, Event*) {
        if (callback_) callback_(this, TouchEventType::Canceled);
    };
    // The handlers capture this; Node's destructor removes the node's listeners, so they do not
    // outlive the button.
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, this);
    return true;
}

bool Button::reachable() const {
    if (!enabled_) return false;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        // A disabled Button further up also blocks the buttons nested under it.
        if (auto* b = dynamic_cast<const Button*>(n); b && !b->enabled_) return false;
    }
    return true;
}

bool Button::hitTest(Vec2 world) const {
    if (!reachable()) return false;
    // World coordinates go through the inverse transform, so the rect test also holds for rotated
    // or scaled buttons.
    const Vec2 local = convertToNodeSpace(world);
    return Rect2(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

}  // namespace eng
