// What the screens build alike: their sprites, the icon ad's placeholder,
// their touch listeners and progress bars, and the two level screens'
// common layout.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace eng {
class Event;
class Layer;
class Node;
class ProgressBar;
class Sprite;
class Touch;
class TouchAllAtOnceListener;
class TouchOneByOneListener;
}  // namespace eng

namespace screen_parts {

// A sprite of `file` at `position` in the parent's space, scaled uniformly,
// added to the parent at `z`; the parent owns it.
eng::Sprite* addSprite(eng::Node* parent, const std::string& file, eng::Vec2 position, float scale,
                       int z = 0);

// When the host has an icon ad loaded: "Ad_Icon.png" at the design point
// (x, y), stretched by the window factors, and the host's 100 x 100 ad
// asked for at (x, y + 10). Nothing otherwise.
void placeIconAd(eng::Node* parent, float x, float y);

using TouchBegan = std::function<bool(eng::Touch*, eng::Event*)>;
using TouchHandler = std::function<void(eng::Touch*, eng::Event*)>;
using TouchesHandler = std::function<void(const std::vector<eng::Touch*>&, eng::Event*)>;

// A one-by-one touch listener registered at `node`'s scene-graph priority.
// `began` answers whether the listener claims the touch; a swallowing
// listener keeps a claimed touch from every listener below it. An empty
// handler leaves its phase unbound; the cancelled phase is never bound.
// Answers the listener.
eng::TouchOneByOneListener* listenOneByOne(eng::Node* node, bool swallow, TouchBegan began,
                                           TouchHandler moved, TouchHandler ended);

// A handler for a phase a screen binds only to take it: it does nothing.
void ignoreTouch(eng::Touch* touch, eng::Event* event);

// An all-at-once touch listener registered at `node`'s scene-graph
// priority, getting the touches nobody swallowed. With cancelledAsEnded a
// cancelled touch goes to `ended` as well; otherwise that phase is unbound.
// Answers the listener.
eng::TouchAllAtOnceListener* listenAllAtOnce(eng::Node* node, TouchesHandler began,
                                             TouchesHandler moved, TouchesHandler ended,
                                             bool cancelledAsEnded);

// A bar of the picture `file` that fills from its left edge to the right
// (midpoint (0, 1), change rate (1, 0)), standing at `percent`. The caller
// places it and adds it.
eng::ProgressBar* leftToRightBar(const std::string& file, float percent);

// The menu screens' input: a swallowing touch listener that keeps each
// touch point, in the layer's space, in *lastPoint (began, moved and
// ended) and hands the began point to onBegan, whose answer claims the
// touch; then a key listener that does nothing with the keys.
void listenToTouches(eng::Layer* layer, eng::Vec2* lastPoint,
                     std::function<bool(eng::Vec2)> onBegan);

// A level screen's pictures, drawn in this order after its background:
// buttons, the centre picture, then the captions.
struct LevelScreenLook {
    const char* background;
    const char* centre;
    // Raw points above the mapped middle of the screen.
    float centreRise;
    // Button i is "Level<i>" + suffix, its caption "Text<i>" + suffix.
    const char* suffix;
};

// What a level screen holds; button and caption i at index i - 1.
struct LevelScreenParts {
    eng::Sprite* background = nullptr;
    eng::Sprite* centre = nullptr;
    eng::Sprite* buttons[5] = {};
    eng::Sprite* captions[5] = {};
};

// Hides the banner and lays a level screen out in the layer: background,
// icon ad, the five buttons, the centre picture and the five captions.
LevelScreenParts buildLevelScreen(eng::Layer* layer, const LevelScreenLook& look);

}  // namespace screen_parts
