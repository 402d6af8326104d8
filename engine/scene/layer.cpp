/*
 * Sizes layers and scenes to the window and lets a layer switch its touch and keyboard listeners
 * on and off. Each switch pointer doubles as the on/off state: null means no listener is
 * registered, so repeated calls with the same value change nothing.
 */
#include "engine/scene/layer.h"

#include "engine/input/listeners.h"
#include "engine/runtime/director.h"

namespace eng {

namespace {
void fillWindow(Node* n) {
    n->setIgnoreAnchorPointForPosition(true);
    n->setAnchorPoint({0.5f, 0.5f});
    // The window size is read once, during init; a later change does not reach existing nodes by
    // this path.
    n->setContentSize(Director::instance().getWinSize());
}
}  // namespace

Layer* Layer::create() {
    return makeNode<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    fillWindow(this);
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    auto& d = Director::instance().getEventDispatcher();
    if (enabled && !touchSwitch_) {
        auto* l = TouchOneByOneListener::create();
        // Returning false leaves the touch unclaimed, so it stays available to other listeners.
        l->onTouchBegan = [](Touch*, Event*) { return false; };
        touchSwitch_ = l;
        d.addEventListenerWithSceneGraphPriority(l, this);
    } else if (!enabled && touchSwitch_) {
        d.removeEventListener(touchSwitch_);
        touchSwitch_ = nullptr;
    }
}

void Layer::setKeyboardEnabled(bool enabled) {
    auto& d = Director::instance().getEventDispatcher();
    if (enabled && !keySwitch_) {
        auto* l = KeyboardListener::create();
        keySwitch_ = l;
        d.addEventListenerWithSceneGraphPriority(l, this);
    } else if (!enabled && keySwitch_) {
        d.removeEventListener(keySwitch_);
        keySwitch_ = nullptr;
    }
}

Scene* Scene::create() {
    return makeNode<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    fillWindow(this);
    return true;
}

std::string Scene::layerName() const {
    // Children are sorted by z, so the lowest named one wins; with none, the scene's own name is
    // used.
    for (const Node* c : children_) {
        if (!c->getName().empty()) return c->getName();
    }
    return getName();
}

}  // namespace eng
