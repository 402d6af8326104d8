/*
 * Small helpers for building a room's scene: popups and pictures, timed scaling, a pair of
 * buttons, a hand picture, input listeners and sounds. They create nodes, place them and attach
 * them to the parent the caller gives, keeping no state of their own between calls.
 */
#include "rooms/frame/building.h"

#include <cstdio>

#include "app/design.h"
#include "app/screen_parts.h"
#include "engine/core/random.h"
#include "engine/input/listeners.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/runtime/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"

namespace room_frame {

namespace {

constexpr eng::Vec2 kLevelButtonAt{53, 965};
constexpr float kMoreGamesDx = 100.f;
constexpr eng::Vec2 kHandAt{247, 453};
constexpr int kHandZ = 50;

}  // namespace

std::string numbered(const char* pattern, int n) {
    char file[64];
    // snprintf cuts the result to 63 characters and a closing zero. The pattern must take exactly
    // one int.
    std::snprintf(file, sizeof file, pattern, n);
    return file;
}

std::string numbered(const char* pattern, int a, int b) {
    char file[64];
    std::snprintf(file, sizeof file, pattern, a, b);
    return file;
}

void growAfter(eng::Node* node, float delay, float seconds) {
    node->runAction(
        eng::Sequence::create({eng::DelayTime::create(delay), eng::ScaleTo::create(seconds, 1.f)}));
}

// Waits, then swings between full size and 0.9, one second each way. The first step starts from
// whatever scale the node has, so a node at scale 0 grows into view.
void pulseAfter(eng::Node* node, float delay) {
    node->runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay),
         eng::Repeat::create(eng::Sequence::create(
                                 {eng::ScaleTo::create(1.f, 1.f), eng::ScaleTo::create(1.f, 0.9f)}),
                             kEndless)}));
}

eng::Layer* addPopup(eng::Node* room, int z) {
    eng::Layer* popup = eng::Layer::create();
    // Starts at scale 0, so the popup shows nothing until something such as growAfter scales it
    // up.
    popup->setScale(0.f);
    room->addChild(popup, z);
    return popup;
}

eng::Sprite* addChildPicture(const char* file, eng::Sprite* parent, int z) {
    eng::Sprite* child = eng::Sprite::create(file);
    const eng::Size2 size = parent->getContentSize();
    // A child's position is measured in its parent's own space, so half the parent's size is its
    // centre: (100, 50) for a 200 by 100 parent.
    child->setPosition({size.width / 2, size.height / 2});
    parent->addChild(child, z);
    return child;
}

OwnButtons addOwnButtons(eng::Node* scene) {
    const eng::Vec2 levelAt = design::point(kLevelButtonAt.x, kLevelButtonAt.y);
    const float s = design::uniform();
    // The second button's offset is added after the design point has been converted, so it does
    // not pass through design::point.
    return {screen_parts::addSprite(scene, "level_btn.png", levelAt, s),
            screen_parts::addSprite(scene, "more_games.png", levelAt + eng::Vec2{kMoreGamesDx, 0.f},
                                    s)};
}

eng::Sprite* addOwnHand(eng::Node* scene) {
    eng::Sprite* hand = eng::Sprite::create("A_Hand_Indication.png");
    hand->setPosition(design::point(kHandAt.x, kHandAt.y));
    hand->setScale(1.f);
    // Hidden from the start; the caller shows the hand when it is wanted.
    hand->setVisible(false);
    scene->addChild(hand, kHandZ);
    return hand;
}

void listenOneFingerAndKeys(eng::Node* layer, std::function<bool(eng::Touch*, eng::Event*)> began,
                            std::function<void(eng::Touch*, eng::Event*)> moved,
                            std::function<void(eng::Touch*, eng::Event*)> ended,
                            std::function<void(int, eng::Event*)> keyReleased) {
    // The handlers are moved on into the listeners, so the parameters are empty after this.
    screen_parts::listenOneByOne(layer, true, std::move(began), std::move(moved), std::move(ended));
    auto* keys = eng::KeyboardListener::create();
    keys->onKeyReleased = std::move(keyReleased);
    eng::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys,
                                                                                          layer);
}

void playOnce(const std::string& file) {
    eng::EffectPlayer::instance().playEffect(file);
}

int playAppreciation() {
    // The remainder runs from 0 to kAppreciations - 1, so adding 1 gives sound numbers starting at
    // 1. The chosen number is returned so the caller can match it.
    const int n = static_cast<int>(eng::random32() % kAppreciations) + 1;
    playOnce(numbered("vac_snd_%d.mp3", n));
    return n;
}

}  // namespace room_frame
