/*
 * Supplies the sprites, listeners, bars and level layout that the screens share. The small helpers
 * wrap the engine's create, set and register steps, and the larger functions are built from them:
 * listenToTouches uses listenOneByOne, and buildLevelScreen uses addSprite and placeIconAd.
 * Nothing is kept here between calls. Sprites go to their parent node and listeners to the event
 * dispatcher, while a bar is returned unattached for the caller to add.
 */
#include "app/screen_parts.h"

#include <utility>

#include "app/ads/Quorvel.h"
#include "app/design.h"
#include "engine/input/listeners.h"
#include "engine/runtime/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"

using namespace eng;

namespace screen_parts {

namespace {
// Positions in design coordinates, entry i for level i + 1; design::point maps them to the window,
// so they must stay unmapped here.
constexpr Vec2 kLevelButtons[5] = {{145, 723}, {377, 654}, {611, 723}, {146, 447}, {611, 444}};
constexpr Vec2 kLevelCaptions[5] = {{143, 833}, {380, 790}, {621, 833}, {140, 557}, {608, 561}};
}  // namespace

Sprite* addSprite(Node* parent, const std::string& file, Vec2 position, float scale, int z) {
    Sprite* n = Sprite::create(file);
    n->setPosition(position);
    n->setScale(scale);
    parent->addChild(n, z);
    return n;
}

void placeIconAd(Node* parent, float x, float y) {
    if (!Quorvel::isIconADLoaded()) return;
    const float fx = design::factorX();
    const float fy = design::factorY();
    Sprite* placeholder = addSprite(parent, "Ad_Icon.png", design::point(x, y), 1);
    // addSprite scales both axes alike, so the separate window factors replace its scale
    // afterwards.
    placeholder->setScale(fx, fy);
    Quorvel::showIconAd(x * fx, (y + 10) * fy, 100, 100);
}

TouchOneByOneListener* listenOneByOne(Node* node, bool swallow, TouchBegan began,
                                      TouchHandler moved, TouchHandler ended) {
    auto* listener = TouchOneByOneListener::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = std::move(moved);
    listener->onTouchEnded = std::move(ended);
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                     node);
    return listener;
}

void ignoreTouch(Touch*, Event*) {}

TouchAllAtOnceListener* listenAllAtOnce(Node* node, TouchesHandler began, TouchesHandler moved,
                                        TouchesHandler ended, bool cancelledAsEnded) {
    auto* listener = TouchAllAtOnceListener::create();
    listener->onTouchesBegan = std::move(began);
    listener->onTouchesMoved = std::move(moved);
    // Copied here before the next step moves it; the other order would bind an emptied handler.
    if (cancelledAsEnded) listener->onTouchesCancelled = ended;
    listener->onTouchesEnded = std::move(ended);
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                     node);
    return listener;
}

ProgressBar* leftToRightBar(const std::string& file, float percent) {
    ProgressBar* bar = ProgressBar::create(Sprite::create(file));
    bar->setType(ProgressBar::Type::Bar);
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(percent);
    return bar;
}

void listenToTouches(Layer* layer, Vec2* lastPoint, std::function<bool(Vec2)> onBegan) {
    // Holds the raw pointer, so the Vec2 must live as long as the listener; a member of the layer
    // does.
    auto keep = [layer, lastPoint](Touch* touch) {
        *lastPoint = layer->convertToNodeSpace(touch->getLocation());
    };
    listenOneByOne(
        layer, true,
        [keep, lastPoint, onBegan = std::move(onBegan)](Touch* touch, Event*) {
            // The point is stored first, because onBegan gets it from *lastPoint.
            keep(touch);
            return onBegan(*lastPoint);
        },
        [keep](Touch* touch, Event*) { keep(touch); },
        [keep](Touch* touch, Event*) { keep(touch); });

    auto* keys = KeyboardListener::create();
    keys->onKeyReleased = [](int, Event*) {};
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, layer);
}

LevelScreenParts buildLevelScreen(Layer* layer, const LevelScreenLook& look) {
    const float s = design::uniform();
    LevelScreenParts parts;

    Quorvel::hideBannerAds();

    parts.background = addSprite(layer, look.background, design::point(384, 512), s);
    placeIconAd(layer, 600, 160);

    // All pictures go in at z 0, so the order of adding is the drawing order.
    for (int i = 0; i < 5; ++i) {
        parts.buttons[i] = addSprite(layer, "Level" + std::to_string(i + 1) + look.suffix,
                                     design::point(kLevelButtons[i].x, kLevelButtons[i].y), s);
    }
    const Vec2 middle = design::point(384, 512);
    // The rise is added after the mapping, so it is not scaled with the window: with 20 the
    // picture stands 20 points higher at any window size.
    parts.centre = addSprite(layer, look.centre, {middle.x, middle.y + look.centreRise}, s);
    for (int i = 0; i < 5; ++i) {
        parts.captions[i] = addSprite(layer, "Text" + std::to_string(i + 1) + look.suffix,
                                      design::point(kLevelCaptions[i].x, kLevelCaptions[i].y), s);
    }
    return parts;
}

}  // namespace screen_parts
