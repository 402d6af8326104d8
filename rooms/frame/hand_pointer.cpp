/*
 * Runs a hint hand in two repeating forms, slide and tap, which both start through showAt so that
 * old actions never fight new ones over the same node.
 */
#include "rooms/frame/hand_pointer.h"

#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/scene/node.h"

using namespace eng;

namespace hand_pointer {

namespace {

constexpr unsigned kTapPresses = 10000;

void showAt(Node* hand, Vec2 start) {
    hand->stopAllActions();
    hand->setPosition(start);
    hand->setVisible(true);
}

}  // namespace

void slide(Node* hand, Vec2 start, Vec2 end) {
    showAt(hand, start);
    // A lap takes 2.6 s. The way back is made hidden, so the hand is only seen moving towards
    // `end`.
    hand->runAction(RepeatForever::create(
        Sequence::create({MoveTo::create(1.f, end), DelayTime::create(0.5f), Hide::create(),
                          MoveTo::create(0.1f, start), DelayTime::create(0.5f), Show::create(),
                          DelayTime::create(0.5f)})));
}

void tap(Node* hand, Vec2 start) {
    showAt(hand, start);
    // 10000 presses of 0.6 s last 6000 s.
    hand->runAction(Sequence::create(
        {DelayTime::create(0.1f),
         Repeat::create(Sequence::create({ScaleTo::create(0.3f, 0.8f), ScaleTo::create(0.3f, 1.f)}),
                        kTapPresses)}));
}

void hide(Node* hand) {
    hand->stopAllActions();
    hand->setVisible(false);
}

}  // namespace hand_pointer
