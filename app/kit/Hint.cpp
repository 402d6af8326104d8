/*
 * Shows and hides seventeen sprites of one hand picture by moving them, never by adding or
 * removing them after init. init creates them all at parking places far outside the window. A show
 * call runs an action that places the sprite at its target and repeats a motion there; a hide call
 * stops the sprite's actions and parks it again. The hand and the round marker first wait out a
 * delay, while arrows start at once.
 */
#include "app/kit/Hint.h"

#include <cstdint>

#include "app/design.h"
#include "app/scene_of.h"
#include "engine/input/touch.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"

namespace {

constexpr const char* kPicture = "hint_hand.png";
// Pointer animations that run until the pointer is hidden.
constexpr std::uint32_t kLongRepeat = 1000000;

// Where hidden pointers wait: the hand and the round marker in design
// points, the arrows first in design points and, once hidden, in raw points.
eng::Vec2 handParking() {
    return design::point(100000.f, 100000.f);
}
eng::Vec2 arrowStartParking() {
    return design::point(500000.f, 500000.f);
}
constexpr eng::Vec2 kArrowHiddenParking{100000.f, 1000000.f};

// The pulse's low point, in double precision as the factor is stored.
float shrunk(float factor) {
    // A factor of 1 gives 0.9, so the pulse swings between 0.9 and 1.
    return static_cast<float>(static_cast<double>(factor) * 0.9);
}

}  // namespace

Hint* Hint::create() {
    return eng::makeNode<Hint>();
}

eng::Scene* Hint::scene() {
    return sceneOf<Hint>();
}

bool Hint::init() {
    if (!Layer::init()) return false;
    setName("Hint");
    // This switches on the director's own dispatcher, so it reaches beyond this layer.
    eng::Director::instance().getEventDispatcher().setEnabled(true);

    const float sx = design::factorX();
    const float sy = design::factorY();

    roundMarker_ = eng::Sprite::create(kPicture);
    roundMarker_->setScale(design::uniform());
    roundMarker_->setAnchorPoint({0.5f, 0.5f});
    roundMarker_->setPosition(handParking());
    addChild(roundMarker_, 0);

    hand_ = eng::Sprite::create(kPicture);
    hand_->setScale(sx, sy);
    hand_->setPosition(handParking());
    addChild(hand_, 0);
    // The picture's top-left corner is the fingertip.
    hand_->setAnchorPoint({0.f, 1.f});

    for (int i = 1; i <= kArrowCount; ++i) {
        eng::Sprite* a = eng::Sprite::create(kPicture);
        a->setScale(sx, sy);
        a->setAnchorPoint({0.f, 0.f});
        a->setPosition(arrowStartParking());
        addChild(a, 0);
        // Flipping brings the fingertip from the picture's top-left to its bottom-left corner,
        // where the anchor is. The rotation turns about that anchor, so the tip stays on the
        // arrow's position.
        a->setFlippedY(true);
        a->setRotation(-55.f);
        arrows_[i] = a;
    }
    return true;
}

void Hint::pressHint(float delay, eng::Vec2 position) {
    const float sx = design::factorX();
    const float sy = design::factorY();
    auto* pulse = eng::Sequence::create(
        {eng::ScaleTo::create(0.5f, shrunk(sx), shrunk(sy)), eng::ScaleTo::create(0.5f, sx, sy)});
    // During the delay the hand stays where it was. The repeat is finite, but 1,000,000 pulses of
    // 1 s last about 11.6 days, in effect until the hand is hidden.
    hand_->runAction(
        eng::Sequence::create({eng::DelayTime::create(delay), eng::Place::create(position),
                               eng::Repeat::create(pulse, kLongRepeat)}));
}

void Hint::OneWayHint(float delay, eng::Vec2 from, eng::Vec2 to) {
    // MoveTo starts from wherever the hand is, so the zero-length move back to `from` is what
    // gives the next round a distance to cover.
    auto* slide =
        eng::Sequence::create({eng::MoveTo::create(2.f, to), eng::MoveTo::create(0.f, from)});
    hand_->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::Place::create(from),
                                            eng::Repeat::create(slide, kLongRepeat)}));
}

void Hint::TwoWayHint(float delay, eng::Vec2 from, eng::Vec2 to) {
    // The rest comes after the jump back, so the first slide starts right after the delay and each
    // round takes 2.5 s.
    auto* slide = eng::Sequence::create(
        {eng::MoveTo::create(2.f, to), eng::Place::create(from), eng::DelayTime::create(0.5f)});
    hand_->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::Place::create(from),
                                            eng::Repeat::create(slide, kLongRepeat)}));
}

void Hint::HideHandHint() {
    // Must come before parking: a hint still in its delay or in mid-slide would otherwise bring
    // the hand back into view.
    hand_->stopAllActions();
    hand_->setPosition(handParking());
}

void Hint::ShowRoundHint(float delay, eng::Vec2 position) {
    const float u = design::uniform();
    // Quicker than the hand's pulse, at 0.6 s a round, and with the same uniform scale on both
    // axes that init gave the marker.
    auto* pulse = eng::Sequence::create(
        {eng::ScaleTo::create(0.3f, shrunk(u)), eng::ScaleTo::create(0.3f, u)});
    roundMarker_->runAction(
        eng::Sequence::create({eng::DelayTime::create(delay), eng::Place::create(position),
                               eng::Repeat::create(pulse, kLongRepeat)}));
}

void Hint::HideRoundHint() {
    roundMarker_->stopAllActions();
    roundMarker_->setPosition(handParking());
}

eng::Sprite* Hint::arrow(int index) const {
    // Index 0 is refused too, so the empty entry is never used; callers treat null as nothing to
    // do.
    if (index < 1 || index > kArrowCount) return nullptr;
    return arrows_[index];
}

void Hint::ShowMultiArrowHint(int index, eng::Vec2 position) {
    eng::Sprite* a = arrow(index);
    if (!a) return;
    a->stopAllActions();
    // Each cycle starts from the point itself, so a restarted bob never drifts.
    a->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::Place::create(position), eng::MoveBy::create(1.f, {0.f, 20.f}),
                               eng::MoveBy::create(1.f, {0.f, -20.f})})));
}

void Hint::HideMultiArrowHint(int index) {
    eng::Sprite* a = arrow(index);
    if (!a) return;
    a->stopAllActions();
    a->setPosition(kArrowHiddenParking);
}

void Hint::ShowArrowHint(float, eng::Vec2 position) {
    // Shares arrow 15 with ShowMultiArrowHint, so whichever call comes last decides where that
    // arrow bobs.
    ShowMultiArrowHint(kArrowCount, position);
}

void Hint::HideArrowHint() {
    HideMultiArrowHint(kArrowCount);
}

void Hint::HideAllMultiArrowHint() {
    for (int i = 1; i <= kArrowCount; ++i) HideMultiArrowHint(i);
}

void Hint::HideAllHints() {
    HideAllMultiArrowHint();
    HideHandHint();
    HideRoundHint();
}

void Hint::storeTouch(const std::vector<eng::Touch*>& touches) {
    // An empty list keeps the previously stored point.
    if (touches.empty()) return;
    lastTouch_ = convertToNodeSpace(touches.front()->getLocation());
}

void Hint::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    storeTouch(touches);
}
void Hint::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event*) {
    storeTouch(touches);
}
void Hint::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event*) {
    storeTouch(touches);
}
